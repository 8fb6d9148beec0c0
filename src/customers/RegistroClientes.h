#pragma once

namespace zant::customers {

// Everything of the customers that the main program reaches through the core registry, and the
// picker's hand-offs of the customer windows.
void RegistrarClientes();

} // namespace zant::customers
