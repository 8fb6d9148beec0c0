#include "sales/Reconexion.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementCache.h"

#include <QFileInfo>
#include <QSqlDatabase>

#include <exception>

namespace zant::sales {

namespace {

bool reabrir(const char* nombre)
{
    QSqlDatabase cnn = QSqlDatabase::database(QLatin1String(nombre), false);
    if (!cnn.isValid())
        return false;
    db::forgetStatements(cnn);
    cnn.close();
    // Never an empty file where the database went missing.
    if (!QFileInfo::exists(db::dataSource(QLatin1String(nombre))) || !cnn.open())
        return false;
    try {
        db::configureConnection(cnn);
    } catch (const std::exception&) {
        cnn.close();
        return false;
    }
    return true;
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
