#pragma once

// "Reporte de Ventas por Cliente": what each customer bought in a period, per category, per
// month, per product family or product by product.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class QRadioButton;

class TFrmRepVentasPorCliente : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepVentasPorCliente(QWidget* parent = nullptr);

private:
    QRadioButton* ChkGeneral;
    QRadioButton* ChkMensual;
    QRadioButton* ChkFamilia;
    QRadioButton* ChkDetallado;

public:
    // " Del 01/ene/2024 Al 31/ene/2024"
    static QString TextoDelPeriodo(const QDate& de, const QDate& a);

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;
    QString PlantillaDeLaCorrida() const override;
    void PonerVariables(zant::report::Report& reporte) override;
    TFrmReporteConf* CrearConfiguracion() override;

private:
    zant::report::SqlDataset QVentasXCliente;
    zant::report::SqlDataset QVentasxmes;
    zant::report::SqlDataset QPorFamilia;
    zant::report::SqlDataset QDetallado;
};
