#pragma once

// The amounts of a partial return of one sale line: no database, no widgets.

namespace zant::cashdesk {

// The price with taxes as stored on the line times the quantity returned, to four decimals.
double Reembolso(double precio, double cantidad);
// The wallet points a line earned, in proportion to the quantity returned.
double PuntosDevueltos(double monedero, double cantidadDelRenglon, double cantidad);

// The line's taxes after its quantity changed (its ISH stays as it was).
struct TImpuestosDeRenglon
{
    double SubTotalIVA = 0;
    double TotalIVA = 0;
    double TotalIEPS = 0;
};
TImpuestosDeRenglon ImpuestosDelRenglon(double precioSIVA, double cantidad, double iva, double ieps);

} // namespace zant::cashdesk
