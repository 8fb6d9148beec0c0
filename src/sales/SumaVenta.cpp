#include "sales/SumaVenta.h"

#include "platform/text/Delphi.h"
#include "products/ZANT_Producto.h"
#include "sales/RejillaVenta.h"

#include <algorithm>

namespace zant::sales {

const TSumaVenta::TFiscales& TSumaVenta::Fiscales(const QString& columna8)
{
    auto it = fiscales_.constFind(columna8);
    if (it != fiscales_.constEnd())
        return *it;
    TFiscales fiscales;
    TProducto producto;
    if (producto.SelProducto(columna8, TTipoSeleccion::ZTT_Id, TPerfilesDeCampos::ZTP_AgregarProductoVenta)) {
        fiscales.Datos = producto.DatosFiscales();
        if (!fiscales.Datos.ClaveSAT.isEmpty())
            fiscales.Estimulo = producto.EstimuloDeClave();
    }
    return *fiscales_.insert(columna8, fiscales);
}

TPartida TSumaVenta::Partida(const QString& columna8, double cantidad, double precio, double iva, double descuento)
{
    const TFiscales& f = Fiscales(columna8);
    return products::CalcularPartida(f.Datos, f.Estimulo, cantidad, precio, iva, descuento);
}

TTotalesVenta TSumaVenta::ActualizaSuma(TRejillaVenta& rejilla, double iva, int idProdCambia, double nuevoPrecio)
{
    const int lineas = rejilla.Lineas();
    // Lines only added since the last totals: those run on. Anything else sums from the first
    // line, pricing again only the lines that changed.
    const bool soloNuevas = sumada_ == &rejilla && idProdCambia == 0 && iva == ivaSumado_ &&
                            rejilla.CambioEnLineas() == cambioVisto_ && lineas >= sumadas_;
    if (!soloNuevas) {
        totales_ = {};
        sumadas_ = 0;
    }
    lineas_.resize(static_cast<size_t>(std::max(lineas, 0)));
    for (int fila = sumadas_ + 1; fila <= lineas; ++fila) {
        TLineaCalculada& calculada = lineas_[static_cast<size_t>(fila - 1)];
        const QString tipo = rejilla.Celda(fila, ColTipo);
        const bool cambia = idProdCambia != 0 && !EsLineaEspecial(tipo) && text::StrToIntDef(tipo, 0) == idProdCambia;
        if (cambia || calculada.Revision != rejilla.Revision(fila) || calculada.IVA != iva) {
            const double precio = cambia ? nuevoPrecio : NumeroDeCelda(rejilla.Celda(fila, ColPrecioBruto));
            calculada.Partida = Partida(tipo, NumeroDeCelda(rejilla.Celda(fila, ColCantidad)), precio, iva,
                                        NumeroDeCelda(rejilla.Celda(fila, ColDescuento)));
            rejilla.PonerCelda(fila, ColPrecio, text::FormatMoney(calculada.Partida.PrecioNeto));
            rejilla.PonerCelda(fila, ColTotal, text::FormatMoney(calculada.Partida.Total));
            rejilla.PonerCelda(fila, ColPrecioBruto, text::FloatToStr(precio));
            calculada.Revision = rejilla.Revision(fila);
            calculada.IVA = iva;
        }
        totales_.Sumar(calculada.Partida);
    }
    sumada_ = &rejilla;
    sumadas_ = lineas;
    ivaSumado_ = iva;
    cambioVisto_ = rejilla.CambioEnLineas();
    return totales_;
}

} // namespace zant::sales
