#pragma once

// The sale grid: the lines of the sale and, always last, the empty entry row. Rows are numbered
// as the screen and its helpers count them: row 0 is the titles (the view's header), rows 1 to
// RowCount()-2 the lines in entry order, RowCount()-1 the entry row, so an empty sale has
// RowCount() 2. The hidden columns live here too; the view only hides them.

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

namespace zant::sales {

// The grid's columns.
enum ColumnaVenta : int {
    ColNumero = 0,      // row index when the line was written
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

// Offer discount lines read so in column 2.
inline constexpr char DescripcionDescuento[] = "Descuento -->";

class TRejillaVenta : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TRejillaVenta(QObject* parent = nullptr);

    // Grid rows (titles included), as the system counts them.
    int RowCount() const { return static_cast<int>(filas_.size()) + 1; }
    int Lineas() const { return static_cast<int>(filas_.size()) - 1; }
    int FilaDeEntrada() const { return RowCount() - 1; }
    // Empty for a row or column outside the grid.
    QString Celda(int fila, int columna) const;
    void PonerCelda(int fila, int columna, const QString& texto);
    // The entry row becomes a line and a new empty entry row follows it.
    void AgregarRenglon();
    // The last row goes (a removed line's rows have moved up over it); the entry row always stays.
    void QuitarUltimaFila();
    // Titles and the empty entry row only.
    void Vaciar();
    // Changes whenever a cell that prices the line (1, 7, 8, 10) changes, and differs between
    // any two rows, so that a recomputation can tell the lines it priced already.
    quint64 Revision(int fila) const;
    // Changes whenever a pricing cell of a line (not of the entry row) changes or a line goes, so
    // that a running total can tell that only lines added since it was taken are new.
    quint64 CambioEnLineas() const { return cambiosEnLineas_; }
    // Column 1 read as a number (0 when empty or not a number), read once when it is written.
    double Cantidad(int fila) const;
    // The sum of the lines' quantities, summed in row order. Adding lines keeps it by addition;
    // any other change has it summed again when it is next asked for.
    double Articulos() const;
    // What the lines of one kind (column 8) hold, and the last of those lines (0 when none).
    struct TAcumulado
    {
        double Cantidad = 0;
        int UltimaLinea = 0;
    };
    TAcumulado Acumulado(const QString& tipo) const;
    // The view's row of a grid row, and back.
    static int FilaDeVista(int fila) { return fila - 1; }
    static int FilaDeRejilla(int filaDeVista) { return filaDeVista + 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Fila
    {
        std::array<QString, ColumnasVenta> celdas;
        quint64 revision = 0;
        double cantidad = 0;
    };
    Fila nueva();
    std::vector<Fila> filas_; // the lines, then the entry row
    quint64 revisiones_ = 0;
    quint64 cambiosEnLineas_ = 0;
    mutable double articulos_ = 0;
    mutable bool articulosAlDia_ = true;
};

// Number text of a grid cell (quantities, column 7), 0 when empty or not a number.
double NumeroDeCelda(const QString& celda);

} // namespace zant::sales
