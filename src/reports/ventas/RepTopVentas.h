#pragma once

// "Reporte de Top Ventas": the catalogue ranked for a period by quantity, amount and (on request,
// it is slow) profit, and every product by its margin on the first price.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class QCheckBox;

class TFrmRepTopVentas : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepTopVentas(QWidget* parent = nullptr);

private:
    QCheckBox* ChkGan;

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;

private:
    zant::report::SqlDataset QTopCantidadVendidos;
    zant::report::SqlDataset QTopGanancia;
    zant::report::SqlDataset QTopVentas;
    zant::report::SqlDataset QTopGananciasPorcentaje;
};
