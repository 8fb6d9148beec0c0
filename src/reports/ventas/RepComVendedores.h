#pragma once

// "Reporte de Comisiones por Vendedor": each salesperson's commission per sale note, and per
// product family, for a period.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class QRadioButton;

class TFrmRepComVendedores : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepComVendedores(QWidget* parent = nullptr);

private:
    QRadioButton* RbTodas;
    QRadioButton* RadioButton2;

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;

private:
    zant::report::SqlDataset FdComVendedores;
    zant::report::SqlDataset QResumenFamilias;
};
