/*
 * Maps a COM name to a Linux device, opens it through QSerialPort and exchanges bytes with it
 * under time limits. open() has to succeed first: the setters, write() and read() report failure
 * on a closed port. port_ holds an object only after a successful open, while the time-outs and
 * the input size outlive close() and apply to the next port opened.
 */
#include "platform/devices/SerialPort.h"

#include "platform/files/InstallSettings.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>

namespace zant::devices {

QString serialDeviceFor(const QString& portName)
{
    const QString nombre = portName.trimmed();
    if (nombre.startsWith(u'/'))
        return nombre;
    // Accepts COM1 to COM999 in either case, without leading zeros: COM0 and COM01 give an empty
    // result.
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]{0,2})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto encontrado = com.match(nombre);
    if (!encontrado.hasMatch())
        return {};
    const int numero = encontrado.captured(1).toInt();
    // The key is built from the number, not from the text given, so "com3" and "COM3" both look up
    // PuertoCOM3. A value found there is returned without checking that the device exists; open()
    // does that.
    const QString configurado =
        files::InstallSettings::instance().value(QString::fromLatin1(ClavePuertoCom) + QString::number(numero)).trimmed();
    if (!configurado.isEmpty())
        return configurado;
    // COM ports count from 1 and ttyS devices from 0: COM1 is /dev/ttyS0.
    return QStringLiteral("/dev/ttyS") + QString::number(numero - 1);
}

