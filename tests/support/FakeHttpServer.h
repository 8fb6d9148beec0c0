#pragma once

#include "platform/net/HttpHeaders.h"
#include "support/LoopbackServer.h"
#include "support/MimeReader.h"

#include <QByteArray>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <map>
#include <mutex>
#include <vector>

namespace zant::test {

struct FakeHttpReply
{
    int status = 200;
    QList<QByteArray> headerLines; // sent as written, e.g. "X-Folio:  12 "
    QByteArray body;
    int delayMs = 0; // waited before answering, to let a client time out
    bool dropConnection = false; // closes without answering: the request's fate stays unknown
};

struct RecordedHttpRequest
{
    QByteArray method;
    QByteArray path;
    QByteArray query; // after '?', still percent-encoded
    net::HttpHeaders headers;
    QByteArray body;
    bool tls = false;

    // The body as a MIME entity, for multipart forms.
    MimeEntity entity() const;
};

// An HTTP/1.1 server on 127.0.0.1 (HTTPS with the test certificate). Every request is recorded
// before it is answered. A routed answer (method and path) is played every time it matches;
// otherwise the next queued answer; otherwise 404. Each answer closes its connection.
class FakeHttpServer
{
public:
    FakeHttpServer();

    bool start();
    bool startTls();
    quint16 port() const { return server_.port(); }
    // "http://127.0.0.1:<port>" + pathAndQuery (https when started with TLS).
    QString url(const QString& pathAndQuery = QStringLiteral("/")) const;

    void enqueue(const FakeHttpReply& reply);
    void route(const QByteArray& method, const QByteArray& path, const FakeHttpReply& reply);
    // Answers computed from the request, asked first; nothing: the routes and the queue.
    using Handler = std::function<std::optional<FakeHttpReply>(const RecordedHttpRequest&)>;
    void setHandler(Handler handler);

    std::vector<RecordedHttpRequest> requests() const;

private:
    void serve(LoopbackStream& stream);
    FakeHttpReply answerFor(const RecordedHttpRequest& request);

    LoopbackServer server_;
    bool tls_ = false;
    mutable std::mutex mutex_;
    std::deque<FakeHttpReply> queued_;
    Handler handler_;
    std::map<std::pair<QByteArray, QByteArray>, FakeHttpReply> routes_;
    std::vector<RecordedHttpRequest> requests_;
};

} // namespace zant::test
