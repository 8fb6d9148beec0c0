#pragma once

#include "platform/net/ConnectionSettings.h"

#include <QDialog>


class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Enviar por Correo Electrónico": sends the report the preview exported as a PDF through the
// shop's SMTP account. Created once at start and shown modally (FrmEnviarCorreo).
class TFrmEnviarCorreo : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmEnviarCorreo(QWidget* parent = nullptr);

    // A new mailing of one attached file: no addresses yet, the subject and the message given.
    void Preparar(const QString& titulo, const QString& adjuntoNombre, const QString& adjuntoRuta,
                  const QString& mensaje);

private:
    QLineEdit* TxtPara;
    QLineEdit* TxtCopia;
    QLineEdit* TxtTitulo;
    QLabel* LblAdjuntos;
    QPushButton* Button1; // "Clientes"
    QPushButton* Button3; // "Enviar"
    QPlainTextEdit* TxtMensaje;

public:
    QString AdjuntoRuta;
    QString AdjuntoNombre;
    QString CajaDeTexto; // "Para" or "Copia": the address box left last

    QString ConfCuenta;
    QString ConfSMTPServer;
    QString ConfSMPTUser;
    QString ConfSMTPPass;
    QString ConfSMTPPuerto;

    // Time-outs and trusted roots of the SMTP connection (tests point it at their own CA).
    zant::net::ConnectionSettings ConexionSmtp;

    // The account for this sending: the settings' one, or the installation's fallback when the
    // settings name no sender.
    void Activar();
    // The customer picker's kind 11: the customer's addresses by CajaDeTexto ("Para" or empty:
    // the first to "Para" and the second to "Copia"; "Copia": both to "Copia"; any other: none).
    void AgregarCliente(const QString& correo, const QString& correo2);
    void Button3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The pre-created instance; created on first use when the start-up has not made it.
TFrmEnviarCorreo* frmEnviarCorreo();
void setFrmEnviarCorreo(TFrmEnviarCorreo* dialog);

// The message text as it is sent: the memo's lines joined by CR LF and the closing lines.
QString cuerpoCorreo(const QString& mensaje);
