#pragma once

#include "platform/net/ConnectionSettings.h"
#include "platform/net/MailMessage.h"

#include <QString>
#include <memory>

namespace zant::net {

class CurlTransfer;

struct SmtpAccount
{
    QString server;
    int port = 25; // 465 speaks TLS from the first byte (smtps)
    QString user;  // no login when empty
    QString password;
    bool startTls = false; // upgrade a plain connection; refuse to go on without it
    // Upgrade a plain connection when the server offers STARTTLS, and go on in the clear when it
    // offers none (SmtpResult::plain says so). An offer refused when taken fails the send. A certificate that fails verification fails the
    // connection either way.
    bool tryStartTls = false;
    ConnectionSettings connection;
};

struct SmtpResult
{
    QString error; // empty when the server accepted the message
    // The message never reached the server: no connection, no secure link or no login. Other
    // failures are the message's own (an address refused, the link dropped while sending it).
    bool connectionFailed = false;
    // It travelled over a connection without TLS.
    bool plain = false;

    bool ok() const { return error.isEmpty(); }
};

// A server typed as "host:port" gives the host, and sets `port` to the number after the colon;
// anything else comes back as it is, `port` untouched.
QString splitServerPort(const QString& server, int* port);

// The server address as libcurl takes it; the local host name goes in the path, for EHLO.
// Empty when the server or port cannot be used, with the message for the user in `error`.
QByteArray smtpUrl(const SmtpAccount& account, QString* error);

// A blocking SMTP client. It keeps its connection between messages to the same account, so a
// mailing goes over one connection. See CurlTransfer for the GUI-thread behaviour: the caller
// guards against re-entry while send() runs.
class SmtpClient
{
public:
    SmtpClient();
    ~SmtpClient();
    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;

    SmtpResult send(const MailMessage& message, const SmtpAccount& account);

    // What the last transfer saw of the conversation, from libcurl's trace of the commands.
    struct Conversation
    {
        bool greeted = false;     // a new connection: the server's greeting arrived
        bool startTlsSent = false;
        bool startTlsAccepted = false; // the server answered 220 and the link was upgraded
        bool startTlsRefused = false;  // it answered anything else
        bool mailSent = false;    // the message was offered (MAIL FROM)
    };

private:
    std::unique_ptr<CurlTransfer> transfer_;
    Conversation conversation_;
    bool encrypted_ = false; // the kept connection speaks TLS
};

} // namespace zant::net
