/*
 * Converts between Windows colour integers, with red in the lowest byte, and QColor. Special
 * values and palette entries are told apart by their bits before the plain channels are read, so a
 * system colour follows the application palette at the time of the call. It does not survive a
 * round trip: bgrFromColor writes the resolved channels.
 */
#include "platform/text/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace zant::text {

namespace {
constexpr int kColorNone = 0x1FFFFFFF;
constexpr int kColorDefault = 0x20000000;
constexpr unsigned kSystemColorFlag = 0xFF000000u;

struct SystemColor
{
    int index; // COLOR_WINDOW = 5, COLOR_BTNFACE = 15, ...
    QPalette::ColorRole role;
};

constexpr SystemColor kSystemColors[] = {
    {5, QPalette::Base},         {7, QPalette::WindowText},       {8, QPalette::Text},
    {13, QPalette::Highlight},   {14, QPalette::HighlightedText}, {15, QPalette::Button},
    {16, QPalette::Mid},         {17, QPalette::PlaceholderText}, {18, QPalette::ButtonText},
    {20, QPalette::Light},       {21, QPalette::Shadow},          {22, QPalette::Midlight},
    {23, QPalette::ToolTipText}, {24, QPalette::ToolTipBase}};

// Menus, workspace and the other surfaces take the window colour.
QPalette::ColorRole systemColorRole(int index)
{
    for (const SystemColor& color : kSystemColors) {
        if (color.index == index)
            return color.role;
    }
    return QPalette::Window;
}
} // namespace

QColor colorFromBgr(int bgr)
{
    // Tested first, because their top byte is not 0xFF: read as plain channels, clNone would come
    // out white and clDefault black.
    if (bgr == kColorNone || bgr == kColorDefault)
        return {};
    const auto bits = static_cast<unsigned>(bgr);
    // 0xFF00000F has the whole flag set, so its low byte 15 picks the Button role.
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

QColor textColorOn(const QColor& background)
{
    const QColor rgb = background.toRgb();
    // Perceived brightness (ITU-R BT.601 weights), 0..255.
    const int brillo = (rgb.red() * 299 + rgb.green() * 587 + rgb.blue() * 114) / 1000;
    // Pure green gives 149 and takes black text; pure red gives 76 and takes white.
    return brillo < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace zant::text
