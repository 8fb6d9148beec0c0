#pragma once

#include <QByteArray>
#include <QString>

namespace zant::crypto {

// A secret kept in settings (mail, provider, FTP, key and gateway passwords), encrypted with
// AES-256-GCM under a 32-byte key: `aesgcm$<iv b64>$<ciphertext and tag b64>`.
// Throws CryptoError for a key of another size.
QString protectSecret(const QString& plain, const QByteArray& key32);

// The secret back. A value not in the protected form is a plain value of an earlier version: it
// is returned as it stands and `*wasPlain` is set, so the caller protects it at the next save.
// A protected value that was altered, or that another key protected, throws CryptoError.
QString unprotectSecret(const QString& stored, const QByteArray& key32, bool* wasPlain = nullptr);

// The installation's key, kept in hex in the installation setting `ClaveInstalacion`. The first
// call on an installation without one makes a random key and saves it in the settings file.
// Throws CryptoError when the setting holds something that is not a key (it is never replaced:
// every secret protected under it would be lost), FileError when the file cannot be saved.
QByteArray installationKey();

} // namespace zant::crypto
