#pragma once

#include <QString>

namespace zant::net {

// Every outside call has a time-out; a value of zero or less means the default.
inline constexpr int DefaultTimeoutMs = 30000;

// Time-outs and certificate trust shared by the HTTP and SMTP clients. Peer certificate and host
// name are always verified; the CA bundle replaces the system's trusted roots (tests use it).
struct ConnectionSettings
{
    int connectTimeoutMs = DefaultTimeoutMs;
    int totalTimeoutMs = DefaultTimeoutMs;
    QString caBundlePath;
};

} // namespace zant::net
