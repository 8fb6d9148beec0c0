// The order capture, its store and its history on the database: the suggested reorder, packages,
// the refusals, the stored order with its lines and counter, one workstation's capture beside
// another's, an order loaded back and deleted, and an order's lines turned into purchase lines.

#include "OrdenesFixture.h"

#include "backoffice/purchaseorders/GuardadoOrdenDeCompra.h"
#include "backoffice/purchaseorders/OrdenEnCompra.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace captura_orden_test {

using backoffice::TCapturaOrdenDeCompra;
using backoffice::TImportacionOrden;
using backoffice::TRenglonOrden;

// Drives the capture through the database and checks what comes back from its rows. Two captures
// with different workstation names share the tables, so a test can change one and look at the
// other. Lines enter by import or one at a time with Agregar; Guardar then takes a header and a
// workstation name, not the capture object, and turns that workstation's rows into an order. The
// later tests load such an order back, delete it, or convert its lines for a purchase. Expected
// amounts follow from the stock, maximum, package size and cost that the fixture writes before
// each test.
class CapturaOrdenDeCompraTest : public OrdenesFixture
{
protected:
    TCapturaOrdenDeCompra caja1{QStringLiteral("CAJA1")};
    TCapturaOrdenDeCompra caja2{QStringLiteral("CAJA2")};

    // Fills a header that Guardar accepts, with fixed dates so the stored text can be compared
    // exactly. Tests change one field of the result to reach a refusal, as with Proveedor = 0.
    backoffice::TEncabezadoOrden Encabezado(double extras = 0)
    {
        backoffice::TEncabezadoOrden e;
        e.Proveedor = Proveedor;
        e.NombreProveedor = QStringLiteral("Abarrotes del Norte");
        e.FechaPedido = QDate(2024, 10, 15);
        e.FechaEntrega = QDate(2024, 10, 22);
        e.TerminosEntrega = QStringLiteral("En andén");
        e.TerminosPago = QStringLiteral("Crédito 15 días");
        e.LugarEntrega = QStringLiteral("Bodega");
        e.CostosExtras = extras;
        return e;
    }
};

TEST_F(CapturaOrdenDeCompraTest, ElSugeridoPideHastaElMaximoDeLoQueEstaEnSuMinimo)
{
    // Frijol has 3 in stock against a minimum of 5, so it is suggested up to its maximum: 20 - 3 =
    // 17. Lenteja with 6 and Aceite with 30 are above their minimum, and Sal has a maximum of 0,
    // so none of them appears.
    EXPECT_EQ(caja1.Importar(Proveedor, TImportacionOrden::Sugerido), 1);
    const QList<TRenglonOrden> r = caja1.Renglones();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].CodigoInterno, Frijol);
    EXPECT_DOUBLE_EQ(r[0].Cantidad, 17);
    EXPECT_DOUBLE_EQ(r[0].Costo, 10);
    EXPECT_EQ(r[0].Existencia, 3);
    EXPECT_EQ(r[0].Maximo, 20);
    EXPECT_EQ(r[0].CodigoDeProveedor, QStringLiteral("P-201"));
    EXPECT_EQ(r[0].Familia, QStringLiteral("Botanas"));
}

TEST_F(CapturaOrdenDeCompraTest, TodosLosProductosDelProveedorSinKitsNiServiciosAunSobreElMaximo)
{
    // Here the minimum plays no part and the quantity is maximum less stock, without a floor:
    // Lenteja 20 - 6 = 14, Sal 0 - 0 = 0, Aceite 20 - 30 = -10. The kit and the service are left
    // out.
    EXPECT_EQ(caja1.Importar(Proveedor, TImportacionOrden::Todos), 4);
    QMap<int, double> cantidades;
    for (const TRenglonOrden& r : caja1.Renglones())
        cantidades.insert(r.CodigoInterno, r.Cantidad);
    EXPECT_EQ(cantidades, (QMap<int, double>{{Frijol, 17}, {Lenteja, 14}, {Sal, 0}, {Aceite, -10}}));
    // The import adds to what the capture holds.
    caja1.Importar(Proveedor, TImportacionOrden::Sugerido);
    // Four lines and one more make five: Frijol is now there twice, because a repeated product
    // gets its own line and is not merged.
    EXPECT_EQ(caja1.Renglones().size(), 5);
}

