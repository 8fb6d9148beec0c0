#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zant::net {

// A file that travels in a MIME body: an e-mail attachment or a file field of a form. The
// content is either given in `data` or read from `path` when the message is built.
struct MimeFile
{
    QString fileName; // the name the receiver sees; the file name of `path` when empty
    QString mimeType; // application/octet-stream when empty
    QByteArray data;
    QString path;

    QString effectiveFileName() const;
    QByteArray effectiveMimeType() const;
    // Empty on success, otherwise the message for the user; `content` receives the bytes.
    QString read(QByteArray* content) const;
};

// A multipart body (RFC 2046). Parts are written in the order they are added.
class MultipartWriter
{
public:
    // A random boundary when none is given; tests give a fixed one to compare whole messages.
    explicit MultipartWriter(QByteArray boundary = {});

    const QByteArray& boundary() const { return boundary_; }
    void addPart(const QList<QByteArray>& headerLines, const QByteArray& body);
    // The body with its closing delimiter.
    QByteArray finish() const;

private:
    QByteArray boundary_;
    QByteArray body_;
};

// Every line break (CR LF, LF or a lone CR) made CR LF.
QByteArray crlfLines(const QByteArray& text);

// Text with its line breaks made CRLF, in quoted-printable lines of at most 76 characters.
QByteArray encodeQuotedPrintable(const QByteArray& text);

// Base64 in lines of 76 characters, each ended by CRLF.
QByteArray encodeBase64Lines(const QByteArray& data);

// A header value: plain ASCII stays as it is, anything else becomes RFC 2047 UTF-8 base64
// encoded words folded over several lines. Line breaks in the text become blanks, so a value
// can never start a header of its own.
QByteArray encodeHeaderText(const QString& text);

// A quoted-string of RFC 5322, for display names and MIME parameters that are plain ASCII.
QByteArray quoteHeaderString(const QByteArray& ascii);

bool isPlainAscii(const QString& text);

// 128 random bits in hex, for boundaries and message ids.
QByteArray uniqueToken();

} // namespace zant::net
