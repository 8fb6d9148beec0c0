/*
 * Feeds a commission report from two queries over the same period: one row per note and
 * salesperson, and one per salesperson and family. The constructor adds the two choices to the
 * parameter panel, hands the datasets to the report under fixed names and declares their columns
 * before calling Abrir. PrepararConsultas sets the statements for a run; the choice changes the
 * tables and condition of the note query, not its columns.
 */
#include "reports/ventas/RepComVendedores.h"

#include "core/Conexiones.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Per note and salesperson; lines of no salesperson (0) never count.
QString ComisionesPorNota(const QString& origen, const QString& condicion)
{
    // A note shared by two salespeople gives a row for each. Two lines of one note and salesperson
    // with commissions 5 and 7 give a single row of 12, while MAX takes the total once instead of
    // adding it per line. `origen` must give the sales lines the alias A.
    return QStringLiteral(
               "SELECT SUM(A.Comision) AS totalComision, A.Vendedor AS vendedor, "
               "(SELECT X.Nombre FROM tbl_app_vendedores AS X WHERE X.Id = A.Vendedor) AS NomVendedor, A.Saldo AS Saldo, "
               "MAX(A.Fecha) AS fecha, MAX(A.Total) AS totalnota FROM %1 "
               "WHERE A.Vendedor <> 0 AND A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.Tipo = 'Venta'%2 "
               "GROUP BY A.Saldo, A.Vendedor ORDER BY A.Vendedor, A.Saldo")
        .arg(origen, condicion);
}

const QString SoloKardex = QStringLiteral("tbl_app_kardex AS A");

// Per salesperson and family of the period.
const QString ResumenFamilias = QStringLiteral(
    "SELECT SUM(A.Comision) AS totalComision, A.Vendedor AS vendedor, "
    "(SELECT X.Nombre FROM tbl_app_vendedores AS X WHERE X.Id = A.Vendedor) AS NomVendedor, MAX(A.Fecha) AS fecha, "
    "SUM(A.Subtotal) AS totalnotas, SUM(A.Cantidad) AS Cantidad, B.Familia AS Familia, "
    "(SELECT W.Nombre FROM tbl_app_familias AS W WHERE W.Id = B.Familia) AS NomFamilia "
    "FROM tbl_app_kardex AS A LEFT JOIN tbl_app_productos AS B ON A.Codigo = B.Id "
    "WHERE A.Vendedor <> 0 AND A.Fecha BETWEEN :fecha1 AND :fecha2 AND A.Tipo = 'Venta' "
    "GROUP BY A.Vendedor, B.Familia ORDER BY A.Vendedor, COALESCE(B.Familia, 0)");

} // namespace

TFrmRepComVendedores::TFrmRepComVendedores(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepComVendedores")), parent),
      FdComVendedores(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QResumenFamilias(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    auto* grupo = new QButtonGroup(this);
    RbTodas = new QRadioButton(QStringLiteral("Todas las ventas"), PanelParametros);
    RbTodas->setObjectName(QStringLiteral("RbTodas"));
    RadioButton2 = new QRadioButton(QStringLiteral("Sólo ventas a contado y\na crédito pagadas"), PanelParametros);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    grupo->addButton(RbTodas);
    grupo->addButton(RadioButton2);
    RbTodas->setChecked(true);
    Opciones->addWidget(RbTodas);
    Opciones->addWidget(RadioButton2);

    Reporte().setDataset(QStringLiteral("FdComVendedores"), &FdComVendedores);
    Reporte().setDataset(QStringLiteral("DsResumenFamilias"), &QResumenFamilias);
    // Either choice selects the same columns, so declaring one form is enough.
    FdComVendedores.declareFieldsOf(ComisionesPorNota(SoloKardex, {}));
    QResumenFamilias.declareFieldsOf(ResumenFamilias);
    Abrir();
}

void TFrmRepComVendedores::PrepararConsultas(const QVariantMap& periodo)
{
    FdComVendedores.close();
    if (RbTodas->isChecked())
        FdComVendedores.setStatement(ComisionesPorNota(SoloKardex, {}), periodo);
    else // notes with no credit entry or a paid one
        FdComVendedores.setStatement(ComisionesPorNota(QStringLiteral("tbl_app_kardex AS A LEFT JOIN tbl_app_credito AS B ON A.Saldo = B.Documento"),
                                                       QStringLiteral(" AND (B.Pagado <> 0 OR B.Id IS NULL)")),
                                     periodo);
    // The family summary follows the period of every run, whichever choice.
    QResumenFamilias.close();
    // Lines whose product has no family stay in through the left join and are sorted as family 0.
    QResumenFamilias.setStatement(ResumenFamilias, periodo);
}
