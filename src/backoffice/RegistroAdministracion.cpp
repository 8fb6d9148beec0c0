/*
 * Registers the back office's screens by calling the registration of each area in turn: purchases,
 * purchase returns, purchase orders, inventory and finance.
 */
#include "backoffice/RegistroAdministracion.h"

#include "backoffice/finance/RegistroFinanzas.h"
#include "backoffice/inventory/RegistroInventario.h"
#include "backoffice/purchaseorders/RegistroOrdenesDeCompra.h"
#include "backoffice/purchasereturns/RegistroDevolucionesCompra.h"
#include "backoffice/purchases/RegistroCompras.h"

namespace zant::backoffice {

void RegistrarAdministracion()
{
    RegistrarCompras();
    RegistrarDevolucionesCompra();
    RegistrarOrdenesDeCompra();
    RegistrarInventario();
    RegistrarFinanzas();
}

} // namespace zant::backoffice
