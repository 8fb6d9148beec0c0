#pragma once

// "Reporte de Remisiones": the delivery notes issued in a period and, in a second list, those
// cancelled in it.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class TFrmRepRemisiones : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepRemisiones(QWidget* parent = nullptr);

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;

private:
    zant::report::SqlDataset QRemisiones;
    zant::report::SqlDataset QRemisionesCanceladas;
};
