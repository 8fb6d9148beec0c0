#pragma once

// "Gráfica de Ventas": the sales of a period as a line, a point per month or per day, and beside
// it the sales per hour of the day.

#include "reports/ventas/Graficas.h"

class QCheckBox;

class TFrmGrafica : public TPantallaDeGrafica
{
    Q_OBJECT

public:
    explicit TFrmGrafica(QWidget* parent = nullptr);

private:
    QRadioButton* RbPorMes;
    QRadioButton* RbPorDia;
    QCheckBox* ChkMostrarCant;
    zant::chart::Chart* Chart1;
    zant::chart::Chart* Chart2;

protected:
    void Dibujar() override;
    TFrmGraficaConf* CrearConfiguracion() override;
};

// "Gráfica de Ventas Vs Cobranza": month by month, the sales total beside the credit payments.
class TFrmVentasVsCobranza : public TPantallaDeGrafica
{
    Q_OBJECT

public:
    explicit TFrmVentasVsCobranza(QWidget* parent = nullptr);

private:
    zant::chart::Chart* Chart1;

protected:
    void Dibujar() override;
    TFrmGraficaConf* CrearConfiguracion() override;
};
