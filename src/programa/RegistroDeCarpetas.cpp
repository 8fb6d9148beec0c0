#include "programa/RegistroDeCarpetas.h"

#include "products/RegistroProductos.h"
#include "reports/RegistroReportes.h"

namespace zant::programa {

void RegistrarCarpetas()
{
    products::RegistrarProductos();
    reports::RegistrarReportes();
}

} // namespace zant::programa
