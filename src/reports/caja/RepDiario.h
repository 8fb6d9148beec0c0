#pragma once

// "Reporte Diario": everything that brought money in at the counter in a period, for every
// cashier or one: cash and credit sales with their lines and down payments, layaways and their
// payments, credit payments, the cancelled notes and the cash sales per product.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

#include <QList>

class QComboBox;

class TFrmRepDiario : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepDiario(QWidget* parent = nullptr);

private:
    QComboBox* CmbUsuarios;

public:
    QList<int> IndiceUsuarios;

protected:
    void LlenarListas() override;
    void PrepararConsultas(const QVariantMap& periodo) override;
    void PonerVariables(zant::report::Report& reporte) override;

private:
    zant::report::SqlDataset QVentasContado;
    zant::report::SqlDataset QVentasCredito;
    zant::report::SqlDataset QTotalCred;
    zant::report::SqlDataset QApartados;
    zant::report::SqlDataset QTotalApartados;
    zant::report::SqlDataset QAbonosApartados;
    zant::report::SqlDataset QPAgosCreditos;
    zant::report::SqlDataset QTotalesPagoCreditos;
    zant::report::SqlDataset QCancelaciones;
    zant::report::SqlDataset QVentasFamilia;
};
