/*
 * Sows stored purchases straight into the tables with SQL, without going through a purchase's own
 * save, for tests to cancel or return from. The setup builds on the base fixture's database and
 * sows its worked purchase with the same helper that tests call for theirs. A purchase goes in as
 * its header, then its lines with their stock, then its payable when on credit. Stock for
 * warehouse 0 sits on the product's own row and for other warehouses in tbl_app_existencias, and
 * both the helper that adds stock and the one that reads it depend on that split.
 */
#include "DevolucionesFixture.h"

namespace zant::test {

void DevolucionesFixture::SetUp()
{
    ComprasFixture::SetUp();
    // A skip in the base setup only returns from that function, so it is asked again here before
    // the tables are written.
    if (IsSkipped())
        return;
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (2, 'Sucursal')"));
    GuardarCompra(Compra7, true, Almacen, {{A, 10, 12.5}, {B, 4, 30}}, 260);
}

void DevolucionesFixture::GuardarCompra(int id, bool credito, int almacen, const QList<TLineaGuardada>& lineas, double total)
{
    // Subtotal, IVATot and IEPS are fixed whatever the lines are; only total follows the caller,
    // and it is not checked against them.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_saldosCompras (Id, total, Fecha, Tipo, Proveedor, Documento, Almacen, Usuario, "
                               "TipoPago, Subtotal, IVATot, IEPS) VALUES (:id, :t, '2024-03-01 10:00:00', 'Compra', 7, :d, :a, 1, "
                               ":p, 200, 32, 8)"),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("t"), total},
                 {QStringLiteral("d"), QString::number(id * 10)},
                 {QStringLiteral("a"), almacen},
                 {QStringLiteral("p"), credito ? QStringLiteral("Crédito") : QStringLiteral("Contado")}});
    for (const TLineaGuardada& l : lineas) {
        // Selecting from tbl_app_productos supplies the name, and adds no line if the product does
        // not exist. Total repeats the whole purchase's total on each line: A of purchase 7 has
        // Subtotal 125 and Total 260.
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_kardexCompras (Codigo, Nombre, Cantidad, Precio, Subtotal, Total, Fecha, "
                                   "Tipo, Saldo, Usuario, ExAct, CostoFactura) SELECT Id, Nombre, :c, :p, :s, :t, "
                                   "'2024-03-01 10:00:00', 'Compra', :id, 1, 0, :p FROM tbl_app_productos WHERE Id = :prod"),
                    {{QStringLiteral("c"), l.Cantidad},
                     {QStringLiteral("p"), l.Precio},
                     {QStringLiteral("s"), l.Cantidad * l.Precio},
                     {QStringLiteral("t"), total},
                     {QStringLiteral("id"), id},
                     {QStringLiteral("prod"), l.Producto}});
        const QVariantMap existencia{{QStringLiteral("p"), l.Producto}, {QStringLiteral("a"), almacen}, {QStringLiteral("c"), l.Cantidad}};
        // The first goods of a product in a warehouse create its row and later ones add to it, so
        // 10 and then 4 leave one row with 14.
        if (almacen == 0)
            EnPrincipal(QStringLiteral("UPDATE tbl_app_productos SET Existencia = Existencia + :c WHERE Id = :p"),
                        {{QStringLiteral("p"), l.Producto}, {QStringLiteral("c"), l.Cantidad}});
        else if (ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM tbl_app_existencias WHERE Producto = :p AND Almacen = :a"),
                                {{QStringLiteral("p"), l.Producto}, {QStringLiteral("a"), almacen}})
                     .toInt()
                 == 0)
            EnPrincipal(QStringLiteral("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (:p, :a, :c)"),
                        existencia);
        else
            EnPrincipal(QStringLiteral("UPDATE tbl_app_existencias SET Existencia = Existencia + :c WHERE Producto = :p AND "
                                       "Almacen = :a"),
                        existencia);
    }
    // The payable's Id is 100 + id (107 for purchase 7), so a query that confuses it with the
    // purchase's number does not match by chance.
    if (credito)
        EnPrincipal(QStringLiteral("INSERT INTO TblCtrl_CuentasxPagar (Id, saldo, Proveedor, Compra, Documento, Cantidad, Fecha, "
                                   "Pagado, Status) VALUES (:c, :t, 7, :id, :d, :t, '2024-03-01 10:00:00', 0, 'Nota sin pago')"),
                    {{QStringLiteral("c"), 100 + id}, {QStringLiteral("t"), total}, {QStringLiteral("id"), id}, {QStringLiteral("d"), id * 10}});
}

int DevolucionesFixture::Linea(int compra, int producto)
{
    // Expects one line per product in the purchase; with two, which Id comes back is not defined.
    return Entero(QStringLiteral("SELECT Id FROM tbl_app_kardexCompras WHERE Saldo = :s AND Codigo = :p"),
                  {{QStringLiteral("s"), compra}, {QStringLiteral("p"), producto}});
}

double DevolucionesFixture::Existencia(int producto, int almacen)
{
    if (almacen == 0)
        return Numero(QStringLiteral("SELECT Existencia FROM tbl_app_productos WHERE Id = :p"), {{QStringLiteral("p"), producto}});
    const QVariantMap p{{QStringLiteral("p"), producto}, {QStringLiteral("a"), almacen}};
    // The sum turns a product with no row in the warehouse into 0.
    return Numero(QStringLiteral("SELECT COALESCE(SUM(Existencia), 0) FROM tbl_app_existencias WHERE Producto = :p AND Almacen = :a"), p);
}

} // namespace zant::test
