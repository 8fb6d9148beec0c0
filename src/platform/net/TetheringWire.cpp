/*
 * Turns beacons, hellos and named texts into bytes and back. The encoders build on putU16(),
 * putU32() and putText(), and framed() puts the length in front of what goes over TCP. On the way
 * in, FrameReader cuts the stream into payloads, kindOf() tells which decoder fits, and the
 * decoders read the fields through a Reader in the order they were written. A decoder returns
 * nothing unless the input is used up exactly, so a changed field order or size has to be made on
 * both sides.
 */
#include "platform/net/TetheringWire.h"

#include "platform/net/NetError.h"

#include <QtEndian>

namespace zant::net::wire {

namespace {

const QByteArray BeaconMagic = QByteArrayLiteral("ZTTB");
const QByteArray HelloMagic = QByteArrayLiteral("ZTTH");

void putU16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void putU32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// The length counts UTF-8 bytes, not characters: "ñ" is written as 00 00 00 02 C3 B1.
void putText(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    putU32(out, quint32(utf8.size()));
    out += utf8;
}

// Reads a payload front to back; any read past its end makes it bad for good.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && position_ == bytes_.size(); }

    QByteArray raw(qsizetype size)
    {
        // Compares with what is left instead of adding to the position, so a huge size cannot
        // overflow the sum.
        if (!ok_ || size < 0 || bytes_.size() - position_ < size) {
            ok_ = false;
            return {};
        }
        const QByteArray part = bytes_.mid(position_, size);
        position_ += size;
        return part;
    }

    quint8 u8()
    {
        const QByteArray b = raw(1);
        // After a failed read the array is empty, so ok_ is tested before its first byte is
        // touched.
        return ok_ ? quint8(b[0]) : 0;
    }

    quint16 u16()
    {
        const QByteArray b = raw(2);
        return ok_ ? qFromBigEndian<quint16>(b.constData()) : 0;
    }

    quint32 u32()
    {
        const QByteArray b = raw(4);
        return ok_ ? qFromBigEndian<quint32>(b.constData()) : 0;
    }

    QString text()
    {
        const quint32 size = u32();
        // Checked while still unsigned, before the cast: a length of 10 with 6 bytes left makes
        // the reader bad and nothing is copied.
        if (!ok_ || size > quint32(bytes_.size() - position_)) {
            ok_ = false;
            return {};
        }
        return QString::fromUtf8(raw(qsizetype(size)));
    }

private:
    // A reference, so the bytes must outlive the Reader.
    const QByteArray& bytes_;
    qsizetype position_ = 0;
    bool ok_ = true;
};

// The length does not count its own four bytes: a payload of 55 gives a frame of 59.
QByteArray framed(const QByteArray& payload)
{
    QByteArray frame;
    frame.reserve(payload.size() + 4);
    putU32(frame, quint32(payload.size()));
    return frame + payload;
}

} // namespace

QByteArray encodeBeacon(const Beacon& beacon)
{
    QByteArray out = BeaconMagic;
    out += char(Version);
    putU16(out, beacon.linkPort);
    putText(out, beacon.group);
    putText(out, beacon.identifier);
    return out;
}

std::optional<Beacon> decodeBeacon(const QByteArray& datagram)
{
    if (datagram.size() > MaxBeacon)
        return std::nullopt;
    Reader in(datagram);
    // Evaluated left to right, which is also the order of the bytes; swapping the operands would
    // read the wrong fields.
    if (in.raw(BeaconMagic.size()) != BeaconMagic || in.u8() != Version)
        return std::nullopt;
    Beacon beacon;
    beacon.linkPort = in.u16();
    beacon.group = in.text();
    beacon.identifier = in.text();
    // One check covers all the reads above, since a failed one keeps atEnd() false; it also
    // refuses trailing bytes. Port 0 could not be connected to. An empty group is allowed.
    if (!in.atEnd() || beacon.linkPort == 0 || beacon.identifier.isEmpty())
        return std::nullopt;
    return beacon;
}

QByteArray encodeHello(const Hello& hello)
{
    QByteArray payload(1, char(FrameKind::Hello));
    payload += HelloMagic;
    payload += char(Version);
    putText(payload, hello.group);
    putText(payload, hello.identifier);
    return framed(payload);
}

QByteArray encodeNamedText(const NamedText& text)
{
    QByteArray payload(1, char(FrameKind::NamedText));
    putText(payload, text.name);
    putText(payload, text.text);
    // Measured after encoding. The kind byte and two lengths take 9 bytes, which leaves 65527 for
    // name and text together.
    if (payload.size() > MaxFramePayload)
        throw NetError(QStringLiteral("El texto «%1» es demasiado grande para enviarse").arg(text.name));
    return framed(payload);
}

std::optional<FrameKind> kindOf(const QByteArray& payload)
{
    if (payload.isEmpty())
        return std::nullopt;
    // Any byte converts to the enum, so the value is compared with the known kinds before it is
    // returned.
    const auto kind = FrameKind(quint8(payload[0]));
    if (kind != FrameKind::Hello && kind != FrameKind::NamedText)
        return std::nullopt;
    return kind;
}

std::optional<Hello> decodeHello(const QByteArray& payload)
{
    Reader in(payload);
    if (in.u8() != quint8(FrameKind::Hello) || in.raw(HelloMagic.size()) != HelloMagic ||
        in.u8() != Version)
        return std::nullopt;
    Hello hello;
    hello.group = in.text();
    hello.identifier = in.text();
    if (!in.atEnd() || hello.identifier.isEmpty())
        return std::nullopt;
    return hello;
}

// Name and text may both be empty: the shortest valid payload is 9 bytes.
std::optional<NamedText> decodeNamedText(const QByteArray& payload)
{
    Reader in(payload);
    if (in.u8() != quint8(FrameKind::NamedText))
        return std::nullopt;
    NamedText text;
    text.name = in.text();
    text.text = in.text();
    if (!in.atEnd())
        return std::nullopt;
    return text;
}

// Call repeatedly until it stops returning Frame. *payload is written only in that case.
FrameReader::Result FrameReader::next(QByteArray* payload)
{
    if (buffer_.size() < 4)
        return Result::NeedMore;
    const quint32 size = qFromBigEndian<quint32>(buffer_.constData());
    // Judged from the length alone, so an oversized frame is refused without waiting for its
    // bytes.
    if (size > quint32(MaxFramePayload)) {
        buffer_.clear();
        return Result::TooLarge;
    }
    // The length stays in the buffer and is read again next time.
    if (buffer_.size() - 4 < qsizetype(size))
        return Result::NeedMore;
    *payload = buffer_.mid(4, qsizetype(size));
    // With 25 bytes buffered and a length of 10, 14 are removed and 11 stay for the next call.
    buffer_.remove(0, 4 + qsizetype(size));
    return Result::Frame;
}

} // namespace zant::net::wire
