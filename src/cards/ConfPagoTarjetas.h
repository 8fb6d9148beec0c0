#pragma once

// The workstation's card-payment settings: the web gateway's access, the card-terminal
// connector's configuration with the exchanges that send it, and the gateway's movements.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace zant::cards {
struct TConfiguracionConector;
}

class TFrmConfPagoTarjetas : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmConfPagoTarjetas(QWidget* parent = nullptr);
    ~TFrmConfPagoTarjetas() override;

private:
    QTabWidget* PageControl1;
    // "Movimientos"
    QPushButton* Button3;
    QTableWidget* GridMovimientos;
    // "Configuración"
    QCheckBox* ChkActivar;
    QCheckBox* ChkForzar;
    QLineEdit* TxtTerminal;
    QLineEdit* TxtContrasena;
    QLineEdit* TxtDireccion;
    QPushButton* Button1;
    // "Configuración EVO"
    QCheckBox* ChkEvo;
    QLineEdit* txthost;
    QLineEdit* txtpass;
    QLineEdit* txttimeout;
    QLineEdit* txtnegociopesos;
    QLineEdit* txtnegociodolares;
    QLineEdit* txtterminalpesos;
    QLineEdit* txtterminaldolares;
    QLineEdit* txtsoketip;
    QLineEdit* txtsocketport;
    QLineEdit* txthttpaddress;
    QLineEdit* txthttpport;
    QLineEdit* txtpuertocom;
    QLineEdit* txtcompania;
    QLineEdit* TxtPOSTimeOut;
    QCheckBox* ChkTLV;
    QPushButton* Button2;
    QPushButton* Button5;
    QPushButton* Button4;
    QPlainTextEdit* Memo1;

public:
    // The pause between the four reads of an exchange; the tests shorten it.
    int PasoComandoMs = 2000;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void FormActivate();
    void CargarConfiguracion();
    void CargarMovimientos();
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    zant::cards::TConfiguracionConector ConfiguracionDeLasCajas() const;
    void Intercambio(const QString& trama);

    bool configuracionCargada_ = false;
};

extern TFrmConfPagoTarjetas* FrmConfPagoTarjetas;
