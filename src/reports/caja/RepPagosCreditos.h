#pragma once

// "Reporte de Pagos a Créditos": the payments received on customer credit in a period, each with
// the notes it was applied to.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class TFrmRepPagosCreditos : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepPagosCreditos(QWidget* parent = nullptr);

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;

private:
    zant::report::SqlDataset QPagosCredito;
};
