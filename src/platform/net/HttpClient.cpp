/*
 * Sends one HTTP request through libcurl and gathers the answer, with failures returned as text in
 * the response. send() first checks the headers and settles the body, then builds the header list,
 * and only then runs a CurlTransfer whose callbacks fill the HttpResponse it returns. The transfer
 * is local to the call, so no connection or state passes from one send() to the next.
 * mayCarryCredentials() is not called by send(); that check belongs to the caller.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/CurlTransfer.h"

#include <QHostAddress>
#include <QUrl>

namespace zant::net {

namespace {

// libcurl calls this once per chunk, so the body is appended; returning the full size tells it
// that everything was taken.
size_t collectBody(char* data, size_t size, size_t count, void* user)
{
    static_cast<HttpResponse*>(user)->body.append(data, qsizetype(size * count));
    return size * count;
}

// Receives one header line per call, line end included, which add() trims. The blank line that
// closes the headers has no colon, so addLine() ignores it.
size_t collectHeader(char* data, size_t size, size_t count, void* user)
{
    auto* response = static_cast<HttpResponse*>(user);
    const QByteArray line(data, qsizetype(size * count));
    // A new status line (after "100 Continue", for one) starts the headers afresh.
    if (line.startsWith("HTTP/"))
        response->headers.clear();
    else
        response->headers.addLine(line);
    return size * count;
}

// A line break would end the header and start another, and a zero byte would cut it short, because
// libcurl takes each line as a C string.
bool isSafeHeaderText(const QByteArray& text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

QString checkHeaders(const HttpHeaders& headers)
{
    for (const HttpHeader& header : headers.entries()) {
        if (header.name.isEmpty() || header.name.contains(' ') || header.name.contains(':') ||
            !isSafeHeaderText(header.name) || !isSafeHeaderText(header.value))
            return QStringLiteral("El encabezado HTTP \"%1\" no es válido.")
                .arg(QString::fromUtf8(header.name));
    }
    return {};
}

const char* methodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::Get:
        return "GET";
    case HttpMethod::Post:
        return "POST";
    case HttpMethod::Put:
        return "PUT";
    case HttpMethod::Delete:
        return "DELETE";
    }
    return "GET";
}

HttpResponse failure(const QString& error)
{
    HttpResponse response;
    response.error = error;
    return response;
}

} // namespace

HttpResponse HttpClient::send(const HttpRequest& request) const
{
    if (const QString error = checkHeaders(request.headers); !error.isEmpty())
        return failure(error);

    // Copies, because a form writes its own body and type into them. They must also last until
    // perform() returns.
    QByteArray body = request.body;
    QByteArray contentType = request.contentType;
    if (!request.form.isEmpty()) {
        if (!body.isEmpty() || !contentType.isEmpty())
            return failure(QStringLiteral("La petición HTTP no puede llevar a la vez un "
                                          "formulario y otro contenido."));
        if (const QString error = request.form.build(&body, &contentType); !error.isEmpty())
            return failure(error);
    }
    // checkHeaders() sees only the header list, so the separate content type needs its own check.
    if (!isSafeHeaderText(contentType))
        return failure(QStringLiteral("El tipo de contenido HTTP no es válido."));

    CurlStringList headerLines;
    // One failed append is enough to stop the request, so it never goes out with a header missing.
    bool listComplete = true;
    for (const HttpHeader& header : request.headers.entries())
        listComplete &= headerLines.append(header.name + ": " + header.value);
    // Without a type of its own the header is removed: libcurl would invent a form type.
    if (!request.headers.contains("Content-Type"))
        listComplete &= headerLines.append(contentType.isEmpty() ? QByteArray("Content-Type:")
                                                                 : "Content-Type: " + contentType);
    // Waiting for "100 Continue" would only add a second of delay against most servers.
    if (!request.headers.contains("Expect"))
        listComplete &= headerLines.append("Expect:");
    if (!listComplete)
        return failure(QStringLiteral("No se pudo preparar la petición HTTP."));

    // Declared after the body and header list, so it is destroyed before them and the handle never
    // outlives data it points to.
    CurlTransfer transfer("http,https");
    CURL* curl = transfer.handle();
    transfer.apply(request.connection);
    HttpResponse response;
    if (curl) {
        const QByteArray url = request.url.toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerLines.list());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collectHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
        // A GET without a body takes libcurl's own GET. The rest, a GET with a body included, go
        // as a post whose method name is replaced, so an empty DELETE sends a body of length 0.
        if (request.method == HttpMethod::Get && body.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        } else {
            // The explicit size lets a body with zero bytes in it go out whole. libcurl does not
            // copy the body, unlike the URL.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, methodName(request.method));
        }
    }
    // Called even when the handle is null, since perform() then supplies the error.
    response.error = transfer.perform();
    if (curl) {
        long sent = 0;
        // Read before the failure check: a time-out while waiting for the answer gives status 0
        // with requestSent true.
        curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &sent);
        response.requestSent = sent > 0;
    }
    // Headers and body keep whatever arrived before the failure. A null handle always ends here,
    // so the code below has a valid one.
    if (response.failed()) {
        response.status = 0;
        return response;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
    return response;
}

bool mayCarryCredentials(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = address.host();
    // QHostAddress only parses literal addresses and looks up no names, so plain HTTP to any name
    // other than localhost gives false.
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

} // namespace zant::net
