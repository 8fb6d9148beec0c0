#pragma once

// The sample catalogue of a demo installation: families, suppliers, products with their extra
// barcodes and cost history, customer categories, salespeople, customers and the finance
// categories (the reasons of a cash withdrawal), with the counters past them, so that a new user
// has something to sell and to look at. The demo installation (scripts/demo-installation through
// zant_makedb) and the gallery lay out the same rows. The shipped databases never carry them.

#include <QSqlDatabase>

namespace zant::programa {

// Writes the rows into the main database `cnn` in one transaction; a database that already has
// products is left as it is.
void LlenarCatalogoDeDemostracion(const QSqlDatabase& cnn);

} // namespace zant::programa
