#pragma once

namespace zant::backoffice {

// The purchase screens: purchases, purchase orders, payables and their history.
void RegistrarCompras();

} // namespace zant::backoffice
