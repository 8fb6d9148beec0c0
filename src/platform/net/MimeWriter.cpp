/*
 * Turns text, file content and header values into the ASCII-safe forms that MIME bodies and
 * headers need, and strings finished parts together between boundary lines. The encoders work on
 * UTF-8 bytes and first reduce line breaks to a single form. MultipartWriter only collects: each
 * addPart() appends to one buffer, and finish() returns that buffer plus the closing delimiter
 * without changing it. Callers encode a part's body themselves, because addPart() writes it as
 * given.
 */
#include "platform/net/MimeWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace zant::net {

namespace {

constexpr int MaxEncodedLine = 76;
// 40 bytes make 56 base64 characters: "Subject: " plus one encoded word stays within 78.
constexpr int EncodedWordBytes = 40;
// Longer plain values are encoded too, so that no header line passes the 998 limit of RFC 5322.
constexpr int MaxPlainHeaderText = 900;

QString withoutLineBreaks(const QString& text)
{
    QString flat = text;
    // The CR LF pair goes first so that it makes one blank, not two: "a\r\nb" becomes "a b".
    flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return flat;
}

bool isUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

QByteArray lfLines(const QByteArray& text)
{
    QByteArray normal = text;
    normal.replace("\r\n", "\n");
    normal.replace('\r', '\n');
    return normal;
}

QByteArray hexEscape(unsigned char byte)
{
    return '=' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
}

QByteArray encodeQuotedPrintableLine(const QByteArray& line)
{
    QByteArray out;
    int column = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        const bool last = i + 1 == line.size();
        const bool blank = byte == ' ' || byte == '\t';
        // A blank at the end of a line is escaped because mail transports may strip it: "a "
        // becomes "a=20".
        const bool literal = (byte >= 33 && byte <= 126 && byte != '=') || (blank && !last);
        const QByteArray token = literal ? QByteArray(1, char(byte)) : hexEscape(byte);
        // Keep room for the '=' of a soft line break.
        if (column + token.size() > MaxEncodedLine - 1) {
            // With 73 characters written, "=3D" would make 76 and leave no room for the mark, so
            // the line ends here at 74 and the escape stays whole on the next.
            out += "=\r\n";
            column = 0;
        }
        out += token;
        column += int(token.size());
    }
    return out;
}

} // namespace

QByteArray uniqueToken()
{
    quint32 random[4];
    QRandomGenerator::system()->fillRange(random);
    return QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex();
}

QString MimeFile::effectiveFileName() const
{
    return fileName.isEmpty() ? QFileInfo(path).fileName() : fileName;
}

QByteArray MimeFile::effectiveMimeType() const
{
    return mimeType.isEmpty() ? QByteArrayLiteral("application/octet-stream") : mimeType.toLatin1();
}

QString MimeFile::read(QByteArray* content) const
{
    // An empty path selects `data`; when both are set the file wins.
    if (path.isEmpty()) {
        *content = data;
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("No se pudo leer el archivo %1: %2").arg(path, file.errorString());
    *content = file.readAll();
    return {};
}

MultipartWriter::MultipartWriter(QByteArray boundary) : boundary_(std::move(boundary))
{
    if (boundary_.isEmpty()) {
        boundary_ = "zant_" + uniqueToken();
    }
}

void MultipartWriter::addPart(const QList<QByteArray>& headerLines, const QByteArray& body)
{
    body_ += "--" + boundary_ + "\r\n";
    for (const QByteArray& line : headerLines)
        body_ += line + "\r\n";
    // The empty line ends the part's headers. The CRLF after the body belongs to the delimiter
    // that follows, so the receiver does not count it as content.
    body_ += "\r\n" + body + "\r\n";
}

QByteArray MultipartWriter::finish() const
{
    return body_ + "--" + boundary_ + "--\r\n";
}

QByteArray crlfLines(const QByteArray& text)
{
    return lfLines(text).replace("\n", "\r\n");
}

QByteArray encodeQuotedPrintable(const QByteArray& text)
{
    QList<QByteArray> encoded;
    // Each line is encoded by itself so that its last blank is recognised. A final line break
    // yields an empty last item, and the join puts the break back.
    for (const QByteArray& line : lfLines(text).split('\n'))
        encoded.append(encodeQuotedPrintableLine(line));
    return encoded.join("\r\n");
}

QByteArray encodeBase64Lines(const QByteArray& data)
{
    const QByteArray base64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < base64.size(); i += MaxEncodedLine)
        out += base64.mid(i, MaxEncodedLine) + "\r\n";
    return out;
}

bool isPlainAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 126 || (c.unicode() < 32 && c != QLatin1Char('\t')))
            return false;
    }
    return true;
}

QByteArray encodeHeaderText(const QString& text)
{
    const QString flat = withoutLineBreaks(text);
    const QByteArray utf8 = flat.toUtf8();
    if (isPlainAscii(flat) && utf8.size() <= MaxPlainHeaderText)
        return utf8;
    QList<QByteArray> words;
    qsizetype start = 0;
    while (start < utf8.size()) {
        // The cut moves back while it falls inside a character: with a two-byte character at bytes
        // 39 and 40, the word ends at 39. Keeping at least one byte makes sure the loop advances.
        qsizetype end = qMin(start + EncodedWordBytes, utf8.size());
        // An encoded word must hold whole characters.
        while (end < utf8.size() && end > start + 1 && isUtf8Continuation(utf8[end]))
            --end;
        words.append("=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=");
        start = end;
    }
    // Decoders drop the white space between adjacent encoded words, so the fold adds nothing to
    // the text.
    return words.join("\r\n ");
}

QByteArray quoteHeaderString(const QByteArray& ascii)
{
    QByteArray quoted = ascii;
    // Backslashes must be doubled before quotes are escaped, or the ones added for the quotes
    // would be doubled too.
    quoted.replace('\\', "\\\\");
    quoted.replace('"', "\\\"");
    return '"' + quoted + '"';
}

} // namespace zant::net
