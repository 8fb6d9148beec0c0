/*
 * Plays the server side of an SMTP conversation so tests can inspect what a mail client sent. The
 * constructor hands serve() to server_, which runs it once per connection. There a loop reads one
 * command per line, answers it and gathers envelope, login and message in a local session. Each
 * finished DATA copies that session into messages_. The mutex guards messages_ and the two
 * counters, while the options set beforehand are read without it.
 */
#include "support/FakeSmtpServer.h"

#include "support/TestCertificates.h"

namespace zant::test {

namespace {

QByteArray betweenAngles(const QByteArray& argument)
{
    const qsizetype open = argument.indexOf('<');
    const qsizetype close = argument.indexOf('>', open + 1);
    if (open < 0 || close < 0)
        return {};
    return argument.mid(open + 1, close - open - 1);
}

struct Credentials
{
    QByteArray user;
    QByteArray password;
};

// Sends one 334 prompt and decodes the client's base64 answer. A lost connection and a "*", which
// cancels the exchange, both come back as nullopt, so callers cannot tell them apart.
std::optional<QByteArray> challenge(LoopbackStream& stream, const QByteArray& prompt)
{
    if (!stream.write("334 " + prompt + "\r\n"))
        return std::nullopt;
    std::optional<QByteArray> answer = stream.readLine();
    if (!answer || *answer == "*")
        return std::nullopt;
    return QByteArray::fromBase64(*answer);
}

std::optional<Credentials> readPlain(LoopbackStream& stream, const QByteArray& initial)
{
    // PLAIN may carry its data on the AUTH line itself; only without it is an empty prompt sent to
    // ask for it.
    const std::optional<QByteArray> decoded =
        initial.isEmpty() ? challenge(stream, {}) : QByteArray::fromBase64(initial);
    if (!decoded)
        return std::nullopt;
    // The decoded answer is three fields separated by NUL bytes: "\0ana\0clave" splits into "",
    // "ana" and "clave". The first, the authorization identity, is not kept.
    const QList<QByteArray> fields = decoded->split('\0');
    if (fields.size() != 3)
        return std::nullopt;
    return Credentials{fields[1], fields[2]};
}

// An initial response stands for the user name and skips the first prompt; the password is asked
// for in either case.
std::optional<Credentials> readLogin(LoopbackStream& stream, const QByteArray& initial)
{
    const std::optional<QByteArray> user =
        initial.isEmpty() ? challenge(stream, QByteArray("Username:").toBase64())
                          : QByteArray::fromBase64(initial);
    if (!user)
        return std::nullopt;
    const std::optional<QByteArray> password =
        challenge(stream, QByteArray("Password:").toBase64());
    if (!password)
        return std::nullopt;
    return Credentials{*user, *password};
}

// Collects lines until a lone "." and gives each its CRLF back. A client doubles a leading dot, so
// "..fin" is stored as ".fin". If the stream ends before the final dot the partial message is
// discarded.
std::optional<QByteArray> readData(LoopbackStream& stream)
{
    QByteArray message;
    while (const std::optional<QByteArray> line = stream.readLine()) {
        if (*line == ".")
            return message;
        message += (line->startsWith('.') ? line->mid(1) : *line) + "\r\n";
    }
    return std::nullopt;
}

} // namespace

FakeSmtpServer::FakeSmtpServer() : server_([this](LoopbackStream& stream) { serve(stream); }) {}

bool FakeSmtpServer::start()
{
    return server_.start();
}

std::vector<ReceivedMail> FakeSmtpServer::messages() const
{
    std::lock_guard lock(mutex_);
    return messages_;
}

int FakeSmtpServer::connections() const
{
    std::lock_guard lock(mutex_);
    return connections_;
}

int FakeSmtpServer::logins() const
{
    std::lock_guard lock(mutex_);
    return logins_;
}

void FakeSmtpServer::serve(LoopbackStream& stream)
{
    {
        // The lock covers just the counter, so a long conversation does not block tests reading
        // the results.
        std::lock_guard lock(mutex_);
        ++connections_;
    }
    ReceivedMail session;
    const auto reply = [&stream](const QByteArray& line) { return stream.write(line + "\r\n"); };
    if (!reply("220 localhost ESMTP de pruebas"))
        return;
    while (const std::optional<QByteArray> line = stream.readLine()) {
        const qsizetype space = line->indexOf(' ');
        const QByteArray verb = (space < 0 ? *line : line->left(space)).toUpper();
        const QByteArray argument = space < 0 ? QByteArray() : line->mid(space + 1).trimmed();
        // Checked before any branch, so the command has no effect and gets no answer. setDropAt()
        // upper-cases its value to match verb.
        if (!dropAt_.isEmpty() && verb == dropAt_)
            return;

        if (verb == "EHLO") {
            QList<QByteArray> lines = {"localhost saluda a " + argument, "8BITMIME"};
            if (offerStartTls_ && !stream.isTls())
                lines.append("STARTTLS");
            if (!authMechanisms_.isEmpty())
                lines.append("AUTH " + authMechanisms_);
            lines.append("SIZE 10485760");
            // A hyphen after the code tells the client more lines follow; the last line has a
            // space instead.
            for (qsizetype i = 0; i < lines.size(); ++i)
                reply((i + 1 < lines.size() ? "250-" : "250 ") + lines[i]);
        } else if (verb == "HELO") {
            reply("250 localhost");
        } else if (verb == "STARTTLS" && offerStartTls_ && refuseStartTls_) {
            reply("454 4.7.0 TLS no disponible por ahora");
        } else if (verb == "STARTTLS" && offerStartTls_ && !stream.isTls()) {
            reply("220 2.0.0 Listo para TLS");
            if (!stream.startTls(TestCertificates::instance().serverContext()))
                return;
            // RFC 3207: the session starts over on the protected connection.
            session = ReceivedMail{};
            // Set after the reset, which would otherwise clear it.
            session.startTls = true;
        } else if (verb == "AUTH") {
            {
                std::lock_guard lock(mutex_);
                ++logins_;
            }
            const QList<QByteArray> words = argument.split(' ');
            const QByteArray mechanism = words[0].toUpper();
            const QByteArray initial = words.size() > 1 ? words[1] : QByteArray();
            if (!authMechanisms_.split(' ').contains(mechanism)) {
                reply("504 5.5.4 Mecanismo no reconocido");
                continue;
            }
            const std::optional<Credentials> credentials =
                mechanism == "PLAIN" ? readPlain(stream, initial) : readLogin(stream, initial);
            // refuseAuth_ is looked at after the exchange has run, so the client's answers are
            // already consumed and are not mistaken for commands.
            if (!credentials || refuseAuth_) {
                reply("535 5.7.8 Credenciales no validas");
                continue;
            }
            session.authMechanism = mechanism;
            session.authUser = credentials->user;
            session.authPassword = credentials->password;
            reply("235 2.7.0 Autenticado");
        } else if (verb == "MAIL") {
            session.mailFrom = betweenAngles(argument);
            // A new MAIL starts a new envelope but keeps the login and TLS state of the
            // connection.
            session.recipients.clear();
            reply("250 2.1.0 Remitente aceptado");
        } else if (verb == "RCPT") {
            session.recipients.append(betweenAngles(argument));
            reply("250 2.1.5 Destinatario aceptado");
        } else if (verb == "DATA") {
            if (session.recipients.isEmpty()) {
                reply("503 5.5.1 Sin destinatarios");
                continue;
            }
            reply("354 Termine con un punto");
            const std::optional<QByteArray> message = readData(stream);
            if (!message)
                return;
            session.raw = *message;
            {
                // Recorded before the 250 goes out, so a client that has seen the reply finds its
                // mail in messages().
                std::lock_guard lock(mutex_);
                messages_.push_back(session);
            }
            reply("250 2.0.0 Recibido");
        } else if (verb == "RSET") {
            session.mailFrom.clear();
            session.recipients.clear();
            reply("250 2.0.0 OK");
        } else if (verb == "NOOP") {
            reply("250 2.0.0 OK");
        } else if (verb == "QUIT") {
            reply("221 2.0.0 Adios");
            return;
        } else {
            reply("502 5.5.2 Orden no reconocida");
        }
    }
}

} // namespace zant::test
