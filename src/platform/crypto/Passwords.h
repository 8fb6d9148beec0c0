#pragma once

#include <QString>

namespace zant::crypto {

// The stored form of a user password: `pbkdf2-sha256$<iterations>$<salt b64>$<hash b64>`, with a
// fresh random salt, so two hashes of one password differ.
QString hashPassword(const QString& plain);

// Whether `plain` is the password `stored` was made from. A stored value not in the hash form is
// a plain password kept by an earlier version: it is compared as it stands and `*isLegacyPlain`
// is set, so that after a successful login the caller replaces it by hashPassword(plain).
// A value in the hash form that is damaged never matches.
bool verifyPassword(const QString& plain, const QString& stored, bool* isLegacyPlain = nullptr);

} // namespace zant::crypto
