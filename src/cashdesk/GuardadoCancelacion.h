#pragma once

// The writes of the cancellation window: a whole sale note cancelled (its stock, wallet points and
// top-ups given back, the note copied into the cancelled tables, queued for the cloud and
// deleted), a note erased, a delivery note cancelled and a withdrawal cancelled. Each lands in
// one transaction or nothing of it does; a refusal (text::Refusal) comes before the first write.
// It shows no dialog. The card reversals of a note run before, outside any transaction
// (cashdesk/ReversoDeTarjetas.h); each approved one is stored here at once and never sent again.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace zant::cashdesk {

struct TNotaDeVenta;

inline constexpr char MensajeNotaFacturada[] =
    "La nota que estas cancelando, se encuentra facturada, recuerda generar la factura de egreso correspondiente!";
inline constexpr char MensajeCreditoConPagos[] =
    "No puedes cancelar una nota a crédito que ya tiene un pago, o primero debes de cancelar los pagos. Gracias!";
inline constexpr char MensajeRecargaGenerada[] =
    "No puedes cancelar la venta por que existe una recarga o pago de servicio generado!";
inline constexpr char MensajeNotaInexistente[] =
    "La nota ya no existe, posiblemente se canceló o se borró desde otra caja. Gracias!";
inline constexpr char MensajeRemisionInexistente[] =
    "La remisión ya no existe, posiblemente se canceló o se cobró desde otra caja. Gracias!";
inline constexpr char MensajeRetiroInexistente[] =
    "El retiro de efectivo ya no existe, posiblemente se canceló desde otra caja. Gracias!";
inline constexpr char MensajePagoSinReverso[] =
    "El pago con tarjeta de la nota aún no se ha cancelado en la terminal, por favor intenta cancelar la venta de "
    "nuevo. Gracias!";

inline constexpr char MensajeNotaDeApartado[] =
    "La nota es la liquidación de un apartado, por favor cancela el pago de liquidación en el historial de pagos "
    "del apartado. Gracias!";

// The refusals of the whole cancellation that come before anything is asked: a layaway's pay-off
// note (its payment history cancels it with the layaway) and a credit note with payments.
// Throws text::Refusal.
void RechazarCancelacionDeNota(const QSqlDatabase& cnn, const TNotaDeVenta& nota);

// What the checks of the whole cancellation read before anything is asked.
bool TienePagosDeCredito(const QSqlDatabase& cnn, int nota);
bool TieneRecargaAplicada(const QSqlDatabase& cnn, const TNotaDeVenta& nota);

// A card reversal the terminal approved, as stored for its note.
struct TReversoGuardado
{
    QString TrnId;
    QString Voucher;
    std::optional<double> Importe; // none when the terminal's answer gave no amount
};
QList<TReversoGuardado> ReversosDeLaNota(const QSqlDatabase& cnn, int nota);

struct TCancelacionGuardada
{
    int Nota = 0;
    // The cancellation vouchers of the note's card reversals, for the ticket's "EVO"; empty
    // without terminal payments.
    QString VoucherEVO;
    // The card amount of the note that no reversal gave back (typed card payments, the web
    // gateway), to be refunded by hand; 0 when all went back or it cannot be told.
    double TarjetaSinReverso = 0;
};

class GuardadoCancelacion
{
public:
    explicit GuardadoCancelacion(int usuario);

    // The whole note N, with its wallet payment given back. Refused when it is gone, pays off a
    // layaway, has credit payments, an applied top-up or a terminal payment not reversed yet.
    // Throws text::Refusal or core::EDocumentoNoGuardado.
    TCancelacionGuardada Cancelar(int nota, const QString& motivo) const;
    // "Borrar Registro": lines, header and credit rows go without a trace.
    void Borrar(int nota) const;
    void CancelarRemision(int remision) const;
    // The running cash and the expense movement the withdrawal wrote stay as they are.
    void CancelarRetiro(int retiro) const;

    // In its own short transaction, the moment the terminal approved it.
    void GuardarReverso(int nota, const QString& trnId, const QString& voucher, std::optional<double> importe) const;

private:
    int usuario_;
};

} // namespace zant::cashdesk
