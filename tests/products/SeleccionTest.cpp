/*
 * Checks how a product is picked by a typed code: which kinds of search look at the Id, the
 * barcode, the supplier code and the extra barcodes, and which fields get loaded. Each test runs
 * one or more of the selection methods on a TProducto and reads the outcome from that same object.
 * The sale search refuses an inactive product found by barcode, while SelProducto returns it. The
 * rows come from SetUp, and some tests change them midway to tell loaded values from stored ones.
 */
#include "ProductosFixture.h"

#include "platform/text/Delphi.h"
#include "products/ZANT_Producto.h"

namespace zant::test {
namespace {

// Three rows cover the cases: an active product with each kind of code, an inactive one, and one
// whose barcode holds SQL wildcards.
class SeleccionTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return; // no test server in this run
        Producto(7, {{"Nombre", "Refresco"}, {"CodigoDeBarras", "750100"}, {"CodigoProveedor", "PRV-7"},
                     {"Costo", 9.5}, {"Precio1", 12}, {"Existencia", 4}});
        Producto(8, {{"Nombre", "Inactivo"}, {"CodigoDeBarras", "750200"}, {"Inactivo", 1}});
        Producto(9, {{"Nombre", "Comodín%"}, {"CodigoDeBarras", "50%_"}});
        EnPrincipal("INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES (1, 7, 'EXTRA-7')");
    }
};

TEST_F(SeleccionTest, CodigosGenericosNoLeenLaBase)
{
    // No seeded row has these codes, so the success comes from the code itself. For a sale
    // Gravable() is false for -1 alone, whereas SelProducto gives true for all three.
    for (const char* codigo : {"00", "00s", "-1"}) {
        SCOPED_TRACE(codigo);
        TProducto venta;
        ASSERT_TRUE(venta.SelProductoParaVenta(codigo, TTipoSeleccion::ZTT_CodigoDeBarras));
        EXPECT_EQ(venta.Costo(), 0);
        EXPECT_EQ(venta.IEPS(), 0);
        EXPECT_EQ(venta.ISH(), 0);
        EXPECT_TRUE(venta.Inactivo());
        EXPECT_FALSE(venta.Dolares());
        EXPECT_EQ(venta.Gravable(), QString(codigo) != "-1");
        EXPECT_TRUE(venta.Cargados().Gravable);
        TProducto catalogo;
        ASSERT_TRUE(catalogo.SelProducto(codigo, TTipoSeleccion::ZTT_Id, TPerfilesDeCampos::ZTP_GuardarVenta));
        EXPECT_TRUE(catalogo.Gravable());
    }
}

TEST_F(SeleccionTest, CodigoExtraSoloEnLasBusquedasPorBarras)
{
    // The extra barcodes count in the barcode search and in the three prioritised ones; by Id or
    // by supplier code alone the same text finds nothing and Id() stays 0.
    const struct
    {
        TTipoSeleccion tipo;
        bool encuentra;
    } casos[] = {{TTipoSeleccion::ZTT_Id, false},
                 {TTipoSeleccion::ZTT_CodigoDeBarras, true},
                 {TTipoSeleccion::ZTT_CodigoDeProveedor, false},
                 {TTipoSeleccion::ZTT_BusquedaIdPrioritario, true},
                 {TTipoSeleccion::ZTT_BusquedaCodDeBarrasPrioritario, true},
                 {TTipoSeleccion::ZTT_BusquedaCodProveedorPrioritario, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.tipo));
        TProducto p;
        EXPECT_EQ(p.SelProducto("EXTRA-7", c.tipo, TPerfilesDeCampos::ZTP_GuardarVenta), c.encuentra);
        EXPECT_EQ(p.Id(), c.encuentra ? 7 : 0);
        TProducto v;
        EXPECT_EQ(v.SelProductoParaVenta("EXTRA-7", c.tipo), c.encuentra);
    }
}

TEST_F(SeleccionTest, PorNumero)
{
    TProducto p;
    // Text that is no number is simply not found here, while leading zeros do no harm: "007" gives
    // 7.
    EXPECT_FALSE(p.SelProducto("abc", TTipoSeleccion::ZTT_Id, TPerfilesDeCampos::ZTP_GuardarVenta));
    ASSERT_TRUE(p.SelProducto("007", TTipoSeleccion::ZTT_Id, TPerfilesDeCampos::ZTP_GuardarVenta));
    EXPECT_EQ(p.Id(), 7);
    EXPECT_DOUBLE_EQ(p.Costo(), 9.5);
    // Codes of the same kind found through the prioritised searches, by supplier code too.
    ASSERT_TRUE(p.SelProducto("PRV-7", TTipoSeleccion::ZTT_BusquedaIdPrioritario, TPerfilesDeCampos::ZTP_GuardarVenta));
    EXPECT_EQ(p.Id(), 7);
    ASSERT_TRUE(p.SelProducto("7", TTipoSeleccion::ZTT_BusquedaCodDeBarrasPrioritario, TPerfilesDeCampos::ZTP_GuardarVenta));
    EXPECT_EQ(p.Id(), 7);
    // A long barcode made of digits does not fit a product number and is still found.
    EnPrincipal("UPDATE tbl_app_productos SET CodigoDeBarras = '75010012345678901234' WHERE Id = 7");
    // Twenty digits are beyond even 64 bits, so the search must pass over the Id and still try the
    // barcode.
    ASSERT_TRUE(p.SelProducto("75010012345678901234", TTipoSeleccion::ZTT_BusquedaIdPrioritario,
                              TPerfilesDeCampos::ZTP_GuardarVenta));
    EXPECT_EQ(p.Id(), 7);
    // Nor does a shelf barcode of 13 digits, which fits a 64-bit number: the database server
    // would refuse to compare it with an Id.
    EnPrincipal("UPDATE tbl_app_productos SET CodigoDeBarras = '7501000000017' WHERE Id = 7");
    for (const TTipoSeleccion tipo : {TTipoSeleccion::ZTT_BusquedaIdPrioritario, TTipoSeleccion::ZTT_BusquedaCodDeBarrasPrioritario,
                                      TTipoSeleccion::ZTT_BusquedaCodProveedorPrioritario}) {
        ASSERT_TRUE(p.SelProducto("7501000000017", tipo, TPerfilesDeCampos::ZTP_GuardarVenta));
        EXPECT_EQ(p.Id(), 7);
    }
    // By Id alone there is no barcode to fall back on.
    EXPECT_FALSE(p.SelProducto("7501000000017", TTipoSeleccion::ZTT_Id, TPerfilesDeCampos::ZTP_GuardarVenta));
    TProducto g;
    // This path throws where SelProducto answers false, both for text and for a number above the
    // 32-bit limit of 2147483647.
    EXPECT_THROW(g.SelProductoParaGuardarVenta("abc"), text::EConvertError);
    EXPECT_THROW(g.SelProductoParaGuardarVenta("99999999999"), text::EConvertError);
}

