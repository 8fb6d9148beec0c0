/*
 * Exercises the rules that keep the cost, margin and price boxes of the catalogue consistent with
 * each other. Each test fills a TCajasDePrecios with text, passes it to the shared Reglas object,
 * which changes it in place, and reads the boxes back. Cambio handles a typed box,
 * ActualizarPrecios a record being shown and ActualizarPrecios2 a change of tax, while Adelante
 * returns a taxed amount as a number. Reglas is const and the boxes carry the state, so the tests
 * do not depend on their order.
 */
#include "products/PreciosCatalogo.h"

#include "platform/text/Delphi.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace {

using products::TCajasDePrecios;
using products::TPreciosCatalogo;
using products::TResultadoPrecio;
using namespace products;

// Taxes multiply by 1.08 x 1.16 = 1.2528 here, the factor behind most figures below. The costs and
// the prices with taxes start empty, so a test sets those its rule reads.
TCajasDePrecios Ieps8Gravable()
{
    TCajasDePrecios c;
    c.Gravable = true;
    c.IEPS = QStringLiteral("8");
    for (int n = 0; n < NivelesDelCatalogo; ++n) {
        c.Precio[n] = QStringLiteral("0");
        c.Margen[n] = QStringLiteral("0");
    }
    return c;
}

// With Cuota set, the IEPS text "2" is an amount per unit and no longer a percentage.
TCajasDePrecios CuotaConISH()
{
    TCajasDePrecios c = Ieps8Gravable();
    c.IEPS = QStringLiteral("2");
    c.Cuota = true;
    c.ISH = QStringLiteral("3");
    return c;
}

const TPreciosCatalogo Reglas(16, QStringLiteral("0.00"));

TEST(PreciosCatalogo, CostoConImpuestosDaElCostoSinImpuestosYLosPreciosDeLosMargenes)
{
    TCajasDePrecios c = Ieps8Gravable();
    c.Margen[0] = QStringLiteral("30");
    c.Costo = QStringLiteral("125.28");
    // The first argument is the box that changed, the second the one the user is in. 125.28 /
    // 1.2528 gives 100.00, the 30 % margin makes 130, and 130 x 1.2528 = 162.864 shows as 162.86.
    Reglas.Cambio(CajaCostoConImpuestos, CajaCostoConImpuestos, c);
    EXPECT_EQ(c.CostoSIVA, "100.00");
    EXPECT_DOUBLE_EQ(text::StrToFloat(c.Precio[0]), 130.0);
    EXPECT_EQ(c.PrecioCIVA[0], "162.86");
    // A level without margin sells at cost; margins are not touched.
    EXPECT_DOUBLE_EQ(text::StrToFloat(c.Precio[1]), 100.0);
    EXPECT_EQ(c.Margen[0], "30");
}

TEST(PreciosCatalogo, ElPrecioTecleadoDaElMargenYElPrecioConImpuestos)
{
    TCajasDePrecios c = Ieps8Gravable();
    c.Costo = QStringLiteral("125.28");
    c.CostoSIVA = QStringLiteral("100.00");
    c.Precio[0] = QStringLiteral("130");
    EXPECT_EQ(Reglas.Cambio(CajaPrecio1, CajaPrecio1, c), TResultadoPrecio::Hecho);
    EXPECT_EQ(c.Margen[0], "30");
    EXPECT_EQ(c.PrecioCIVA[0], "162.86");

    // The price with taxes typed gives the price without them and the same margin.
    c.PrecioCIVA[2] = QStringLiteral("162.86");
    // Levels are reached by adding to the first box, so the identifiers of a group must stay
    // consecutive. 162.86 / 1.2528 is 129.9968, which becomes 130.00, and the margin comes out as
    // 30.
    Reglas.Cambio(CajaPrecioConIVA1 + 2, CajaPrecioConIVA1 + 2, c);
    EXPECT_EQ(c.Precio[2], "130.00");
    EXPECT_EQ(c.Margen[2], "30");
}

// A rule runs only when the changed box is also the active one. Without that, a box written by one
// rule would set off its own rule and overwrite what the user typed.
TEST(PreciosCatalogo, SoloActuaLaCajaQueGuardaEnvia)
{
    TCajasDePrecios c = Ieps8Gravable();
    c.Costo = QStringLiteral("125.28");
    const TCajasDePrecios antes = c;
    // The cost box changes because a rule wrote it while the user is in a price box.
    Reglas.Cambio(CajaCostoConImpuestos, CajaPrecio1, c);
    EXPECT_EQ(c.CostoSIVA, antes.CostoSIVA);
    EXPECT_EQ(c.Precio, antes.Precio);
    Reglas.Cambio(CajaPrecio1, CajaNinguna, c);
    EXPECT_EQ(c.PrecioCIVA, antes.PrecioCIVA);
}

