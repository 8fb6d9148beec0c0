/*
 * Finds other copies over UDP and exchanges framed messages with them over TCP. A timer sends
 * beacons; readBeacons() compares identifiers to settle which end opens the link. open() or
 * accept() stores a Link, watch() wires its socket, and readLink() passes the received bytes
 * through the link's FrameReader to frame(), which wants a hello first and named texts afterwards.
 * The Links are owned by `links`, while `pairingOrder` and the socket handlers hold bare pointers
 * to them, so close() takes a link out of both lists. Signal handlers may close a link or delete
 * the manager, which is why frame() and hello() report whether the link is still there.
 */
#include "platform/net/Tethering.h"

#include "platform/net/NetError.h"
#include "platform/net/TetheringWire.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QUuid>

#include <cerrno>
#include <sys/socket.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zant::net {

namespace {

// What one link may hold unread: a whole frame and some of the next.
constexpr qint64 LinkReadBuffer = 4 * wire::MaxFramePayload;

QString notPaired(const QString& managerIdentifier)
{
    return QStringLiteral("El equipo %1 ya no está enlazado").arg(managerIdentifier);
}

// One TCP connection and how far it has got. It does not own its socket: close() and shutdown()
// dispose of that separately.
struct Link
{
    QTcpSocket* socket = nullptr;
    bool outgoing = false;
    QString expectedIdentifier; // of the manager an outgoing link was opened to
    QString remoteIdentifier;   // once it said hello
    QString remoteGroup;
    // Set by hello() once the peer's hello fits; from then on frame() takes named texts and no
    // further hello.
    bool paired = false;
    // Keeps the bytes of an unfinished frame between two readyRead signals.
    wire::FrameReader reader;
};

} // namespace

class TetheringManager::Private
{
public:
    Private(TetheringManager* owner, TetheringSettings s)
        : q(owner)
        , settings(std::move(s))
        , identifier(QUuid::createUuid().toString(QUuid::WithBraces).toUpper())
    {
    }

    TetheringManager* q;
    TetheringSettings settings;
    // Both ends order the pair by comparing these strings, so they are all put in upper case.
    QString identifier;
    QPointer<TetheringProfile> profile;
    // This, the server and the timer stay null until autoConnect() has bound both sockets.
    QUdpSocket* udp = nullptr;
    QTcpServer* server = nullptr;
    QTimer* beaconTimer = nullptr;
    std::vector<std::unique_ptr<Link>> links;
    // Borrowed from `links`, paired ones only; an entry has to go before its Link is destroyed.
    std::vector<Link*> pairingOrder;
    bool started = false;

    // Read anew at each use: a profile created after autoConnect() shows in the next beacon.
    // Without a profile the group is empty.
    QString group() const { return profile ? profile->group() : QString(); }

    // Compares addresses without following the pointer, so it may be asked about a link that
    // close() has already destroyed.
    bool holds(const Link* link) const
    {
        return std::any_of(links.begin(), links.end(), [link](const auto& l) { return l.get() == link; });
    }

    // Paired, or a link to it is being opened.
    bool knows(const QString& id) const
    {
        // An incoming link that has not said hello has an empty remoteIdentifier and matches no
        // real identifier. An outgoing one counts from the moment it is opened, so repeated
        // beacons do not open a second link.
        return std::any_of(links.begin(), links.end(), [&id](const auto& l) {
            return l->remoteIdentifier == id || (l->outgoing && l->expectedIdentifier == id);
        });
    }

    Link* pairedLink(const QString& id) const
    {
        for (Link* link : pairingOrder)
            if (link->remoteIdentifier == id)
                return link;
        return nullptr;
    }

