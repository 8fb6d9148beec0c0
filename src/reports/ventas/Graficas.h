#pragma once

// What the two sales chart screens share: the opening period from the user's option record, the
// settings window that stores it, and the screen frame with its collapsible parameter panel, the
// chart tool strips and the one save-picture dialog.

#include "core/RegistroDeVentanas.h"
#include "platform/chart/Chart.h"
#include "reports/PeriodoDeReporte.h"

#include <QDialog>
#include <QWidget>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolBar;
class QVBoxLayout;
class TUsuarioSettings;

// The five period names of the chart settings, in the window's order.
const QStringList& PeriodosDeGrafica();

// The start of the chart's period at `ahora` (the end is `ahora`). Without a choice the sales
// chart shows the current year and the sales-against-collections chart the three months before
// the current one (sinEleccionTresMeses).
QDateTime InicioDeGrafica(const TPreferenciaReporte& preferencia, const QDateTime& ahora, bool sinEleccionTresMeses);

// "Ene." ... "Dic."; September is "Sept." on the collections series.
QString MesDeGrafica(int mes, bool septiembreLargo = false);

class TFrmGraficaConf : public QDialog
{
    Q_OBJECT

public:
    TFrmGraficaConf(QWidget* parent, TUsuarioSettings* registro, const QString& nombre, const QString& titulo);

private:
    std::vector<QRadioButton*> RadioButtons; // "3 Meses", "6 meses", "Año Actual", "5 Años", "Personalizado"
    QSpinBox* SECantidadInicial;
    QComboBox* CmbTipoCantidadInicial;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void guardar(int valor, const QString& texto);
    void unidadCambiada();

    TUsuarioSettings* registro_;
    bool leyendo_ = false;
    bool leida_ = false;
};

class TPantallaDeGrafica : public QWidget, public zant::core::TConsultaDeCierre
{
    Q_OBJECT

public:
    ~TPantallaDeGrafica() override;

protected:
    QWidget* SVParametros;
    QWidget* PanelParametros;
    QDateEdit* Fecha1;
    QDateEdit* Fecha2;

public:
    QVBoxLayout* Opciones; // the screen's own choices, above the dates
protected:
    QPushButton* Button10; // "Aceptar"
    QLabel* RzLabel2;      // "||||"

public:
    QAction* AcAceptar;
    QAction* AcActualizar;
    QAction* AcConfiguracion;
    zant::chart::PictureSaveDialog DialogoGuardar;

    bool ParametrosAbiertos() const;
    void AbrirParametros(bool abierto);
    // The period text parameters of the dates shown.
    QVariantMap Periodo() const;

    bool PuedeCerrar() override { return true; }

protected:
    TPantallaDeGrafica(const QString& nombre, const QString& titulo, int opcion, const QString& archivoDeImagen,
                       QWidget* parent);
    // The chart's strip: print (its print preview) and "Guardar como imagen...".
    QToolBar* BarraDeGrafica(zant::chart::Chart* grafica, const char* nombre);
    // FormCreate: the period from the option record, the tab, the first drawing.
    void Abrir(bool sinEleccionTresMeses);
    TUsuarioSettings* RegistroDeOpciones() const;

    virtual void Dibujar() = 0;
    virtual TFrmGraficaConf* CrearConfiguracion() = 0;

    QWidget* Area; // where the screen lays its charts

private:
    int opcion_;
};
