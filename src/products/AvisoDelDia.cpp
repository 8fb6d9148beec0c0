#include "products/AvisoDelDia.h"

#include "core/Principal.h"
#include "products/ZANT_Producto.h"

namespace zant::products {

void AvisoExistenciasDelArranque()
{
    if (!FrmPrincipal || !FrmPrincipal->AvisoExistenciasDelDiaPendiente())
        return;
    TProducto producto;
    producto.AvisosExistencia();
}

} // namespace zant::products
