#pragma once

// The action bars of the inventory screens: actions named as the system names them with a theme
// icon, shown in a row of buttons with the caption beside the icon.

#include <QList>

class QAction;
class QHBoxLayout;
class QWidget;

namespace zant::backoffice {

QAction* AccionConIcono(QWidget* pantalla, const char* nombre, const char* titulo, const char* icono);
// The buttons of `acciones` in a row, the space left at its end.
QHBoxLayout* FilaDeAcciones(QWidget* pantalla, const QList<QAction*>& acciones);

} // namespace zant::backoffice