TEST_F(CapturaOrdenDeCompraTest, SinProveedorNoSeImporta)
{
    try {
        caja1.Importar(0, TImportacionOrden::Sugerido);
        FAIL() << "imported without a supplier";
    } catch (const text::Refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral("Por favor selecciona un proveedor. Gracias!"));
    }
    // The refusal comes before any row is written, so the capture is still empty.
    EXPECT_TRUE(caja1.Vacia());
}

TEST_F(CapturaOrdenDeCompraTest, LaClaveBuscaActivosOInactivosPorCodigoNuncaComoPatronYRechazaKits)
{
    // An inactive product must still be found, which the 75202 case below checks.
    EnPrincipal(QStringLiteral("UPDATE tbl_app_productos SET Inactivo = 1 WHERE Id = :id"), {{"id", Lenteja}});
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES (1, :id, 'EXTRA-9')"),
                {{"id", Sal}});
    const struct
    {
        // The cases go through the internal code, the barcode, the supplier's code and an
        // additional barcode. The last two would match fixture products if the text were used as a
        // LIKE pattern, since 75% fits 75201 and P-20_ fits P-201; compared as plain text they
        // find nothing.
        const char* codigo;
        int producto; // 0: none
    } casos[] = {{"201", Frijol}, {"75202", Lenteja}, {"P-201", Frijol}, {"EXTRA-9", Sal}, {"75%", 0}, {"P-20_", 0}};
    for (const auto& c : casos) {
        const auto p = backoffice::ProductoDeOrdenPorCodigo(QString::fromUtf8(c.codigo));
        EXPECT_EQ(p ? p->Id : 0, c.producto) << c.codigo;
    }
    try {
        // 204 is Canasta, a kit. It exists, so the answer is a refusal with its own message and
        // not the empty result of an unknown code.
        backoffice::ProductoDeOrdenPorCodigo(QStringLiteral("204"));
        FAIL() << "a kit was taken";
    } catch (const text::Refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral("El producto es compuesto, por favor da de alta los insumos"));
    }
}

TEST_F(CapturaOrdenDeCompraTest, UnaCantidadQueNoEsMayorACeroSeRechaza)
{
    // Zero, a negative, an empty text, a lone point and letters all end in the same refusal, so
    // the caller has one message to show whether the text is unreadable or the number too small.
    for (const char* texto : {"0", "-2", "", ".", "abc"}) {
        try {
            backoffice::CantidadDeOrden(QString::fromUtf8(texto));
            ADD_FAILURE() << "accepted " << texto;
        } catch (const text::Refusal& r) {
            EXPECT_EQ(r.message(), QStringLiteral("La cantidad debe de ser mayor a cero, gracias.")) << texto;
        }
    }
    EXPECT_DOUBLE_EQ(backoffice::CantidadDeOrden(QStringLiteral("2.5")), 2.5);
    // Agregar checks the quantity itself, so a caller that skips CantidadDeOrden still cannot add
    // a line of 0.
    EXPECT_THROW(caja1.Agregar(Orden(Frijol), 0, 10, false), text::Refusal);
    EXPECT_TRUE(caja1.Vacia());
}

TEST_F(CapturaOrdenDeCompraTest, ElPaqueteSeGuardaEnUnidadesAlCostoDeCadaUna)
{
    // Two packages of 12 become 24 units, and the package cost of 120 becomes 120 / 12 = 10 a
    // unit. The line keeps units, whichever way it was typed.
    caja1.Agregar(Orden(Refresco), 2, 120, true);
    // In units, the typed cost is still a package's.
    caja1.Agregar(Orden(Refresco), 3, 120, false);
    const QList<TRenglonOrden> r = caja1.Renglones();
    ASSERT_EQ(r.size(), 2);
    EXPECT_DOUBLE_EQ(r[0].Cantidad, 24);
    EXPECT_DOUBLE_EQ(r[0].Costo, 10);
    EXPECT_DOUBLE_EQ(r[1].Cantidad, 3);
    EXPECT_DOUBLE_EQ(r[1].Costo, 10);
}

