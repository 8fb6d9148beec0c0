/*
 * Takes raw MIME bytes apart into headers and body, and undoes the encodings used in each. parse()
 * only splits and unfolds; the accessors decode on demand from the stored headers and body.
 * parts() finds the boundary through parameter() and calls parse() on each piece, so nested
 * multiparts are read by calling parts() again on a part. Malformed input raises no error: what
 * cannot be decoded is kept or left out.
 */
#include "support/MimeReader.h"

#include <QRegularExpression>

namespace zant::test {

namespace {

// Accepts both letter cases; -1 marks a character that is not a hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

MimeEntity MimeEntity::parse(const QByteArray& raw)
{
    MimeEntity entity;
    // The first blank line ends the headers. Bare LF is tried only when no CRLF pair exists; with
    // neither, everything counts as headers and the body is empty.
    qsizetype headerEnd = raw.indexOf("\r\n\r\n");
    qsizetype separator = 4;
    if (headerEnd < 0) {
        headerEnd = raw.indexOf("\n\n");
        separator = 2;
    }
    const QByteArray head = headerEnd < 0 ? raw : raw.left(headerEnd);
    entity.body = headerEnd < 0 ? QByteArray() : raw.mid(headerEnd + separator);

    QList<QByteArray> unfolded;
    for (QByteArray line : head.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // A line starting with a space or tab continues the one before and keeps that whitespace:
        // "Subject: a" followed by " b" becomes "Subject: a b".
        if ((line.startsWith(' ') || line.startsWith('\t')) && !unfolded.isEmpty())
            unfolded.last() += line;
        else if (!line.isEmpty())
            unfolded.append(line);
    }
    for (const QByteArray& line : unfolded)
        entity.headers.addLine(line);
    return entity;
}

QString MimeEntity::text(const QByteArray& name) const
{
    return decodeEncodedWords(headers.value(name));
}

QByteArray MimeEntity::parameter(const QByteArray& name, const QByteArray& parameter) const
{
    const QList<QByteArray> pieces = headers.value(name).split(';');
    // Piece 0 is the main value, such as multipart/mixed, so the search starts at 1. compare() is
    // non-zero for a different name, which skips the piece.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QByteArray piece = pieces[i].trimmed();
        const qsizetype equals = piece.indexOf('=');
        if (equals < 0 || piece.left(equals).trimmed().compare(parameter, Qt::CaseInsensitive))
            continue;
        QByteArray value = piece.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2).replace("\\\"", "\"").replace("\\\\", "\\");
        return value;
    }
    return {};
}

QByteArray MimeEntity::mimeType() const
{
    return headers.value("Content-Type").split(';').first().trimmed().toLower();
}

QByteArray MimeEntity::decodedBody() const
{
    const QByteArray encoding = headers.value("Content-Transfer-Encoding").toLower();
    if (encoding == "base64")
        return QByteArray::fromBase64(body);
    if (encoding == "quoted-printable")
        return decodeQuotedPrintable(body);
    // Any other encoding, or none, leaves the body as it came.
    return body;
}

std::vector<MimeEntity> MimeEntity::parts() const
{
    std::vector<MimeEntity> found;
    const QByteArray boundary = parameter("Content-Type", "boundary");
    if (!mimeType().startsWith("multipart/") || boundary.isEmpty())
        return found;
    const QByteArray delimiter = "--" + boundary;
    // Text before the first delimiter is skipped. For boundary b and the body "--b\r\nX\r\n--b--",
    // start moves from 0 to 3 and then to 5, next is 6, and the part is "X"; start then becomes 8,
    // and the "--" found at 11 ends the loop.
    qsizetype start = body.indexOf(delimiter);
    while (start >= 0) {
        start += delimiter.size();
        if (body.mid(start, 2) == "--")
            break;
        start = body.indexOf('\n', start) + 1;
        // The CRLF before a delimiter belongs to the delimiter, not to the part.
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        // start is 0 when the delimiter line has no line end, because indexOf() gave -1. A part
        // with no delimiter after it is not returned.
        if (start <= 0 || next < 0)
            break;
        found.push_back(parse(body.mid(start, next - start)));
        start = next + 2;
    }
    return found;
}

QString decodeEncodedWords(const QByteArray& value)
{
    static const QRegularExpression word(QStringLiteral(R"(=\?([^?]+)\?([BbQq])\?([^?]*)\?=)"));
    static const QRegularExpression gapBetweenWords(QStringLiteral(R"((\?=)\s+(=\?))"));
    // Whitespace between two adjacent encoded words only separates them and is not text, so it
    // goes before decoding: "=?UTF-8?Q?a_b?= =?UTF-8?B?Yw==?=" gives "a bc".
    QString text = QString::fromUtf8(value).replace(gapBetweenWords, QStringLiteral("\\1\\2"));
    QString decoded;
    qsizetype last = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        decoded += text.mid(last, match.capturedStart() - last);
        const QByteArray payload = match.captured(3).toLatin1();
        QByteArray bytes;
        if (match.captured(2).compare(QLatin1String("B"), Qt::CaseInsensitive) == 0)
            bytes = QByteArray::fromBase64(payload);
        else
            bytes = decodeQuotedPrintable(QByteArray(payload).replace('_', ' '));
        decoded += QString::fromUtf8(bytes);
        last = match.capturedEnd();
    }
    return decoded + text.mid(last);
}

QByteArray decodeQuotedPrintable(const QByteArray& encoded)
{
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c != '=') {
            out += c;
            continue;
        }
        // An equals sign at a line end is a soft break: both it and the line end vanish from the
        // output.
        if (encoded.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else if (encoded.mid(i + 1, 1) == "\n") {
            i += 1;
        } else if (i + 2 < encoded.size() && hexValue(encoded[i + 1]) >= 0 &&
                   hexValue(encoded[i + 2]) >= 0) {
            // For "=3D" this is 3 * 16 + 13 = 61, the equals sign itself.
            out += char(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2]));
            i += 2;
        } else {
            // An equals sign without two hex digits after it is kept as plain text.
            out += c;
        }
    }
    return out;
}

} // namespace zant::test
