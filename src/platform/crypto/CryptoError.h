#pragma once

#include <QString>
#include <stdexcept>

namespace zant::crypto {

// A failed cryptographic step: a tampered or unreadable protected value, a bad key, a failing
// random source. The message is meant for the user and never holds a secret.
class CryptoError : public std::runtime_error
{
public:
    explicit CryptoError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace zant::crypto
