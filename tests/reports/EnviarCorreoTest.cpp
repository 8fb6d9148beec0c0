/*
 * Sends mail from the dialog to a fake SMTP server on this machine and checks what the server
 * received. SetUp puts the account in the session, Activar takes it into the dialog, and each test
 * presses Button3 and reads the server's messages. The port is then the dialog's own copy, while
 * the TLS switch is read from the session when sending. Changing another account therefore needs
 * Activar again. The last test needs neither account nor server: it only adds customers' addresses
 * to the boxes.
 */
#include "core/Sesion.h"
#include "platform/crypto/Secrets.h"
#include "platform/files/InstallSettings.h"
#include "reports/EnviarCorreo.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/FakeSmtpServer.h"
#include "support/TemporaryInstallRoot.h"
#include "support/TestCertificates.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>

#include <gtest/gtest.h>

using zant::test::DialogScript;
using zant::test::Control;

namespace {

class Mail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server must be listening before its port is copied into the session below.
        ASSERT_TRUE(smtp.start());
        attachment = root.filePath("ZANT_Ventas_01_02_2024_10_00_00.pdf");
        QFile pdf(attachment);
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4 contenido");
        pdf.close();
        sesion.ConfCuenta = "reportes@tienda.mx";
        sesion.ConfSMTPServer = "localhost";
        sesion.ConfSMPTUser = "reportes";
        // The session holds the password protected, and the dialog has to recover it: the server
        // is expected to see the plain text.
        sesion.ConfSMTPPass = zant::crypto::protectSecret("s3creta", zant::crypto::installationKey());
        sesion.ConfSMTPPuerto = QString::number(smtp.port());
        sesion.ConfUsarTLS = "1";
        // The test authority's certificate is given to the client, so the TLS check does not
        // depend on the authorities this machine knows.
        dialog.ConexionSmtp.caBundlePath = zant::test::TestCertificates::instance().caPath();
        dialog.ConexionSmtp.totalTimeoutMs = 10000;
        dialog.Activar();
        // Two recipients in one box, with a space after the semicolon that must not reach the
        // addresses.
        Control<QLineEdit>(dialog, "TxtPara")->setText("cliente@ejemplo.mx; otro@ejemplo.mx");
        Control<QLineEdit>(dialog, "TxtTitulo")->setText("Reporte de Ventas");
        dialog.AdjuntoRuta = attachment;
        dialog.AdjuntoNombre = "ZANT_Ventas_01_02_2024_10_00_00.pdf";
        Control<QPlainTextEdit>(dialog, "TxtMensaje")->setPlainText("Adjunto a este mensaje.\nSaludos");
    }

    zant::testing::TemporaryInstallRoot root;
    zant::test::FakeSmtpServer smtp;
    // The mail account the dialog reads.
    TSesion sesion;
    // Declared after sesion, which it installs, and before the dialog. Members are destroyed in
    // reverse order, so the dialog goes while the session is still in place.
    zant::core::TSesionInstalada instalada{sesion};
    QString attachment;
    TFrmEnviarCorreo dialog;
};

} // namespace

TEST_F(Mail, SendsThroughStartTlsWithTheBodyFooterAndOnePdf)
{
    Control<QLineEdit>(dialog, "TxtCopia")->setText("gerente@tienda.mx");
    DialogScript script;
    script.expectMessage("El correo se ha enviado correctamente!");
    Control<QPushButton>(dialog, "Button3")->click();

    const auto messages = smtp.messages();
    ASSERT_EQ(messages.size(), 1u);
    const auto& mail = messages[0];
    EXPECT_TRUE(mail.startTls);
    EXPECT_EQ(mail.authUser, "reportes");
    EXPECT_EQ(mail.authPassword, "s3creta");
    EXPECT_EQ(mail.mailFrom, "reportes@tienda.mx");
    // The envelope lists the recipients of both boxes in order: the two of TxtPara, then the copy.
    EXPECT_EQ(mail.recipients,
              (QList<QByteArray>{"cliente@ejemplo.mx", "otro@ejemplo.mx", "gerente@tienda.mx"}));
    const auto entity = mail.entity();
    EXPECT_EQ(entity.text("Subject"), "Reporte de Ventas");
    EXPECT_TRUE(entity.text("Cc").contains("gerente@tienda.mx"));
    const auto parts = entity.parts();
    ASSERT_EQ(parts.size(), 2u);
    // The line break typed in the message arrives as CRLF. The two lines holding a single space
    // and the footer are added by the dialog, not typed by the user.
    EXPECT_EQ(parts[0].decodedBody(), QByteArray("Adjunto a este mensaje.\r\nSaludos\r\n \r\n \r\n"
                                                 "Reporte generado en ZANT Caja 6\r\nwww.zant.com.mx\r\n"));
    EXPECT_EQ(parts[1].parameter("Content-Disposition", "filename"), "ZANT_Ventas_01_02_2024_10_00_00.pdf");
    EXPECT_EQ(parts[1].decodedBody(), "%PDF-1.4 contenido");
    EXPECT_TRUE(Control<QPushButton>(dialog, "Button3")->isEnabled());
}

