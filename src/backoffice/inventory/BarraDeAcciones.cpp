/*
 * Builds the actions of a screen and lays them out as buttons; the actions come from
 * AccionConIcono and their list goes to FilaDeAcciones.
 */
#include "backoffice/inventory/BarraDeAcciones.h"

#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/IconTable.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

namespace zant::backoffice {

QAction* AccionConIcono(QWidget* pantalla, const char* nombre, const char* titulo, const char* icono)
{
    QAction* accion = ui::action(pantalla, QLatin1String(nombre), text::u8(titulo));
    accion->setIcon(ui::themeIcon(QLatin1String(icono)));
    return accion;
}

// The layout is returned without a parent, so the caller must add it to another layout or widget.
QHBoxLayout* FilaDeAcciones(QWidget* pantalla, const QList<QAction*>& acciones)
{
    auto* botones = new QHBoxLayout;
    for (QAction* a : acciones) {
        QToolButton* boton = ui::actionButton(pantalla, a);
        boton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        botones->addWidget(boton);
    }
    botones->addStretch();
    return botones;
}

} // namespace zant::backoffice
