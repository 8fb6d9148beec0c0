#pragma once

// The sales history of a version-6 database (ImportarHistorialVentas): notes, cancellations,
// delivery notes, withdrawals, layaways, exchanges, invoices and payment receipts, quotations, cash
// cuts, credit, work orders, returns, deliveries, the wallet, product movements, offers and the
// top-up history, 48 tables copied column for column. The document headers keep their numbers and
// set the counters that number them; the lines take new Ids and keep what they point to.

#include "legacyimport/PasosDeImportacion.h"

#include <QList>
#include <QVariant>

namespace zant::legacyimport {

// The tables in the order the step copies them. The auto-parts edition's sales history is a step
// of its own (its tables are not these): for it the list is empty.
QList<TDescripcionDeTabla> TablasDeHistorialVentas(TTipoDeFuente tipo);

// After the invoices: FacturaConsecutivo becomes the source's own + 1 and kind 29 the source's own
// value, whatever folios the invoices carry. Throws db::DbError when the source lacks either
// counter row (the invoices' numbers would otherwise start again at 1).
void FijarContadoresDeFacturas(const TContextoDeCopia& contexto);

// The moment of a top-up answer as the step writes it: a date and time, or a text read through the
// workstation's short date (and time); null (nothing written) for a null or blank value and for
// 1 January of the year 1, the "no date" of the top-up platform. Throws text::EConvertError for a
// text that is no date.
QVariant MomentoDeRespuestaDeRecarga(const QVariant& valor);

} // namespace zant::legacyimport
