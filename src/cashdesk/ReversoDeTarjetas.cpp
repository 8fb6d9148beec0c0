/*
 * Cancels a note's card payments on the terminal one by one and words the notices that can follow.
 * The reversals already stored are the loop's starting point, and it stops at the first payment
 * that is not approved, so the result tells what went back from what is pending. One notice is
 * built from that result; the other two take just an amount or an error text.
 */
#include "cashdesk/ReversoDeTarjetas.h"

#include "cashdesk/GuardadoCancelacion.h"
#include "cashdesk/NotaDeVenta.h"
#include "cards/CobroConTarjeta.h"
#include "platform/text/Delphi.h"
#include "products/EntornoProductos.h"

namespace zant::cashdesk {

TReversosDeLaNota RevertirPagosDeLaNota(cards::TCobroConTarjeta& cobro, const TNotaDeVenta& nota, int usuario,
                                        const std::function<void(const QString&)>& traza)
{
    const QSqlDatabase cnn = products::ConexionPrincipal();
    TReversosDeLaNota resultado;
    // With A stored by an earlier run and A, B and C on the note, the terminal receives B and C.
    for (const TReversoGuardado& r : ReversosDeLaNota(cnn, nota.Id))
        resultado.Revertidas << r.TrnId;
    const GuardadoCancelacion guardado(usuario);
    for (const QString& trn : cards::TCobroConTarjeta::TransaccionesDeLaNota(cnn, nota.Id, nota.DatosEVO)) {
        if (resultado.Revertidas.contains(trn))
            continue;
        const cards::TResultadoEVO respuesta = cobro.CancelarEnTerminal(trn, traza);
        // Completos is still false on this return, and the payments after this one are neither
        // sent nor named in the result.
        if (!respuesta.Aprobado()) {
            resultado.Pendiente = trn;
            return resultado;
        }
        double importe = 0;
        // An amount that cannot be read is stored as absent, not as 0; the reversal itself is
        // recorded either way.
        const bool conImporte = text::TryStrToFloat(respuesta.trn_amount, importe);
        guardado.GuardarReverso(nota.Id, trn, cards::VoucherCancelacionEVO(respuesta),
                                conImporte ? std::optional<double>(importe) : std::nullopt);
        // Comes after the store, so a trn_id counts as reversed here once its record has been
        // written.
        resultado.Revertidas << trn;
    }
    resultado.Completos = true;
    return resultado;
}

QString AvisoDeReversosIncompletos(const TReversosDeLaNota& reversos)
{
    if (reversos.Completos || reversos.Revertidas.isEmpty())
        return {};
    return QStringLiteral("Se cancelaron en la terminal los pagos con tarjeta No. de Seguimiento %1, pero el pago %2 no "
                          "se pudo cancelar, por lo que la venta no se canceló. Cuando vuelvas a cancelar la venta, los "
                          "pagos ya cancelados no se enviarán de nuevo a la terminal. Gracias!")
        .arg(reversos.Revertidas.join(QStringLiteral(", ")), reversos.Pendiente);
}

QString AvisoDeTarjetaSinReverso(double importe)
{
    if (importe <= 0)
        return {};
    return QStringLiteral("La venta tenía %1 pagados con tarjeta que no se cancelaron en la terminal (pago capturado "
                          "o en línea), por favor devuelve ese importe al cliente por otro medio. Gracias!")
        .arg(text::FormatMoney(importe));
}

QString AvisoDeCancelacionIncompleta(const QString& error)
{
    return QStringLiteral("El pago con tarjeta ya se canceló en la terminal, pero la venta no se pudo cancelar. Vuelve a "
                          "cancelar la venta para completarla: no se enviará de nuevo a la terminal.\n")
        + error;
}

} // namespace zant::cashdesk
