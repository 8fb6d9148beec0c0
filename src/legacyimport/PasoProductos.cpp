/*
 * Builds the table descriptions of the catalogue import and passes them to CopiarTablas. A
 * version-6 source needs little more than a list of equal column names, with constants for what it
 * lacks. An auto-parts source has its columns renamed, its products numbered and its brands and
 * product codes resolved through look-up objects. Those objects are shared between column
 * functions and AntesDeLeer hooks, which fill them before the rows are read. The order of the
 * tables matters there, since the fitments depend on the product numbers.
 */
#include "legacyimport/PasoProductos.h"

#include "legacyimport/NumeracionDeProductos.h"
#include "platform/db/DbError.h"
#include "products/ConvencionesCatalogo.h"

#include <QHash>

#include <exception>
#include <memory>
#include <optional>

namespace zant::legacyimport {

// Named, so that its helpers never meet those of the other steps compiled in one batch.
namespace paso_productos {

using products::TConsecutivo;

const QString Familias = QStringLiteral("tbl_app_familias");
const QString Proveedores = QStringLiteral("tbl_app_proveedores");
const QString ProductosDestino = QStringLiteral("tbl_app_productos");
const QString Semejantes = QStringLiteral("TblCat_Semejantes");
const QString CaptionFamilias = QStringLiteral("Importación de catálogo de familias");
const QString CaptionProveedores = QStringLiteral("Importación de catálogo de proveedores");
const QString CaptionProductos = QStringLiteral("Importación de catálogo de productos");
// Products are counted under a name, with class 0, and not under a TConsecutivo class; both kinds
// of source use this same counter.
const TContadorDeTabla ContadorDeProductos{0, QStringLiteral("Productos")};

TContadorDeTabla ContadorDeClase(TConsecutivo clase)
{
    return {static_cast<int>(clase)};
}

// A column that gets the same value in every row; the empty source name says that nothing is read
// for it.
TCampoCopiado Constante(const char* destino, const QVariant& valor)
{
    return {QString::fromLatin1(destino), {}, valor};
}

// The destination comes first and the source second, the reverse of how a copy is often read;
// swapping them still compiles.
TCampoCopiado Renombrado(const char* destino, const char* origen)
{
    return {QString::fromLatin1(destino), QString::fromLatin1(origen)};
}

// Both ends are included: ("MayoreoP", 2, 5, "Cantidad") gives MayoreoP2Cantidad to
// MayoreoP5Cantidad. The list is empty when desde is greater than hasta.
QStringList Numerados(const char* prefijo, int desde, int hasta, const char* sufijo = "")
{
    QStringList campos;
    for (int i = desde; i <= hasta; ++i)
        campos << QString::fromLatin1(prefijo) + QString::number(i) + QString::fromLatin1(sufijo);
    return campos;
}

// The 66 columns of a version-6 product: the wholesale levels 6 to 10 and the synchronisation
// flags are not the source's.
QList<TCampoCopiado> CamposDeProductoV6()
{
    // The tally of 66 is 50 columns here, 5 wholesale levels set to 0, 9 more copied ones and 2
    // flags. Prices stop at level 5, while the profit percentages run to 10.
    QList<TCampoCopiado> campos = MismosCampos(
        QStringList{"Id", "Nombre", "Descripcion", "Costo"} + Numerados("Precio", 1, 5) +
        QStringList{"Proveedor",       "Existencia",   "CodigoDeBarras",  "Familia",
                    "Minimo",          "Maximo",       "Fraccional",      "Categoria",
                    "TipoProducto",    "Unidad",       "TiempoResurtido", "Grabable",
                    "CodigoProveedor", "ComisionTipo", "ComisionCant",    "Sellado",
                    "Pesado",          "Monedero",     "MonederoTipo",    "UnidadesPaquete",
                    "Caducidad",       "DatosExtras"} +
        Numerados("PorcentajeGananciaP", 1, 10) +
        QStringList{"IEPS", "PrecioManual", "Inactivo", "ISH", "Marca"} +
        Numerados("MayoreoP", 2, 5));
    // These levels get 0 instead of being read, as asking the source for columns it does not have
    // would fail. Their `Cantidad` columns are not written at all.
    for (const QString& mayoreo : Numerados("MayoreoP", 6, 10))
        campos.append({mayoreo, {}, QVariant(0)});
    campos +=
        MismosCampos(Numerados("MayoreoP", 2, 5, "Cantidad") +
                     QStringList{"BasculaCompras", "Dolares", "UnidadSAT", "ClaveSAT", "TasaCero"});
    campos << Constante("Sincronizado", false) << Constante("ExSincronizado", false);
    return campos;
}

QList<TDescripcionDeTabla> TablasV6()
{
    // The source name stays empty because the table is called the same on both sides. Members are
    // filled by position, so this must follow the order in which TDescripcionDeTabla declares
    // them. Labels go through fromUtf8 because some carry accents.
    const auto tabla = [](const char* etiqueta, const QString& nombre, const QString& caption,
                          QList<TCampoCopiado> campos, TContadorDeTabla contador = {}) {
        return TDescripcionDeTabla{
            QString::fromUtf8(etiqueta), nombre, caption, std::move(campos), {}, false, contador};
    };
    // Families and suppliers come before the products that refer to them, and products before
    // their dependants. The two histories and the stock table copy no `Id` and therefore pass no
    // counter.
    return {
        tabla("--------familias", Familias, CaptionFamilias,
              MismosCampos({"Id", "Nombre", "Porcentaje", "PorcentajeMonedero", "MostrarVenGra"})
                  << Constante("Sincronizado", false),
              ContadorDeClase(TConsecutivo::ConsecutivoFamilias)),
        tabla("--------Proveedores", Proveedores, CaptionProveedores,
              MismosCampos({"Id", "Nombre", "Telefono", "Correo", "Direccion", "Ciudad", "Estado",
                            "Contacto_Nombre", "Contacto_Telefono", "Contacto_Celular",
                            "Dias_Credito"})
                  << Constante("Sincronizado", false),
              ContadorDeClase(TConsecutivo::ConsecutivoProveedores)),
        tabla("--------Productos", ProductosDestino, CaptionProductos, CamposDeProductoV6(),
              ContadorDeProductos),
        tabla("--------Componentes", QStringLiteral("Tbl_App_Componentes"),
              QStringLiteral("Importación de componentes"),
              MismosCampos({"Id", "Producto", "Componente", "Cantidad"}),
              ContadorDeClase(TConsecutivo::ConsecutivoComponentes)),
        tabla("--------subproductos", QStringLiteral("Tbl_App_SubProductos"),
              QStringLiteral("Importación de subproductos"),
              MismosCampos(
                  {"Id", "Producto", "FamiliaSubProductos", "CantidadMinima", "CantidadMaxima"}),
              ContadorDeClase(TConsecutivo::ConsecutivoSubProductos)),
        tabla("--------Códigos de Barra Extras", QStringLiteral("Tbl_App_CodigosDeBarras"),
              QStringLiteral("Importación de códigos de barra extras"),
              MismosCampos({"Id", "Producto", "Codigo"}),
              ContadorDeClase(TConsecutivo::ConsecutivoCodigosDeBarras)),
        tabla("--------Historial Costos", QStringLiteral("Tbl_App_HistorialCostos"),
              QStringLiteral("Importación de historial de costos"),
              MismosCampos({"Producto", "Fecha", "Costo", "Compra", "Proveedor"})),
        tabla("--------Historial Precios y Costos", QStringLiteral("Tbl_Hist_PreciosyCostos"),
              QStringLiteral("Importación de historial de precios y costos"),
              MismosCampos({"Producto", "Fecha", "Tipo", "Valor", "Usuario", "Modulo"})),
        tabla("--------Almacenes", QStringLiteral("Tbl_App_Almacenes"),
              QStringLiteral("Importación de códigos de almacenes"),
              MismosCampos({"Id", "Almacen"}), ContadorDeClase(TConsecutivo::ConsecutivoAlmacenes)),
        tabla("--------Existencias", QStringLiteral("Tbl_App_Existencias"),
              QStringLiteral("Importación de existencias almacenes"),
              MismosCampos({"Producto", "Almacen", "Existencia"})),
    };
}

// The product brands of an auto-parts source by Id, read once when the products are copied. A
// source without the table fails every product that looks one up, as its query did there.
class TMarcasDeProductos
{
public:
    // Forgets the previous read, then loads all brands at once. A transient error goes up to the
    // caller so that the read can be tried again; any other is kept for Marca to throw per
    // product.
    void Leer(const TFuenteDeImportacion& fuente)
    {
        marcas_.clear();
        error_.clear();
        try {
            for (const db::AccessRow& fila :
                 fuente.Leer(QStringLiteral("TblCat_MarcasProductos"), {}, {})) {
                // Ids are compared as case-folded text, so "ab1" finds "AB1" and a numeric 12
                // finds a text "12". Marca must fold its argument in the same way. Of two Ids that
                // fold alike, the first row is kept.
                const QString id = fila.value(QStringLiteral("Id")).toString().toCaseFolded();
                if (!marcas_.contains(id))
                    marcas_.insert(id, fila.value(QStringLiteral("Marca")));
            }
        } catch (const db::DbError& e) {
            if (e.transient())
                throw;
            error_ = e.message();
        }
    }

