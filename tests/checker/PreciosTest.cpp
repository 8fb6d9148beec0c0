// The five prices as the customer reads them: with or without their taxes as the settings file
// says, in the workstation's money format; a rate that does not read stops at the first price
// that needs it.

#include "ChecadorFixture.h"

#include "support/DialogScript.h"

namespace zant::test {
namespace {

class PreciosTest : public ChecadorFixture
{
};

struct TPrecio
{
    const char* caso;
    double precio;
    bool grabable;
    double ieps, ish;
    bool conImpuestos;
    const char* mostrado;
};

class Precios : public PreciosTest, public ::testing::WithParamInterface<TPrecio>
{
};

TEST_P(Precios, SeMuestranConSusImpuestosSobreElPrecio)
{
    const TPrecio& p = GetParam();
    Producto(1, {{"Precio1", p.precio},
                 {"Grabable", p.grabable ? 1 : 0},
                 {"IEPS", p.ieps},
                 {"ISH", p.ish}});
    Configurar({{320, p.conImpuestos ? "Precio 1 con impuestos: Si" : "Precio 1 con impuestos: No"},
                {329, "Tasa de IVA: 16"}});
    DialogScript guion;
    Arrancar();
    Escanear("1");
    EXPECT_EQ(Texto("LblPrecio1"), QString::fromUtf8(p.mostrado));
    // A price value label takes the width of its text.
    EXPECT_EQ(En("LblPrecio1")->width(), En("LblPrecio1")->sizeHint().width());
    EXPECT_EQ(En("LblPrecio1")->pos(), QPoint(432, 400));
}

INSTANTIATE_TEST_SUITE_P(
    Checador, Precios,
    ::testing::Values(TPrecio{"SinIva", 100, false, 8, 3, true, "$111.00"},
                      TPrecio{"ConIva", 100, true, 8, 3, true, "$127.00"},
                      TPrecio{"SinImpuestos", 100, true, 8, 3, false, "$100.00"},
                      TPrecio{"Miles", 1234.5, true, 0, 0, false, "$1,234.50"},
                      TPrecio{"SoloIvaRedondeado", 59.99, true, 0, 0, true, "$69.59"},
                      TPrecio{"Cero", 0, true, 8, 3, true, "$0.00"}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(PreciosTest, UnaTasaQueNoSeLeeSeDetieneEnElPrimerPrecioQueLaNecesita)
{
    Producto(1, {{"Precio1", 10},
                 {"Precio2", 20},
                 {"Precio3", 30},
                 {"Precio4", 40},
                 {"Precio5", 50},
                 {"Grabable", 0}});
    Producto(2, {{"Precio1", 1},
                 {"Precio2", 2},
                 {"Precio3", 3},
                 {"Precio4", 4},
                 {"Precio5", 5},
                 {"Grabable", 1}});
    Configurar({{320, "Precio 1 con impuestos: No"},
                {321, "Precio 2 con impuestos: No"},
                {322, "Precio 3 con impuestos: Si"},
                {329, "Tasa de IVA: abc"}});
    DialogScript guion;
    Arrancar();
    // Without IVA the rate is never read.
    Escanear("1");
    ASSERT_EQ(Precios(), (QStringList{"$10.00", "$20.00", "$30.00", "$40.00", "$50.00"}));
    guion.expectMessage("'abc' is not a valid floating point value");
    Escanear("2");
    EXPECT_EQ(guion.pending(), 0);
    EXPECT_EQ(Precios(), (QStringList{"$1.00", "$2.00", "$30.00", "$40.00", "$50.00"}));
    EXPECT_EQ(Texto("LblId"), "2");
    EXPECT_EQ(En<QLineEdit>("TxtCodigo")->text(), "2");
}

} // namespace
} // namespace zant::test
