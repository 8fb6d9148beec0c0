#pragma once

// The catalogue's cost, price, margin and tax boxes kept in step: whatever box the user types
// into, the related ones follow. Pure rules over the boxes' texts (no widgets, no database): the
// catalogue screen hands in what its boxes hold, runs the rule of the box the user is in, and
// shows what comes back.

#include <QString>

#include <array>

namespace zant::products {

inline constexpr int NivelesDelCatalogo = 5;

// The code of each price box, kept in Envia while the user is in it. Only the rule of the box
// whose code Envia holds acts, so the boxes it writes set off no further recomputation.
enum TCajaDePrecio : int {
    CajaNinguna = 0,
    CajaPrecio1 = 1,         // txtprecio .. txtprecio5: 1 .. 5
    CajaPrecioConIVA1 = 6,   // TxtPreciociva .. TxtPreciociva5: 6 .. 10
    CajaMargen1 = 11,        // TxtPrecio1P .. TxtPrecio5P: 11 .. 15
    CajaCostoSinImpuestos = 16,
    CajaCostoConImpuestos = 17
};

// The texts of the boxes, as the screen shows them.
struct TCajasDePrecios
{
    QString Costo;     // txtcosto: the stored cost, with taxes
    QString CostoSIVA; // TxtCostoSIVA: derived
    std::array<QString, NivelesDelCatalogo> Precio;     // without taxes, stored
    std::array<QString, NivelesDelCatalogo> PrecioCIVA; // with taxes, derived
    std::array<QString, NivelesDelCatalogo> Margen;     // percent over the cost without taxes, stored

    // The tax controls.
    QString IEPS;          // TxtIEPS: a rate in percent, or an amount per unit with Cuota
    QString ISH;           // TxtISH: a rate in percent
    bool Cuota = false;    // RBCuota checked (else RBTasa)
    bool Gravable = false; // ChkGrabable
};

// What a rule tells the screen.
enum class TResultadoPrecio {
    Hecho,
    // The price rules could not work out a margin (no cost, a text that is not a number): the
    // screen shows MensajeFaltaCosto unless it drives the boxes itself (Guardando).
    FaltaCosto
};

inline constexpr char MensajeFaltaCosto[] = "Por favor asegúrate de tener un costo capturado, gracias!";

class TPreciosCatalogo
{
public:
    // `iva`: ConfIVA in percent; `formatoMoneda`: FormatoMoneda ("0.00"), the rounding of R.
    TPreciosCatalogo(double iva, QString formatoMoneda);

    // Money written with FormatoMoneda and read back: two decimals, halves away from zero.
    double R(double x) const;
    // x plus its IEPS, ISH and IVA (IVA on x plus IEPS and ISH). Part-rounded: each tax is
    // rounded with R before it is used (an IEPS amount as typed).
    double Adelante(const TCajasDePrecios& cajas, double x, bool porPartes) const;
    // The amount without taxes of t with taxes, as a sale line works it out. Not the exact
    // inverse of Adelante with an IEPS amount and an ISH.
    double Atras(const TCajasDePrecios& cajas, double t) const;

    // The change of the box `caja` (a TCajaDePrecio) while Envia holds `envia`: nothing unless
    // they are the same. A text that is not a number where the rule needs one throws
    // text::ConvertError, except in the price rules, which answer FaltaCosto.
    TResultadoPrecio Cambio(int caja, int envia, TCajasDePrecios& cajas) const;

    // A record is shown: the derived boxes from the stored values (`costoGuardado`: Costo).
    void ActualizarPrecios(TCajasDePrecios& cajas, double costoGuardado) const;
    // A tax control changed while a record is edited: the cost and prices without taxes and the
    // margins stay, the cost and prices with taxes move.
    void ActualizarPrecios2(TCajasDePrecios& cajas) const;

    // A money value as a box shows it.
    QString Mostrar(double x) const;

private:
    void costoConImpuestos(TCajasDePrecios& cajas) const;
    void costoSinImpuestos(TCajasDePrecios& cajas) const;
    void margen(int nivel, TCajasDePrecios& cajas) const;
    TResultadoPrecio precio(int nivel, TCajasDePrecios& cajas) const;
    TResultadoPrecio precioConImpuestos(int nivel, TCajasDePrecios& cajas) const;
    void preciosDesdeMargenes(TCajasDePrecios& cajas) const;
    void preciosConImpuestos(TCajasDePrecios& cajas, bool porPartes) const;
    void margenDelPrecio(int nivel, TCajasDePrecios& cajas) const;

    double iva_;
    QString formatoMoneda_;
};

} // namespace zant::products
