/*
 * Checks how password hashes are made and verified. A stored value is either the four-part PBKDF2
 * form, whose round count and salt are read back during verification, or an older plain text that
 * is compared directly and reported through the optional `legacy` flag. A value that begins like a
 * hash but is malformed must be refused, not compared as plain text.
 */
#include "platform/crypto/Passwords.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace zant::crypto;

TEST(Passwords, HashHasTheStoredFormAndVerifies)
{
    const QString stored = hashPassword("Contraseña1");
    const QStringList parts = stored.split(u'$');
    ASSERT_EQ(parts.size(), 4) << stored.toStdString();
    EXPECT_EQ(parts[0], "pbkdf2-sha256");
    EXPECT_EQ(parts[1], "120000");
    // The sizes are checked after decoding: 16 bytes of salt, then 32 bytes of derived key.
    EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), 32);

    // The flag starts with the opposite of the expected value, so the check fails if
    // verifyPassword leaves it untouched.
    bool legacy = true;
    EXPECT_TRUE(verifyPassword("Contraseña1", stored, &legacy));
    EXPECT_FALSE(legacy);
    EXPECT_FALSE(verifyPassword("contraseña1", stored, &legacy));
    EXPECT_FALSE(verifyPassword("", stored));
    EXPECT_NE(hashPassword("Contraseña1"), stored) << "each hash has its own salt";
}

TEST(Passwords, KnownHashFromAnotherImplementationVerifies)
{
    // The widely published PBKDF2-HMAC-SHA256 vector: "password", "salt", 1 round, 32 bytes.
    const QString stored = "pbkdf2-sha256$1$" + QString::fromLatin1(QByteArray("salt").toBase64()) +
                           "$" +
                           QString::fromLatin1(QByteArray::fromHex("120fb6cffcf8b32c43e7225256c4f8"
                                                                   "37a86548c92ccc35480805987cb70b"
                                                                   "e17b")
                                                   .toBase64());
    // This value says 1 round where new hashes say 120000, so it matches only if the count comes
    // from the stored text.
    EXPECT_TRUE(verifyPassword("password", stored));
    EXPECT_FALSE(verifyPassword("passwore", stored));
}

TEST(Passwords, LegacyPlainValueIsComparedAndFlagged)
{
    bool legacy = false;
    EXPECT_TRUE(verifyPassword("1234", "1234", &legacy));
    EXPECT_TRUE(legacy);
    EXPECT_FALSE(verifyPassword("12345", "1234", &legacy));
    // The plain comparison respects upper and lower case.
    EXPECT_FALSE(verifyPassword("abc", "ABC"));
    EXPECT_TRUE(verifyPassword("", ""));
}

TEST(Passwords, DamagedHashNeverMatches)
{
    const QString good = hashPassword("x");
    const QStringList parts = good.split(u'$');
    const QString damaged[] = {
        "pbkdf2-sha256$",
        "pbkdf2-sha256$120000$" + parts[2],
        "pbkdf2-sha256$mil$" + parts[2] + "$" + parts[3],
        "pbkdf2-sha256$0$" + parts[2] + "$" + parts[3],
        "pbkdf2-sha256$999999999$" + parts[2] + "$" + parts[3],
        "pbkdf2-sha256$120000$" + parts[2] + "$%%%",
        "pbkdf2-sha256$120000$$" + parts[3],
        good + "$extra",
    };
    for (const QString& stored : damaged) {
        bool legacy = true;
        // The damaged text is offered as its own password: a fallback to plain comparison would
        // find the two equal and accept it. The entries cover missing or extra parts, a count that
        // is no number, counts of 0 and 999999999, an empty salt and an undecodable key.
        EXPECT_FALSE(verifyPassword(stored, stored, &legacy)) << stored.toStdString();
        EXPECT_FALSE(verifyPassword("x", stored, &legacy)) << stored.toStdString();
        EXPECT_FALSE(legacy);
    }
}
