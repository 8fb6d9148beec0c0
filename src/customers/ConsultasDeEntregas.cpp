/*
 * Reads notes with goods still to hand over, a note's pending and delivered lines, and the history
 * of deliveries, all over the main connection. Each query picks its WHERE clause from the kind of
 * search and binds the caller's number as a parameter. Rows are read by column position, so a
 * SELECT list and the loop that reads it must change together. Nothing is kept between calls, and
 * an empty result gives an empty list.
 */
#include "customers/ConsultasDeEntregas.h"

#include "core/Conexiones.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"

#include <QSqlQuery>

namespace zant::customers {

namespace {

// Shared by both line lists: the SQL must name its one parameter :n and return id, quantity and
// name in that order.
QList<TLineaPendiente> lineas(const QString& sql, int nota)
{
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), sql, {{text::u8("n"), nota}});
    QList<TLineaPendiente> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toString()});
    return lista;
}

} // namespace

QString ConsultaDeNotasPendientes(TBusquedaDeNotas tipo)
{
    // Grouped by "Saldo + 0", so that the engine does not walk every line in note order to group
    // them, and reads the pending ones through IX_kardex_PendientesEntrega instead.
    QString sql = text::u8("SELECT K.Saldo + 0 AS Nota, MAX(K.Total), MAX(K.Fecha) FROM tbl_app_kardex K");
    // The customer is taken from the note's row in tbl_app_saldos, so only this search needs the
    // join.
    if (tipo == TBusquedaDeNotas::Cliente)
        sql += text::u8(" JOIN tbl_app_saldos S ON S.Id = K.Saldo WHERE K.PendientesEntrega > 0 AND S.Cliente = :p");
    else if (tipo == TBusquedaDeNotas::Nota)
        sql += text::u8(" WHERE K.PendientesEntrega > 0 AND K.Saldo = :p");
    else
        sql += text::u8(" WHERE K.PendientesEntrega > 0");
    // One row comes out per note. Pending lines with totals 50 and 80 give 80, not 130, and a line
    // with nothing pending counts for neither the total nor the date.
    return sql + text::u8(" GROUP BY K.Saldo + 0 ORDER BY K.Saldo + 0");
}

QList<TNotaPendiente> NotasPendientes(TBusquedaDeNotas tipo, int parametro)
{
    const QString sql = ConsultaDeNotasPendientes(tipo);
    QVariantMap parametros;
    // The SQL for Todas has no :p, so the parameter is bound only for the other two searches.
    if (tipo != TBusquedaDeNotas::Todas)
        parametros.insert(text::u8("p"), parametro);
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), sql, parametros);
    QList<TNotaPendiente> notas;
    while (q.next()) {
        const int nota = q.value(0).toInt();
        notas.append({nota, QString::number(nota) + text::u8(" - ")
                                + text::FormatDateTime(text::u8("dd/mmm/yyyy"), db::readDateTime(q.value(2))) + text::u8(" - ")
                                + text::FormatMoney(q.value(1).toDouble())});
    }
    return notas;
}

QList<TLineaPendiente> LineasPendientes(int nota)
{
    return lineas(text::u8("SELECT Id, PendientesEntrega, Nombre FROM tbl_app_kardex WHERE Saldo = :n AND PendientesEntrega > 0 "
                    "ORDER BY Id"),
                  nota);
}

QList<TLineaPendiente> LineasEntregadas(int nota)
{
    // A line of 10 with 4 pending gives 6 here and also appears in LineasPendientes with 4; an
    // untouched line, 10 of 10 pending, is left out.
    return lineas(text::u8("SELECT Id, Cantidad - PendientesEntrega AS CantidadEntregada, SUBSTR(Nombre, 1, 255) FROM "
                    "tbl_app_kardex WHERE Saldo = :n AND PendientesEntrega < Cantidad ORDER BY Id"),
                  nota);
}

QList<TEntregaHecha> Entregas(THistorialDeEntregas tipo, int parametro, const QDateTime& ahora)
{
    QString sql = text::u8("SELECT Id, Nota, Fecha FROM Tbl_App_SaldosEntregaMercancia");
    QVariantMap parametros;
    if (tipo == THistorialDeEntregas::Periodo) {
        // The period is counted back in seconds from the given moment, not from midnight: 7 days
        // are 604800 seconds. The widening to qint64 matters because the product passes the int
        // range from 24856 days on.
        sql += text::u8(" WHERE Fecha >= :desde");
        parametros.insert(text::u8("desde"), db::dbDateTime(ahora.addSecs(-static_cast<qint64>(parametro) * 86400)));
    } else if (tipo == THistorialDeEntregas::Nota) {
        sql += text::u8(" WHERE Nota = :n");
        parametros.insert(text::u8("n"), parametro);
    }
    // Deliveries with the same date fall back to the higher Id first, which keeps the order
    // stable.
    sql += text::u8(" ORDER BY Fecha DESC, Id DESC");
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), sql, parametros);
    QList<TEntregaHecha> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toInt(), db::readDateTime(q.value(2))});
    return lista;
}

} // namespace zant::customers
