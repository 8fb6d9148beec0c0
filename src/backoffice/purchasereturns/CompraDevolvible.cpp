/*
 * Reads stored purchases: one with its lines for cancelling or returning goods, or the headers of
 * all for a list. LeerCompraDevolvible reads the header first and goes on to the lines only if it
 * exists.
 */
#include "backoffice/purchasereturns/CompraDevolvible.h"

#include "platform/db/Query.h"
#include "platform/text/Utf8.h"

namespace zant::backoffice {

// The pointer goes into Renglones, so it holds only while that list is neither changed nor
// destroyed. Null when no line has that id.
const TRenglonDevolvible* TCompraDevolvible::Renglon(int id) const
{
    for (const TRenglonDevolvible& r : Renglones)
        if (r.Id == id)
            return &r;
    return nullptr;
}

std::optional<TCompraDevolvible> LeerCompraDevolvible(const QSqlDatabase& cnn, int compra)
{
    const QVariantMap id{{QStringLiteral("id"), compra}};
    QSqlQuery encabezado = db::exec(
        cnn, QStringLiteral("SELECT Almacen, TipoPago FROM tbl_app_saldosCompras WHERE Id = :id AND Tipo = 'Compra'"), id);
    if (!encabezado.next())
        return std::nullopt;
    TCompraDevolvible c;
    c.Id = compra;
    c.Almacen = encabezado.value(0).toInt();
    // Compared with the exact accented text; any other payment type counts as not on credit.
    c.Credito = encabezado.value(1).toString() == text::u8("Crédito");
    // Releases the header's result set before a second query runs on the same connection.
    encabezado.finish();
    QSqlQuery lineas = db::exec(
        cnn, QStringLiteral("SELECT Id, Codigo, Nombre, Cantidad, Precio FROM tbl_app_kardexCompras WHERE Saldo = :id ORDER BY Id"), id);
    while (lineas.next())
        c.Renglones.append({lineas.value(0).toInt(), lineas.value(1).toInt(), lineas.value(2).toString(),
                            lineas.value(3).toDouble(), lineas.value(4).toDouble()});
    return c;
}

QSqlQuery ComprasDelHistorial(const QSqlDatabase& cnn)
{
    return db::exec(cnn, QStringLiteral("SELECT Id, Fecha, Total, Serie, Documento, UUID FROM tbl_app_saldosCompras "
                                        "WHERE Tipo = 'Compra' ORDER BY Id DESC"));
}

} // namespace zant::backoffice
