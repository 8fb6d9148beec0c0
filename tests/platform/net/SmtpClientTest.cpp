/*
 * Sends mail through SmtpClient to a local SMTP server that records the login, the envelope and
 * the raw message, which the tests then parse back into parts. They cover the content of messages,
 * login mechanisms, connection reuse, the rules for upgrading a link to TLS, and input that must
 * be refused before any connection is opened. Tests at the end check the URL, host and port
 * handling and the Date header without a server. Server options are set before start, and the
 * account takes its port afterwards.
 */
#include "platform/net/SmtpClient.h"
#include "support/FakeSmtpServer.h"
#include "support/QtPrinting.h"
#include "support/TestCertificates.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace zant::net;
using zant::test::ClosedLoopbackPort;
using zant::test::FakeSmtpServer;
using zant::test::MimeEntity;
using zant::test::ReceivedMail;
using zant::test::TestCertificates;

namespace {

// A minimal valid message with one text part; tests change one detail of it so that a failure can
// be traced to that detail.
MailMessage simpleMessage()
{
    MailMessage message;
    message.from = {"Caja 1", "caja@tienda.mx"};
    message.to = {{{}, "cliente@correo.mx"}};
    message.subject = "Corte de caja";
    message.addText("Adjunto el corte.");
    return message;
}

bool isSevenBit(const QByteArray& data)
{
    return std::all_of(data.begin(), data.end(), [](char c) { return uchar(c) < 128; });
}

class SmtpClientTest : public ::testing::Test
{
protected:
    // Not a SetUp, because some tests must configure the server first and others use servers of
    // their own. The port is copied after start(), once it is known.
    void startServer()
    {
        ASSERT_TRUE(server.start());
        account.server = "127.0.0.1";
        account.port = server.port();
        account.user = "caja@tienda.mx";
        account.password = "s3creto:ñ";
        account.connection.caBundlePath = TestCertificates::instance().caPath();
        account.connection.totalTimeoutMs = 10000;
    }

