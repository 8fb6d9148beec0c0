#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace zant::files {

// The whole content of a file. Throws FileError naming the file when it is missing, a folder or
// cannot be read.
QByteArray readFileContent(const QString& path);

// Replaces the file's whole content through a temporary file in the same folder and a rename, so
// a crash or a full disk leaves either the old file or the new one, never a part. The temporary
// file is created private and given `permissions` before any byte is written. Throws FileError.
void writeFileAtomically(const QString& path, const QByteArray& content,
                         QFileDevice::Permissions permissions);

// Puts the file `from` in the place of `to` in one step (rename(2)), so that `to` is never missing
// meanwhile, unlike a remove followed by QFile::rename. Both must be on one file system. False,
// with the system's reason in *reason, when it cannot be done.
bool replaceFile(const QString& from, const QString& to, QString* reason = nullptr);

} // namespace zant::files
