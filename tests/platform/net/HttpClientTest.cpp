/*
 * Exercises HttpClient against a local server that records what arrives, so the tests check both
 * the response returned and the request as received. Replies are either tied to a route or queued
 * before the call that consumes them. Much of it fixes the line between an HTTP answer, whatever
 * its status, and a transport failure, which gives status 0 and an error text. Other tests cover
 * header checks, multipart forms, calls from the main and from a worker thread, TLS trust, and
 * which URLs may carry credentials.
 */
#include "platform/net/HttpClient.h"
#include "support/FakeHttpServer.h"
#include "support/QtPrinting.h"
#include "support/TestCertificates.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

using namespace zant::net;
using zant::test::ClosedLoopbackPort;
using zant::test::FakeHttpReply;
using zant::test::FakeHttpServer;
using zant::test::MimeEntity;
using zant::test::TestCertificates;

namespace {

class HttpClientTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // Builds a request for this test's server, whose port is known only after SetUp has started
    // it.
    HttpRequest request(HttpMethod method, const QString& path) const
    {
        HttpRequest r;
        r.method = method;
        r.url = server.url(path);
        return r;
    }

    FakeHttpServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, GetSendsHeadersInOrderAndReadsTheReply)
{
    FakeHttpReply reply;
    // Uneven spaces and letter case are deliberate: the value must come back trimmed, as 12, and
    // be found under any casing of the name.
    reply.headerLines = {"X-Folio:   12  ", "content-TYPE: application/json"};
    reply.body = R"({"ok":true})";
    server.route("GET", "/api/avisos", reply);

    HttpRequest get = request(HttpMethod::Get, "/api/avisos?caja=1&x=%20y");
    get.headers.add("Accept", "application/json");
    ASSERT_TRUE(get.headers.addLine("x-api-key: abc"));
    const HttpResponse response = client.send(get);

    EXPECT_FALSE(response.failed()) << response.error.toStdString();
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.headers.value("x-folio"), "12");
    EXPECT_EQ(response.headers.value("Content-Type"), "application/json");
    EXPECT_EQ(response.body, R"({"ok":true})");

    const auto recorded = server.requests();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].method, "GET");
    EXPECT_EQ(recorded[0].path, "/api/avisos");
    // The query arrives still escaped: %20 is neither decoded nor escaped a second time.
    EXPECT_EQ(recorded[0].query, "caja=1&x=%20y");
    EXPECT_EQ(recorded[0].headers.value("X-API-KEY"), "abc");
    // A GET without a body must not announce a content type.
    EXPECT_FALSE(recorded[0].headers.contains("Content-Type"));
    // Only the two headers set here are compared, since the HTTP library adds its own; their order
    // must be the order of adding.
    std::vector<QByteArray> ours;
    for (const HttpHeader& header : recorded[0].headers.entries()) {
        if (header.name == "Accept" || header.name == "x-api-key")
            ours.push_back(header.name + "=" + header.value);
    }
    EXPECT_EQ(ours, (std::vector<QByteArray>{"Accept=application/json", "x-api-key=abc"}));
}

TEST_F(HttpClientTest, MethodsWithABodySendItWithItsContentType)
{
    // Past 1 KiB libcurl would otherwise wait for "100 Continue".
    const QByteArray large(5000, 'x');
    const struct
    {
        HttpMethod method;
        QByteArray name;
        QByteArray body;
    } cases[] = {
        {HttpMethod::Post, "POST", R"({"total":10.5})"},
        {HttpMethod::Put, "PUT", large},
        {HttpMethod::Delete, "DELETE", "id=7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        server.enqueue({201, {}, "hecho", 0});
        HttpRequest r = request(c.method, "/recurso");
        r.body = c.body;
        r.contentType = "application/json; charset=utf-8";
        const HttpResponse response = client.send(r);
        EXPECT_EQ(response.status, 201);
        EXPECT_EQ(response.body, "hecho");
        // The server keeps every request of the test, so the newest one belongs to this case.
        const auto recorded = server.requests().back();
        EXPECT_EQ(recorded.method, c.name);
        EXPECT_EQ(recorded.body, c.body);
        EXPECT_EQ(recorded.headers.value("content-type"), "application/json; charset=utf-8");
    }
}

// failed() speaks only of transport. A 500 still delivers its status, headers and body, and the
// caller has to look at the status to notice it.
TEST_F(HttpClientTest, AnErrorStatusIsAnAnswerNotATransportFailure)
{
    server.enqueue({500, {"Retry-After: 5"}, "fallo interno", 0});
    const HttpResponse response = client.send(request(HttpMethod::Get, "/"));
    EXPECT_FALSE(response.failed());
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.headers.value("retry-after"), "5");
    EXPECT_EQ(response.body, "fallo interno");
}

