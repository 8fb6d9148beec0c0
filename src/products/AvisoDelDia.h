#pragma once

namespace zant::products {

// The daily stock notice is due: today ("dd-mm-yyyy") differs from the last start that ran it
// and the inventory notices are grouped "Al inicio del día". Stores today when it is due.
bool AvisoExistenciasDelDiaPendiente();

// The start-up's daily stock notice: once a day, while the inventory notices are grouped "Al
// inicio del día", the pending stock warnings become one notice.
void AvisoExistenciasDelArranque();

} // namespace zant::products
