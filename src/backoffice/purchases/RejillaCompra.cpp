#include "backoffice/purchases/RejillaCompra.h"

#include "backoffice/purchases/CostoCompra.h"
#include "platform/text/Delphi.h"
#include "platform/ui/MoneyDelegate.h"
#include "products/ConvencionesCatalogo.h"

#include <QColor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QTableView>

namespace zant::backoffice {

namespace {

using TClase = core::TRejillaDeDocumento::TClase;

const QList<core::TRejillaDeDocumento::TColumna> Columnas{
    {""},
    {"Codigo", TClase::Numero},
    {"Producto"},
    {"Cantidad", TClase::Numero},
    {"Costo Factura", TClase::Importe},
    {"Total Factura", TClase::Importe},
    {"Costo Real", TClase::Importe},
    {"Precio 1", TClase::Numero},
    {"Precio1 Sugerido", TClase::Importe},
    {"Precio 2", TClase::Numero},
    {"Precio 3", TClase::Numero},
    {"Precio 4", TClase::Numero},
    {"Precio 5", TClase::Numero},
    {"Código de Barras"},
    {"Código Proveedor"},
};
// Wide enough for each title and for amounts with four decimals.
const int Anchos[] = {10, 70, 220, 70, 110, 120, 110, 70, 120, 70, 70, 70, 70, 130, 130};

// An edited cell: typed as a plain number, a minus sign too (a quantity or a price may be
// negative); the invoiced cost shown as money. Up, Down and Enter belong to the grid's view
// (TVistaCompra), and the editor stays open while another window (the costing's wait window) has
// the keys.
class TDelegadoCelda : public products::TDelegadoNumerico
{
public:
    TDelegadoCelda(bool comoImporte, QObject* parent)
        : TDelegadoNumerico(false, parent, true)
        , comoImporte_(comoImporte)
    {
    }
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        return comoImporte_ ? ui::MoneyDelegate::amountText(value) : TDelegadoNumerico::displayText(value, locale);
    }

    // The cell's value once, when the editor opens: what is typed goes to the line at every key,
    // and the line's change must not write its number back over the text being typed ("12.").
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (editor->property(Abierto).toBool())
            return;
        editor->setProperty(Abierto, true);
        TDelegadoNumerico::setEditorData(editor, index);
    }

protected:
    bool eventFilter(QObject* editor, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(evento)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return false;
            default:
                break;
            }
        }
        if (evento->type() == QEvent::FocusOut
            && static_cast<QFocusEvent*>(evento)->reason() == Qt::ActiveWindowFocusReason)
            return false;
        return TDelegadoNumerico::eventFilter(editor, evento);
    }

private:
    static constexpr const char* Abierto = "zantEditorAbierto";
    bool comoImporte_;
};

} // namespace

const QColor TRejillaCompra::Rojo(255, 119, 122);

TRejillaCompra::TRejillaCompra(TCompraEnCurso& compra, QObject* parent)
    : TRejillaDeDocumento(compra, Columnas, true, parent)
    , compra_(compra)
{
}

bool TRejillaCompra::Editable(int columna)
{
    return columna == ColCantidad || columna == ColCostoFactura || columna == ColPrecio1
           || (columna >= ColPrecio2 && columna <= ColPrecio5);
}

int TRejillaCompra::Nivel(int columna)
{
    return columna == ColPrecio1 ? 0 : columna - ColPrecio2 + 1;
}

void TRejillaCompra::MostrarCompraEn(QTableView* vista)
{
    MostrarEn(vista);
    for (int c = 0; c < int(std::size(Anchos)); ++c)
        vista->setColumnWidth(c, Anchos[c]);
    vista->verticalHeader()->setDefaultSectionSize(20);
    for (int c = 0; c < columnCount(); ++c)
        if (Editable(c))
            vista->setItemDelegateForColumn(c, new TDelegadoCelda(c == ColCostoFactura, vista));
}

QVariant TRejillaCompra::Valor(int linea, int columna) const
{
    const TRenglonCompra& r = compra_.Renglon(linea);
    switch (columna) {
    case ColCodigo: return QString::number(r.Producto.Id);
    case ColProducto: return r.Producto.Nombre;
    case ColCantidad: return text::FloatToStr(r.Cantidad);
    case ColCostoFactura: return r.CostoFactura;
    case ColTotalFactura: return r.TotalFactura;
    case ColCostoReal: return r.CostoReal;
    case ColSugerido: return r.Sugerido;
    case ColCodigoDeBarras: return r.Producto.CodigoDeBarras;
    case ColCodigoProveedor: return r.Producto.CodigoProveedor;
    default:
        if (columna == ColPrecio1 || (columna >= ColPrecio2 && columna <= ColPrecio5))
            return text::FloatToStr(r.Precios[size_t(Nivel(columna))]);
        return QString();
    }
}

QVariant TRejillaCompra::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && index.row() < Lineas()) {
        if (role == Qt::BackgroundRole && BajoSugerido(compra_.Renglon(index.row()), compra_.Decimales()))
            return Rojo;
        // The editor starts from the number, without the currency sign or thousands.
        if (role == Qt::EditRole && index.column() == ColCostoFactura)
            return text::FloatToStr(compra_.Renglon(index.row()).CostoFactura);
    }
    return TRejillaDeDocumento::data(index, role);
}

Qt::ItemFlags TRejillaCompra::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = TRejillaDeDocumento::flags(index);
    if (index.isValid() && index.row() < Lineas() && Editable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TRejillaCompra::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= Lineas() || !Editable(index.column()))
        return false;
    const double numero = value.toDouble();
    if (index.column() == ColCantidad)
        compra_.CambiarCantidad(index.row(), numero);
    else if (index.column() == ColCostoFactura)
        compra_.CambiarCosto(index.row(), numero);
    else
        compra_.CambiarPrecio(index.row(), Nivel(index.column()), numero);
    return true;
}

} // namespace zant::backoffice
