#include "sales/RejillaVenta.h"

#include "platform/text/Delphi.h"

namespace zant::sales {

namespace {

const char* const Titulos[ColumnasVenta] = {"",       "Cant.",  "Producto", "Precio", "Total", "Código/Externo",
                                            "Exist.", "",       "",         "",       "% Desc.", ""};

} // namespace

double NumeroDeCelda(const QString& celda)
{
    return text::StrToFloatDef(celda.trimmed(), 0);
}

TRejillaVenta::TRejillaVenta(QObject* parent)
    : QAbstractTableModel(parent)
{
    filas_.push_back(nueva());
}

TRejillaVenta::Fila TRejillaVenta::nueva()
{
    Fila f;
    f.revision = ++revisiones_;
    return f;
}

quint64 TRejillaVenta::Revision(int fila) const
{
    const int i = FilaDeVista(fila);
    if (i < 0 || i >= static_cast<int>(filas_.size()))
        return 0;
    return filas_[static_cast<size_t>(i)].revision;
}

QString TRejillaVenta::Celda(int fila, int columna) const
{
    const int i = FilaDeVista(fila);
    if (i < 0 || i >= static_cast<int>(filas_.size()) || columna < 0 || columna >= ColumnasVenta)
        return {};
    return filas_[static_cast<size_t>(i)].celdas[static_cast<size_t>(columna)];
}

void TRejillaVenta::PonerCelda(int fila, int columna, const QString& texto)
{
    const int i = FilaDeVista(fila);
    if (i < 0 || i >= static_cast<int>(filas_.size()) || columna < 0 || columna >= ColumnasVenta)
        return;
    Fila& f = filas_[static_cast<size_t>(i)];
    QString& celda = f.celdas[static_cast<size_t>(columna)];
    if (celda == texto)
        return;
    celda = texto;
    if (columna == ColCantidad || columna == ColPrecioBruto || columna == ColTipo || columna == ColDescuento) {
        f.revision = ++revisiones_;
        const bool esLinea = i + 1 < static_cast<int>(filas_.size());
        if (esLinea)
            ++cambiosEnLineas_;
        if (columna == ColCantidad) {
            f.cantidad = NumeroDeCelda(texto);
            if (esLinea)
                articulosAlDia_ = false;
        }
    }
    const QModelIndex cambio = index(i, columna);
    emit dataChanged(cambio, cambio, {Qt::DisplayRole});
}

void TRejillaVenta::AgregarRenglon()
{
    const int ultima = static_cast<int>(filas_.size());
    // The entry row becomes the last line: added last, as a sum from the first line would add it.
    if (articulosAlDia_)
        articulos_ += filas_.back().cantidad;
    beginInsertRows({}, ultima, ultima);
    filas_.push_back(nueva());
    endInsertRows();
}

void TRejillaVenta::QuitarUltimaFila()
{
    if (filas_.size() < 2)
        return;
    const int ultima = static_cast<int>(filas_.size()) - 1;
    beginRemoveRows({}, ultima, ultima);
    filas_.pop_back();
    ++cambiosEnLineas_;
    articulosAlDia_ = false;
    endRemoveRows();
}

void TRejillaVenta::Vaciar()
{
    beginResetModel();
    filas_.clear();
    filas_.push_back(nueva());
    ++cambiosEnLineas_;
    articulos_ = 0;
    articulosAlDia_ = true;
    endResetModel();
}

double TRejillaVenta::Cantidad(int fila) const
{
    const int i = FilaDeVista(fila);
    if (i < 0 || i >= static_cast<int>(filas_.size()))
        return 0;
    return filas_[static_cast<size_t>(i)].cantidad;
}

double TRejillaVenta::Articulos() const
{
    if (!articulosAlDia_) {
        articulos_ = 0;
        for (size_t i = 0; i + 1 < filas_.size(); ++i)
            articulos_ += filas_[i].cantidad;
        articulosAlDia_ = true;
    }
    return articulos_;
}

TRejillaVenta::TAcumulado TRejillaVenta::Acumulado(const QString& tipo) const
{
    TAcumulado acumulado;
    for (size_t i = 0; i + 1 < filas_.size(); ++i) {
        if (filas_[i].celdas[ColTipo] == tipo) {
            acumulado.Cantidad += filas_[i].cantidad;
            acumulado.UltimaLinea = FilaDeRejilla(static_cast<int>(i));
        }
    }
    return acumulado;
}

int TRejillaVenta::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(filas_.size());
}

int TRejillaVenta::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnasVenta;
}

QVariant TRejillaVenta::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(filas_.size()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return filas_[static_cast<size_t>(index.row())].celdas[static_cast<size_t>(index.column())];
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case ColNumero:
        case ColCantidad:
        case ColPrecio:
        case ColTotal:
        case ColExistencia:
        case ColDescuento:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    return {};
}

QVariant TRejillaVenta::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnasVenta)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(Titulos[section]);
}

} // namespace zant::sales