// The two roundings: a price typed or shown rounds each tax, a tax change rounds the sum once.
TEST(PreciosCatalogo, LasDosRedondeosDifierenEnUnCentavo)
{
    TCajasDePrecios c = Ieps8Gravable();
    c.Precio[0] = QStringLiteral("1.01");
    // Tax by tax: IEPS 0.0808 becomes 0.08, IVA on 1.09 is 0.1744 and becomes 0.17, so 1.01 shows
    // as 1.26. Rounded once, 1.01 x 1.2528 = 1.2653 gives 1.27.
    Reglas.Cambio(CajaPrecio1, CajaPrecio1, c);
    EXPECT_EQ(c.PrecioCIVA[0], "1.26");

    TCajasDePrecios mostrado = Ieps8Gravable();
    mostrado.Precio[0] = QStringLiteral("1.01");
    Reglas.ActualizarPrecios(mostrado, 0);
    EXPECT_EQ(mostrado.PrecioCIVA[0], "1.26");

    Reglas.ActualizarPrecios2(mostrado);
    EXPECT_EQ(mostrado.PrecioCIVA[0], "1.27");
}

TEST(PreciosCatalogo, CuotaDeIEPSConISHNoEsLaInversaExacta)
{
    TCajasDePrecios c = CuotaConISH();
    c.Costo = QStringLiteral("116");
    // Going back divides by both rates and then subtracts the amount: 116 / 1.16 / 1.03 - 2 =
    // 95.087. Going forward takes ISH on the price alone: (95.09 + 2 + 2.85) x 1.16 = 115.93,
    // seven cents short of the start.
    Reglas.Cambio(CajaCostoConImpuestos, CajaCostoConImpuestos, c);
    EXPECT_EQ(c.CostoSIVA, "95.09");

    c.CostoSIVA = QStringLiteral("95.09");
    Reglas.Cambio(CajaCostoSinImpuestos, CajaCostoSinImpuestos, c);
    EXPECT_DOUBLE_EQ(text::StrToFloat(c.Costo), 115.93);

    // The amount is added once per unit, whatever the price, and bears IVA.
    EXPECT_DOUBLE_EQ(Reglas.Adelante(c, 0, false), 2.32);
}

struct CasoImpuestos
{
    const char* caso;
    bool gravable;
    bool tasaCero;
    QString ieps;
    bool cuota;
    QString ish;
    double precio;
    double esperado; // whole-rounded F, before rounding
};

void PrintTo(const CasoImpuestos& c, std::ostream* os)
{
    *os << c.caso;
}

class ImpuestosCatalogo : public ::testing::TestWithParam<CasoImpuestos>
{
};

