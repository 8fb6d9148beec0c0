#pragma once

// The list of stored purchases that the cancellation and the returns show: the first `columnas`
// of Id, Fecha, Total, Serie, Documento and UUID, newest first; and the purchase of a row.

#include <QSqlDatabase>

class QTableWidget;

namespace zant::backoffice {

void ListarCompras(QTableWidget* rejilla, const QSqlDatabase& cnn);
// The purchase number of the row; 0 for none.
int CompraDeLaFila(const QTableWidget* rejilla, int fila);

} // namespace zant::backoffice
