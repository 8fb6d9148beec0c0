/*
 * Fills a combo box whose entries carry their colour in the default user role and their kind in a
 * second one. The dialog entry stays last, and at most one custom entry sits just above it. Each
 * change of the current index to a real colour is remembered, so that picking the dialog entry can
 * step back to it. Colours set by code and colours picked in the dialog both pass through
 * setColor, but only a user's pick emits colorChosen.
 */
#include "platform/ui/ColorBox.h"

#include "platform/ui/Dialogs.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace zant::ui {

namespace {

constexpr int EntryRole = Qt::UserRole + 1;

QIcon swatch(const QColor& color)
{
    QPixmap muestra(16, 16);
    muestra.fill(Qt::transparent);
    QPainter pintor(&muestra);
    pintor.setPen(Qt::gray);
    pintor.setBrush(color.isValid() ? QBrush(color) : QBrush(Qt::white));
    // A one-pixel pen draws this outline on pixels 0 to 15, filling the 16 by 16 pixmap exactly.
    pintor.drawRect(0, 0, 15, 15);
    if (!color.isValid())
        pintor.drawLine(2, 13, 13, 2); // no colour: crossed out
    return QIcon(muestra);
}

bool sameColor(const QColor& a, const QColor& b)
{
    // An invalid QColor reads as black through rgb(), so without this test "no colour" would match
    // the black entry. Two invalid colours count as equal, and alpha is left out of the
    // comparison.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a.rgb() == b.rgb();
}

} // namespace

QList<NamedColor> standardColors()
{
    return {{QStringLiteral("Negro"), QColor(0, 0, 0)},
            {QStringLiteral("Marrón"), QColor(128, 0, 0)},
            {QStringLiteral("Verde"), QColor(0, 128, 0)},
            {QStringLiteral("Verde oliva"), QColor(128, 128, 0)},
            {QStringLiteral("Azul marino"), QColor(0, 0, 128)},
            {QStringLiteral("Púrpura"), QColor(128, 0, 128)},
            {QStringLiteral("Verde azulado"), QColor(0, 128, 128)},
            {QStringLiteral("Gris"), QColor(128, 128, 128)},
            {QStringLiteral("Plata"), QColor(192, 192, 192)},
            {QStringLiteral("Rojo"), QColor(255, 0, 0)},
            {QStringLiteral("Lima"), QColor(0, 255, 0)},
            {QStringLiteral("Amarillo"), QColor(255, 255, 0)},
            {QStringLiteral("Azul"), QColor(0, 0, 255)},
            {QStringLiteral("Fucsia"), QColor(255, 0, 255)},
            {QStringLiteral("Aguamarina"), QColor(0, 255, 255)},
            {QStringLiteral("Blanco"), QColor(255, 255, 255)},
            {QStringLiteral("Verde dinero"), QColor(192, 220, 192)},
            {QStringLiteral("Azul cielo"), QColor(166, 202, 240)},
            {QStringLiteral("Crema"), QColor(255, 251, 240)},
            {QStringLiteral("Gris medio"), QColor(160, 160, 164)}};
}

ColorBox::ColorBox(const QList<NamedColor>& colors, QWidget* parent)
    : QComboBox(parent)
{
    // Two more than the named colours: room for the custom entry and the dialog entry without
    // scrolling.
    setMaxVisibleItems(colors.size() + 2);
    for (const NamedColor& c : colors)
        addEntry(c.name, c.color, Entry::Named);
    dialogIndex_ = addEntry(QStringLiteral("Personalizado..."), {}, Entry::Dialog);
    // addEntry drew the crossed-out swatch for the invalid colour; this entry stands for no
    // colour, so it goes without an icon.
    setItemIcon(dialogIndex_, QIcon());
    connect(this, &QComboBox::activated, this, &ColorBox::onActivated);
    // The dialog entry is skipped, so chosen_ still holds the previous colour when onActivated
    // runs for it.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && entryAt(index) != Entry::Dialog)
            chosen_ = index;
    });
}

int ColorBox::addEntry(const QString& caption, const QColor& color, Entry kind, int at)
{
    const int index = at < 0 ? count() : at;
    insertItem(index, swatch(color), caption, color);
    setItemData(index, static_cast<int>(kind), EntryRole);
    return index;
}

ColorBox::Entry ColorBox::entryAt(int index) const
{
    return static_cast<Entry>(itemData(index, EntryRole).toInt());
}

// Looks at named entries only. A colour held by the custom entry is not found here, and setColor
// then rewrites that entry with the same values.
int ColorBox::listedIndexOf(const QColor& color) const
{
    for (int i = 0; i < count(); ++i)
        if (entryAt(i) == Entry::Named && sameColor(itemData(i).value<QColor>(), color))
            return i;
    return -1;
}

QColor ColorBox::color() const
{
    const int index = currentIndex();
    return index >= 0 && entryAt(index) != Entry::Dialog ? itemData(index).value<QColor>() : QColor();
}

QString ColorBox::customCaption(const QColor& color)
{
    return QStringLiteral("Personalizado ") + color.name(QColor::HexRgb).toUpper();
}

// With 20 named colours dialogIndex_ starts at 20. The first unlisted colour is inserted at 20 and
// the dialog entry moves to 21; the next one finds the custom entry at 20 and overwrites it.
void ColorBox::setColor(const QColor& color)
{
    const int listed = listedIndexOf(color);
    if (listed >= 0) {
        setCurrentIndex(listed);
        return;
    }
    // One custom entry, just above "Personalizado...", holding the colour now shown.
    int custom = dialogIndex_ - 1;
    if (custom < 0 || entryAt(custom) != Entry::Custom) {
        custom = addEntry(customCaption(color), color, Entry::Custom, dialogIndex_);
        // The insertion pushed the dialog entry down one place; the index must follow, or the next
        // custom colour would be looked for in the wrong row.
        ++dialogIndex_;
    } else {
        setItemText(custom, customCaption(color));
        setItemIcon(custom, swatch(color));
        // Replaces the colour only; the entry's kind is in EntryRole and stays Custom.
        setItemData(custom, color);
    }
    setCurrentIndex(custom);
}

// Runs on the user's picks, not on setCurrentIndex, so the index changes made below do not call it
// again. Picking the entry already shown still emits colorChosen.
void ColorBox::onActivated(int index)
{
    if (entryAt(index) != Entry::Dialog) {
        emit colorChosen(color());
        return;
    }
    const QColor before = itemData(chosen_).value<QColor>();
    // Back on the entry shown before while the dialog is up, and after a cancel.
    setCurrentIndex(chosen_);
    const std::optional<QColor> chosen = colorDialog(before.isValid() ? before : QColor(Qt::white), this);
    // A cancelled dialog leaves the earlier entry current and emits nothing.
    if (!chosen)
        return;
    setColor(*chosen);
    emit colorChosen(color());
}

} // namespace zant::ui
