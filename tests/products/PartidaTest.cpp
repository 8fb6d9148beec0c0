/*
 * Checks the thirteen amounts of a sale line, and a product's net and gross prices, against fixed
 * expected values. One table of cases runs twice: CalcularPartidaTest selects a stored product
 * through TProducto and computes from it, while ReglaDePartidaTest builds the tax data itself and
 * calls the rule directly. Both end in EsperarPartida, so a case that fails only in the first run
 * points to the loading of the row, not to the arithmetic.
 */
#include "ProductosFixture.h"

#include "products/Partida.h"
#include "products/ZANT_Producto.h"

#include <QMap>

#include <optional>

namespace zant::test {
namespace {

// The first case traces as 3 x 9.00 = 27.00, IEPS 8 % = 2.16, IVA 16 % of 29.16 = 4.67, total
// 33.83. Its DescuentoCantidad includes taxes: 3.76 is 10 % of 30 x 1.08 x 1.16 = 37.584.
struct CasoPartida
{
    const char* caso;
    QVariantMap producto; // columns of the product row
    double cantidad, precio, iva, descuento;
    TPartida esperado;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoPartida; a failing case then shows its name.
void PrintTo(const CasoPartida& c, std::ostream* os)
{
    *os << c.caso;
}

const QVariantMap ConIEPS8{{"IEPS", 8}, {"Grabable", 1}};
const QVariantMap SinImpuestos{{"Grabable", 0}};
const QVariantMap ConIVA{{"Grabable", 1}};

// Cantidad, DescuentoPorcentaje, DescuentoCantidad, Subtotal, IVAPorcentaje, IVACantidad,
// IEPSPorcentaje, IEPSCantidad, ISHPorcentaje, ISHCantidad, Total, PrecioBruto, PrecioNeto.
const CasoPartida Casos[] = {
    {"ejemplo IEPS 8, 3 x 10 al 16 % con 10 % de descuento", ConIEPS8, 3, 10, 16, 10,
     {3, 10, 3.76, 27.00, 16, 4.67, 8, 2.16, 0, 0, 33.83, 9.00, 11.28}},
    {"medio en el precio: R sube", SinImpuestos, 1, 0.125, 16, 0,
     {1, 0, 0, 0.13, 0, 0, 0, 0, 0, 0, 0.13, 0.13, 0.13}},
    {"medio en el subtotal: E va al par", SinImpuestos, 0.5, 0.25, 16, 0,
     {0.5, 0, 0, 0.12, 0, 0, 0, 0, 0, 0, 0.12, 0.25, 0.25}},
    {"clave sin estímulo: tasa 8 se vuelve 16", {{"Grabable", 1}, {"ClaveSAT", "01010101"}}, 1, 100, 8, 0,
     {1, 0, 0, 100, 16, 16, 0, 0, 0, 0, 116, 100, 116}},
    {"clave con estímulo conserva 8", {{"Grabable", 1}, {"ClaveSAT", "10101501"}}, 1, 100, 8, 0,
     {1, 0, 0, 100, 8, 8, 0, 0, 0, 0, 108, 100, 108}},
    {"sin clave conserva 8", ConIVA, 1, 100, 8, 0, {1, 0, 0, 100, 8, 8, 0, 0, 0, 0, 108, 100, 108}},
    {"clave fuera del catálogo toma 16", {{"Grabable", 1}, {"ClaveSAT", "99999999"}}, 1, 100, 8, 0,
     {1, 0, 0, 100, 16, 16, 0, 0, 0, 0, 116, 100, 116}},
    {"tasa 0 con IVA: sin IVA ni consulta", {{"Grabable", 1}, {"ClaveSAT", "01010101"}}, 1, 100, 0, 0,
     {1, 0, 0, 100, 0, 0, 0, 0, 0, 0, 100, 100, 100}},
    {"producto sin IVA", SinImpuestos, 2, 50, 16, 0, {2, 0, 0, 100, 0, 0, 0, 0, 0, 0, 100, 50, 50}},
    {"IEPS como cantidad 2.5 por pieza", {{"Grabable", 0}, {"IEPS", 2.5}, {"TipoIEPS", 1}}, 4, 10, 16, 0,
     {4, 0, 0, 40, 0, 0, 2.5, 10, 0, 0, 50, 10, 12.5}},
    {"ISH 3 % con IVA", {{"Grabable", 1}, {"ISH", 3}}, 2, 100, 16, 0,
     {2, 0, 0, 200, 16, 32.96, 0, 0, 3, 6, 238.96, 100, 119.48}},
};

// Quantities and percentages are compared as exact doubles. Amounts get a tolerance of 1e-9, far
// below a cent, so a different rounding still fails.
void EsperarPartida(const TPartida& r, const TPartida& e)
{
    EXPECT_DOUBLE_EQ(r.Cantidad, e.Cantidad);
    EXPECT_DOUBLE_EQ(r.DescuentoPorcentaje, e.DescuentoPorcentaje);
    EXPECT_NEAR(r.DescuentoCantidad, e.DescuentoCantidad, 1e-9);
    EXPECT_NEAR(r.Subtotal, e.Subtotal, 1e-9);
    EXPECT_DOUBLE_EQ(r.IVAPorcentaje, e.IVAPorcentaje);
    EXPECT_NEAR(r.IVACantidad, e.IVACantidad, 1e-9);
    EXPECT_DOUBLE_EQ(r.IEPSPorcentaje, e.IEPSPorcentaje);
    EXPECT_NEAR(r.IEPSCantidad, e.IEPSCantidad, 1e-9);
    EXPECT_DOUBLE_EQ(r.ISHPorcentaje, e.ISHPorcentaje);
    EXPECT_NEAR(r.ISHCantidad, e.ISHCantidad, 1e-9);
    EXPECT_NEAR(r.Total, e.Total, 1e-9);
    EXPECT_NEAR(r.PrecioBruto, e.PrecioBruto, 1e-9);
    EXPECT_NEAR(r.PrecioNeto, e.PrecioNeto, 1e-9);
}

class CalcularPartidaTest : public ProductosFixture, public ::testing::WithParamInterface<CasoPartida>
{
};

TEST_P(CalcularPartidaTest, DaLosTreceImportes)
{
    const CasoPartida& c = GetParam();
    Producto(1, c.producto);
    TProducto p;
    // The amounts come from the product selected here, so a failed selection has to end the test
    // before CalcularPartida runs.
    ASSERT_TRUE(p.SelProductoParaVenta("1", TTipoSeleccion::ZTT_Id));
    EsperarPartida(p.CalcularPartida(c.cantidad, c.precio, c.iva, c.descuento), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, CalcularPartidaTest, ::testing::ValuesIn(Casos));

// The same cases through the rule alone: the product's tax data and the key's Estimulo flag as
// the fixture's catalogue holds it, no database.
class ReglaDePartidaTest : public ::testing::TestWithParam<CasoPartida>
{
};

TEST_P(ReglaDePartidaTest, DaLosTreceImportes)
{
    const CasoPartida& c = GetParam();
    TDatosFiscales datos;
    // A column the case leaves out gives an invalid QVariant, which reads as 0 or as empty text.
    datos.Gravable = c.producto.value("Grabable").toInt() != 0;
    datos.IEPS = c.producto.value("IEPS").toDouble();
    datos.TipoIEPS = c.producto.value("TipoIEPS").toInt();
    datos.ISH = c.producto.value("ISH").toDouble();
    datos.ClaveSAT = c.producto.value("ClaveSAT").toString();
    const QMap<QString, bool> catalogo{{"01010101", false}, {"10101501", true}};
    // Stays empty both when no lookup is needed and when the key is not in the catalogue. The rule
    // tells them apart by ClaveSAT: at 8 %, no key keeps 8, while the unknown 99999999 takes 16.
    std::optional<bool> estimulo;
    if (products::DependeDelEstimulo(datos, c.iva) && catalogo.contains(datos.ClaveSAT))
        estimulo = catalogo.value(datos.ClaveSAT);
    EsperarPartida(products::CalcularPartida(datos, estimulo, c.cantidad, c.precio, c.iva, c.descuento), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, ReglaDePartidaTest, ::testing::ValuesIn(Casos));

// The key is looked up only when the rate depends on it (the sale recomputes every line).
TEST(DependeDelEstimulo, SoloConIVAAMasDeCeroYClave)
{
    // Filled by position, with the taxable flag first and the key last; reordering the fields of
    // TDatosFiscales would change what is tested.
    const TDatosFiscales conClave{true, 0, 0, 0, "01010101"};
    EXPECT_TRUE(products::DependeDelEstimulo(conClave, 8));
    EXPECT_FALSE(products::DependeDelEstimulo(conClave, 0));
    EXPECT_FALSE(products::DependeDelEstimulo({false, 0, 0, 0, "01010101"}, 16));
    EXPECT_FALSE(products::DependeDelEstimulo({true, 0, 0, 0, ""}, 16));
}

using PreciosTest = ProductosFixture;

TEST_F(PreciosTest, PrecioEnDolaresSeConvierteConElTipoDeCambio)
{
    Producto(1, {{"Grabable", 1}, {"Dolares", 1}, {"Precio2", 5}});
    TProducto p;
    ASSERT_TRUE(p.SelProducto("1", TTipoSeleccion::ZTT_Id, TPerfilesDeCampos::ZTP_AgregarProductoVenta));
    // The expected 116 rests on a fixture exchange rate of 20: 5 x 20 = 100, plus 16 %. The next
    // check takes 10 % off the same 100.
    EXPECT_DOUBLE_EQ(p.PrecioNeto(TPrecios::ZTPrecio_2, 0, 16), 116);
    EXPECT_DOUBLE_EQ(p.PrecioNeto(TPrecios::ZTPrecio_2, 10, 0), 90);
    // A price passed in is already in pesos.
    EXPECT_DOUBLE_EQ(p.PrecioNeto(5.0, 0, 0), 5);
}

TEST_F(PreciosTest, PrecioBrutoDeshaceElPrecioNeto)
{
    Producto(1, {{"Grabable", 1}});
    Producto(2, {{"Grabable", 1}, {"IEPS", 8}, {"ISH", 3}});
    TProducto p;
    ASSERT_TRUE(p.SelProductoParaVenta("1", TTipoSeleccion::ZTT_Id));
    EXPECT_DOUBLE_EQ(p.PrecioBruto(116, 16), 100);
    ASSERT_TRUE(p.SelProductoParaVenta("2", TTipoSeleccion::ZTT_Id));
    // The round trip holds to 1e-9 only while neither direction rounds to cents.
    EXPECT_NEAR(p.PrecioBruto(p.PrecioNeto(37.5, 0, 16), 16), 37.5, 1e-9);
}

} // namespace
} // namespace zant::test
