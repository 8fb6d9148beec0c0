#pragma once

// "Reporte de Caducidades": the product batches whose expiry date falls in a period, by family.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class TFrmRepCaducidades : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepCaducidades(QWidget* parent = nullptr);

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;

private:
    QString Sentencia() const;

    zant::report::SqlDataset QCaducidades;
};
