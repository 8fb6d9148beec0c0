#include "platform/ui/SlidingPanel.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zant::ui {

SlidingPanel::SlidingPanel(const QString& name, Handle handle, QWidget* parent)
    : QWidget(parent)
    , handle_(new QLabel(QStringLiteral("||||"), this))
    , content_(new QWidget(this))
{
    setObjectName(name);
    handle_->setObjectName(name + QStringLiteral("Manija"));
    handle_->setAlignment(Qt::AlignCenter);
    handle_->setCursor(Qt::PointingHandCursor);
    handle_->setToolTip(QStringLiteral("Mostrar u ocultar las opciones"));
    // The handle reads as a vertical bar along the panel's edge.
    handle_->setStyleSheet(QStringLiteral("QLabel { background: palette(mid); color: palette(window); }"));
    handle_->setFixedWidth(22);
    handle_->installEventFilter(this);

    buttons_ = new QVBoxLayout(content_);
    buttons_->setContentsMargins(4, 4, 4, 4);
    buttons_->setSpacing(4);
    buttons_->addStretch();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (handle == Handle::Left)
        row->addWidget(handle_);
    row->addWidget(content_);
    if (handle == Handle::Right)
        row->addWidget(handle_);
}

QWidget* SlidingPanel::addActionButton(QAction* action)
{
    auto* button = new QToolButton(content_);
    button->setObjectName(QStringLiteral("Btn") + action->objectName().mid(2));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(24, 24));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumWidth(190);
    buttons_->insertWidget(buttons_->count() - 1, button);
    return button;
}

bool SlidingPanel::isExpanded() const
{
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
    return QWidget::eventFilter(watched, event);
}

SlidingPanel* pageWithPanel(QTabWidget* pages, const QString& name, QWidget* content, const QString& title)
{
    auto* page = new QWidget(pages);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    auto* panel = new SlidingPanel(name, SlidingPanel::Handle::Right, page);
    content->setParent(page);
    row->addWidget(panel);
    row->addWidget(content, 1);
    pages->addTab(page, title);
    return panel;
}

} // namespace zant::ui
