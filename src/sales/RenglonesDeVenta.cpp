#include "sales/RenglonesDeVenta.h"

#include "platform/text/Delphi.h"
#include "sales/EdicionDeRenglones.h"

namespace zant::sales {

using namespace ColumnaVenta;

namespace {

const QString MarcaDescuento = QStringLiteral("Descuento -->");

int UltimoRenglon(const TRejillaDeVenta& rejilla)
{
    return rejilla.Filas() - 2;
}

// Rows fila+1 .. last move up one over columns 1 to the last; the last row goes.
void SubirFilas(TRejillaDeVenta& rejilla, int fila)
{
    for (int f = fila; f < rejilla.Filas() - 1; ++f)
        for (int c = Cantidad; c < Cuantas; ++c)
            rejilla.PonerCelda(f, c, rejilla.Celda(f + 1, c));
    rejilla.QuitarUltimaFila();
    rejilla.PonerCelda(rejilla.Filas() - 1, Numero, QString());
}

} // namespace

bool EsRenglonDeRecarga(const TRejillaDeVenta& rejilla, int fila)
{
    return !rejilla.Celda(fila, Recarga).isEmpty();
}

bool EsRenglonDeMonedero(const TRejillaDeVenta& rejilla, int fila)
{
    const QString codigo = rejilla.Celda(fila, Id);
    return codigo == QLatin1String("000") || codigo == QLatin1String("000s");
}

bool EsRenglonDeDescuento(const TRejillaDeVenta& rejilla, int fila)
{
    return rejilla.Celda(fila, Producto).startsWith(MarcaDescuento);
}

bool EsRenglonGenerico(const TRejillaDeVenta& rejilla, int fila)
{
    const QString codigo = rejilla.Celda(fila, Id);
    return codigo == QLatin1String("0") || codigo == QLatin1String("00") || codigo == QLatin1String("00s");
}

bool CantidadFija(const TRejillaDeVenta& rejilla, int fila)
{
    return EsRenglonDeRecarga(rejilla, fila) || EsRenglonDeMonedero(rejilla, fila) || EsRenglonDeDescuento(rejilla, fila);
}

double CantidadDelProducto(const TRejillaDeVenta& rejilla, const QString& id, int salvo)
{
    double total = 0;
    for (int f = 1; f <= UltimoRenglon(rejilla); ++f)
        if (f != salvo && rejilla.Celda(f, Id) == id)
            total += text::StrToFloatDef(rejilla.Celda(f, Cantidad), 0);
    return total;
}

void PonerPrecioDelProducto(TRejillaDeVenta& rejilla, const QString& id, double precio)
{
    for (int f = 1; f <= UltimoRenglon(rejilla); ++f)
        if (rejilla.Celda(f, Id) == id)
            rejilla.PonerCelda(f, PrecioBruto, text::FloatToStr(precio));
}

bool QuitarRenglon(TRejillaDeVenta& rejilla, int fila)
{
    if (fila < 1 || fila > UltimoRenglon(rejilla) || rejilla.Celda(fila, Cantidad).isEmpty())
        return false;
    const QString id = rejilla.Celda(fila, Id);
    const QString oferta = rejilla.Celda(fila, Oferta);
    SubirFilas(rejilla, fila);

    if (!oferta.isEmpty()) {
        for (int f = 1; f <= UltimoRenglon(rejilla);) {
            if (rejilla.Celda(f, Oferta) != oferta) {
                ++f;
                continue;
            }
            rejilla.PonerCelda(f, Oferta, QString());
            if (EsRenglonDeDescuento(rejilla, f))
                SubirFilas(rejilla, f); // the row below now stands at f
            else
                ++f;
        }
    }

    if (const auto producto = ProductoDeRenglon(id))
        if (const auto precio = PrecioDeNivelAlQuitar(*producto, CantidadDelProducto(rejilla, id)))
            PonerPrecioDelProducto(rejilla, id, *precio);
    return true;
}

int AgregarCortesiaMonedero(TRejillaDeVenta& rejilla, const QString& monto)
{
    const int fila = rejilla.Filas() - 1;
    rejilla.PonerCelda(fila, Numero, QString::number(fila));
    rejilla.PonerCelda(fila, Cantidad, QStringLiteral("1"));
    rejilla.PonerCelda(fila, Producto, CaptionCortesiaMonedero);
    rejilla.PonerCelda(fila, Precio, QStringLiteral("-$") + monto);
    rejilla.PonerCelda(fila, Total, QStringLiteral("-$") + monto);
    rejilla.PonerCelda(fila, Codigo, QStringLiteral("0"));
    rejilla.PonerCelda(fila, Columna6, QStringLiteral("0"));
    rejilla.PonerCelda(fila, PrecioBruto, QStringLiteral("-") + monto);
    rejilla.PonerCelda(fila, Id, QStringLiteral("0"));
    rejilla.PonerCelda(fila, Descuento, QStringLiteral("0"));
    rejilla.AgregarFila();
    return fila;
}

} // namespace zant::sales
