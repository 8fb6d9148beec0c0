// The mail of an invoice or a receipt through the loopback SMTP server, plain and with STARTTLS:
// the account it uses, its recipients, subject and bodies, and what a failure gives.
#include "FacturacionFixture.h"

#include "core/Sesion.h"
#include "invoicing/screen/CorreoFactura.h"
#include "platform/crypto/Secrets.h"
#include "platform/files/InstallSettings.h"
#include "support/DialogScript.h"
#include "support/FakeSmtpServer.h"
#include "support/TestCertificates.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zant::invoicing;
using zant::test::DialogScript;

namespace {

// Sends invoice mail to a fake SMTP server on this machine and inspects the messages it received.
// SetUp writes the two attachments and fills the session's mail settings; each test may change
// these before CuentaDeFacturacion turns them into the account handed to Enviar. The result is
// text and depends on the transport: "True" for a plain mail sent, an empty string for one sent
// with TLS, and "False" for a failure in either.
class CorreoFacturaTest : public zant::test::FacturacionFixture
{
protected:
    void SetUp() override
    {
        FacturacionFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(smtp.start());
        carpeta = sesion.RutaServerArchivos + "XML/";
        QDir().mkpath(carpeta);
        for (const char* nombre : {"A42_U.pdf", "A42_U.xml"}) {
            QFile f(carpeta + nombre);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(nombre).endsWith(".pdf") ? "%PDF-1.4 prueba" : "<?xml version=\"1.0\"?><cfdi/>");
        }
        // With "0" the stored text is used and nobody is asked for a message; "1" opens the
        // prompt.
        sesion.ConfMensajeSiempre = "0";
        sesion.ConfMensajeCorreo = "Gracias por su compra";
        sesion.ConfNombreEmpresa = "Abarrotes Kemper";
        sesion.ConfRazonSocial = "ESCUELA KEMPER URGATE";
        sesion.ConfCuenta = "facturas@example.com";
        sesion.ConfSMTPServer = "localhost";
        sesion.ConfSMPTUser = "facturas";
        // Kept protected, as the settings hold it; the sender has to open it before logging in.
        sesion.ConfSMTPPass = zant::crypto::protectSecret("clave", zant::crypto::installationKey());
        // The server's port is read after it has started.
        sesion.ConfSMTPPuerto = QString::number(smtp.port());
        conexion.caBundlePath = zant::test::TestCertificates::instance().caPath();
    }

    // Fixes the files, the first recipient and the invoice's number, so a test names only the
    // account and any extra addresses.
    QString Enviar(const TCuentaFacturacion& cuenta, const QString& correo2 = {}, const QString& copia = {})
    {
        return EnviarCorreoFactura(cuenta, "A42_U.xml", "A42_U.pdf", carpeta, "cliente@example.com", correo2, copia, "A42",
                                   conexion);
    }

    zant::test::FakeSmtpServer smtp;
    zant::net::ConnectionSettings conexion;
    QString carpeta;
};

} // namespace

TEST_F(CorreoFacturaTest, ElCorreoSimpleLlevaElTextoAntesDeCadaAdjuntoYVaATodos)
{
    DialogScript script;
    EXPECT_EQ(Enviar(CuentaDeFacturacion(sesion), "compras@example.com", "copia@example.com"), "True");
    // A successful sending asks nothing and shows no message.
    EXPECT_EQ(script.shownTexts(), QStringList());
    const auto mensajes = smtp.messages();
    ASSERT_EQ(mensajes.size(), 1u);
    const auto& m = mensajes.front();
    EXPECT_EQ(m.recipients, QList<QByteArray>({"cliente@example.com", "compras@example.com", "copia@example.com"}));
    EXPECT_EQ(m.mailFrom, "facturas@example.com");
    EXPECT_EQ(m.authPassword, "clave");
    EXPECT_FALSE(m.startTls);
    const auto correo = m.entity();
    EXPECT_EQ(correo.text("Subject"), "Factura: A42 Enviada por: Abarrotes Kemper - ESCUELA KEMPER URGATE");
    const auto partes = correo.parts();
    // Text, PDF, text again, XML: the plain mail repeats the body before each attachment, hence
    // four parts for two files.
    ASSERT_EQ(partes.size(), 4u);
    const QString cuerpo = QString::fromUtf8(partes[0].decodedBody());
    EXPECT_EQ(cuerpo, QString::fromUtf8(partes[2].decodedBody()));
    EXPECT_TRUE(cuerpo.startsWith("Hola buen día!\r\n \r\nGracias por su compra\r\n \r\nFactura generada en ZANT Caja 6"))
        << cuerpo.toStdString();
    EXPECT_TRUE(partes[1].decodedBody().startsWith("%PDF"));
    EXPECT_TRUE(partes[3].decodedBody().contains("<cfdi/>"));
}

TEST_F(CorreoFacturaTest, ElServidorEscritoConPuertoUsaEsePuertoEnElCorreoSimple)
{
    // Nothing answers on this port, so the mail can arrive only if the port written after the
    // server's name wins over the separate setting.
    zant::test::ClosedLoopbackPort cerrado;
    sesion.ConfSMTPPuerto = QString::number(cerrado.port());
    sesion.ConfSMTPServer = "localhost:" + QString::number(smtp.port());
    EXPECT_EQ(Enviar(CuentaDeFacturacion(sesion)), "True");
    EXPECT_EQ(smtp.messages().size(), 1u);
}

