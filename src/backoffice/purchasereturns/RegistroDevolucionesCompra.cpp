/*
 * Registers the returns screen as a factory that builds a new one on each call, and the
 * cancellation window as the single instance held in FrmCancelCompras2.
 */
#include "backoffice/purchasereturns/RegistroDevolucionesCompra.h"

#include "backoffice/purchasereturns/CancelCompras2.h"
#include "backoffice/purchasereturns/DevolucionesCompra.h"
#include "core/LugaresDelArranque.h"
#include "core/RegistroDeVentanas.h"

namespace zant::backoffice {

void RegistrarDevolucionesCompra()
{
    core::RegistrarPantalla(QStringLiteral("TFrmDevolucionesCompra"), [] { return new TFrmDevolucionesCompra; });
    core::RegistrarVentanaPrecreada(core::LugarCancelCompras2, FrmCancelCompras2);
    // The global is read when the dialog is asked for, not at registration.
    core::RegistrarDialogo(QStringLiteral("TFrmCancelCompras2"), [] { return static_cast<QDialog*>(FrmCancelCompras2); });
}

} // namespace zant::backoffice
