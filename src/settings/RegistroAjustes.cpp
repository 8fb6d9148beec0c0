#include "settings/RegistroAjustes.h"

#include "core/RegistroDeVentanas.h"
#include "settings/Configuracion.h"
#include "settings/importacion/Importar.h"
#include "settings/poliza/ExportaVentas.h"

namespace zant::settings {

void RegistrarAjustes()
{
    core::RegistrarPantalla(QStringLiteral("TFrmConfiguracion"), [] { return new TFrmConfiguracion; });
    core::RegistrarPantalla(QStringLiteral("TFrmImportar"), [] { return new TFrmImportar; });
    core::RegistrarPantalla(QStringLiteral("TFrmExportaVentas"), [] { return new TFrmExportaVentas; });
    core::RegistrarPantallaUnica(QStringLiteral("AcConfigGeneral"), QString::fromLatin1(BanderaConfOpen));
}

} // namespace zant::settings
