/*
 * Works out the amounts of a document line. Small helpers give one tax each; PrecioNeto adds them
 * to a unit price and takes the discount off, and PrecioBruto walks the same steps backwards.
 * CalcularPartida uses the pair to turn a discounted price with taxes into a price without them,
 * then taxes that price again, once for the whole quantity and once per unit. Nothing is kept
 * between calls.
 */
#include "products/Partida.h"

#include "platform/text/Rounding.h"

namespace zant::products {

namespace {

// Two decimals, halves away from zero: the money format read back.
double R(double x)
{
    return text::roundHalfAway2(x);
}

// Two decimals, halves to even.
double E(double x)
{
    return text::roundHalfEven2(x);
}

double ieps(const TDatosFiscales& p, double precio)
{
    if (p.IEPS <= 0)
        return 0;
    return p.TipoIEPS == 0 ? p.IEPS / 100 * precio : p.IEPS;
}

double ish(const TDatosFiscales& p, double precio)
{
    return p.ISH > 0 ? precio * p.ISH / 100 : 0;
}

double iva(const TDatosFiscales& p, double precio, double tasa)
{
    // IEPS and ISH belong to the IVA base: 100 with 8 % IEPS and 16 % IVA bears 108 * 16 / 100 =
    // 17.28.
    return p.Gravable ? (precio + ieps(p, precio) + ish(p, precio)) * tasa / 100 : 0;
}

} // namespace

double PrecioNeto(const TDatosFiscales& producto, double PrecioBruto, double Descuento, double IVA)
{
    const double p = PrecioBruto;
    const double n = p + iva(producto, p, IVA) + ieps(producto, p) + ish(producto, p);
    return n - n * Descuento / 100;
}

double PrecioBruto(const TDatosFiscales& producto, double PrecioNeto, double IVA)
{
    const bool iepsEsTasa = producto.IEPS > 0 && producto.TipoIEPS == 0;
    const double r = (iepsEsTasa ? producto.IEPS / 100 : 0) + (producto.ISH > 0 ? producto.ISH / 100 : 0);
    // IVA comes off first because it was charged on top of the others: 125.28 / 1.16 = 108, then
    // 108 / 1.08 = 100.
    double t = PrecioNeto;
    if (producto.Gravable)
        t = t / (1 + IVA / 100);
    if (r > 0)
        t = t / (1 + r);
    if (producto.IEPS > 0 && producto.TipoIEPS != 0)
        t = t - producto.IEPS;
    return t;
}

bool DependeDelEstimulo(const TDatosFiscales& producto, double IVAPorcentaje)
{
    return producto.Gravable && IVAPorcentaje > 0 && !producto.ClaveSAT.isEmpty();
}

TPartida CalcularPartida(const TDatosFiscales& producto, std::optional<bool> estimulo, double Cantidad,
                         double APrecioBruto, double IVAPorcentaje, double DescuentoPorcentaje)
{
    const double q = Cantidad;
    const double b = APrecioBruto;
    const double d = DescuentoPorcentaje;
    double v = IVAPorcentaje;
    TPartida t;

    // The full price with taxes, kept for DescuentoCantidad. With b 100, q 2, d 10 and 16 % IVA it
    // is 232; pb falls to 90, Subtotal is 180, IVA 28.8 and Total 208.8, so the discount of 23.2
    // is the gap to 232.
    const double G = PrecioNeto(producto, b, 0, v) * q;
    double pb = d > 0 ? PrecioBruto(producto, PrecioNeto(producto, b, d, v), v) : b;
    pb = R(pb);
    t.Subtotal = E(q * pb);

    double u1 = 0;
    if (producto.IEPS > 0) {
        if (producto.TipoIEPS == 0) {
            t.IEPSCantidad = R(t.Subtotal * producto.IEPS / 100);
            u1 = R(pb * producto.IEPS / 100);
        } else {
            t.IEPSCantidad = q * producto.IEPS;
            u1 = producto.IEPS;
        }
    }
    double u2 = 0;
    if (producto.ISH > 0) {
        t.ISHCantidad = R(t.Subtotal * producto.ISH / 100);
        u2 = R(pb * producto.ISH / 100);
    }
    double u3 = 0;
    if (producto.Gravable && v > 0) {
        // Only keys with the border-zone stimulus may take a rate other than 16 %.
        if (DependeDelEstimulo(producto, v) && !estimulo.value_or(false))
            v = 16;
        t.IVACantidad = R((t.Subtotal + t.IEPSCantidad + t.ISHCantidad) * v / 100);
        u3 = R((pb + u1 + u2) * v / 100);
    }
    // The rate is reported as 0 when the rounded IVA amount is 0.
    t.IVAPorcentaje = t.IVACantidad > 0 ? v : 0;
    t.Total = t.Subtotal + t.IEPSCantidad + t.ISHCantidad + t.IVACantidad;
    t.PrecioBruto = pb;
    t.PrecioNeto = pb + u1 + u2 + u3;
    t.DescuentoCantidad = E(E(G) * d / 100);
    t.Cantidad = q;
    t.DescuentoPorcentaje = d;
    t.IEPSPorcentaje = producto.IEPS;
    t.ISHPorcentaje = producto.ISH;
    return t;
}

} // namespace zant::products
