#pragma once

#include <QString>

#include <stdexcept>

namespace zant::net {

// A peer of the local network that cannot be reached any more (its link is gone, or it never
// paired). The message names the peer.
class NetError : public std::runtime_error
{
public:
    explicit NetError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace zant::net
