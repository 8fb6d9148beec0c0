#pragma once

// "Reporte de Ajustes por Fecha": the stock adjustments of a period totalled per product code and
// name, by family, with the quantity, the average cost and the value.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class TFrmRepAjustesPorFecha : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepAjustesPorFecha(QWidget* parent = nullptr);

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;
    void PonerVariables(zant::report::Report& reporte) override;

private:
    zant::report::SqlDataset QAjustes;
};
