#include "cards/RegistroTarjetas.h"

#include "cards/ConfPagoTarjetas.h"
#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"

namespace zant::cards {

void RegistrarTarjetas()
{
    // Created at start-up in its place of the system's table, shown modally by its action.
    core::RegistrarVentanaPrecreada(core::LugarConfPagoTarjetas, FrmConfPagoTarjetas);
    core::RegistrarDialogo(QStringLiteral("TFrmConfPagoTarjetas"),
                           [] { return static_cast<QDialog*>(FrmConfPagoTarjetas); });
}

} // namespace zant::cards
