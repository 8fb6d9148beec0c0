#pragma once

// The grid convention of the catalogues kept in a grid (products' and core's alike).

#include <functional>

class QAbstractItemView;

namespace zant::core {

// Enter in the grid saves its current row, also when it closes a cell editor (of the grid's
// delegate or of the column delegates set before the call). A failed save shows nothing and
// leaves the row as edited.
void EnterGuardaRenglon(QAbstractItemView* rejilla, std::function<void()> guardar);

} // namespace zant::core
