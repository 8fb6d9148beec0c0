#pragma once

namespace zant::invoicing {

// The invoicing screen, the windows created at start-up (the settings, the INE complement's
// dialog, the stamping wait window), the customer picker's kind 3 and the sale's hand-off.
void RegistrarFacturacion();

} // namespace zant::invoicing
