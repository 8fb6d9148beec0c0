#include "sales/RejillaVenta.h"

#include "platform/text/Delphi.h"

namespace zant::sales {

namespace {

const char* const Titulos[ColumnasVenta] = {"",       "Cant.",  "Producto", "Precio", "Total", "Código/Externo",
                                            "Exist.", "",       "",         "",       "% Desc.", ""};

QString texto(const TRenglonVenta& linea, int fila, int columna)
{
    switch (columna) {
    case ColNumero: return QString::number(fila);
    case ColCantidad: return text::FloatToStr(linea.Cantidad);
    case ColProducto: return linea.Nombre;
    case ColPrecio: return text::FormatMoney(linea.Partida.PrecioNeto);
    case ColTotal: return text::FormatMoney(linea.Partida.Total);
    case ColCodigo: return linea.CodigoExterno;
    case ColExistencia: return linea.Existencia ? text::FloatToStr(*linea.Existencia) : QString();
    case ColPrecioBruto: return text::FloatToStr(linea.PrecioBruto);
    case ColTipo: return linea.Codigo;
    case ColOferta: return linea.Oferta ? QString::number(*linea.Oferta) : QString();
    case ColDescuento: return text::FloatToStr(linea.Descuento);
    case ColRecarga: return linea.Movimiento != 0 ? QString::number(linea.Movimiento) : QString();
    default: return {};
    }
}

} // namespace

TRejillaVenta::TRejillaVenta(TVentaEnCurso& venta, QObject* parent)
    : QAbstractTableModel(parent)
    , venta_(venta)
{
    venta_.PonerObservador(this);
}

TRejillaVenta::~TRejillaVenta()
{
    venta_.PonerObservador(nullptr);
}

QString TRejillaVenta::Celda(int fila, int columna) const
{
    const int linea = LineaDeFila(fila);
    if (!venta_.EsLinea(linea) || columna < 0 || columna >= ColumnasVenta)
        return {};
    return texto(venta_.Renglon(linea), fila, columna);
}

int TRejillaVenta::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : venta_.Lineas() + 1;
}

int TRejillaVenta::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnasVenta;
}

QVariant TRejillaVenta::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() > venta_.Lineas())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Celda(FilaDeRejilla(index.row()), index.column());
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

void TRejillaVenta::AntesDeAgregar(int primera, int ultima)
{
    beginInsertRows({}, primera, ultima);
}

void TRejillaVenta::TrasAgregar()
{
    endInsertRows();
}

void TRejillaVenta::AntesDeQuitar(int primera, int ultima)
{
    beginRemoveRows({}, primera, ultima);
}

void TRejillaVenta::TrasQuitar()
{
    endRemoveRows();
}

void TRejillaVenta::AntesDeVaciar()
{
    beginResetModel();
}

void TRejillaVenta::TrasVaciar()
{
    endResetModel();
}

void TRejillaVenta::Cambiadas(int primera, int ultima)
{
    emit dataChanged(index(primera, 0), index(ultima, ColumnasVenta - 1), {Qt::DisplayRole});
}

void TRejillaVenta::AlTerminar()
{
    emit VentaCambiada();
}

} // namespace zant::sales
