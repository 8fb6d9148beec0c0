#include "invoicing/RegistroFacturacion.h"

#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"
#include "invoicing/screen/ComplementoINE.h"
#include "invoicing/stamping/ConfigFactura.h"

namespace zant::invoicing {

void RegistrarFacturacion()
{
    core::RegistrarVentanaPrecreada(core::LugarComplementoINE, FrmComplementoINE);
    core::RegistrarVentanaPrecreada(core::LugarConfigFactura, FrmConfigFactura);
    // AcConfFacturacion shows the settings; the INE dialog is shown by the invoicing screen.
    core::RegistrarDialogo(QStringLiteral("TFrmConfigFactura"), [] { return static_cast<QDialog*>(FrmConfigFactura); });
    core::RegistrarDialogo(QStringLiteral("TFrmComplementoINE"),
                           [] { return static_cast<QDialog*>(FrmComplementoINE); });
}

} // namespace zant::invoicing
