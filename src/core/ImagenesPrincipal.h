#pragma once

// The main window's image lists and the tab icon rule.

#include "platform/ui/IconTable.h"

#include <QString>

namespace zant::core {

// The 24-pixel list of the tab bar and its buttons.
ui::IconTable ImgLst24();
// The 32-pixel list of the actions.
ui::IconTable ImgList32();

// Image of ImgLst24 for a tab caption: the first row of the table whose text the caption begins
// with (case counting), -1 when none does.
int ImagenDePestana(const QString& caption);

inline constexpr int ImagenRestaurar = 0;
inline constexpr int ImagenCerrar = 1;
inline constexpr int ImagenRenombrar = 87;

} // namespace zant::core
