/*
 * Gives tests loopback discovery settings and a hand-written peer that speaks the wire format byte
 * by byte. The helpers at the top encode big-endian numbers and length-prefixed texts; the peer's
 * beacons and frames are joined from them, and LinkPortOfBeacon reads a beacon back by fixed
 * offsets. A change in the layout has to be made in both.
 */
#include "support/FakeDescubrimiento.h"

#include <QtEndian>

namespace zant::test {

namespace {

QByteArray u16(quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 2);
}

QByteArray u32(quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// The length counts UTF-8 bytes, not characters: "ñ" is written as 0 0 0 2 and then its two bytes.
QByteArray text(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    return u32(quint32(utf8.size())) + utf8;
}

} // namespace

QList<quint16> FreeUdpPorts(int count)
{
    // The sockets stay open until all are bound, so that the system cannot hand out the same port
    // twice; they close on return.
    std::vector<std::unique_ptr<QUdpSocket>> held;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        auto socket = std::make_unique<QUdpSocket>();
        socket->bind(QHostAddress::LocalHost, 0);
        ports.append(socket->localPort());
        held.push_back(std::move(socket));
    }
    return ports;
}

net::TetheringSettings LoopbackTethering(const QList<quint16>& ports, int index, int intervalMs)
{
    net::TetheringSettings settings;
    settings.bindAddress = QHostAddress(QHostAddress::LocalHost);
    settings.beaconPort = ports.value(index);
    // The copy's own port is among the targets as well.
    for (quint16 port : ports)
        settings.beaconTargets.append({QHostAddress(QHostAddress::LocalHost), port});
    settings.beaconIntervalMs = intervalMs;
    return settings;
}

QStringList TetheringArguments(const QList<quint16>& ports, int index)
{
    QStringList list;
    for (quint16 port : ports)
        list << QString::number(port);
    // Copy 1 of ports 5001 and 5002 becomes "1" and "5001,5002", the two arguments
    // TetheringFromArguments reads from position `first`.
    return {QString::number(index), list.join(u',')};
}

net::TetheringSettings TetheringFromArguments(const QStringList& arguments, int first)
{
    QList<quint16> ports;
    for (const QString& port : arguments.value(first + 1).split(u',', Qt::SkipEmptyParts))
        ports.append(quint16(port.toUInt()));
    return LoopbackTethering(ports, arguments.value(first).toInt());
}

FakeTetheringPeer::FakeTetheringPeer()
{
    udp_.bind(QHostAddress::LocalHost, 0);
    server_.listen(QHostAddress::LocalHost, 0);
}

QByteArray FakeTetheringPeer::beacon(const QString& group, const QString& identifier, quint16 linkPort)
{
    return QByteArrayLiteral("ZTTB") + char(1) + u16(linkPort) + text(group) + text(identifier);
}

QByteArray FakeTetheringPeer::hello(const QString& group, const QString& identifier)
{
    const QByteArray payload = QByteArray(1, char(1)) + QByteArrayLiteral("ZTTH") + char(1) + text(group) + text(identifier);
    return frameHeader(quint32(payload.size())) + payload;
}

QByteArray FakeTetheringPeer::namedText(const QString& name, const QString& value)
{
    // The frame header counts the payload without its own 4 bytes: name "a" and value "b" make 1 +
    // 5 + 5 = 11, so 15 bytes travel.
    const QByteArray payload = QByteArray(1, char(2)) + text(name) + text(value);
    return frameHeader(quint32(payload.size())) + payload;
}

QByteArray FakeTetheringPeer::frameHeader(quint32 size)
{
    return u32(size);
}

void FakeTetheringPeer::sendBeacon(quint16 toPort, const QString& group, const QString& identifier)
{
    udp_.writeDatagram(beacon(group, identifier, linkPort()), QHostAddress::LocalHost, toPort);
}

QList<QNetworkDatagram> FakeTetheringPeer::takeDatagrams()
{
    QList<QNetworkDatagram> datagrams;
    while (udp_.hasPendingDatagrams())
        datagrams.append(udp_.receiveDatagram());
    return datagrams;
}

QTcpSocket* FakeTetheringPeer::connectTo(quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    // The socket is returned even if 5 seconds pass without a connection; the caller has to check
    // its state.
    socket->waitForConnected(5000);
    sockets_.push_back(std::move(socket));
    return sockets_.back().get();
}

QTcpSocket* FakeTetheringPeer::nextIncoming()
{
    QTcpSocket* socket = server_.nextPendingConnection();
    if (socket) {
        // The server is the parent of the sockets it hands out; detaching this one leaves sockets_
        // as its single owner.
        socket->setParent(nullptr);
        sockets_.emplace_back(socket);
    }
    return socket;
}

quint16 LinkPortOfBeacon(const QByteArray& datagram)
{
    // Four bytes of mark and one more precede the port, so it sits at offset 5 and needs 7 bytes.
    if (!datagram.startsWith("ZTTB") || datagram.size() < 7)
        return 0;
    return qFromBigEndian<quint16>(datagram.constData() + 5);
}

} // namespace zant::test
