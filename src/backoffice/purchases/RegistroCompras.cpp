#include "backoffice/purchases/RegistroCompras.h"

namespace zant::backoffice {

void RegistrarCompras()
{
}

} // namespace zant::backoffice
