#pragma once

namespace zant::sales {

// Everything of the sales screen's subsystem that the main program reaches through the core
// registry.
void RegistrarVentas();

} // namespace zant::sales
