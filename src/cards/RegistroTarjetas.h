#pragma once

namespace zant::cards {

// The card-payment settings screen, registered with the core.
void RegistrarTarjetas();

} // namespace zant::cards
