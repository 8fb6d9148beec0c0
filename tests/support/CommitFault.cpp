#include "support/CommitFault.h"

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
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <mutex>
#include <thread>
#include <vector>

namespace zant::test {

namespace {

// What the next commit meets: nothing, or one of the outcomes.
enum Armed : int { Unarmed = 0, ArmedLanded = 1, ArmedLost = 2 };
std::atomic<int> armed{Unarmed};
std::atomic<bool> struck{false};

// Takes the armed fault, once.
int takeFault()
{
    const int outcome = armed.exchange(Unarmed);
    if (outcome != Unarmed)
        struck = true;
    return outcome;
}

// ---- Files: a file system whose journal removal answers an error ----

// In DELETE journal mode a commit lasts once its journal is removed: the super-journal of a
// transaction over several files, the file's own journal otherwise.
bool commitsTheTransaction(const char* path)
{
    const QByteArray name(path ? path : "");
    return name.endsWith("-journal") || name.contains("-mj");
}

sqlite3_vfs* underlyingFiles = nullptr;

int deleteWithFault(sqlite3_vfs*, const char* path, int syncDirectory)
{
    if (commitsTheTransaction(path) && armed.load() != Unarmed) {
        const int outcome = takeFault();
        if (outcome == ArmedLanded)
            underlyingFiles->xDelete(underlyingFiles, path, syncDirectory);
        return SQLITE_IOERR_DELETE;
    }
    return underlyingFiles->xDelete(underlyingFiles, path, syncDirectory);
}

// Registered once and kept: a connection opened on it uses it until it closes.
sqlite3_vfs* faultyFiles()
{
    static sqlite3_vfs vfs = [] {
        underlyingFiles = sqlite3_vfs_find(nullptr);
        sqlite3_vfs copy = *underlyingFiles;
        copy.zName = "zant-falla-al-confirmar";
        copy.pNext = nullptr;
        copy.xDelete = deleteWithFault;
        return copy;
    }();
    return &vfs;
}

void reopen(const QStringList& connections)
{
    for (const QString& name : connections)
        db::repoint(name, db::buildConnectionRule(db::dataSource(name), QString()));
}

// ---- The server: a relay that drops the link at COMMIT ----

int connectTo(const QString& host, int port)
{
    if (QFileInfo(host).isDir()) {
        const QByteArray path = (host + QStringLiteral("/.s.PGSQL.%1").arg(port)).toLocal8Bit();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || path.size() >= qsizetype(sizeof address.sun_path))
            return -1;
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
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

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
            startup_ = code == SslRequest || code == GssRequest;
        }
        return message;
    }

    static bool isCommit(const QByteArray& message) { return message == QByteArray("Q\0\0\0\x0b" "COMMIT\0", 12); }

private:
    QByteArray buffer_;
    bool startup_ = true;
};

} // namespace

class CommitFault::Relay
{
public:
    Relay(QString host, int port) : host_(std::move(host)), port_(port) {}

    ~Relay()
    {
        stopping_ = true;
        if (listen_ >= 0)
            ::shutdown(listen_, SHUT_RDWR);
        if (accepting_.joinable())
            accepting_.join();
        for (std::thread& t : links_)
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
        socklen_t length = sizeof address;
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::listen(listen_, 16) != 0)
            throw db::DbError(QStringLiteral("No se pudo abrir el relevo de pruebas del servidor."));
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

private:
    void relay(int client)
    {
        const int server = connectTo(host_, port_);
        ClientMessages messages;
        bool dropAtAnswer = false;
        char chunk[65536];
        while (server >= 0 && !stopping_) {
            pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(ends, 2, 100) <= 0)
                continue;
            if (ends[0].revents) {
                const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
                if (got <= 0)
                    break;
                messages.append(chunk, got);
                bool drop = false;
                while (const std::optional<QByteArray> message = messages.next()) {
                    if (ClientMessages::isCommit(*message) && armed.load() != Unarmed) {
                        if (takeFault() == ArmedLost) {
                            drop = true;
                            break;
                        }
                        dropAtAnswer = true;
                    }
                    if (!sendAll(server, message->constData(), message->size())) {
                        drop = true;
                        break;
                    }
                }
                if (drop)
                    break;
            }
            if (ends[1].revents) {
                const ssize_t got = ::recv(server, chunk, sizeof chunk, 0);
                // The server has made the commit and answers: the answer goes nowhere.
                if (got <= 0 || dropAtAnswer || !sendAll(client, chunk, got))
                    break;
            }
        }
        if (server >= 0)
            ::close(server);
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
    }

    QString host_;
    int port_;
    int listen_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread accepting_;
    std::mutex mutex_;
    std::vector<std::thread> links_;
};

CommitFault::CommitFault(QStringList connections)
    : connections_(std::move(connections))
{
    armed = Unarmed;
    struck = false;
    if (testsOnServer()) {
        const db::ServerSettings real = *db::server();
        relay_ = std::make_unique<Relay>(real.host, real.port);
        db::ServerSettings relayed = real;
        relayed.host = QStringLiteral("127.0.0.1");
        relayed.port = relay_->start();
        db::useServer(relayed);
        real_ = std::make_unique<db::ServerSettings>(real);
    } else {
        sqlite3_vfs_register(faultyFiles(), 1);
    }
    reopen(connections_);
}

CommitFault::~CommitFault()
{
    armed = Unarmed;
    try {
        if (real_)
            db::useServer(*real_);
        else
            sqlite3_vfs_register(underlyingFiles, 1);
        reopen(connections_);
    } catch (const db::DbError&) {
        // The fixture closes the connections in any case.
    }
    relay_.reset();
}

void CommitFault::armNextCommit(Outcome outcome)
{
    struck = false;
    armed = outcome == Outcome::Landed ? ArmedLanded : ArmedLost;
}

bool CommitFault::fired() const
{
    return struck;
}

} // namespace zant::test
