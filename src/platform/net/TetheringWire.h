#pragma once

// What running copies of a program say to each other on the local network (Tethering.h):
//  - a beacon, one UDP datagram: "ZTTB", version, the link port (16 bits), the profile group and
//    the manager's identifier;
//  - on the TCP link, frames: a 32-bit length and that many bytes (at most MaxFramePayload), the
//    first of them the frame's kind: a hello ("ZTTH", version, group, identifier) or a named
//    text.
// Numbers are big-endian; a text is its UTF-8 length (32 bits) and its bytes.

#include <QByteArray>
#include <QString>

#include <optional>

namespace zant::net::wire {

inline constexpr quint8 Version = 1;
inline constexpr qsizetype MaxFramePayload = 64 * 1024;
// Beacons are small; anything larger on the beacon port is not one of ours.
inline constexpr qsizetype MaxBeacon = 1024;

struct Beacon
{
    QString group;
    QString identifier;
    quint16 linkPort = 0;
};

struct Hello
{
    QString group;
    QString identifier;
};

struct NamedText
{
    QString name;
    QString text;
};

QByteArray encodeBeacon(const Beacon& beacon);
// Nothing for a datagram that is not a whole beacon of this version.
std::optional<Beacon> decodeBeacon(const QByteArray& datagram);

// Whole frames, length first. encodeNamedText throws NetError when the frame would be larger than
// a peer accepts.
QByteArray encodeHello(const Hello& hello);
QByteArray encodeNamedText(const NamedText& text);

enum class FrameKind : quint8 { Hello = 1, NamedText = 2 };

// A frame's payload, read: nothing when it is not a whole frame of that kind.
std::optional<Hello> decodeHello(const QByteArray& payload);
std::optional<NamedText> decodeNamedText(const QByteArray& payload);
std::optional<FrameKind> kindOf(const QByteArray& payload);

// Cuts one link's byte stream into frame payloads.
class FrameReader
{
public:
    enum class Result { NeedMore, Frame, TooLarge };

    void append(const QByteArray& bytes) { buffer_ += bytes; }
    // The next whole frame's payload into *payload. TooLarge: the peer announced a frame larger
    // than MaxFramePayload; the link is to be closed (nothing of it is kept).
    Result next(QByteArray* payload);

private:
    QByteArray buffer_;
};

} // namespace zant::net::wire
