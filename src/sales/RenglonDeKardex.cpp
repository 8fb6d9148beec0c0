/*
 * Builds the column values that a stored sale line shares among document kinds, from the sale
 * line, its priced amounts and the document's number, total and time; it only returns them and
 * writes nothing to the database.
 */
#include "sales/RenglonDeKardex.h"

#include "platform/text/Rounding.h"

namespace zant::sales {

db::RowValues RenglonDeKardex(int documento, const TLineaVenta& linea, const TPartida& partida,
                              double total, const QVariant& fecha)
{
    // Codes that are not whole numbers, such as "00s", become 0 through toInt, while "-1" stays
    // -1. Subtotal takes the line's total and Total the whole document's.
    return {{QStringLiteral("Saldo"), documento},
            {QStringLiteral("Codigo"), linea.Codigo.toInt()},
            {QStringLiteral("Nombre"), linea.Nombre},
            {QStringLiteral("Cantidad"), linea.Cantidad},
            {QStringLiteral("PrecioSIVA"), text::roundHalfEven4(partida.PrecioBruto)},
            {QStringLiteral("Precio"), text::roundHalfEven4(partida.PrecioNeto)},
            {QStringLiteral("SubTotalIVA"), partida.Subtotal},
            {QStringLiteral("Subtotal"), text::roundHalfEven4(partida.Total)},
            {QStringLiteral("Iva"), partida.IVAPorcentaje},
            {QStringLiteral("IEPS"), partida.IEPSPorcentaje},
            {QStringLiteral("ISH"), partida.ISHPorcentaje},
            {QStringLiteral("TotalIVA"), text::roundHalfEven4(partida.IVACantidad)},
            {QStringLiteral("TotalIEPS"), partida.IEPSCantidad},
            {QStringLiteral("TotalISH"), partida.ISHCantidad},
            {QStringLiteral("Total"), total},
            {QStringLiteral("Fecha"), fecha},
            {QStringLiteral("Corte"), 0}};
}

} // namespace zant::sales