    FakeSmtpServer server;
    SmtpAccount account;
    SmtpClient client;
};

TEST_F(SmtpClientTest, AnInvoiceGoesOverStartTlsWithItsPartsInOrder)
{
    startServer();
    // With startTls the upgrade is mandatory; the authority in caBundlePath is what lets the test
    // certificate pass.
    account.startTls = true;
    QTemporaryDir folder;
    const QString xmlPath = folder.filePath("A-12.xml");
    QFile xml(xmlPath);
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write("<?xml version=\"1.0\"?><cfdi:Comprobante Folio=\"12\"/>");
    xml.close();

    const QString subject = "Factura: A-12 Enviada por: Abarrotes Ñandú - Comercializadora del "
                            "Águila y Café de Especialidad S.A. de C.V.";
    // Each line is a trap for the encoding: one holding only a space, one starting with a dot,
    // which SMTP must double so that it is not taken for the end of the message, one of 120
    // characters that has to be folded, and one with a trailing space.
    const QString body = "Hola buen día!\n \n.Punto al inicio\n" + QString(120, 'x') +
                         "\nLínea con espacio al final \nFactura generada en ZANT Caja 8";
    // The length is explicit because of the embedded NUL: 8 characters of header, 3 raw bytes and
    // 8 of text make 19.
    const QByteArray pdf("%PDF-1.4\0\xff\xfe binario", 19);
    MailMessage message;
    message.from = {"Abarrotes \"El Águila\"", "caja@tienda.mx"};
    message.to = {{"Juan Pérez", "juan@cliente.mx"}, {{}, "otro@cliente.mx"}};
    message.cc = {{{}, "copia@tienda.mx"}};
    message.subject = subject;
    // Texts and attachments are added alternately, and the parts must keep that order: 0 and 2 are
    // the text, 1 the PDF, 3 the XML.
    message.addText(body);
    message.attach(MimeFile{"A-12_ABC.pdf", "application/pdf", pdf, {}});
    message.addText(body);
    // This attachment gives a path instead of content, so the file is read when the message is
    // composed; it was closed above to have its bytes on disk.
    message.attach(MimeFile{"Factura Núm 12.xml", "text/xml", {}, xmlPath});

    const SmtpResult result = client.send(message, account);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();

    const auto received = server.messages();
    ASSERT_EQ(received.size(), 1u);
    const ReceivedMail& mail = received[0];
    EXPECT_TRUE(mail.startTls);
    EXPECT_EQ(mail.authUser, "caja@tienda.mx");
    EXPECT_EQ(mail.authPassword, "s3creto:ñ");
    EXPECT_EQ(mail.mailFrom, "caja@tienda.mx");
    // The envelope lists To and Cc recipients alike; only the headers tell them apart.
    EXPECT_EQ(mail.recipients,
              (QList<QByteArray>{"juan@cliente.mx", "otro@cliente.mx", "copia@tienda.mx"}));
    // Accents in names, subject, body and file names, and the raw PDF bytes, must all have been
    // encoded by now.
    EXPECT_TRUE(isSevenBit(mail.raw));

    const MimeEntity entity = mail.entity();
    EXPECT_EQ(entity.text("Subject"), subject);
    EXPECT_EQ(entity.text("From"), "Abarrotes \"El Águila\" <caja@tienda.mx>");
    EXPECT_EQ(entity.text("To"), "Juan Pérez <juan@cliente.mx>, otro@cliente.mx");
    EXPECT_EQ(entity.text("Cc"), "copia@tienda.mx");
    EXPECT_FALSE(entity.headers.value("Date").isEmpty());
    EXPECT_EQ(entity.mimeType(), "multipart/mixed");

    const std::vector<MimeEntity> parts = entity.parts();
    ASSERT_EQ(parts.size(), 4u);
    // Mail text uses CRLF, so the decoded body is compared with the original after the same
    // conversion.
    QByteArray crlfBody = body.toUtf8();
    crlfBody.replace("\n", "\r\n");
    for (const size_t i : {0u, 2u}) {
        EXPECT_EQ(parts[i].headers.value("Content-Type"), "text/plain; charset=UTF-8");
        EXPECT_EQ(parts[i].decodedBody(), crlfBody);
    }
    EXPECT_EQ(parts[1].mimeType(), "application/pdf");
    EXPECT_EQ(zant::test::decodeEncodedWords(parts[1].parameter("Content-Disposition", "filename")),
              "A-12_ABC.pdf");
    EXPECT_EQ(parts[1].decodedBody(), pdf);
    EXPECT_EQ(parts[3].mimeType(), "text/xml");
    EXPECT_EQ(zant::test::decodeEncodedWords(parts[3].parameter("Content-Disposition", "filename")),
              "Factura Núm 12.xml");
    EXPECT_EQ(parts[3].decodedBody(), "<?xml version=\"1.0\"?><cfdi:Comprobante Folio=\"12\"/>");
}

TEST_F(SmtpClientTest, BothLoginMechanismsCarryTheCredentials)
{
    for (const QByteArray mechanism : {"PLAIN", "LOGIN"}) {
        SCOPED_TRACE(mechanism.toStdString());
        FakeSmtpServer plainServer;
        // Offering a single mechanism per server forces the client to use it.
        plainServer.setAuthMechanisms(mechanism);
        ASSERT_TRUE(plainServer.start());
        account.server = "127.0.0.1";
        account.port = plainServer.port();
        account.user = "ventas";
        account.password = "clave con espacios";
        const SmtpResult result = SmtpClient().send(simpleMessage(), account);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        const ReceivedMail mail = plainServer.messages().at(0);
        EXPECT_FALSE(mail.startTls);
        EXPECT_EQ(mail.authMechanism, mechanism);
        EXPECT_EQ(mail.authUser, "ventas");
        EXPECT_EQ(mail.authPassword, "clave con espacios");
    }
}

TEST_F(SmtpClientTest, TextAndHtmlBodiesStandAloneInEitherEncoding)
{
    startServer();
    const struct
    {
        bool html;
        TextEncoding encoding;
        QByteArray type, transfer;
    } cases[] = {
        {false, TextEncoding::QuotedPrintable, "text/plain", "quoted-printable"},
        {true, TextEncoding::Base64, "text/html", "base64"},
    };
    const QString text = "<p>Promoción del día: 2×1 en café</p>";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        MailMessage message = simpleMessage();
        // Drops the text part that simpleMessage() added. With a single body left, the message is
        // not multipart, and the type and encoding are headers of the message itself.
        message.parts.clear();
        message.parts.emplace_back(MailText{text, c.html});
        message.textEncoding = c.encoding;
        ASSERT_TRUE(client.send(message, account).ok());
        const MimeEntity entity = server.messages().back().entity();
        EXPECT_EQ(entity.headers.value("Content-Type"), c.type + "; charset=UTF-8");
        EXPECT_EQ(entity.headers.value("Content-Transfer-Encoding"), c.transfer);
        // The line break that ends the message is not part of the text.
        EXPECT_EQ(QString::fromUtf8(entity.decodedBody()).trimmed(), text);
    }
}

