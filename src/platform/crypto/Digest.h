#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zant::crypto {

QByteArray sha1(QByteArrayView data);
QByteArray sha256(QByteArrayView data);

// Lowercase hexadecimal digests.
QString md5Hex(QByteArrayView data);
QString sha1Hex(QByteArrayView data);
QString sha256Hex(QByteArrayView data);

// `n` bytes from the system's cryptographic random source. Throws CryptoError.
QByteArray randomBytes(int n);

} // namespace zant::crypto
