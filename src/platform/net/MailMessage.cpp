/*
 * Turns a mail message into the bytes to be sent. composeMail() checks the addresses, encodes each
 * part into an Entity, writes the message headers and then either joins a lone text directly to
 * them or wraps the parts in multipart/mixed. Errors come back as text, and the output is assigned
 * only after every part has been read. The helpers that write addresses depend on that first
 * check, because they report no errors themselves.
 */
#include "platform/net/MailMessage.h"

#include <QLocale>

namespace zant::net {

namespace {

// RFC 5322 dates carry English names whatever the workstation's language.
QByteArray mailDate(const QDateTime& when)
{
    // An offset of -19800 seconds is -330 minutes: the sign is taken from it, and 330 gives 05 and
    // 30, so the text ends in "-0530". Dividing the absolute value keeps a second minus sign out
    // of the digits.
    const int offsetMinutes = when.offsetFromUtc() / 60;
    const int absolute = qAbs(offsetMinutes);
    return (QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) +
            QStringLiteral("%1%2%3")
                .arg(offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                .arg(absolute / 60, 2, 10, QLatin1Char('0'))
                .arg(absolute % 60, 2, 10, QLatin1Char('0')))
        .toLatin1();
}

// Tells whether a name can stand without quotes. Spaces are accepted, so "Ventas Sur" goes as it
// is, while the comma in "Ventas, Sur" makes displayName() quote it.
bool isAtomText(const QByteArray& text)
{
    for (const char c : text) {
        if (!QChar::isLetterOrNumber(uchar(c)) && !QByteArray("!#$%&'*+-/=?^_`{|}~ ").contains(c))
            return false;
    }
    return true;
}

QByteArray displayName(const QString& name)
{
    // Line breaks and runs of spaces become single spaces, so a name cannot break the header line.
    const QString flat = name.simplified();
    if (!isPlainAscii(flat))
        return encodeHeaderText(flat);
    const QByteArray ascii = flat.toLatin1();
    return isAtomText(ascii) ? ascii : quoteHeaderString(ascii);
}

QByteArray mailbox(const MailAddress& address)
{
    const QByteArray spec = validMailAddress(address.address).toLatin1();
    if (address.name.trimmed().isEmpty())
        return spec;
    return displayName(address.name) + " <" + spec + ">";
}

QByteArray mailboxList(const std::vector<MailAddress>& addresses)
{
    QList<QByteArray> boxes;
    for (const MailAddress& address : addresses)
        boxes.append(mailbox(address));
    // A line break followed by a space continues the same header, which puts each address on its
    // own line.
    return boxes.join(",\r\n ");
}

// A MIME parameter value: a quoted string, holding one encoded word when the text is not ASCII.
QByteArray parameterValue(const QString& text)
{
    const QString flat = text.simplified();
    if (isPlainAscii(flat))
        return quoteHeaderString(flat.toLatin1());
    // "año.pdf" becomes "=?UTF-8?B?YcOxby5wZGY=?=" inside quotes. Base64 contains no quotes or
    // backslashes, so nothing needs escaping.
    return "\"=?UTF-8?B?" + flat.toUtf8().toBase64() + "?=\"";
}

// The text from "@" on follows the token, so the caller must pass an address that has already been
// validated.
QByteArray messageId(const QString& fromAddress)
{
    return '<' + uniqueToken() + fromAddress.mid(fromAddress.indexOf('@')).toLatin1() + '>';
}

// One MIME part ready to write: header lines without their line ends, and a body already in its
// transfer encoding.
struct Entity
{
    QList<QByteArray> headers;
    QByteArray body;
};

Entity textEntity(const MailText& text, TextEncoding encoding)
{
    const QByteArray type = text.html ? "text/html" : "text/plain";
    // Line ends become CRLF before encoding, because Base64 would otherwise hide the bare ones
    // from any later correction.
    const QByteArray utf8 = crlfLines(text.text.toUtf8());
    if (encoding == TextEncoding::Base64)
        return {{"Content-Type: " + type + "; charset=UTF-8", "Content-Transfer-Encoding: base64"},
                encodeBase64Lines(utf8)};
    return {{"Content-Type: " + type + "; charset=UTF-8",
             "Content-Transfer-Encoding: quoted-printable"},
            encodeQuotedPrintable(utf8)};
}

// Reads the whole file into memory. On failure it returns the error and leaves the entity
// untouched.
QString fileEntity(const MimeFile& file, Entity* entity)
{
    QByteArray content;
    if (const QString error = file.read(&content); !error.isEmpty())
        return error;
    const QByteArray name = parameterValue(file.effectiveFileName());
    entity->headers = {"Content-Type: " + file.effectiveMimeType() + "; name=" + name,
                       "Content-Transfer-Encoding: base64",
                       "Content-Disposition: attachment; filename=" + name};
    entity->body = encodeBase64Lines(content);
    return {};
}

QString checkAddresses(const MailMessage& message)
{
    const auto invalid = [](const QString& address) {
        return QStringLiteral("La dirección de correo \"%1\" no es válida.").arg(address);
    };
    if (validMailAddress(message.from.address).isEmpty())
        return invalid(message.from.address);
    // Recipients in Cc alone are enough.
    if (message.to.empty() && message.cc.empty())
        return QStringLiteral("El correo no tiene destinatarios.");
    for (const auto* list : {&message.to, &message.cc}) {
        for (const MailAddress& address : *list) {
            if (validMailAddress(address.address).isEmpty())
                return invalid(address.address);
        }
    }
    return {};
}

} // namespace

// Returns the trimmed address, or an empty text when it is not valid. There must be exactly one
// "@" with something on both sides: " a@b " gives "a@b", while "@b", "a@" and "a@b@c" give
// nothing. The domain needs no dot.
QString validMailAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    const qsizetype at = trimmed.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == trimmed.size() - 1 || trimmed.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return {};
    for (const QChar c : trimmed) {
        // Only the codes 33 to 126 pass, less the characters with a meaning in address headers, so
        // the result converts to Latin-1 without loss.
        if (c.unicode() <= 32 || c.unicode() >= 127 || QStringLiteral("<>()[],;:\\\"").contains(c))
            return {};
    }
    return trimmed;
}

