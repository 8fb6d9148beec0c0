/*
 * Makes the settings windows known to the core registry, so that they can be opened by name.
 * RegistrarAjustes has to run before such a name is asked for.
 */
#include "settings/RegistroAjustes.h"

#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "settings/Configuracion.h"
#include "settings/importacion/Importar.h"
#include "settings/poliza/ExportaVentas.h"
#include "settings/reinicio/Reiniciacion.h"

namespace zant::settings {

void RegistrarAjustes()
{
    // Each of these three factories builds a new window whenever it is called.
    core::RegistrarPantalla(QStringLiteral("TFrmConfiguracion"), [] { return new TFrmConfiguracion; });
    core::RegistrarPantalla(QStringLiteral("TFrmImportar"), [] { return new TFrmImportar; });
    core::RegistrarPantalla(QStringLiteral("TFrmExportaVentas"), [] { return new TFrmExportaVentas; });
    // Created at start-up in its place of the system's table, shown modally by its action.
    core::RegistrarVentanaPrecreada(core::LugarReiniciacion, FrmReiniciacion);
    // Hands out the existing window, read from FrmReiniciacion at the time of the call and not at
    // registration, so it must have been created by then.
    core::RegistrarDialogo(QStringLiteral("TFrmReiniciacion"), [] { return static_cast<QDialog*>(FrmReiniciacion); });
    core::RegistrarPantallaUnica(QStringLiteral("AcConfigGeneral"), QString::fromLatin1(BanderaConfOpen));
}

} // namespace zant::settings
