/*
 * Fills four rankings of the product catalogue: three order by a sum over the period, and the
 * fourth by the margin on the first price, which the dates don't affect. TopDelPeriodo builds the
 * three from one text, so they share their columns and differ in the order and in an optional
 * condition. The constructor declares the columns, and PrepararConsultas sets the statements for a
 * run, with the profit ranking blocked unless ChkGan is checked.
 */
#include "reports/ventas/RepTopVentas.h"

#include "core/Conexiones.h"
#include "reports/ventas/ConsultasDeVentas.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// The three period sums of a product; each ranking orders by one of them. Empty sums (a product
// without lines) go last on both engines.
QString TopDelPeriodo(const QString& condicion, const QString& orden)
{
    // The sums are subqueries, so a product with no lines stays in the list with empty sums. The
    // outer SELECT lets ORDER BY use their names as ordinary columns. Profit uses the cost kept on
    // the line: 3 units sold for 45 at a cost of 10 give 45 - 3 * 10 = 15.
    return QStringLiteral(
               "SELECT * FROM (SELECT A.*, "
               "(SELECT SUM(Z.Cantidad) FROM tbl_app_kardex AS Z WHERE Z.Fecha BETWEEN :fecha1 AND :fecha2 AND Z.Codigo = A.Id) AS CantidadVendidos, "
               "(SELECT SUM(Y.Subtotal - (Y.Cantidad * Y.Costo)) FROM tbl_app_kardex AS Y WHERE Y.Fecha BETWEEN :fecha3 AND :fecha4 AND Y.Codigo = A.Id) AS TotalGanancia, "
               "(SELECT SUM(X.Subtotal) FROM tbl_app_kardex AS X WHERE X.Fecha BETWEEN :fecha5 AND :fecha6 AND X.Codigo = A.Id) AS TotalVendido "
               "FROM tbl_app_productos AS A%1) AS T ORDER BY %2")
        .arg(condicion, OrdenDescendenteVaciosAlFinal(orden));
}

// Every product with its family, supplier and margin on the first price, the widest first.
const QString GananciasPorcentaje = QStringLiteral(
    "SELECT * FROM (SELECT A.*, "
    "(SELECT Z.Nombre FROM tbl_app_familias AS Z WHERE Z.Id = A.Familia) AS NomFamilia, "
    "(SELECT Y.Nombre FROM tbl_app_proveedores AS Y WHERE Y.Id = A.Proveedor) AS NomProveedor, "
    "A.Precio1 - A.Costo AS GananciaTot, "
    "CASE WHEN A.Precio1 > 0 THEN ((A.Precio1 - A.Costo) * 100) / A.Precio1 ELSE 0 END AS PorcentajeGanancia "
    "FROM tbl_app_productos AS A) AS T ORDER BY PorcentajeGanancia DESC");

// True with 1 bound and false with 0, so one statement can return the whole catalogue or no rows.
const QString SinGananciaBloqueada = QStringLiteral(" WHERE 1 = :bloquea");

QVariantMap SeisFechas(const QString& desde, const QString& hasta)
{
    // Each subquery has its own pair of names, so the same two ends are bound three times.
    return {{QStringLiteral("fecha1"), desde}, {QStringLiteral("fecha2"), hasta},
            {QStringLiteral("fecha3"), desde}, {QStringLiteral("fecha4"), hasta},
            {QStringLiteral("fecha5"), desde}, {QStringLiteral("fecha6"), hasta}};
}

} // namespace

TFrmRepTopVentas::TFrmRepTopVentas(QWidget* parent)
    : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepTopVentas")), parent),
      QTopCantidadVendidos(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QTopGanancia(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QTopVentas(QString::fromLatin1(zant::core::CnnPrincipal), {}),
      QTopGananciasPorcentaje(QString::fromLatin1(zant::core::CnnPrincipal), {})
{
    // The caption is long: it breaks in two inside the panel instead of widening it.
    ChkGan = new QCheckBox(PanelParametros);
    ChkGan->setObjectName(QStringLiteral("ChkGan"));
    ChkGan->setText(QStringLiteral("Ejecutar consulta de ganancia en base a ventas\n(Puede tardar varios minutos)"));
    Opciones->addWidget(ChkGan);

    Reporte().setDataset(QStringLiteral("DSCantVendidos"), &QTopCantidadVendidos);
    Reporte().setDataset(QStringLiteral("DSTopGanancia"), &QTopGanancia);
    Reporte().setDataset(QStringLiteral("DSTopVentas"), &QTopVentas);
    Reporte().setDataset(QStringLiteral("DsTopVentasGananciasporcentaje"), &QTopGananciasPorcentaje);
    QTopCantidadVendidos.declareFieldsOf(TopDelPeriodo({}, QStringLiteral("CantidadVendidos")));
    QTopGanancia.declareFieldsOf(TopDelPeriodo(SinGananciaBloqueada, QStringLiteral("TotalGanancia")));
    QTopVentas.declareFieldsOf(TopDelPeriodo({}, QStringLiteral("TotalVendido")));
    QTopGananciasPorcentaje.declareFieldsOf(GananciasPorcentaje);
    Abrir();
}

void TFrmRepTopVentas::PrepararConsultas(const QVariantMap& periodo)
{
    const QString desde = periodo.value(QStringLiteral("fecha1")).toString();
    const QString hasta = periodo.value(QStringLiteral("fecha2")).toString();
    QTopCantidadVendidos.close();
    QTopCantidadVendidos.setStatement(TopDelPeriodo({}, QStringLiteral("CantidadVendidos")), SeisFechas(desde, hasta));

    // Clear, the profit ranking stays in place for the template but returns nothing: a date no
    // sale has and a condition that fails.
    QTopGanancia.close();
    const bool ganancia = ChkGan->isChecked();
    QVariantMap parametros = ganancia ? SeisFechas(desde, hasta)
                                      : SeisFechas(QStringLiteral("2001-01-01 00:00:00"), QStringLiteral("2001-01-01 00:00:00"));
    // SeisFechas doesn't bind this name, and the statement needs it whether the ranking is blocked
    // or not.
    parametros.insert(QStringLiteral("bloquea"), ganancia ? 1 : 0);
    QTopGanancia.setStatement(TopDelPeriodo(SinGananciaBloqueada, QStringLiteral("TotalGanancia")), parametros);

    QTopVentas.close();
    QTopVentas.setStatement(TopDelPeriodo({}, QStringLiteral("TotalVendido")), SeisFechas(desde, hasta));

    QTopGananciasPorcentaje.close();
    // Takes no parameters, as the margin comes from the product's own price and cost: 200 and 150
    // give 50 * 100 / 200 = 25 percent. A price of 0 gives 0 instead of a division by zero.
    QTopGananciasPorcentaje.setStatement(GananciasPorcentaje);
}
