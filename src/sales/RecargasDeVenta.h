#pragma once

// What the sale save asks of a phone top-up or bill payment on its lines. The top-ups folder
// attaches here: before the save the movement goes to the platform (and the sale stops unless it
// was approved); inside the save's transaction the movement becomes the note's. Without it no
// sale with a top-up line is stored.

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace zant::sales {

inline constexpr char MensajeRecargaNoAprobada[] =
    "La venta no se proceso, por que la recarga o pago de servicio no fue aprobado, puedes reintentar hacer la venta "
    "o cancelar el movimiento. Gracias!";
// The sales screen's "Recargas y Servicios" (F1), run with the screen's IVentaAbierta.
inline constexpr char AccionRecargasyServicios[] = "AcRecargasyServicios";

struct TRecargaTransmitida
{
    bool Aprobada = false;
    QString MensajeRPM; // "Folio … Autorización … <legal text>" for the ticket
};

struct TRecargasDeVenta
{
    // Sends the movement (shows its own messages) and tells the stored answer.
    std::function<TRecargaTransmitida(int movimiento)> Transmitir;
    // Inside the sale's transaction; throws when the movement may not become note `nota`'s.
    std::function<void(const QSqlDatabase& cnn, int movimiento, int nota)> Ligar;
};

// Replaces what was registered; empty functions remove it.
void RegistrarRecargasDeVenta(TRecargasDeVenta recargas);

TRecargaTransmitida TransmitirRecarga(int movimiento);
// Throws db::DbError when nothing is registered.
void LigarRecargaDeVenta(const QSqlDatabase& cnn, int movimiento, int nota);

} // namespace zant::sales
