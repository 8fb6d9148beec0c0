// The costing of a captured purchase: its totals, the landed costs and the suggested prices of
// the worked purchase, and the rules' edge cases.

#include "ComprasFixture.h"

#include "backoffice/purchases/CostoCompra.h"
#include "platform/text/Refusal.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace {

using backoffice::TCompraEnCurso;
using backoffice::TOpcionesDeCosteo;
using backoffice::TProductoDeCompra;
using backoffice::TRenglonCompra;

using CosteoTest = ComprasFixture;

// Checks the costing at two levels: through a purchase captured line by line, and through CalcTot
// run on a bare vector of lines. The tests on a purchase read their products from the fixture's
// database, while the CosteoDeRenglon tests build theirs in memory. In both, costing writes its
// results into the lines and gives the totals apart, so the lines are read after it has run. The
// last two tests cover the step before costing, where packages, kits and stored costs are turned
// into unit quantities and costs.
TEST_F(CosteoTest, LaCompraDeEjemploDaSusTotalesCostosYPreciosSugeridos)
{
    TCompraEnCurso compra(16, false, false);
    CapturarEjemplo(compra);
    const auto& t = compra.Totales();
    // The goods come to 10 × 20 + 5 × 40 + 2 × 50 = 500, and 10 % off leaves 450. IEPS is 8 % of
    // B's 180, 14.4. VAT is charged on top of the IEPS: 16 % of A's 180 and of B's 194.4, 28.8 +
    // 31.104 = 59.904; C carries neither.
    EXPECT_NEAR(t.Total, 450, 1e-9);
    EXPECT_NEAR(t.Descuento, 50, 1e-9);
    EXPECT_NEAR(t.IEPS, 14.4, 1e-9);
    EXPECT_NEAR(t.Iva, 59.904, 1e-9);
    EXPECT_NEAR(t.Factura(), 524.304, 1e-9);
    const struct
    {
        // totalFactura is quantity by invoice cost, before the discount. A costs 20 × 0.9 × 1.16 =
        // 20.88 plus 60 of charges over 10 units, 26.88; B costs 40 × 0.9 × 1.08 × 1.16 = 45.1008
        // plus 60 over 5. The suggestions add margins of 30, 25 and 20 %.
        double totalFactura, costoReal, sugerido;
    } esperados[] = {{200, 26.88, 34.944}, {200, 57.1008, 71.376}, {100, 60, 72}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(compra.Renglon(i).TotalFactura, esperados[i].totalFactura, 1e-9);
        EXPECT_NEAR(compra.Renglon(i).CostoReal, esperados[i].costoReal, 1e-9);
        EXPECT_NEAR(compra.Renglon(i).Sugerido, esperados[i].sugerido, 1e-9);
    }
    // The freight and other costs spread whole: 40, 40 and 20 % of 150.
    double repartido = 0;
    // The unit costs less their share of the charges, so the difference times the quantity gives
    // back what each line took: 6 × 10 + 12 × 5 + 15 × 2 = 150.
    const double sinCargos[] = {26.88 - 6, 57.1008 - 12, 45};
    for (int i = 0; i < 3; ++i)
        repartido += (compra.Renglon(i).CostoReal - sinCargos[i]) * compra.Renglon(i).Cantidad;
    EXPECT_NEAR(repartido, 150, 1e-9);
    // Stored prices below the suggestion: every line is red until prices follow it.
    EXPECT_EQ(compra.BajoSugerido(), (std::vector<int>{0, 1, 2}));
    compra.PonerPreciosAutomaticos(true);
    compra.Recalcular();
    EXPECT_DOUBLE_EQ(compra.Renglon(0).Precios[0], 34.94);
    EXPECT_DOUBLE_EQ(compra.Renglon(1).Precios[0], 71.38);
    EXPECT_DOUBLE_EQ(compra.Renglon(2).Precios[0], 72.00);
    // 34.94 is below the exact 34.944, so the list is empty only because the comparison does not
    // use the unrounded suggestion.
    EXPECT_TRUE(compra.BajoSugerido().empty());
    // A supply below its suggestion is never asked about.
    Producto(700, {{"Nombre", "Bolsa"}, {"TipoProducto", backoffice::TipoProductoInsumo}, {"Grabable", 0}});
    compra.Agregar(Leer(700), 1, 50, false);
    compra.CambiarPrecio(3, 0, 1);
    EXPECT_TRUE(compra.BajoSugerido().empty());
    // The free function judges a line by its price alone; leaving supplies out is the work of the
    // purchase's own list.
    EXPECT_TRUE(backoffice::BajoSugerido(compra.Renglon(3), 2)) << "drawn red all the same";
}

