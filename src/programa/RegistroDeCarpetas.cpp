#include "programa/RegistroDeCarpetas.h"

#include "products/RegistroProductos.h"
#include "reports/RegistroReportes.h"
#include "sales/RegistroVentas.h"

namespace zant::programa {

void RegistrarCarpetas()
{
    products::RegistrarProductos();
    sales::RegistrarVentas();
    reports::RegistrarReportes();
}

} // namespace zant::programa
