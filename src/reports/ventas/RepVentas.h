#pragma once

// "Reporte de Ventas": the period's sales per day with their payments and taxes, per family, the
// twenty best sellers, the averages and the sales per marketing medium; or the sales broken down
// by VAT rate per day, or by product.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QRadioButton;

class TFrmRepVentas : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepVentas(QWidget* parent = nullptr);

private:
    QComboBox* CmbAlmacenes;

public:
    QList<int> indicealmacenes; // "Todos" is TodosLosAlmacenes, "Principal" 0
private:
    QComboBox* CmbUsuarios;

public:
    QList<int> indiceusuarios;
private:
    QRadioButton* rbgeneral;
    QRadioButton* rbiva;
    QRadioButton* RbPorP;
    QWidget* PanelExcluir;
    QCheckBox* ChkFamilia;
    QCheckBox* ChkTop;
    QCheckBox* ChkMerca;
    QCheckBox* ChkPromedioProds;

public:
    static constexpr int TodosLosAlmacenes = -1;

protected:
    void LlenarListas() override;
    void PrepararConsultas(const QVariantMap& periodo) override;
    QString PlantillaDeLaCorrida() const override;
    void PonerVariables(zant::report::Report& reporte) override;
    TFrmReporteConf* CrearConfiguracion() override;

private:
    void tipoElegido();

    zant::report::SqlDataset Qventas;
    zant::report::SqlDataset qventasdia;
    zant::report::SqlDataset Qtop20;
    zant::report::SqlDataset QPromedioCliente;
    zant::report::SqlDataset QPromedioClientes;
    zant::report::SqlDataset QMercadotecnia;
    zant::report::SqlDataset QMercadotecniaxcantidad;
    zant::report::SqlDataset QPromedioProductos;
    zant::report::SqlDataset QDesgloceIVA;
    zant::report::SqlDataset Qivaporp;
};
