/*
 * Reads and writes card settings in the ZTLocal configuration, passing passwords through
 * protectSecret() and unprotectSecret() under the installation key.
 */
#include "cards/AjustesTarjetas.h"

#include "core/Sesion.h"
#include "platform/crypto/Secrets.h"

namespace zant::cards {

QString LeerAjuste(const QString& nombre)
{
    return core::Sesion().Configuracion->LeerConf(nombre, TTipoConfiguracion::ZTLocal);
}

void GuardarAjuste(const QString& nombre, const QString& valor)
{
    core::Sesion().Configuracion->GuardarConf(nombre, valor, TTipoConfiguracion::ZTLocal);
}

QString LeerContrasena(const QString& nombre)
{
    const QString guardada = LeerAjuste(nombre);
    if (guardada.isEmpty())
        return {};
    return crypto::unprotectSecret(guardada, crypto::installationKey());
}

void GuardarContrasena(const QString& nombre, const QString& valor)
{
    // An empty password is stored as empty text, which LeerContrasena() returns as empty without
    // trying to unprotect it.
    GuardarAjuste(nombre, valor.isEmpty() ? QString() : crypto::protectSecret(valor, crypto::installationKey()));
}

} // namespace zant::cards
