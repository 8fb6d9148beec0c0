/*
 * Plays a serial scale on a pseudo-terminal pair: the constructor opens it and starts a thread in
 * which run() collects what arrives on the master side and, when armed, writes back one answer.
 * The test's calls share the answer and the received bytes with that thread under mutex_. Arm the
 * answer before the program sends its request, since bytes that arrive unarmed are recorded but
 * not answered later.
 */
#include "support/FakeScale.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace zant::test {

namespace {

int BaudOf(speed_t speed)
{
    switch (speed) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return -1;
    }
}

} // namespace

FakeScale::FakeScale()
{
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        // With both at -1 and no thread started, isReady() is false and the destructor has nothing
        // to join or close.
        master_ = slave_ = -1;
        return;
    }
    termios modo{};
    tcgetattr(slave_, &modo);
    // Raw mode passes bytes through as they are; otherwise the terminal would hold input back
    // until a line end and echo the answer.
    cfmakeraw(&modo);
    tcsetattr(slave_, TCSANOW, &modo);
    portName_ = QString::fromLocal8Bit(name);
    thread_ = std::thread([this] { run(); });
}

FakeScale::~FakeScale()
{
    // The thread uses both descriptors, so it has to finish before they are closed.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

void FakeScale::answerNextRequest(const QByteArray& bytes)
{
    std::lock_guard lock(mutex_);
    answer_ = bytes;
    armed_ = true;
}

QByteArray FakeScale::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

void FakeScale::run()
{
    while (!stop_) {
        pollfd espera{master_, POLLIN, 0};
        // The 20 ms limit lets an idle loop notice stop_ soon.
        if (poll(&espera, 1, 20) <= 0 || !(espera.revents & POLLIN))
            continue;
        char bytes[256];
        const ssize_t n = ::read(master_, bytes, sizeof bytes);
        if (n <= 0)
            continue;
        termios modo{};
        // Settings belong to the terminal, not to one descriptor, so slave_ shows the speed the
        // program has set.
        if (tcgetattr(slave_, &modo) == 0)
            baud_ = BaudOf(cfgetospeed(&modo));
        QByteArray respuesta;
        {
            std::lock_guard lock(mutex_);
            received_.append(bytes, n);
            if (!armed_)
                continue;
            // Disarmed before the pause below, so later pieces of the same request are recorded
            // without a second answer.
            armed_ = false;
            respuesta = answer_;
        }
        // A request of several letters may come in pieces: the answer follows its last one.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // write() may take only part of the bytes; the loop goes on from hecho and gives up on an
        // error.
        for (qsizetype hecho = 0; hecho < respuesta.size();) {
            const ssize_t w = ::write(master_, respuesta.constData() + hecho, respuesta.size() - hecho);
            if (w <= 0)
                break;
            hecho += w;
        }
    }
}

} // namespace zant::test
