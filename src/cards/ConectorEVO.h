#pragma once

// The exchange with the card-terminal connector over TCP: one connection per command. The waits
// keep the screen painting but hold back the user's input, so nothing else happens in the sale
// while the terminal works.

#include "cards/TramasEVO.h"

#include <QString>

#include <functional>
#include <utility>

namespace zant::cards {

// Lets timers, sockets and painting run for `ms` without handing keys or clicks to any window.
void EsperarSinEntradas(int ms);

// A port setting or box as a port number; throws text::EConvertError for anything else.
quint16 PuertoDeTexto(const QString& texto);

struct TAjustesConector
{
    QString Host;
    quint16 Puerto = 0;
    int TiempoLimiteMs = 30000; // per answer of a sale
    int PasoMs = 1000;          // between reads of a sale
    int PasoComandoMs = 2000;   // between the four reads of a single command

    // `EVOSocketIP`, `EVOSocketPort`, `EVOPOSTimeOut` of the workstation. A port or time-out
    // that is not a whole number throws the conversion error (text::EConvertError).
    static TAjustesConector DeLaEstacion();
};

// How a sale on the terminal ended.
enum class TEstadoVentaEVO {
    SinConexion,           // the connector could not be reached
    SinRespuesta,          // the sale was not answered in time, or the exchange failed
    Contestada,            // answered and confirmed: Resultado holds the sale's answer
    ConfirmacionRechazada, // the confirmation answered another code than "-1": nothing charged
    // The sale answered "approved" but its confirmation never came back: the card may be
    // charged. The caller records it as a pending charge.
    ConfirmacionPendiente,
};

struct TVentaEVO
{
    TEstadoVentaEVO Estado = TEstadoVentaEVO::SinConexion;
    TResultadoEVO Resultado;     // empty unless Contestada
    TResultadoEVO RespuestaVenta; // the sale's answer as read, whatever followed it
    QString Tramas;              // the last frame, " --- ", and the last text read for it
};

class TConectorEVO
{
public:
    explicit TConectorEVO(TAjustesConector ajustes) : ajustes_(std::move(ajustes)) {}

    // The sale and its confirmation. The sale frame and its answer go to EVO_Log.txt.
    TVentaEVO Venta(double cantidad);

    // One frame and its answer, for the settings screen and the reversal: up to four reads
    // PasoComandoMs apart; every step goes to `traza`. The answer, empty when none came.
    QString Comando(const QString& trama, const std::function<void(const QString&)>& traza);

private:
    TAjustesConector ajustes_;
};

} // namespace zant::cards
