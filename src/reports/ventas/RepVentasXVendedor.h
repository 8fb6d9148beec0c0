#pragma once

// "Reporte de Ventas por Vendedor": the period's sale notes of the chosen salespeople with their
// customer, its category, cash or credit and the note's commission.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

#include <QList>

class QCheckBox;
class QListWidget;
class QRadioButton;

class TFrmRepVentasXVendedor : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepVentasXVendedor(QWidget* parent = nullptr);

private:
    QListWidget* LstVendedores;

public:
    QList<int> IndiceVendedores;
private:
    QCheckBox* CheckBox1; // "Seleccionar Todos"
    QRadioButton* RbOp1;
    QRadioButton* RbOp2;
    QCheckBox* ChkNuevos;

protected:
    void LlenarListas() override;
    QString VerificarParametros() override;
    void PrepararConsultas(const QVariantMap& periodo) override;
    QString PlantillaDeLaCorrida() const override;
    void PonerVariables(zant::report::Report& reporte) override;
    TFrmReporteConf* CrearConfiguracion() override;

private:
    zant::report::SqlDataset QVentasXVendedor;
};
