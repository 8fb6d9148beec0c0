/*
 * Feeds the balance sheet template from five datasets: two run SQL statements and three hold rows
 * computed in code. The constructor binds them to the report once; each preparation then records
 * fresh snapshots and refills the same objects for the date in Fecha1.
 */
#include "reports/caja/RepBalanceGeneral.h"

#include "core/Conexiones.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Dialogs.h"
#include "reports/caja/BalanceGeneral.h"

#include <QDateEdit>
#include <QDateTime>

namespace {

// Holds an accented letter, so it is decoded with text::u8 before it is shown.
constexpr char MensajeSinCuentas[] = "Atención! No hay cuentas por pagar ni por cobrar";

} // namespace

TFrmRepBalanceGeneral::TFrmRepBalanceGeneral(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepBalanceGeneral")), parent),
      Qmercancias(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QCuentasXPagarXCobrar(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    // The report receives the addresses of these members, so later code must refill them in place
    // rather than put other objects in their stead.
    Reporte().setDataset(QStringLiteral("FDMercancias"), &Qmercancias);
    Reporte().setDataset(QStringLiteral("FDActivos"), &QActivos);
    Reporte().setDataset(QStringLiteral("FDBancos"), &QBancos);
    Reporte().setDataset(QStringLiteral("FDPasivos"), &QPasivos);
    Reporte().setDataset(QStringLiteral("FDCuentasXPagarXCobrar"), &QCuentasXPagarXCobrar);
    Qmercancias.declareFields({"Id", "Nombre", "ValorM"});
    QActivos.declareFields({"Id", "Nombre", "Precio", "Precioreventa", "TiempoVida", "fecha", "Valor"});
    QBancos.declareFields({"Id", "Cuenta", "Banco", "SaldoM"});
    QPasivos.declareFields({"Id", "Nombre", "SaldoM"});
    QCuentasXPagarXCobrar.declareFields({"Id", "Fecha", "SaldoXPagar", "SaldoXCobrar"});
    // Comes last, once every dataset is bound and its fields are declared.
    Abrir();
}

void TFrmRepBalanceGeneral::PrepararConsultas(const QVariantMap& periodo)
{
    using namespace zant;
    // The history is brought up to the moment before it is read.
    reports::GuardarHistorialDelBalance([] { ui::ShowMessage(text::u8(MensajeSinCuentas)); });

    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    const QDate dia = Fecha1->date();
    // The family's newest snapshot of the day; none that day leaves it empty.
    Qmercancias.setStatement(
        QStringLiteral("SELECT F.Id AS \"Id\", F.Nombre AS \"Nombre\", (SELECT H.total FROM tbl_hist_mercancias AS H "
                       "WHERE H.familia = CAST(F.Id AS TEXT) AND H.fecha BETWEEN :fecha1 AND :fecha2 ORDER BY H.Id DESC LIMIT 1) "
                       "AS \"ValorM\" FROM tbl_app_familias AS F ORDER BY F.Nombre"),
        periodo);
    // Assigning to the member keeps the address given to the report and replaces only the
    // contents.
    QActivos = reports::ActivosAl(cnn, dia);
    QBancos = reports::BancosAl(cnn, dia);
    QPasivos = reports::PasivosAl(cnn, dia);
    // Takes the newest totals up to the chosen day, however old. If the last snapshots are from
    // the 8th and the 10th is chosen, these totals come from the 8th, while the merchandise
    // values, limited to the day itself, are empty. Only fecha2 is passed because the statement
    // has no other placeholder.
    QCuentasXPagarXCobrar.setStatement(
        QStringLiteral("SELECT Id AS \"Id\", Fecha AS \"Fecha\", SaldoXPagar AS \"SaldoXPagar\", SaldoXCobrar AS \"SaldoXCobrar\" "
                       "FROM Tbl_Hist_CuentasXPagarXCobrar WHERE Fecha <= :fecha2 ORDER BY Id DESC LIMIT 1"),
        {{QStringLiteral("fecha2"), periodo.value(QStringLiteral("fecha2"))}});
}

void TFrmRepBalanceGeneral::PonerVariables(zant::report::Report& reporte)
{
    // The empty QTime becomes midnight, which doesn't show because the format prints only day,
    // month and year.
    reporte.setVariable(QStringLiteral("FechaRep"),
                        zant::text::FormatDateTime(QStringLiteral("dd/mmm/yyyy"), QDateTime(Fecha1->date(), QTime())));
}
