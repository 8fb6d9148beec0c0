/*
 * Relays PostgreSQL connections through a loopback port and breaks them where a test asks.
 * ServerProxy swaps the server settings for the relay's address and reopens the named connections;
 * Relay gives each accepted link a thread with its own connection to the real server. Client bytes
 * are cut into whole messages so that a fault can strike at a chosen one, while server bytes pass
 * as they come. The test's thread and the link threads meet in state kept under one mutex and in
 * atomic flags per link. Off the server no relay is made and the calls do nothing.
 */
#include "support/ServerProxy.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Server.h"
#include "support/TestEngine.h"

#include <QByteArray>
#include <QFileInfo>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zant::test {

namespace {

using Clock = std::chrono::steady_clock;

// Returns a connected descriptor that the caller must close, or -1. As in libpq, a host that is a
// directory means a Unix socket inside it: port 5432 gives the file .s.PGSQL.5432.
int connectTo(const QString& host, int port)
{
    if (QFileInfo(host).isDir()) {
        const QByteArray path = (host + QStringLiteral("/.s.PGSQL.%1").arg(port)).toLocal8Bit();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // With >= one byte stays free for the terminating zero, which the zeroed address already
        // holds.
        if (fd < 0 || path.size() >= qsizetype(sizeof address.sun_path)) {
            if (fd >= 0)
                ::close(fd);
            return -1;
        }
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.toLocal8Bit().constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    // Tries the resolved addresses in turn and stops at the first that connects; a failed one sets
    // fd back to -1 so that the loop goes on.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

bool sendAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        // A send may take just part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error return instead of a SIGPIPE that would end the test program.
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

// Closes with a reset (RST) rather than an orderly end.
void resetAndClose(int fd)
{
    // Lingering switched on with a time of zero makes close() drop unsent data and send the reset.
    const linger now{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(fd);
}

// Each byte goes through quint8 first, since a signed char of 0x80 or more would spread its sign
// over the higher bits. The bytes 00 00 00 0b give 11.
quint32 bigEndian32(const char* p)
{
    return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) | (quint32(quint8(p[2])) << 8)
           | quint32(quint8(p[3]));
}

// The workstation's side of the protocol, cut into messages: the start-up ones (a length and a
// code, no kind byte: the encryption requests, then the start-up message) and then the typed ones.
class ClientMessages
{
public:
    void append(const char* data, qsizetype size) { buffer_.append(data, size); }

    // The next whole message, or nothing until it has arrived.
    std::optional<QByteArray> next()
    {
        // A typed message has one kind byte before its length, and the length counts itself but
        // not that byte. COMMIT carries length 11, so the whole message is 1 + 11 = 12 bytes.
        const qsizetype head = startup_ ? 0 : 1;
        if (buffer_.size() < head + 4)
            return std::nullopt;
        const qsizetype size = head + qsizetype(bigEndian32(buffer_.constData() + head));
        if (buffer_.size() < size)
            return std::nullopt;
        QByteArray message = buffer_.left(size);
        buffer_.remove(0, size);
        if (startup_) {
            constexpr quint32 SslRequest = 80877103, GssRequest = 80877104;
            const quint32 code = message.size() >= 8 ? bigEndian32(message.constData() + 4) : 0;
            // An encryption request is followed by another message without a kind byte, so the
            // start-up phase lasts until some other code arrives.
            startup_ = code == SslRequest || code == GssRequest;
            started_ = !startup_;
            return message;
        }
        return message;
    }

    // Whether the start-up is over, so that the typed messages follow.
    bool started() const { return started_; }

    // Compares the whole message, so just this exact spelling matches, without a semicolon. The
    // size is given because the text holds zeros: 1 kind byte, 4 of length and 7 for COMMIT with
    // its zero. The literal is split so that the C is not read as another hex digit of \x0b.
    static bool isCommit(const QByteArray& message) { return message == QByteArray("Q\0\0\0\x0b" "COMMIT\0", 12); }
    // The SQL text starts at offset 5, and a prefix is enough, so BEGIN with options after it
    // counts too. A bare BEGIN is 1 + 4 + 6 = 11 bytes, the shortest that passes the size test.
    static bool isBegin(const QByteArray& message) { return message.size() > 10 && message.at(0) == 'Q' && message.mid(5, 5) == "BEGIN"; }

private:
    QByteArray buffer_;
    bool startup_ = true;
    bool started_ = false;
};

} // namespace

// Owns the listening socket, the accepting thread and one thread per link. Threads of finished
// links stay in links_ until the destructor joins them.
class ServerProxy::Relay
{
public:
    Relay(QString host, int port) : host_(std::move(host)), port_(port) {}

    ~Relay()
    {
        // The order matters. The flag is set before the shutdown wakes accept4(), so that the
        // accepting loop ends instead of trying again. That thread is joined before links_ is
        // taken, so no link can be added afterwards.
        stopping_ = true;
        if (listen_ >= 0)
            ::shutdown(listen_, SHUT_RDWR);
        if (accepting_.joinable())
            accepting_.join();
        std::vector<std::thread> links;
        {
            std::lock_guard lock(mutex_);
            // The threads are moved out so that they are joined without the mutex; each needs it
            // to leave open_, and holding it here would deadlock.
            links.swap(links_);
        }
        for (std::thread& t : links)
            t.join();
        if (listen_ >= 0)
            ::close(listen_);
    }

    quint16 start()
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is left at zero, so the system picks a free one, and getsockname() writes it
        // back into address for the return value.
        socklen_t length = sizeof address;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::listen(listen_, 64) != 0)
            throw db::DbError(QStringLiteral("No se pudo abrir el proxy de pruebas del servidor."));
        accepting_ = std::thread([this] {
            while (!stopping_) {
                const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0)
                    continue;
                std::lock_guard lock(mutex_);
                links_.emplace_back([this, client] { relay(client); });
            }
        });
        return ntohs(address.sin_port);
    }

    void arm(Fault fault, When when, int thenRefuseMs, QByteArray words = {})
    {
        std::lock_guard lock(mutex_);
        struck_ = 0;
        if (when == When::Now) {
            // A Now fault counts as one strike however many links are open, even none.
            ++struck_;
            for (const std::shared_ptr<Link>& link : open_) {
                if (fault == Fault::Silence)
                    link->silent = true;
                else
                    link->cut();
            }
            refuseAfterStrike(thenRefuseMs);
            return;
        }
        // Lowered once here, since take() compares against the message in lower case.
        armed_ = Armed{fault, when, thenRefuseMs, words.toLower()};
    }

    void refuseFor(int ms)
    {
        // Leaves an armed fault and the strike count as they are.
        std::lock_guard lock(mutex_);
        for (const std::shared_ptr<Link>& link : open_)
            link->cut();
        refuseUntil_ = Clock::now() + std::chrono::milliseconds(ms);
    }

    int struck() const
    {
        std::lock_guard lock(mutex_);
        return struck_;
    }

    bool refusing() const
    {
        std::lock_guard lock(mutex_);
        return Clock::now() < refuseUntil_;
    }

