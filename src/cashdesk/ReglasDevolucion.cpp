/*
 * Computes the rounded quantity, refund, points and taxes of a partial return from its arguments
 * alone.
 */
#include "cashdesk/ReglasDevolucion.h"

#include "platform/text/Rounding.h"

namespace zant::cashdesk {

double CantidadDeRenglon(double cantidad)
{
    return text::roundHalfAway(cantidad, 3);
}

double Reembolso(double precio, double cantidad)
{
    return text::roundHalfEven4(precio * cantidad);
}

double PuntosDevueltos(double monedero, double cantidadDelRenglon, double cantidad)
{
    if (monedero <= 0 || cantidadDelRenglon == 0)
        return 0;
    return text::roundHalfEven4(monedero / cantidadDelRenglon * cantidad);
}

TImpuestosDeRenglon ImpuestosDelRenglon(double precioSIVA, double cantidad, double iva, double ieps)
{
    const double base = precioSIVA * cantidad;
    TImpuestosDeRenglon t;
    t.SubTotalIVA = text::roundHalfEven4(base);
    // IVA is charged on the base with IEPS already added: base 100, IEPS 8 and IVA 16 give 108 *
    // 16 / 100 = 17.28.
    t.TotalIVA = text::roundHalfEven4(text::roundHalfAway2(base * (1 + ieps / 100)) * iva / 100);
    t.TotalIEPS = text::roundHalfEven4(text::roundHalfAway2(base) * ieps / 100);
    return t;
}

} // namespace zant::cashdesk
