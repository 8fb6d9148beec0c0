/*
 * Loads a font family's files into the application at run time when the system has no family of
 * that name; families without a file list are only looked up.
 */
#include "platform/ui/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace zant::ui {

namespace {

const char* const WineFonts = "/usr/share/wine/fonts/";

QStringList filesOf(const QString& family)
{
    if (family.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")};
    return {};
}

} // namespace

bool provideWindowsFont(const QString& family)
{
    if (QFontDatabase::hasFamily(family))
        return true;
    for (const QString& file : filesOf(family)) {
        const QString path = QLatin1String(WineFonts) + file;
        if (QFile::exists(path))
            QFontDatabase::addApplicationFont(path);
    }
    // Looked up again, since a file may be absent or fail to load.
    return QFontDatabase::hasFamily(family);
}

} // namespace zant::ui