// The same client object sends twice, and the server must count one connection: the link is kept
// open between messages. The second envelope must not inherit the recipient of the first.
TEST_F(SmtpClientTest, ConsecutiveMessagesShareOneConnection)
{
    startServer();
    for (const char* to : {"uno@cliente.mx", "dos@cliente.mx"}) {
        MailMessage message = simpleMessage();
        message.to = {{{}, to}};
        ASSERT_TRUE(client.send(message, account).ok());
    }
    const auto received = server.messages();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].recipients, QList<QByteArray>{"dos@cliente.mx"});
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(SmtpClientTest, RefusedLoginIsReportedAndNothingIsSent)
{
    server.setRefuseAuth(true);
    startServer();
    const SmtpResult result = client.send(simpleMessage(), account);
    EXPECT_FALSE(result.ok());
    // The error names the server, so the user knows which account to look at.
    EXPECT_TRUE(result.error.contains("127.0.0.1"));
    EXPECT_TRUE(server.messages().empty());
}

TEST_F(SmtpClientTest, FailuresOfTheServerAreReported)
{
    startServer();
    ClosedLoopbackPort closed;
    // Each failing server is its own object with its own port, so the cases differ only in port
    // and startTls.
    FakeSmtpServer dropping;
    dropping.setDropAt("DATA");
    ASSERT_TRUE(dropping.start());
    FakeSmtpServer withoutTls;
    withoutTls.setOfferStartTls(false);
    ASSERT_TRUE(withoutTls.start());

    const struct
    {
        const char* what;
        quint16 port;
        bool startTls;
    } cases[] = {
        {"server down", closed.port(), false},
        {"connection dropped at DATA", dropping.port(), false},
        {"STARTTLS asked but not offered", withoutTls.port(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        account.port = c.port;
        account.startTls = c.startTls;
        // A new client per case, so no connection from an earlier case can be reused.
        const SmtpResult result = SmtpClient().send(simpleMessage(), account);
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.error.isEmpty());
    }
    EXPECT_TRUE(dropping.messages().empty());
    EXPECT_TRUE(withoutTls.messages().empty());
}

TEST_F(SmtpClientTest, TheLinkIsReportedAsItWasAndARefusedUpgradeSendsNoPassword)
{
    // The first three flags set up the server and the account, the last two are the expected
    // result. The cases to compare are the second and third: when no upgrade is offered, an
    // optional one is skipped and the mail goes in plain; when it is offered and then refused, the
    // send fails even though the upgrade was optional.
    const struct
    {
        const char* what;
        bool offer, refuse, required;
        bool sent, plain;
    } cases[] = {
        {"upgrade offered and taken", true, false, false, true, false},
        {"no upgrade offered", false, false, false, true, true},
        {"upgrade offered then refused", true, true, false, false, true},
        {"required upgrade refused", true, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSmtpServer smtp;
        smtp.setOfferStartTls(c.offer);
        smtp.setRefuseStartTls(c.refuse);
        ASSERT_TRUE(smtp.start());
        SmtpAccount cuenta = account;
        cuenta.server = "127.0.0.1";
        cuenta.port = smtp.port();
        cuenta.user = "caja@tienda.mx";
        cuenta.password = "s3creto";
        cuenta.connection.caBundlePath = TestCertificates::instance().caPath();
        cuenta.startTls = c.required;
        // Exactly one of the two modes is on: demand the upgrade, or use it if offered.
        cuenta.tryStartTls = !c.required;
        const SmtpResult result = SmtpClient().send(simpleMessage(), cuenta);
        EXPECT_EQ(result.ok(), c.sent) << result.error.toStdString();
        // plain describes the link and not the outcome, so it is also true for the sends that
        // failed before encryption began.
        EXPECT_EQ(result.plain, c.plain);
        EXPECT_EQ(smtp.messages().size(), c.sent ? 1u : 0u);
        if (!c.sent) {
            // No login attempt reached the server, so the password did not travel over the
            // unencrypted link.
            EXPECT_EQ(smtp.logins(), 0);
            EXPECT_TRUE(result.connectionFailed);
            EXPECT_TRUE(result.error.contains("rechazó")) << result.error.toStdString();
        }
    }
}

TEST_F(SmtpClientTest, BadAddressesAndAccountsAreRefusedBeforeConnecting)
{
    startServer();
    const auto withFrom = [](const QString& from) {
        MailMessage m = simpleMessage();
        m.from.address = from;
        return m;
    };
    const auto withTo = [](const QString& to) {
        MailMessage m = simpleMessage();
        m.to = {{{}, to}};
        return m;
    };
    MailMessage noRecipients = simpleMessage();
    noRecipients.to.clear();
    // Copied after startServer(), so these accounts are valid except for the one field changed
    // next.
    SmtpAccount badServer = account;
    badServer.server = "smtp.tienda.mx/otra/ruta";
    SmtpAccount badPort = account;
    // Ports end at 65535.
    badPort.port = 70000;

    const struct
    {
        const char* what;
        MailMessage message;
        SmtpAccount account;
    } cases[] = {
        {"empty sender", withFrom(""), account},
        {"sender without domain", withFrom("caja@"), account},
        {"no recipients", noRecipients, account},
        {"recipient injecting a command", withTo("a@b.mx>\r\nRCPT TO:<c@d.mx"), account},
        {"two at signs", withTo("a@b@c.mx"), account},
        {"server with a path", simpleMessage(), badServer},
        {"port out of range", simpleMessage(), badPort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SmtpResult result = client.send(c.message, c.account);
        EXPECT_FALSE(result.ok());
    }
    // Failing alone would not prove the point, as the server might have done the refusing; zero
    // connections show that the client did.
    EXPECT_EQ(server.connections(), 0);
}

// Port 465 selects the smtps scheme, while the others start in plain and leave encryption to
// STARTTLS. The blanks around the typed server name must not reach the URL.
TEST(SmtpUrl, Port465SpeaksTlsFromTheStart)
{
    const struct
    {
        int port;
        QByteArray prefix;
    } cases[] = {
        {465, "smtps://smtp.tienda.mx:465/"},
        {587, "smtp://smtp.tienda.mx:587/"},
        {25, "smtp://smtp.tienda.mx:25/"},
    };
    for (const auto& c : cases) {
        SmtpAccount account;
        account.server = " smtp.tienda.mx ";
        account.port = c.port;
        QString error;
        EXPECT_TRUE(smtpUrl(account, &error).startsWith(c.prefix)) << c.port;
        EXPECT_TRUE(error.isEmpty());
    }
}

// The text after the colon counts as a port only if it is a number and a host stands before it.
// Otherwise the whole text is returned as the host and the port is left alone, as with
// "smtp.tienda.mx:2x".
TEST(SmtpUrl, AServerTypedWithAPortTakesThatPort)
{
    const struct
    {
        QString typed, host;
        int port;
    } cases[] = {
        {" smtp.tienda.mx:2525 ", "smtp.tienda.mx", 2525},
        {"smtp.tienda.mx", "smtp.tienda.mx", 25},
        {"smtp.tienda.mx:", "smtp.tienda.mx:", 25},
        {"smtp.tienda.mx:2x", "smtp.tienda.mx:2x", 25},
        {":587", ":587", 25},
    };
    for (const auto& c : cases) {
        // Preset with the value the caller would use by default; it stays 25 when no port was
        // typed.
        int port = 25;
        EXPECT_EQ(splitServerPort(c.typed, &port), c.host) << c.typed.toStdString();
        EXPECT_EQ(port, c.port) << c.typed.toStdString();
    }
}

TEST(ComposeMail, TheDateIsInEnglishWithTheOffsetOfItsZone)
{
    const struct
    {
        QDateTime date;
        QByteArray header;
    } cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3), QTimeZone(-6 * 3600)),
         "Date: Tue, 05 Mar 2024 09:07:03 -0600"},
        {QDateTime(QDate(2023, 12, 31), QTime(23, 59, 0), QTimeZone(5 * 3600 + 30 * 60)),
         "Date: Sun, 31 Dec 2023 23:59:00 +0530"},
    };
    for (const auto& c : cases) {
        MailMessage message = simpleMessage();
        message.date = c.date;
        QByteArray wire;
        // composeMail returns an error text, so empty means success and wire holds the message,
        // with Date as its first header.
        ASSERT_TRUE(composeMail(message, &wire).isEmpty());
        EXPECT_TRUE(wire.startsWith(c.header + "\r\n")) << wire.left(60).toStdString();
    }
}

} // namespace
