/*
 * Recomputes the catalogue's price boxes from their texts. Cambio picks a rule by the code of the
 * box typed into; the rule parses what it needs, converts with Adelante (adds taxes) or Atras
 * (takes them off), and writes its results as text into the same TCajasDePrecios. Order matters
 * inside a rule, since later steps read boxes that earlier ones have just written: the cost
 * without taxes, then the prices, then the prices with taxes. The object holds just the IVA rate
 * and the money format, and the rules change neither.
 */
#include "products/PreciosCatalogo.h"

#include "platform/text/Delphi.h"

#include <cmath>
#include <stdexcept>

namespace zant::products {

namespace {

bool vacioOCero(const QString& texto)
{
    const QString limpio = text::Trim(texto);
    return limpio.isEmpty() || limpio == QLatin1String("0");
}

// An IEPS or ISH box counts unless it is empty or exactly "0" (not trimmed).
bool activo(const QString& texto)
{
    return !texto.isEmpty() && texto != QLatin1String("0");
}

double numero(const QString& texto)
{
    return text::StrToFloat(texto);
}

double numeroODefecto(const QString& texto)
{
    return text::Trim(texto).isEmpty() ? 0.0 : numero(texto);
}

// A column written by a rule shows in its bound box as the value itself.
QString columna(double valor)
{
    return text::FloatToStr(valor);
}

// The tax boxes as numbers ready for the sums, rates as fractions. IEPS fills either e or q, not
// both, so the other one stays 0 and adds nothing.
struct TTasas
{
    double e = 0; // IEPS rate
    double q = 0; // IEPS amount per unit
    double h = 0; // ISH rate
    double v = 0; // IVA rate
};

TTasas tasas(const TCajasDePrecios& cajas, double iva)
{
    TTasas t;
    if (activo(cajas.IEPS)) {
        if (cajas.Cuota)
            t.q = numero(cajas.IEPS);
        else
            t.e = numero(cajas.IEPS) / 100;
    }
    if (activo(cajas.ISH))
        t.h = numero(cajas.ISH) / 100;
    if (cajas.Gravable)
        t.v = iva / 100;
    return t;
}

} // namespace

TPreciosCatalogo::TPreciosCatalogo(double iva, QString formatoMoneda)
    : iva_(iva)
    , formatoMoneda_(formatoMoneda.isEmpty() ? QStringLiteral("0.00") : std::move(formatoMoneda))
{
}

double TPreciosCatalogo::R(double x) const
{
    return text::StrToFloat(text::FormatFloat(formatoMoneda_, x));
}

QString TPreciosCatalogo::Mostrar(double x) const
{
    return text::FormatFloat(formatoMoneda_, x);
}

double TPreciosCatalogo::Adelante(const TCajasDePrecios& cajas, double x, bool porPartes) const
{
    const TTasas t = tasas(cajas, iva_);
    double ieps = x * t.e;
    double ish = x * t.h;
    // IVA is taken after this rounding, on the rounded parts. With x 10.05, IEPS 8 % and IVA 16 %,
    // IEPS is 0.80, IVA is 10.85 * 0.16 = 1.74, and the result 12.59.
    if (porPartes) {
        ieps = R(ieps);
        ish = R(ish);
    }
    ieps += t.q;
    double iva = (x + ieps + ish) * t.v;
    if (porPartes)
        iva = R(iva);
    return x + ieps + ish + iva;
}

double TPreciosCatalogo::Atras(const TCajasDePrecios& cajas, double t) const
{
    const TTasas tasa = tasas(cajas, iva_);
    const double a = cajas.Gravable ? t / (1 + iva_ / 100) : t;
    if (cajas.Cuota)
        return a / (1 + tasa.h) - tasa.q;
    // The two rates are undone together because both were taken on the same x: 128.76 / 1.16 =
    // 111, then 111 / (1 + 0.03 + 0.08) = 100.
    return a / (1 + tasa.h + tasa.e);
}

TResultadoPrecio TPreciosCatalogo::Cambio(int caja, int envia, TCajasDePrecios& cajas) const
{
    if (caja == CajaNinguna || caja != envia)
        return TResultadoPrecio::Hecho;
    if (caja == CajaCostoConImpuestos) {
        costoConImpuestos(cajas);
    } else if (caja == CajaCostoSinImpuestos) {
        costoSinImpuestos(cajas);
    } else if (caja >= CajaMargen1 && caja < CajaMargen1 + NivelesDelCatalogo) {
        margen(caja - CajaMargen1, cajas);
    } else if (caja >= CajaPrecioConIVA1 && caja < CajaPrecioConIVA1 + NivelesDelCatalogo) {
        return precioConImpuestos(caja - CajaPrecioConIVA1, cajas);
    } else if (caja >= CajaPrecio1 && caja < CajaPrecio1 + NivelesDelCatalogo) {
        return precio(caja - CajaPrecio1, cajas);
    }
    return TResultadoPrecio::Hecho;
}

void TPreciosCatalogo::preciosDesdeMargenes(TCajasDePrecios& cajas) const
{
    const double cS = numero(cajas.CostoSIVA);
    // An empty margin counts as 0 %, which makes the price equal to the cost. A cost of 80 with a
    // margin of 25 gives 100.
    for (int n = 0; n < NivelesDelCatalogo; ++n)
        cajas.Precio[n] = columna(R(cS * (1 + numeroODefecto(cajas.Margen[n]) / 100)));
}

void TPreciosCatalogo::preciosConImpuestos(TCajasDePrecios& cajas, bool porPartes) const
{
    for (int n = 0; n < NivelesDelCatalogo; ++n)
        cajas.PrecioCIVA[n] = Mostrar(Adelante(cajas, R(numero(cajas.Precio[n])), porPartes));
}

void TPreciosCatalogo::costoConImpuestos(TCajasDePrecios& cajas) const
{
    if (vacioOCero(cajas.Costo)) {
        // With no cost there is nothing to derive from, so the prices and margins stay as they
        // are.
        cajas.CostoSIVA.clear();
        return;
    }
    cajas.CostoSIVA = Mostrar(Atras(cajas, numero(cajas.Costo)));
    preciosDesdeMargenes(cajas);
    preciosConImpuestos(cajas, false);
}

void TPreciosCatalogo::costoSinImpuestos(TCajasDePrecios& cajas) const
{
    // "0" is a cost; only an empty box clears it.
    if (cajas.CostoSIVA.isEmpty()) {
        cajas.Costo = columna(0);
        return;
    }
    cajas.Costo = columna(R(Adelante(cajas, numero(cajas.CostoSIVA), false)));
    preciosDesdeMargenes(cajas);
    preciosConImpuestos(cajas, false);
}

void TPreciosCatalogo::margen(int n, TCajasDePrecios& cajas) const
{
    const double cS = numero(cajas.CostoSIVA);
    if (!vacioOCero(cajas.Margen[n]))
        cajas.Precio[n] = columna(R((numero(cajas.Margen[n]) / 100 + 1) * cS));
    else
        cajas.Precio[n] = columna(cS);
    // The price is read back from its box, so the amount with taxes follows the text just written
    // and not the unrounded product.
    cajas.PrecioCIVA[n] = Mostrar(Adelante(cajas, R(numero(cajas.Precio[n])), false));
}

// The margin of a level from its price and the cost without taxes; no cost, or a cost without
// taxes of 0, is an error the user is told about.
void TPreciosCatalogo::margenDelPrecio(int n, TCajasDePrecios& cajas) const
{
    const double pN = R(numero(cajas.Precio[n]));
    // A cost of 0 gives a margin of 0 and skips the division. Over a cost of 80, a price of 100
    // gives 20 / 80 * 100 = 25, and a price of 60 gives -25.
    if (numero(cajas.Costo) > 0 && !text::Trim(cajas.Costo).isEmpty()) {
        const double cS = numero(cajas.CostoSIVA);
        if (cS == 0)
            throw std::domain_error("división entre cero");
        cajas.Margen[n] = columna(R((pN - cS) / cS * 100));
    } else {
        cajas.Margen[n] = columna(0);
    }
}

TResultadoPrecio TPreciosCatalogo::precio(int n, TCajasDePrecios& cajas) const
{
    if (vacioOCero(cajas.Precio[n])) {
        cajas.PrecioCIVA[n] = QStringLiteral("0");
        cajas.Margen[n] = columna(0);
        return TResultadoPrecio::Hecho;
    }
    try {
        // Each tax is rounded here, whereas the cost and margin rules round the final amount
        // alone.
        cajas.PrecioCIVA[n] = Mostrar(Adelante(cajas, R(numero(cajas.Precio[n])), true));
        margenDelPrecio(n, cajas);
    } catch (const std::exception&) {
        // What was written before the error stays, as the user typed it.
        return TResultadoPrecio::FaltaCosto;
    }
    return TResultadoPrecio::Hecho;
}

TResultadoPrecio TPreciosCatalogo::precioConImpuestos(int n, TCajasDePrecios& cajas) const
{
    if (vacioOCero(cajas.PrecioCIVA[n])) {
        cajas.PrecioCIVA[n] = QStringLiteral("0");
        cajas.Margen[n] = columna(0);
        return TResultadoPrecio::Hecho;
    }
    try {
        // Precio is what gets derived; the typed PrecioCIVA keeps its text, and the margin then
        // follows the new Precio.
        cajas.Precio[n] = Mostrar(Atras(cajas, numero(cajas.PrecioCIVA[n])));
        margenDelPrecio(n, cajas);
    } catch (const std::exception&) {
        return TResultadoPrecio::FaltaCosto;
    }
    return TResultadoPrecio::Hecho;
}

void TPreciosCatalogo::ActualizarPrecios(TCajasDePrecios& cajas, double costoGuardado) const
{
    // Gives preciosConImpuestos a number to read at each level.
    for (QString& p : cajas.Precio)
        if (p.isEmpty())
            p = QStringLiteral("0");
    preciosConImpuestos(cajas, true);
    cajas.CostoSIVA = Mostrar(Atras(cajas, costoGuardado));
}

void TPreciosCatalogo::ActualizarPrecios2(TCajasDePrecios& cajas) const
{
    for (QString& p : cajas.Precio)
        if (p.isEmpty())
            p = QStringLiteral("0");
    preciosConImpuestos(cajas, false);
    if (vacioOCero(cajas.CostoSIVA)) {
        cajas.Costo = columna(0);
        return;
    }
    // The prices are already written when this conversion runs, so a bad cost text still leaves
    // them updated.
    try {
        cajas.Costo = columna(R(Adelante(cajas, numero(cajas.CostoSIVA), false)));
    } catch (const std::exception&) {
        // The cost keeps its value; the user fixes the box.
    }
}

} // namespace zant::products
