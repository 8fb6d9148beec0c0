/*
 * Plays an HTTP/1.1 server for tests: serve() reads one request from the stream it is given, has
 * answerFor() record it and choose a reply, then writes that reply. The test's calls to enqueue(),
 * route(), setHandler() and requests() share the scripts and the record with serve() under mutex_.
 * A request that breaks off or can't be parsed ends serve() with neither a record nor an answer.
 * Call start() or startTls() before url(), which needs the port and the scheme.
 */
#include "support/FakeHttpServer.h"

#include "support/TestCertificates.h"

namespace zant::test {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        // Keeps the status line complete for other codes: 503 goes out as "HTTP/1.1 503 Status".
        return "Status";
    }
}

// Joins the chunks up to the one of size zero: the lines "5", "hello", "0" and an empty one give
// "hello". A stream that ends early or a size that isn't a number gives nullopt, and serve() then
// drops the request.
std::optional<QByteArray> readChunkedBody(LoopbackStream& stream)
{
    QByteArray body;
    while (true) {
        const std::optional<QByteArray> sizeLine = stream.readLine();
        if (!sizeLine)
            return std::nullopt;
        bool valid = false;
        // The size is hexadecimal and may carry an extension after ';': "1A;x=y" reads as 26.
        const qsizetype size = sizeLine->split(';').first().trimmed().toLongLong(&valid, 16);
        if (!valid)
            return std::nullopt;
        if (size == 0) {
            // Trailer lines are read and discarded; only the empty line after them completes the
            // body.
            while (const std::optional<QByteArray> trailer = stream.readLine()) {
                if (trailer->isEmpty())
                    return body;
            }
            return std::nullopt;
        }
        const std::optional<QByteArray> chunk = stream.read(size);
        // The line end after the data has to be consumed here, or the next round would take it for
        // an empty size line and fail.
        if (!chunk || !stream.readLine())
            return std::nullopt;
        body += *chunk;
    }
}

} // namespace

MimeEntity RecordedHttpRequest::entity() const
{
    MimeEntity entity;
    entity.headers = headers;
    entity.body = body;
    return entity;
}

FakeHttpServer::FakeHttpServer() : server_([this](LoopbackStream& stream) { serve(stream); }) {}

bool FakeHttpServer::start()
{
    return server_.start();
}

bool FakeHttpServer::startTls()
{
    // Set before the server starts, so that the first connection already gets its handshake in
    // serve().
    tls_ = true;
    return server_.start();
}

QString FakeHttpServer::url(const QString& pathAndQuery) const
{
    // The path goes in last, so that a "%20" in it isn't taken for a place marker by a later
    // arg().
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(tls_ ? QLatin1String("https") : QLatin1String("http"))
        .arg(port())
        .arg(pathAndQuery);
}

void FakeHttpServer::enqueue(const FakeHttpReply& reply)
{
    std::lock_guard lock(mutex_);
    queued_.push_back(reply);
}

void FakeHttpServer::route(const QByteArray& method, const QByteArray& path,
                           const FakeHttpReply& reply)
{
    std::lock_guard lock(mutex_);
    // The key holds the path without its query; a second call with the same key replaces the
    // reply.
    routes_[{method, path}] = reply;
}

std::vector<RecordedHttpRequest> FakeHttpServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

void FakeHttpServer::setHandler(Handler handler)
{
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

FakeHttpReply FakeHttpServer::answerFor(const RecordedHttpRequest& request)
{
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        // Copied so that it runs with mutex_ free: a handler may call requests() or enqueue() on
        // this server without a deadlock.
        handler = handler_;
    }
    if (handler) {
        if (std::optional<FakeHttpReply> computed = handler(request))
            return *computed;
    }
    std::lock_guard lock(mutex_);
    // A routed reply stays in place and leaves the queue untouched, while a queued one is used up.
    if (const auto routed = routes_.find({request.method, request.path}); routed != routes_.end())
        return routed->second;
    if (!queued_.empty()) {
        FakeHttpReply reply = queued_.front();
        queued_.pop_front();
        return reply;
    }
    FakeHttpReply missing;
    missing.status = 404;
    return missing;
}

void FakeHttpServer::serve(LoopbackStream& stream)
{
    if (tls_ && !stream.startTls(TestCertificates::instance().serverContext()))
        return;
    const std::optional<QByteArray> requestLine = stream.readLine();
    if (!requestLine)
        return;
    const QList<QByteArray> words = requestLine->split(' ');
    if (words.size() != 3)
        return;
    RecordedHttpRequest request;
    request.tls = stream.isTls();
    request.method = words[0];
    // Only the first '?' separates: "/a?b=1?c" gives the path "/a" and the query "b=1?c".
    const qsizetype question = words[1].indexOf('?');
    request.path = question < 0 ? words[1] : words[1].left(question);
    request.query = question < 0 ? QByteArray() : words[1].mid(question + 1);
    while (true) {
        const std::optional<QByteArray> line = stream.readLine();
        if (!line)
            return;
        if (line->isEmpty())
            break;
        request.headers.addLine(*line);
    }
    // Has to come before the body is read: a client that sent this header may hold its body back
    // until it gets the 100.
    if (request.headers.value("Expect").compare("100-continue", Qt::CaseInsensitive) == 0)
        stream.write("HTTP/1.1 100 Continue\r\n\r\n");
    // Chunked wins over a Content-Length. With neither, or with a length that isn't a number, the
    // body stays empty.
    if (request.headers.value("Transfer-Encoding").compare("chunked", Qt::CaseInsensitive) == 0) {
        const std::optional<QByteArray> body = readChunkedBody(stream);
        if (!body)
            return;
        request.body = *body;
    } else if (const qsizetype length = request.headers.value("Content-Length").toLongLong();
               length > 0) {
        const std::optional<QByteArray> body = stream.read(length);
        if (!body)
            return;
        request.body = *body;
    }

    const FakeHttpReply reply = answerFor(request);
    if (reply.delayMs > 0 && !server_.pause(reply.delayMs))
        return;
    // Checked after the delay, so a reply with both set waits first and then closes. The request
    // is in the record by then.
    if (reply.dropConnection) {
        stream.close();
        return;
    }
    QByteArray answer =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const QByteArray& line : reply.headerLines)
        answer += line + "\r\n";
    // Added to every answer from the real body size, so headerLines must not bring a
    // Content-Length of its own.
    answer += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    answer += "Connection: close\r\n\r\n" + reply.body;
    stream.write(answer);
}

} // namespace zant::test
