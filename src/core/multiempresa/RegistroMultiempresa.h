#pragma once

namespace zant::core {
// The company and branch windows.
void RegistrarMultiempresa();
}
