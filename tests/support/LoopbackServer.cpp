/*
 * Runs a fake network peer inside the test process, over plain TCP or TLS on the loopback address.
 * start() binds and listens, then an accept thread gives each connection its own thread, where the
 * handler reads and writes through a stream. mutex_ guards the set of open descriptors, which
 * stop() uses to wake handlers blocked on their sockets before it joins their threads. Two helpers
 * hand out ports without a listener, one kept bound and one released at once.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zant::test {

namespace {

// Limit in bytes (1,048,576) on what readLine() buffers while looking for a line end, so a peer
// that never sends one cannot grow the buffer without bound.
constexpr qsizetype MaxLine = 1 << 20;

// Returns a bound socket that is not yet listening, or -1. LoopbackServer adds the listen() call;
// ClosedLoopbackPort leaves it out, which is why connections to its port are refused.
int bindLoopback(quint16* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname() below reads back the number it chose.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

} // namespace

LoopbackStream::LoopbackStream(int fd) : fd_(fd) {}

LoopbackStream::~LoopbackStream()
{
    close();
}

bool LoopbackStream::startTls(ssl_ctx_st* context)
{
    // Plain bytes left in the buffer would otherwise reach readLine() as if they had come through
    // TLS.
    buffer_.clear();
    ssl_ = SSL_new(context);
    if (!ssl_)
        return false;
    SSL_set_fd(ssl_, fd_);
    if (SSL_accept(ssl_) != 1) {
        // With ssl_ back at null, isTls() stays false; the descriptor remains open until close().
        SSL_free(ssl_);
        ssl_ = nullptr;
        return false;
    }
    return true;
}

// Blocks for one read and appends whatever came, which may be part of a line or several lines. End
// of stream and errors both give false.
bool LoopbackStream::fill()
{
    char chunk[16384];
    const int got =
        ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : int(::recv(fd_, chunk, sizeof chunk, 0));
    if (got <= 0)
        return false;
    buffer_.append(chunk, got);
    return true;
}

std::optional<QByteArray> LoopbackStream::readLine()
{
    qsizetype end;
    while ((end = buffer_.indexOf('\n')) < 0) {
        if (buffer_.size() > MaxLine || !fill())
            return std::nullopt;
    }
    // With "EHLO a\r\nMAIL" buffered, end is 7: the caller gets "EHLO a" and "MAIL" stays for the
    // next call.
    QByteArray line = buffer_.left(end);
    buffer_.remove(0, end + 1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// Gives exactly `size` bytes or nothing. When the peer closes early, the bytes that did arrive
// stay in buffer_.
std::optional<QByteArray> LoopbackStream::read(qsizetype size)
{
    while (buffer_.size() < size) {
        if (!fill())
            return std::nullopt;
    }
    QByteArray data = buffer_.left(size);
    buffer_.remove(0, size);
    return data;
}

bool LoopbackStream::write(const QByteArray& data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        // SSL_write() takes an int length, so large data goes out in pieces of at most 1 MiB.
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the test process.
        const int chunk = int(qMin<qsizetype>(data.size() - sent, 1 << 20));
        const int written = ssl_ ? SSL_write(ssl_, data.constData() + sent, chunk)
                                 : int(::send(fd_, data.constData() + sent, chunk, MSG_NOSIGNAL));
        if (written <= 0)
            return false;
        sent += written;
    }
    return true;
}

// May be called repeatedly, as the destructor calls it again after serve(). The TLS shutdown has
// to come first because it still writes to the descriptor.
void LoopbackStream::close()
{
    if (ssl_) {
        SSL_shutdown(ssl_);
        SSL_free(ssl_);
        ssl_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {}

LoopbackServer::~LoopbackServer()
{
    stop();
}

bool LoopbackServer::start()
{
    listenFd_ = bindLoopback(&port_);
    if (listenFd_ < 0 || ::listen(listenFd_, 16) != 0)
        return false;
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void LoopbackServer::acceptLoop()
{
    while (!stopping_) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Under this lock a new connection is either registered before stop() walks openFds_, or
        // sees stopping_ and is closed here.
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(fd);
            break;
        }
        openFds_.insert(fd);
        connectionThreads_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackServer::serve(int fd)
{
    LoopbackStream stream(fd);
    handler_(stream);
    // Closed under the lock, so that stop() never shuts down a number reused meanwhile.
    std::lock_guard lock(mutex_);
    openFds_.erase(fd);
    stream.close();
}

void LoopbackServer::stop()
{
    // Covers a server never started and a second call, such as the destructor's after an explicit
    // stop().
    if (listenFd_ < 0)
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        ::shutdown(listenFd_, SHUT_RDWR);
        for (const int fd : openFds_)
            ::shutdown(fd, SHUT_RDWR);
    }
    stopped_.notify_all();
    // The accept thread is joined first because it appends to connectionThreads_. The joins run
    // without the lock, since serve() needs it to finish.
    if (acceptThread_.joinable())
        acceptThread_.join();
    for (std::thread& thread : connectionThreads_)
        thread.join();
    connectionThreads_.clear();
    ::close(listenFd_);
    listenFd_ = -1;
}

bool LoopbackServer::pause(int ms)
{
    std::unique_lock lock(mutex_);
    // wait_for() returns the predicate's value, so the negation is true only when the whole time
    // passed without a stop.
    return !stopped_.wait_for(lock, std::chrono::milliseconds(ms),
                              [this] { return stopping_.load(); });
}

ClosedLoopbackPort::ClosedLoopbackPort()
{
    fd_ = bindLoopback(&port_);
}

ClosedLoopbackPort::~ClosedLoopbackPort()
{
    if (fd_ >= 0)
        ::close(fd_);
}

quint16 freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    // The socket is already closed, so another process can bind the port; 0 means none was
    // obtained.
    return port;
}

} // namespace zant::test
