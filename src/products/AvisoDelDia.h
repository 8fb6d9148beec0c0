#pragma once

namespace zant::products {

// The start-up's daily stock notice: once a day, while the inventory notices are grouped "Al
// inicio del día", the pending stock warnings become one notice.
void AvisoExistenciasDelArranque();

} // namespace zant::products
