#pragma once

#include "platform/net/ConnectionSettings.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/MultipartForm.h"

#include <QByteArray>
#include <QString>

namespace zant::net {

enum class HttpMethod { Get, Post, Put, Delete };

struct HttpRequest
{
    HttpMethod method = HttpMethod::Get;
    QString url;
    HttpHeaders headers;
    QByteArray body;
    QByteArray contentType; // sent as Content-Type unless the headers carry one
    // When it has parts it is the body; `body` and `contentType` must then stay empty.
    MultipartForm form;
    ConnectionSettings connection;
};

struct HttpResponse
{
    int status = 0; // 0 when no answer arrived
    HttpHeaders headers;
    QByteArray body;
    QString error; // empty when the exchange completed, whatever the status
    // Whether any of the request reached the wire: a failure after that leaves the peer's
    // outcome unknown (it may have acted on the request).
    bool requestSent = false;

    bool failed() const { return !error.isEmpty(); }
};

// A blocking HTTP(S) client. A failure of the transport (refused, time-out, TLS) never throws:
// it returns status 0 with the error set. See CurlTransfer for the GUI-thread behaviour: the
// caller guards against re-entry while send() runs.
class HttpClient
{
public:
    HttpResponse send(const HttpRequest& request) const;
};

// Whether a key or password may be sent to this address: HTTPS, or plain HTTP that stays on this
// computer (the loopback fakes of the tests, a local relay).
bool mayCarryCredentials(const QString& url);

} // namespace zant::net
