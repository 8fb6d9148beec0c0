/*
 * Computes digests and random bytes through OpenSSL. The raw and hex functions share one helper
 * that runs the chosen algorithm in a single call, and a failing OpenSSL call surfaces as
 * CryptoError.
 */
#include "platform/crypto/Digest.h"

#include "platform/crypto/CryptoError.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace zant::crypto {

namespace {

QByteArray digest(const EVP_MD* algorithm, QByteArrayView data)
{
    QByteArray result(EVP_MD_get_size(algorithm), Qt::Uninitialized);
    unsigned int size = 0;
    if (EVP_Digest(data.data(), static_cast<size_t>(data.size()),
                   reinterpret_cast<unsigned char*>(result.data()), &size, algorithm, nullptr) != 1)
        throw CryptoError(QStringLiteral("No ha sido posible calcular el resumen de los datos"));
    // The buffer was sized from the algorithm beforehand (32 bytes for SHA-256); this keeps the
    // length OpenSSL reports as written.
    result.resize(size);
    return result;
}

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

QByteArray sha1(QByteArrayView data)
{
    return digest(EVP_sha1(), data);
}

QByteArray sha256(QByteArrayView data)
{
    return digest(EVP_sha256(), data);
}

QString md5Hex(QByteArrayView data)
{
    return hex(digest(EVP_md5(), data));
}

QString sha1Hex(QByteArrayView data)
{
    return hex(sha1(data));
}

QString sha256Hex(QByteArrayView data)
{
    return hex(sha256(data));
}

QByteArray randomBytes(int n)
{
    // A count of zero or below gives an empty array without asking OpenSSL. The buffer starts
    // uninitialised, hence the throw on failure.
    QByteArray bytes(qMax(n, 0), Qt::Uninitialized);
    if (n > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), n) != 1)
        throw CryptoError(
            QStringLiteral("No ha sido posible obtener datos aleatorios del sistema"));
    return bytes;
}

} // namespace zant::crypto
