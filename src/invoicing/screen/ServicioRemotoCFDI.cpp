/*
 * Keeps one process-wide maker of the remote service and runs calls through it.
 * LlamarServicioRemoto makes a client for each call, hands it the credentials read at that moment,
 * and turns a failed call into a message and an empty result.
 */
#include "invoicing/screen/ServicioRemotoCFDI.h"

#include "invoicing/stamping/AjustesFacturacion.h"
#include "platform/ui/Dialogs.h"

namespace zant::invoicing {

namespace {

TFabricaServicioRemoto& Fabrica()
{
    // Built on first use, so a registration made during static initialisation finds it ready.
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

std::optional<TRespuestaRemota> LlamarServicioRemoto(
    const std::function<TRespuestaRemota(IServicioRemotoCFDI& servicio, const TCredencialesRemotas& credenciales)>& llamada)
{
    const std::unique_ptr<IServicioRemotoCFDI> servicio = ServicioRemotoCFDI();
    if (!servicio) {
        ui::ShowMessage(QString::fromUtf8(MensajeServicioRemotoNoDisponible));
        return std::nullopt;
    }
    try {
        // The settings are read inside the try too, so a failure there also ends in the connection
        // message.
        return llamada(*servicio, CredencialesRemotas());
    } catch (const std::exception&) {
        ui::ShowMessage(QString::fromUtf8(MensajeErrorConexionFEL));
        return std::nullopt;
    }
}

TCredencialesRemotas CredencialesRemotas()
{
    const TConfiguracionFacturacion c = LeerConfiguracionFacturacion();
    return {c.Rfcrac, c.Cuentarac, c.Passwordrac};
}

} // namespace zant::invoicing
