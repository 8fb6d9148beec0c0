/*
 * Runs the registrar of each shop folder once, one after another, in a fixed sequence that starts
 * with products and ends with the legacy import. It keeps no state and has no guard, so a second
 * call would run the registrars again.
 */
#include "programa/RegistroDeCarpetas.h"

#include "backoffice/RegistroAdministracion.h"
#include "cards/RegistroTarjetas.h"
#include "cashdesk/RegistroCaja.h"
#include "credit/RegistroCredito.h"
#include "customers/RegistroClientes.h"
#include "invoicing/RegistroFacturacion.h"
#include "legacyimport/RegistroImportacion.h"
#include "products/RegistroProductos.h"
#include "reports/RegistroReportes.h"
#include "sales/RegistroVentas.h"
#include "settings/RegistroAjustes.h"
#include "topups/RegistroRecargas.h"

namespace zant::programa {

void RegistrarCarpetas()
{
    // The sequence is fixed here by hand, so moving a line changes the registration order.
    products::RegistrarProductos();
    customers::RegistrarClientes();
    sales::RegistrarVentas();
    credit::RegistrarCredito();
    cashdesk::RegistrarCaja();
    cards::RegistrarTarjetas();
    invoicing::RegistrarFacturacion();
    backoffice::RegistrarAdministracion();
    reports::RegistrarReportes();
    topups::RegistrarRecargas();
    settings::RegistrarAjustes();
    legacyimport::RegistrarImportacion();
}

} // namespace zant::programa
