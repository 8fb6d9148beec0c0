#pragma once

#include <QColor>

namespace zant::text {

// Windows TColor integers: $00BBGGRR. System colours ($FF0000nn, e.g. clBtnFace) take the
// matching role of the application palette; clNone ($1FFFFFFF) and clDefault ($20000000) give an
// invalid QColor.
QColor colorFromBgr(int bgr);
// An invalid QColor gives clNone.
int bgrFromColor(const QColor& color);
// Black or white, whichever reads better on the background.
QColor textColorOn(const QColor& background);

} // namespace zant::text
