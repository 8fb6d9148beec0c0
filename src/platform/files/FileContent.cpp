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
    if (temporary.write(content) != content.size() || !temporary.flush())
        throw failure(temporary.errorString());
    if (::fsync(temporary.handle()) != 0)
        throw failure(QStringLiteral("no se pudo asegurar la escritura en disco"));
    const QByteArray from = QFile::encodeName(temporary.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    // rename(2) replaces the old file in one step; QFile::rename refuses an existing target.
    if (std::rename(from.constData(), to.constData()) != 0)
        throw failure(QString::fromLocal8Bit(std::strerror(errno)));
    temporary.setAutoRemove(false);

    // Makes the rename itself survive a power cut; file systems that cannot do this still renamed.
    const int folder = ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace zant::files
