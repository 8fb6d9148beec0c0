/*
 * Builds a folding tool panel from two children in one box layout: a handle that stays in view and
 * a content widget that is shown or hidden. The content's own visibility is the only record of the
 * open or closed state, so the expand, collapse and toggle calls and the handle all act on it and
 * cannot disagree. Tools go into a grid in the order they are added. pageWithPanel puts such a
 * panel to the left of a screen's content on a new tab.
 */
#include "platform/ui/SlidingPanel.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace zant::ui {

namespace {

QWidget* MakeHandle(SlidingPanel::Grip grip, QWidget* parent)
{
    // The constructor tells this button from the labels below by its type, to decide how clicks
    // are received.
    if (grip == SlidingPanel::Grip::Button) {
        auto* button = new QPushButton(QStringLiteral("||||"), parent);
        button->setFixedWidth(22);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        return button;
    }
    auto* label = new QLabel(grip == SlidingPanel::Grip::Menu ? QStringLiteral("≡") : QStringLiteral("||||"), parent);
    label->setCursor(Qt::PointingHandCursor);
    if (grip == SlidingPanel::Grip::Menu) {
        label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        label->setStyleSheet(QStringLiteral("font-size: 18px; padding: 2px;"));
    } else if (grip == SlidingPanel::Grip::Bar) {
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(QStringLiteral("Mostrar u ocultar las opciones"));
        // The handle reads as a vertical bar along the panel's edge.
        label->setStyleSheet(QStringLiteral("QLabel { background: palette(mid); color: palette(window); }"));
        label->setFixedWidth(22);
    }
    return label;
}

} // namespace

SlidingPanel::SlidingPanel(const QString& name, Handle handle, QWidget* parent)
    : SlidingPanel(name, handle, Look{}, parent)
{
}

// The members are initialised in the order the class declares them: content_ must exist before the
// grid that is laid on it. A column count below 1 becomes 1, because addTool divides by it.
SlidingPanel::SlidingPanel(const QString& name, Handle handle, const Look& look, QWidget* parent)
    : QFrame(parent)
    , handle_(MakeHandle(look.grip, this))
    , content_(new QWidget(this))
    , buttons_(new QGridLayout(content_))
    , columns_(std::max(1, look.columns))
    , toolMinimum_(look.toolMinimum)
{
    if (!name.isEmpty())
        setObjectName(name);
    setFrameShape(look.frame);
    handle_->setObjectName(look.handleName.isEmpty() ? name + QStringLiteral("Manija") : look.handleName);
    // A push button reports its own clicks, keyboard presses included. A label has no clicked
    // signal, so its mouse events are watched through eventFilter instead.
    if (auto* button = qobject_cast<QPushButton*>(handle_))
        connect(button, &QPushButton::clicked, this, &SlidingPanel::toggle);
    else
        handle_->installEventFilter(this);

    if (!look.toolsName.isEmpty())
        content_->setObjectName(look.toolsName);
    // This fixes the width of the whole folding part: 2 columns of 100 give 200, with the grid's
    // margins and spacing inside it.
    if (look.columnWidth > 0)
        content_->setFixedWidth(look.columnWidth * columns_);
    if (look.margins)
        buttons_->setContentsMargins(*look.margins);
    if (look.spacing)
        buttons_->setSpacing(*look.spacing);
    buttons_->setAlignment(Qt::AlignTop);
    content_->setVisible(look.expanded);

    auto* row = new QBoxLayout(handle == Handle::Above ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    row->setContentsMargins(0, 0, 0, 0);
    if (look.gap)
        row->setSpacing(*look.gap);
    // The layout places widgets in the order they are added: the handle goes first for Left and
    // Above, last for Right.
    if (handle != Handle::Right)
        row->addWidget(handle_);
    // Above its handle the panel takes the column's height; beside it, only its own width.
    row->addWidget(content_, handle == Handle::Above ? 1 : 0);
    if (handle == Handle::Right)
        row->addWidget(handle_);
}

QWidget* SlidingPanel::addActionButton(QAction* action)
{
    auto* button = new QToolButton(content_);
    // The first two characters of the action's name are replaced: "acGuardar" gives "BtnGuardar".
    button->setObjectName(QStringLiteral("Btn") + action->objectName().mid(2));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(24, 24));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumWidth(190);
    // Comes after the minimum width is set, so a valid toolMinimum_ replaces the 190.
    addTool(button);
    return button;
}

void SlidingPanel::addTool(QWidget* tool)
{
    tool->setParent(content_);
    if (toolMinimum_.isValid())
        tool->setMinimumSize(toolMinimum_);
    // The number of tools already there gives the next cell: with 3 columns the fifth tool has
    // place 4, which is row 1, column 1.
    const int place = buttons_->count();
    buttons_->addWidget(tool, place / columns_, place % columns_);
}

QWidget* SlidingPanel::tools() const
{
    return content_;
}

bool SlidingPanel::isExpanded() const
{
    // isVisible() would be false while the window itself is not shown yet; isHidden() looks at the
    // content's own state, so toggling works before the first show too.
    return !content_->isHidden();
}

void SlidingPanel::expand()
{
    content_->show();
}

void SlidingPanel::collapse()
{
    content_->hide();
}

void SlidingPanel::toggle()
{
    content_->setVisible(!isExpanded());
}

bool SlidingPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == handle_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        toggle();
    // The event is passed on after the toggle, so the label still gets it.
    return QFrame::eventFilter(watched, event);
}

SlidingPanel* pageWithPanel(QTabWidget* pages, const QString& name, QWidget* content, const QString& title)
{
    auto* page = new QWidget(pages);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    auto* panel = new SlidingPanel(name, SlidingPanel::Handle::Right, page);
    content->setParent(page);
    row->addWidget(panel);
    // The stretch of 1 gives the content the width the panel leaves, also when the panel folds.
    row->addWidget(content, 1);
    pages->addTab(page, title);
    return panel;
}

} // namespace zant::ui
