/*
 * Describes the kiosk's screen as a table and overlays on it what the settings file says. The
 * order of the table and the property letters of each kind together fix which line of the file
 * holds which value, with no line number written per element. A layout starts from the design
 * values and is then passed to AplicarBloques, which changes it in place. Both steps use the same
 * index for an element in the table and in the layout.
 */
#include "checker/ElementosChecador.h"

#include "platform/text/Delphi.h"

#include <cstring>

namespace zant::checker {

using enum TipoDeElemento;

// The order is part of the file format: inserting, removing or moving an entry shifts the lines of
// those after it. The numbers are left, top, width, height and font size; the closing false turns
// wrapping off for that one message.
const std::array<TElementoChecador, NumeroDeElementos> ElementosChecador{{
    {"LblMensaje1", Etiqueta, "Verificador de Precios", 312, 8, 380, 48, 30},
    {"LblMensaje2", Etiqueta, "Por favor pase el producto por el lector de código de barras", 352,
     62, 286, 13, 8},
    {"LblMensaje3", Etiqueta, "Código:", 312, 91, 37, 13, 8},
    {"LblMensaje4", Etiqueta, "¡GRACIAS POR SU PREFERENCIA!", 335, 727, 402, 33, 20, false},
    {"TxtCodigo", CajaDeCodigo, "", 312, 110, 425, 72, 40},
    {"ImgProducto", Imagen, "", 312, 188, 425, 207, 0},
    {"LblEPrecio1", Etiqueta, "Precio 1:", 312, 401, 42, 13, 8},
    {"LblPrecio1", Precio, "", 432, 400, 48, 13, 8},
    {"LblEPrecio2", Etiqueta, "Precio 2:", 312, 418, 42, 13, 8},
    {"LblPrecio2", Precio, "", 434, 419, 48, 13, 8},
    {"LblEPrecio3", Etiqueta, "Precio 3:", 312, 436, 42, 13, 8},
    {"LblPrecio3", Precio, "", 439, 438, 48, 13, 8},
    {"LblEPrecio4", Etiqueta, "Precio 4:", 312, 454, 42, 13, 8},
    {"LblPrecio4", Precio, "", 456, 457, 48, 13, 8},
    {"LblEPrecio5", Etiqueta, "Precio 5:", 312, 472, 42, 13, 8},
    {"LblPrecio5", Precio, "", 456, 476, 48, 13, 8},
    {"LblENombre", Etiqueta, "Nombre:", 312, 489, 41, 13, 8},
    {"LblNombre", Dato, "Nombre", 437, 489, 50, 13, 8},
    {"LblEDescripcion", Etiqueta, "Descripción:", 312, 507, 58, 13, 8},
    {"LblDescripcion", Dato, "Descripcion", 437, 507, 67, 13, 8},
    {"LblECodigoDeBarras", Etiqueta, "Código de Barras:", 312, 525, 86, 13, 8},
    {"LblCodigoDeBarras", Dato, "CodigoDeBarras", 437, 525, 90, 13, 8},
    {"LblECodigoProveedor", Etiqueta, "Código de Proveedor:", 312, 543, 105, 13, 8},
    {"LblCodigoProveedor", Dato, "CodigoProveedor", 437, 543, 96, 13, 8},
    {"LblECosto", Etiqueta, "Costo:", 312, 560, 32, 13, 8},
    {"LblCosto", Dato, "Costo", 437, 560, 41, 13, 8},
    {"LblEExistencia", Etiqueta, "Existencia:", 312, 578, 52, 13, 8},
    {"LblExistencia", Dato, "Existencia", 437, 578, 61, 13, 8},
    {"LblEIdInterno", Etiqueta, "Id Interno:", 312, 596, 53, 13, 8},
    {"LblId", Dato, "Id", 437, 596, 23, 13, 8},
    {"LblEMarca", Etiqueta, "Marca:", 312, 614, 33, 13, 8},
    {"LblMarca", Dato, "Marca", 437, 614, 42, 13, 8},
    {"LblEMaximo", Etiqueta, "Máximo:", 312, 631, 40, 13, 8},
    {"LblMaximo", Dato, "Maximo", 437, 631, 49, 13, 8},
    {"LBlEMinimo", Etiqueta, "Mínimo:", 312, 649, 36, 13, 8},
    {"LblMinimo", Dato, "Minimo", 437, 649, 45, 13, 8},
    {"LblEFamilia", Etiqueta, "Familia:", 312, 667, 36, 13, 8},
    {"LblFamilia", Dato, "NomFamilia", 437, 667, 45, 13, 8},
    {"LblEProveedor", Etiqueta, "Proveedor:", 312, 685, 54, 13, 8},
    {"LblProveedor", Dato, "NomProveedor", 437, 685, 63, 13, 8},
    {"LblEUnidad", Etiqueta, "Unidad:", 312, 703, 37, 13, 8},
    {"LblUnidad", Dato, "NomUnidad", 437, 703, 46, 13, 8},
}};

// These strings set both the length of a block and the meaning of its lines, so changing one moves
// the blocks that follow. F is the font size and P the top position, as AplicarBloques reads them.
const char* PropiedadesDe(TipoDeElemento tipo)
{
    switch (tipo) {
    case Etiqueta:
        return "VTFLPWH";
    case CajaDeCodigo:
        return "FLPWH";
    case Imagen:
        return "VLPWHS";
    case Precio:
    case Dato:
        return "VFLPWH";
    }
    return "";
}

// Adds up the blocks before e, each with its separating line. The four messages take 7 + 1 lines
// each, so TxtCodigo (e = 4) starts at 5 + 32 = 37 and ImgProducto at 37 + 6 = 43. Past the last
// element the sum is 320, exactly where the price switches begin, so a longer table would run into
// them.
int PrimeraLineaDe(std::size_t e)
{
    int linea = 5;
    for (std::size_t i = 0; i < e; ++i)
        linea += int(std::strlen(PropiedadesDe(ElementosChecador[i].Tipo))) + 1;
    return linea;
}

TDisposicion DisposicionDeDiseno()
{
    TDisposicion disposicion;
    for (std::size_t e = 0; e < NumeroDeElementos; ++e) {
        const TElementoChecador& elemento = ElementosChecador[e];
        TPropiedadesDeElemento& p = disposicion[e];
        // For a data label the table's text is a column name, not something to show, so the label
        // starts empty. Visible and Estirar keep the defaults of the struct.
        p.Texto = elemento.Tipo == Etiqueta ? QString::fromUtf8(elemento.Texto) : QString();
        p.Puntos = elemento.Puntos;
        p.Izquierda = elemento.Izquierda;
        p.Arriba = elemento.Arriba;
        p.Ancho = elemento.Ancho;
        p.Alto = elemento.Alto;
    }
    return disposicion;
}

// Writes directly into the caller's layout and does not undo anything when a number fails to
// convert.
void AplicarBloques(const TConfiguracionChecador& configuracion, TDisposicion& disposicion)
{
    for (std::size_t e = 0; e < NumeroDeElementos; ++e) {
        TPropiedadesDeElemento& p = disposicion[e];
        int linea = PrimeraLineaDe(e);
        for (const char* propiedad = PropiedadesDe(ElementosChecador[e].Tipo); *propiedad;
             ++propiedad) {
            const QString valor = configuracion.Valor(linea++);
            switch (*propiedad) {
            case 'V':
                // A line that is missing or empty counts as off. In a file that ends early, the
                // first element beyond the end is therefore hidden before its first number stops
                // the loop.
                p.Visible = EsSi(valor);
                break;
            case 'T':
                p.Texto = valor;
                break;
            case 'F':
                p.Puntos = text::StrToInt(valor);
                break;
            case 'L':
                p.Izquierda = text::StrToInt(valor);
                break;
            case 'P':
                p.Arriba = text::StrToInt(valor);
                break;
            case 'W':
                p.Ancho = text::StrToInt(valor);
                break;
            case 'H':
                p.Alto = text::StrToInt(valor);
                break;
            case 'S':
                p.Estirar = EsSi(valor);
                break;
            }
        }
    }
}

} // namespace zant::checker
