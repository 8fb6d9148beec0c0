#include "reports/ConfReportes.h"

#include "core/Sesion.h"
#include "platform/files/InstallRoot.h"
#include "platform/files/InstallSettings.h"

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
    conf.Correo = {sesion.ConfCuenta,   sesion.ConfSMTPServer, sesion.ConfSMPTUser,
                   sesion.ConfSMTPPass, sesion.ConfSMTPPuerto, sesion.ConfUsarTLS};
    return conf;
}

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