// IEPS and ISH are each taken on the price, and IVA on the sum: (100 + 8 + 3) x 1.16 = 128.76.
TEST_P(ImpuestosCatalogo, Adelante)
{
    const CasoImpuestos& caso = GetParam();
    TCajasDePrecios c;
    c.Gravable = caso.gravable;
    c.IEPS = caso.ieps;
    c.Cuota = caso.cuota;
    c.ISH = caso.ish;
    EXPECT_NEAR(Reglas.Adelante(c, caso.precio, false), caso.esperado, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ImpuestosCatalogo,
    ::testing::Values(CasoImpuestos{"no gravable: sin IVA", false, false, "", false, "", 100, 100},
                      CasoImpuestos{"no gravable con tasa cero: sin IVA", false, true, "", false, "", 100, 100},
                      CasoImpuestos{"IVA sobre precio, IEPS e ISH", true, false, "8", false, "3", 100, 128.76},
                      CasoImpuestos{"IEPS \"0\" no cuenta", true, false, "0", false, "", 100, 116},
                      CasoImpuestos{"cuota de IEPS sin IVA", false, false, "2", true, "", 10, 12}));

TEST(PreciosCatalogo, CostoEnCeroYPrecioSinCosto)
{
    TCajasDePrecios c = Ieps8Gravable();
    c.Margen[0] = QStringLiteral("25");
    c.Precio[0] = QStringLiteral("50");
    c.CostoSIVA = QStringLiteral("40.00");
    c.Costo = QStringLiteral("0");
    // A zero cost empties the cost without taxes and stops there. Applying the 25 % margin to it
    // would wipe out the stored price of 50.
    Reglas.Cambio(CajaCostoConImpuestos, CajaCostoConImpuestos, c);
    EXPECT_TRUE(c.CostoSIVA.isEmpty());
    EXPECT_EQ(c.Precio[0], "50");
    EXPECT_EQ(c.Margen[0], "25");
    // A price typed with no cost gives margin 0.
    c.Precio[0] = QStringLiteral("60");
    EXPECT_EQ(Reglas.Cambio(CajaPrecio1, CajaPrecio1, c), TResultadoPrecio::Hecho);
    EXPECT_EQ(c.Margen[0], "0");
}

TEST(PreciosCatalogo, CuotaYCostoSinImpuestosCeroPidenElCosto)
{
    TCajasDePrecios c = CuotaConISH();
    c.ISH.clear();
    c.CostoSIVA = QStringLiteral("0");
    Reglas.Cambio(CajaCostoSinImpuestos, CajaCostoSinImpuestos, c);
    EXPECT_DOUBLE_EQ(text::StrToFloat(c.Costo), 2.32);

    c.Margen[0] = QStringLiteral("12");
    c.Precio[0] = QStringLiteral("10");
    // The margin is measured against CostoSIVA, which is 0 although Costo is 2.32, so it cannot be
    // computed. The taxed price, (10 + 2) x 1.16 = 13.92, is written first, so a caller that gets
    // FaltaCosto holds partly updated boxes.
    EXPECT_EQ(Reglas.Cambio(CajaPrecio1, CajaPrecio1, c), TResultadoPrecio::FaltaCosto);
    EXPECT_EQ(c.Margen[0], "12");
    EXPECT_EQ(c.PrecioCIVA[0], "13.92"); // already updated when the margin failed

    // An empty cost box, or a price that is not a number, asks for it as well.
    c.Costo.clear();
    EXPECT_EQ(Reglas.Cambio(CajaPrecio1, CajaPrecio1, c), TResultadoPrecio::FaltaCosto);
    c.Precio[1] = QStringLiteral("1.2.3");
    EXPECT_EQ(Reglas.Cambio(CajaPrecio1 + 1, CajaPrecio1 + 1, c), TResultadoPrecio::FaltaCosto);
}

TEST(PreciosCatalogo, MargenesNegativosYPreciosBajoCosto)
{
    TCajasDePrecios c = Ieps8Gravable();
    c.Gravable = false;
    c.IEPS.clear();
    c.Costo = QStringLiteral("100");
    c.CostoSIVA = QStringLiteral("100.00");
    c.Margen[1] = QStringLiteral("-10");
    // Nothing is clamped: a margin of -10 on 100 sells at 90, and a price of 80 gives back -20.
    Reglas.Cambio(CajaMargen1 + 1, CajaMargen1 + 1, c);
    EXPECT_EQ(c.Precio[1], "90");
    c.Precio[2] = QStringLiteral("80");
    Reglas.Cambio(CajaPrecio1 + 2, CajaPrecio1 + 2, c);
    EXPECT_EQ(c.Margen[2], "-20");
    // An empty or zero margin sells at the cost without taxes, unrounded.
    c.CostoSIVA = QStringLiteral("33.333");
    c.Margen[3] = QStringLiteral("0");
    Reglas.Cambio(CajaMargen1 + 3, CajaMargen1 + 3, c);
    EXPECT_EQ(c.Precio[3], "33.333");
}

TEST(PreciosCatalogo, MostrarUnRegistroLlenaLosPreciosVacios)
{
    TCajasDePrecios c;
    c.Gravable = true;
    // The second argument is the cost with taxes, passed separately while the Costo box is empty;
    // 116 / 1.16 fills CostoSIVA.
    Reglas.ActualizarPrecios(c, 116);
    for (int n = 0; n < NivelesDelCatalogo; ++n) {
        EXPECT_EQ(c.Precio[n], "0");
        EXPECT_EQ(c.PrecioCIVA[n], "0.00");
    }
    EXPECT_EQ(c.CostoSIVA, "100.00");
}

TEST(PreciosCatalogo, UnCambioDeImpuestoMueveElCostoConImpuestos)
{
    TCajasDePrecios c = Ieps8Gravable();
    c.CostoSIVA = QStringLiteral("100.00");
    c.Precio[0] = QStringLiteral("130");
    c.Margen[0] = QStringLiteral("30");
    c.IEPS = QStringLiteral("0");
    // The cost without taxes is the fixed point here, so price and margin hold while the taxed
    // figures follow: 100 x 1.16 = 116 and 130 x 1.16 = 150.80.
    Reglas.ActualizarPrecios2(c);
    EXPECT_EQ(c.Costo, "116");
    EXPECT_EQ(c.PrecioCIVA[0], "150.80");
    EXPECT_EQ(c.Precio[0], "130");
    EXPECT_EQ(c.Margen[0], "30");
    c.CostoSIVA = QStringLiteral("0");
    Reglas.ActualizarPrecios2(c);
    EXPECT_EQ(c.Costo, "0");
}

// Unlike a price that is not a number, which returns FaltaCosto, a bad cost leaves Cambio as an
// exception that the caller has to catch.
TEST(PreciosCatalogo, UnCostoQueNoEsNumeroLlegaAlMensajeGeneral)
{
    TCajasDePrecios c = Ieps8Gravable();
    c.Costo = QStringLiteral("12a");
    EXPECT_THROW(Reglas.Cambio(CajaCostoConImpuestos, CajaCostoConImpuestos, c), std::exception);
}

} // namespace
} // namespace zant::test
