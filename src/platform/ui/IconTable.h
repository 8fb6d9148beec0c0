#pragma once

// Stands in for an image list: index -> picture, here icons of the freedesktop icon theme that
// Debian ships (Adwaita). A name the theme lacks gets a generic icon, so no button goes blank.

#include <QIcon>
#include <QStringList>

#include <vector>

namespace zant::ui {

class IconTable
{
public:
    IconTable() = default;
    // IconTable({"document-new", "edit-delete", ...})
    explicit IconTable(const QStringList& iconNames);

    // An index outside the table (-1: "no picture") gives a null icon, which draws nothing.
    QIcon icon(int index) const;
    int count() const { return static_cast<int>(icons_.size()); }

private:
    std::vector<QIcon> icons_;
};

// The theme icon of a freedesktop name, or the generic icon when the theme has none.
QIcon themeIcon(const QString& name);

} // namespace zant::ui
