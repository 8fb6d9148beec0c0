/*
 * Writes the snapshots the balance sheet depends on and builds, in memory, the rows whose value is
 * worked out in code. Assets are valued one by one from their purchase data, while banks and
 * liabilities share one helper that pairs each account with its balance at the end of the chosen
 * day. The row builders only read, so a caller that wants current figures has to run the snapshot
 * step first.
 */
#include "reports/caja/BalanceGeneral.h"

#include "core/CuentasXPagarXCobrar.h"
#include "core/GuardadoDeDocumento.h"
#include "core/HistorialDeSaldos.h"
#include "core/Mercancias.h"
#include "core/diagnostico/IndicadoresDiagnostico.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"

#include <QSqlQuery>

namespace zant::reports {

namespace {

QDateTime FinDelDia(const QDate& dia) { return db::readDateTime(db::periodEnd(dia)); }

// Values are matched to `campos` by position, so each row must list them in that same order.
report::MemoryDataset Filas(const QStringList& campos, const QList<QVariantList>& filas)
{
    report::MemoryDataset dataset(campos, filas);
    dataset.declareFields(campos);
    return dataset;
}

// One row per account (liability) of `sql`, whose first column is its Id, with its balance at the
// end of the day last.
report::MemoryDataset ConSaldos(const QSqlDatabase& cnn, const QString& sql, const QStringList& campos,
                                core::THistorialDeSaldos historial, const QDate& dia)
{
    const QHash<int, double> saldos = core::SaldosAl(cnn, historial, FinDelDia(dia));
    QList<QVariantList> filas;
    QSqlQuery q = db::exec(cnn, sql);
    while (q.next()) {
        QVariantList fila;
        // The query supplies every field but the last: with Id, Cuenta, Banco and SaldoM, columns
        // 0 to 2 are copied here and the balance is appended below.
        for (int i = 0; i < campos.size() - 1; ++i) fila << q.value(i);
        const auto saldo = saldos.constFind(q.value(0).toInt());
        // An account without a snapshot by that day gets a null value, which stays distinct from a
        // recorded balance of 0.
        fila << (saldo == saldos.constEnd() ? QVariant() : QVariant(*saldo));
        filas << fila;
    }
    return Filas(campos, filas);
}

} // namespace

void GuardarHistorialDelBalance(const std::function<void()>& sinCuentas)
{
    // Stands outside the try, so a failure here leaves the function before the two later steps
    // write anything.
    core::GuardarFotoDeMercancias();
    try {
        core::GuardarSaldosXPagarXCobrar();
    } catch (const core::EDocumentoNoGuardado&) {
        sinCuentas();
    }
    core::SaveMercancias();
}

report::MemoryDataset ActivosAl(const QSqlDatabase& cnn, const QDate& dia)
{
    QList<QVariantList> filas;
    QSqlQuery q = db::exec(cnn,
                           QStringLiteral("SELECT Id, Nombre, Precio, PrecioReVenta, TiempoVida, Fecha FROM tbl_app_activos "
                                          "WHERE Fecha <= :fecha2 ORDER BY Id"),
                           {{QStringLiteral("fecha2"), db::periodEnd(dia)}});
    while (q.next()) {
        // Months run from the purchase date to the chosen day, not to today, so a past balance
        // values the asset as of then.
        const double valor = core::ValorDeActivo(q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toInt(),
                                                 core::MesesEntre(db::readDate(q.value(5)), dia));
        filas << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), valor};
    }
    // Precioreventa and fecha differ in case from the selected columns; they match the names the
    // balance screen declares.
    return Filas({QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Precio"), QStringLiteral("Precioreventa"),
                  QStringLiteral("TiempoVida"), QStringLiteral("fecha"), QStringLiteral("Valor")},
                 filas);
}

report::MemoryDataset BancosAl(const QSqlDatabase& cnn, const QDate& dia)
{
    return ConSaldos(cnn, QStringLiteral("SELECT Id, Cuenta, Banco FROM tbl_app_cuentasbancos ORDER BY Banco, Cuenta"),
                     {QStringLiteral("Id"), QStringLiteral("Cuenta"), QStringLiteral("Banco"), QStringLiteral("SaldoM")},
                     core::THistorialDeSaldos::Bancos, dia);
}

report::MemoryDataset PasivosAl(const QSqlDatabase& cnn, const QDate& dia)
{
    return ConSaldos(cnn, QStringLiteral("SELECT Id, Nombre FROM tbl_app_pasivos ORDER BY Nombre"),
                     {QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("SaldoM")},
                     core::THistorialDeSaldos::Pasivos, dia);
}

} // namespace zant::reports
