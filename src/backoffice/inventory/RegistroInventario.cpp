#include "backoffice/inventory/RegistroInventario.h"

namespace zant::backoffice {

void RegistrarInventario()
{
}

} // namespace zant::backoffice
