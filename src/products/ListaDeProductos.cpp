/*
 * Keeps a table whose last row is always empty and waiting for the next product. Agregar fills
 * that row and appends another, Quitar refuses to remove it, and Renglones leaves it out of the
 * result. The other methods rely on this, so rows should be added or removed only through the
 * class's own methods.
 */
#include "products/ListaDeProductos.h"

#include <QHeaderView>

namespace zant::products {

namespace {

constexpr int ColumnaCodigo = 1;
constexpr int ColumnaNombre = 2;
constexpr int ColumnaCantidad = 3;

} // namespace

TListaDeProductos::TListaDeProductos(bool conCantidad, QWidget* parent)
    : QTableWidget(parent)
    , conCantidad_(conCantidad)
{
    setObjectName(QStringLiteral("prodsgrid"));
    QStringList titulos{QString(), QStringLiteral("Codigo"), QStringLiteral("Nombre")};
    if (conCantidad)
        titulos << QStringLiteral("Cantidad");
    // The columns must exist before Limpiar below, which creates one item for each of them.
    setColumnCount(static_cast<int>(titulos.size()));
    setHorizontalHeaderLabels(titulos);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    setColumnWidth(0, 10);
    setColumnWidth(ColumnaCodigo, conCantidad ? 60 : 60);
    setColumnWidth(ColumnaNombre, conCantidad ? 220 : 480);
    horizontalHeader()->setStretchLastSection(true);
    Limpiar();
}

void TListaDeProductos::agregarVacio()
{
    const int fila = rowCount();
    insertRow(fila);
    // Each cell gets an item at once, because Agregar and the numbering write through item()
    // without checking for null.
    for (int c = 0; c < columnCount(); ++c)
        setItem(fila, c, new QTableWidgetItem);
    if (numerados_)
        item(fila, 0)->setText(QString::number(fila + 1));
    // Makes the empty row current, which also scrolls it into view.
    setCurrentCell(fila, ColumnaCodigo);
}

void TListaDeProductos::Quitar(int fila)
{
    // With two products there are three rows, 0 to 2: 0 and 1 can be removed, while 2, the empty
    // one, is ignored like an index out of range.
    if (fila < 0 || fila >= rowCount() - 1)
        return;
    removeRow(fila);
    // The numbers stay where they are: the rows below moved up under them.
    if (numerados_)
        for (int f = 0; f < rowCount(); ++f)
            item(f, 0)->setText(QString::number(f + 1));
}

void TListaDeProductos::PonerTitulos(const QString& codigo, const QString& nombre)
{
    setHorizontalHeaderItem(ColumnaCodigo, new QTableWidgetItem(codigo));
    setHorizontalHeaderItem(ColumnaNombre, new QTableWidgetItem(nombre));
}

void TListaDeProductos::NumerarRenglones(int ancho)
{
    // Remembered so that rows added later get their number too; the loop covers those already
    // there, the empty one included.
    numerados_ = true;
    setColumnWidth(0, ancho);
    for (int f = 0; f < rowCount(); ++f)
        item(f, 0)->setText(QString::number(f + 1));
}

void TListaDeProductos::Limpiar()
{
    // Drops the rows but keeps the titles; the empty row must come back at once, since Agregar
    // writes into row rowCount() - 1.
    setRowCount(0);
    agregarVacio();
}

// A product already listed is added again, and `cantidad` is ignored when the list has no such
// column.
void TListaDeProductos::Agregar(int id, const QString& nombre, const QString& cantidad)
{
    const int fila = rowCount() - 1;
    item(fila, ColumnaCodigo)->setText(QString::number(id));
    item(fila, ColumnaNombre)->setText(nombre);
    if (conCantidad_)
        item(fila, ColumnaCantidad)->setText(cantidad);
    agregarVacio();
}

QString TListaDeProductos::texto(int fila, int columna) const
{
    const QTableWidgetItem* celda = item(fila, columna);
    return celda ? celda->text() : QString();
}

// The texts are returned as shown, so Codigo is text even though Agregar takes a number. With just
// the empty row the result is an empty list.
QList<TListaDeProductos::TRenglon> TListaDeProductos::Renglones() const
{
    QList<TRenglon> renglones;
    for (int fila = 0; fila < rowCount() - 1; ++fila)
        renglones << TRenglon{texto(fila, ColumnaCodigo), texto(fila, ColumnaNombre),
                              conCantidad_ ? texto(fila, ColumnaCantidad) : QString()};
    return renglones;
}

} // namespace zant::products
