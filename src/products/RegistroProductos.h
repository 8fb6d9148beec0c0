#pragma once

namespace zant::products {

// Everything of products and stock that the main program reaches through the core registry.
void RegistrarProductos();

} // namespace zant::products
