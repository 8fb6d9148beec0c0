#pragma once

// "Reporte de Ganancias": units, amount and gain of the period's sale lines per product, grouped
// by family (with or without VAT), supplier or salesperson.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QRadioButton;

class TFrmRepVentasXFamilia : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepVentasXFamilia(QWidget* parent = nullptr);

private:
    QComboBox* CmbUsuarios;

public:
    QList<int> indiceusuarios;
private:
    QRadioButton* Rbxfamilia;
    QRadioButton* RbAntesIva;
    QRadioButton* RbProveedor;
    QRadioButton* RbVendedor;
    QCheckBox* CBVentasCredito;

protected:
    void LlenarListas() override;
    void PrepararConsultas(const QVariantMap& periodo) override;
    QString PlantillaDeLaCorrida() const override;
    TFrmReporteConf* CrearConfiguracion() override;

private:
    zant::report::SqlDataset QVentasFamilia;
    zant::report::SqlDataset QVentasXProveedor;
    zant::report::SqlDataset QResumenProveedores;
    zant::report::SqlDataset QVentasVendedor;
};
