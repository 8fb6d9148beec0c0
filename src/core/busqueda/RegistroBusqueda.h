#pragma once

namespace zant::core {
// The global search window and its action.
void RegistrarBusquedaGlobal();
}
