#include "settings/RegistroAjustes.h"

#include "core/RegistroDeVentanas.h"
#include "settings/Configuracion.h"
#include "settings/importacion/Importar.h"

namespace zant::settings {

void RegistrarAjustes()
{
    core::RegistrarPantalla(QStringLiteral("TFrmConfiguracion"), [] { return new TFrmConfiguracion; });
    core::RegistrarPantalla(QStringLiteral("TFrmImportar"), [] { return new TFrmImportar; });
    core::RegistrarPantallaUnica(QStringLiteral("AcConfigGeneral"), QString::fromLatin1(BanderaConfOpen));
}

} // namespace zant::settings
