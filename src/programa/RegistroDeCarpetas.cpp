#include "programa/RegistroDeCarpetas.h"

#include "cards/RegistroTarjetas.h"
#include "customers/RegistroClientes.h"
#include "products/RegistroProductos.h"
#include "reports/RegistroReportes.h"
#include "sales/RegistroVentas.h"

namespace zant::programa {

void RegistrarCarpetas()
{
    products::RegistrarProductos();
    customers::RegistrarClientes();
    sales::RegistrarVentas();
    cards::RegistrarTarjetas();
    reports::RegistrarReportes();
}

} // namespace zant::programa
