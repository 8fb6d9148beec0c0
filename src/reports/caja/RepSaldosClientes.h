#pragma once

// "Reporte de Saldos de Clientes": the unpaid credit entries customer by customer, those overdue
// at a date or all of them, optionally by the salesperson of the sale.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class QCheckBox;

class TFrmRepSaldosClientes : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepSaldosClientes(QWidget* parent = nullptr);

private:
    QCheckBox* ChkVendedor;       // "Ordenar por Vendedor"
    QCheckBox* ChkPorVencimiento; // "Por Fecha de Vencimiento"

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;

private:
    zant::report::SqlDataset QEstadoDeCuenta;
};
