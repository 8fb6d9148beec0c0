/*
 * Registers the company dialog and the branch screen under their class names, so that other code
 * can open them by name.
 */
#include "core/multiempresa/RegistroMultiempresa.h"

#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "core/multiempresa/MultiEmpresa.h"
#include "core/multiempresa/Sucursales.h"

namespace zant::core {

void RegistrarMultiempresa()
{
    RegistrarVentanaPrecreada(LugarMultiEmpresa, FrmMultiEmpresa);
    // The lambda reads the pointer when it is called, not now, so it returns whichever window
    // exists at that moment.
    RegistrarDialogo(QStringLiteral("TFrmMultiEmpresa"), [] { return static_cast<QDialog*>(FrmMultiEmpresa); });
    RegistrarPantalla(QStringLiteral("TFrmSucursales"), [] { return new TFrmSucursales; });
}

} // namespace zant::core
