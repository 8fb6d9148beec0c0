#include "platform/ui/Controls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace zant::ui {

namespace {

template <typename T> T* withName(T* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}

template <typename T> T* withToolTip(T* control, const QString& toolTip)
{
    if (!toolTip.isEmpty())
        control->setToolTip(toolTip);
    return control;
}

} // namespace

QLabel* label(QWidget* parent, const QString& text, const QString& name)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QPushButton* pushButton(QWidget* parent, const QString& name, const QString& caption, const QString& toolTip)
{
    return withToolTip(withName(new QPushButton(caption, parent), name), toolTip);
}

QPushButton* pushButton(QWidget* parent, const QString& name, QAction* action)
{
    auto* b = pushButton(parent, name, action->text(), action->toolTip());
    b->setEnabled(action->isEnabled());
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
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
    b->setDefaultAction(action);
    b->setObjectName(name);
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
    c->setEchoMode(QLineEdit::Password);
    return c;
}

QTableView* tableView(QWidget* parent, const QString& name, int rowHeight)
{
    auto* vista = withName(new QTableView(parent), name);
    vista->verticalHeader()->hide();
    if (rowHeight > 0)
        vista->verticalHeader()->setDefaultSectionSize(rowHeight);
    return vista;
}

QAction* action(QObject* parent, const QString& name, const QString& caption, const QString& toolTip)
{
    return withToolTip(withName(new QAction(caption, parent), name), toolTip);
}

} // namespace zant::ui