TEST_F(Mail, EmptyCopySendsNoCopyAndPlainSmtpWhenTlsIsOff)
{
    // Changed after Activar and without calling it again, yet it decides how the mail is sent.
    sesion.ConfUsarTLS = "0";
    DialogScript script;
    script.expectMessage("El correo se ha enviado correctamente!");
    Control<QPushButton>(dialog, "Button3")->click();
    const auto messages = smtp.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].startTls);
    EXPECT_EQ(messages[0].recipients.size(), 2);
    EXPECT_TRUE(messages[0].entity().text("Cc").isEmpty());
}

TEST_F(Mail, FailuresAreReportedAndTheDialogStaysForAnotherTry)
{
    // Listening for a moment makes the system pick a free port; once closed, connecting to that
    // port is refused.
    QTcpServer closed; // a port nobody answers on
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 deadPort = closed.serverPort();
    closed.close();
    // The dialog's copy is changed rather than the session's, because the session's port was
    // already taken in by Activar.
    dialog.ConfSMTPPuerto = QString::number(deadPort);
    DialogScript script;
    script.expectMessage(); // the mail client's own message
    Control<QPushButton>(dialog, "Button3")->click();
    EXPECT_TRUE(Control<QPushButton>(dialog, "Button3")->isEnabled());
    EXPECT_EQ(Control<QLineEdit>(dialog, "TxtPara")->text(), "cliente@ejemplo.mx; otro@ejemplo.mx");

    // A port that is not a number must be reported with the text itself, so the user sees what to
    // correct.
    dialog.ConfSMTPPuerto = "veinticinco";
    script.expectMessageContaining("veinticinco");
    Control<QPushButton>(dialog, "Button3")->click();
    EXPECT_TRUE(Control<QPushButton>(dialog, "Button3")->isEnabled());

    // The good port is put back first, so that the address is the one thing left to fail.
    dialog.ConfSMTPPuerto = QString::number(smtp.port());
    Control<QLineEdit>(dialog, "TxtPara")->setText("sin arroba");
    script.expectMessage("La dirección de correo \"sin arroba\" no es válida, por favor corrígela, gracias.");
    Control<QPushButton>(dialog, "Button3")->click();

    Control<QLineEdit>(dialog, "TxtPara")->setText("cliente@ejemplo.mx");
    script.expectMessage("El correo se ha enviado correctamente!");
    Control<QPushButton>(dialog, "Button3")->click();
    // Four presses and one message: the three failed tries left nothing at the server.
    EXPECT_EQ(smtp.messages().size(), 1u);
}

TEST_F(Mail, WithoutASenderTheInstallationFallbackAccountSends)
{
    sesion.ConfCuenta.clear();
    auto& settings = zant::files::InstallSettings::instance();
    settings.setValue("CorreoRespaldo.Cuenta", "respaldo@zant.mx");
    settings.setValue("CorreoRespaldo.Servidor", "localhost");
    settings.setValue("CorreoRespaldo.Usuario", "respaldo");
    settings.setValue("CorreoRespaldo.Password",
                      zant::crypto::protectSecret("otra", zant::crypto::installationKey()));
    settings.setValue("CorreoRespaldo.Puerto", QString::number(smtp.port()));
    // SetUp already activated the dialog with the first account, so it must be activated again to
    // find the sender empty and take the fallback.
    dialog.Activar();
    DialogScript script;
    script.expectMessage("El correo se ha enviado correctamente!");
    Control<QPushButton>(dialog, "Button3")->click();
    const auto messages = smtp.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].mailFrom, "respaldo@zant.mx");
    EXPECT_EQ(messages[0].authPassword, "otra");
    EXPECT_TRUE(messages[0].startTls);
}

TEST(MailCustomers, AddressesGoToTheBoxLeftLast)
{
    const struct
    {
        const char* caja;
        // Each pair is a customer's first and second address. An empty second address must add
        // nothing, not even a separator.
        std::vector<std::pair<const char*, const char*>> clientes;
        const char* para;
        const char* copia;
    } cases[] = {
        {"Para", {{"a@x.mx", "a2@x.mx"}, {"b@x.mx", "b2@x.mx"}}, "a@x.mx;b@x.mx", "a2@x.mx;b2@x.mx"},
        {"", {{"a@x.mx", ""}}, "a@x.mx", ""},
        {"Copia", {{"a@x.mx", "a2@x.mx"}}, "", "a@x.mx;a2@x.mx"},
        {"Copia", {{"a@x.mx", ""}}, "", "a@x.mx"},
    };
    for (const auto& c : cases) {
        TFrmEnviarCorreo dialog;
        dialog.CajaDeTexto = c.caja;
        for (const auto& [correo, correo2] : c.clientes) dialog.AgregarCliente(correo, correo2);
        EXPECT_EQ(Control<QLineEdit>(dialog, "TxtPara")->text(), c.para) << c.caja;
        EXPECT_EQ(Control<QLineEdit>(dialog, "TxtCopia")->text(), c.copia) << c.caja;
    }
}
