/*
 * Presents the lines of a sale in progress as grid cells, reading them from the sale on demand
 * without keeping a copy. The column table and the switch in Valor are both tied to ColumnaVenta:
 * the table by position, the switch by name, so a new or moved column has to be changed in all
 * three.
 */
#include "sales/RejillaVenta.h"

#include "platform/text/Delphi.h"

namespace zant::sales {

namespace {

using TClaseDeColumna = core::TRejillaDeDocumento::TClase;

// In the order of ColumnaVenta.
const QList<core::TRejillaDeDocumento::TColumna> Columnas{
    {"", TClaseDeColumna::Numero},       {"Cant.", TClaseDeColumna::Numero},   {"Producto"},         {"Precio", TClaseDeColumna::Importe},
    {"Total", TClaseDeColumna::Importe}, {"Código/Externo"},          {"Exist.", TClaseDeColumna::Numero}, {""},
    {""},                       {""},                        {"% Desc.", TClaseDeColumna::Numero}, {""}};

} // namespace

TRejillaVenta::TRejillaVenta(TVentaEnCurso& venta, QObject* parent)
    : TRejillaDeDocumento(venta, Columnas, true, parent)
    , venta_(venta)
{
}

QVariant TRejillaVenta::Valor(int linea, int columna) const
{
    const TRenglonVenta& l = venta_.Renglon(linea);
    switch (columna) {
    case ColNumero: return QString::number(FilaDeRejilla(linea));
    case ColCantidad: return text::FloatToStr(l.Cantidad);
    case ColProducto: return l.Nombre;
    // Price and total leave as numbers, not text; their columns are declared as Importe.
    case ColPrecio: return l.Partida.PrecioNeto;
    case ColTotal: return l.Partida.Total;
    case ColCodigo: return l.CodigoExterno;
    // An unknown stock shows blank, which keeps it distinct from a stock of 0.
    case ColExistencia: return l.Existencia ? text::FloatToStr(*l.Existencia) : QString();
    case ColPrecioBruto: return text::FloatToStr(l.PrecioBruto);
    case ColTipo: return l.Codigo;
    case ColOferta: return l.Oferta ? QString::number(*l.Oferta) : QString();
    case ColDescuento: return text::FloatToStr(l.Descuento);
    // A movement of 0 means the line has none, so the cell stays empty.
    case ColRecarga: return l.Movimiento != 0 ? QString::number(l.Movimiento) : QString();
    default: return {};
    }
}

} // namespace zant::sales
