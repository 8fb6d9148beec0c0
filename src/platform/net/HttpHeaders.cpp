/*
 * Keeps header fields in a plain list that is searched from the front. Duplicates stay as separate
 * entries, so a repeated field such as Set-Cookie loses nothing.
 */
#include "platform/net/HttpHeaders.h"

namespace zant::net {

namespace {

bool sameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void HttpHeaders::add(const QByteArray& name, const QByteArray& value)
{
    entries_.push_back({name.trimmed(), value.trimmed()});
}

bool HttpHeaders::addLine(const QByteArray& line)
{
    // Only the first colon separates, so "Location: a:b" has the value "a:b". A blank line or ":
    // x" has no name and adds nothing.
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0 || line.left(colon).trimmed().isEmpty())
        return false;
    add(line.left(colon), line.mid(colon + 1));
    return true;
}

bool HttpHeaders::contains(const QByteArray& name) const
{
    for (const HttpHeader& header : entries_) {
        if (sameName(header.name, name))
            return true;
    }
    return false;
}

QByteArray HttpHeaders::value(const QByteArray& name) const
{
    // Returns an empty value both for a missing field and for one sent empty; contains() tells
    // them apart.
    for (const HttpHeader& header : entries_) {
        if (sameName(header.name, name))
            return header.value;
    }
    return {};
}

QList<QByteArray> HttpHeaders::values(const QByteArray& name) const
{
    QList<QByteArray> found;
    for (const HttpHeader& header : entries_) {
        if (sameName(header.name, name))
            found.append(header.value);
    }
    return found;
}

} // namespace zant::net
