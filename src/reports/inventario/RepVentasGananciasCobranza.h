#pragma once

// "Reporte de Ventas y Ganancias Respecto a Cobranza": per salesperson, the sales that became
// money in a period (the cash sales made in it and the credit sales paid off in it), each with its
// profit.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class QCheckBox;
class QListWidget;

class TFrmRepVentasGananciasCobranza : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepVentasGananciasCobranza(QWidget* parent = nullptr);

private:
    QListWidget* LstVendedores;
    QCheckBox* CheckBox1; // "Seleccionar Todos"

protected:
    void LlenarListas() override;
    QString VerificarParametros() override;
    QString MensajeDeFalla() const override;
    void PrepararConsultas(const QVariantMap& periodo) override;
    void PonerVariables(zant::report::Report& reporte) override;

private:
    QString Sentencia(QVariantMap& parametros) const;

    QList<int> IndiceVendedores;
    zant::report::SqlDataset QVentasCobranza;
};
