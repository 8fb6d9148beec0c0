#pragma once

// The lists the customer-side windows share (quotations, their follow-up, deliveries and the
// cash desk's history windows): the period list and the salespeople by name.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QTableWidget;
class QWidget;

namespace zant::customers {

// "Último Día" (1 day), "Último Mes" (31) … "Últimos 4 Años" (1460), "Todo" (no limit); each
// entry's data is its days, 0 for "Todo". The windows that start with the month leave the day out.
QComboBox* ListaDePeriodos(QWidget* padre, const QString& nombre, bool conUltimoDia);
// The days of the chosen entry; none for "Todo".
std::optional<int> DiasDelPeriodo(const QComboBox* lista);

// A read-only list grid: whole rows selected one at a time, no row numbers, the last column
// stretched.
QTableWidget* RejillaDeLista(QWidget* padre, const QString& nombre, const QStringList& titulos);

// Every salesperson of tbl_app_vendedores by name, its Id at the entry's position of `indice`.
void LlenarVendedores(QComboBox* lista, QList<int>& indice);

} // namespace zant::customers
