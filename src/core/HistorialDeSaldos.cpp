#include "core/HistorialDeSaldos.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"

#include <QSqlQuery>

namespace zant::core {

namespace {

struct THistorial
{
    const char* Tabla;    // the accounts or liabilities
    const char* Historia; // their snapshots
    const char* Columna;  // the snapshot's column naming its row of Tabla
};

THistorial Tablas(THistorialDeSaldos historial)
{
    switch (historial) {
    case THistorialDeSaldos::Bancos:
        return {"tbl_app_cuentasbancos", "tbl_hist_bancos", "cuenta"};
    case THistorialDeSaldos::Pasivos:
        break;
    }
    return {"tbl_app_pasivos", "tbl_hist_pasivos", "Pasivo"};
}

// The statement with the history's own names for {tabla}, {historia} and {columna}.
QString Sql(const char* plantilla, THistorialDeSaldos historial)
{
    const THistorial t = Tablas(historial);
    return QString::fromLatin1(plantilla)
        .replace(QLatin1String("{tabla}"), QLatin1String(t.Tabla))
        .replace(QLatin1String("{historia}"), QLatin1String(t.Historia))
        .replace(QLatin1String("{columna}"), QLatin1String(t.Columna));
}

} // namespace

void SumarASaldo(const QSqlDatabase& cnn, THistorialDeSaldos historial, int id, double cantidad)
{
    db::exec(cnn, Sql("UPDATE {tabla} SET Saldo = ROUND(COALESCE(Saldo, 0) + :c, 4) WHERE Id = :id", historial),
             {{QStringLiteral("c"), cantidad}, {QStringLiteral("id"), id}});
}

void TomarFotoDeSaldos(const QSqlDatabase& cnn, THistorialDeSaldos historial, const QDateTime& momento)
{
    db::exec(cnn, Sql("INSERT INTO {historia} ({columna}, saldo, fecha) SELECT Id, Saldo, :fecha FROM {tabla}", historial),
             {{QStringLiteral("fecha"), db::dbDateTime(momento)}});
}

QHash<int, double> SaldosAl(const QSqlDatabase& cnn, THistorialDeSaldos historial, const QDateTime& hasta)
{
    // Every row dated by then is read: the latest one by date is not enough, since a workstation
    // with a late clock may have written a higher Id under an earlier date, and no index on date
    // and Id can show there is none without passing over the rows in between.
    QSqlQuery q = db::exec(cnn,
                           Sql("SELECT H.{columna}, H.saldo FROM {historia} AS H JOIN (SELECT MAX(Id) AS Ultimo "
                               "FROM {historia} WHERE fecha <= :hasta GROUP BY {columna}) AS U ON H.Id = U.Ultimo "
                               "WHERE H.{columna} IN (SELECT Id FROM {tabla})",
                               historial),
                           {{QStringLiteral("hasta"), db::dbDateTime(hasta)}});
    QHash<int, double> saldos;
    while (q.next())
        saldos.insert(q.value(0).toInt(), q.value(1).toDouble());
    return saldos;
}

} // namespace zant::core
