#pragma once

namespace zant::sales {

// Registers with the core what the sales folder brings.
void RegistrarVentas();

} // namespace zant::sales
