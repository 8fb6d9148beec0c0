#pragma once

// "Reporte de Datos Extras": the sale notes of a period that carry extra data captured at the
// sale, with that data.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class TFrmRepDatosExtras : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepDatosExtras(QWidget* parent = nullptr);

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;

private:
    QString Sentencia() const;

    zant::report::SqlDataset Qventas;
};
