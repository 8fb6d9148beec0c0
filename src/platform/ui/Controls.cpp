/*
 * Builds the standard controls, most of them in one expression: construct with the parent, name
 * through withName, then set the few properties that make the kind. Simpler makers serve as the
 * base of richer ones, as label does for paragraph and toolButton for actionButton. Buttons are
 * tied to a QAction in two ways: push buttons copy its texts once and follow only its enabled
 * state, while tool buttons take it as their default action and follow its looks too.
 */
#include "platform/ui/Controls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace zant::ui {

namespace {

// Returns the control with its own type, so it can wrap a maker's result. An empty text leaves the
// tool tip as it was.
template <typename T> T* withToolTip(T* control, const QString& toolTip)
{
    if (!toolTip.isEmpty())
        control->setToolTip(toolTip);
    return control;
}

// The button runs the action and is enabled while the action is.
void followAction(QPushButton* b, QAction* action)
{
    // changed reports later changes only, so the present state is copied first. The button is the
    // context of the second connection, which therefore ends when the button is destroyed.
    b->setEnabled(action->isEnabled());
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
}

} // namespace

QLabel* label(QWidget* parent, const QString& text, const QString& name)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QLabel* paragraph(QWidget* parent, const QString& text, const QString& name)
{
    auto* l = label(parent, text, name);
    // Markup such as <b> shows as typed, whereas label leaves QLabel to detect rich text by
    // itself.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    // QLabel centres its text vertically by default, which would leave a short text floating in a
    // tall area.
    l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return l;
}

QLabel* picture(QWidget* parent, const QString& name, const QPixmap& pixmap)
{
    auto* l = withName(new QLabel(parent), name);
    l->setPixmap(pixmap);
    return l;
}

QPushButton* pushButton(QWidget* parent, const QString& name, const QString& caption, const QString& toolTip)
{
    return withToolTip(withName(new QPushButton(caption, parent), name), toolTip);
}

QPushButton* pushButton(QWidget* parent, const QString& name, QAction* action)
{
    // Caption and tool tip are read once, here; changing the action's text later does not reach
    // the button. An action without a tool tip of its own supplies its text instead.
    auto* b = pushButton(parent, name, action->text(), action->toolTip());
    followAction(b, action);
    return b;
}

QPushButton* iconButton(QWidget* parent, const QString& name, QAction* action)
{
    auto* b = withName(new QPushButton(action->icon(), QString(), parent), name);
    b->setToolTip(action->text());
    followAction(b, action);
    return b;
}

QPushButton* nonDefaultButton(QWidget* parent, const QString& name, const QString& caption)
{
    return nonDefaultButton(parent, name, QIcon(), caption);
}

QPushButton* nonDefaultButton(QWidget* parent, const QString& name, const QIcon& icon, const QString& caption)
{
    auto* b = withName(new QPushButton(icon, caption, parent), name);
    // Inside a QDialog push buttons start as auto-default, and Enter in a text box could press
    // one.
    b->setAutoDefault(false);
    return b;
}

QToolButton* toolButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = withName(new QToolButton(parent), name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QToolButton* toolButton(QWidget* parent, const QString& name, QAction* action)
{
    auto* b = new QToolButton(parent);
    // The default action supplies caption, icon, tool tip and enabled state and keeps them
    // current, so followAction is not needed.
    b->setDefaultAction(action);
    b->setObjectName(name);
    return b;
}

QToolButton* actionButton(QWidget* parent, QAction* action)
{
    // The action needs its object name before this call: "Guardar" gives "BtnGuardar", an unnamed
    // action just "Btn".
    auto* b = toolButton(parent, QStringLiteral("Btn") + action->objectName(), action);
    // Set before the width is measured below, so that the hint counts the caption without an icon.
    // A hint of 84 gives 110, a hint of 150 stays 150; a longer caption set later does not raise
    // the minimum.
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Never narrower than its caption.
    b->setMinimumWidth(qMax(110, b->sizeHint().width()));
    return b;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, const QString& toolTip)
{
    return withToolTip(withName(new QCheckBox(caption, parent), name), toolTip);
}

QRadioButton* radioButton(QWidget* parent, const QString& name, const QString& caption)
{
    return withName(new QRadioButton(caption, parent), name);
}

QComboBox* comboBox(QWidget* parent, const QString& name, bool editable)
{
    auto* c = withName(new QComboBox(parent), name);
    c->setEditable(editable);
    return c;
}

QComboBox* comboBox(QWidget* parent, const QString& name, const QStringList& entries)
{
    auto* c = comboBox(parent, name);
    // Adding to an empty, non-editable box makes the first entry current; an empty list leaves the
    // index at -1.
    c->addItems(entries);
    return c;
}

QLineEdit* lineEdit(QWidget* parent, const QString& name, int maximumWidth)
{
    auto* c = withName(new QLineEdit(parent), name);
    if (maximumWidth > 0)
        c->setMaximumWidth(maximumWidth);
    return c;
}

QLineEdit* passwordEdit(QWidget* parent, const QString& name)
{
    auto* c = lineEdit(parent, name);
    // Only the display is masked; text() still returns what was typed.
    c->setEchoMode(QLineEdit::Password);
    return c;
}

QTableView* tableView(QWidget* parent, const QString& name, int rowHeight)
{
    auto* vista = withName(new QTableView(parent), name);
    vista->verticalHeader()->hide();
    // The hidden vertical header still decides the row heights, so the height is set on it.
    if (rowHeight > 0)
        vista->verticalHeader()->setDefaultSectionSize(rowHeight);
    return vista;
}

QTableWidget* listGrid(QWidget* parent, const QString& name, const QStringList& titles)
{
    // The columns must exist before the labels are set, because setHorizontalHeaderLabels adds
    // none; rows start at zero.
    auto* g = withName(new QTableWidget(0, static_cast<int>(titles.size()), parent), name);
    g->setHorizontalHeaderLabels(titles);
    // Stops editing by the user; code can still fill and change the cells.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QTreeWidget* columnList(QWidget* parent, const QString& name, const QStringList& titles)
{
    auto* l = withName(new QTreeWidget(parent), name);
    // The titles also fix the number of columns.
    l->setHeaderLabels(titles);
    l->setRootIsDecorated(false);
    return l;
}

QDateEdit* dateEdit(QWidget* parent, const QString& name)
{
    // The date is taken when the control is built and does not move on by itself at midnight.
    auto* d = withName(new QDateEdit(QDate::currentDate(), parent), name);
    d->setCalendarPopup(true);
    // Qt's pattern letters: MM is the month and mm would be minutes, unlike the Delphi patterns in
    // LocaleProfile, where mm is the month.
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& title)
{
    return withName(new QGroupBox(title, parent), name);
}

QAction* action(QObject* parent, const QString& name, const QString& caption, const QString& toolTip)
{
    // Without a tool tip the action falls back on its caption, which pushButton then picks up
    // through toolTip().
    return withToolTip(withName(new QAction(caption, parent), name), toolTip);
}

} // namespace zant::ui
