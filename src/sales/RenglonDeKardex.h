#pragma once

// The columns that every stored line of a sale document writes: the note's lines
// (tbl_app_kardex), the layaway's and the delivery note's. Each document adds its own columns
// (its type, the stock moved, the salesperson, the cost …) to these.
//
//     db::RowValues renglon = sales::RenglonDeKardex(nota, linea, partida, total, ahora);
//     renglon += db::RowValues{{"Tipo", "Venta"}, {"ExAct", existencia}};
//     db::InsertRow(cnn, "tbl_app_kardex", renglon);

#include "platform/db/Rows.h"
#include "products/Partida.h"
#include "sales/Venta.h"

#include <QVariant>

namespace zant::sales {

// Document `documento`'s line as priced (`partida`), rounded as the lines keep their amounts,
// with the document's total and the time it is written; not yet in a cash cut.
db::RowValues RenglonDeKardex(int documento, const TLineaVenta& linea, const TPartida& partida,
                              double total, const QVariant& fecha);

// An optional Id as its column keeps it: none for 0 (a line or document without a salesperson).
inline QVariant SiNoCero(int valor)
{
    return valor != 0 ? QVariant(valor) : QVariant();
}

} // namespace zant::sales
