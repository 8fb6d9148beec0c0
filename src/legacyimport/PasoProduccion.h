#pragma once

// The production data of a version-6 database (ImportarProduccion): material categories,
// materials, the materials of each product, production orders and their product lines. Categories,
// materials and orders keep their numbers and set the counters that number them, so the lines that
// point to them still do.

#include "legacyimport/PasosDeImportacion.h"

#include <QList>

namespace zant::legacyimport {

// The five tables in the order the step copies them; the auto-parts edition has no production, so
// for it the list is empty.
QList<TDescripcionDeTabla> TablasDeProduccion(TTipoDeFuente tipo);

} // namespace zant::legacyimport
