#pragma once

// "Reporte de Cambios de Mercancía": the lines of the goods exchanges of a period with their
// exchange headers.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class TFrmRepCambios : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepCambios(QWidget* parent = nullptr);

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;

private:
    QString Sentencia() const;

    zant::report::SqlDataset QCambios;
};
