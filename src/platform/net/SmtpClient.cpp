/*
 * Sends one mail per call through libcurl and works out from the conversation whether the link was
 * encrypted and how far a failed attempt got. send() checks the account, composes the message,
 * sets the transfer's options and runs it. While it runs, two callbacks record the greeting,
 * STARTTLS and MAIL FROM in conversation_, which send() then reads to fill the result. The
 * transfer, and encrypted_ which describes its connection, last from one message to the next.
 */
#include "platform/net/SmtpClient.h"

#include "platform/net/CurlTransfer.h"

#include <QSysInfo>
#include <QUrl>
#include <algorithm>
#include <cstring>

namespace zant::net {

namespace {

constexpr int ImplicitTlsPort = 465;

// A read position in bytes owned by the caller, which must stay alive and unchanged until the
// transfer ends.
struct MessageUpload
{
    const QByteArray* data;
    qsizetype position = 0;
};

// Hands libcurl the next piece of the message. Once everything has been read the chunk is 0, which
// libcurl takes as the end of the upload.
size_t readMessageUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<MessageUpload*>(user);
    const size_t left = size_t(upload->data->size() - upload->position);
    const size_t chunk = qMin(left, size * count);
    std::memcpy(buffer, upload->data->constData() + upload->position, chunk);
    upload->position += qsizetype(chunk);
    return chunk;
}

// Follows the commands and replies as they pass; only their first word is looked at, never a
// credential.
int traceConversation(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* conversation = static_cast<SmtpClient::Conversation*>(user);
    // Sixteen bytes are enough for the longest word compared, and upper case makes the match
    // independent of how it was written.
    const QByteArray line = QByteArray::fromRawData(data, qsizetype(qMin<size_t>(size, 16))).toUpper();
    if (type == CURLINFO_HEADER_IN && line.startsWith("220"))
        conversation->greeted = true;
    else if (type == CURLINFO_HEADER_OUT && line.startsWith("STARTTLS"))
        conversation->startTlsSent = true;
    else if (type == CURLINFO_HEADER_OUT && line.startsWith("MAIL FROM"))
        conversation->mailSent = true;
    return 0;
}

// The server's replies. A STARTTLS it offered and then refused stops the transfer here, before
// libcurl goes on to log in over the plain link.
size_t readReply(char* data, size_t size, size_t count, void* user)
{
    auto* conversation = static_cast<SmtpClient::Conversation*>(user);
    const size_t length = size * count;
    const QByteArray line = QByteArray::fromRawData(data, qsizetype(length)).trimmed().toUpper();
    // Only the first reply after STARTTLS decides; once it is accepted, later replies pass without
    // this check.
    if (conversation->startTlsSent && !conversation->startTlsAccepted) {
        if (!line.startsWith("220")) {
            conversation->startTlsRefused = true;
            // Taking fewer bytes than were offered makes libcurl abort the transfer.
            return 0;
        }
        conversation->startTlsAccepted = true;
    }
    return length;
}

} // namespace

