#pragma once

// The read-only grids of the inventory histories (counts, transfers): the rows of a statement
// column by column, money columns formatted, and the Id of the row chosen.

#include <QList>
#include <QSqlQuery>

class QTableWidget;

namespace zant::backoffice {

void LlenarRejillaDeHistorial(QTableWidget* rejilla, QSqlQuery& filas, const QList<int>& dinero = {});
// The Id in the first column of the grid's current row; 0 when none.
int IdDeLaFilaActual(const QTableWidget* rejilla);

} // namespace zant::backoffice
