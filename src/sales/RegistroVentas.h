#pragma once

namespace zant::sales {

// Hands the core registry the sales folder's windows.
void RegistrarVentas();

} // namespace zant::sales