private:
    // An open link, as a fault given now reaches it from the test's thread.
    struct Link
    {
        int server = -1;
        std::atomic<bool> silent{false};
        std::atomic<bool> reset{false};

        // Nothing more reaches the server; the link's thread resets the workstation's end.
        void cut()
        {
            // The flag goes up before the shutdown wakes the link's poll(), so the thread sees a
            // reset and not an orderly end. The descriptor is shut down but not closed, because
            // that thread still uses it.
            reset = true;
            if (server >= 0)
                ::shutdown(server, SHUT_RDWR);
        }
    };

    struct Armed
    {
        Fault fault;
        When when;
        int thenRefuseMs;
        QByteArray words; // AtStatementNaming, in lower case
    };

    // Under the mutex.
    void refuseAfterStrike(int ms)
    {
        // Zero leaves a refusal already running as it is.
        if (ms > 0)
            refuseUntil_ = Clock::now() + std::chrono::milliseconds(ms);
    }

    // The armed fault when `message` is where it strikes; taken, so that it strikes once.
    std::optional<Fault> take(const QByteArray& message, bool& primed)
    {
        // The check and the removal happen under one lock, so two links cannot both take the same
        // fault. `primed` belongs to the calling link: with InsideNextTransaction, a BEGIN sets it
        // and passes, and the next message on that link, say an UPDATE, strikes.
        std::lock_guard lock(mutex_);
        if (!armed_)
            return std::nullopt;
        bool strikes = false;
        if (armed_->when == When::AtNextCommit)
            strikes = ClientMessages::isCommit(message);
        else if (armed_->when == When::AtStatementNaming)
            strikes = message.toLower().contains(armed_->words);
        else if (primed)
            strikes = true;
        else if (ClientMessages::isBegin(message))
            primed = true;
        if (!strikes)
            return std::nullopt;
        primed = false;
        const Fault fault = armed_->fault;
        refuseAfterStrike(armed_->thenRefuseMs);
        armed_.reset();
        ++struck_;
        return fault;
    }

    void relay(int client)
    {
        // The system has already completed the connection by now, so a refusal shows at the client
        // as a reset right after connecting.
        if (refusing()) {
            resetAndClose(client);
            return;
        }
        auto link = std::make_shared<Link>();
        // Set before the link enters open_, from where cut() may read it on another thread.
        link->server = connectTo(host_, port_);
        {
            std::lock_guard lock(mutex_);
            open_.push_back(link);
        }
        const int server = link->server;
        ClientMessages messages;
        bool dropAtAnswer = false, primed = false;
        char chunk[65536];
        while (server >= 0 && !stopping_ && !link->reset) {
            pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            // The 50 ms limit lets an idle link notice stopping_, silence or a reset without any
            // traffic.
            if (::poll(ends, 2, 50) <= 0 || link->reset)
                continue;
            if (ends[0].revents) {
                const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
                if (got <= 0)
                    break;
                // A silent link is still read and its bytes thrown away, so the client's sends go
                // on succeeding and its closing is still noticed.
                if (link->silent || link->reset)
                    continue;
                messages.append(chunk, got);
                // One read may hold several messages or part of one. Whole ones are forwarded
                // singly, so those ahead of the struck message still reach the server; a partial
                // one waits for the next read.
                while (const std::optional<QByteArray> message = messages.next()) {
                    std::optional<Fault> fault;
                    // X is the protocol's goodbye; without this test a closing connection could
                    // use up the armed fault.
                    if (messages.started() && message->at(0) != 'X')
                        fault = take(*message, primed);
                    // Read through has_value(): GCC's -O1 takes the optional's comparison for a
                    // read of an unset value.
                    const bool struck = fault.has_value();
                    // The message is dropped here, before sendAll(), so the server never sees it.
                    if (struck && *fault == Fault::Reset) {
                        link->reset = true;
                        break;
                    }
                    if (struck && *fault == Fault::Silence) {
                        link->silent = true;
                        break;
                    }
                    // The flag stays set while the message goes through, and takes effect when the
                    // server next sends something.
                    dropAtAnswer = dropAtAnswer || (struck && *fault == Fault::AnswerLost);
                    if (!sendAll(server, message->constData(), message->size())) {
                        link->reset = true;
                        break;
                    }
                }
            }
            if (!link->reset && ends[1].revents) {
                const ssize_t got = ::recv(server, chunk, sizeof chunk, 0);
                if (got <= 0)
                    break;
                if (link->silent)
                    continue;
                // The server has done what the message asked, and answers: the answer goes nowhere.
                if (dropAtAnswer) {
                    link->reset = true;
                    break;
                }
                if (!sendAll(client, chunk, got))
                    break;
            }
        }
        {
            std::lock_guard lock(mutex_);
            // Leaving open_ and closing the descriptor share one lock, so cut() cannot shut down a
            // number the system has since given to another socket.
            open_.erase(std::remove(open_.begin(), open_.end(), link), open_.end());
            if (server >= 0)
                ::close(server);
        }
        // When the real server could not be reached, the loop above never ran and the client gets
        // an orderly close, not a reset.
        if (link->reset) {
            resetAndClose(client);
        } else {
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        }
    }

    QString host_;
    int port_;
    int listen_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread accepting_;
    // Guards links_, armed_, struck_, open_ and refuseUntil_. The atomic flags are read without
    // it.
    mutable std::mutex mutex_;
    std::vector<std::thread> links_;
    std::optional<Armed> armed_;
    int struck_ = 0;
    std::vector<std::shared_ptr<Link>> open_;
    Clock::time_point refuseUntil_{};
};

