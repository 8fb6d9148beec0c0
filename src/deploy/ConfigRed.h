#pragma once

// The network configurator ZANT_ConfigRed: one window that sets this computer's role (the only
// computer, the server, or a workstation of the shop's network) and writes the database location
// file for it (UbicacionDeBase.h). Running copies find each other on the local network: a server
// announces its address every 500 ms to every paired copy, and a workstation shows the address it
// receives, or turns its box red when none came for 1.5 s.

#include "platform/net/Tethering.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTimer;
class QToolButton;
class QPushButton;

namespace zant::deploy {

// The profile group every copy of the configurator uses, so that they pair with each other.
inline constexpr char GrupoDeRed[] = "ZANTCaja6";
// The name of the announcement; its value is the server's address.
inline constexpr char NombreDelAnuncio[] = "Enviando...";

// One line of the window's log: the time as "HH:NN:ss:ZZZ", " -- " and the message.
QString LineaDeRegistro(const QDateTime& momento, const QString& mensaje);

// The computer's network name as the shop's network knows it: the host name before its first dot,
// upper case, at most 15 characters; empty when there is none.
QString NombreDeRed(const QString& nombreDelHost);

class TFrmPrincipal : public QWidget
{
    Q_OBJECT

public:
    // `red`: where discovery listens and beacons (the local network by default).
    explicit TFrmPrincipal(const net::TetheringSettings& red = {}, QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    // The installation check (the installation's database must open) and the local address.
    // False when the system is not installed: the message has been shown and the program ends.
    bool FormCreate();

    // This computer's network name (NombreDeRed of the host name); empty on failure.
    static QString GetPCName();

    // Appends a line to the log.
    void Log(const QString& Mensaje);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void RadioButton3Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void ElegirPapel(const char* tipo, const QString& aviso);
    void Button2Click();
    void Button3Click();
    void Timer1Timer();
    void Timer2Timer();
    void ttprofileResourceReceived(const QString& nombre, const QString& valor);
    void PonerEdit2EnRojo(bool rojo);

    QString TipoEquipo;
    bool ServidorInfo = false;
    bool mostrada_ = false;

    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QToolButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    net::TetheringManager* ttmanager = nullptr;
    net::TetheringProfile* ttprofile = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
};

// The program: the window in the "Windows10 Dark" style and its event loop. 1 when the
// installation check failed.
int EjecutarConfigRed(const net::TetheringSettings& red = {});

} // namespace zant::deploy
