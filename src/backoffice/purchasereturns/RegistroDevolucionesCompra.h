#pragma once

namespace zant::backoffice {

// Purchase cancellation and returns to the supplier: their windows, and the purchase screen's
// "Historial".
void RegistrarDevolucionesCompra();

} // namespace zant::backoffice
