/*
 * Builds and sends the mail that carries an invoice's PDF and XML. CuentaDeFacturacion settles the
 * account beforehand, and EnviarCorreoFactura combines it with the session's message, company name
 * and transport choice. Failures inside the sending are not thrown to the caller but reported as
 * "False", after which the caller can show AvisarCorreoFallido.
 */
#include "invoicing/screen/CorreoFactura.h"

#include "core/CuentaCorreo.h"
#include "core/Sesion.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "invoicing/stamping/Timbrado.h"
#include "platform/net/MailMessage.h"
#include "platform/net/SmtpClient.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

namespace zant::invoicing {

namespace {

constexpr char AjustePaginaWeb[] = "PaginaWebFabricante";

// The folder and the name are joined without a separator, so `ruta` must end in one. A missing
// file throws, which EnviarCorreoFactura turns into "False" before anything is sent.
net::MimeFile Adjunto(const QString& ruta, const QString& nombre, const char* tipo)
{
    if (!QFileInfo::exists(ruta + nombre))
        throw std::runtime_error(QStringLiteral("No existe el archivo %1").arg(ruta + nombre).toStdString());
    net::MimeFile f;
    f.fileName = nombre;
    f.mimeType = QString::fromLatin1(tipo);
    f.path = ruta + nombre;
    return f;
}

} // namespace

TCuentaFacturacion CuentaDeFacturacion(const TSesion& s)
{
    TCuentaFacturacion c;
    c.ConfCuentacopia = s.ConfCuentacopia;
    // The account is taken whole from one source: an empty ConfCuenta discards the session's
    // server, user, password and port too. Only the copy address comes from the session in both
    // cases.
    if (!s.ConfCuenta.isEmpty()) {
        c.ConfCuenta = s.ConfCuenta;
        c.ConfSMTPServer = s.ConfSMTPServer;
        c.ConfSMPTUser = s.ConfSMPTUser;
        c.ConfSMTPPass = s.ConfSMTPPass;
        c.ConfSMTPPuerto = s.ConfSMTPPuerto;
        return c;
    }
    const TCuentaCorreo respaldo = cuentaCorreoRespaldo();
    c.ConfCuenta = respaldo.ConfCuenta;
    c.ConfSMTPServer = respaldo.ConfSMTPServer;
    c.ConfSMPTUser = respaldo.ConfSMPTUser;
    c.ConfSMTPPass = respaldo.ConfSMTPPass;
    // The fallback brings no port of its own. This one is used only with TLS, since the plain
    // transport reads the session's port.
    c.ConfSMTPPuerto = QStringLiteral("587");
    return c;
}

QString EnviarCorreoFactura(const TCuentaFacturacion& cuenta, const QString& ArchivoXml, const QString& ArchivoPdf,
                            const QString& RutaArchivos, const QString& Correo, const QString& Correo2,
                            const QString& CopiaCorreo, const QString& Folio, const net::ConnectionSettings& conexion)
{
    const TSesion& s = core::Sesion();
    if (FrmTimbrado) {
        FrmTimbrado->Mostrar(QStringLiteral("Correo Electrónico"), QString());
        FrmTimbrado->EnviarCorreo();
    }
    // A destructor hides the wait window on every way out, the early returns and exceptions
    // included.
    const struct TOcultar
    {
        ~TOcultar()
        {
            if (FrmTimbrado)
                FrmTimbrado->Ocultar();
        }
    } ocultar;
    const bool tls = s.ConfUsarTLS == QLatin1String("1");
    try {
        QString mensaje = s.ConfMensajeCorreo;
        // Any value other than "0", an empty one included, asks the user, with the stored message
        // already filled in.
        if (s.ConfMensajeSiempre != QLatin1String("0"))
            mensaje = ui::InputBox(QStringLiteral("ZANT Caja"), QStringLiteral("Por favor captura el mensaje a enviar en el correo..."),
                                   s.ConfMensajeCorreo);
        net::MailMessage m;
        m.from = {QString(), cuenta.ConfCuenta};
        // Blank addresses are skipped, and the copy address goes in as an ordinary recipient
        // beside the customer's two.
        for (const QString& destino : {Correo, Correo2, CopiaCorreo}) {
            if (!destino.trimmed().isEmpty())
                m.to.push_back({QString(), destino.trimmed()});
        }
        m.subject = QStringLiteral("Factura: ") + Folio + QStringLiteral(" Enviada por: ") + s.ConfNombreEmpresa
            + QStringLiteral(" - ") + s.ConfRazonSocial;
        const QString web = AjusteConNombre(AjustePaginaWeb);
        const QString cuerpo = QStringList{QStringLiteral("Hola buen día!"), QStringLiteral(" "), mensaje, QStringLiteral(" "),
                                           tls ? QStringLiteral("Factura generada en ZANT Caja 8")
                                               : QStringLiteral("Factura generada en ZANT Caja 6"),
                                           QStringLiteral(" "), web}
                                   .join(QStringLiteral("\r\n"));
        const net::MimeFile pdf = Adjunto(RutaArchivos, ArchivoPdf, "application/pdf");
        const net::MimeFile xml = Adjunto(RutaArchivos, ArchivoXml, "text/xml");
        m.addText(cuerpo);
        m.attach(pdf);
        if (!tls)
            m.addText(cuerpo);
        m.attach(xml);

        net::SmtpAccount a;
        a.server = cuenta.ConfSMTPServer;
        // The plain transport takes the main settings' port, the TLS one the screen's copy.
        a.port = text::StrToIntDef(tls ? cuenta.ConfSMTPPuerto : s.ConfSMTPPuerto, 25);
        // This must follow the line that sets a.port, because a port found in the server text
        // replaces that value. A port setting that is not a number has already become 25.
        if (!tls)
            a.server = net::splitServerPort(a.server, &a.port); // "host:port" picks its port
        a.user = cuenta.ConfSMPTUser;
        // The account carries the password in its stored form, so it is converted only here, for
        // the client.
        a.password = SecretoEnClaro(cuenta.ConfSMTPPass);
        a.startTls = tls;
        a.connection = conexion;
        // An untouched default timeout becomes 60 seconds; a different one set by the caller is
        // respected.
        if (a.connection.totalTimeoutMs == net::DefaultTimeoutMs)
            a.connection.totalTimeoutMs = 60000;
        net::SmtpClient cliente;
        if (!cliente.send(m, a).ok())
            return QStringLiteral("False");
        // Callers must test for "False": a test for "True" would take a successful TLS sending for
        // a failure.
        return tls ? QString() : QStringLiteral("True");
    } catch (const std::exception&) {
        return QStringLiteral("False");
    }
}

void AvisarCorreoFallido()
{
    // The chosen button is not looked at, so Abort and Ignore have the same effect here.
    ui::MessageDlg(QString::fromUtf8(MensajeCorreoFallido), ui::MessageKind::Error, ui::Buttons::AbortIgnore);
}

} // namespace zant::invoicing