namespace {

// Keeps each connection's data source and opens it under the settings now in force, so callers
// change the server settings first.
void reopenAll(const QStringList& connections)
{
    for (const QString& name : connections)
        db::repoint(name, db::buildConnectionRule(db::dataSource(name), QString()));
}

} // namespace

ServerProxy::ServerProxy(QStringList connections)
    : connections_(connections.isEmpty() ? QStringList{QLatin1String(core::CnnPrincipal), QLatin1String(core::CnnComplementaria)}
                                         : std::move(connections))
{
    if (!testsOnServer() || !db::server())
        return;
    // A copy, because useServer() below replaces the settings in force and the real ones are
    // needed again at the end.
    const db::ServerSettings real = *db::server();
    relay_ = std::make_unique<Relay>(real.host, real.port);
    db::ServerSettings relayed = real;
    relayed.host = QStringLiteral("127.0.0.1");
    relayed.port = relay_->start();
    relayed.answerLimitMs = AnswerLimitMs;
    db::useServer(relayed);
    real_ = std::make_unique<db::ServerSettings>(real);
    reopenAll(connections_);
}

ServerProxy::~ServerProxy()
{
    if (!relay_)
        return;
    try {
        // The connections go back to the real server while the relay still runs; it is taken down
        // last, when they no longer depend on it.
        db::useServer(*real_);
        reopenAll(connections_);
    } catch (const db::DbError&) {
        // The fixture closes the connections in any case.
    }
    relay_.reset();
}

void ServerProxy::strike(Fault fault, When when, int thenRefuseMs)
{
    if (relay_)
        relay_->arm(fault, when, thenRefuseMs);
}

void ServerProxy::strikeAt(Fault fault, const QByteArray& words, int thenRefuseMs)
{
    if (!relay_)
        return;
    // Done before arming, so that the traffic of reopening cannot take the fault.
    reopenAll(connections_);
    relay_->arm(fault, When::AtStatementNaming, thenRefuseMs, words);
}

void ServerProxy::refuseFor(int ms)
{
    if (relay_)
        relay_->refuseFor(ms);
}

bool ServerProxy::refusing() const
{
    return relay_ && relay_->refusing();
}

int ServerProxy::struck() const
{
    return relay_ ? relay_->struck() : 0;
}

} // namespace zant::test
