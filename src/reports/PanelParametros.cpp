#include "reports/PanelParametros.h"

#include <QAction>
#include <QPainter>
#include <QPushButton>

QSize TEtiquetaVertical::sizeHint() const
{
    const QSize s = QLabel::sizeHint();
    return {s.height(), s.width()};
}

void TEtiquetaVertical::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate(0, height());
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
}

TAsaDelPanel::TAsaDelPanel(const QString& texto, std::function<void()> alPulsar, QWidget* parent)
    : QLabel(texto, parent), alPulsar_(std::move(alPulsar))
{
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
}

QPushButton* BotonDeAccion(QAction* accion, const char* nombre, QWidget* parent)
{
    auto* boton = new QPushButton(parent);
    boton->setObjectName(QLatin1String(nombre));
    boton->setIcon(accion->icon());
    boton->setToolTip(accion->text());
    boton->setFixedSize(34, 34);
    QObject::connect(boton, &QPushButton::clicked, accion, &QAction::trigger);
    QObject::connect(accion, &QAction::changed, boton, [boton, accion] { boton->setEnabled(accion->isEnabled()); });
    return boton;
}
