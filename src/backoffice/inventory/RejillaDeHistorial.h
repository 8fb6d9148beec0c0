#pragma once

// The read-only grids of the inventory histories (counts, transfers), filled by
// ui::fillReadOnlyGrid: the Id of the row chosen.

class QTableWidget;

namespace zant::backoffice {

// The Id in the first column of the grid's current row; 0 when none.
int IdDeLaFilaActual(const QTableWidget* rejilla);

} // namespace zant::backoffice
