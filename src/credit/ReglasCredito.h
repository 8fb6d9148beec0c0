#pragma once

// The rules of credit payments: the payment kinds, the status texts of an entry, how a payment
// is spread over the entries it reaches, the amount in words of a receipt, the payments file's
// lines and the prompt-payment discount of a sale line. Pure functions: no database, no widgets.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace zant::credit {

// The payment kinds the window offers, in its order.
enum class TTipoPagoCredito { Efectivo, TarjetaDebito, TarjetaCredito, Cheque, Transferencia };

// The line column that receives a payment's amount.
enum class TColumnaDePago { Efectivo, Tarjeta, Cheque };

struct TFormaDePagoCredito
{
    QString Texto;      // FormaDePago of the payment, TipoPago of its lines (SAT's c_FormaPago)
    QString MetodoPago; // the sale's MetodoPago when a note is paid whole
    TColumnaDePago Columna;
    bool ConReferencia; // the line keeps the reference (cheque, transfer)
    bool ConCuenta;     // the sale keeps the payer's account
};
TFormaDePagoCredito FormaDePagoCredito(TTipoPagoCredito tipo);

inline constexpr char StatusSinPago[] = "Sin Pago";
inline constexpr char StatusPagada[] = "Nota Pagada";
// "Nota Parcialmente Pagada, Adeudo: " and the balance as money.
QString StatusParcial(double saldo);
// The status of an entry whose balance a deleted payment gave back: at its whole amount it
// never had a payment.
QString StatusRestaurado(double saldo, double cantidad);

// An entry that a payment may reach.
struct TEntradaPorPagar
{
    int Id = 0;
    int Documento = 0;
    int Cliente = 0;
    double Saldo = 0;
};

// What a payment does to one entry.
struct TAplicacion
{
    TEntradaPorPagar Entrada;
    double Cantidad = 0; // applied to the entry
    double SaldoAnterior = 0;
    double SaldoActual = 0;
    QString Status;
    bool Liquida = false; // the entry is paid off
};

// Spreads `cantidad` over the entries in their order: each is paid off while the rest is larger
// than its balance; the rest goes to the next. What is left after the last entry reaches none.
QList<TAplicacion> RepartirAbono(double cantidad, const QList<TEntradaPorPagar>& entradas);

// The receipt's amount in words: the amount as money, then "(" words " PESOS " cents
// "/100 M.N.)".
QString CantidadConLetra(double cantidad);

// A line of the payments file cut into its fields: customer TAB date TAB amount (fields 4 and on
// ignored). Without TAB the whole line is the date; with one TAB the amount is "0".
struct TLineaDeArchivo
{
    int Numero = 0; // from 1
    QString Cliente;
    QString Fecha;
    QString Cantidad;
    bool Vacia = false;
};
// The file's lines in order; the end of the last line does not make an empty one.
QList<TLineaDeArchivo> CortarArchivoDePagos(const QString& texto);

// A date in the workstation's short date format (day, month and year in its order, one or two
// digits for day and month, two-digit years in 2000 on); none when it is not a date.
std::optional<QDate> LeerFechaCorta(const QString& texto);

// A sale line before the prompt-payment discount.
struct TLineaDeVenta
{
    double Cantidad = 0;
    double PrecioSIVA = 0;
    double Iva = 0;  // percent
    double IEPS = 0; // percent
    double TotalIVA = 0;
    double TotalIEPS = 0;
};
struct TLineaConDescuento
{
    double PrecioSIVA = 0;
    double TotalIVA = 0;
    double TotalIEPS = 0;
    double Precio = 0;
    double Subtotal = 0;
};
// The line's price lowered by `porcentaje` and its taxes and amounts recomputed; a tax of rate 0
// keeps its total.
TLineaConDescuento DescuentoDeLinea(const TLineaDeVenta& linea, double porcentaje);

// A credit entry after the prompt-payment discount of its note.
struct TEntradaConDescuento
{
    double Saldo = 0;
    bool Liquida = false; // the discount took what was left: the entry is paid off
};
// The entry once its note's total falls from `cantidad` to `nuevoTotal`: its balance lowered by
// the difference, never below 0 and never raised.
TEntradaConDescuento SaldoConDescuento(double cantidad, double saldo, double nuevoTotal);

} // namespace zant::credit
