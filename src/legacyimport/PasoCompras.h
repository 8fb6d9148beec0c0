#pragma once

// The purchases step: purchases with their lines and cancelled lines, batches, transfers between
// branches and between warehouses, saved purchases, physical counts, purchase orders, adjustment
// lines and the price and cost history. Headers keep their Ids and their lines their `Saldo`, so
// the lines still name their header; each numbered header moves its counter past the imported
// numbers.

#include "legacyimport/CopiaDeTabla.h"
#include "legacyimport/PasosDeImportacion.h"

#include <QList>

namespace zant::legacyimport {

// The tables in the order the step copies them: 18 from a version-6 source, 6 from an auto-parts
// one, whose purchase and transfer lines look their product up by code.
QList<TDescripcionDeTabla> TablasDeCompras(TTipoDeFuente tipo);

// "ImportarCompras" / "ImportarComprasMotora". False when the user cancelled.
bool ImportarCompras(const TContextoDeCopia& contexto, TTipoDeFuente tipo);

} // namespace zant::legacyimport
