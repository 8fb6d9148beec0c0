/*
 * Turns the sums of a cut and the counted amounts into expected totals and differences, and reads
 * typed amounts, throwing on those it refuses.
 */
#include "cashdesk/ReglasCorte.h"

#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"

namespace zant::cashdesk {

TTotalesCorte CalcularTotales(const TSumasDelCorte& s)
{
    TTotalesCorte t;
    t.totalefectivo = s.efectivo1 - s.cantidadretirada + s.PagosEfectivo + s.Contado.SaldoInicial + s.ApartadosEfectivo
        + s.CortesCerrados;
    t.totaltarjetas = s.tarjeta1 + s.PagosTarjeta + s.ApartadosTarjeta;
    t.totalcheques = s.cheque1 + s.PagosCheque + s.ApartadosCheque + s.ApartadosTransferencia;
    // Dollars are converted at the saved rate before comparing: 500 counted plus 10 dollars at 18
    // is 680, and against an expected 700 the difference is -20.
    t.difefectivo = s.Contado.Efectivo + s.Contado.Dolares * s.TipoDeCambio - t.totalefectivo;
    t.diftarjetas = s.Contado.Tarjeta - t.totaltarjetas;
    t.difcheques = s.Contado.Cheques - t.totalcheques;
    return t;
}

double LeerCantidadDeCorte(const QString& texto)
{
    const double cantidad = text::StrToFloat(texto);
    if (cantidad < 0)
        throw text::Refusal(QString::fromUtf8(MensajeCantidadNegativa));
    return text::roundHalfEven4(cantidad);
}

} // namespace zant::cashdesk
