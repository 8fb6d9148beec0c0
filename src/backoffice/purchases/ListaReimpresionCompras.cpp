/*
 * Finds stored purchases for reprinting and reads the lines of one of them. A filter is built
 * either from a period or from a document with its supplier, and ComprasParaReimprimir turns each
 * criterion that is set into a condition joined with AND. A filter with none set lists every
 * purchase.
 */
#include "backoffice/purchases/ListaReimpresionCompras.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>

namespace zant::backoffice {

TFiltroDeCompras TFiltroDeCompras::DelPeriodo(std::optional<int> dias)
{
    TFiltroDeCompras f;
    f.Dias = dias;
    return f;
}

TFiltroDeCompras TFiltroDeCompras::DelDocumento(const QString& documento, int proveedor)
{
    TFiltroDeCompras f;
    f.Documento = documento;
    f.Proveedor = proveedor;
    // Without days no date condition is added, so a purchase is found by its document however old
    // it is.
    f.Dias.reset();
    return f;
}

QList<TCompraListada> ComprasParaReimprimir(const QSqlDatabase& cnn, const TFiltroDeCompras& filtro, const QDateTime& ahora)
{
    QStringList condiciones;
    QVariantMap params;
    if (!filtro.Documento.isEmpty()) {
        condiciones << QStringLiteral("S.Documento = :documento");
        params.insert(QStringLiteral("documento"), filtro.Documento);
    }
    // Supplier 0 means any supplier, so a document number alone may list purchases of several.
    if (filtro.Proveedor != 0) {
        condiciones << QStringLiteral("S.Proveedor = :proveedor");
        params.insert(QStringLiteral("proveedor"), filtro.Proveedor);
    }
    if (filtro.Dias) {
        condiciones << QStringLiteral("S.Fecha >= :desde");
        // The limit keeps the time of day: 7 days counted from the 15th at 10:30 start on the 8th
        // at 10:30, not at midnight.
        params.insert(QStringLiteral("desde"), db::dbDateTime(ahora.addDays(-*filtro.Dias)));
    }
    QString sql = QStringLiteral("SELECT S.Id, S.Total, S.Fecha, P.Nombre, S.Serie, S.Documento, S.UUID "
                                 "FROM tbl_app_saldosCompras AS S LEFT JOIN tbl_app_proveedores AS P ON P.Id = S.Proveedor");
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY S.Id DESC");
    QSqlQuery q = db::exec(cnn, sql, params);
    QList<TCompraListada> compras;
    // Values are read by position, so the SELECT above and the fields of TCompraListada must
    // change together. A purchase whose supplier is gone stays listed with an empty name.
    while (q.next())
        compras << TCompraListada{q.value(0).toInt(),      q.value(1).toDouble(),   db::readDateTime(q.value(2)),
                                  q.value(3).toString(),   q.value(4).toString(),   q.value(5).toString(),
                                  q.value(6).toString()};
    return compras;
}

QList<TLineaDeCompraListada> LineasDeCompraListada(const QSqlDatabase& cnn, int compra)
{
    // Precio is the landed cost that GuardadoCompra stored, not the invoiced one, and ordering by
    // Id returns the lines as they were inserted.
    QSqlQuery q = db::exec(cnn,
                           QStringLiteral("SELECT Codigo, Nombre, Cantidad, Precio, Subtotal FROM tbl_app_kardexCompras "
                                          "WHERE Saldo = :compra ORDER BY Id"),
                           {{QStringLiteral("compra"), compra}});
    QList<TLineaDeCompraListada> lineas;
    while (q.next())
        lineas << TLineaDeCompraListada{q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble(),
                                        q.value(3).toDouble(), q.value(4).toDouble()};
    return lineas;
}

} // namespace zant::backoffice
