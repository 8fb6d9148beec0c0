/*
 * Computes the taxes, costs and prices of a purchase without touching the database or the screen.
 * CalcTot goes over the lines twice, first for the amounts and totals, then for each line's landed
 * cost and suggested price. The tax helpers also serve the conversion between stored and shown
 * prices, which GuardadoCompra uses when it saves.
 */
#include "backoffice/purchases/CostoCompra.h"

#include "platform/text/Rounding.h"

namespace zant::backoffice {

namespace {
constexpr double TasaSinEstimulo = 16;

double Grabable(const TProductoDeCompra& producto)
{
    return producto.Grabable ? 1.0 : 0.0;
}
} // namespace

double TasaDeRenglon(const TProductoDeCompra& producto, double ivaConf)
{
    return producto.SinEstimulo ? TasaSinEstimulo : ivaConf;
}

double FactorDeImpuestos(const TProductoDeCompra& producto, double ivaConf)
{
    // The two rates are added, not compounded: a taxable product at 16 with an IEPS of 8 gives 1 +
    // 0.16 + 0.08 = 1.24.
    return 1 + Grabable(producto) * TasaDeRenglon(producto, ivaConf) / 100 + producto.IEPS / 100;
}

double ComoMoneda(double valor, int decimales)
{
    return text::roundHalfAway(valor, decimales);
}

double CostoPropuesto(const TProductoDeCompra& producto, const TOpcionesDeCosteo& opciones, bool paquetes)
{
    double impuestos = 0;
    if (opciones.CostosConImpuestos) {
        impuestos += Grabable(producto) * TasaDeRenglon(producto, opciones.IVAConf) / 100;
        if (producto.IEPS > 0)
            impuestos += producto.IEPS / 100;
    }
    double costo = producto.Costo / (1 + impuestos);
    if (paquetes && producto.UnidadesPaquete > 0)
        costo *= producto.UnidadesPaquete;
    return text::roundHalfAway(costo, 4);
}

double PrecioMostrado(double precio, const TProductoDeCompra& producto, const TOpcionesDeCosteo& opciones)
{
    if (!opciones.PreciosConImpuestos)
        return precio;
    return text::roundHalfAway(precio * FactorDeImpuestos(producto, opciones.IVAConf), 2);
}

double PrecioGuardado(double precio, const TProductoDeCompra& producto, const TOpcionesDeCosteo& opciones)
{
    if (!opciones.PreciosConImpuestos)
        return precio;
    // Four decimals let the price come back unchanged when shown: 10.00 at 16 % is stored as
    // 8.6207, and PrecioMostrado turns that into 10.00 again.
    return text::roundHalfAway(precio / FactorDeImpuestos(producto, opciones.IVAConf), 4);
}

TTotalesCompra CalcTot(std::vector<TRenglonCompra>& renglones, TOpcionesDeCosteo& opciones)
{
    if (opciones.Descuento >= 100)
        opciones.Descuento = 0;
    const double F = opciones.Flete;
    const double O = opciones.OtrosGastos;
    const double D = opciones.Descuento;
    const int decimales = opciones.CuatroDecimales ? 4 : 2;
    const bool conImpuestos = opciones.CostosConImpuestos;

    TTotalesCompra totales;
    // This pass must finish before the next one, which divides by the complete totales.Total and
    // by the quantity that is made nonzero here. Two units at 50 with a 10 % discount give L = 100
    // and N = 90, and 14.40 of VAT at 16 % when costs carry taxes.
    for (TRenglonCompra& r : renglones) {
        if (r.Cantidad == 0)
            r.Cantidad = 1;
        const TProductoDeCompra& p = r.Producto;
        const double L = ComoMoneda(r.CostoFactura * r.Cantidad, decimales);
        r.TotalFactura = L;
        const double N = L - L * D / 100;
        totales.Descuento += L * D / 100;
        totales.Total += N;
        const double ieps = conImpuestos && p.IEPS > 0 ? N * p.IEPS / 100 : 0;
        totales.IEPS += ieps;
        if (conImpuestos && p.Grabable)
            totales.Iva += (N + ieps) * TasaDeRenglon(p, opciones.IVAConf) / 100;
    }

    for (TRenglonCompra& r : renglones) {
        const TProductoDeCompra& p = r.Producto;
        const double tasa = TasaDeRenglon(p, opciones.IVAConf);
        const double q = r.Cantidad;
        const double c = r.CostoFactura;
        // The share of the line's amount after the discount: the shares add up to 100 %.
        const double neto = r.TotalFactura - r.TotalFactura * D / 100;
        const double S = totales.Total > 0 ? neto * 100 / totales.Total : 0;
        const double u = c - c * D / 100;
        const double i = conImpuestos && p.IEPS > 0 ? u * p.IEPS / 100 : 0;
        const double tasaDelCosto = conImpuestos ? tasa : 0;
        const double v = (conImpuestos && p.Grabable) || opciones.IVASiempre ? (u + i) * tasaDelCosto / 100 : 0;
        // Unit cost with its part of the freight: for that same line alone in the purchase, with
        // 20 of freight, S is 100, so 10 + 45 + 7.20 = 62.20.
        const double aterrizado = (F + O) * S / 100 / q + u + v + i;
        double k = aterrizado;
        if (opciones.Ponderacion && p.Existencia > 0) {
            // Average weighted by units: 10 held at 5 and 10 bought at 7 give 6. A negative
            // average falls back to the landed cost.
            k = (p.Existencia * p.Costo + q * k) / (p.Existencia + q);
            if (k < 0)
                k = aterrizado;
        }
        r.CostoReal = k;

        const double t = Grabable(p) * tasa / 100 + p.IEPS / 100;
        if (conImpuestos)
            k = k / (1 + t);
        // The family's margin applies when the product has none above 0. A cost of 116 with taxes
        // at 16 % is 100 here; a margin of 25 makes it 125, or 145 when prices carry taxes.
        const double m = p.MargenP1 > 0 ? p.MargenP1 / 100 : p.MargenFamilia / 100.0;
        double precio = k + m * k;
        if (opciones.PreciosConImpuestos)
            precio = (1 + t) * precio;
        r.Sugerido = precio;
        if (opciones.PreciosAutomaticos)
            r.Precios[0] = text::roundHalfAway(precio, decimales);
    }
    return totales;
}

bool BajoSugerido(const TRenglonCompra& renglon, int decimales)
{
    // Sugerido is kept unrounded, so it is rounded before comparing: a suggestion of 10.004 does
    // not mark a price of 10.00 at two decimals.
    return renglon.Precios[0] < ComoMoneda(renglon.Sugerido, decimales);
}

} // namespace zant::backoffice