    QList<TetheringEndpoint> beaconTargets() const
    {
        // Targets from the settings replace the interface search altogether.
        if (!settings.beaconTargets.isEmpty())
            return settings.beaconTargets;
        QList<TetheringEndpoint> targets;
        for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
            const auto flags = interface.flags();
            if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::CanBroadcast) ||
                flags.testFlag(QNetworkInterface::IsLoopBack))
                continue;
            // The port actually bound is used rather than the setting, which may be 0.
            for (const QNetworkAddressEntry& entry : interface.addressEntries())
                if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.broadcast().isNull())
                    targets.append({entry.broadcast(), udp->localPort()});
        }
        return targets;
    }

    QByteArray ownBeacon() const { return wire::encodeBeacon({group(), identifier, server->serverPort()}); }

    void sendBeacons()
    {
        const QByteArray beacon = ownBeacon();
        for (const TetheringEndpoint& target : beaconTargets())
            udp->writeDatagram(beacon, target.address, target.port);
    }

    void readBeacons()
    {
        while (udp->hasPendingDatagrams()) {
            // One byte more than a beacon may have: a datagram of 1500 bytes is cut to 1025, which
            // decodeBeacon() still sees as too large. Cut to 1024, it could pass for one of
            // allowed size.
            const QNetworkDatagram datagram = udp->receiveDatagram(wire::MaxBeacon + 1);
            const auto beacon = wire::decodeBeacon(datagram.data());
            // Our own broadcast comes back to this socket too, hence the check against our
            // identifier.
            if (!beacon || beacon->identifier == identifier || beacon->group != group() ||
                knows(beacon->identifier))
                continue;
            // Both ends compare the same two strings and get opposite answers, so one opens and
            // the other replies. With "{1…}" and "{A…}", the first opens; the second sends its
            // beacon back, which tells the first its link port without waiting for the next
            // broadcast.
            if (identifier < beacon->identifier)
                open(datagram.senderAddress(), beacon->linkPort, beacon->identifier);
            else
                udp->writeDatagram(ownBeacon(), datagram.senderAddress(), quint16(datagram.senderPort()));
        }
    }

    // Starts a link to a manager heard in a beacon. The Link is stored and watched before
    // connecting, because close() acts only on links it finds in the list, and a failed connection
    // must reach it.
    void open(const QHostAddress& address, quint16 port, const QString& id)
    {
        auto link = std::make_unique<Link>();
        link->outgoing = true;
        link->expectedIdentifier = id;
        link->socket = new QTcpSocket(q);
        Link* raw = link.get();
        links.push_back(std::move(link));
        watch(raw);
        // The opener speaks first; the accepting end answers from hello().
        QObject::connect(raw->socket, &QTcpSocket::connected, raw->socket, [this, raw] {
            raw->socket->write(wire::encodeHello({group(), identifier}));
        });
        raw->socket->connectToHost(address, port);
    }

    void accept()
    {
        // One newConnection signal may stand for several waiting connections, so the queue is
        // emptied.
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            auto link = std::make_unique<Link>();
            link->socket = socket;
            Link* raw = link.get();
            links.push_back(std::move(link));
            watch(raw);
            // Bytes that came with the connection were not announced by readyRead.
            if (socket->bytesAvailable() > 0)
                readLink(raw);
        }
    }

    void watch(Link* link)
    {
        QTcpSocket* socket = link->socket;
        // Caps what the socket itself holds; the bytes of an unfinished frame wait in the link's
        // reader instead.
        socket->setReadBufferSize(LinkReadBuffer);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, link] { readLink(link); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, link] { close(link); });
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [this, link] { close(link); });
        // The time runs from here, so for an outgoing link it covers connecting as well as the
        // hello.
        QTimer::singleShot(settings.helloTimeoutMs, socket, [this, link] {
            if (!link->paired)
                close(link);
        });
    }

    // Drops a link and its socket; a link no longer in the list is ignored, so a repeated call
    // does nothing. The Link is destroyed on return, and the caller must not use the pointer
    // afterwards.
    void close(Link* link)
    {
        const auto found = std::find_if(links.begin(), links.end(), [link](const auto& l) { return l.get() == link; });
        if (found == links.end())
            return;
        std::unique_ptr<Link> owned = std::move(*found);
        links.erase(found);
        pairingOrder.erase(std::remove(pairingOrder.begin(), pairingOrder.end(), link), pairingOrder.end());
        QTcpSocket* socket = owned->socket;
        // Disconnected before abort(), whose own signals would otherwise call close() again.
        socket->disconnect();
        socket->abort();
        // Deleted later because close() may be running inside one of this socket's signals.
        socket->deleteLater();
    }

    // Handles every whole frame that has arrived, as one read may bring several or only part of
    // one. After frame() returns false the link must not be touched, so the loop ends at once.
    void readLink(Link* link)
    {
        link->reader.append(link->socket->readAll());
        QByteArray payload;
        for (;;) {
            switch (link->reader.next(&payload)) {
            case wire::FrameReader::Result::NeedMore:
                return;
            case wire::FrameReader::Result::TooLarge:
                close(link);
                return;
            case wire::FrameReader::Result::Frame:
                if (!frame(link, payload))
                    return;
                break;
            }
        }
    }

    // False when the link (or the whole manager, closed by a handler) is gone.
    bool frame(Link* link, const QByteArray& payload)
    {
        const auto kind = wire::kindOf(payload);
        // Before pairing only a hello is accepted; anything else ends the link.
        if (!link->paired) {
            if (kind == wire::FrameKind::Hello)
                return hello(link, payload);
            close(link);
            return false;
        }
        // A second hello, an unknown kind and a malformed text all give nothing here and close the
        // link.
        const auto text = kind == wire::FrameKind::NamedText ? wire::decodeNamedText(payload) : std::nullopt;
        if (!text) {
            close(link);
            return false;
        }
        const QPointer<TetheringManager> alive = q;
        const QPointer<TetheringProfile> receiver = profile;
        // With no profile the text is dropped, but the link stays.
        if (!receiver)
            return true;
        bool accepted = false;
        // The answer is read as soon as emit returns, so the receiver has to be connected
        // directly; a queued slot would answer too late.
        emit receiver->acceptResource(link->remoteIdentifier, text->name, &accepted);
        // `alive` comes first: holds() reads this object, which goes with the manager.
        if (alive && receiver && accepted && holds(link))
            emit receiver->resourceReceived(text->name, text->text);
        return alive && holds(link);
    }

    // Checks the peer's hello and pairs the link. The accepting end pairs first and replies; the
    // opener pairs when that reply arrives.
    bool hello(Link* link, const QByteArray& payload)
    {
        const auto said = wire::decodeHello(payload);
        // An outgoing link already makes knows() true for its own peer, so it is checked against
        // the expected identifier instead. For an incoming link knows() turns away a second link
        // to the same manager.
        const bool fits = said && said->group == group() && said->identifier != identifier &&
                          (link->outgoing ? said->identifier == link->expectedIdentifier : !knows(said->identifier));
        if (!fits) {
            close(link);
            return false;
        }
        link->remoteIdentifier = said->identifier;
        link->remoteGroup = said->group;
        // Written before the signal below: a text sent by a handler must follow the hello, or the
        // unpaired peer would close the link.
        if (!link->outgoing)
            link->socket->write(wire::encodeHello({group(), identifier}));
        link->paired = true;
        // Listed before the signal, so a handler already finds the peer in remoteProfiles() and
        // can send to it.
        pairingOrder.push_back(link);
        const QPointer<TetheringManager> alive = q;
        if (link->outgoing)
            emit q->pairedFromLocal(said->identifier);
        else
            emit q->pairedToRemote(said->identifier);
        return alive && holds(link);
    }

    // The peer's end may be closed although no event has said so yet (the copy was killed a
    // moment ago): what the socket holds unread tells.
    static bool stillOpen(QTcpSocket* socket)
    {
        if (socket->state() != QAbstractSocket::ConnectedState)
            return false;
        char byte = 0;
        // Looks at one byte without taking it or waiting. 0 means the peer has ended its side, 1
        // that data is waiting, and -1 with EAGAIN that the link is open but idle; an error such
        // as ECONNRESET counts as closed.
        const ssize_t peeked = ::recv(int(socket->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (peeked == 0)
            return false;
        return peeked > 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }

    void shutdown()
    {
        for (const auto& link : links) {
            // Disconnected first, since a signal during deletion would reach close() and change
            // `links` in the middle of this loop.
            link->socket->disconnect();
            delete link->socket;
        }
        links.clear();
        pairingOrder.clear();
        // These three are children of the manager and outlive this object, which is destroyed
        // before QObject deletes the children. Their handlers use it, so they are cut off here;
        // the pointers are null if autoConnect() did not succeed.
        for (QObject* o : {static_cast<QObject*>(udp), static_cast<QObject*>(server),
                           static_cast<QObject*>(beaconTimer)})
            if (o)
                o->disconnect();
    }
};

TetheringManager::TetheringManager(QObject* parent, TetheringSettings settings)
    : QObject(parent)
    , d(std::make_unique<Private>(this, std::move(settings)))
{
}

TetheringManager::~TetheringManager()
{
    d->shutdown();
}

QString TetheringManager::identifier() const
{
    return d->identifier;
}

bool TetheringManager::autoConnect()
{
    if (d->started)
        return d->udp != nullptr;
    // Set before binding, so a failed first call is final: later calls return false without trying
    // again.
    d->started = true;
    auto* udp = new QUdpSocket(this);
    auto* server = new QTcpServer(this);
    // Sharing the address lets several copies on one computer hear the same beacon port. The link
    // listener takes any free port, which the beacon then announces.
    if (!udp->bind(d->settings.bindAddress, d->settings.beaconPort,
                   QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint) ||
        !server->listen(d->settings.bindAddress, 0)) {
        delete udp;
        delete server;
        return false;
    }
    // Stored only once both are bound, so ownBeacon() can use the server unchecked.
    d->udp = udp;
    d->server = server;
    connect(udp, &QUdpSocket::readyRead, this, [this] { d->readBeacons(); });
    connect(server, &QTcpServer::newConnection, this, [this] { d->accept(); });
    d->beaconTimer = new QTimer(this);
    d->beaconTimer->setInterval(d->settings.beaconIntervalMs);
    connect(d->beaconTimer, &QTimer::timeout, this, [this] { d->sendBeacons(); });
    d->beaconTimer->start();
    // The timer first fires after a whole interval; this makes the copy known at once.
    d->sendBeacons();
    return true;
}

quint16 TetheringManager::beaconPort() const
{
    return d->udp ? d->udp->localPort() : 0;
}

QList<RemoteProfile> TetheringManager::remoteProfiles() const
{
    QList<RemoteProfile> profiles;
    for (const Link* link : d->pairingOrder)
        profiles.append({link->remoteIdentifier, link->remoteGroup});
    return profiles;
}

TetheringProfile::TetheringProfile(TetheringManager* manager, const QString& group, QObject* parent)
    : QObject(parent)
    , manager_(manager)
    , group_(group)
{
    // The latest profile created takes the place of an earlier one. The manager must not be null
    // here, and its QPointer clears itself when the profile is destroyed.
    manager->d->profile = this;
}

TetheringProfile::~TetheringProfile() = default;

QString TetheringProfile::group() const
{
    return group_;
}

// Returning means the text was handed to the socket, not that the peer has received or accepted
// it.
void TetheringProfile::sendString(const RemoteProfile& profile, const QString& name, const QString& value)
{
    if (!manager_)
        throw NetError(notPaired(profile.managerIdentifier));
    TetheringManager::Private& d = *manager_->d;
    Link* link = d.pairedLink(profile.managerIdentifier);
    if (!link)
        throw NetError(notPaired(profile.managerIdentifier));
    // Encoded before the link is examined: a text that is too large throws here and leaves the
    // link as it was.
    const QByteArray frame = wire::encodeNamedText({name, value});
    if (!TetheringManager::Private::stillOpen(link->socket)) {
        d.close(link);
        throw NetError(notPaired(profile.managerIdentifier));
    }
    link->socket->write(frame);
}

} // namespace zant::net
