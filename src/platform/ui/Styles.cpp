/*
 * Turns a table of named colour sets into the look of the application. Each entry holds four base
 * colours; paletteOf derives the remaining palette roles by mixing them, and styleSheetOf takes
 * its colours from the entry and that palette, so the two agree. applyStyle looks the name up,
 * falls back to "Light" when it is unknown, then sets the style, the palette and the sheet, and
 * records the name in `applied`. stylePalette and styleTileColours use the same lookup but change
 * nothing in the application.
 */
#include "platform/ui/Styles.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <array>

namespace zant::ui {

namespace {

// The colours are kept as "#rrggbb" text: the style sheet uses some of them as they are, and
// paletteOf parses them into QColor.
struct StyleColours
{
    const char* name;
    const char* window;
    const char* base; // the background of edit boxes and grids
    const char* text;
    const char* accent; // selection, links, tooltip border
};

// Must be the name of an entry in the table: styleOrFallback dereferences the result of looking it
// up without a check.
constexpr auto fallbackStyle = "Light";

// Dark looks have a dark window and light text; the others the reverse.
constexpr std::array<StyleColours, 18> styles{{
    {"Metropolis UI Dark", "#1e1e1e", "#2b2b2b", "#f0f0f0", "#1ba1e2"},
    {"Metropolis UI Green", "#1c2a1c", "#263626", "#eef5ee", "#60a917"},
    {"Metropolis UI Black", "#0a0a0a", "#181818", "#ececec", "#f09609"},
    {"Metropolis UI Blue", "#1b3a5c", "#234a72", "#f2f6fb", "#3e9be0"},
    {"Emerald Light Slate", "#e3e8ec", "#ffffff", "#1f2a33", "#2e8b57"},
    {"Coral", "#fbebe6", "#fffaf8", "#3a2420", "#ff7f50"},
    {"Windows10 Blue", "#1c3f6e", "#244b80", "#ffffff", "#4fa3ff"},
    {"Windows10 Dark", "#202020", "#2b2b2b", "#f3f3f3", "#0078d7"},
    {"Radiant", "#f7f3ea", "#fffdf8", "#2d2a26", "#f28c28"},
    {"Windows10", "#f0f0f0", "#ffffff", "#000000", "#0078d7"},
    {"Vapor", "#1a1531", "#241d45", "#f4ecff", "#ff4fd8"},
    {"Copper", "#3a2b22", "#47352a", "#f6ebe2", "#c87533"},
    {"Jet", "#2e3033", "#3a3d41", "#e8eaed", "#8ab4f8"},
    {"Emerald", "#0f3d2e", "#145240", "#e9f7f0", "#50c878"},
    {"Diamond", "#eef3f8", "#ffffff", "#1b2733", "#5b9bd5"},
    {"Sterling", "#dcdde0", "#f5f5f6", "#202326", "#6c7a89"},
    {"Light", "#f5f6f7", "#ffffff", "#1a1a1a", "#2a82da"},
    {"Auric", "#262626", "#313131", "#f5f0e1", "#d4af37"},
}};

// Starts as the fallback name although nothing has been set yet; applyColours is what changes it.
QString applied = QString::fromLatin1(fallbackStyle);

// The match is exact, case included: "light" is not found.
const StyleColours* findStyle(const QString& name)
{
    for (const StyleColours& s : styles)
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

const StyleColours& styleOrFallback(const QString& name)
{
    const StyleColours* s = findStyle(name);
    return s ? *s : *findStyle(QLatin1String(fallbackStyle));
}

QColor mix(const QColor& a, const QColor& b, double towardB)
{
    // Moves each channel from a towards b and rounds to the nearest whole: from 30 to 240 at 0.08
    // it is 30 + 16.8 + 0.5 = 47.3, cut to 47. The share must stay between 0 and 1, or a channel
    // can leave the 0 to 255 range.
    const auto channel = [towardB](int x, int y) { return int(x + (y - x) * towardB + 0.5); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

QColor readableOn(const QColor& background)
{
    // Coral's accent #ff7f50 has a lightness of about 167 and gets black text; Light's #2a82da,
    // about 130, gets white.
    return background.lightness() > 150 ? QColor(Qt::black) : QColor(Qt::white);
}

QPalette paletteOf(const StyleColours& s)
{
    const QColor window(s.window), base(s.base), text(s.text), accent(s.accent);
    // A small step towards the text sets buttons off from the window in both kinds of look:
    // lighter on a dark window, darker on a light one.
    const QColor button = mix(window, text, 0.08);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, mix(base, window, 0.5));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor("#ff4040"));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, readableOn(accent));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, mix(text, base, 0.5));
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::LinkVisited, mix(accent, text, 0.3));
    p.setColor(QPalette::Light, mix(button, Qt::white, 0.4));
    p.setColor(QPalette::Midlight, mix(button, Qt::white, 0.2));
    // Mixed towards the text rather than towards black, so it also stands out on dark windows. The
    // header lines and the extra outline of the check boxes depend on that.
    p.setColor(QPalette::Mid, mix(button, text, 0.3));
    p.setColor(QPalette::Dark, mix(button, Qt::black, 0.4));
    p.setColor(QPalette::Shadow, mix(button, Qt::black, 0.7));
    // The calls above set a role for all colour groups at once, so the disabled colours have to
    // come after them or they would be overwritten.
    const QColor disabledText = mix(text, window, 0.55);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Highlight, mix(accent, window, 0.5));
    return p;
}

