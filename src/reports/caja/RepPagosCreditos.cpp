/*
 * Lists credit payments by joining each payment to its application lines, with the declared fields
 * and the select list both taken from ColumnasDePagos.
 */
#include "reports/caja/RepPagosCreditos.h"

#include "core/Conexiones.h"
#include "reports/caja/ColumnasCalificadas.h"

namespace {

// The payment is A and its application lines are B; the FROM clause must keep these aliases.
TColumnasCalificadas ColumnasDePagos()
{
    return TColumnasCalificadas(zant::core::Conexion(zant::core::CnnPrincipal), {QStringLiteral("Tbl_App_SaldosCredito"), QStringLiteral("A")},
                                {QStringLiteral("tbl_app_kardexcredito"), QStringLiteral("B")});
}

} // namespace

TFrmRepPagosCreditos::TFrmRepPagosCreditos(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepPagosCreditos")), parent),
      QPagosCredito(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    Reporte().setDataset(QStringLiteral("DSPagosCredito"), &QPagosCredito);
    // Declared before Abrir, with the subquery's NomCliente added to the table columns.
    QPagosCredito.declareFields(ColumnasDePagos().Nombres() + QStringList{QStringLiteral("NomCliente")});
    Abrir();
}

void TFrmRepPagosCreditos::PrepararConsultas(const QVariantMap& periodo)
{
    // A payment applied to three notes gives three rows.
    QPagosCredito.close();
    // The left join keeps a payment that has no lines. A.Id closes the sort so that the rows of
    // one payment stay together when a customer paid twice at the same moment.
    QPagosCredito.setStatement(
        QStringLiteral("SELECT %1, (SELECT C.Nombre FROM tbl_app_clientes AS C WHERE C.Id = A.Cliente) AS \"NomCliente\" "
                       "FROM Tbl_App_SaldosCredito AS A LEFT JOIN tbl_app_kardexcredito AS B ON B.Saldo = A.Id "
                       "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 ORDER BY A.Fecha, A.Cliente, A.Id")
            .arg(ColumnasDePagos().Lista()),
        periodo);
}
