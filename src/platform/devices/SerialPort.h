#pragma once

// A serial port used the way the shop's scale routines use a COM port: opened exclusively, set up
// from a device-control text, read and written with total time-outs, purged, closed. Blocking;
// meant for short exchanges on the user-interface thread.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QSerialPort;

namespace zant::devices {

// Installation setting of the device that stands for a COM port of the settings:
// "PuertoCOM1=/dev/ttyUSB0". Without it COMn is /dev/ttyS<n-1>.
inline constexpr char ClavePuertoCom[] = "PuertoCOM";

// The device of a port name as the settings hold it ("Com1", "COM3"); a name that is already a
// device path ("/dev/ttyUSB0") stands for itself. Empty for any other name. The one place where
// COM names become Linux devices.
QString serialDeviceFor(const QString& portName);

// Line settings read from a device-control text "Baud=9600 Parity=N Data=8 Stop=1" (keys without
// regard to case; parity N, E, O, M or S; data 5 to 8; stop 1, 1.5 or 2).
struct SerialParameters
{
    int baudRate = 9600;
    QChar parity = u'N';
    int dataBits = 8;
    double stopBits = 1;
};
std::optional<SerialParameters> parseSerialParameters(const QString& text);

// Zero means no limit of that kind; a read ends after readTotalMs with what has arrived.
struct SerialTimeouts
{
    int readIntervalMs = 0;
    int readPerByteMs = 0;
    int readTotalMs = 1000;
    int writePerByteMs = 0;
    int writeTotalMs = 1000;
};

class SerialPort
{
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the port of a settings name for reading and writing, not shared, existing device
    // only. False when it cannot be opened (names over 80 characters never can).
    bool open(const QString& portName);
    bool isOpen() const;

    bool setBufferSizes(int inputBytes, int outputBytes);
    bool setParameters(const QString& deviceControlText);
    bool setTimeouts(const SerialTimeouts& timeouts);

    // True when every byte went out within the write time-out.
    bool write(const QByteArray& bytes);
    // Up to maxBytes: returns once they have come or the total time-out is over, with what came
    // (possibly nothing). Empty optional when the read failed.
    std::optional<QByteArray> read(int maxBytes);
    // Drops what waits in the receive and transmit queues.
    void purge();
    // Does nothing on a port that is not open.
    void close();

private:
    std::unique_ptr<QSerialPort> port_;
    SerialTimeouts timeouts_;
    int inputBufferBytes_ = 0;
};

} // namespace zant::devices
