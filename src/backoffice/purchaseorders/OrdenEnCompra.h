#pragma once

// A stored purchase order turned into purchase lines, so that the goods ordered are received
// against it: the lines that order more than 0, at the order's cost without taxes and with the
// product's prices as the purchase shows them. Only the lines are taken over.

#include "backoffice/purchases/Compra.h"

#include <vector>

namespace zant::backoffice {

// The unit cost without taxes of an order cost with taxes: divided by 1 + `ivaConf` (the shop's
// rate, not the line's) for a taxable product and by 1 + its IEPS, kept at four decimals.
double CostoSinImpuestosDeOrden(double costo, const TProductoDeCompra& producto, double ivaConf);

// The lines of order `orden` whose product still exists, in order. With `preciosConImpuestos`
// the five prices carry the product's IEPS and then the shop's VAT.
std::vector<TRenglonCompra> RenglonesDeCompraDeLaOrden(int orden, double ivaConf, bool preciosConImpuestos);

} // namespace zant::backoffice