QString composeMail(const MailMessage& message, QByteArray* wire)
{
    if (const QString error = checkAddresses(message); !error.isEmpty())
        return error;

    std::vector<Entity> entities;
    for (const MailPart& part : message.parts) {
        Entity entity;
        if (const auto* text = std::get_if<MailText>(&part)) {
            entity = textEntity(*text, message.textEncoding);
        } else if (const QString error = fileEntity(std::get<MimeFile>(part), &entity);
                   !error.isEmpty()) {
            return error;
        }
        entities.push_back(entity);
    }
    // A message without parts goes out as one empty text, which also makes the front() below
    // valid.
    if (entities.empty())
        entities.push_back(textEntity(MailText{}, message.textEncoding));

    const QDateTime date = message.date.isValid() ? message.date : QDateTime::currentDateTime();
    QList<QByteArray> headers = {"Date: " + mailDate(date), "From: " + mailbox(message.from)};
    if (!message.to.empty())
        headers.append("To: " + mailboxList(message.to));
    if (!message.cc.empty())
        headers.append("Cc: " + mailboxList(message.cc));
    headers.append("Subject: " + encodeHeaderText(message.subject));
    headers.append("Message-ID: " + messageId(validMailAddress(message.from.address)));
    headers.append("MIME-Version: 1.0");

    Entity top = entities.front();
    // A single file is wrapped too, so that it travels as an attachment and not as the message
    // itself. One text stays unwrapped; a text and a file make two parts.
    const bool fileAlone =
        !message.parts.empty() && std::holds_alternative<MimeFile>(message.parts[0]);
    if (entities.size() > 1 || fileAlone) {
        MultipartWriter writer(message.boundary);
        for (const Entity& entity : entities)
            writer.addPart(entity.headers, entity.body);
        top = {{"Content-Type: multipart/mixed; boundary=\"" + writer.boundary() + "\""},
               writer.finish()};
    }
    *wire = (headers + top.headers).join("\r\n") + "\r\n\r\n" + top.body;
    // A body may end without a line break, an empty one for instance; the finished mail always
    // ends with one.
    if (!wire->endsWith("\r\n"))
        *wire += "\r\n";
    return {};
}

} // namespace zant::net
