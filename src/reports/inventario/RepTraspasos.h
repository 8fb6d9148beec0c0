#pragma once

// "Reporte de Traspasos": for a period, the transfer notes sent to other branches, or the
// transfers between the shop's warehouses into the checked destination warehouses.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class QCheckBox;
class QListWidget;
class QRadioButton;
class QTabWidget;

class TFrmRepTraspasos : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepTraspasos(QWidget* parent = nullptr);

private:
    QRadioButton* RbSucursales;
    QRadioButton* RbAlmacenes;
    QTabWidget* opciones; // its page xdestino "Por Almacén Destino"
    QWidget* xdestino;
    QListWidget* LstAlmacenes;
    QCheckBox* CheckBox2; // "Seleccionar Todos"

protected:
    void LlenarListas() override;
    QString VerificarParametros() override;
    QString MensajeDeFalla() const override;
    void PrepararConsultas(const QVariantMap& periodo) override;
    QString PlantillaDeLaCorrida() const override;
    TFrmReporteConf* CrearConfiguracion() override;

private:
    QString SentenciaAlmacenes(QVariantMap& parametros) const;

    zant::report::SqlDataset QTraspasos;
    zant::report::SqlDataset QKardexAlmacenes;
};
