#pragma once

// The cash cut's arithmetic: what the drawer should hold from the shift's or the day's sums, and
// how far the counted amounts are from it. No database and no widgets.

#include <QString>

namespace zant::cashdesk {

// The -1 a fund-only row of tbl_app_cortedecaja holds in its amounts.
inline constexpr double MarcaSoloFondo = -1;

// The counted amounts, as the cashier typed them (Dolares in dollars).
struct TCantidadesCorte
{
    double SaldoInicial = 0;
    double Efectivo = 0;
    double Tarjeta = 0;
    double Cheques = 0;
    double Dolares = 0;
};

// The first row of each sum the cut's statements give; a missing row or an empty sum is 0.
struct TSumasDelCorte
{
    double total1 = 0;
    double efectivo1 = 0;
    double tarjeta1 = 0;
    double cheque1 = 0;
    double monedero1 = 0;
    double cantidadretirada = 0;
    double totalcreditos = 0;
    // Credit payments.
    double PagosEfectivo = 0;
    double PagosTarjeta = 0;
    double PagosCheque = 0;
    double totalapartados = 0;
    // Layaway payments not cancelled.
    double ApartadosEfectivo = 0;
    double ApartadosTarjeta = 0;
    double ApartadosCheque = 0;
    double ApartadosTransferencia = 0;
    // What the drawer gained (negative: handed back) for rows whose own cut was closed.
    double CortesCerrados = 0;
    // The counted row, with the exchange rate saved with it.
    TCantidadesCorte Contado;
    double TipoDeCambio = 0;
};

// Step 6 of the cut; the wallet payments and the credit sales are shown but in no total. A
// positive difference is a surplus in the drawer, a negative one a shortage.
struct TTotalesCorte
{
    double totalefectivo = 0;
    double totaltarjetas = 0;
    double totalcheques = 0;
    double difefectivo = 0;
    double diftarjetas = 0;
    double difcheques = 0;
};

TTotalesCorte CalcularTotales(const TSumasDelCorte& sumas);

// An amount box's text as the counted row stores it, to four decimals. Throws
// text::EConvertError for text that is not a number (a separator alone, pasted words) and
// text::Refusal for a negative one, which would read as the fund-only mark.
double LeerCantidadDeCorte(const QString& texto);

inline constexpr char MensajeCorteIncompleto[] =
    "Por favor asegurate de que han sido capturados todos los datos, gracias!";
inline constexpr char MensajeCantidadNegativa[] =
    "Las cantidades del corte no pueden ser negativas, por favor corrígelas, gracias!";
// A sale, withdrawal or payment of the user landed after the ticket was made.
inline constexpr char MensajeCorteCambio[] =
    "Hubo movimientos nuevos de este usuario después de imprimir el corte, por lo que no se cerró. "
    "Por favor procesa el corte de nuevo, gracias!";
inline constexpr char PreguntaCerrarCorte[] = "Deseas cerrar este corte?";

} // namespace zant::cashdesk
