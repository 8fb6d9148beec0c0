#pragma once

// The eighteen named looks the user picks from. Each is a palette and a small style sheet over the
// Fusion style.

#include <QColor>
#include <QPalette>
#include <QStringList>

namespace zant::ui {

QStringList styleNames();

// The palette of a named style; an unknown name gives the one of "Light".
QPalette stylePalette(const QString& name);

// The colours a selectable tile takes in a named style: at rest, under the pointer, selected.
struct TileColours
{
    QColor generic;
    QColor hot;
    QColor focused;
};
TileColours styleTileColours(const QString& name);

// Applies the named style to the whole application. An unknown name applies "Light" and
// returns false.
bool applyStyle(const QString& name);

// The style applied last; "Light" before any.
QString currentStyle();

} // namespace zant::ui
