/*
 * Table model between the order capture and its QTableView. Leer copies the capture's rows into
 * renglones_, and what the view paints comes from that copy, through Texto for display and through
 * data for raw edit values. An edit goes the other way: setData changes a copy of the row, stores
 * it through captura_, and on success puts it in renglones_ and emits the signals. MostrarEn
 * attaches the model to a view. The capture is held by reference, so it must outlive the model.
 */
#include "backoffice/purchaseorders/RejillaOrdenDeCompra.h"

#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Guard.h"
#include "products/ConvencionesCatalogo.h"

#include <QHeaderView>
#include <QTableView>

namespace zant::backoffice {

namespace {

// Titles and widths are indexed by TColumnaOrden, so both arrays must keep the enum's order and
// hold ColumnasOrden entries. A column added to the enum needs an entry in each, or the loops over
// ColumnasOrden read past the end.
const char* const TitulosOrden[] = {"Cantidad", "Existencia", "Maximo", "Codigo De Proveedor", "Familia",
                                    "Producto", "Codigo Interno", "Codigo De Barras", "Costo", "Importe"};
const int AnchosOrden[] = {80, 80, 80, 150, 120, 260, 110, 130, 100, 110};

// An absent value becomes an empty cell, which keeps "not known" apart from a real 0.
QString Opcional(const std::optional<double>& valor)
{
    return valor ? text::FloatToStr(*valor) : QString();
}

} // namespace

TRejillaOrdenDeCompra::TRejillaOrdenDeCompra(TCapturaOrdenDeCompra& captura, QObject* parent)
    : QAbstractTableModel(parent)
    , captura_(captura)
{
}

void TRejillaOrdenDeCompra::Leer()
{
    // The reset brackets the swap of the rows, so attached views drop their indexes and ask for
    // row count and data again. A selection or an open editor does not survive it.
    beginResetModel();
    renglones_ = captura_.Renglones();
    endResetModel();
}

void TRejillaOrdenDeCompra::MostrarEn(QTableView* vista)
{
    vista->setModel(this);
    for (int c = 0; c < ColumnasOrden; ++c)
        vista->setColumnWidth(c, AnchosOrden[c]);
    // QTableView does not take ownership of a delegate, so the view is passed as parent to have
    // them deleted with it.
    vista->setItemDelegateForColumn(ColCantidad, new products::TDelegadoNumerico(false, vista));
    vista->setItemDelegateForColumn(ColCosto, new products::TDelegadoNumerico(false, vista));
    // The name keeps its width; a narrow window scrolls instead of squeezing it.
    vista->setWordWrap(false);
    // Importe, the last column, takes up the spare width, so its 110 in AnchosOrden does not hold
    // once the view is wider.
    vista->horizontalHeader()->setStretchLastSection(true);
}

int TRejillaOrdenDeCompra::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(renglones_.size());
}

int TRejillaOrdenDeCompra::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnasOrden;
}

// Expects a row within renglones_, since at() does not tolerate one outside it; data checks the
// row before coming here. An unknown column gives an empty text.
QString TRejillaOrdenDeCompra::Texto(int fila, int columna) const
{
    const TRenglonOrden& r = renglones_.at(fila);
    switch (columna) {
    case ColCantidad: return text::FloatToStr(r.Cantidad);
    case ColExistencia: return Opcional(r.Existencia);
    case ColMaximo: return Opcional(r.Maximo);
    case ColCodigoDeProveedor: return r.CodigoDeProveedor;
    case ColFamilia: return r.Familia;
    case ColProducto: return r.Nombre;
    case ColCodigoInterno: return QString::number(r.CodigoInterno);
    case ColCodigoDeBarras: return r.CodigoDeBarras;
    case ColCosto: return text::FormatMoney(r.Costo);
    case ColImporte: return text::FormatMoney(r.Importe());
    default: return {};
    }
}

QVariant TRejillaOrdenDeCompra::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= renglones_.size())
        return {};
    const TRenglonOrden& r = renglones_.at(index.row());
    // The editors of quantity and cost get the plain number, not the formatted text: a cost shown
    // through FormatMoney must not come back to setData as money text.
    if (role == Qt::EditRole) {
        switch (index.column()) {
        case ColCantidad: return r.Cantidad;
        case ColCosto: return r.Costo;
        default: return Texto(index.row(), index.column());
        }
    }
    if (role == Qt::DisplayRole)
        return Texto(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case ColCantidad:
        case ColExistencia:
        case ColMaximo:
        case ColCosto:
        case ColImporte: return int(Qt::AlignRight | Qt::AlignVCenter);
        default: return {};
        }
    }
    return {};
}

QVariant TRejillaOrdenDeCompra::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnasOrden)
        return text::u8(TitulosOrden[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TRejillaOrdenDeCompra::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // These four columns must match the cases of setData, which rejects the others.
    switch (index.column()) {
    case ColCantidad:
    case ColCodigoDeProveedor:
    case ColProducto:
    case ColCosto: return f | Qt::ItemIsEditable;
    default: return f;
    }
}

bool TRejillaOrdenDeCompra::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= renglones_.size())
        return false;
    // The edit is made on a copy, so renglones_ still holds the stored values if the write fails.
    TRenglonOrden r = renglones_.at(index.row());
    switch (index.column()) {
    case ColCantidad: r.Cantidad = value.toDouble(); break;
    case ColCodigoDeProveedor: r.CodigoDeProveedor = value.toString().left(255); break;
    case ColProducto: r.Nombre = value.toString().left(255); break;
    case ColCosto: r.Costo = value.toDouble(); break;
    default: return false;
    }
    // Called by the cell's editor: a failed write is shown here and the row stays as stored.
    bool guardado = false;
    // The guard keeps an exception from leaving the model, so the flag tells the outcome: it turns
    // true when CambiarRenglon returns without throwing.
    ui::guard(nullptr, [&] {
        captura_.CambiarRenglon(r);
        guardado = true;
    });
    if (!guardado)
        return false;
    renglones_[index.row()] = r;
    // The whole row is announced, not just the edited cell, so that Importe is asked for again
    // after a change of quantity or cost.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnasOrden - 1));
    // Emitted last, with the row already stored and copied: a listener may call Leer from here,
    // and that reset would make index stale for later steps.
    emit RenglonGuardado();
    return true;
}

} // namespace zant::backoffice
