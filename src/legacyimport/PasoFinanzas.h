#pragma once

// The finance steps. Finance: income and expense movements, liabilities and their movements,
// categories, fixed assets, bank movements, cheques, bank accounts, accounts payable and their
// payments; the liabilities, categories, accounts and payables keep their Ids (the other tables
// point at them) and move their counters past them. Finance history: the balance snapshots of the
// accounts and liabilities, the stock value by family and the daily balances to pay and collect,
// all with new Ids and no counter. Both read tables of the same names from either kind of source.

#include "legacyimport/CopiaDeTabla.h"
#include "legacyimport/PasosDeImportacion.h"

#include <QList>

namespace zant::legacyimport {

// The ten tables of "ImportarFinanzas" / "ImportarFinanzasMotora", in order.
QList<TDescripcionDeTabla> TablasDeFinanzas(TTipoDeFuente tipo);

// The four tables of "ImportarHistorialFinanzas" / "ImportarHistorialFinanzasMotora", in order.
QList<TDescripcionDeTabla> TablasDeHistorialFinanzas(TTipoDeFuente tipo);

} // namespace zant::legacyimport
