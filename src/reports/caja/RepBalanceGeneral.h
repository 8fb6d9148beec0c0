#pragma once

// "Reporte de Balance General": for one date, the merchandise per family, the fixed assets at
// their depreciated value, every bank account's and every liability's balance, the receivables
// and payables, and the estimated equity. Each build first records the history it reads: a
// snapshot of the merchandise and one of the receivable and payable totals.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class TFrmRepBalanceGeneral : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepBalanceGeneral(QWidget* parent = nullptr);

protected:
    bool PreferenciaVaciaEnBlanco() const override { return true; }
    void PrepararConsultas(const QVariantMap& periodo) override;
    void PonerVariables(zant::report::Report& reporte) override;

private:
    zant::report::SqlDataset Qmercancias;
    zant::report::MemoryDataset QActivos;
    zant::report::MemoryDataset QBancos;
    zant::report::MemoryDataset QPasivos;
    zant::report::SqlDataset QCuentasXPagarXCobrar;
};
