#pragma once

// "Reporte de Ventas/Cotizaciones por Proveedor": per supplier, the products sold (or quoted) in
// a period with units, amount, price and cost. The supplier is the one each line recorded.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

#include <QList>

class QCheckBox;
class QListWidget;
class QRadioButton;

class TRepVentasProveedor : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TRepVentasProveedor(QWidget* parent = nullptr);

private:
    QListWidget* LstProveedores;

public:
    QList<int> IndiceProveedores;
private:
    QCheckBox* ChkTodos;
    QRadioButton* RBVentas;
    QRadioButton* RbCotizaciones;

protected:
    void LlenarListas() override;
    QString VerificarParametros() override;
    void PrepararConsultas(const QVariantMap& periodo) override;
    void PonerVariables(zant::report::Report& reporte) override;

private:
    zant::report::SqlDataset QReporte;
};
