#pragma once

namespace zant::backoffice {

// The inventory screens: physical counts, warehouses, transfers and production.
void RegistrarInventario();

} // namespace zant::backoffice
