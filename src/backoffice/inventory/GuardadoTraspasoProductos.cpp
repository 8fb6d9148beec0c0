/*
 * Converts stock between two products by running the same steps for each side inside one document:
 * load the product, move its stock, write the journal line with the resulting figure.
 */
#include "backoffice/inventory/GuardadoTraspasoProductos.h"

#include "platform/text/Utf8.h"
#include "products/AjustesDeExistencia.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"

namespace zant::backoffice {

void GuardarTraspasoProductos(const TLadoDeConversion& origen, const TLadoDeConversion& destino)
{
    core::GuardarDocumento(products::GuardadoDeDocumento(), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // The origin goes first with its quantity negated; both quantities arrive positive, so 1
        // and 12 become movements of -1 and 12.
        for (const auto& [lado, cantidad] : {std::pair{&origen, -origen.Cantidad}, std::pair{&destino, destino.Cantidad}}) {
            documento.Paso(text::u8("Producto ") + QString::number(lado->Producto));
            TProducto producto;
            producto.SelProductoParaGuardarVenta(QString::number(lado->Producto));
            // The first 0 is the principal warehouse, the second stands in the document number's
            // place, as this conversion takes no number.
            const double exAct = producto.ModExistencia(TTipoMovimiento::ZTVenta, 0, cantidad, 0);
            products::TAjusteDeExistencia ajuste;
            ajuste.Codigo = lado->Producto;
            ajuste.Nombre = lado->Nombre;
            ajuste.Cantidad = cantidad;
            ajuste.Tipo = text::u8(TipoTraspasoEntreProductos);
            products::EscribirAjusteDeExistencia(cnn, ajuste, exAct);
        }
    });
}

} // namespace zant::backoffice
