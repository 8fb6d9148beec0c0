#pragma once

// "Reporte de Corte de Caja Simplificado": what was sold in the period, product by product and
// price by price, the sales per user and what came in as cash, card and cheque; for every
// cashier or one. It reads by date only, so a closed shift shows the same figures as an open one.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QRadioButton;

class TFrmRepCorteCajaSimplificado : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepCorteCajaSimplificado(QWidget* parent = nullptr);

private:
    QComboBox* CmbUsuarios;

public:
    QList<int> IndiceUsuarios;

private:
    QRadioButton* RBCant;
    QRadioButton* RBNombre;
    QCheckBox* ChkUsuarios; // "Excluir Totales por Usuario"

protected:
    void LlenarListas() override;
    void PrepararConsultas(const QVariantMap& periodo) override;
    void PonerVariables(zant::report::Report& reporte) override;

private:
    // The Id of the cashier chosen; 0 for "Todos".
    int usuarioElegido() const;

    zant::report::SqlDataset qcortedecaja;
    zant::report::SqlDataset QTotalesUsuario;
    zant::report::SqlDataset QMetodosPago;
};
