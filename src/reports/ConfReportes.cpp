#include "reports/ConfReportes.h"

#include "platform/files/InstallRoot.h"
#include "platform/files/InstallSettings.h"

namespace {

ProveedorConfReportes& proveedor()
{
    static ProveedorConfReportes current;
    return current;
}

} // namespace

void setProveedorConfReportes(ProveedorConfReportes nuevo) { proveedor() = std::move(nuevo); }

TConfReportes confReportes()
{
    if (proveedor()) return proveedor()();
    TConfReportes conf;
    conf.RutaSistema = zant::files::installRoot();
    conf.RutaServerArchivos = zant::files::installRoot();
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
