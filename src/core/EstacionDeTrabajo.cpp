/*
 * Takes the machine's host name, or "localhost" when the system reports none.
 */
#include "core/EstacionDeTrabajo.h"

#include <QSysInfo>

namespace zant::core {

QString EstacionDeTrabajo()
{
    const QString nombre = QSysInfo::machineHostName();
    return nombre.isEmpty() ? QStringLiteral("localhost") : nombre;
}

} // namespace zant::core
