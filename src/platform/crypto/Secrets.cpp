/*
 * Encrypts secrets with AES-256-GCM and keeps the installation's key in its settings. Protecting
 * draws a fresh IV and stores it in base64 beside the ciphertext and tag; unprotecting splits that
 * text and returns the secret once the tag has been verified. The key functions stand apart:
 * callers obtain the 32 bytes and pass them in.
 */
#include "platform/crypto/Secrets.h"

#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"
#include "platform/files/InstallSettings.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <openssl/evp.h>

#include <memory>

namespace zant::crypto {

namespace {

const QString secretScheme = QStringLiteral("aesgcm");
const QString keySetting = QStringLiteral("ClaveInstalacion");
constexpr int keySize = 32;
constexpr int ivSize = 12;
constexpr int tagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The unique_ptr frees the context when a later step throws, so callers need no cleanup of their
// own.
CipherContext newContext()
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        throw CryptoError(QStringLiteral("No ha sido posible preparar el cifrado"));
    return context;
}

void checkKey(const QByteArray& key32)
{
    if (key32.size() != keySize)
        throw CryptoError(QStringLiteral("La clave de cifrado no es válida"));
}

unsigned char* bytes(QByteArray& a)
{
    return reinterpret_cast<unsigned char*>(a.data());
}

const unsigned char* bytes(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}

} // namespace

QString protectSecret(const QString& plain, const QByteArray& key32)
{
    checkKey(key32);
    const QByteArray iv = randomBytes(ivSize);
    const QByteArray clear = plain.toUtf8();
    // GCM adds no padding, so the ciphertext is as long as the UTF-8 text and the tag follows it:
    // a 5-byte secret gives 21 bytes.
    QByteArray sealed(clear.size() + tagSize, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    CipherContext context = newContext();
    // The order matters: the tag exists only after EncryptFinal, and `written + last` is where it
    // goes.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(key32), bytes(iv)) !=
            1 ||
        EVP_EncryptUpdate(context.get(), bytes(sealed), &written, bytes(clear),
                          static_cast<int>(clear.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), bytes(sealed) + written, &last) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagSize,
                            bytes(sealed) + written + last) != 1)
        throw CryptoError(QStringLiteral("No ha sido posible cifrar el dato"));
    return QStringList{secretScheme, QString::fromLatin1(iv.toBase64()),
                       QString::fromLatin1(sealed.toBase64())}
        .join(u'$');
}

QString unprotectSecret(const QString& stored, const QByteArray& key32, bool* wasPlain)
{
    const bool plain = !stored.startsWith(secretScheme + u'$');
    if (wasPlain)
        *wasPlain = plain;
    if (plain)
        return stored;
    // The key is checked after the plain case has returned, so a plain value comes back whatever
    // key was passed.
    checkKey(key32);

    const CryptoError refused(QStringLiteral("El dato protegido fue alterado o no corresponde a la "
                                             "clave de esta instalación"));
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 3)
        throw refused;
    const auto iv = decodeStoredBase64(parts[1]);
    auto sealed = decodeStoredBase64(parts[2]);
    // The cipher call reads 12 IV bytes without knowing the array's size, so the length is settled
    // here. Exactly 16 sealed bytes are valid: a tag alone, the form of an empty secret.
    if (!iv || iv->size() != ivSize || !sealed || sealed->size() < tagSize)
        throw refused;

    const int clearSize = static_cast<int>(sealed->size()) - tagSize;
    QByteArray tag = sealed->right(tagSize);
    QByteArray clear(clearSize, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    CipherContext context = newContext();
    // DecryptUpdate fills `clear` before anything is authenticated. DecryptFinal compares the tag,
    // which must be set before it, and `clear` may be used only after it succeeds.
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(key32), bytes(*iv)) !=
            1 ||
        EVP_DecryptUpdate(context.get(), bytes(clear), &written, bytes(*sealed), clearSize) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagSize, bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(context.get(), bytes(clear) + written, &last) != 1)
        throw refused;
    return QString::fromUtf8(clear);
}

QByteArray installationKey()
{
    // Two threads making a key at once would each protect secrets under a key the other loses.
    static QMutex mutex;
    // Held through the save, so a second thread waits and then reads the key the first one stored.
    QMutexLocker lock(&mutex);
    files::InstallSettings& settings = files::InstallSettings::instance();
    const QString stored = settings.value(keySetting).trimmed();
    if (stored.isEmpty()) {
        const QByteArray key = randomBytes(keySize);
        settings.setValue(keySetting, QString::fromLatin1(key.toHex()));
        try {
            settings.save();
        } catch (...) {
            // An unsaved key must not be handed out: what it protects would be lost on restart.
            settings.setValue(keySetting, QString());
            throw;
        }
        return key;
    }
    const QByteArray key = QByteArray::fromHex(stored.toLatin1());
    // fromHex skips characters that are not hex digits, so a damaged text could still yield 32
    // bytes. Encoding the key again and comparing catches that; upper-case digits are accepted.
    if (key.size() != keySize || key.toHex() != stored.toLower().toLatin1())
        throw CryptoError(QStringLiteral("La clave de instalación (%1 en %2) no es válida")
                              .arg(keySetting, QLatin1String(files::InstallSettings::fileName)));
    return key;
}

} // namespace zant::crypto
