#pragma once

// The costing of a purchase: its totals, and per line the invoiced amount, the landed unit cost
// and the suggested price 1. Pure functions of the lines, the header's choices and the product
// data the lines carry.

#include "backoffice/purchases/Compra.h"

#include <vector>

namespace zant::backoffice {

// The VAT rate of a line in percent: the purchase's, or 16 for a product whose SAT key has no
// border-region stimulus.
double TasaDeRenglon(const TProductoDeCompra& producto, double ivaConf);
// 1 + the line's VAT (taxable products) + its IEPS, as fractions.
double FactorDeImpuestos(const TProductoDeCompra& producto, double ivaConf);

// An amount as a money cell holds it: at the money decimals shown (2, or 4 with "4 Decimales").
double ComoMoneda(double valor, int decimales);

// The cost proposed when a product is entered: its stored cost without the taxes that costs carry,
// times the package size when the quantity is typed in packages; four decimals.
double CostoPropuesto(const TProductoDeCompra& producto, const TOpcionesDeCosteo& opciones, bool paquetes);

// A stored price as the grid shows it: with the line's taxes while prices carry them, 2 decimals.
double PrecioMostrado(double precio, const TProductoDeCompra& producto, const TOpcionesDeCosteo& opciones);
// A shown price as it is stored: without those taxes, four decimals.
double PrecioGuardado(double precio, const TProductoDeCompra& producto, const TOpcionesDeCosteo& opciones);

// Costs every line: an empty or zero quantity becomes 1, the discount spreads over the lines, the
// taxes are added where costs carry them, freight and other costs go to each line in proportion to
// its amount after the discount (the shares add up to 100 %), the cost is optionally averaged with
// the stock held, and price 1 is suggested from the product's or its family's margin (and replaces
// price 1 with "Precios Automáticos"). A discount of 100 % or more is taken as 0 and set so in
// `opciones`.
TTotalesCompra CalcTot(std::vector<TRenglonCompra>& renglones, TOpcionesDeCosteo& opciones);

// Price 1 below the suggested price 1 as the grid shows them: the line is drawn red.
bool BajoSugerido(const TRenglonCompra& renglon, int decimales);

} // namespace zant::backoffice