// One line costed alone under the given choices.
TRenglonCompra Costear(TProductoDeCompra p, double cantidad, double costo, TOpcionesDeCosteo o)
{
    std::vector<TRenglonCompra> r(1);
    r[0].Producto = p;
    r[0].Cantidad = cantidad;
    r[0].CostoFactura = costo;
    // CalcTot changes the lines and may change the options too. Both are copies here, so the
    // table's cases stay as written.
    backoffice::CalcTot(r, o);
    return r[0];
}

TEST(CosteoDeRenglon, CasosDeLaOrilla)
{
    TProductoDeCompra gravado;
    gravado.Grabable = true;
    // Left at its defaults it is not taxable and has no margin, which is why the suggestion equals
    // the cost in the cases built on it.
    TProductoDeCompra exento;
    TProductoDeCompra sinEstimulo = gravado;
    sinEstimulo.SinEstimulo = true;
    TProductoDeCompra conExistencia = exento;
    conExistencia.Existencia = 10;
    conExistencia.Costo = 5;
    TProductoDeCompra agotado = conExistencia;
    // Stock below 0 must stay out of the average: -3 at 5 with 10 at 7 would give 55 / 7, about
    // 7.86, not 7.
    agotado.Existencia = -3;
    TProductoDeCompra familia = exento;
    familia.MargenFamilia = 50;

    TOpcionesDeCosteo sinImpuestos;
    sinImpuestos.CostosConImpuestos = false;
    sinImpuestos.PreciosConImpuestos = false;
    // The discount lowers the cost but not the freight: 50 × 0.9 + 100 = 145.
    TOpcionesDeCosteo fleteConDescuento = sinImpuestos;
    fleteConDescuento.Flete = 100;
    fleteConDescuento.Descuento = 10;
    TOpcionesDeCosteo tasa8;
    tasa8.IVAConf = 8;
    TOpcionesDeCosteo siempre;
    siempre.IVASiempre = true;
    TOpcionesDeCosteo ponderada = sinImpuestos;
    ponderada.Ponderacion = true;
    // With every amount at 0 there is no base to share the freight by, so the cost must stay 0
    // instead of coming from a division by 0.
    TOpcionesDeCosteo conFlete = sinImpuestos;
    conFlete.Flete = 100;

    const struct
    {
        const char* caso;
        TProductoDeCompra producto;
        double cantidad, costo;
        TOpcionesDeCosteo opciones;
        // cantidadFinal stands apart from cantidad because costing writes a quantity of 0 back
        // into the line as 1.
        double cantidadFinal, costoReal, sugerido;
    } casos[] = {
        {"a quantity of 0 is 1", exento, 0, 10, sinImpuestos, 1, 10, 10},
        {"without taxes in costs nothing is added", gravado, 2, 10, sinImpuestos, 2, 10, 10},
        {"freight with a discount enters whole: 100 over 1", exento, 1, 50, fleteConDescuento, 1, 145, 145},
        {"all costs 0: no freight is spread", exento, 3, 0, conFlete, 3, 0, 0},
        {"rate 8 without the stimulus taxes at 16", sinEstimulo, 1, 100, tasa8, 1, 116, 116},
        {"rate 8 with the stimulus taxes at 8", gravado, 1, 100, tasa8, 1, 108, 108},
        {"VAT always: a product that is not taxable carries it in its cost", exento, 1, 100, siempre, 1, 116, 116},
        {"10 at 5 averaged with 10 at 7 is 6", conExistencia, 10, 7, ponderada, 10, 6, 6},
        {"no stock held: no average", agotado, 10, 7, ponderada, 10, 7, 7},
        {"the family's margin when the product has none", familia, 1, 10, sinImpuestos, 1, 10, 15},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const TRenglonCompra r = Costear(c.producto, c.cantidad, c.costo, c.opciones);
        EXPECT_DOUBLE_EQ(r.Cantidad, c.cantidadFinal);
        EXPECT_NEAR(r.CostoReal, c.costoReal, 1e-9);
        EXPECT_NEAR(r.Sugerido, c.sugerido, 1e-9);
    }
}

