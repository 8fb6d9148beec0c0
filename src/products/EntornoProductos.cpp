/*
 * Narrows the session down to what the product services need. Connections are looked up by name
 * and settings are read at the moment of the call, so a changed session value is seen by the next
 * call; nothing is cached here. The notice settings go through configuracion(), which needs the
 * system configuration loaded beforehand.
 */
#include "products/EntornoProductos.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"

#include <stdexcept>

namespace zant::products {

namespace {

// Throws std::logic_error while the session has no configuration, instead of dereferencing an
// empty pointer.
TSistema& configuracion()
{
    auto& sistema = core::Sesion().Configuracion;
    if (!sistema)
        throw std::logic_error("la configuración del sistema no está cargada");
    return *sistema;
}

} // namespace

QSqlDatabase ConexionPrincipal()
{
    return core::Conexion(QString::fromLatin1(core::CnnPrincipal));
}

QSqlDatabase ConexionComplementaria()
{
    return core::Conexion(QString::fromLatin1(core::CnnComplementaria));
}

QSqlDatabase ConexionAnexa()
{
    return core::Conexion(QString::fromLatin1(core::CnnAnexa));
}

double TipoCambio()
{
    return core::Sesion().ConfTipoCambio;
}

int UsuarioActual()
{
    return core::Sesion().ConfUsuario;
}

bool NubeVentas()
{
    return core::Sesion().ConfNubeVentas == QLatin1String("1");
}

TAjustesAvisosInventarios AjustesAvisosInventarios()
{
    TConfigAvisos& avisos = *configuracion().ConfAvisosInventarios;
    TAjustesAvisosInventarios ajustes;
    // A switch counts as on for the exact text "1"; an empty value or any other text reads as off.
    ajustes.Activos = avisos.Dat(1) == QLatin1String("1");
    ajustes.Minimo = avisos.Dat(2) == QLatin1String("1");
    ajustes.Agotado = avisos.Dat(3) == QLatin1String("1");
    ajustes.Frecuencia = avisos.Dat(4);
    ajustes.Usuarios = avisos.Usuarios();
    return ajustes;
}

QList<int> UsuariosAvisosCompras()
{
    return configuracion().ConfAvisosCompras->Usuarios();
}

} // namespace zant::products