    // The brand's name; empty when no brand has that Id.
    QVariant Marca(const QVariant& id) const
    {
        if (!error_.isEmpty())
            throw db::DbError(error_);
        const auto marca = marcas_.constFind(id.toString().toCaseFolded());
        // An unknown Id gives an empty text and not a null. A brand that exists is returned as
        // stored, so a null name stays null.
        return marca == marcas_.cend() ? QVariant(QStringLiteral("")) : *marca;
    }

private:
    QHash<QString, QVariant> marcas_;
    // Empty while the last read succeeded; once set, it takes precedence over anything in marcas_.
    QString error_;
};

// The vehicle columns of a fitment, of a product or of the source's own fitments.
QList<TCampoCopiado> VehiculoDeSemejante()
{
    // One list for both fitment tables, which write to the same destination and so have to fill
    // the same vehicle columns.
    return MismosCampos({"Marca", "Modelo", "Ano", "AnoDesplegado", "Motor"});
}

QList<TDescripcionDeTabla> TablasMotora()
{
    // Held by the `Marca` column and by the products' hook alike: the hook fills it and the column
    // reads it, and the shared pointer keeps it alive after this function returns.
    auto marcas = std::make_shared<TMarcasDeProductos>();
    // Several names exist on both sides with different meanings. A source row with IdUnico 5, Id
    // "A-10", CodigoParte "X7" and Medidas "10x20" arrives as Id 5, CodigoParte "A-10",
    // CodigoProveedor and Medidas both "X7", and Descripcion "10x20". Check each pair by its
    // source column before changing one.
    QList<TCampoCopiado> producto = {
        Renombrado("Id", "IdUnico"),
        Renombrado("Nombre", "Parte"),
        Renombrado("Descripcion", "Medidas"),
        Renombrado("Costo", "Costo1"),
    };
    producto += MismosCampos(Numerados("Precio", 1, 5) + QStringList{"Proveedor", "Existencia",
                                                                     "CodigoDeBarras", "Familia",
                                                                     "Minimo", "Maximo"});
    producto << Constante("TipoProducto", 1) << TCampoCopiado{QStringLiteral("Unidad")}
             << Constante("Grabable", true) << Renombrado("CodigoProveedor", "CodigoParte");
    // The number sits in the middle of the source name: Precio3Porcentaje fills
    // PorcentajeGananciaP3. Levels 6 to 10 are not set for this kind.
    for (int i = 1; i <= 5; ++i)
        producto.append({QStringLiteral("PorcentajeGananciaP%1").arg(i),
                         QStringLiteral("Precio%1Porcentaje").arg(i)});
    producto << Renombrado("Inactivo", "Bloqueado");
    producto.append({QStringLiteral("Marca"), {}, {}, [marcas](const db::AccessRow& fila) {
                         return marcas->Marca(fila.value(QStringLiteral("MarcaProducto")));
                     }});
    // Only the exact word is the peso; any other text, an empty one too, is the dollar.
    producto.append(
        {QStringLiteral("Dolares"), {}, {}, [](const db::AccessRow& fila) {
             // The comparison is case-sensitive: "Pesos" gives 0, while "pesos" or a null gives 1.
             return QVariant(
                 fila.value(QStringLiteral("Moneda")).toString() == QLatin1String("Pesos") ? 0 : 1);
         }});
    producto += MismosCampos({"UnidadSAT", "ClaveSAT"});
    producto << Renombrado("CodigoParte", "Id") << Renombrado("Medidas", "CodigoParte")
             << TCampoCopiado{QStringLiteral("Equivalencia")}
             << Renombrado("Bodega", "Bodega_Linea") << Renombrado("Pasillo", "Bodega_Anaquel")
             << Renombrado("Nivel", "Bodega_Nivel") << Renombrado("Color", "Marcado")
             << TCampoCopiado{QStringLiteral("CodigoOriginal")} << Constante("Sincronizado", false)
             << Constante("ExSincronizado", false);

    TDescripcionDeTabla productos{{},
                                  ProductosDestino,
                                  CaptionProductos,
                                  producto,
                                  QString::fromLatin1(TablaDeProductosMotora),
                                  false,
                                  ContadorDeProductos};
    // Rows are read in the order of their new number, a column that exists only once the hook
    // below has had the source numbered.
    productos.Orden = QString::fromLatin1(ColumnaIdUnico);
    productos.AntesDeLeer = [marcas](const TContextoDeCopia& c) {
        // What stands in for adding the numbering column to the source; its failure is ignored,
        // and reading by IdUnico then fails as a missing column does.
        if (const auto* numerada = dynamic_cast<const TFuenteNumerada*>(&c.Fuente)) {
            try {
                numerada->Numerar();
            } catch (const std::exception&) {
            }
        }
        // Stands outside the try block on purpose of its result: a transient error from the brands
        // has to leave the hook, whereas a failed numbering is swallowed.
        marcas->Leer(c.Fuente);
    };

    // A second pass over the source's product table, giving one fitment per product row. It has no
    // hook of its own and reads IdUnico, so it relies on the products table having been numbered
    // before it.
    QList<TCampoCopiado> deProducto = {Renombrado("Producto", "IdUnico")};
    TDescripcionDeTabla semejantesDeProductos{
        {},
        Semejantes,
        QStringLiteral("Importación de Semejantes desde productos Motora"),
        deProducto + VehiculoDeSemejante(),
        QString::fromLatin1(TablaDeProductosMotora)};

    // The source's fitments name their product by code: its number, or none for an unknown code.
    auto buscador = std::make_shared<TProductosDeRenglones>();
    QList<TCampoCopiado> propios = {
        {QStringLiteral("Producto"), {}, {}, [buscador](const db::AccessRow& fila) {
             // A code without a product leaves `Producto` null, and the fitment is copied all the
             // same.
             const std::optional<TProductoNumerado> producto = buscador->Buscar(fila, QStringLiteral("Producto"));
             return producto ? producto->IdUnico : QVariant();
         }}};
    TDescripcionDeTabla semejantes{{},
                                   Semejantes,
                                   QStringLiteral("Importación de Semejantes Motora"),
                                   propios + VehiculoDeSemejante()};
    // Both fitment descriptions write to the same table. Emptying it here would delete the rows
    // that the pass over the products has just put there.
    semejantes.Vaciar = false;
    semejantes.AntesDeLeer = [buscador](const TContextoDeCopia& c) { buscador->Leer(c.Fuente); };

    // For catalogues whose table and column names are equal on both sides; each caller gives the
    // counter class that matches its own Ids.
    const auto catalogo = [](const char* nombre, const char* caption, const QStringList& campos,
                             TConsecutivo clase) {
        return TDescripcionDeTabla{{},
                                   QString::fromLatin1(nombre),
                                   QString::fromUtf8(caption),
                                   MismosCampos(campos),
                                   {},
                                   false,
                                   ContadorDeClase(clase)};
    };
    // The products must precede both fitment tables, and the fitments taken from products must
    // precede the source's own, which are added to them. Families and suppliers fill fewer columns
    // than in version 6: no `PorcentajeMonedero` or `MostrarVenGra`, and no `Ciudad` or `Estado`.
    return {
        {{},
         Familias,
         CaptionFamilias,
         {{QStringLiteral("Id")},
          Renombrado("Nombre", "Familia"),
          {QStringLiteral("Porcentaje")},
          Constante("Sincronizado", false)},
         QStringLiteral("TblCat_Familias"),
         false,
         ContadorDeClase(TConsecutivo::ConsecutivoFamilias)},
        {{},
         Proveedores,
         CaptionProveedores,
         {{QStringLiteral("Id")},
          {QStringLiteral("Nombre")},
          Renombrado("Telefono", "Telefono1"),
          Renombrado("Correo", "Email"),
          Renombrado("Direccion", "DireccionComercial"),
          {QStringLiteral("Contacto_Nombre")},
          Renombrado("Contacto_Telefono", "Telefono2"),
          {QStringLiteral("Contacto_Celular")},
          Renombrado("Dias_Credito", "DiasCredito"),
          Constante("Sincronizado", false)},
         QStringLiteral("TblCat_Proveedores"),
         false,
         ContadorDeClase(TConsecutivo::ConsecutivoProveedores)},
        productos,
        catalogo("TblCat_Marcas", "Importación de Marcas Motora", {"Id", "Marca"},
                 TConsecutivo::ConsecutivoMarcas),
        catalogo("TblCat_Modelos", "Importación de Modelos Motora", {"Id", "Marca", "Modelo"},
                 TConsecutivo::ConsecutivoModelos),
        catalogo("TblCat_Motores", "Importación de Motores Motora",
                 {"Id", "Marca", "Modelo", "Motor"}, TConsecutivo::ConsecutivoMotores),
        semejantesDeProductos,
        semejantes,
    };
}

} // namespace paso_productos

QList<TDescripcionDeTabla> TablasDeProductos(TTipoDeFuente tipo)
{
    // Every kind other than Motora is treated as version 6, unlike the production step, which
    // tests for Version6; a new kind would get the version-6 tables here.
    return tipo == TTipoDeFuente::Motora ? paso_productos::TablasMotora() : paso_productos::TablasV6();
}

bool ImportarProductos(const TContextoDeCopia& contexto, TTipoDeFuente tipo)
{
    // The descriptions are made for this call alone, so the brand and product look-ups start empty
    // in each import.
    return CopiarTablas(contexto, TablasDeProductos(tipo));
}

} // namespace zant::legacyimport