TEST(CosteoDeRenglon, UnDescuentoDeCienOMasSeVuelveCero)
{
    std::vector<TRenglonCompra> r(1);
    r[0].CostoFactura = 10;
    r[0].Cantidad = 1;
    TOpcionesDeCosteo o;
    o.Descuento = 100;
    const auto t = backoffice::CalcTot(r, o);
    // The correction goes into the caller's options as well as into the totals.
    EXPECT_EQ(o.Descuento, 0);
    EXPECT_EQ(t.Descuento, 0);
    EXPECT_EQ(t.Total, 10);
}

TEST_F(CosteoTest, AgregarEnPaquetesYKitsDaSusUnidadesYCostos)
{
    Producto(200, {{"Nombre", "Caja"}, {"UnidadesPaquete", 12}, {"Costo", 9}});
    Producto(300, {{"Nombre", "Kit"}, {"TipoProducto", 3}, {"UnidadesPaquete", 2}});
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_componentes (Id, Producto, Componente, Cantidad) VALUES "
                               "(1, 300, 101, 2), (2, 300, 102, 3)"));
    TCompraEnCurso compra(16, false, false);
    compra.Agregar(Leer(200), 2, 120, true);
    compra.Agregar(Leer(300), 5, 999, false);
    compra.Agregar(Leer(300), 1, 999, true);
    const struct
    {
        // Two packages of 12 at 120 are 24 units at 10. A kit is replaced by its components: 5
        // kits need 5 × 3 = 15 of 102 and 5 × 2 = 10 of 101, and one package of 2 kits needs 6 and
        // 4. The 999 typed for the kit reaches no line.
        int producto;
        double cantidad, costo;
    } esperados[] = {{200, 24, 10}, {102, 15, 30}, {101, 10, 18}, {102, 6, 15}, {101, 4, 9}};
    ASSERT_EQ(compra.Lineas(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(compra.Renglon(i).Producto.Id, esperados[i].producto);
        EXPECT_DOUBLE_EQ(compra.Renglon(i).Cantidad, esperados[i].cantidad);
        EXPECT_DOUBLE_EQ(compra.Renglon(i).CostoFactura, esperados[i].costo);
    }
    EXPECT_THROW(compra.Agregar(Leer(A), 0, 5, false), text::Refusal);
    // The tax rate is fixed once there are lines, since they were already costed with it.
    EXPECT_THROW(compra.PonerIVA(8), text::Refusal);
    EXPECT_EQ(compra.Lineas(), 5);
}

TEST_F(CosteoTest, ElCostoPropuestoQuitaLosImpuestosDeLaTasaDelRenglon)
{
    Producto(400, {{"Grabable", 1}, {"IEPS", 8}, {"Costo", 124}, {"UnidadesPaquete", 6}});
    TCompraEnCurso compra(16, false, false);
    // The rates are added, not compounded: 124 / (1 + 0.16 + 0.08) = 100, and a package of 6 is
    // 600. With taxes kept out of costs the stored 124 is proposed whole.
    EXPECT_DOUBLE_EQ(compra.CostoPropuesto(Leer(400), false), 100);
    EXPECT_DOUBLE_EQ(compra.CostoPropuesto(Leer(400), true), 600);
    compra.PonerCostosConImpuestos(false);
    EXPECT_DOUBLE_EQ(compra.CostoPropuesto(Leer(400), false), 124);
}

} // namespace
} // namespace zant::test
