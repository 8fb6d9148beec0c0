#pragma once

namespace zant::backoffice {

// The back office's screens: purchases, inventory and production, finance.
void RegistrarAdministracion();

} // namespace zant::backoffice