TEST_F(CorreoFacturaTest, ConTLSUnSoloTextoYElPieDeCaja8)
{
    sesion.ConfUsarTLS = "1";
    sesion.ConfMensajeSiempre = "1";
    DialogScript script;
    // Queued before sending, because the prompt opens in the middle of the call.
    script.expectInput("Por favor captura el mensaje a enviar en el correo...").answerText("Mensaje tecleado");
    // Empty means success here, unlike the plain transport's "True", so callers can't test for
    // "True" alone.
    EXPECT_EQ(Enviar(CuentaDeFacturacion(sesion)), "");
    EXPECT_EQ(script.pending(), 0);
    ASSERT_EQ(smtp.messages().size(), 1u);
    EXPECT_TRUE(smtp.messages().front().startTls);
    const auto partes = smtp.messages().front().entity().parts();
    // Three parts, since the TLS mail has its text once, followed by the two files.
    ASSERT_EQ(partes.size(), 3u);
    const QString cuerpo = QString::fromUtf8(partes[0].decodedBody());
    // The typed text takes the place of the stored one and goes just before the footer.
    EXPECT_TRUE(cuerpo.contains("Mensaje tecleado\r\n \r\nFactura generada en ZANT Caja 8")) << cuerpo.toStdString();
}

TEST_F(CorreoFacturaTest, SinRemitenteSeUsaLaCuentaDeRespaldo)
{
    // An empty sender is what makes the account come from the backup settings.
    sesion.ConfCuenta.clear();
    sesion.ConfCuentacopia = "copia@example.com";
    auto& ajustes = zant::files::InstallSettings::instance();
    ajustes.setValue("CorreoRespaldo.Cuenta", "respaldo@zant.mx");
    ajustes.setValue("CorreoRespaldo.Servidor", "localhost");
    ajustes.setValue("CorreoRespaldo.Usuario", "respaldo");
    ajustes.setValue("CorreoRespaldo.Password", zant::crypto::protectSecret("otra", zant::crypto::installationKey()));
    const TCuentaFacturacion respaldo = CuentaDeFacturacion(sesion);
    EXPECT_EQ(respaldo.ConfCuenta, "respaldo@zant.mx");
    // No port was set for the backup account, so this is its default.
    EXPECT_EQ(respaldo.ConfSMTPPuerto, "587");
    // The copy address still comes from the session, even when the rest of the account doesn't.
    EXPECT_EQ(respaldo.ConfCuentacopia, "copia@example.com");
    // The plain transport still takes the main settings' port.
    DialogScript script;
    EXPECT_EQ(Enviar(respaldo), "True");
    ASSERT_EQ(smtp.messages().size(), 1u);
    EXPECT_EQ(smtp.messages().front().mailFrom, "respaldo@zant.mx");
    EXPECT_EQ(smtp.messages().front().authPassword, "otra");
    // The TLS one goes to port 587, where nothing listens here.
    sesion.ConfUsarTLS = "1";
    EXPECT_EQ(Enviar(respaldo), "False");
    // Still the one message from the plain sending.
    EXPECT_EQ(smtp.messages().size(), 1u);
}

TEST_F(CorreoFacturaTest, UnFalloDaFalseYElAviso)
{
    struct TCaso
    {
        const char* nombre;
        bool tls;
        const char* cortarEn;
        bool sinArchivo;
    };
    for (const TCaso& caso : {TCaso{"conexión cortada", false, "DATA", false}, TCaso{"TLS cortada", true, "MAIL", false},
                              TCaso{"sin el PDF", false, "", true}}) {
        SCOPED_TRACE(caso.nombre);
        // A new server for each case, so the cut applies to that case only and its message count
        // starts at zero.
        zant::test::FakeSmtpServer servidor;
        // An empty name means the server doesn't cut the connection.
        if (caso.cortarEn[0])
            servidor.setDropAt(caso.cortarEn);
        ASSERT_TRUE(servidor.start());
        sesion.ConfUsarTLS = caso.tls ? "1" : "0";
        sesion.ConfSMTPPuerto = QString::number(servidor.port());
        // The file isn't written again, so this case has to be the last one.
        if (caso.sinArchivo)
            QFile::remove(carpeta + "A42_U.pdf");
        DialogScript script;
        // No dialog has been queued yet: the failure is only returned, and showing the warning is
        // a separate step for the caller.
        EXPECT_EQ(Enviar(CuentaDeFacturacion(sesion)), "False");
        // Whatever the moment of the failure, no complete message may have been delivered.
        EXPECT_TRUE(servidor.messages().empty());
        script
            .expectMessage(
                QStringLiteral("No se pudo enviar el correo electrónico automáticamente, favor de checar su "
                               "configuraciónde correo electrónico o consulte su proveedor de correo electrónico"))
            .answer(zant::ui::DialogResult::Ignore);
        AvisarCorreoFallido();
        EXPECT_EQ(script.pending(), 0);
    }
}
