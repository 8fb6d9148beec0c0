#include "sales/Reconexion.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace zant::sales {

namespace {

// Opened again by its engine's own means: a file (never an empty one where the database went
// missing) or a session of the server.
bool reabrir(const char* nombre)
{
    try {
        db::reopen(QLatin1String(nombre));
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

} // namespace

bool ReconectarBases(const std::function<void(int intento)>& pausa)
{
    for (int intento = 1; intento <= IntentosDeReconexion; ++intento) {
        if (reabrir(core::CnnPrincipal) && reabrir(core::CnnComplementaria))
            return true;
        if (pausa)
            pausa(intento);
    }
    return false;
}

} // namespace zant::sales
