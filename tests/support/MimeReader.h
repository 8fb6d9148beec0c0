#pragma once

#include "platform/net/HttpHeaders.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace zant::test {

// A reader of MIME entities for the fakes: mail messages and form bodies as a receiver sees
// them. Written apart from the writer on purpose, so that tests check what goes over the wire.
struct MimeEntity
{
    net::HttpHeaders headers;
    QByteArray body; // still transfer-encoded

    static MimeEntity parse(const QByteArray& raw);

    // A header with RFC 2047 encoded words decoded.
    QString text(const QByteArray& name) const;
    // A parameter of a structured header, e.g. ("Content-Type", "boundary"); quotes removed.
    QByteArray parameter(const QByteArray& name, const QByteArray& parameter) const;
    QByteArray mimeType() const; // lower case, without parameters
    // The body with its Content-Transfer-Encoding undone.
    QByteArray decodedBody() const;
    // The parts of a multipart entity; none otherwise.
    std::vector<MimeEntity> parts() const;
};

QString decodeEncodedWords(const QByteArray& value);
QByteArray decodeQuotedPrintable(const QByteArray& encoded);

} // namespace zant::test
