#include "backoffice/RegistroAdministracion.h"

#include "backoffice/finance/RegistroFinanzas.h"
#include "backoffice/inventory/RegistroInventario.h"
#include "backoffice/purchaseorders/RegistroOrdenesDeCompra.h"
#include "backoffice/purchases/RegistroCompras.h"

namespace zant::backoffice {

void RegistrarAdministracion()
{
    RegistrarCompras();
    RegistrarOrdenesDeCompra();
    RegistrarInventario();
    RegistrarFinanzas();
}

} // namespace zant::backoffice