TEST_F(CapturaOrdenDeCompraTest, LaOrdenGuardadaLlevaSuCapturaYDejaLaDeOtraEstacion)
{
    caja1.Importar(Proveedor, TImportacionOrden::Sugerido);
    caja1.Agregar(Orden(Refresco), 2, 120, true);
    caja2.Agregar(Orden(Jabon), 5, 8, false);
    // 17 Frijol and 24 Refresco are 41 units; at 10 each they come to 410.
    const backoffice::TTotalesOrden t = caja1.Totales();
    EXPECT_DOUBLE_EQ(t.Productos, 41);
    EXPECT_DOUBLE_EQ(t.Total, 410);
    // Read before storing, because the order takes the counter's present value as its number and
    // leaves the counter one higher.
    const int contador = Entero(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 16"));

    const int orden = backoffice::GuardadoOrdenDeCompra::Guardar(Encabezado(50), caja1.Estacion());
    EXPECT_EQ(orden, contador);
    EXPECT_EQ(Entero(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 16")), contador + 1);
    const QVariantMap o{{"o", orden}};
    // Total holds the lines alone; the 50 of extra costs stays in its own column and is not added
    // in.
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT Total FROM Tbl_App_Saldos_OrdenesDeCompra WHERE Id = :o"), o), 410);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT CostosExtras FROM Tbl_App_Saldos_OrdenesDeCompra WHERE Id = :o"), o), 50);
    // The supplier's id is kept in Cliente and the supplier's name in Tipo, so queries on orders
    // have to use those columns.
    EXPECT_EQ(Entero(QStringLiteral("SELECT Cliente FROM Tbl_App_Saldos_OrdenesDeCompra WHERE Id = :o"), o), Proveedor);
    EXPECT_EQ(Entero(QStringLiteral("SELECT Credito FROM Tbl_App_Saldos_OrdenesDeCompra WHERE Id = :o"), o), 0);
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT Tipo FROM Tbl_App_Saldos_OrdenesDeCompra WHERE Id = :o"), o).toString(),
              QStringLiteral("Abarrotes del Norte"));
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT FechaEntrega FROM Tbl_App_Saldos_OrdenesDeCompra WHERE Id = :o"), o)
                  .toString(),
              QStringLiteral("2024-10-22"));
    // One stored line for each captured line, joined to the order by Saldo; their quantities add
    // up to the same 41.
    EXPECT_EQ(Filas(QStringLiteral("Tbl_App_Kardex_OrdenesDeCompra"), QStringLiteral("Saldo = :o"), o), 2);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT SUM(Cantidad) FROM Tbl_App_Kardex_OrdenesDeCompra WHERE Saldo = :o"), o),
                     41);
    // Storing empties the capture of the workstation it was given and leaves CAJA2's line where it
    // was.
    EXPECT_TRUE(caja1.Vacia());
    ASSERT_EQ(caja2.Renglones().size(), 1);
    EXPECT_EQ(caja2.Renglones()[0].CodigoInterno, Jabon);
    // A blank extra cost counts as 0 and is not refused, unlike a blank quantity.
    EXPECT_DOUBLE_EQ(backoffice::CostosExtrasDeOrden(QStringLiteral("  ")), 0);
}

