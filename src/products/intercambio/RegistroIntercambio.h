#pragma once

namespace zant::products {
// The catalogue exchange's special actions.
void RegistrarIntercambioDeCatalogo();
}
