#pragma once

// "Reporte de Seguimiento a Créditos": each credit note created (or settled) in the period, with
// what was paid at the counter and every later payment on it.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class QRadioButton;

class TFrmRepSeguimientoCreditos : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepSeguimientoCreditos(QWidget* parent = nullptr);

private:
    QRadioButton* Rbxcreacion;    // "Creación"
    QRadioButton* Rbxvencimiento; // "Liquidación"

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;

private:
    zant::report::SqlDataset QSeguimiento;
};
