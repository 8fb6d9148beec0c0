#pragma once

// The sales history of an auto-parts source: its notes, cancellations, invoices, quotations and
// credit, kept there in tables of its own ("TblCtrl_…") with fewer columns, each mapped onto one
// table here. Notes and lines are of `Tipo` "Venta" whatever the source holds; a line names its
// product by the number the products step gave it (`IdUnico`) and by the part's name, takes the
// subtotal of its quantity and price to two decimals and carries its note's total. The look-ups
// are maps built once per table from the source before its rows (never a search per line).

#include "legacyimport/CopiaDeTabla.h"

#include <QList>
#include <QVariant>

namespace zant::legacyimport {

// The twelve tables in the order the auto-parts run copies them; each line table reads its
// look-ups from the source before its rows.
QList<TDescripcionDeTabla> TablasDeHistorialVentasMotora();

// The step: false when the user cancelled during it.
bool ImportarHistorialVentasMotora(const TContextoDeCopia& contexto);

// A line's subtotal as the previous version stored it: quantity times price formatted "0.00"
// and read back (3 × 19.999 → 60, 0.125 × 1 → 0.13).
double SubtotalDeRenglonMotora(double cantidad, double precio);

} // namespace zant::legacyimport
