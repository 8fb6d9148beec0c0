/*
 * Copies the folders and mail account from the session into a value, or falls back to the
 * installation root.
 */
#include "reports/ConfReportes.h"

#include "core/Sesion.h"
#include "platform/files/InstallRoot.h"

TConfReportes confReportes()
{
    TConfReportes conf;
    if (!zant::core::HaySesion()) {
        conf.RutaSistema = zant::files::installRoot();
        conf.RutaServerArchivos = zant::files::installRoot();
        return conf;
    }
    const TSesion& sesion = zant::core::Sesion();
    conf.RutaSistema = sesion.RutaSistema;
    conf.RutaServerArchivos = sesion.RutaServerArchivos;
    // Filled by position, so this order must match TCuentaCorreo's fields.
    conf.Correo = {sesion.ConfCuenta,   sesion.ConfSMTPServer, sesion.ConfSMPTUser,
                   sesion.ConfSMTPPass, sesion.ConfSMTPPuerto, sesion.ConfUsarTLS};
    return conf;
}