TEST_F(CapturaOrdenDeCompraTest, SinProveedorNoSeGuardaNadaNiSeGastaElNumero)
{
    caja1.Agregar(Orden(Frijol), 3, 10, false);
    backoffice::TEncabezadoOrden e = Encabezado();
    e.Proveedor = 0;
    try {
        backoffice::GuardadoOrdenDeCompra::Guardar(e, caja1.Estacion());
        FAIL() << "stored without a supplier";
    } catch (const text::Refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral("Por favor selecciona un proveedor!"));
    }
    EXPECT_EQ(Filas(QStringLiteral("Tbl_App_Saldos_OrdenesDeCompra")), 0);
    // The counter is still at 1: a refused order uses up no number, and the captured line stays
    // for another try.
    EXPECT_EQ(Entero(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 16")), 1);
    EXPECT_FALSE(caja1.Vacia());
}

TEST_F(CapturaOrdenDeCompraTest, CargarReemplazaSoloEstaCapturaYBorrarQuitaLaOrdenEntera)
{
    caja1.Agregar(Orden(Frijol), 17, 10, false);
    caja1.Agregar(Orden(Lenteja), 4, 12.5, false);
    const int orden = backoffice::GuardadoOrdenDeCompra::Guardar(Encabezado(), caja1.Estacion());
    // Storing emptied the capture, so this line of Sal is what the load has to replace. The line
    // in caja2 shows that the replacement stops at one workstation.
    caja1.Agregar(Orden(Sal), 1, 3, false);
    caja2.Agregar(Orden(Jabon), 5, 8, false);

    caja1.CargarOrden(orden);
    const QList<TRenglonOrden> r = caja1.Renglones();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].CodigoInterno, Frijol);
    EXPECT_DOUBLE_EQ(r[1].Costo, 12.5);
    // A stored order does not bring back stock or maximum, so on loaded lines both are empty,
    // which is different from 0.
    EXPECT_FALSE(r[0].Existencia.has_value());
    EXPECT_FALSE(r[0].Maximo.has_value());
    EXPECT_EQ(caja2.Renglones().size(), 1);
    const auto e = backoffice::EncabezadoDeOrden(orden);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->TerminosPago, QStringLiteral("Crédito 15 días"));
    EXPECT_EQ(e->FechaPedido, QDate(2024, 10, 15));

    // Borrar takes the number and removes the header together with its lines; asking for the
    // header afterwards gives an empty optional, not an error.
    backoffice::GuardadoOrdenDeCompra::Borrar(orden);
    EXPECT_EQ(Filas(QStringLiteral("Tbl_App_Saldos_OrdenesDeCompra")), 0);
    EXPECT_EQ(Filas(QStringLiteral("Tbl_App_Kardex_OrdenesDeCompra")), 0);
    EXPECT_FALSE(backoffice::EncabezadoDeOrden(orden).has_value());
}

TEST_F(CapturaOrdenDeCompraTest, LaOrdenEnLaCompraQuitaLosImpuestosDelCostoYSeLosPoneALosPrecios)
{
    // A (taxable, no IEPS) and B (taxable, IEPS 8, price 1 of 50) at a cost of 116; C of 0 units;
    // a product deleted since.
    caja1.Agregar(Orden(Frijol), 1, 5, false);
    const int orden = backoffice::GuardadoOrdenDeCompra::Guardar(Encabezado(), caja1.Estacion());
    // The captured line served to get an order with a number. Its stored lines are replaced by
    // hand, since the capture refuses a quantity of 0 and the order needs one such line.
    EnPrincipal(QStringLiteral("DELETE FROM Tbl_App_Kardex_OrdenesDeCompra"));
    EnPrincipal(QStringLiteral("INSERT INTO Tbl_App_Kardex_OrdenesDeCompra (Saldo, CodigoInterno, Nombre, Cantidad, Costo) "
                               "VALUES (:o, 101, 'Arroz', 3, 116), (:o, 102, 'Botana', 2, 116), (:o, 103, 'Cebolla', 0, 50), "
                               "(:o, 999, 'Borrado', 4, 10), (:o, 103, 'Cebolla', 5, 50)"),
                {{"o", orden}});
    const std::vector<backoffice::TRenglonCompra> r = backoffice::RenglonesDeCompraDeLaOrden(orden, 16, true);
    // Five lines go in and three come out, in their stored order: the line of 0 units and the one
    // whose product no longer exists are skipped without an error.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].Producto.Id, A);
    EXPECT_DOUBLE_EQ(r[0].CostoFactura, 100);
    EXPECT_DOUBLE_EQ(r[0].Cantidad, 3);
    EXPECT_EQ(r[1].Producto.Id, B);
    // Both taxes come off the cost, 116 / 1.16 / 1.08 = 92.5926 to four decimals, and go onto the
    // price, 50 × 1.08 × 1.16 = 62.64.
    EXPECT_DOUBLE_EQ(r[1].CostoFactura, 92.5926);
    EXPECT_DOUBLE_EQ(r[1].Precios[0], 62.64);
    // Not taxable: the cost and the prices as they are.
    EXPECT_EQ(r[2].Producto.Id, C);
    EXPECT_DOUBLE_EQ(r[2].CostoFactura, 50);
    EXPECT_DOUBLE_EQ(r[2].Precios[0], 70);
    // Prices without taxes stay as stored.
    EXPECT_DOUBLE_EQ(backoffice::RenglonesDeCompraDeLaOrden(orden, 16, false)[1].Precios[0], 50);
}

} // namespace captura_orden_test
} // namespace zant::test
