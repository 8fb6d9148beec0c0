#include "backoffice/inventory/RejillaDeHistorial.h"

#include "platform/text/Delphi.h"

#include <QTableWidget>
#include <QVariant>

namespace zant::backoffice {

void LlenarRejillaDeHistorial(QTableWidget* rejilla, QSqlQuery& filas, const QList<int>& dinero)
{
    rejilla->setRowCount(0);
    const int columnas = rejilla->columnCount();
    while (filas.next()) {
        const int f = rejilla->rowCount();
        rejilla->insertRow(f);
        for (int c = 0; c < columnas; ++c) {
            const QVariant valor = filas.value(c);
            auto* celda = new QTableWidgetItem(dinero.contains(c) ? text::FormatMoney(valor.toDouble()) : valor.toString());
            if (dinero.contains(c))
                celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rejilla->setItem(f, c, celda);
        }
    }
}

int IdDeLaFilaActual(const QTableWidget* rejilla)
{
    const int fila = rejilla->currentRow();
    return fila >= 0 && rejilla->item(fila, 0) ? rejilla->item(fila, 0)->text().toInt() : 0;
}

} // namespace zant::backoffice
