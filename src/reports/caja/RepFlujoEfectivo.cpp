/*
 * One radio button decides both which template is printed and which queries are set. The finance
 * movements are queried for both forms; the VAT form adds one sum over sale lines, while the cash
 * form adds the chart, the cash sales, the customers' payments and the payments on accounts
 * payable. The constructor registers the datasets before Abrir. The form order, cash flow first
 * and VAT second, is shared by PlantillaDeLaCorrida and CrearConfiguracion and must stay the same
 * in both.
 */
#include "reports/caja/RepFlujoEfectivo.h"

#include "core/Conexiones.h"
#include "reports/ReporteConf.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmRepFlujoEfectivo::TFrmRepFlujoEfectivo(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepFlujoEfectivo")), parent),
      QGrafica(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QFlujoVentas(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QFlujoMovimientos(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QPagos(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QKArdex(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QVentasCIVA(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    // The group makes the two buttons exclusive; it belongs to the form, while the buttons belong
    // to the parameter panel.
    auto* tipo = new QButtonGroup(this);
    RbFlujo = new QRadioButton(QStringLiteral("Flujo de Efectivo"), PanelParametros);
    RbFlujo->setObjectName(QStringLiteral("RbFlujo"));
    RbAntesIva = new QRadioButton(QStringLiteral("Egresos/Ingresos con IVA"), PanelParametros);
    RbAntesIva->setObjectName(QStringLiteral("RbAntesIva"));
    tipo->addButton(RbFlujo);
    tipo->addButton(RbAntesIva);
    // One form is selected before Abrir, so there is a choice from the start.
    RbFlujo->setChecked(true);
    Opciones->addWidget(RbFlujo);
    Opciones->addWidget(RbAntesIva);

    Reporte().setDataset(QStringLiteral("FDGrafica"), &QGrafica);
    Reporte().setDataset(QStringLiteral("FDFlujoVentas"), &QFlujoVentas);
    Reporte().setDataset(QStringLiteral("FDFlujoMovimientos"), &QFlujoMovimientos);
    Reporte().setDataset(QStringLiteral("FDPagosCredito"), &QPagos);
    Reporte().setDataset(QStringLiteral("FDKardexCXP"), &QKArdex);
    Reporte().setDataset(QStringLiteral("DsVentasIVA"), &QVentasCIVA);
    // The dots are part of the field names: the SQL returns these columns under quoted aliases
    // such as "A.Categoria".
    QGrafica.declareFields({"A.Categoria", "total", "B.Categoria"});
    QFlujoVentas.declareFields({"totalventas"});
    QFlujoMovimientos.declareFields({"Id", "Titulo", "A.Categoria", "Tipo", "SubTotal", "IVA", "Cantidad", "Descripcion", "Fecha",
                                     "B.Categoria"});
    QPagos.declareFields({"total"});
    QKArdex.declareFields({"total"});
    QVentasCIVA.declareFields({"totalIvaK", "SubTotalK", "Total", "TotalIEPSK"});
    Abrir();
}

// Sets statements without opening them. The datasets belonging to the form that is not selected
// are left as they were.
void TFrmRepFlujoEfectivo::PrepararConsultas(const QVariantMap& periodo)
{
    // The category's Id and its name share a column name: each comes qualified by its table.
    QFlujoMovimientos.close();
    // A movement whose category does not exist stays in, with a null category name. Sorting by
    // that name keeps each category's movements together, in date order.
    QFlujoMovimientos.setStatement(
        QStringLiteral("SELECT A.Id AS \"Id\", A.Titulo AS \"Titulo\", A.Categoria AS \"A.Categoria\", A.Tipo AS \"Tipo\", "
                       "A.SubTotal AS \"SubTotal\", A.IVA AS \"IVA\", A.Cantidad AS \"Cantidad\", A.Descripcion AS \"Descripcion\", "
                       "A.Fecha AS \"Fecha\", B.Categoria AS \"B.Categoria\" "
                       "FROM tbl_app_movimientosfinanzas AS A LEFT JOIN tbl_app_categoriasfinanzas AS B ON A.Categoria = B.Id "
                       "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 ORDER BY B.Categoria, A.Fecha"),
        periodo);
    if (RbAntesIva->isChecked()) {
        // Credit sales count here: the VAT is owed on them as well.
        QVentasCIVA.close();
        // The period is tested on the date of the line, not of the note. The condition on B.Tipo
        // also drops lines without a note, in spite of the left join. SubTotalK multiplies
        // quantity by PrecioSIVA: 3 pieces at 50 add 150.
        QVentasCIVA.setStatement(
            QStringLiteral("SELECT SUM(A.TotalIVA) AS \"totalIvaK\", SUM(A.Cantidad * A.PrecioSIVA) AS \"SubTotalK\", "
                           "SUM(A.SubTotal) AS \"Total\", SUM(A.TotalIEPS) AS \"TotalIEPSK\" "
                           "FROM tbl_app_kardex AS A LEFT JOIN tbl_app_saldos AS B ON A.Saldo = B.Id "
                           "WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 AND B.Tipo = 'Venta'"),
            periodo);
        // The remaining statements serve the cash flow form.
        return;
    }
    // A withdrawal weighs on the chart as much as a deposit of the same amount.
    QGrafica.close();
    // Movements of 500 and -200 in one category give 700, where a plain sum would give 300.
    // Grouping is by the category's Id, so two categories with the same name stay apart.
    QGrafica.setStatement(
        QStringLiteral("SELECT A.Categoria AS \"A.Categoria\", SUM(ABS(A.Cantidad)) AS \"total\", "
                       "(SELECT B.Categoria FROM tbl_app_categoriasfinanzas AS B WHERE B.Id = A.Categoria) AS \"B.Categoria\" "
                       "FROM tbl_app_movimientosfinanzas AS A WHERE A.Fecha BETWEEN :fecha1 AND :fecha2 GROUP BY A.Categoria"),
        periodo);
    QFlujoVentas.close();
    // Credit sales are left out; the payments recorded on customer credit come in through QPagos,
    // by the date of the payment.
    QFlujoVentas.setStatement(QStringLiteral("SELECT SUM(Total) AS \"totalventas\" FROM tbl_app_saldos "
                                             "WHERE Fecha BETWEEN :fecha1 AND :fecha2 AND Tipo = 'Venta' AND Credito = 0"),
                              periodo);
    QPagos.close();
    QPagos.setStatement(QStringLiteral("SELECT SUM(Cantidad) AS \"total\" FROM tbl_app_kardexcredito WHERE Fecha BETWEEN :fecha1 AND :fecha2"),
                        periodo);
    QKArdex.close();
    // As with the other sums, a period without rows gives one row with a null total.
    QKArdex.setStatement(
        QStringLiteral("SELECT SUM(Cantidad) AS \"total\" FROM TblCtrl_KardexCuentasxPagar WHERE Fecha BETWEEN :fecha1 AND :fecha2"), periodo);
}

// Position 0 is the cash flow template and 1 the VAT one; value() gives an empty name if the
// position is missing.
QString TFrmRepFlujoEfectivo::PlantillaDeLaCorrida() const { return Miembro().Plantillas.value(RbFlujo->isChecked() ? 0 : 1); }

void TFrmRepFlujoEfectivo::PonerVariables(zant::report::Report& reporte)
{
    // Text for printing, separate from the query parameters of the same names. In a Qt format MM
    // is the month; mm would print minutes.
    reporte.setVariable(QStringLiteral("fecha1"), Fecha1->date().toString(QStringLiteral("dd/MM/yyyy")));
    reporte.setVariable(QStringLiteral("fecha2"), Fecha2->date().toString(QStringLiteral("dd/MM/yyyy")));
}

TFrmReporteConf* TFrmRepFlujoEfectivo::CrearConfiguracion()
{
    // The captions follow the order of the templates, 0 and 1.
    return new TFrmReporteConf(this, {QStringLiteral("Flujo de Efectivo"), QStringLiteral("Egresos/Ingresos con IVA")});
}
