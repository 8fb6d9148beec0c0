#pragma once

#include <QWidget>

class QAction;
class QBoxLayout;
class QLabel;
class QTabWidget;

namespace zant::ui {

// A tool panel beside a list or a record that opens and closes when its "||||" handle is clicked;
// its buttons carry the screen's actions. The handle is named after the panel plus "Manija".
class SlidingPanel : public QWidget
{
    Q_OBJECT

public:
    // The handle stands on the side away from the content: the panel on a screen's left edge has
    // its handle on its right.
    enum class Handle { Right, Left };

    SlidingPanel(const QString& name, Handle handle, QWidget* parent = nullptr);

    // A button for the action, below the earlier ones; the button follows the action's caption,
    // enabled state and visibility.
    QWidget* addActionButton(QAction* action);

    bool isExpanded() const;
    void expand();
    void collapse();
    void toggle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* handle_;
    QWidget* content_;
    QBoxLayout* buttons_;
};

// A page of a catalogue's list or card: a panel named `name`, its handle on its right, beside
// `content`, which becomes the page's. The panel is returned for the screen's actions.
SlidingPanel* pageWithPanel(QTabWidget* pages, const QString& name, QWidget* content, const QString& title);

} // namespace zant::ui
