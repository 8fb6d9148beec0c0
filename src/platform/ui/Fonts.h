#pragma once

#include <QString>

namespace zant::ui {

// Makes a Windows font family that a window names available where the system's fonts lack it,
// from Debian's Wine fonts (package fonts-wine), which keep the Windows metrics: windows laid out
// to the pixel keep their texts within their places. Without those files the usual substitute
// (DejaVu) stands in. Returns whether the family itself is available now.
bool provideWindowsFont(const QString& family);

} // namespace zant::ui
