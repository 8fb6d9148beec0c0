/*
 * Prices the lines of a sale and adds up their totals, keeping tax data by product code, the
 * revision each line was priced at and the running totals between calls.
 */
#include "sales/SumaVenta.h"

#include "products/ZANT_Producto.h"

#include <algorithm>

namespace zant::sales {

const TSumaVenta::TFiscales& TSumaVenta::Fiscales(const QString& codigo)
{
    auto it = fiscales_.constFind(codigo);
    if (it != fiscales_.constEnd())
        return *it;
    TFiscales fiscales;
    TProducto producto;
    if (producto.SelProducto(codigo, TTipoSeleccion::ZTT_Id, TPerfilesDeCampos::ZTP_AgregarProductoVenta)) {
        fiscales.Datos = producto.DatosFiscales();
        if (!fiscales.Datos.ClaveSAT.isEmpty())
            fiscales.Estimulo = producto.EstimuloDeClave();
    }
    // A code whose product is not found is kept as well, with empty data, so it is not looked up
    // again until Olvidar. Use the reference before asking for another code, as an insertion may
    // move the entries.
    return *fiscales_.insert(codigo, fiscales);
}

TPartida TSumaVenta::Partida(const QString& codigo, double cantidad, double precio, double iva, double descuento)
{
    const TFiscales& f = Fiscales(codigo);
    return products::CalcularPartida(f.Datos, f.Estimulo, cantidad, precio, iva, descuento);
}

TTotalesVenta TSumaVenta::Sumar(std::vector<TRenglonVenta>& lineas, quint64 cambios, double iva)
{
    const int cuantas = static_cast<int>(lineas.size());
    // Lines only appended since the last totals: those run on. Anything else sums from the
    // first line, pricing again only the lines that changed.
    const bool soloNuevas = sumada_ == &lineas && iva == ivaSumado_ && cambios == cambioVisto_ && cuantas >= sumadas_;
    // With 3 lines summed and a fourth appended, only index 3 is visited. A changed line must also
    // change `cambios`, or it is passed over.
    if (!soloNuevas) {
        totales_ = {};
        sumadas_ = 0;
    }
    tasadas_.resize(static_cast<size_t>(cuantas));
    for (int i = sumadas_; i < cuantas; ++i) {
        TRenglonVenta& linea = lineas[static_cast<size_t>(i)];
        TTasada& tasada = tasadas_[static_cast<size_t>(i)];
        // Revision 0 is also what a fresh entry holds, so such a line is priced whenever it is
        // reached.
        if (tasada.Revision != linea.Revision || tasada.IVA != iva || linea.Revision == 0) {
            linea.Partida = Partida(linea.Codigo, linea.Cantidad, linea.PrecioBruto, iva, linea.Descuento);
            tasada = {linea.Revision, iva};
        }
        totales_.Sumar(linea.Partida);
    }
    sumada_ = &lineas;
    sumadas_ = cuantas;
    ivaSumado_ = iva;
    cambioVisto_ = cambios;
    return totales_;
}

} // namespace zant::sales
