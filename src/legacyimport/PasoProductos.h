#pragma once

// The products step: the catalogue and what hangs on it. From a version-6 database ten tables
// with the same names (families, suppliers, products, components, sub-products, extra barcodes,
// cost and price histories, warehouses, stock), catalogues keeping their Ids. From the auto-parts
// edition families, suppliers and products with its columns mapped onto ours, the products
// numbered by `IdUnico` (NumeracionDeProductos.h) and their codes kept in `CodigoParte`, then the
// vehicle catalogue and the fitments; the other product tables keep their rows.

#include "legacyimport/CopiaDeTabla.h"
#include "legacyimport/PasosDeImportacion.h"

#include <QList>

namespace zant::legacyimport {

// The tables of the step as the kind's routine copies them.
QList<TDescripcionDeTabla> TablasDeProductos(TTipoDeFuente tipo);

// ImportarProductos / ImportarProductosMotora. False when the user cancelled during it.
bool ImportarProductos(const TContextoDeCopia& contexto, TTipoDeFuente tipo);

} // namespace zant::legacyimport
