#pragma once

namespace zant::topups {

// The top-up folder's windows, its hooks in the sale save and the cash desk, and the sales
// screen's "Recargas y Servicios".
void RegistrarRecargas();

} // namespace zant::topups
