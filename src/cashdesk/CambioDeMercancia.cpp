/*
 * Holds the two lists of an exchange and works out its money. A row comes out of the product
 * lookup with a price but no quantity; the caller sets the quantity and adds the row to one side,
 * and totals are computed from the rows on request, so no stored sum can go stale.
 */
#include "cashdesk/CambioDeMercancia.h"

#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "products/ZANT_Producto.h"

namespace zant::cashdesk {

double TRenglonCambio::Total() const
{
    return text::roundHalfEven4(Precio * Cantidad);
}

void TCambioDeMercancia::Agregar(TLadoDelCambio lado, const TRenglonCambio& renglon)
{
    if (renglon.Producto <= 0)
        throw text::Refusal(QString::fromUtf8(MensajeCambioSinProducto));
    // Written as a negated comparison so that NaN is refused too, along with 0 and negatives.
    if (!(renglon.Cantidad > 0))
        throw text::Refusal(QString::fromUtf8(MensajeCambioSinCantidad));
    (lado == TLadoDelCambio::Devuelto ? devueltos_ : llevados_).append(renglon);
}

void TCambioDeMercancia::Vaciar()
{
    devueltos_.clear();
    llevados_.clear();
}

const QList<TRenglonCambio>& TCambioDeMercancia::Renglones(TLadoDelCambio lado) const
{
    return lado == TLadoDelCambio::Devuelto ? devueltos_ : llevados_;
}

double TCambioDeMercancia::Total(TLadoDelCambio lado) const
{
    double total = 0;
    for (const TRenglonCambio& r : Renglones(lado))
        total += r.Total();
    return text::roundHalfEven4(total);
}

// Returned goods of 300 against 350 taken give -50: the customer pays 50.
double TCambioDeMercancia::Dif() const
{
    return text::roundHalfEven4(Total(TLadoDelCambio::Devuelto) - Total(TLadoDelCambio::Llevado));
}

std::optional<TRenglonCambio> BuscarProductoDeCambio(const QString& codigo, double iva)
{
    const QString texto = codigo.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    TProducto producto;
    // The number first, then the barcode as it was typed: never a pattern.
    const bool encontrado =
        producto.SelProducto(texto, TTipoSeleccion::ZTT_Id, TPerfilesDeCampos::ZTP_AgregarProductoVenta)
        || producto.SelProducto(texto, TTipoSeleccion::ZTT_CodigoDeBarras, TPerfilesDeCampos::ZTP_AgregarProductoVenta);
    if (!encontrado || producto.Id() <= 0)
        return std::nullopt;
    // Cantidad stays 0 here, and Agregar refuses the row until the caller sets one.
    TRenglonCambio renglon;
    renglon.Producto = producto.Id();
    renglon.Nombre = producto.Nombre();
    renglon.CodigoDeBarras = producto.CodigoDeBarras();
    renglon.Existencia = producto.Existencia();
    renglon.Precio = producto.CalcularPartida(1, producto.Precio1(), iva, 0).PrecioNeto;
    return renglon;
}

} // namespace zant::cashdesk
