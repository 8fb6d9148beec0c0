/*
 * Reads the invoicing settings and converts the protected ones between stored and clear text.
 * LeerConfiguracionFacturacion gets the numbered settings in one query, while AjusteConNombre goes
 * through the session's configuration for the named ones. Both kinds of secret pass through
 * SecretoEnClaro, which uses the installation key.
 */
#include "invoicing/stamping/AjustesFacturacion.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/crypto/Secrets.h"
#include "platform/db/Query.h"

#include <QHash>

namespace zant::invoicing {

TConfiguracionFacturacion LeerConfiguracionFacturacion()
{
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT Id, Valor FROM Tbl_App_Configuracion WHERE Id IN (:tipo, :iva, :rfc, "
                                     ":cuenta, :password, :cer, :llave, :clave, :retenerIVA, :retenerISR)"),
                      {{QStringLiteral("tipo"), AjusteTipoFactura},
                       {QStringLiteral("iva"), AjusteIVA},
                       {QStringLiteral("rfc"), AjusteRfcrac},
                       {QStringLiteral("cuenta"), AjusteCuentarac},
                       {QStringLiteral("password"), AjustePasswordrac},
                       {QStringLiteral("cer"), AjusteCerrac},
                       {QStringLiteral("llave"), AjusteKeyrac},
                       {QStringLiteral("clave"), AjusteKeyClave},
                       {QStringLiteral("retenerIVA"), AjusteRetenerIVA},
                       {QStringLiteral("retenerISR"), AjusteRetenerISR}});
    // Keyed by Id because the query sets no order. An Id without a row reads as an empty text, and
    // for a repeated Id the last row read wins.
    QHash<int, QString> valores;
    while (q.next())
        valores.insert(q.value(0).toInt(), q.value(1).toString());
    TConfiguracionFacturacion c;
    c.TipoFactura = valores.value(AjusteTipoFactura);
    c.IVA = valores.value(AjusteIVA);
    c.Rfcrac = valores.value(AjusteRfcrac);
    c.Cuentarac = valores.value(AjusteCuentarac);
    // Opened here, so callers get it in clear; a protected value that does not open makes the
    // whole read throw.
    c.Passwordrac = SecretoEnClaro(valores.value(AjustePasswordrac));
    c.Cerrac = valores.value(AjusteCerrac);
    c.Keyrac = valores.value(AjusteKeyrac);
    c.KeyClave = SecretoEnClaro(valores.value(AjusteKeyClave));
    c.RetenerIVA = valores.value(AjusteRetenerIVA);
    c.RetenerISR = valores.value(AjusteRetenerISR);
    return c;
}

TLlavesDelEmisor LlavesDelEmisor(const TConfiguracionFacturacion& configuracion)
{
    // Passed by position: certificate, key, key password.
    return {configuracion.Cerrac, configuracion.Keyrac, configuracion.KeyClave};
}

QString SecretoEnClaro(const QString& guardado)
{
    // An unset password stays empty and does not reach the decryption.
    if (guardado.isEmpty())
        return {};
    return crypto::unprotectSecret(guardado, crypto::installationKey());
}

QString SecretoProtegido(const QString& claro)
{
    // Mirrors SecretoEnClaro, so "no password" survives a save and a read as empty.
    if (claro.isEmpty())
        return {};
    return crypto::protectSecret(claro, crypto::installationKey());
}

QString AutorizacionTimbradoZANT()
{
    return SecretoEnClaro(AjusteConNombre(AjusteAutorizacionTimbradoZANT));
}

QString AjusteConNombre(const char* nombre)
{
    return core::Sesion().Configuracion->LeerConf(QString::fromLatin1(nombre), TTipoConfiguracion::ZTGlobal);
}

} // namespace zant::invoicing
