#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

struct ssl_ctx_st;
struct ssl_st;

namespace zant::test {

// One accepted connection of a fake peer, plain or TLS (server side), with line reading.
class LoopbackStream
{
public:
    explicit LoopbackStream(int fd);
    ~LoopbackStream();
    LoopbackStream(const LoopbackStream&) = delete;
    LoopbackStream& operator=(const LoopbackStream&) = delete;

    // Server-side handshake. Whatever the client sent before it is dropped (RFC 3207).
    bool startTls(ssl_ctx_st* context);
    bool isTls() const { return ssl_ != nullptr; }

    // A line without its CRLF or LF; nothing when the peer closed.
    std::optional<QByteArray> readLine();
    std::optional<QByteArray> read(qsizetype size);
    bool write(const QByteArray& data);
    void close();

private:
    bool fill();

    int fd_;
    ssl_st* ssl_ = nullptr;
    QByteArray buffer_;
};

// A listener on 127.0.0.1 at a port the system chooses. Each connection runs the handler on a
// thread of its own, so a blocking client on the test thread can talk to it.
class LoopbackServer
{
public:
    using Handler = std::function<void(LoopbackStream&)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool start();
    // Closes the listener and every open connection, then waits for the handlers.
    void stop();
    quint16 port() const { return port_; }

    // Waits up to `ms`; false when the server is stopped meanwhile.
    bool pause(int ms);

private:
    void acceptLoop();
    void serve(int fd);

    Handler handler_;
    int listenFd_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::thread acceptThread_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    std::set<int> openFds_;
    std::vector<std::thread> connectionThreads_;
};

// A loopback port bound but not listening: a connection to it is refused, and no other test can
// take the port while this object lives.
class ClosedLoopbackPort
{
public:
    ClosedLoopbackPort();
    ~ClosedLoopbackPort();
    ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
    ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;
    quint16 port() const { return port_; }

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

// A loopback port free at the moment of the call, for a server of another process (cupsd, the FTP
// server) that binds it itself; the caller tries again when the port was taken meanwhile.
quint16 freeLoopbackPort();

} // namespace zant::test
