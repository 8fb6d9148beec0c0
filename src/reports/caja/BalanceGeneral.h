#pragma once

// The history the balance sheet reads, and the rows of it that are valued in code, as they stood at the end of a date:
// the fixed assets bought by then at their depreciated value, and the balance of every bank
// account and every liability from its newest snapshot by then (none: an empty balance).

#include "platform/report/ReportDataset.h"

#include <QDate>
#include <QSqlDatabase>

#include <functional>

namespace zant::reports {

// What a build writes before it reads, in its order, whatever the date chosen: a snapshot of the
// merchandise per family (a failure ends the build: core::EDocumentoNoGuardado), the receivable
// and payable totals (when they cannot be recorded `sinCuentas` is called and the build goes on),
// and the day's snapshot of core::SaveMercancias. Each lands whole or not at all.
void GuardarHistorialDelBalance(const std::function<void()>& sinCuentas);

// Id, Nombre, Precio, Precioreventa, TiempoVida, fecha, Valor; in the order they were entered.
report::MemoryDataset ActivosAl(const QSqlDatabase& cnn, const QDate& dia);
// Id, Cuenta, Banco, SaldoM; by bank, then account.
report::MemoryDataset BancosAl(const QSqlDatabase& cnn, const QDate& dia);
// Id, Nombre, SaldoM; by name.
report::MemoryDataset PasivosAl(const QSqlDatabase& cnn, const QDate& dia);

} // namespace zant::reports
