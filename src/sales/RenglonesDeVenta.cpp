/*
 * Edits the sale's lines directly in the grid's cells, which are the only state these functions
 * share. The predicates tell the kind of a line from its code, name or top-up cell. Removing a
 * line shifts the rows up, undoes the offer it belonged to and then prices what is left of its
 * product, in that order, because each step reads the grid as the previous one left it.
 */
#include "sales/RenglonesDeVenta.h"

#include "platform/text/Delphi.h"
#include "sales/EdicionDeRenglones.h"
#include "sales/RejillaVenta.h"

namespace zant::sales {

namespace {

// With 5 rows, row 0 is the header and row 4 the entry row, so this gives 3. With no lines it
// gives 0, and loops from 1 do not run.
int UltimoRenglon(const TRejillaVenta& rejilla)
{
    return rejilla.RowCount() - 2;
}

// Rows fila+1 .. last move up one over columns 1 to the last; the last row goes.
void SubirFilas(TRejillaVenta& rejilla, int fila)
{
    for (int f = fila; f < rejilla.RowCount() - 1; ++f)
        for (int c = ColCantidad; c < ColumnasVenta; ++c)
            rejilla.PonerCelda(f, c, rejilla.Celda(f + 1, c));
    rejilla.QuitarUltimaFila();
    // The blank entry row was copied up too, so the row now last is the new entry row. Its column
    // 0 was not shifted and still holds a line number, which has to go.
    rejilla.PonerCelda(rejilla.FilaDeEntrada(), ColNumero, QString());
}

} // namespace

bool EsRenglonDeRecarga(const TRejillaVenta& rejilla, int fila)
{
    return !rejilla.Celda(fila, ColRecarga).isEmpty();
}

bool EsRenglonDeMonedero(const TRejillaVenta& rejilla, int fila)
{
    const QString codigo = rejilla.Celda(fila, ColTipo);
    return codigo == QLatin1String("000") || codigo == QLatin1String("000s");
}

bool EsRenglonDeDescuento(const TRejillaVenta& rejilla, int fila)
{
    return rejilla.Celda(fila, ColProducto).startsWith(QLatin1String(DescripcionDescuento));
}

bool EsRenglonGenerico(const TRejillaVenta& rejilla, int fila)
{
    const QString codigo = rejilla.Celda(fila, ColTipo);
    return codigo == QLatin1String("0") || codigo == QLatin1String("00") || codigo == QLatin1String("00s");
}

bool CantidadFija(const TRejillaVenta& rejilla, int fila)
{
    return EsRenglonDeRecarga(rejilla, fila) || EsRenglonDeMonedero(rejilla, fila) || EsRenglonDeDescuento(rejilla, fila);
}

double CantidadDelProducto(const TRejillaVenta& rejilla, const QString& id, int salvo)
{
    double total = 0;
    for (int f = 1; f <= UltimoRenglon(rejilla); ++f)
        if (f != salvo && rejilla.Celda(f, ColTipo) == id)
            total += text::StrToFloatDef(rejilla.Celda(f, ColCantidad), 0);
    return total;
}

void PonerPrecioDelProducto(TRejillaVenta& rejilla, const QString& id, double precio)
{
    for (int f = 1; f <= UltimoRenglon(rejilla); ++f)
        if (rejilla.Celda(f, ColTipo) == id)
            rejilla.PonerCelda(f, ColPrecioBruto, text::FloatToStr(precio));
}

bool QuitarRenglon(TRejillaVenta& rejilla, int fila)
{
    if (fila < 1 || fila > UltimoRenglon(rejilla) || rejilla.Celda(fila, ColCantidad).isEmpty())
        return false;
    // Both are read before the shift, after which this row holds the next line's cells.
    const QString id = rejilla.Celda(fila, ColTipo);
    const QString oferta = rejilla.Celda(fila, ColOferta);
    SubirFilas(rejilla, fila);

    if (!oferta.isEmpty()) {
        // The limit is worked out again on each pass, since removing a discount line shortens the
        // grid.
        for (int f = 1; f <= UltimoRenglon(rejilla);) {
            if (rejilla.Celda(f, ColOferta) != oferta) {
                ++f;
                continue;
            }
            rejilla.PonerCelda(f, ColOferta, QString());
            if (EsRenglonDeDescuento(rejilla, f))
                SubirFilas(rejilla, f); // the row below now stands at f
            else
                ++f;
        }
    }

    // The line is already gone, so the sum is what remains: removing 2 of 5 pieces asks for the
    // price at 3. Without a price in the answer the cells stay as they are.
    if (const auto producto = ProductoDeRenglon(id))
        if (const auto precio = PrecioDeNivelAlQuitar(*producto, CantidadDelProducto(rejilla, id)))
            PonerPrecioDelProducto(rejilla, id, *precio);
    return true;
}

// For "50" the shown price and total are "-$50" and the gross price "-50", without the currency
// sign. The row is taken before the new entry row is added, because that moves FilaDeEntrada.
int AgregarCortesiaMonedero(TRejillaVenta& rejilla, const QString& monto)
{
    const int fila = rejilla.FilaDeEntrada();
    rejilla.PonerCelda(fila, ColNumero, QString::number(fila));
    rejilla.PonerCelda(fila, ColCantidad, QStringLiteral("1"));
    rejilla.PonerCelda(fila, ColProducto, CaptionCortesiaMonedero);
    rejilla.PonerCelda(fila, ColPrecio, QStringLiteral("-$") + monto);
    rejilla.PonerCelda(fila, ColTotal, QStringLiteral("-$") + monto);
    rejilla.PonerCelda(fila, ColCodigo, QStringLiteral("0"));
    rejilla.PonerCelda(fila, ColExistencia, QStringLiteral("0"));
    rejilla.PonerCelda(fila, ColPrecioBruto, QStringLiteral("-") + monto);
    rejilla.PonerCelda(fila, ColTipo, QStringLiteral("0"));
    rejilla.PonerCelda(fila, ColDescuento, QStringLiteral("0"));
    rejilla.AgregarRenglon();
    return fila;
}

} // namespace zant::sales
