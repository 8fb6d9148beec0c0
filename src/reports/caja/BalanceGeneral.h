#pragma once

// The rows of the balance sheet that are valued in code, as they stood at the end of a date:
// the fixed assets bought by then at their depreciated value, and the balance of every bank
// account and every liability from its newest snapshot by then (none: an empty balance).

#include "platform/report/ReportDataset.h"

#include <QDate>
#include <QSqlDatabase>

namespace zant::reports {

// Id, Nombre, Precio, Precioreventa, TiempoVida, fecha, Valor; in the order they were entered.
report::MemoryDataset ActivosAl(const QSqlDatabase& cnn, const QDate& dia);
// Id, Cuenta, Banco, SaldoM; by bank, then account.
report::MemoryDataset BancosAl(const QSqlDatabase& cnn, const QDate& dia);
// Id, Nombre, SaldoM; by name.
report::MemoryDataset PasivosAl(const QSqlDatabase& cnn, const QDate& dia);

} // namespace zant::reports
