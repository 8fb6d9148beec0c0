#include "platform/ui/IconTable.h"

#include <QApplication>
#include <QStyle>

#include <mutex>

namespace zant::ui {

namespace {

// The desktop may name no theme (or one without these icons, or none at all under the offscreen
// platform): Adwaita from the system folder is searched after it.
void useFallbackTheme()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QStringList paths = QIcon::themeSearchPaths();
        const QString system = QStringLiteral("/usr/share/icons");
        if (!paths.contains(system))
            QIcon::setThemeSearchPaths(paths << system);
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        if (QIcon::themeName().isEmpty())
            QIcon::setThemeName(QStringLiteral("Adwaita"));
    });
}

QIcon genericIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

} // namespace

QIcon themeIcon(const QString& name)
{
    useFallbackTheme();
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        icon = QIcon::fromTheme(name + QStringLiteral("-symbolic"));
    return icon.isNull() ? genericIcon() : icon;
}

IconTable::IconTable(const QStringList& iconNames)
{
    icons_.reserve(static_cast<size_t>(iconNames.size()));
    for (const QString& name : iconNames)
        icons_.push_back(themeIcon(name));
}

QIcon IconTable::icon(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return icons_[static_cast<size_t>(index)];
}

} // namespace zant::ui
