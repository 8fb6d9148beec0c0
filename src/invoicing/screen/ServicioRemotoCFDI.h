#pragma once

// What the invoicing screen asks of the provider's remote-invoicing service (mode 3): cancelling
// and mailing the CFDIs it generated. The service's client registers a maker here; while none is
// registered, mode 3 tells the user the service is not available and changes nothing.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zant::invoicing {

// Settings 71, 72 and 73 (the password in clear).
struct TCredencialesRemotas
{
    QString Usuario;
    QString Cuenta;
    QString Password;
};

struct TRespuestaRemota
{
    bool OperacionExitosa = false;
    QString ErrorGeneral;
    QString ErrorDetallado;
};

class IServicioRemotoCFDI
{
public:
    virtual ~IServicioRemotoCFDI() = default;
    // Each throws std::exception when the service cannot be reached.
    virtual TRespuestaRemota CancelarCFDIs(const TCredencialesRemotas& credenciales, const QStringList& uuids) = 0;
    virtual TRespuestaRemota EnviarCFDI(const TCredencialesRemotas& credenciales, const QString& uuid,
                                        const QString& correo) = 0;
};

using TFabricaServicioRemoto = std::function<std::unique_ptr<IServicioRemotoCFDI>()>;

void RegistrarServicioRemotoCFDI(TFabricaServicioRemoto fabrica);
// Null while no client is registered.
std::unique_ptr<IServicioRemotoCFDI> ServicioRemotoCFDI();
// Runs `llamada` on the registered service with the settings' credentials. Says so and gives
// nothing when no client is registered or the service cannot be reached.
std::optional<TRespuestaRemota> LlamarServicioRemoto(
    const std::function<TRespuestaRemota(IServicioRemotoCFDI& servicio, const TCredencialesRemotas& credenciales)>& llamada);
// The credentials of the invoicing settings.
TCredencialesRemotas CredencialesRemotas();

inline constexpr char MensajeServicioRemotoNoDisponible[] =
    "El servicio de facturación remota no está disponible en esta instalación, gracias!";
inline constexpr char MensajeErrorConexionFEL[] = "Error de conexión con FEL, por favor verifica tu conexión a internet!";

} // namespace zant::invoicing
