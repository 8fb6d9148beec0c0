/*
 * Turns the current row of a history grid into the Id held as text in its first column.
 */
#include "backoffice/inventory/RejillaDeHistorial.h"

#include <QTableWidget>

namespace zant::backoffice {

int IdDeLaFilaActual(const QTableWidget* rejilla)
{
    const int fila = rejilla->currentRow();
    // Without a current row currentRow() is -1, and a cell may have no item; both give 0, as does
    // text that is not a number.
    return fila >= 0 && rejilla->item(fila, 0) ? rejilla->item(fila, 0)->text().toInt() : 0;
}

} // namespace zant::backoffice
