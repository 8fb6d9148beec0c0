#pragma once

namespace zant::cashdesk {

// The cash desk's windows, actions and the sales screen's points it attaches to.
void RegistrarCaja();

} // namespace zant::cashdesk