TEST_F(HttpClientTest, ASlowServerGivesATimeOut)
{
    server.enqueue({200, {}, "tarde", 5000});
    HttpRequest r = request(HttpMethod::Get, "/lento");
    // The reply is held back for 5000 ms against a limit of 300 ms for the whole call, so the
    // client must give up first. No status line has arrived by then, which leaves status at 0.
    r.connection.totalTimeoutMs = 300;
    const HttpResponse response = client.send(r);
    EXPECT_TRUE(response.failed());
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.error.contains("timed out", Qt::CaseInsensitive))
        << response.error.toStdString();
}

TEST_F(HttpClientTest, TransportFailuresReturnAnErrorInsteadOfThrowing)
{
    ClosedLoopbackPort closed;
    // Three different stages fail here: connecting to a port where nobody listens, a scheme that
    // is not allowed, and text that is not a URL. The caller sees the same outcome for each.
    const QString urls[] = {
        QStringLiteral("http://127.0.0.1:%1/").arg(closed.port()),
        QStringLiteral("file:///etc/hostname"), // only http and https are spoken
        QStringLiteral("no es una dirección"),
    };
    for (const QString& url : urls) {
        SCOPED_TRACE(url.toStdString());
        HttpRequest r;
        r.url = url;
        const HttpResponse response = client.send(r);
        EXPECT_TRUE(response.failed());
        EXPECT_EQ(response.status, 0);
        EXPECT_TRUE(response.body.isEmpty());
    }
}

TEST_F(HttpClientTest, HeadersThatWouldSplitTheRequestAreRefusedBeforeSending)
{
    // A line break, even a lone LF, would end the header early and turn the rest into another one.
    // A space inside the name or an empty name is not a valid header either.
    const HttpHeader invalid[] = {
        {"X-Nota", "a\r\nX-Inyectado: 1"},
        {"X-Nota", "a\nb"},
        {"X Nota", "a"},
        {"", "a"},
    };
    for (const HttpHeader& header : invalid) {
        SCOPED_TRACE(header.name.toStdString() + "|" + header.value.toStdString());
        HttpRequest r = request(HttpMethod::Get, "/");
        r.headers.add(header.name, header.value);
        const HttpResponse response = client.send(r);
        EXPECT_TRUE(response.failed());
        EXPECT_EQ(response.status, 0);
    }
    // The content type is a separate field but also travels as a header, so it has to pass the
    // same check.
    HttpRequest typed = request(HttpMethod::Post, "/");
    typed.contentType = "text/plain\r\nX-Inyectado: 1";
    EXPECT_TRUE(client.send(typed).failed());
    // One look at the end covers every request above: none of them reached the server.
    EXPECT_TRUE(server.requests().empty());
}

// Splitting at the first colon keeps later ones in the value, so "x-api-key: abc:def " gives
// abc:def once trimmed. A repeated name is stored again rather than overwritten, and values()
// returns its values in the order added.
TEST(HttpHeaders, RawLinesAreSplitAtTheFirstColonAndLookedUpWithoutCase)
{
    HttpHeaders headers;
    EXPECT_TRUE(headers.addLine("x-api-key: abc:def "));
    EXPECT_TRUE(headers.addLine("Set-Cookie: a=1"));
    EXPECT_TRUE(headers.addLine("set-cookie:b=2"));
    EXPECT_FALSE(headers.addLine("sin dos puntos"));
    EXPECT_FALSE(headers.addLine(": sin nombre"));
    EXPECT_EQ(headers.value("X-Api-Key"), "abc:def");
    EXPECT_EQ(headers.values("SET-COOKIE"), (QList<QByteArray>{"a=1", "b=2"}));
    EXPECT_TRUE(headers.value("ausente").isEmpty());
    // Five lines were offered; the one without a colon and the one without a name left no entry
    // behind.
    EXPECT_EQ(headers.entries().size(), 3u);
}

