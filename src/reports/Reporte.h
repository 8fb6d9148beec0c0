#pragma once

// The report screen pattern: every report screen of the back office derives from TFrmReporte.
// The base holds the parameter panel (SVParametros with the period and Button10 "Aceptar"), the
// preview frame FraReportePers1, the actions and the run; a member adds its options, binds its
// datasets to Reporte() in its constructor, fills its statements in PrepararConsultas and ends
// its constructor with Abrir().
//
//     class TFrmRepCompras : public TFrmReporte {
//     public:
//         TFrmRepCompras() : TFrmReporte(*MiembroDeReporte("TFrmRepCompras")) {
//             Reporte().setDataset("DSCompras", &compras_);
//             Abrir();
//         }
//     protected:
//         void PrepararConsultas(const QVariantMap& periodo) override {
//             compras_.setStatement("SELECT ... WHERE Fecha BETWEEN :fecha1 AND :fecha2", periodo);
//         }
//     };

#include "core/RegistroDeVentanas.h"
#include "platform/report/Report.h"
#include "reports/MiembrosDeReportes.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class QAction;
class QDateEdit;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TFraReportePers;
class TFrmReporteConf;
class TUsuarioSettings;

class TFrmReporte : public QWidget, public zant::core::TConsultaDeCierre
{
    Q_OBJECT

public:
    explicit TFrmReporte(const TMiembroReporte& miembro, QWidget* parent = nullptr);
    ~TFrmReporte() override;

    const TMiembroReporte& Miembro() const { return miembro_; }
    zant::report::Report& Reporte() { return reporte_; }

protected:
    QWidget* SVParametros;
    QWidget* PanelParametros; // the open part of SVParametros
    QLabel* LblDe;
    QLabel* LblA;
    QDateEdit* Fecha1;
    QDateEdit* Fecha2; // hidden on single-date members

public:
    QVBoxLayout* Opciones; // the member's own controls go here, above Button10
protected:
    QPushButton* Button10; // "Aceptar"
    QPushButton* Button3;  // AcActualizar
    QPushButton* Button2;  // AcConfiguracion
    QLabel* RzLabel2;      // "||||": opens or closes the panel
    TFraReportePers* FraReportePers1;

public:
    QAction* AcAceptar;
    QAction* AcActualizar;
    QAction* AcConfiguracion;

    bool ParametrosAbiertos() const;
    void AbrirParametros(bool abierto);

    // The run shared by every member (AcAceptarExecute).
    void AcAceptarExecute();
    // Loads the template of Reportes into the screen's report and opens the designer over it.
    void ModificarReporte(const QString& plantilla);

    // The screen's option record of the logged-in user; null without one.
    TUsuarioSettings* RegistroDeOpciones() const;

    // Members without a period open with the panel open; the movements-by-product and restocking
    // screens leave it as they lay it out (and set their own dates) instead.
    virtual void AbrirSinPeriodo() { AbrirParametros(true); }
    // Single-date members: whether a user who never chose opens blank (the balance sheet does).
    virtual bool PreferenciaVaciaEnBlanco() const { return false; }

    // TConsultaDeCierre: no close while a run is under way.
    bool PuedeCerrar() override;

protected:
    // FormCreate: lists, period, title, tab, and the first run unless the preference says blank.
    void Abrir();

    // The member's hooks.
    virtual void LlenarListas() {}
    // The message of a failed check; empty when the run may go on.
    virtual QString VerificarParametros() { return {}; }
    // Members that answer every failure of the run with their own prompt (and the panel open)
    // give it here; empty: the error's own message.
    virtual QString MensajeDeFalla() const { return {}; }
    // The run once the check has passed: the statements, the template, its variables, the pages
    // in the preview. A member whose choice writes a file instead runs that here.
    virtual void CorrerReporte();
    // How the check's and the failure's prompts are shown: a plain message by default.
    virtual void MostrarAviso(const QString& mensaje);
    // Closes each dataset and puts its statement with the period's parameters (fecha1, fecha2).
    virtual void PrepararConsultas(const QVariantMap& periodo) = 0;
    // The template the run fills: the first of the member's by default.
    virtual QString PlantillaDeLaCorrida() const;
    virtual void PonerVariables(zant::report::Report&) {}
    // The member's settings dialog; the base one by default.
    virtual TFrmReporteConf* CrearConfiguracion();

    void closeEvent(QCloseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    void AcConfiguracionExecute();
    void ponerPeriodo();

    const TMiembroReporte& miembro_;
    zant::report::Report reporte_;
};
