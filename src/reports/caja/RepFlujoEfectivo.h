#pragma once

// "Reporte de Flujo de Efectivo": for a period, either the cash flow (cash sales, customers'
// credit payments and the income and expense movements by category, and what is left) or the
// income and expenses with the VAT apart.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class QRadioButton;

class TFrmRepFlujoEfectivo : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepFlujoEfectivo(QWidget* parent = nullptr);

private:
    QRadioButton* RbFlujo;    // "Flujo de Efectivo"
    QRadioButton* RbAntesIva; // "Egresos/Ingresos con IVA"

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;
    QString PlantillaDeLaCorrida() const override;
    void PonerVariables(zant::report::Report& reporte) override;
    TFrmReporteConf* CrearConfiguracion() override;

private:
    zant::report::SqlDataset QGrafica;
    zant::report::SqlDataset QFlujoVentas;
    zant::report::SqlDataset QFlujoMovimientos;
    zant::report::SqlDataset QPagos;
    zant::report::SqlDataset QKArdex;
    zant::report::SqlDataset QVentasCIVA;
};
