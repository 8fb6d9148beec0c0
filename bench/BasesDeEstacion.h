#pragma once

// The three databases of a workstation from db/*.sql on the program's connections: files in a
// folder, or (an empty folder) the databases of the server in use.

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaRunner.h"

#include "ServidorDePrueba.h"

#include <QDir>

namespace zant::bench {

struct TBaseDeEstacion
{
    const char* Archivo;
    const char* Esquema;
    const char* Conexion;
};
inline constexpr TBaseDeEstacion BasesDeEstacion[] = {{"ZANT_Caja.mdb", "main", core::CnnPrincipal},
                                                      {"ZANT_Com_Caja.mdb", "companion", core::CnnComplementaria},
                                                      {"ZANT_Ane_Caja.mdb", "annex", core::CnnAnexa}};

inline void AbrirBasesDeEstacion(const QString& carpeta)
{
    for (const TBaseDeEstacion& base : BasesDeEstacion) {
        const QString archivo = QLatin1String(base.Archivo);
        const QString ruta = carpeta.isEmpty() ? archivo : QDir(carpeta).filePath(archivo);
        db::createDatabaseFile(ruta, {carpetaDelProyecto() + QStringLiteral("/db/%1.sql").arg(QLatin1String(base.Esquema))});
        db::openConnection(QLatin1String(base.Conexion), db::buildConnectionRule(ruta, QString()));
    }
}

inline void CerrarBasesDeEstacion()
{
    for (const TBaseDeEstacion& base : BasesDeEstacion)
        db::closeConnection(QLatin1String(base.Conexion));
}

} // namespace zant::bench
