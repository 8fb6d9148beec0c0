#include "sales/Reconexion.h"

#include "core/Conexiones.h"

namespace zant::sales {

bool ReconectarBases(const std::function<void(int intento)>& pausa)
{
    // Without a pause of its own the attempts follow one another at once.
    return db::reopenWithRetries({QLatin1String(core::CnnPrincipal), QLatin1String(core::CnnComplementaria)},
                                 pausa ? pausa : [](int) {});
}

} // namespace zant::sales
