#pragma once

// The tax rules of every document line: a product's tax data and a unit price give the line's
// amounts. Pure functions: no database, no settings; TProducto feeds them the loaded product and
// the SAT key's Estimulo flag.

#include <QString>

#include <optional>

// All amounts of one document line.
struct TPartida
{
    double Cantidad = 0;
    double DescuentoPorcentaje = 0;
    double DescuentoCantidad = 0;
    double Subtotal = 0;
    double IVAPorcentaje = 0;
    double IVACantidad = 0;
    double IEPSPorcentaje = 0;
    double IEPSCantidad = 0;
    double ISHPorcentaje = 0;
    double ISHCantidad = 0;
    double Total = 0;
    double PrecioBruto = 0;
    double PrecioNeto = 0;
};

// What of a product prices a line.
struct TDatosFiscales
{
    bool Gravable = false; // bears IVA
    double IEPS = 0;       // a rate in percent, or an amount per unit when TipoIEPS is not 0
    int TipoIEPS = 0;
    double ISH = 0; // rate in percent
    QString ClaveSAT;
};

namespace zant::products {

// Unit price with taxes less the discount, of a unit price without taxes in pesos. Percentages:
// 16 means 16 %.
double PrecioNeto(const TDatosFiscales& producto, double PrecioBruto, double Descuento, double IVA);
// Unit price without taxes of a price with taxes.
double PrecioBruto(const TDatosFiscales& producto, double PrecioNeto, double IVA);

// Whether the line's IVA rate depends on the SAT key's Estimulo flag: the line bears IVA at a
// rate above 0 and the product has a key. Only then is the flag worth reading.
bool DependeDelEstimulo(const TDatosFiscales& producto, double IVAPorcentaje);

// All amounts of one line. `estimulo` is the key's Estimulo flag, none when the key is not in
// the catalogue (read only when DependeDelEstimulo): a key without it takes 16 % whatever rate
// is passed.
TPartida CalcularPartida(const TDatosFiscales& producto, std::optional<bool> estimulo, double Cantidad,
                         double APrecioBruto, double IVAPorcentaje, double DescuentoPorcentaje);

} // namespace zant::products