// Splits at the last colon: "host:587" gives "host" and port 587. Without a colon, without a host
// before it, or with anything but one to five ASCII digits after it, the text comes back
// untrimmed. The range is not checked here: "host:99999" sets 99999, which smtpUrl() then refuses.
QString splitServerPort(const QString& server, int* port)
{
    const QString trimmed = server.trimmed();
    const qsizetype colon = trimmed.lastIndexOf(QLatin1Char(':'));
    const QString digits = trimmed.mid(colon + 1);
    if (colon <= 0 || digits.isEmpty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return server;
    *port = digits.toInt();
    return trimmed.left(colon);
}

QByteArray smtpUrl(const SmtpAccount& account, QString* error)
{
    const QString server = account.server.trimmed();
    if (!isPlainHostName(server)) {
        *error = QStringLiteral("El servidor de correo \"%1\" no es válido.").arg(account.server);
        return {};
    }
    if (account.port <= 0 || account.port > 65535) {
        *error = QStringLiteral("El puerto del servidor de correo \"%1\" no es válido.")
                     .arg(account.port);
        return {};
    }
    // The port alone chooses the scheme; on 465 TLS starts before the greeting, so STARTTLS plays
    // no part.
    const QByteArray scheme = account.port == ImplicitTlsPort ? "smtps" : "smtp";
    const QByteArray ownName = QUrl::toPercentEncoding(QSysInfo::machineHostName());
    return scheme + "://" + server.toLatin1() + ':' + QByteArray::number(account.port) + '/' +
           (ownName.isEmpty() ? QByteArray("localhost") : ownName);
}

SmtpClient::SmtpClient() : transfer_(std::make_unique<CurlTransfer>("smtp,smtps")) {}

SmtpClient::~SmtpClient() = default;

SmtpResult SmtpClient::send(const MailMessage& message, const SmtpAccount& account)
{
    QString error;
    const QByteArray url = smtpUrl(account, &error);
    // The second value marks a connection failure: an unusable server or port affects every
    // message, while a composition error below concerns this one alone.
    if (url.isEmpty())
        return {error, true};
    QByteArray wire;
    if (error = composeMail(message, &wire); !error.isEmpty())
        return {error};

    // libcurl keeps a pointer to this list, and reaches the message through `upload` and `wire`,
    // so all three must live until perform() returns.
    CurlStringList recipients;
    for (const auto* list : {&message.to, &message.cc}) {
        for (const MailAddress& address : *list) {
            if (!recipients.append('<' + validMailAddress(address.address).toLatin1() + '>'))
                return {QStringLiteral("No se pudo preparar el envío del correo.")};
        }
    }
    const QByteArray sender = '<' + validMailAddress(message.from.address).toLatin1() + '>';
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    MessageUpload upload{&wire};

    transfer_->reset();
    transfer_->apply(account.connection);
    if (CURL* curl = transfer_->handle()) {
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        // startTls wins when both flags are set: CURLUSESSL_ALL fails without TLS, while
        // CURLUSESSL_TRY goes on if the server offers none.
        curl_easy_setopt(curl, CURLOPT_USE_SSL,
                         long(account.startTls      ? CURLUSESSL_ALL
                              : account.tryStartTls ? CURLUSESSL_TRY
                                                    : CURLUSESSL_NONE));
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, traceConversation);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &conversation_);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, readReply);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &conversation_);
        // libcurl calls the debug function only in verbose mode; without this line greeted,
        // startTlsSent and mailSent would stay false.
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
        if (!user.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        }
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.list());
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessageUpload);
        curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(wire.size()));
    }
    // Assigned in place, so the pointers given to the callbacks stay valid while the flags of the
    // previous message are cleared.
    conversation_ = {};
    error = transfer_->perform();
    const bool implicitTls = url.startsWith("smtps:");
    // A reused connection sends no new greeting, so encrypted_ keeps what was learned when it was
    // opened. If the first message upgraded the link, the second sees no STARTTLS but is still
    // reported as encrypted.
    if (conversation_.greeted || implicitTls)
        encrypted_ = implicitTls || conversation_.startTlsAccepted;
    SmtpResult result;
    result.plain = !encrypted_;
    if (conversation_.startTlsRefused) {
        // The connection is not kept for the next message.
        transfer_ = std::make_unique<CurlTransfer>("smtp,smtps");
        encrypted_ = false;
        result.error = QStringLiteral("El servidor de correo %1 ofreció una conexión cifrada y "
                                      "luego la rechazó; el correo no se envió para no mandar la "
                                      "contraseña sin cifrar.")
                           .arg(account.server);
        result.connectionFailed = true;
        return result;
    }
    if (error.isEmpty())
        return result;
    result.error = QStringLiteral("No se pudo enviar el correo por %1: %2").arg(account.server, error);
    // Before MAIL FROM only connecting, securing and logging in have taken place, so a failure
    // there is the connection's; after it, the failure counts as the message's own.
    result.connectionFailed = !conversation_.mailSent;
    return result;
}

} // namespace zant::net
