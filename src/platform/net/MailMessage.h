#pragma once

#include "platform/net/MimeWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <variant>
#include <vector>

namespace zant::net {

struct MailAddress
{
    QString name; // may be empty
    QString address;
};

struct MailText
{
    QString text;
    bool html = false;
};

// Body texts and attachments in the order the receiver sees them.
using MailPart = std::variant<MailText, MimeFile>;

enum class TextEncoding { QuotedPrintable, Base64 };

struct MailMessage
{
    MailAddress from;
    std::vector<MailAddress> to;
    std::vector<MailAddress> cc;
    QString subject;
    std::vector<MailPart> parts;
    TextEncoding textEncoding = TextEncoding::QuotedPrintable;
    QDateTime date;      // now when not set
    QByteArray boundary; // fixed only in tests; random otherwise

    void addText(const QString& text) { parts.emplace_back(MailText{text, false}); }
    void addHtml(const QString& html) { parts.emplace_back(MailText{html, true}); }
    void attach(const MimeFile& file) { parts.emplace_back(file); }
};

// The checked address, trimmed; empty when it is not a plain ASCII address of the form
// local@domain.
QString validMailAddress(const QString& address);

// The message as it travels (RFC 5322 and MIME): one text part alone, otherwise multipart/mixed.
// Empty on success, otherwise the message for the user.
QString composeMail(const MailMessage& message, QByteArray* wire);

} // namespace zant::net
