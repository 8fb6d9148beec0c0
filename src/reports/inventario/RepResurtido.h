#pragma once

// "Reporte de Resurtido de Mercancía": the active products at or below their minimum with the
// quantity to buy, by supplier or by family, optionally with what sold in the last 7, 30 and 90
// days.

#include "platform/report/ReportDataset.h"
#include "reports/inventario/ReporteSinPeriodo.h"

class QCheckBox;
class QListWidget;
class QRadioButton;
class QTabWidget;

class TFrmRepResurtido : public TFrmReporteSinPeriodo
{
    Q_OBJECT

public:
    explicit TFrmRepResurtido(QWidget* parent = nullptr);

private:
    QTabWidget* opciones; // xprov "Por Proveedor" (0), xfamilia "Por Familia" (1)
    QListWidget* LstProveedores;
    QCheckBox* CheckBox2; // "Seleccionar Todos"
    QListWidget* LstFamilias;
    QCheckBox* CheckBox1; // "Seleccionar Todas"
    QRadioButton* RbMinimo;
    QRadioButton* RbMAximo;
    QCheckBox* ChkEstadisticas;

protected:
    void LlenarListas() override;
    QString VerificarParametros() override;
    QString MensajeDeFalla() const override;
    void PrepararConsultas(const QVariantMap& periodo) override;

private:
    bool PorProveedor() const;
    QString Sentencia(bool porProveedor, QVariantMap& parametros) const;

    QList<int> IndiceFamilias;
    QList<int> IndiceProveedores;
    zant::report::SqlDataset qresurtido;
    zant::report::SqlDataset Qresurtidoxfamilia;
};
