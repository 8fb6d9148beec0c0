#pragma once

// "Reporte de Existencias": stock, minimum and maximum of the products of the checked families,
// in the principal warehouse or another one, grouped by family or by supplier, with filters on
// zero and negative stock and an empty box for the counted stock.

#include "platform/report/ReportDataset.h"
#include "reports/inventario/ReporteSinPeriodo.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QRadioButton;

class TFrmRepInventarios : public TFrmReporteSinPeriodo
{
    Q_OBJECT

public:
    explicit TFrmRepInventarios(QWidget* parent = nullptr);

private:
    QListWidget* LstFamilias;
    QCheckBox* CheckBox1; // "Seleccionar Todas"
    QRadioButton* RbPrincipal;
    QRadioButton* RbAlmacen;
    QComboBox* CmbAlmacenes;
    QRadioButton* RbPorFamilia;
    QRadioButton* RbPorProveedor;
    QRadioButton* RbId;
    QRadioButton* RadioButton2; // "Nombre"
    QRadioButton* RbCodParte;
    QCheckBox* Chk0;
    QCheckBox* ChkNegativo;
    QCheckBox* ChkSolo0;
    QCheckBox* ChkSoloNeg;

protected:
    void LlenarListas() override;
    QString VerificarParametros() override;
    void PrepararConsultas(const QVariantMap& periodo) override;
    QString PlantillaDeLaCorrida() const override;
    void PonerVariables(zant::report::Report& reporte) override;
    TFrmReporteConf* CrearConfiguracion() override;

private:
    void FiltroNoMostrarClick();
    void FiltroSoloClick(QCheckBox* solo);
    QString Sentencia(bool porFamilia, QVariantMap& parametros) const;

    QList<int> IndiceFamilias;
    zant::report::SqlDataset Qinventarios;
    zant::report::SqlDataset Qinventariosxproveedor;
};
