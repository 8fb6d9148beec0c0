#pragma once

// "Reporte de Compras": the period's purchases per day, every purchase line of the chosen
// families with its purchase, and the totals per supplier; or, detailed, the units and cost per
// product by family.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

#include <QList>

class QCheckBox;
class QListWidget;
class QRadioButton;

class TFrmRepCompras : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepCompras(QWidget* parent = nullptr);

private:
    QListWidget* LstFamilias;

public:
    QList<int> IndiceFamilias;

private:
    QCheckBox* CheckBox1; // "Seleccionar Todas"
    QRadioButton* RbGeneral;
    QRadioButton* RbDetallado;

protected:
    void LlenarListas() override;
    QString VerificarParametros() override;
    void PrepararConsultas(const QVariantMap& periodo) override;
    QString PlantillaDeLaCorrida() const override;
    TFrmReporteConf* CrearConfiguracion() override;

private:
    zant::report::SqlDataset QComprasDia;
    zant::report::SqlDataset QComprasPorProveedortot;
    zant::report::SqlDataset QComprasPorProveedor;
    zant::report::SqlDataset QDetallado;
};
