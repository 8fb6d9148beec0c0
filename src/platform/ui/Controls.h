#pragma once

// The makers of the controls every window builds: each names its control with the system's
// object name (what tests and the style sheets find it by) and gives it to its parent. What one
// window sets on top (a width, a focus policy) it sets on what the maker returns.

#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QIcon;
class QLabel;
class QLineEdit;
class QObject;
class QPixmap;
class QPushButton;
class QRadioButton;
class QTableView;
class QTableWidget;
class QToolButton;
class QTreeWidget;

namespace zant::ui {

// A caption; `name` only where the window changes or reads it later.
QLabel* label(QWidget* parent, const QString& text, const QString& name = {});

// Plain text that wraps, from the top left corner (a help page, a notice).
QLabel* paragraph(QWidget* parent, const QString& text, const QString& name = {});

// A picture.
QLabel* picture(QWidget* parent, const QString& name, const QPixmap& pixmap);

QPushButton* pushButton(QWidget* parent, const QString& name, const QString& caption,
                        const QString& toolTip = {});

// A push button that runs `action` and follows its enabled state.
QPushButton* pushButton(QWidget* parent, const QString& name, QAction* action);

// A button showing only the action's icon, its caption as the tool tip; it runs the action and
// follows its enabled state.
QPushButton* iconButton(QWidget* parent, const QString& name, QAction* action);

// A push button that never becomes the dialog's default, so that Enter stays with the box that
// has the focus (a document number, a quantity).
QPushButton* nonDefaultButton(QWidget* parent, const QString& name, const QString& caption);
QPushButton* nonDefaultButton(QWidget* parent, const QString& name, const QIcon& icon,
                              const QString& caption = {});

// A text-only tool button.
QToolButton* toolButton(QWidget* parent, const QString& name, const QString& caption);

// A tool button that runs `action` and shows its caption, state and visibility.
QToolButton* toolButton(QWidget* parent, const QString& name, QAction* action);
// Such a button with its caption only, named "Btn" plus the action's name, never narrower than its
// caption (nor than 110 pixels).
QToolButton* actionButton(QWidget* parent, QAction* action);

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption,
                    const QString& toolTip = {});

QRadioButton* radioButton(QWidget* parent, const QString& name, const QString& caption);

QComboBox* comboBox(QWidget* parent, const QString& name, bool editable = false);

// A drop-down list of fixed entries, the first one chosen.
QComboBox* comboBox(QWidget* parent, const QString& name, const QStringList& entries);

// A text box; `maximumWidth` 0 lets the layout size it.
QLineEdit* lineEdit(QWidget* parent, const QString& name, int maximumWidth = 0);

// A box whose text shows as dots (passwords, keys).
QLineEdit* passwordEdit(QWidget* parent, const QString& name);

// A grid without row numbers, as the system's grids are; `rowHeight` 0 keeps the style's.
QTableView* tableView(QWidget* parent, const QString& name, int rowHeight = 0);

// A read-only list of rows: whole rows chosen one at a time, no row numbers, the last column
// stretched.
QTableWidget* listGrid(QWidget* parent, const QString& name, const QStringList& titles);

// A flat list of rows under column titles (no tree lines).
QTreeWidget* columnList(QWidget* parent, const QString& name, const QStringList& titles);

// A date box starting today, with its calendar, showing dd/MM/yyyy.
QDateEdit* dateEdit(QWidget* parent, const QString& name);

QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& title);

QAction* action(QObject* parent, const QString& name, const QString& caption, const QString& toolTip = {});

// Any other kind of widget, named.
template <typename Widget> Widget* named(QWidget* parent, const QString& name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

// A control or action made elsewhere, named, as the tests and the gallery find it.
template <typename Object> Object* withName(Object* object, const QString& name)
{
    object->setObjectName(name);
    return object;
}

// The control with that focus policy: a counter's buttons take no focus from the code box.
template <typename Control> Control* withFocus(Control* control, Qt::FocusPolicy policy)
{
    control->setFocusPolicy(policy);
    return control;
}

} // namespace zant::ui