std::optional<SerialParameters> parseSerialParameters(const QString& text)
{
    SerialParameters parametros;
    // Settings are separated by spaces, so none may stand around the equals sign: "Baud = 9600" is
    // refused. A key left out keeps its default, and a repeated key takes its last value.
    const QStringList partes = text.split(u' ', Qt::SkipEmptyParts);
    for (const QString& parte : partes) {
        const qsizetype igual = parte.indexOf(u'=');
        // Catches both a missing equals sign (-1) and an empty key (0).
        if (igual <= 0)
            return std::nullopt;
        const QString clave = parte.left(igual).toLower();
        const QString valor = parte.mid(igual + 1);
        bool ok = false;
        if (clave == QLatin1String("baud")) {
            parametros.baudRate = valor.toInt(&ok);
            if (!ok || parametros.baudRate <= 0)
                return std::nullopt;
        } else if (clave == QLatin1String("parity")) {
            // The length is tested first, since at(0) needs a character to exist.
            if (valor.size() != 1 || !QStringLiteral("NEOMS").contains(valor.at(0).toUpper()))
                return std::nullopt;
            parametros.parity = valor.at(0).toUpper();
        } else if (clave == QLatin1String("data")) {
            parametros.dataBits = valor.toInt(&ok);
            if (!ok || parametros.dataBits < 5 || parametros.dataBits > 8)
                return std::nullopt;
        } else if (clave == QLatin1String("stop")) {
            parametros.stopBits = valor.toDouble(&ok);
            // 1, 1.5 and 2 are exact in binary, so comparing doubles for equality works here.
            if (!ok || (parametros.stopBits != 1 && parametros.stopBits != 1.5 && parametros.stopBits != 2))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return parametros;
}

SerialPort::SerialPort() = default;

SerialPort::~SerialPort()
{
    close();
}

bool SerialPort::open(const QString& portName)
{
    // The previous port is let go first, so after a failed open the object is closed, even if it
    // was open before.
    close();
    if (portName.size() > 80)
        return false;
    const QString dispositivo = serialDeviceFor(portName);
    if (dispositivo.isEmpty() || !QFileInfo::exists(dispositivo))
        return false;
    // Kept in a local until it is open, so port_ never holds a port that failed to open.
    auto puerto = std::make_unique<QSerialPort>();
    puerto->setPortName(dispositivo);
    // QSerialPort takes the port exclusively (lock file and TIOCEXCL).
    if (!puerto->open(QIODevice::ReadWrite))
        return false;
    port_ = std::move(puerto);
    return true;
}

bool SerialPort::isOpen() const
{
    return port_ && port_->isOpen();
}

bool SerialPort::setBufferSizes(int inputBytes, int outputBytes)
{
    if (!isOpen() || inputBytes <= 0 || outputBytes <= 0)
        return false;
    // The transmit side has no queue of its own to size: writes go to the device at once.
    inputBufferBytes_ = inputBytes;
    return true;
}

bool SerialPort::setParameters(const QString& deviceControlText)
{
    const auto parametros = parseSerialParameters(deviceControlText);
    if (!isOpen() || !parametros)
        return false;
    QSerialPort::Parity paridad = QSerialPort::NoParity;
    switch (parametros->parity.unicode()) {
    case u'E': paridad = QSerialPort::EvenParity; break;
    case u'O': paridad = QSerialPort::OddParity; break;
    case u'M': paridad = QSerialPort::MarkParity; break;
    case u'S': paridad = QSerialPort::SpaceParity; break;
    // The parser lets only N, E, O, M and S through, so this is N.
    default: break;
    }
    const QSerialPort::StopBits parada = parametros->stopBits == 2     ? QSerialPort::TwoStop
                                         : parametros->stopBits == 1.5 ? QSerialPort::OneAndHalfStop
                                                                       : QSerialPort::OneStop;
    bool ok = port_->setBaudRate(parametros->baudRate);
    // The call stands before "&& ok" so that every setting is tried even after one was refused;
    // the result is true only if all were taken.
    ok = port_->setParity(paridad) && ok;
    ok = port_->setDataBits(static_cast<QSerialPort::DataBits>(parametros->dataBits)) && ok;
    ok = port_->setStopBits(parada) && ok;
    ok = port_->setFlowControl(QSerialPort::NoFlowControl) && ok;
    return ok;
}

bool SerialPort::setTimeouts(const SerialTimeouts& timeouts)
{
    if (!isOpen() || timeouts.readTotalMs < 0 || timeouts.writeTotalMs < 0)
        return false;
    timeouts_ = timeouts;
    return true;
}

bool SerialPort::write(const QByteArray& bytes)
{
    if (!isOpen())
        return false;
    if (bytes.isEmpty())
        return true;
    if (port_->write(bytes) != bytes.size())
        return false;
    // With 1000 ms in total and 2 ms per byte, 10 bytes get 1020 ms.
    const int limite = timeouts_.writeTotalMs + timeouts_.writePerByteMs * static_cast<int>(bytes.size());
    QElapsedTimer reloj;
    reloj.start();
    while (port_->bytesToWrite() > 0) {
        const qint64 resta = limite - reloj.elapsed();
        // The queue is looked at once more, because it may have emptied just as the time ran out.
        if (resta <= 0 || !port_->waitForBytesWritten(static_cast<int>(resta)))
            return port_->bytesToWrite() == 0;
    }
    return true;
}

std::optional<QByteArray> SerialPort::read(int maxBytes)
{
    if (!isOpen() || maxBytes <= 0)
        return std::nullopt;
    // The time limit below follows this reduced count: asked for 100 bytes with an input size of
    // 64, at 1000 ms plus 2 ms per byte, it waits at most 1128 ms.
    const int cuanto = inputBufferBytes_ > 0 ? qMin(maxBytes, inputBufferBytes_) : maxBytes;
    const int limite = timeouts_.readTotalMs + timeouts_.readPerByteMs * cuanto;
    // Takes what has already arrived before any waiting.
    QByteArray leidos = port_->read(cuanto);
    QElapsedTimer reloj;
    reloj.start();
    QElapsedTimer desdeUltimoByte;
    desdeUltimoByte.start();
    while (leidos.size() < cuanto) {
        qint64 espera = limite - reloj.elapsed();
        // The gap between bytes counts only once something has come, so a slow device has the
        // whole total for its first byte. With an interval of 50 ms, the read then ends 50 ms
        // after the last arrival.
        if (timeouts_.readIntervalMs > 0 && !leidos.isEmpty())
            espera = qMin<qint64>(espera, timeouts_.readIntervalMs - desdeUltimoByte.elapsed());
        if (espera <= 0)
            break;
        if (!port_->waitForReadyRead(static_cast<int>(espera))) {
            // Running out of time is a normal end and keeps the bytes read; any other error drops
            // them.
            if (port_->error() != QSerialPort::NoError && port_->error() != QSerialPort::TimeoutError)
                return std::nullopt;
            break;
        }
        // Asks only for what is still lacking, so the result never exceeds the count.
        leidos += port_->read(cuanto - leidos.size());
        desdeUltimoByte.restart();
    }
    return leidos;
}

void SerialPort::purge()
{
    if (isOpen())
        port_->clear(QSerialPort::AllDirections);
}

void SerialPort::close()
{
    // Makes repeated calls harmless; open() and the destructor both call this whatever the state.
    if (!port_)
        return;
    port_->close();
    port_.reset();
}

} // namespace zant::devices
