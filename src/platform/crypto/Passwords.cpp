/*
 * Turns passwords into PBKDF2-HMAC-SHA256 hashes and checks them. Hashing joins scheme, rounds,
 * salt and hash with '$'; verifying splits that text, derives again with the stored rounds and
 * salt, and compares. Since those parameters travel with the hash, raising the round count here
 * leaves older hashes verifiable.
 */
#include "platform/crypto/Passwords.h"

#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"

#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace zant::crypto {

namespace {

const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr int iterations = 120000;
constexpr int saltSize = 16;
constexpr int hashSize = 32;
// Bounds for values read back, so a damaged row cannot make a login run for hours.
constexpr int maxIterations = 10000000;
constexpr int maxHashSize = 64;

// `size` sets the length derived, so a check must ask for the length that was stored.
QByteArray pbkdf2(const QString& plain, const QByteArray& salt, int rounds, int size)
{
    const QByteArray password = plain.toUtf8();
    QByteArray key(size, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          static_cast<int>(salt.size()), rounds, EVP_sha256(), size,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw CryptoError(QStringLiteral("No ha sido posible calcular la clave de la contraseña"));
    return key;
}

// The sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both arrays.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

} // namespace

QString hashPassword(const QString& plain)
{
    const QByteArray salt = randomBytes(saltSize);
    const QByteArray hash = pbkdf2(plain, salt, iterations, hashSize);
    return QStringList{scheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(hash.toBase64())}
        .join(u'$');
}

bool verifyPassword(const QString& plain, const QString& stored, bool* isLegacyPlain)
{
    const bool legacy = !stored.startsWith(scheme + u'$');
    if (isLegacyPlain)
        *isLegacyPlain = legacy;
    if (legacy) {
        // Digests of equal length, so the comparison tells nothing of the stored length either.
        return equalInConstantTime(sha256(plain.toUtf8()), sha256(stored.toUtf8()));
    }

    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4)
        return false;
    bool isNumber = false;
    const int rounds = parts[1].toInt(&isNumber);
    const auto salt = decodeStoredBase64(parts[2]);
    const auto hash = decodeStoredBase64(parts[3]);
    // These bounds come before the derivation, which uses the stored rounds and dereferences salt
    // and hash.
    if (!isNumber || rounds < 1 || rounds > maxIterations || !salt || !hash ||
        hash->size() > maxHashSize)
        return false;
    // The derived length follows the stored hash: a 64-byte hash is checked with 64 bytes, though
    // new ones have 32.
    return equalInConstantTime(pbkdf2(plain, *salt, rounds, static_cast<int>(hash->size())), *hash);
}

} // namespace zant::crypto
