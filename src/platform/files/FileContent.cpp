/*
 * Reads whole files and replaces them whole, with failures reported as FileError. A write goes to
 * a temporary file beside the target, is forced to disk, and only then renamed over the target.
 * Until that rename a failure leaves the target untouched, and the temporary file is removed as
 * its object goes out of scope.
 */
#include "platform/files/FileContent.h"

#include "platform/files/FileError.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zant::files {

QByteArray readFileContent(const QString& path)
{
    QFile file(path);
    // Checked apart from open() so that a folder gets its own reason in the message.
    const bool isFolder = QFileInfo(path).isDir();
    if (isFolder || !file.open(QIODevice::ReadOnly))
        throw FileError(
            QStringLiteral("No ha sido posible leer el archivo %1: %2")
                .arg(path, isFolder ? QStringLiteral("es una carpeta") : file.errorString()));
    return file.readAll();
}

void writeFileAtomically(const QString& path, const QByteArray& content,
                         QFileDevice::Permissions permissions)
{
    // Only builds the error; the caller throws it.
    const auto failure = [&path](const QString& reason) {
        return FileError(
            QStringLiteral("No ha sido posible guardar el archivo %1: %2").arg(path, reason));
    };
    const QFileInfo target(path);
    if (target.isDir())
        throw failure(QStringLiteral("es una carpeta"));

    // QTemporaryFile creates its file readable by the owner only.
    QTemporaryFile temporary(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        throw failure(temporary.errorString());
    if (!temporary.setPermissions(permissions))
        throw failure(temporary.errorString());
    // flush() hands Qt's buffer to the system. Without it the fsync below could miss the last
    // bytes.
    if (temporary.write(content) != content.size() || !temporary.flush())
        throw failure(temporary.errorString());
    // Must come before the rename, or a power cut could leave the new name on a file whose content
    // never reached the disk.
    if (::fsync(temporary.handle()) != 0)
        throw failure(QStringLiteral("no se pudo asegurar la escritura en disco"));
    QString reason;
    if (!replaceFile(temporary.fileName(), target.absoluteFilePath(), &reason))
        throw failure(reason);
    // The temporary name no longer exists after the rename, so the destructor must not try to
    // remove it.
    temporary.setAutoRemove(false);

    // Makes the rename itself survive a power cut; file systems that cannot do this still renamed.
    const int folder = ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

bool replaceFile(const QString& from, const QString& to, QString* reason)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace zant::files
