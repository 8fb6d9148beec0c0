#pragma once

// "Reporte de Detalle de Notas y Facturas": the period's notes in up to seven sections (all,
// without invoice, invoices, cancelled notes, cancelled invoices, returns, discounts), each of
// which may be left out; or, in its detailed form, the notes without invoice, the invoiced and
// the cancelled ones with every article line.

#include "platform/report/ReportDataset.h"
#include "reports/Reporte.h"

class QCheckBox;
class QRadioButton;

class TFrmRepDetalleNotas : public TFrmReporte
{
    Q_OBJECT

public:
    explicit TFrmRepDetalleNotas(QWidget* parent = nullptr);

private:
    QRadioButton* RbGeneral;
    QRadioButton* RbDetallado;
    QWidget* Exclusiones; // the seven boxes, hidden in the detailed form
    QCheckBox* ChkNotas;
    QCheckBox* ChkCanceladas;
    QCheckBox* ChkSinFactura;
    QCheckBox* ChkConFactura;
    QCheckBox* ChkNotasCanceladas;
    QCheckBox* ChkDevoluciones;
    QCheckBox* ChkDescuentos;

protected:
    void PrepararConsultas(const QVariantMap& periodo) override;
    QString PlantillaDeLaCorrida() const override;
    TFrmReporteConf* CrearConfiguracion() override;

private:
    void prepararGeneral(const QVariantMap& periodo);
    void prepararDetallado(const QVariantMap& periodo);

    zant::report::SqlDataset QNotasTodas;
    zant::report::SqlDataset QFacturasCanceladas;
    zant::report::SqlDataset QSFactura;
    zant::report::SqlDataset QCFactura;
    zant::report::SqlDataset QCanceladas;
    zant::report::SqlDataset QKArdexDevoluciones;
    zant::report::SqlDataset QDescuentos;
    zant::report::SqlDataset QSFacturaDetalle;
    zant::report::SqlDataset QCFacturaDetalle;
    zant::report::SqlDataset QCanceladasDetalle;
};
