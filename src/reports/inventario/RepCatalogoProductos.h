#pragma once

// "Reporte de Catálogo de Productos": the products of the checked families with up to five price
// levels and the cost, with or without taxes.

#include "platform/report/ReportDataset.h"
#include "reports/inventario/ReporteSinPeriodo.h"

#include <array>

class QCheckBox;
class QListWidget;
class QRadioButton;

class TFrmRepCatalogoProductos : public TFrmReporteSinPeriodo
{
    Q_OBJECT

public:
    explicit TFrmRepCatalogoProductos(QWidget* parent = nullptr);

private:
    QListWidget* LstFamilias;
    QCheckBox* CheckBox1; // "Seleccionar Todas"
    std::array<QCheckBox*, 5> RbPrecio;
    QCheckBox* RbCosto;
    QCheckBox* ChkIVA; // "NO Incluir IVA"
    QRadioButton* RBOrdenNombre;
    QRadioButton* RbOrdenId;
    QRadioButton* RbOrdenCodBar;
    QRadioButton* RbOrdenCodProv;

protected:
    void LlenarListas() override;
    QString VerificarParametros() override;
    QString MensajeDeFalla() const override;
    void PrepararConsultas(const QVariantMap& periodo) override;
    void PonerVariables(zant::report::Report& reporte) override;

private:
    QString Sentencia(QVariantMap& parametros) const;

    QList<int> indicefamilias;
    zant::report::SqlDataset qproductos;
    zant::report::SqlDataset QDatos;
};
