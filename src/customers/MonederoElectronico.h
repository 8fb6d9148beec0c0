#pragma once

#include "platform/ui/DataBinder.h"
#include "platform/db/Dataset.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "Configuración Monedero Electrónico": the wallet's switch, the layout of its card codes, the
// percentage each product family credits, two figures and the reset of every balance.
class TFrmMonederoElectronico : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmMonederoElectronico(QWidget* parent = nullptr);
    ~TFrmMonederoElectronico() override;

    // The figures, each time the window becomes the active one.
    void FormActivate();
    void TSActivadoClick();
    void BtnAceptarClick();
    void BtnCancelarClick();
    void BtnResetearClick();

private:
    QCheckBox* TSActivado;
    QGroupBox* PanelConfiguracion;
    QLineEdit* TxtLongitudCodigo;
    QLineEdit* TxtLongitudIdentificador;
    QLineEdit* TxtPosicionIdentificador;
    QLineEdit* TxtIdentificador;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
    QLabel* LblMonederos;
    QLabel* LblPesos;
    QTableView* GridFamilias;
    QPushButton* BtnResetear;

public:
    zant::db::Dataset QFamilias;

private:
    void mostrarConfiguracion();

    zant::ui::DataBinder binder_;
};

inline constexpr char MensajeDatosGuardados[] = "Datos Guardados!";
inline constexpr char AvisoAntesDeResetear[] =
    "ATENCION!! ES ALTAMENTE RECOMENDABLE QUE ANTES DE REALIZAR ESTA ACCION RESPALDE SU BASE DE DATOS!!";
inline constexpr char PreguntaResetear[] = "En verdad deseas resetear todos los monederos??";
inline constexpr char SegundaPreguntaResetear[] = "SEGUNDA CONFIRMACION!! EN VERDAD DESEAS RESETEAR LOS MONEDEROS???";
inline constexpr char MensajeMonederosReseteados[] = "Se han reseteado todos los monederos!!!";
