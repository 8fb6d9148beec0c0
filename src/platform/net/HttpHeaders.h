#pragma once

#include <QByteArray>
#include <QList>
#include <vector>

namespace zant::net {

struct HttpHeader
{
    QByteArray name;
    QByteArray value;
};

// Header fields in the order they were sent or received. Names compare without regard to case;
// names and values are stored trimmed.
class HttpHeaders
{
public:
    void add(const QByteArray& name, const QByteArray& value);
    // A raw line such as "x-api-key: abc". False when it has no name before a colon.
    bool addLine(const QByteArray& line);

    bool contains(const QByteArray& name) const;
    // The first value of that name; empty when there is none.
    QByteArray value(const QByteArray& name) const;
    QList<QByteArray> values(const QByteArray& name) const;

    const std::vector<HttpHeader>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

private:
    std::vector<HttpHeader> entries_;
};

} // namespace zant::net
