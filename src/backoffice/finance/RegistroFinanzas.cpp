#include "backoffice/finance/RegistroFinanzas.h"

namespace zant::backoffice {

void RegistrarFinanzas()
{
}

} // namespace zant::backoffice
