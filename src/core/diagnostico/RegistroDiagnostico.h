#pragma once

namespace zant::core {
// The diagnosis window.
void RegistrarDiagnostico();
}
