/*
 * Registers the search window as a child window and the action "AcBuscar", which shows it if it
 * exists by then.
 */
#include "core/busqueda/RegistroBusqueda.h"

#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "core/busqueda/Buscar.h"

namespace zant::core {

void RegistrarBusquedaGlobal()
{
    RegistrarVentanaHijaPrecreada(LugarBuscar, FrmBuscar);
    RegistrarAccionEspecial(QStringLiteral("AcBuscar"), [] {
        if (FrmBuscar)
            FrmBuscar->Mostrar();
    });
}

} // namespace zant::core
