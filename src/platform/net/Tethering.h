#pragma once

// Running copies of one program find each other on the local network and pass named texts, as
// the platform's app tethering did for the network configurator. A manager has an identifier (a
// GUID, new at every start) and one app profile of a group; only profiles of one group pair.
//
//  - autoConnect(): the manager listens for links, and sends a beacon (TetheringWire.h) at once
//    and every two seconds to the beacon port of every IPv4 broadcast address of the computer;
//  - a copy that hears a beacon of its group from a manager it has not paired with either opens
//    the link (the smaller identifier opens it: only one link per pair) or answers the beacon
//    straight to its sender, so that the other one opens it;
//  - both ends say hello with group and identifier; a hello of another group is closed without a
//    word. Once paired, the remote profile is listed in remoteProfiles() in pairing order until
//    the link goes;
//  - TetheringProfile::sendString() hands one named text to one paired profile.
//
// Everything happens on the thread the manager lives on (the window's): the events arrive
// through its event loop. Beacon targets and ports are settings, so that tests keep to loopback.

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace zant::net {

struct TetheringEndpoint
{
    QHostAddress address;
    quint16 port = 0;
};

struct TetheringSettings
{
    // The UDP port every copy hears beacons on (0: any free port, for tests).
    static constexpr quint16 DefaultBeaconPort = 40680;

    quint16 beaconPort = DefaultBeaconPort;
    // Where beacons go; empty: the beacon port on each IPv4 broadcast address of the computer's
    // interfaces that are up.
    QList<TetheringEndpoint> beaconTargets;
    // The address the beacon socket and the link listener are bound to.
    QHostAddress bindAddress = QHostAddress(QHostAddress::AnyIPv4);
    int beaconIntervalMs = 2000;
    // A link that has not said hello by then is closed.
    int helloTimeoutMs = 5000;
};

struct RemoteProfile
{
    QString managerIdentifier;
    QString group;
};

class TetheringProfile;

class TetheringManager : public QObject
{
    Q_OBJECT

public:
    explicit TetheringManager(QObject* parent = nullptr, TetheringSettings settings = {});
    ~TetheringManager() override;

    QString identifier() const;

    // Starts listening and beaconing (once; later calls do nothing). False when the beacon port
    // or the listener could not be bound: the copies then simply do not see each other.
    bool autoConnect();

    // The beacon port actually bound (the setting's, or the one chosen for 0); 0 before
    // autoConnect().
    quint16 beaconPort() const;

    // One entry per paired manager's profile, in the order they paired.
    QList<RemoteProfile> remoteProfiles() const;

signals:
    // This copy opened the link.
    void pairedFromLocal(const QString& managerIdentifier);
    // The other copy opened it.
    void pairedToRemote(const QString& managerIdentifier);

private:
    friend class TetheringProfile;
    class Private;
    std::unique_ptr<Private> d;
};

class TetheringProfile : public QObject
{
    Q_OBJECT

public:
    // The manager's one profile; the manager pairs only with profiles of this group.
    TetheringProfile(TetheringManager* manager, const QString& group, QObject* parent = nullptr);
    ~TetheringProfile() override;

    QString group() const;

    // Sends the named text to that one profile. Throws NetError when it is not paired (any more):
    // its copy ended, its link broke, or it never paired.
    void sendString(const RemoteProfile& profile, const QString& name, const QString& value);

signals:
    // Asked for every text that arrives, with the sending manager; *accept starts false and only
    // an accepted text is received.
    void acceptResource(const QString& fromManagerIdentifier, const QString& name, bool* accept);
    void resourceReceived(const QString& name, const QString& value);

private:
    friend class TetheringManager;
    QPointer<TetheringManager> manager_;
    QString group_;
};

} // namespace zant::net
