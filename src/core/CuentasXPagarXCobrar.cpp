/*
 * Adds one history row holding both outstanding totals. The two sums and the insert run inside a
 * single GuardarDocumento call on the main connection, so they share its transaction.
 */
#include "core/CuentasXPagarXCobrar.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"

#include <QDateTime>

namespace zant::core {

void GuardarSaldosXPagarXCobrar()
{
    GuardarDocumento(TGuardado{Conexion(CnnPrincipal)}, [](TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const double pagar =
            db::scalar(cnn, QStringLiteral("SELECT SUM(saldo) AS TotalPagar FROM TblCtrl_CuentasxPagar")).toDouble();
        const double cobrar =
            db::scalar(cnn, QStringLiteral("SELECT SUM(saldo) AS totalcobrar FROM Tbl_App_Credito")).toDouble();
        db::exec(cnn,
                 QStringLiteral("INSERT INTO Tbl_Hist_CuentasXPagarXCobrar (Fecha, SaldoXPagar, SaldoXCobrar) "
                                "VALUES (:fecha, :pagar, :cobrar)"),
                 {{QStringLiteral("fecha"), db::dbDateTime(QDateTime::currentDateTime())},
                  {QStringLiteral("pagar"), db::dbMoney(pagar)},
                  {QStringLiteral("cobrar"), db::dbMoney(cobrar)}});
    });
}

} // namespace zant::core
