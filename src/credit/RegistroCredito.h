#pragma once

namespace zant::credit {

// The credit window, its five satellites, the customer picker's hand-off of kind 2, the
// customer catalogue's opening balance and the sales screen's discount chooser.
void RegistrarCredito();

} // namespace zant::credit
