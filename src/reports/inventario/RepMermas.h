#pragma once

// "Reporte de Mermas": the lines of the physical counts of a period, by family, with each
// product's difference between counted and recorded stock and its cost value.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class TFrmRepMermas : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepMermas(QWidget* parent = nullptr);

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;

private:
    QString Sentencia() const;

    zant::report::SqlDataset QMermas;
};
