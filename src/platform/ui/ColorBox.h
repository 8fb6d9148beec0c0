#pragma once

// A colour list as shops know it: named colours with their swatches, a colour of its own shown as
// a "Personalizado" entry when one that is not listed is set or chosen, and "Personalizado..."
// last, which opens the full colour dialog (ui::colorDialog).

#include <QColor>
#include <QComboBox>
#include <QList>
#include <QString>

namespace zant::ui {

struct NamedColor
{
    QString name;
    QColor color; // invalid: the "no colour" entry
};

// The standard and extended colours of the old colour boxes, by their Spanish names, black first.
QList<NamedColor> standardColors();

class ColorBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ColorBox(const QList<NamedColor>& colors, QWidget* parent = nullptr);

    // Invalid when the "no colour" entry is chosen.
    QColor color() const;
    // Picks the listed entry of that colour, else shows it as the custom entry. Opens nothing.
    void setColor(const QColor& color);

    // The caption of the custom entry for a colour ("Personalizado #3A7BD5").
    static QString customCaption(const QColor& color);

signals:
    // The user chose a colour, from the list or the dialog.
    void colorChosen(const QColor& color);

private:
    enum class Entry { Named, Custom, Dialog };
    int addEntry(const QString& caption, const QColor& color, Entry kind, int at = -1);
    Entry entryAt(int index) const;
    int listedIndexOf(const QColor& color) const;
    void onActivated(int index);

    int dialogIndex_ = -1;
    int chosen_ = 0; // the entry shown before "Personalizado..." was picked
};

} // namespace zant::ui
