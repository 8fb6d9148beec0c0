#include "customers/ConsultasDeEntregas.h"

#include "core/Conexiones.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"

#include <QSqlQuery>

namespace zant::customers {

namespace {

QString p(const char* texto)
{
    return QString::fromUtf8(texto);
}

QList<TLineaPendiente> lineas(const QString& sql, int nota)
{
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), sql, {{p("n"), nota}});
    QList<TLineaPendiente> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toString()});
    return lista;
}

} // namespace

QList<TNotaPendiente> NotasPendientes(TBusquedaDeNotas tipo, int parametro)
{
    QString sql = p("SELECT K.Saldo, MAX(K.Total), MAX(K.Fecha) FROM tbl_app_kardex K");
    QVariantMap parametros;
    if (tipo == TBusquedaDeNotas::Cliente) {
        sql += p(" JOIN tbl_app_saldos S ON S.Id = K.Saldo WHERE K.PendientesEntrega > 0 AND S.Cliente = :p");
        parametros.insert(p("p"), parametro);
    } else if (tipo == TBusquedaDeNotas::Nota) {
        sql += p(" WHERE K.PendientesEntrega > 0 AND K.Saldo = :p");
        parametros.insert(p("p"), parametro);
    } else {
        sql += p(" WHERE K.PendientesEntrega > 0");
    }
    sql += p(" GROUP BY K.Saldo ORDER BY K.Saldo");
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), sql, parametros);
    QList<TNotaPendiente> notas;
    while (q.next()) {
        const int nota = q.value(0).toInt();
        notas.append({nota, QString::number(nota) + p(" - ")
                                + text::FormatDateTime(p("dd/mmm/yyyy"), db::readDateTime(q.value(2))) + p(" - ")
                                + text::FormatMoney(q.value(1).toDouble())});
    }
    return notas;
}

QList<TLineaPendiente> LineasPendientes(int nota)
{
    return lineas(p("SELECT Id, PendientesEntrega, Nombre FROM tbl_app_kardex WHERE Saldo = :n AND PendientesEntrega > 0 "
                    "ORDER BY Id"),
                  nota);
}

QList<TLineaPendiente> LineasEntregadas(int nota)
{
    return lineas(p("SELECT Id, Cantidad - PendientesEntrega AS CantidadEntregada, SUBSTR(Nombre, 1, 255) FROM "
                    "tbl_app_kardex WHERE Saldo = :n AND PendientesEntrega < Cantidad ORDER BY Id"),
                  nota);
}

QList<TEntregaHecha> Entregas(THistorialDeEntregas tipo, int parametro, const QDateTime& ahora)
{
    QString sql = p("SELECT Id, Nota, Fecha FROM Tbl_App_SaldosEntregaMercancia");
    QVariantMap parametros;
    if (tipo == THistorialDeEntregas::Periodo) {
        sql += p(" WHERE Fecha >= :desde");
        parametros.insert(p("desde"), db::dbDateTime(ahora.addSecs(-static_cast<qint64>(parametro) * 86400)));
    } else if (tipo == THistorialDeEntregas::Nota) {
        sql += p(" WHERE Nota = :n");
        parametros.insert(p("n"), parametro);
    }
    sql += p(" ORDER BY Fecha DESC, Id DESC");
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), sql, parametros);
    QList<TEntregaHecha> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toInt(), db::readDateTime(q.value(2))});
    return lista;
}

} // namespace zant::customers
