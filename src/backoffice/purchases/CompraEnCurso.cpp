/*
 * Keeps the lines of a purchase while it is captured, with its options and totals. Changes to the
 * lines are announced through Agregando, Quitando, Vaciando and Cambiadas, with the places
 * affected where they apply, and Terminado follows once the change is done. Adding and removing
 * lines cost the whole purchase again, whereas editing a quantity, cost or price, or loading
 * lines, leaves the costing as it is until Recalcular runs. A TCosteoAlFinal puts off the costing
 * of added lines to the end of its scope.
 */
#include "backoffice/purchases/CompraEnCurso.h"

#include "backoffice/purchases/CostoCompra.h"
#include "backoffice/purchases/ProductosDeCompra.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"

namespace zant::backoffice {

TCompraEnCurso::TCompraEnCurso(double ivaConf, bool ponderacion, bool ivaSiempre)
{
    opciones_.IVAConf = ivaConf;
    opciones_.Ponderacion = ponderacion;
    opciones_.IVASiempre = ivaSiempre;
    opciones_.CuatroDecimales = text::MoneyDecimals() == 4;
}

TRenglonCompra TCompraEnCurso::NuevoRenglon(const TProductoDeCompra& producto, const TProductoDeCompra& impuestos,
                                            double cantidad, double costo) const
{
    TRenglonCompra r;
    r.Producto = producto;
    // Fifteen significant digits drop the residue of the products worked out in Agregar: 3 * 0.1
    // gives 0.30000000000000004 and is kept as 0.3.
    r.Cantidad = text::roundSignificant15(cantidad);
    r.CostoFactura = ComoMoneda(costo, Decimales());
    // The shown prices carry the taxes of the product captured (a kit's for its components) at
    // the line's own rate.
    TProductoDeCompra tasas = impuestos;
    tasas.SinEstimulo = producto.SinEstimulo;
    for (size_t i = 0; i < r.Precios.size(); ++i)
        r.Precios[i] = PrecioMostrado(producto.Precios[i], tasas, opciones_);
    return r;
}

void TCompraEnCurso::Agregar(const TProductoDeCompra& producto, double cantidad, double costo, bool paquetes)
{
    if (cantidad == 0)
        throw text::Refusal(text::u8(MensajeCantidadCero));
    // A product without a package size is taken in units even when packages are asked for, which
    // also keeps the divisions below away from zero.
    const bool enPaquetes = paquetes && producto.UnidadesPaquete > 0;
    std::vector<TRenglonCompra> nuevos;
    if (producto.TipoProducto == TipoProductoKit) {
        // A kit enters as its components and never as a line of its own. Their costs come from the
        // components, so `costo` is not used. With 3 of a component per kit, 12 units a package
        // and 2 packages, the line gets 3 * 12 * 2 = 72 units.
        for (const TComponenteDeKit& c : ComponentesDeKit(producto.Id)) {
            const double unidades = enPaquetes ? c.Cantidad * producto.UnidadesPaquete * cantidad : cantidad * c.Cantidad;
            const double costoComponente = enPaquetes ? c.Producto.Costo / producto.UnidadesPaquete : c.Producto.Costo;
            nuevos.push_back(NuevoRenglon(c.Producto, producto, unidades, costoComponente));
        }
    } else if (enPaquetes) {
        // Quantity and cost are both turned into units, so the amount holds: 2 packages of 12 at
        // 240 become 24 units at 20, still 480.
        nuevos.push_back(NuevoRenglon(producto, producto, cantidad * producto.UnidadesPaquete, costo / producto.UnidadesPaquete));
    } else {
        nuevos.push_back(NuevoRenglon(producto, producto, cantidad, costo));
    }
    // A kit without components adds no line, and no range is announced for it.
    if (nuevos.empty()) {
        Terminado();
        return;
    }
    // Both ends are inclusive and taken before the insertion: 2 new lines after 5 are announced as
    // 5 to 6.
    const int primera = Lineas();
    Agregando(primera, primera + int(nuevos.size()) - 1,
              [&] { renglones_.insert(renglones_.end(), nuevos.begin(), nuevos.end()); });
    // The whole purchase is costed on each call, so a long import under a TCosteoAlFinal costs
    // once instead of once per line.
    if (costeosAlFinal_ > 0)
        Terminado();
    else
        Recalcular();
}

double TCompraEnCurso::CostoPropuesto(const TProductoDeCompra& producto, bool paquetes) const
{
    return backoffice::CostoPropuesto(producto, opciones_, paquetes);
}

void TCompraEnCurso::Quitar(int linea)
{
    // A place outside the lines is ignored here, while the Cambiar methods throw std::out_of_range
    // through at().
    if (linea < 0 || linea >= Lineas())
        return;
    Quitando(linea, linea, [&] { renglones_.erase(renglones_.begin() + linea); });
    Recalcular();
}

void TCompraEnCurso::CambiarCantidad(int linea, double cantidad)
{
    renglones_.at(size_t(linea)).Cantidad = text::roundSignificant15(cantidad);
    Cambiadas(linea, linea);
    Terminado();
}

void TCompraEnCurso::CambiarCosto(int linea, double costo)
{
    renglones_.at(size_t(linea)).CostoFactura = ComoMoneda(costo, Decimales());
    Cambiadas(linea, linea);
    Terminado();
}

void TCompraEnCurso::CambiarPrecio(int linea, int nivel, double precio)
{
    renglones_.at(size_t(linea)).Precios.at(size_t(nivel)) = text::roundSignificant15(precio);
    Cambiadas(linea, linea);
    Terminado();
}

void TCompraEnCurso::Vaciar()
{
    // The totals are cleared in the same step as the lines, so nobody told of the change finds the
    // totals of lines that are gone.
    Vaciando([&] {
        renglones_.clear();
        totales_ = {};
    });
    Terminado();
}

void TCompraEnCurso::Cargar(std::vector<TRenglonCompra> renglones)
{
    Vaciar();
    if (renglones.empty())
        return;
    for (TRenglonCompra& r : renglones) {
        r.Cantidad = text::roundSignificant15(r.Cantidad);
        r.CostoFactura = ComoMoneda(r.CostoFactura, Decimales());
    }
    // The last place is worked out before the call, while the vector still has its lines; the move
    // happens only when the lambda runs.
    Agregando(0, int(renglones.size()) - 1, [&] { renglones_ = std::move(renglones); });
    Terminado();
}

void TCompraEnCurso::PonerIVA(double tasa)
{
    // The prices of the captured lines were worked out with the rate in force when they were
    // added, so it can only change while there are none.
    if (!renglones_.empty())
        throw text::Refusal(text::u8(MensajeImpuestosFijos));
    opciones_.IVAConf = tasa;
}

void TCompraEnCurso::PonerCuatroDecimales(bool si)
{
    opciones_.CuatroDecimales = si;
    // The constructor takes its decimals from this same setting, so both must change together.
    text::SetMoneyDecimals(si ? 4 : 2);
}

void TCompraEnCurso::Recalcular()
{
    totales_ = CalcTot(renglones_, opciones_);
    // Costing rewrites figures on any line, as freight and discount are shared by the purchase, so
    // all are announced. Without lines the range is 0 to -1, which is empty.
    Cambiadas(0, Lineas() - 1);
    Terminado();
}

TCosteoAlFinal::TCosteoAlFinal(TCompraEnCurso& compra)
    : compra_(compra)
{
    ++compra_.costeosAlFinal_;
}

TCosteoAlFinal::~TCosteoAlFinal()
{
    // Scopes can be nested: only the end of the outermost one brings the count to 0 and costs,
    // even if no line was added.
    if (--compra_.costeosAlFinal_ == 0)
        compra_.Recalcular();
}

std::vector<int> TCompraEnCurso::BajoSugerido() const
{
    std::vector<int> lineas;
    for (int i = 0; i < Lineas(); ++i) {
        const TRenglonCompra& r = Renglon(i);
        // Supplies are left out whatever their price.
        if (r.Producto.TipoProducto != TipoProductoInsumo && backoffice::BajoSugerido(r, Decimales()))
            lineas.push_back(i);
    }
    return lineas;
}

TCompra TCompraEnCurso::Compra(const TEncabezadoCompra& e, bool incluirFlete, std::vector<TLotesDeRenglon> lotes) const
{
    TCompra c;
    c.Encabezado = e;
    // Lines, options and totals are copied, so later edits of the capture do not reach the
    // purchase handed over. The totals are those of the last costing.
    c.Opciones = opciones_;
    c.Totales = totales_;
    c.IncluirFlete = incluirFlete;
    c.Renglones = renglones_;
    c.Lotes = std::move(lotes);
    return c;
}

} // namespace zant::backoffice
