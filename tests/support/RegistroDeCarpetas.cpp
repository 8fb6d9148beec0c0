/*
 * Runs the products registrar and then the reports one, each time it is called.
 */
#include "support/RegistroDeCarpetas.h"

#include "products/RegistroProductos.h"
#include "reports/RegistroReportes.h"

namespace zant::test {

void RegistrarCarpetas()
{
    products::RegistrarProductos();
    reports::RegistrarReportes();
}

} // namespace zant::test
