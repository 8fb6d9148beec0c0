/*
 * Runs one scale reading for code entry, keeping both boxes disabled while it lasts, then shows
 * its outcome in them.
 */
#include "sales/LecturaBascula.h"

#include "platform/ui/Dialogs.h"

#include <QLineEdit>
#include <QScopeGuard>

namespace zant::sales {

TLecturaBascula LeerPesoEnPantalla(QLineEdit* codigo, QLineEdit* cantidad)
{
    codigo->setEnabled(false);
    cantidad->setEnabled(false);
    TLecturaBascula lectura;
    {
        // The inner block ends here on purpose: the boxes must be enabled again before the focus
        // moves, since a disabled box refuses it.
        const auto habilitar = qScopeGuard([&] {
            codigo->setEnabled(true);
            cantidad->setEnabled(true);
        });
        lectura = LeerPesoBascula(TConfBascula::DeLaSesion());
    }
    if (!lectura.RegistroErroneo.isEmpty())
        codigo->setText(lectura.RegistroErroneo);
    if (lectura.Resultado == ResultadoBascula::Falla) {
        ui::ShowMessage(lectura.Mensaje);
        cantidad->setFocus();
        cantidad->selectAll();
    }
    return lectura;
}

} // namespace zant::sales
