#include "invoicing/screen/ServicioRemotoCFDI.h"

#include "invoicing/stamping/AjustesFacturacion.h"

namespace zant::invoicing {

namespace {

TFabricaServicioRemoto& Fabrica()
{
    static TFabricaServicioRemoto fabrica;
    return fabrica;
}

} // namespace

void RegistrarServicioRemotoCFDI(TFabricaServicioRemoto fabrica)
{
    Fabrica() = std::move(fabrica);
}

std::unique_ptr<IServicioRemotoCFDI> ServicioRemotoCFDI()
{
    return Fabrica() ? Fabrica()() : nullptr;
}

TCredencialesRemotas CredencialesRemotas()
{
    const TConfiguracionFacturacion c = LeerConfiguracionFacturacion();
    return {c.Rfcrac, c.Cuentarac, c.Passwordrac};
}

} // namespace zant::invoicing
