/*
 * Sends one message to a list of addresses, one attempt at a time, and implements the SMTP sender
 * that carries each attempt. The loops steer by the TResultadoDeEnvio alone: an accepted message
 * counts towards the account's quota, a rejected one is logged and passed over, and a lost
 * connection ends the run. Conectar has to come before the messages of an account, because the
 * sender keeps that account and builds the settings of each message from it. Progress and outcome
 * leave through callbacks that run inside the loop, so a slow one delays the next message.
 */
#include "customers/EnvioMasivo.h"

#include "platform/net/MailMessage.h"
#include "platform/net/SmtpClient.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"

#include <QDebug>

#include <algorithm>

namespace zant::customers {

namespace {

// Failures in a row that hand the mailing to the next account.
constexpr int FallasSeguidas = 3;

} // namespace

QString MensajeSinConexion(const QString& correo)
{
    return text::u8("No se logro la conexión con el servidor del correo ") + correo
        + text::u8(", checa la configuración e intentalo de nuevo!");
}

TEnvioMasivo::TEnvioMasivo(IEnviadorDeCorreo& enviador)
    : enviador_(enviador)
{
}

void TEnvioMasivo::bitacora(const QString& linea)
{
    // The callbacks are optional, and calling an empty std::function would throw.
    if (Bitacora)
        Bitacora(linea);
}

void TEnvioMasivo::aviso(const QString& texto)
{
    if (Aviso)
        Aviso(texto);
}

void TEnvioMasivo::Enviar(const TMensajeMasivo& mensaje, const QList<TCuentaDeEnvio>& cuentas,
                          const QList<TDestinatario>& destinatarios)
{
    if (cuentas.isEmpty()) {
        aviso(MensajeSinConexion({}));
        return;
    }
    int cuenta = 0;
    enviador_.Conectar(cuentas[cuenta]);
    int enviados = 0;
    int fallas = 0;
    qsizetype i = 0;
    for (;;) {
        // Tested before each attempt, so an empty list also ends here with the closing message.
        if (i >= destinatarios.size()) {
            enviador_.Desconectar();
            aviso(text::u8(MsgTodosEnviados));
            return;
        }
        const TDestinatario& destinatario = destinatarios[i];
        const TResultadoDeEnvio resultado = enviador_.Enviar(mensaje, destinatario.Correo);
        // Leaves before the index or the progress moves: this recipient counts as neither sent nor
        // failed.
        if (resultado == TResultadoDeEnvio::SinConexion) {
            aviso(MensajeSinConexion(cuentas[cuenta].Correo));
            return;
        }
        if (resultado == TResultadoDeEnvio::Enviado) {
            bitacora(text::u8("Correo enviado correctamente A: ") + destinatario.Correo);
            // Only an unbroken run of failures counts, so one accepted message starts the count
            // again.
            fallas = 0;
            ++enviados;
        } else {
            bitacora(text::u8("Error de envío para: ") + destinatario.Nombre);
            ++fallas;
        }
        ++i;
        if (Avance)
            Avance();
        const bool porFallas = fallas >= FallasSeguidas;
        // Rejected messages do not use up the quota: with Relays at 2, the results sent, rejected,
        // sent hand over after the third attempt.
        if (enviados == cuentas[cuenta].Relays || porFallas) {
            // Both counts belong to one account, so the next one starts from zero whatever caused
            // the change.
            enviados = fallas = 0;
            // The index only grows, so no account is taken twice; as each step back over failed
            // recipients costs an account, the loop is bound to end.
            if (++cuenta >= cuentas.size()) {
                aviso(text::u8(MsgCuentasAgotadas));
                enviador_.Desconectar();
                return;
            }
            // The recipients that failed are tried again with the next account.
            if (porFallas)
                i = std::max<qsizetype>(0, i - FallasSeguidas);
            // The index already points past the last attempt: failures at 4, 5 and 6 leave it at
            // 7, and it has gone back to 4 by now. A change caused by the quota keeps the index.
            enviador_.Desconectar();
            enviador_.Conectar(cuentas[cuenta]);
        }
    }
}

void TEnvioMasivo::EnviarPrueba(const TMensajeMasivo& mensaje, const QList<TCuentaDeEnvio>& cuentas,
                                const QStringList& pruebas)
{
    if (cuentas.isEmpty()) {
        aviso(MensajeSinConexion({}));
        return;
    }
    int cuenta = 0;
    enviador_.Conectar(cuentas[cuenta]);
    int enviados = 0;
    for (const QString& prueba : pruebas) {
        const TResultadoDeEnvio resultado = enviador_.Enviar(mensaje, prueba);
        if (resultado == TResultadoDeEnvio::SinConexion) {
            aviso(MensajeSinConexion(cuentas[cuenta].Correo));
            return;
        }
        if (resultado == TResultadoDeEnvio::Enviado) {
            bitacora(text::u8("Correo enviado correctamente A: ") + prueba);
            ++enviados;
        } else {
            bitacora(text::u8("Error de envío para: ") + prueba);
        }
        if (Avance)
            Avance();
        if (enviados == cuentas[cuenta].Relays) {
            // Held at the last index: with two accounts, 0 moves to 1 and 1 stays at 1.
            cuenta = std::min<int>(cuenta + 1, static_cast<int>(cuentas.size()) - 1);
            enviador_.Desconectar();
            enviador_.Conectar(cuentas[cuenta]);
        }
    }
    enviador_.Desconectar();
    aviso(text::u8(MsgTodosEnviados));
}

TEnviadorSmtp::TEnviadorSmtp(net::ConnectionSettings conexion)
    : conexion_(std::move(conexion))
{
}

TEnviadorSmtp::~TEnviadorSmtp() = default;

void TEnviadorSmtp::Conectar(const TCuentaDeEnvio& cuenta)
{
    // A copy, so the caller's list need not outlive the mailing. Nothing is reported from here: a
    // failed connection shows up as the result of Enviar.
    cuenta_ = cuenta;
    cliente_ = std::make_unique<net::SmtpClient>();
    // The notice about an unencrypted server is given once per account, not once per message.
    avisadoSinCifrar_ = false;
}

void TEnviadorSmtp::Desconectar()
{
    cliente_.reset();
}

TResultadoDeEnvio TEnviadorSmtp::Enviar(const TMensajeMasivo& mensaje, const QString& para)
{
    // After Desconectar the client is gone but the account remains, so a message can still go out
    // with it.
    if (!cliente_)
        cliente_ = std::make_unique<net::SmtpClient>();
    net::SmtpAccount cuenta;
    cuenta.server = cuenta_.Host;
    // Text that is not a number becomes port 0.
    cuenta.port = text::StrToIntDef(cuenta_.Puerto.trimmed(), 0);
    cuenta.user = cuenta_.Usuario;
    cuenta.password = cuenta_.Password;
    cuenta.tryStartTls = true;
    cuenta.connection = conexion_;

    net::MailMessage correo;
    correo.from = {QString(), cuenta_.Correo};
    correo.to = {{QString(), para}};
    correo.subject = mensaje.Titulo;
    if (mensaje.Html)
        correo.addHtml(mensaje.Cuerpo);
    else
        correo.addText(mensaje.Cuerpo);

    const net::SmtpResult resultado = cliente_->send(correo, cuenta);
    if (resultado.plain && !resultado.connectionFailed && !avisadoSinCifrar_) {
        // The stored accounts carry no encryption setting: a server without TLS is still used.
        avisadoSinCifrar_ = true;
        const QString nota = text::u8("El servidor ") + cuenta_.Host + text::u8(" no ofrece conexión cifrada; los correos de ")
            + cuenta_.Correo + text::u8(" se envían sin cifrar.");
        qWarning().noquote() << nota;
        if (Bitacora)
            Bitacora(nota);
    }
    if (resultado.ok())
        return TResultadoDeEnvio::Enviado;
    // Only a failed connection stops the mailing; other errors concern this message alone.
    return resultado.connectionFailed ? TResultadoDeEnvio::SinConexion : TResultadoDeEnvio::Rechazado;
}

} // namespace zant::customers
