#pragma once

// A serial scale on a pseudo-terminal: the program opens the terminal's device as its COM port,
// the fake reads the request on the master side and answers it, once per armed answer.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace zant::test {

class FakeScale
{
public:
    FakeScale();
    ~FakeScale();
    FakeScale(const FakeScale&) = delete;
    FakeScale& operator=(const FakeScale&) = delete;

    bool isReady() const { return master_ >= 0; }
    // The device the program opens ("/dev/pts/N").
    QString portName() const { return portName_; }

    // The bytes to send back after the next request.
    void answerNextRequest(const QByteArray& bytes);
    // Every byte the program sent, in order.
    QByteArray received() const;
    // The line speed the terminal was set to when the last request came.
    int baudAtRequest() const { return baud_; }

private:
    void run();

    int master_ = -1;
    int slave_ = -1; // held open so that the master never sees a hang-up between readings
    QString portName_;
    mutable std::mutex mutex_;
    QByteArray answer_;
    bool armed_ = false;
    QByteArray received_;
    std::atomic<int> baud_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace zant::test
