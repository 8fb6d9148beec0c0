#pragma once

// Discovery on loopback (platform/net/Tethering.h): the settings that keep copies of a test on
// 127.0.0.1, each on a beacon port of its own and beaconing to all of them, and a peer written by
// hand that says on the wire what a copy of the program never would (another group, a frame too
// large, a text with line breaks). Its encoding is its own, so that it also checks the program's.

#include "platform/net/Tethering.h"

#include <QByteArray>
#include <QList>
#include <QNetworkDatagram>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <memory>
#include <vector>

namespace zant::test {

// `count` UDP ports of 127.0.0.1 free a moment ago.
QList<quint16> FreeUdpPorts(int count);

// Copy `index` of those whose beacon ports are `ports`: bound to 127.0.0.1, beacons to every
// port of the list, beacons every `intervalMs`.
net::TetheringSettings LoopbackTethering(const QList<quint16>& ports, int index, int intervalMs = 2000);

// The settings as the arguments of a child process carry them, and back.
QStringList TetheringArguments(const QList<quint16>& ports, int index);
net::TetheringSettings TetheringFromArguments(const QStringList& arguments, int first);

class FakeTetheringPeer
{
public:
    FakeTetheringPeer();

    quint16 beaconPort() const { return udp_.localPort(); }

    // Datagrams and frames as the protocol writes them.
    static QByteArray beacon(const QString& group, const QString& identifier, quint16 linkPort);
    static QByteArray hello(const QString& group, const QString& identifier);
    static QByteArray namedText(const QString& name, const QString& text);
    // A frame's header announcing `size` payload bytes.
    static QByteArray frameHeader(quint32 size);

    void sendBeacon(quint16 toPort, const QString& group, const QString& identifier);
    // The datagrams heard so far (answers to our beacons).
    QList<QNetworkDatagram> takeDatagrams();

    // A link to a copy's listener; the socket belongs to the peer.
    QTcpSocket* connectTo(quint16 linkPort);
    // Links the copies opened to the peer's listener (it listens on `linkPort()`).
    quint16 linkPort() const { return server_.serverPort(); }
    QTcpSocket* nextIncoming();

private:
    QUdpSocket udp_;
    QTcpServer server_;
    std::vector<std::unique_ptr<QTcpSocket>> sockets_;
};

// The link port a copy's beacon names (read by hand from the datagram); 0 when it is no beacon.
quint16 LinkPortOfBeacon(const QByteArray& datagram);

} // namespace zant::test
