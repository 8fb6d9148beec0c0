/*
 * Presents a document's lines to Qt views as a read-only table. The derived grid supplies the line
 * count and cell values; this base shapes them by column kind and turns the document's observer
 * calls into Qt's model notifications. Those calls come in pairs around a change, because the row
 * count is read live from the document: Qt must hear of it before the lines move and again after.
 */
#include "core/RejillaDeDocumento.h"

#include "platform/ui/MoneyDelegate.h"

#include <QTableView>

namespace zant::core {

TRejillaDeDocumento::TRejillaDeDocumento(TLineasObservadas& documento, QList<TColumna> columnas, bool filaDeEntrada,
                                         QObject* parent)
    : QAbstractTableModel(parent)
    , documento_(documento)
    , columnas_(std::move(columnas))
    , filaDeEntrada_(filaDeEntrada)
{
    documento_.PonerObservador(this);
}

TRejillaDeDocumento::~TRejillaDeDocumento()
{
    documento_.PonerObservador(nullptr);
}

QString TRejillaDeDocumento::Texto(int linea, int columna) const
{
    // Keeps the promise that Valor is asked only for cells inside the document; the entry row
    // falls outside it too.
    if (linea < 0 || linea >= Lineas() || columna < 0 || columna >= columnas_.size())
        return {};
    const QVariant valor = Valor(linea, columna);
    return columnas_[columna].Clase == TClase::Importe ? ui::MoneyDelegate::amountText(valor) : valor.toString();
}

void TRejillaDeDocumento::MostrarEn(QTableView* vista)
{
    vista->setModel(this);
    // The delegates belong to the view, so each view shown gets its own set.
    for (int c = 0; c < columnas_.size(); ++c)
        if (columnas_[c].Clase == TClase::Importe)
            vista->setItemDelegateForColumn(c, new ui::MoneyDelegate(vista));
}

int TRejillaDeDocumento::rowCount(const QModelIndex& parent) const
{
    // With 3 lines and an entry row this gives 4, and row 3 is the entry row. A valid parent gives
    // 0 because a table's cells have no children.
    return parent.isValid() ? 0 : Lineas() + (filaDeEntrada_ ? 1 : 0);
}

int TRejillaDeDocumento::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columnas_.size());
}

QVariant TRejillaDeDocumento::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columnas_.size())
        return {};
    const TClase clase = columnas_[index.column()].Clase;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(clase == TClase::Texto ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // The entry row is empty.
    if (index.row() >= Lineas())
        return QString();
    // The number goes out unformatted, since the delegate needs it to write the money text.
    if (clase == TClase::Importe)
        return Valor(index.row(), index.column());
    return Valor(index.row(), index.column()).toString();
}

QVariant TRejillaDeDocumento::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnas_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(columnas_[section].Titulo);
}

void TRejillaDeDocumento::AntesDeAgregar(int primera, int ultima)
{
    // Lines appended at the end take the entry row's position and push it down.
    beginInsertRows({}, primera, ultima);
}

void TRejillaDeDocumento::TrasAgregar()
{
    endInsertRows();
}

void TRejillaDeDocumento::AntesDeQuitar(int primera, int ultima)
{
    beginRemoveRows({}, primera, ultima);
}

void TRejillaDeDocumento::TrasQuitar()
{
    endRemoveRows();
}

void TRejillaDeDocumento::AntesDeVaciar()
{
    beginResetModel();
}

void TRejillaDeDocumento::TrasVaciar()
{
    endResetModel();
}

void TRejillaDeDocumento::Cambiadas(int primera, int ultima)
{
    emit dataChanged(index(primera, 0), index(ultima, static_cast<int>(columnas_.size()) - 1), {Qt::DisplayRole});
}

void TRejillaDeDocumento::AlTerminar()
{
    // Separate from the row signals, so totals can be refreshed once after an operation that
    // touched several rows.
    emit DocumentoCambiado();
}

} // namespace zant::core
