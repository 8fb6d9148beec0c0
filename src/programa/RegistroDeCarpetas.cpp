#include "programa/RegistroDeCarpetas.h"

#include "cards/RegistroTarjetas.h"
#include "products/RegistroProductos.h"
#include "reports/RegistroReportes.h"

namespace zant::programa {

void RegistrarCarpetas()
{
    products::RegistrarProductos();
    cards::RegistrarTarjetas();
    reports::RegistrarReportes();
}

} // namespace zant::programa
