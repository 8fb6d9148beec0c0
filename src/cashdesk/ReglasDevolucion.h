#pragma once

// The amounts of a partial return of one sale line: no database, no widgets.

namespace zant::cashdesk {

// A line's quantity as the sale weighs and stores it, to the thousandth: what is left of a line
// after its returns is compared and stored so, and 0.3 less 0.1 twice leaves 0.1 to return.
double CantidadDeRenglon(double cantidad);

// The price with taxes as stored on the line times the quantity returned, to four decimals.
double Reembolso(double precio, double cantidad);
// The wallet points a line earned, in proportion to the quantity returned.
double PuntosDevueltos(double monedero, double cantidadDelRenglon, double cantidad);

// The line's taxes after its quantity changed, by its stored rates (its ISH stays as it was):
// for a line whose product is no longer in the catalogue to price it.
struct TImpuestosDeRenglon
{
    double SubTotalIVA = 0;
    double TotalIVA = 0;
    double TotalIEPS = 0;
};
TImpuestosDeRenglon ImpuestosDelRenglon(double precioSIVA, double cantidad, double iva, double ieps);

} // namespace zant::cashdesk
