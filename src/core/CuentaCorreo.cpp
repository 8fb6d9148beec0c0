/*
 * Builds the fallback mail account from the installation settings on each call; the password is
 * handed on as stored, still protected, and ConfUsarTLS keeps its empty default because no key
 * fills it.
 */
#include "core/CuentaCorreo.h"

#include "platform/files/InstallSettings.h"

TCuentaCorreo cuentaCorreoRespaldo()
{
    const auto& settings = zant::files::InstallSettings::instance();
    TCuentaCorreo cuenta;
    cuenta.ConfCuenta = settings.value(QStringLiteral("CorreoRespaldo.Cuenta"));
    cuenta.ConfSMTPServer = settings.value(QStringLiteral("CorreoRespaldo.Servidor"));
    cuenta.ConfSMPTUser = settings.value(QStringLiteral("CorreoRespaldo.Usuario"));
    cuenta.ConfSMTPPass = settings.value(QStringLiteral("CorreoRespaldo.Password"));
    cuenta.ConfSMTPPuerto = settings.value(QStringLiteral("CorreoRespaldo.Puerto"));
    return cuenta;
}
