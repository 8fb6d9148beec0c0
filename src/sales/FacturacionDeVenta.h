#pragma once

// The hand-off of a sale saved with its invoice switch on: the folder that invoices registers
// what opens its screen with the sale's note listed and its customer loaded.

#include <functional>

namespace zant::sales {

using TFacturarVenta = std::function<void(int nota, int cliente)>;

// Registering again replaces it; an empty function removes it.
void RegistrarFacturacionDeVenta(TFacturarVenta facturar);
TFacturarVenta FacturacionDeVentaRegistrada();

} // namespace zant::sales
