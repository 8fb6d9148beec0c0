#pragma once

// What the sales screen's document saves tell alike: the general message of a failed save, and a
// document that was stored and whose ticket failed (it stays stored; the failure is told).

#include "platform/ui/Dialogs.h"

#include <QString>

#include <exception>

namespace zant::sales {

inline constexpr const char* MensajeErrorDelProceso =
    "Error ocurrido en el proceso, por favor, reinicia la ventana de ventas, recaptura la venta y si el problema "
    "persiste, envía a soporte técnico ZANT una impresión de pantalla sobre este error, Gracias!";

template <typename Imprimir> void ImprimirSinDetener(Imprimir imprimir)
{
    try {
        imprimir();
    } catch (const std::exception& e) {
        ui::ShowMessage(QString::fromUtf8(e.what()));
    }
}

} // namespace zant::sales
