#include "platform/text/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace zant::text {

namespace {
constexpr int kColorNone = 0x1FFFFFFF;
constexpr int kColorDefault = 0x20000000;
constexpr unsigned kSystemColorFlag = 0xFF000000u;

// Windows system colour indices (COLOR_WINDOW = 5 ...) on the nearest palette role.
QPalette::ColorRole systemColorRole(int index)
{
    switch (index) {
    case 5: return QPalette::Base;              // clWindow
    case 7: return QPalette::WindowText;        // clMenuText
    case 8: return QPalette::Text;              // clWindowText
    case 13: return QPalette::Highlight;        // clHighlight
    case 14: return QPalette::HighlightedText;  // clHighlightText
    case 16: return QPalette::Mid;              // clBtnShadow
    case 17: return QPalette::PlaceholderText;  // clGrayText
    case 18: return QPalette::ButtonText;       // clBtnText
    case 20: return QPalette::Light;            // clBtnHighlight
    case 21: return QPalette::Shadow;           // cl3DDkShadow
    case 22: return QPalette::Midlight;         // cl3DLight
    case 23: return QPalette::ToolTipText;      // clInfoText
    case 24: return QPalette::ToolTipBase;      // clInfoBk
    case 15: return QPalette::Button;           // clBtnFace
    default: return QPalette::Window;           // clMenu, clAppWorkSpace and the other surfaces
    }
}
} // namespace

QColor colorFromBgr(int bgr)
{
    if (bgr == kColorNone || bgr == kColorDefault)
        return {};
    const auto bits = static_cast<unsigned>(bgr);
    if ((bits & kSystemColorFlag) == kSystemColorFlag)
        return QGuiApplication::palette().color(systemColorRole(int(bits & 0xFFu)));
    return QColor(int(bits & 0xFFu), int((bits >> 8) & 0xFFu), int((bits >> 16) & 0xFFu));
}

int bgrFromColor(const QColor& color)
{
    if (!color.isValid())
        return kColorNone;
    const QColor rgb = color.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

} // namespace zant::text
