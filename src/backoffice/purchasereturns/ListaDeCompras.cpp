/*
 * Fills a grid with the stored purchases and gives back the purchase number of a row. The number
 * travels as an integer in the user data of the first column's cell, so both functions must agree
 * on that column and role.
 */
#include "backoffice/purchasereturns/ListaDeCompras.h"

#include "backoffice/purchasereturns/CompraDevolvible.h"
#include "platform/db/DbValues.h"
#include "platform/text/Delphi.h"

#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace zant::backoffice {

void ListarCompras(QTableWidget* rejilla, const QSqlDatabase& cnn)
{
    // Emptying and filling the grid would otherwise emit its selection and cell signals while rows
    // are half built.
    const QSignalBlocker quieta(rejilla);
    rejilla->setRowCount(0);
    // A grid with fewer columns shows only the first ones; columns past the sixth are left without
    // cells.
    const int columnas = std::min(rejilla->columnCount(), 6);
    QSqlQuery compras = ComprasDelHistorial(cnn);
    while (compras.next()) {
        const int f = rejilla->rowCount();
        rejilla->insertRow(f);
        for (int c = 0; c < columnas; ++c) {
            const QVariant valor = compras.value(c);
            QString texto = valor.toString();
            if (c == 1)
                texto = db::readDateTime(valor).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
            else if (c == 2)
                texto = text::FormatMoney(valor.toDouble());
            auto* celda = new QTableWidgetItem(texto);
            if (c == 0)
                celda->setData(Qt::UserRole, valor.toInt());
            if (c == 2)
                celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rejilla->setItem(f, c, celda);
        }
    }
}

int CompraDeLaFila(const QTableWidget* rejilla, int fila)
{
    // A negative row, as Qt gives when there is no current one, and a row without a cell both end
    // in 0.
    const QTableWidgetItem* celda = fila >= 0 ? rejilla->item(fila, 0) : nullptr;
    return celda ? celda->data(Qt::UserRole).toInt() : 0;
}

} // namespace zant::backoffice
