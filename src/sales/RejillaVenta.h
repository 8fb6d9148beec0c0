#pragma once

// The sale grid: a table over the sale in progress (sales/VentaEnCurso.h) that only formats its
// lines for display (core/RejillaDeDocumento.h), and always last the empty entry row. Rows are numbered as the screen counts
// them: row 0 is the titles (the view's header), rows 1 to RowCount()-2 the lines in entry order,
// RowCount()-1 the entry row, so an empty sale has RowCount() 2. The hidden columns are formatted
// here too; the view only hides them.

#include "core/RejillaDeDocumento.h"
#include "sales/VentaEnCurso.h"

#include <QString>

namespace zant::sales {

// The grid's columns.
enum ColumnaVenta : int {
    ColNumero = 0,      // the line's number
    ColCantidad = 1,    // "Cant."
    ColProducto = 2,    // "Producto"
    ColPrecio = 3,      // "Precio": unit price with taxes, currency text
    ColTotal = 4,       // "Total"
    ColCodigo = 5,      // "Código/Externo"
    ColExistencia = 6,  // "Exist."
    ColPrecioBruto = 7, // hidden: unit price before discount and taxes, plain number
    ColTipo = 8,        // hidden: product Id or the kind of a special line
    ColOferta = 9,      // hidden: the offer application that consumed or produced the line
    ColDescuento = 10,  // "% Desc."
    ColRecarga = 11,    // hidden: top-up movement Id
    ColumnasVenta = 12
};

class TRejillaVenta : public core::TRejillaDeDocumento
{
    Q_OBJECT

public:
    // Follows the sale while it lives; the sale outlives it.
    explicit TRejillaVenta(TVentaEnCurso& venta, QObject* parent = nullptr);

    // Grid rows (titles included), as the system counts them.
    int RowCount() const { return venta_.Lineas() + 2; }
    int Lineas() const override { return venta_.Lineas(); }
    int FilaDeEntrada() const { return RowCount() - 1; }
    // The text a cell shows; empty for a row or column outside the grid and for the entry row.
    QString Celda(int fila, int columna) const { return Texto(LineaDeFila(fila), columna); }
    // The view's row of a grid row, and back; the sale's line of a grid row (-1 for none).
    static int FilaDeVista(int fila) { return fila - 1; }
    static int FilaDeRejilla(int filaDeVista) { return filaDeVista + 1; }
    static int LineaDeFila(int fila) { return fila - 1; }

private:
    QVariant Valor(int linea, int columna) const override;

    TVentaEnCurso& venta_;
};

} // namespace zant::sales
