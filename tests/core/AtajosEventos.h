#pragma once

// Mouse input on the desktop's small windows, as a user gives it.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace zant::test {

inline void EnviarRaton(QWidget* destino, QEvent::Type tipo, Qt::MouseButton boton = Qt::LeftButton)
{
    const QPointF centro = QRectF(destino->rect()).center();
    const Qt::MouseButtons apretados = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(boton);
    QMouseEvent evento(tipo, centro, destino->mapToGlobal(centro), boton, apretados, Qt::NoModifier);
    QApplication::sendEvent(destino, &evento);
}

inline void Clic(QWidget* destino)
{
    EnviarRaton(destino, QEvent::MouseButtonPress);
    EnviarRaton(destino, QEvent::MouseButtonRelease);
}

} // namespace zant::test
