#pragma once

#include <QFrame>
#include <QMargins>
#include <QSize>
#include <QString>

#include <optional>

class QAction;
class QGridLayout;
class QTabWidget;

namespace zant::ui {

// A tool panel beside a list or a record that opens and closes when its handle is clicked; its
// buttons carry the screen's actions. Screens differ in what the handle is, where it stands and how
// the tools are laid out (`Look`); the folding is the same for all of them.
class SlidingPanel : public QFrame
{
    Q_OBJECT

public:
    // Where the handle stands: beside the tools, on the side away from the content (the panel on a
    // screen's left edge has its handle on its right), or above them.
    enum class Handle { Right, Left, Above };

    // What the handle is: a shaded bar with "||||", the bare caption "||||" or "≡", or a button
    // "||||".
    enum class Grip { Bar, Lines, Menu, Button };

    struct Look
    {
        Grip grip = Grip::Bar;
        // The tools fill a grid of this many columns, row after row from the top.
        int columns = 1;
        // Every column this wide; 0 lets the tools decide.
        int columnWidth = 0;
        // Around the tools, between them, and between the handle and the tools; none: the style's.
        std::optional<QMargins> margins = QMargins(4, 4, 4, 4);
        std::optional<int> spacing = 4;
        std::optional<int> gap = 0;
        // The least size of every tool added; none when not valid.
        QSize toolMinimum;
        bool expanded = true;
        QFrame::Shape frame = QFrame::NoFrame;
        // The object names of the folding part and of the handle (the panel's name plus "Manija"
        // when empty).
        QString toolsName;
        QString handleName;
    };

    SlidingPanel(const QString& name, Handle handle, QWidget* parent = nullptr);
    SlidingPanel(const QString& name, Handle handle, const Look& look, QWidget* parent = nullptr);

    // A button for the action, below the earlier ones; the button follows the action's caption,
    // enabled state and visibility.
    QWidget* addActionButton(QAction* action);
    // `tool` becomes the tools' own, in the next place of their grid.
    void addTool(QWidget* tool);

    // The part that folds, the parent of the tools.
    QWidget* tools() const;

    bool isExpanded() const;
    void expand();
    void collapse();
    void toggle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* handle_;
    QWidget* content_;
    QGridLayout* buttons_;
    int columns_;
    QSize toolMinimum_;
};

// A page of a catalogue's list or card: a panel named `name`, its handle on its right, beside
// `content`, which becomes the page's. The panel is returned for the screen's actions.
SlidingPanel* pageWithPanel(QTabWidget* pages, const QString& name, QWidget* content, const QString& title);

} // namespace zant::ui
