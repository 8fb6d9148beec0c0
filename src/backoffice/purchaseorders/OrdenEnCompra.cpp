/*
 * Rebuilds a stored order's lines as purchase lines. Each line's product is read afresh, and its
 * flags and IEPS give the rates used both to take the taxes out of the order's cost and, if asked,
 * to put them into the prices.
 */
#include "backoffice/purchaseorders/OrdenEnCompra.h"

#include "backoffice/purchases/ProductosDeCompra.h"
#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Rounding.h"

#include <QSqlQuery>

#include <optional>

namespace zant::backoffice {

namespace {

struct TTasasDeOrden
{
    // Rates are fractions: 16 percent is 0.16.
    double Iva = 0;
    double Ieps = 0;
};

TTasasDeOrden TasasDeOrden(const TProductoDeCompra& producto, double ivaConf)
{
    return {producto.Grabable ? ivaConf / 100 : 0, producto.IEPS > 0 ? producto.IEPS / 100 : 0};
}

} // namespace

double CostoSinImpuestosDeOrden(double costo, const TProductoDeCompra& producto, double ivaConf)
{
    const TTasasDeOrden t = TasasDeOrden(producto, ivaConf);
    // For a taxable product with IEPS 8 and a shop rate of 16, a cost of 125.28 gives 125.28 /
    // 1.16 / 1.08 = 100.0000.
    return text::StrToFloat(text::FormatFloat(QStringLiteral("0.0000"), costo / (1 + t.Iva) / (1 + t.Ieps)));
}

std::vector<TRenglonCompra> RenglonesDeCompraDeLaOrden(int orden, double ivaConf, bool preciosConImpuestos)
{
    // In these rows Saldo is matched against the order number.
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           QStringLiteral("SELECT CodigoInterno, Cantidad, Costo FROM Tbl_App_Kardex_OrdenesDeCompra "
                                          "WHERE Saldo = :orden AND Cantidad > 0 ORDER BY Id"),
                           {{QStringLiteral("orden"), orden}});
    std::vector<TRenglonCompra> renglones;
    while (q.next()) {
        const std::optional<TProductoDeCompra> producto = ProductoDeCompra(q.value(0).toInt());
        if (!producto)
            continue;
        TRenglonCompra r;
        r.Producto = *producto;
        r.Cantidad = text::roundSignificant15(q.value(1).toDouble());
        r.CostoFactura = CostoSinImpuestosDeOrden(q.value(2).toDouble(), *producto, ivaConf);
        const TTasasDeOrden t = TasasDeOrden(*producto, ivaConf);
        for (size_t i = 0; i < r.Precios.size(); ++i) {
            const double precio = producto->Precios[i];
            // With the same rates a price of 100 becomes 100 * 1.08 * 1.16 = 125.28.
            r.Precios[i] = text::roundSignificant15(preciosConImpuestos ? precio * (1 + t.Ieps) * (1 + t.Iva) : precio);
        }
        renglones.push_back(r);
    }
    return renglones;
}

} // namespace zant::backoffice
