/*
 * Reads products from the database into the structure a purchase line works with. ProductoDeCompra
 * is the centre: the lookup by code and the kit's components both find an Id first and then load
 * the product through it, so a field added there reaches all three. Products and components come
 * from the main connection, the SAT keys from the annex one.
 */
#include "backoffice/purchases/ProductosDeCompra.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/StatementCache.h"
#include "products/BusquedaProductos.h"
#include "products/EntornoProductos.h"
#include "products/ZANT_Producto.h"

#include <QSqlQuery>

namespace zant::backoffice {

namespace {

// Whether the SAT key leaves the product at 16 % whatever the purchase's rate: a key that is in
// the catalogue without the stimulus, or is not in it at all.
bool SinEstimulo(const QString& clave)
{
    // A product with no key at all is not held at 16 %, unlike one whose key the catalogue lacks.
    if (clave.trimmed().isEmpty())
        return false;
    const QVariant estimulo = db::scalarCached(
        products::ConexionAnexa(),
        QStringLiteral("SELECT Estimulo FROM Tbl_SAT_ClavesProductosYServicios WHERE ClaveProdServ = :clave"),
        {{QStringLiteral("clave"), clave}});
    // An invalid value means no row was found. So a stored true gives false here, while a stored
    // false or a missing key gives true.
    return !estimulo.isValid() || !db::readBool(estimulo);
}

} // namespace

// The values are read by position, so the order of the SELECT list and the indexes below must
// change together.
std::optional<TProductoDeCompra> ProductoDeCompra(int id)
{
    QSqlQuery q = db::exec(products::ConexionPrincipal(),
                           QStringLiteral("SELECT P.Id, P.Nombre, P.CodigoDeBarras, P.CodigoProveedor, P.Grabable, P.IEPS, "
                                          "P.ClaveSAT, P.Existencia, P.Costo, P.PorcentajeGananciaP1, "
                                          "COALESCE(F.Porcentaje, 0), P.TipoProducto, P.Caducidad, P.BasculaCompras, "
                                          "P.UnidadesPaquete, P.Precio1, P.Precio2, P.Precio3, P.Precio4, P.Precio5 "
                                          "FROM tbl_app_productos AS P LEFT JOIN tbl_app_familias AS F ON F.Id = P.Familia "
                                          "WHERE P.Id = :id"),
                           {{QStringLiteral("id"), id}});
    if (!q.next())
        return std::nullopt;
    TProductoDeCompra p;
    p.Id = q.value(0).toInt();
    p.Nombre = q.value(1).toString();
    p.CodigoDeBarras = q.value(2).toString();
    p.CodigoProveedor = q.value(3).toString();
    p.Grabable = db::readBool(q.value(4));
    p.IEPS = q.value(5).toDouble();
    p.SinEstimulo = SinEstimulo(q.value(6).toString());
    p.Existencia = q.value(7).toDouble();
    p.Costo = q.value(8).toDouble();
    p.MargenP1 = q.value(9).toDouble();
    p.MargenFamilia = q.value(10).toInt();
    p.TipoProducto = q.value(11).toInt();
    p.Caducidad = db::readBool(q.value(12));
    p.BasculaCompras = db::readBool(q.value(13));
    p.UnidadesPaquete = q.value(14).toDouble();
    // Columns 15 to 19 hold Precio1 to Precio5 and go to Precios[0] to Precios[4].
    for (int i = 0; i < 5; ++i)
        p.Precios[size_t(i)] = q.value(15 + i).toDouble();
    // The general stock comes from a second lookup; if that fails, ExistenciaGeneral keeps its
    // default and the product is still returned.
    TProducto producto;
    if (producto.SelProductoParaGuardarVenta(QString::number(p.Id)))
        p.ExistenciaGeneral = producto.Existencia();
    return p;
}

std::optional<TProductoDeCompra> ProductoDeCompraPorCodigo(const QString& codigo)
{
    const std::optional<products::TProductoBreve> breve =
        products::ProductoActivoPorCodigo(products::ConexionPrincipal(), codigo);
    if (!breve)
        return std::nullopt;
    return ProductoDeCompra(breve->Id);
}

QList<TComponenteDeKit> ComponentesDeKit(int kit)
{
    QList<TComponenteDeKit> componentes;
    QSqlQuery q = db::exec(products::ConexionPrincipal(),
                           QStringLiteral("SELECT Componente, Cantidad FROM tbl_app_componentes WHERE Producto = :kit "
                                          "ORDER BY Id DESC"),
                           {{QStringLiteral("kit"), kit}});
    while (q.next()) {
        // A component whose product no longer exists is skipped, so the list can be shorter than
        // the kit's rows. Each component costs its own product load.
        if (std::optional<TProductoDeCompra> p = ProductoDeCompra(q.value(0).toInt()))
            componentes.append({*p, q.value(1).toDouble()});
    }
    return componentes;
}

} // namespace zant::backoffice
