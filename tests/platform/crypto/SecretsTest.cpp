/*
 * Checks the encryption of stored secrets and the key that belongs to an installation.
 * protectSecret produces "aesgcm", the IV and the sealed data joined by '$'; unprotectSecret
 * reverses it, passes unprefixed old values through with a flag, and throws CryptoError when the
 * value or the key does not fit. The installation key lives in the settings file, so its test
 * needs a temporary install root first.
 */
#include "platform/crypto/Secrets.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"
#include "platform/files/InstallRoot.h"
#include "platform/files/InstallSettings.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include "support/TemporaryInstallRoot.h"

using namespace zant::crypto;
using zant::files::InstallSettings;

TEST(Secrets, RoundTripInTheProtectedForm)
{
    const QByteArray key = randomBytes(32);
    // The last sample contains the separator itself. It still splits into three parts, because the
    // data is Base64, which has no '$'.
    for (const QString plain : {"", "contraseña del correo", "a$b$c"}) {
        const QString stored = protectSecret(plain, key);
        const QStringList parts = stored.split(u'$');
        ASSERT_EQ(parts.size(), 3);
        EXPECT_EQ(parts[0], "aesgcm");
        EXPECT_EQ(QByteArray::fromBase64(parts[1].toLatin1()).size(), 12);
        // The empty sample is let through because every string contains the empty one.
        EXPECT_FALSE(stored.contains(plain) && !plain.isEmpty());
        bool wasPlain = true;
        EXPECT_EQ(unprotectSecret(stored, key, &wasPlain), plain);
        EXPECT_FALSE(wasPlain);
    }
    EXPECT_NE(protectSecret("x", key), protectSecret("x", key)) << "each value has its own IV";
}

TEST(Secrets, LegacyPlainValueIsReturnedAndFlagged)
{
    bool wasPlain = false;
    EXPECT_EQ(unprotectSecret("MiClaveSMTP", randomBytes(32), &wasPlain), "MiClaveSMTP");
    EXPECT_TRUE(wasPlain);
}

TEST(Secrets, TamperedValueOrOtherKeyIsRefused)
{
    const QByteArray key = randomBytes(32);
    const QString stored = protectSecret("secreto", key);
    const QStringList parts = stored.split(u'$');
    QByteArray sealed = QByteArray::fromBase64(parts[2].toLatin1());
    // Flipping a single bit is enough for the GCM authentication to fail.
    sealed[0] = char(sealed[0] ^ 1);
    // In order: a changed sealed part, another IV, sealed data of 8 bytes, which is shorter than
    // the 16-byte GCM tag, a missing part and an IV that is not Base64.
    const QString tampered[] = {
        "aesgcm$" + parts[1] + "$" + QString::fromLatin1(sealed.toBase64()),
        "aesgcm$" + QString::fromLatin1(randomBytes(12).toBase64()) + "$" + parts[2],
        "aesgcm$" + parts[1] + "$" + QString::fromLatin1(QByteArray(8, 'x').toBase64()),
        "aesgcm$" + parts[1],
        "aesgcm$%%$" + parts[2],
    };
    for (const QString& value : tampered)
        EXPECT_THROW(unprotectSecret(value, key), CryptoError) << value.toStdString();
    EXPECT_THROW(unprotectSecret(stored, randomBytes(32)), CryptoError);
    // Keys must be 32 bytes long; 16 bytes would suit AES-128 but are refused here.
    EXPECT_THROW(protectSecret("x", randomBytes(16)), CryptoError);
}

TEST(Secrets, InstallationKeyIsMadeOnceAndKeptPrivate)
{
    // Must come before the first installationKey() call, which writes the new key to the settings
    // of the current root.
    zant::testing::TemporaryInstallRoot dir;
    const QByteArray key = installationKey();
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(installationKey(), key);
    const QString path = dir.filePath(QLatin1String(InstallSettings::fileName));
    // The mask keeps just the read bits of group and others, and both must be off.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    // Read back from the file by a fresh load.
    zant::files::setInstallRoot(dir.path());
    EXPECT_EQ(InstallSettings::instance().value("ClaveInstalacion"),
              QString::fromLatin1(key.toHex()));
    EXPECT_EQ(installationKey(), key);

    // A damaged key is reported, not silently replaced.
    InstallSettings::instance().setValue("ClaveInstalacion", "abc");
    EXPECT_THROW(installationKey(), CryptoError);
    // The unusable text is still there after the exception, so the call did not write a new key
    // over it; values sealed with the old one would no longer open.
    EXPECT_EQ(InstallSettings::instance().value("ClaveInstalacion"), "abc");
}
