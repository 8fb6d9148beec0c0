#pragma once

// "Reporte de Apartados": the lines of layaways by customer, chosen by the line's date or by the
// layaway's due date.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class QRadioButton;

class TFrmRepApartados : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepApartados(QWidget* parent = nullptr);

private:
    QRadioButton* Rbxcreacion;
    QRadioButton* Rbxvencimiento;

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;

private:
    QString Sentencia() const;

    zant::report::SqlDataset QApartados;
};
