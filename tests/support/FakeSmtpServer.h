#pragma once

#include "support/LoopbackServer.h"
#include "support/MimeReader.h"

#include <QByteArray>
#include <QList>
#include <mutex>
#include <vector>

namespace zant::test {

struct ReceivedMail
{
    QByteArray mailFrom; // without the angle brackets
    QList<QByteArray> recipients;
    QByteArray authMechanism; // empty when the client did not log in
    QByteArray authUser;
    QByteArray authPassword;
    bool startTls = false;
    QByteArray raw; // the message as sent after DATA, dot-stuffing undone

    MimeEntity entity() const { return MimeEntity::parse(raw); }
};

// An ESMTP server on 127.0.0.1: EHLO/HELO, STARTTLS with the test certificate, AUTH PLAIN and
// LOGIN, MAIL FROM, RCPT TO, DATA, RSET, NOOP, QUIT. Every accepted message is recorded with the
// state of its session.
class FakeSmtpServer
{
public:
    FakeSmtpServer();

    bool start();
    quint16 port() const { return server_.port(); }

    // Call before start().
    void setOfferStartTls(bool offer) { offerStartTls_ = offer; }
    void setAuthMechanisms(const QByteArray& mechanisms) { authMechanisms_ = mechanisms; }
    void setRefuseAuth(bool refuse) { refuseAuth_ = refuse; }
    // STARTTLS stays offered but is answered 454 when taken.
    void setRefuseStartTls(bool refuse) { refuseStartTls_ = refuse; }
    // The connection is dropped without a reply when this command arrives (e.g. "DATA").
    void setDropAt(const QByteArray& command) { dropAt_ = command.toUpper(); }

    std::vector<ReceivedMail> messages() const;
    int connections() const;
    // AUTH commands received, whatever their outcome.
    int logins() const;

private:
    void serve(LoopbackStream& stream);

    LoopbackServer server_;
    bool offerStartTls_ = true;
    QByteArray authMechanisms_ = "PLAIN LOGIN";
    bool refuseAuth_ = false;
    bool refuseStartTls_ = false;
    QByteArray dropAt_;
    mutable std::mutex mutex_;
    std::vector<ReceivedMail> messages_;
    int connections_ = 0;
    int logins_ = 0;
};

} // namespace zant::test
