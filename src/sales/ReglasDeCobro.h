#pragma once

// The rules of charging a sale: payment kinds, the payment list's sums, the balance and the SAT
// payment-form text of the note. Pure functions: no database, no widgets.

#include <QList>
#include <QString>

namespace zant::sales {

// In this order: the ordinals are the pictures of the payment list.
enum class TMetodoPago {
    ZTEfectivo,
    ZTTarjetaDebito,
    ZTTarjetaCredito,
    ZTCheque,
    ZTTransferencia,
    ZTNoIdentificado,
    ZTNoAplica,
    ZTDolares,
    ZTMonedero,
    ZTNil
};

// The caption of a payment entry ("Efectivo", "Tarjeta Débito", …, "Por Definir").
QString LeyendaDePago(TMetodoPago tipo);

// One entry of the payment list. The kind travels with the entry, so no reader has to match
// captions; Importe is the amount as the plain number text (dollars for ZTDolares, else pesos).
struct TPago
{
    TMetodoPago Tipo = TMetodoPago::ZTEfectivo;
    QString Importe;
    QString Referencia; // an approved card payment's transaction; empty otherwise
    double Cantidad() const;
    bool EsTarjeta() const { return Tipo == TMetodoPago::ZTTarjetaDebito || Tipo == TMetodoPago::ZTTarjetaCredito; }
};

// The payments in pesos: dollars at the exchange rate.
double SumaEnPesos(const QList<TPago>& pagos, double tipoDeCambio);

// The balance against the amount due, to two decimals: negative is still owed, positive is change.
double Balance(const QList<TPago>& pagos, double tipoDeCambio, double adeudo);

// Whether the list holds a card, cheque or transfer (the last digits of the account are asked).
bool PideCuenta(const QList<TPago>& pagos);

// The amount of each kind over the list.
struct TResumenDePagos
{
    double Efectivo = 0;
    double Dolares = 0; // in dollars
    double EfectivoRecibido = 0; // cash plus dollars in pesos
    double TarjetaDebito = 0;
    double TarjetaCredito = 0;
    double Cheque = 0;
    double Transferencia = 0;
    double PorDefinir = 0; // the whole total when nothing was charged
    double NoAplica = 0;
    double Monedero = 0;
};
TResumenDePagos ResumirPagos(const QList<TPago>& pagos, double tipoDeCambio, double total);

// The note's MetodoPago: "NA" when anything is not applicable, else "99-Por Definir" when
// anything is to be defined, else the SAT codes of the kinds paid, largest amount first (equal
// amounts in the fixed order cash, debit, credit, cheque, transfer), joined by ",". Wallet
// payments never appear.
QString MetodoPagoSAT(const TResumenDePagos& resumen);

} // namespace zant::sales
