/*
 * Implements a side panel whose column of action buttons folds away, leaving just the handle, and
 * a helper that places such a panel beside a page's content. The handle is a plain label, so its
 * clicks arrive through an event filter that calls Alternar. The open state is not stored apart:
 * it is the visibility of contenido_.
 */
#include "customers/PanelDeslizable.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zant::customers {

TPanelDeslizable::TPanelDeslizable(const QString& nombre, Asa asa, QWidget* parent)
    : QWidget(parent)
    , Manija(new QLabel(QStringLiteral("||||"), this))
    , contenido_(new QWidget(this))
{
    setObjectName(nombre);
    Manija->setObjectName(nombre + QStringLiteral("Manija"));
    Manija->setAlignment(Qt::AlignCenter);
    Manija->setCursor(Qt::PointingHandCursor);
    Manija->setToolTip(QStringLiteral("Mostrar u ocultar las opciones"));
    // The handle reads as a vertical bar along the panel's edge.
    Manija->setStyleSheet(QStringLiteral("QLabel { background: palette(mid); color: palette(window); }"));
    Manija->setFixedWidth(22);
    Manija->installEventFilter(this);

    botones_ = new QVBoxLayout(contenido_);
    botones_->setContentsMargins(4, 4, 4, 4);
    botones_->setSpacing(4);
    // This stretch stays last in the column and holds the buttons at the top.
    botones_->addStretch();

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    if (asa == Asa::Izquierda)
        fila->addWidget(Manija);
    fila->addWidget(contenido_);
    if (asa == Asa::Derecha)
        fila->addWidget(Manija);
}

QWidget* TPanelDeslizable::AgregarAccion(QAction* accion)
{
    auto* boton = new QToolButton(contenido_);
    boton->setObjectName(QStringLiteral("Btn") + accion->objectName().mid(2));
    boton->setDefaultAction(accion);
    boton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    boton->setIconSize(QSize(24, 24));
    boton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    boton->setMinimumWidth(190);
    // Inserts just before the stretch: with two buttons and the stretch the count is 3, so the new
    // one goes in at index 2, below the others.
    botones_->insertWidget(botones_->count() - 1, boton);
    return boton;
}

bool TPanelDeslizable::Abierto() const
{
    // isHidden looks only at this widget's own state. isVisible would also be false while the page
    // is not on screen, and Alternar would then misread an open panel as closed.
    return !contenido_->isHidden();
}

void TPanelDeslizable::Abrir()
{
    contenido_->show();
}

void TPanelDeslizable::Cerrar()
{
    contenido_->hide();
}

void TPanelDeslizable::Alternar()
{
    contenido_->setVisible(!Abierto());
}

bool TPanelDeslizable::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Manija && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton)
        Alternar();
    return QWidget::eventFilter(objeto, evento);
}

TPanelDeslizable* PaginaConPanel(QTabWidget* paginas, const QString& nombre, QWidget* contenido,
                                 const QString& titulo)
{
    auto* hoja = new QWidget(paginas);
    auto* fila = new QHBoxLayout(hoja);
    fila->setContentsMargins(0, 0, 0, 0);
    auto* panel = new TPanelDeslizable(nombre, TPanelDeslizable::Asa::Derecha, hoja);
    // The page takes ownership of the content and deletes it along with itself.
    contenido->setParent(hoja);
    fila->addWidget(panel);
    fila->addWidget(contenido, 1);
    paginas->addTab(hoja, titulo);
    return panel;
}

} // namespace zant::customers