TEST_F(HttpClientTest, MultipartFormReachesTheServerAsFieldsAndFiles)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("factura.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<cfdi/>");
    file.close();

    // The explicit length of 10 is needed because the text holds a NUL, at which a plain C string
    // would stop after %PDF. The line break followed by two dashes resembles the start of a
    // boundary, so the content must not be cut there.
    const QByteArray binary("%PDF\0\r\n--\xff", 10);
    HttpRequest r = request(HttpMethod::Post, "/pago");
    r.form.addField("folio", "A-12");
    r.form.addField("descripción", "Café \"molido\"");
    r.form.addFile("ticket", MimeFile{"ticket.pdf", "application/pdf", binary, {}});
    // With only a path given, the client reads the content from disk, takes the file name from the
    // path, and falls back to application/octet-stream as the type.
    r.form.addFile("xml", MimeFile{{}, {}, {}, path});
    server.enqueue({200, {}, "ok", 0});
    ASSERT_FALSE(client.send(r).failed());

    const MimeEntity form = server.requests().at(0).entity();
    EXPECT_EQ(form.mimeType(), "multipart/form-data");
    const std::vector<MimeEntity> parts = form.parts();
    ASSERT_EQ(parts.size(), 4u);
    const struct
    {
        QByteArray name, fileName, type, content;
    } expected[] = {
        {"folio", {}, {}, "A-12"},
        {"descripción", {}, {}, "Café \"molido\""},
        {"ticket", "ticket.pdf", "application/pdf", binary},
        {"xml", "factura.xml", "application/octet-stream", "<cfdi/>"},
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        // A double quote inside a field name would end the quoted parameter, so it travels as %22
        // and is turned back here before comparing.
        const QByteArray name =
            parts[i].parameter("Content-Disposition", "name").replace("%22", "\"");
        EXPECT_EQ(name, expected[i].name);
        EXPECT_EQ(parts[i].parameter("Content-Disposition", "filename"), expected[i].fileName);
        EXPECT_EQ(parts[i].mimeType(), expected[i].type);
        EXPECT_EQ(parts[i].decodedBody(), expected[i].content);
    }
}

// The error names the file, so the user can tell which attachment is at fault, and the server sees
// no partial form.
TEST_F(HttpClientTest, AFormFileThatCannotBeReadStopsTheRequest)
{
    HttpRequest r = request(HttpMethod::Post, "/pago");
    r.form.addFile("xml", MimeFile{{}, {}, {}, "/no/existe/factura.xml"});
    const HttpResponse response = client.send(r);
    EXPECT_TRUE(response.failed());
    EXPECT_TRUE(response.error.contains("/no/existe/factura.xml"));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, TheGuiThreadKeepsProcessingEventsDuringACall)
{
    // A zero timer fires only when this thread processes events. Nothing else here runs the event
    // loop, so the flag can only be set from inside send() while the reply is delayed by 400 ms.
    bool timerFired = false;
    QTimer::singleShot(0, [&] { timerFired = true; });
    server.enqueue({200, {}, "ok", 400});
    EXPECT_EQ(client.send(request(HttpMethod::Get, "/")).status, 200);
    EXPECT_TRUE(timerFired);
}

TEST_F(HttpClientTest, AWorkerThreadCallsBlocking)
{
    server.enqueue({200, {}, "desde hilo", 0});
    HttpResponse response;
    // The response is written by the worker and read here without a lock; join() is what makes
    // that correct.
    std::thread worker([&] { response = client.send(request(HttpMethod::Get, "/")); });
    worker.join();
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "desde hilo");
}

class HttpsClientTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.startTls()); }
    FakeHttpServer server;
    HttpClient client;
};

TEST_F(HttpsClientTest, TheTestAuthorityIsTrustedForBothNamesOfTheServer)
{
    // One certificate has to match the server both by address and by name, so each host gets its
    // own request.
    const QString hosts[] = {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")};
    for (const QString& host : hosts) {
        SCOPED_TRACE(host.toStdString());
        server.enqueue({200, {}, "seguro", 0});
        HttpRequest r;
        r.url = QStringLiteral("https://%1:%2/timbrar").arg(host).arg(server.port());
        r.connection.caBundlePath = TestCertificates::instance().caPath();
        const HttpResponse response = client.send(r);
        EXPECT_FALSE(response.failed()) << response.error.toStdString();
        EXPECT_EQ(response.body, "seguro");
        EXPECT_TRUE(server.requests().back().tls);
    }
}

// No caBundlePath is set, so the test authority is unknown. The handshake fails before the request
// is written, which is why the server has recorded nothing and the queued reply stays unused.
TEST_F(HttpsClientTest, WithTheSystemRootsTheTestCertificateIsRejected)
{
    server.enqueue({200, {}, "no debe llegar", 0});
    HttpRequest r;
    r.url = server.url("/timbrar");
    const HttpResponse response = client.send(r);
    EXPECT_TRUE(response.failed());
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_TRUE(server.requests().empty());
}

} // namespace

TEST(HttpCredentials, TravelOnlyOverHttpsOrToThisComputer)
{
    const struct
    {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://avisos.zant.mx/test/", true},
        {"HTTPS://avisos.zant.mx/test/", true},
        {"http://127.0.0.1:8080/test/", true},
        {"http://127.0.0.2/", true},
        {"http://localhost:3000/", true},
        {"http://[::1]:8080/", true},
        {"http://avisos.zant.mx/test/", false},
        {"http://localhost.zant.mx/", false},
        {"http://127.0.0.1.zant.mx/", false},
        {"http://0.0.0.0:8080/", false},
        {"ftp://127.0.0.1/", false},
        {"avisos.zant.mx/test/", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zant::net::mayCarryCredentials(QString::fromLatin1(c.url)), c.allowed) << c.url;
}
