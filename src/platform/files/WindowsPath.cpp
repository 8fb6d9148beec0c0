/*
 * Translates Windows path texts to Linux ones and finds files whose case differs from the text.
 * Mapping turns backslashes into '/' and then chooses by form: network path, drive path or
 * relative text. Network paths depend on the installation settings, and drive paths into the
 * installation folder on the installation root. Mapping does not look at whether the result
 * exists; that is the work of the separate case-insensitive search.
 */
#include "platform/files/WindowsPath.h"

#include "platform/files/FileError.h"
#include "platform/files/InstallRoot.h"
#include "platform/files/InstallSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zant::files {

namespace {

const QString installFolderName = QStringLiteral("ZANT_Caja_8");

QString collapseSeparators(QString path)
{
    static const QRegularExpression repeated(QStringLiteral("/{2,}"));
    return path.replace(repeated, QStringLiteral("/"));
}

// `folder` joined with the rest of a mapped text; an empty rest names the folder itself, with a
// trailing separator only when the text had one.
QString joinMapped(QString folder, const QString& rest, bool restStartsWithSeparator)
{
    // Stops at one character so that the root folder "/" survives. Joining it then gives "//rest",
    // which the collapse below repairs.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (rest.isEmpty() && !restStartsWithSeparator)
        return folder;
    return collapseSeparators(folder + u'/' + rest);
}

bool isDrivePath(const QString& path)
{
    // Only ASCII letters count as drives, though isLetter() accepts other alphabets too.
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128;
}

QString mapDrivePath(const QString& path)
{
    QString rest = path.mid(2);
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    const qsizetype nameEnd = installFolderName.size();
    // The name must end at a separator or at the end of the text, so `C:\ZANT_Caja_80\x` is not
    // taken for the installation. For `C:\zant_caja_8\a.ini` the name is 11 characters long and
    // the rest, from 12, is `a.ini`.
    if (rest.startsWith(installFolderName, Qt::CaseInsensitive) &&
        (rest.size() == nameEnd || rest[nameEnd] == u'/'))
        return joinMapped(installRoot(), rest.mid(nameEnd + 1), rest.size() > nameEnd);
    return collapseSeparators(u'/' + rest);
}

QString mapUncPath(const QString& path)
{
    const QStringList parts = path.mid(2).split(u'/');
    // value() gives an empty text for a part that is not there, so `\\srv` reaches the error below
    // instead of reading past the list.
    const QString server = parts.value(0);
    const QString share = parts.value(1);
    if (server.isEmpty() || share.isEmpty())
        throw FileError(
            QStringLiteral("La ruta de red \\\\%1 no indica una carpeta compartida").arg(server));

    const QString prefix = QStringLiteral("\\\\%1\\%2").arg(server, share);
    const QString wanted = QStringLiteral("UNC.%1.%2").arg(server, share);
    const InstallSettings& settings = InstallSettings::instance();
    QString folder;
    // keys() holds only what the file contains, so a registered default cannot map a share. If
    // keys differ only in case, the last one in the file wins.
    for (const QString& key : settings.keys()) {
        if (key.compare(wanted, Qt::CaseInsensitive) == 0)
            folder = settings.value(key).trimmed();
    }
    if (folder.isEmpty())
        throw FileError(QStringLiteral("No hay una carpeta local para la ruta de red %1. "
                                       "Por favor indíquela en la clave %2 de %3, gracias")
                            .arg(prefix, wanted, QLatin1String(InstallSettings::fileName)));

    // For `//srv/dat/a` this is 2+3+1+3 = 9, the separator after the share, and the rest starts at
    // 10. `//srv/dat` has size 9, so no trailing separator is added.
    const qsizetype restStart = 2 + server.size() + 1 + share.size();
    const QString rest = path.mid(restStart + 1);
    return joinMapped(folder, rest, path.size() > restStart);
}

} // namespace

QString mapWindowsPath(const QString& text)
{
    if (text.isEmpty() || text.startsWith(u'/'))
        return text;
    QString path = text;
    path.replace(u'\\', u'/');
    // Tested before any collapsing, which would reduce the leading "//" that marks a network path.
    if (path.startsWith(QStringLiteral("//")))
        return mapUncPath(path);
    if (isDrivePath(path))
        return mapDrivePath(path);
    return collapseSeparators(path);
}

QString findFileCaseInsensitive(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (QFileInfo::exists(path))
        return path;

    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString found = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    // Walks the path one component at a time, extending `found` with the names as they are on
    // disk. A choice is not revisited when a later component has no match.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString exact = found + part;
        if (part == u"." || part == u".." || QFileInfo::exists(exact)) {
            found = exact;
        } else {
            const QDir folder(found.isEmpty() ? QStringLiteral(".") : found);
            // Sorted by name, so that among entries differing only in case the pick does not
            // depend on the order the file system lists them.
            const QStringList entries = folder.entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            const auto match =
                std::find_if(entries.cbegin(), entries.cend(), [&](const QString& e) {
                    return e.compare(part, Qt::CaseInsensitive) == 0;
                });
            if (match == entries.cend())
                return {};
            found += *match;
        }
        if (i + 1 < parts.size())
            found += u'/';
    }
    if (path.endsWith(u'/') && !found.endsWith(u'/'))
        found += u'/';
    // "." and ".." were added above without a check, so the whole path is tested once more.
    return QFileInfo::exists(found) ? found : QString();
}

} // namespace zant::files