TEST_F(SeleccionTest, VentaNoEncuentraInactivosPorBarrasPeroSiPorNumero)
{
    TProducto p;
    // A sale by barcode does not see the inactive product, but its number still reaches it, so the
    // caller has to look at Inactivo().
    EXPECT_FALSE(p.SelProductoParaVenta("750200", TTipoSeleccion::ZTT_CodigoDeBarras));
    ASSERT_TRUE(p.SelProductoParaVenta("8", TTipoSeleccion::ZTT_Id));
    EXPECT_TRUE(p.Inactivo());
    // Through an extra barcode, and only the first row of a code counts.
    EnPrincipal("INSERT INTO tbl_app_CodigosDeBarras (Id, Producto, Codigo) VALUES (2, 8, 'EXTRA-8'), (3, 7, 'EXTRA-8')");
    // Row 2 points to the inactive 8 and row 3 to the active 7: the search stops at the first
    // instead of trying the next.
    EXPECT_FALSE(p.SelProductoParaVenta("EXTRA-8", TTipoSeleccion::ZTT_CodigoDeBarras));
    ASSERT_TRUE(p.SelProducto("EXTRA-8", TTipoSeleccion::ZTT_CodigoDeBarras, TPerfilesDeCampos::ZTP_GuardarVenta));
    EXPECT_EQ(p.Id(), 8);
}

TEST_F(SeleccionTest, PerfilAgregarProductoVentaNoCargaElCosto)
{
    TProducto p;
    ASSERT_TRUE(p.SelProducto("7", TTipoSeleccion::ZTT_Id, TPerfilesDeCampos::ZTP_AgregarProductoVenta));
    EXPECT_EQ(p.Costo(), 0);
    // Cargados() tells a field not loaded from one that is truly 0: the row's cost is 9.5, yet
    // this profile leaves it at 0. Precio[9] is marked although SetUp gave only Precio1, so a mark
    // does not depend on the value.
    EXPECT_FALSE(p.Cargados().Costo);
    EXPECT_TRUE(p.Cargados().Precio[9]);
    EXPECT_DOUBLE_EQ(p.Precio1(), 12);
}

TEST_F(SeleccionTest, BusquedaFallidaVaciaElProductoAnterior)
{
    TProducto p;
    ASSERT_TRUE(p.SelProductoParaVenta("750100", TTipoSeleccion::ZTT_CodigoDeBarras));
    EXPECT_DOUBLE_EQ(p.Existencia(0), 4);
    // The same object is searched again, so anything left over from product 7 would show.
    EXPECT_FALSE(p.SelProductoParaVenta("no-existe", TTipoSeleccion::ZTT_CodigoDeBarras));
    EXPECT_EQ(p.Id(), 0);
    EXPECT_EQ(p.Nombre(), QString());
    EXPECT_EQ(p.Precio1(), 0);
    EXPECT_FALSE(p.Cargados().Existencia);
}

TEST_F(SeleccionTest, ElCodigoLlegaComoTextoYNoComoPatron)
{
    TProducto p;
    // Quotes and wildcards are part of the code, not of the statement.
    EXPECT_FALSE(p.SelProductoParaVenta("' OR '1'='1", TTipoSeleccion::ZTT_BusquedaCodProveedorPrioritario));
    // As a LIKE pattern 50% would match the barcode 50%_, so a miss shows a plain comparison.
    EXPECT_FALSE(p.SelProductoParaVenta("50%", TTipoSeleccion::ZTT_CodigoDeBarras));
    ASSERT_TRUE(p.SelProductoParaVenta("50%_", TTipoSeleccion::ZTT_CodigoDeBarras));
    EXPECT_EQ(p.Id(), 9);
}

TEST_F(SeleccionTest, ExistenciaDelPrincipalTrasLaVentaSaleDelValorCargado)
{
    TProducto p;
    ASSERT_TRUE(p.SelProductoParaVenta("7", TTipoSeleccion::ZTT_Id));
    // Changed behind the loaded object: p keeps the 4 it read, and only the new load in g sees 99.
    EnPrincipal("UPDATE tbl_app_productos SET Existencia = 99 WHERE Id = 7");
    EXPECT_DOUBLE_EQ(p.Existencia(0), 4);
    TProducto g;
    ASSERT_TRUE(g.SelProductoParaGuardarVenta("7"));
    EXPECT_DOUBLE_EQ(g.Existencia(0), 99);
}

} // namespace
} // namespace zant::test
