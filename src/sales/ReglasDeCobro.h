#pragma once

// The rules of charging a sale: payment kinds, the payment list's sums, the balance and the SAT
// payment-form text of the note. Pure functions: no database, no widgets.

#include <QList>
#include <QString>

#include <optional>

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

// A line checked by "Aceptar" against the product's cost and Precio1.
struct TPisoDeLinea
{
    QString Nombre;
    double PrecioBruto = 0; // the line's unit price before taxes
    double IEPS = 0;        // percent
    bool Grabable = false;  // IVA applies
    double Costo = 0;
    double Precio1 = 0;
};
// The refusal of a line sold under its cost (checked without core::ModVenderAbajoDelCosto) or
// under Precio1 (checked without core::ModVenderAbajoDelPrecio1), compared with the unit price
// with taxes to two decimals.
std::optional<QString> PrecioBajoElPiso(const TPisoDeLinea& linea, double iva, bool revisarCosto, bool revisarPrecio1);

// A product family's tally over the sale's lines, for the sub-product rules: the units of the
// family sold, and the least and most that the lines' products ask of it.
struct TFamiliaEnVenta
{
    int Familia = 0;
    QString Nombre;
    double Cantidad = 0;
    double Minimo = 0;
    double Maximo = 0;
};
// The refusal of the first family (in the list's order) outside its bounds; a bound of 0 is none.
std::optional<QString> SubproductosFueraDeRango(const QList<TFamiliaEnVenta>& familias);

} // namespace zant::sales
