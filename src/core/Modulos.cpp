/*
 * A right is the presence of a row: the query selects a constant, so an invalid scalar means that
 * no grant matches the user and module.
 */
#include "core/Modulos.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"

#include "platform/db/Query.h"

namespace zant::core {

bool Activado(int Modulo)
{
    return db::scalar(Conexion(CnnPrincipal),
                      QStringLiteral("SELECT 1 FROM tbl_app_permisos\n"
                                     "WHERE Usuario = :usuario AND Modulo = :modulo LIMIT 1"),
                      {{QStringLiteral("usuario"), Sesion().ConfUsuario}, {QStringLiteral("modulo"), Modulo}})
        .isValid();
}

} // namespace zant::core