QString styleSheetOf(const StyleColours& s)
{
    const QPalette p = paletteOf(s);
    // Places 1 to 3 are the entry's own text, base and accent; 4 to 6 come from the palette. A
    // role changed in paletteOf therefore changes the menus and headers too.
    return QStringLiteral(
               "QToolTip { color: %1; background-color: %2; border: 1px solid %3; }\n"
               "QMenuBar::item:selected, QMenu::item:selected"
               " { background-color: %3; color: %4; }\n"
               "QHeaderView::section { background-color: %5; color: %1; padding: 2px 4px;"
               " border: 0; border-right: 1px solid %6; border-bottom: 1px solid %6; }\n")
        .arg(QLatin1String(s.text), QLatin1String(s.base), QLatin1String(s.accent),
             p.color(QPalette::HighlightedText).name(), p.color(QPalette::Button).name(),
             p.color(QPalette::Mid).name());
}

// Fusion outlines check and radio boxes a shade darker than the window: on a dark window the
// outline vanishes and the boxes cannot be seen. There they get a second outline in the
// palette's mid tone.
class VisibleIndicatorsStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Fusion's own indicator is drawn first, so that the outline lies on top of it.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const bool box = element == PE_IndicatorCheckBox || element == PE_IndicatorItemViewItemCheck;
        // Other elements, and windows of lightness 128 or more, keep the plain drawing. Metropolis
        // UI Blue's window #1b3a5c, about 59, gets the outline; Light's, about 246, does not.
        if ((!box && element != PE_IndicatorRadioButton) || option->palette.color(QPalette::Window).lightness() >= 128)
            return;
        // The painter belongs to the caller, so its pen, brush and hints are put back afterwards.
        painter->save();
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(option->palette.color(QPalette::Mid), 1));
        if (box) {
            // A 1 pixel pen draws one pixel beyond the rectangle's width and height: for a 16
            // pixel box the rectangle is cut to 15, and the outline covers exactly 16.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        } else {
            painter->setRenderHint(QPainter::Antialiasing);
            // Half a pixel inwards on each side keeps the whole width of the smoothed line inside
            // the indicator's rectangle.
            painter->drawEllipse(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        }
        painter->restore();
    }
};

void applyColours(const StyleColours& s)
{
    // Once an application style sheet is set, style() is the sheet's own wrapper: Fusion cannot be
    // recognised there any more, so it is set on the first call only.
    static const bool onFusion = [] {
        // The proxy style owns the Fusion style it is given and the application owns the proxy, so
        // neither is deleted here.
        QApplication::setStyle(new VisibleIndicatorsStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
        return true;
    }();
    Q_UNUSED(onFusion);
    QApplication::setPalette(paletteOf(s));
    qApp->setStyleSheet(styleSheetOf(s));
    // The name comes from the table entry, so after an unknown name currentStyle() gives "Light",
    // not what was asked for.
    applied = QLatin1String(s.name);
}

} // namespace

QStringList styleNames()
{
    QStringList names;
    for (const StyleColours& s : styles)
        names << QLatin1String(s.name);
    return names;
}

QPalette stylePalette(const QString& name)
{
    return paletteOf(styleOrFallback(name));
}

TileColours styleTileColours(const QString& name)
{
    const StyleColours& c = styleOrFallback(name);
    const QColor window(c.window), accent(c.accent);
    // In Light the red channel goes from 245 at rest to 204 and then 164, towards the accent's 42.
    return {window, mix(window, accent, 0.2), mix(window, accent, 0.4)};
}

bool applyStyle(const QString& name)
{
    applyColours(styleOrFallback(name));
    // The colours are already in place here; the second lookup only tells the caller whether the
    // name was known or the fallback was used.
    return findStyle(name) != nullptr;
}

QString currentStyle()
{
    return applied;
}

} // namespace zant::ui
