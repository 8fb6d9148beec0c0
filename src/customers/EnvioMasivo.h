#pragma once

// The mass e-mail's rotation over its sender accounts: each account sends its quota (`Relays`)
// and hands over to the next; three failures in a row hand over too, and the three recipients
// that failed are tried again with the next account. A test mode mails the shop's test
// addresses. No widgets and no server: the mail goes through an IEnviadorDeCorreo, which the
// window gives as TEnviadorSmtp.

#include "platform/net/ConnectionSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zant::net {
class SmtpClient;
}

namespace zant::customers {

struct TCuentaDeEnvio
{
    QString Correo; // the sender's address
    int Relays = 0; // messages sent through it before the next account takes over
    QString Host;
    QString Usuario;
    QString Password; // in clear, only while the mailing runs
    QString Puerto;   // decimal text
};

struct TDestinatario
{
    QString Nombre;
    QString Correo;
};

struct TMensajeMasivo
{
    QString Titulo;
    QString Cuerpo;
    bool Html = false;
};

enum class TResultadoDeEnvio {
    Enviado,
    Rechazado,  // this message failed; the mailing goes on
    SinConexion // no connection, no secure link or no login: the mailing stops
};

class IEnviadorDeCorreo
{
public:
    virtual ~IEnviadorDeCorreo() = default;
    // The account for the messages that follow; the connection of the one before is closed.
    virtual void Conectar(const TCuentaDeEnvio& cuenta) = 0;
    virtual TResultadoDeEnvio Enviar(const TMensajeMasivo& mensaje, const QString& para) = 0;
    virtual void Desconectar() = 0;
};

inline constexpr char MsgTodosEnviados[] = "Ya se han enviado todos los correos";
inline constexpr char MsgCuentasAgotadas[] =
    "Ya se han agotado todos los correos del listado, por favor agrega mas, gracias!";

// "No se logro la conexión con el servidor del correo " + address + ", checa la configuración...".
QString MensajeSinConexion(const QString& correo);

class TEnvioMasivo
{
public:
    explicit TEnvioMasivo(IEnviadorDeCorreo& enviador);

    // One line per attempt, for the result log.
    std::function<void(const QString&)> Bitacora;
    // After each attempt (the window moves its progress bar and lets its events run).
    std::function<void()> Avance;
    // How the mailing ended: a message for the user.
    std::function<void(const QString&)> Aviso;

    // Every recipient in order, through the sending accounts in order.
    void Enviar(const TMensajeMasivo& mensaje, const QList<TCuentaDeEnvio>& cuentas,
                const QList<TDestinatario>& destinatarios);
    // Each test address once; the last account stays when the list runs out.
    void EnviarPrueba(const TMensajeMasivo& mensaje, const QList<TCuentaDeEnvio>& cuentas, const QStringList& pruebas);

private:
    void bitacora(const QString& linea);
    void aviso(const QString& texto);

    IEnviadorDeCorreo& enviador_;
};

// The sender over SMTP: one client per account, its connection kept open while the account
// sends. Encrypted wherever the server allows it: port 465 speaks TLS from the start, any other
// port upgrades with STARTTLS when offered, certificates verified.
class TEnviadorSmtp : public IEnviadorDeCorreo
{
public:
    explicit TEnviadorSmtp(net::ConnectionSettings conexion = {});
    ~TEnviadorSmtp() override;

    // A note for the result log (a server that offers no encryption).
    std::function<void(const QString&)> Bitacora;

    void Conectar(const TCuentaDeEnvio& cuenta) override;
    TResultadoDeEnvio Enviar(const TMensajeMasivo& mensaje, const QString& para) override;
    void Desconectar() override;

private:
    net::ConnectionSettings conexion_;
    TCuentaDeEnvio cuenta_;
    std::unique_ptr<net::SmtpClient> cliente_;
    bool avisadoSinCifrar_ = false;
};

} // namespace zant::customers
