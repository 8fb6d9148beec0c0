#pragma once

// "Reporte de Seguimiento a Cotizaciones": the quotations of the ticked follow-up states and
// salespeople, each with the comments written on it.

#include "platform/report/ReportDataset.h"
#include "reports/inventario/ReporteSinPeriodo.h"

class QCheckBox;
class QListWidget;

// The condition on the ticked states: " and (A.tipo = 'Activa' or A.tipo = 'Cancelada' )".
QString LineaDeEstadosCot(bool activas, bool postergadas, bool aceptadas, bool canceladas);

class TFrmRepSeguimientoCot : public TFrmReporteSinPeriodo
{
    Q_OBJECT

public:
    explicit TFrmRepSeguimientoCot(QWidget* parent = nullptr);

private:
    QCheckBox* ChkActivas;
    QCheckBox* ChkPostergadas;
    QCheckBox* ChkAceptadas;
    QCheckBox* ChkCanceladas;
    QListWidget* LstVendedores;
    QCheckBox* ChkTodos; // "Seleccionar Todos"

protected:
    void LlenarListas() override;
    QString VerificarParametros() override;
    void PrepararConsultas(const QVariantMap& periodo) override;

private:
    QString Sentencia(QVariantMap& parametros) const;

    QList<int> IndiceVendedores;
    zant::report::SqlDataset QRepSeguimientoCot;
};
