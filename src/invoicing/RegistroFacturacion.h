#pragma once

namespace zant::invoicing {

// The invoicing settings and the INE complement's dialog, created at start-up.
void RegistrarFacturacion();

} // namespace zant::invoicing
