#pragma once

// "Reporte de Catálogo de Clientes": the customers of the checked categories, grouped by
// category, with their address, telephone and e-mail.

#include "platform/report/ReportDataset.h"
#include "reports/inventario/ReporteSinPeriodo.h"

class QCheckBox;
class QListWidget;
class QRadioButton;

class TFrmRepCatClientes : public TFrmReporteSinPeriodo
{
    Q_OBJECT

public:
    explicit TFrmRepCatClientes(QWidget* parent = nullptr);

private:
    QListWidget* LstCategorias;
    QCheckBox* CheckBox1; // "Seleccionar todas"
    QRadioButton* RBNOmbre;
    QRadioButton* RadioButton2; // "Id"

protected:
    void LlenarListas() override;
    QString VerificarParametros() override;
    QString MensajeDeFalla() const override;
    void MostrarAviso(const QString& mensaje) override;
    void PrepararConsultas(const QVariantMap& periodo) override;

private:
    QString Sentencia(QVariantMap& parametros) const;

    QList<int> indicecatclientes;
    zant::report::SqlDataset QClientes;
};
