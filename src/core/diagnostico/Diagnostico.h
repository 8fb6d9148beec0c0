#pragma once

// The diagnosis window "Gráfica de Diagnóstico": for the period of its two calendars, each press
// of "Agregar Intervalo" computes the ticked indicators; the later intervals keep the same
// indicators until "Limpiar". Each ticked indicator has its own bar chart, one bar per interval.

#include "core/diagnostico/IndicadoresDiagnostico.h"

#include <QList>
#include <QWidget>

class QCalendarWidget;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;

namespace zant::chart {
class Chart;
}

class TFrmDiagnostico : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmDiagnostico(QWidget* parent = nullptr);
    ~TFrmDiagnostico() override;

    QSize sizeHint() const override;

    // The intervals added since the last "Limpiar".
    int LinesCount = 0;

private:
    struct TIntervalo
    {
        QString Etiqueta;
        QList<double> Valores; // the ticked indicators', in their order
    };

    void BitBtn1Click();
    void BitBtn2Click();
    void Button1Click();
    QList<zant::core::TIndicador> Marcados() const;
    void Dibujar();

    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* Button1;
    QCalendarWidget* fecha1;
    QCalendarWidget* fecha2;
    QList<QCheckBox*> casillas_; // CheckBox1 … CheckBox11
    QWidget* Panel2;
    QLabel* LblIntervalos; // the period of each numbered bar
    QGridLayout* graficas_;
    QList<zant::chart::Chart*> vistas_;
    QList<zant::core::TIndicador> indicadores_; // those of the intervals on show
    QList<TIntervalo> intervalos_;
};
