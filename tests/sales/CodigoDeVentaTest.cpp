// The codes a cashier scans or types, read once by the sale's layouts of the session (settings
// PLU… and Mon…): what each one is and what comes with it.

#include "core/Sesion.h"
#include "sales/CodigoDeVenta.h"

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::sales;

namespace {

using TClase = TCodigoDeVenta::TClase;

void PonerFormatos(TSesion& sesion)
{
    // Labels: 13 digits, identifier 20, product code at 3 (5 digits), weight at 8 (2 + 3).
    sesion.PLUAct = 1;
    sesion.PLULong = 13;
    sesion.PLUIdLong = 2;
    sesion.PLUIdId = 20;
    sesion.PLUPLUPos = 3;
    sesion.PLUPLULong = 5;
    sesion.PLUPesoPos = 8;
    sesion.PLUPesoEnt = 2;
    sesion.PLUPesoLong = 5;
    // Wallet cards: 10 characters with "ME" at 3.
    sesion.MonAct = 1;
    sesion.MonLonCod = 10;
    sesion.MonPosIde = 3;
    sesion.MonLonIde = 2;
    sesion.MonIde = QStringLiteral("ME");
}

} // namespace

TEST(CodigoDeVenta, CadaCodigoEsLoQueDice)
{
    TSesion sesion;
    PonerFormatos(sesion);
    const core::TSesionInstalada instalada(sesion);
    struct Caso
    {
        const char* tecleado;
        TClase clase;
        const char* codigo;
        std::optional<double> cantidad; // before "*"
        std::optional<double> peso;
    };
    const Caso casos[] = {
        {"", TClase::Vacio, "", {}, {}},
        {"   ", TClase::Vacio, "", {}, {}},
        {" 7501 ", TClase::Producto, "7501", {}, {}},
        {"3*7501", TClase::Producto, "7501", 3, {}},
        {"2.5*7501", TClase::Producto, "7501", 2.5, {}},
        {"x*7501", TClase::CantidadErronea, "", {}, {}},
        {"*7501", TClase::CantidadErronea, "", {}, {}},
        {"2000123012347", TClase::Producto, "00123", {}, 1.234},
        {"2*2000123012347", TClase::Producto, "00123", 2, 1.234},
        {"2100123012347", TClase::Producto, "2100123012347", {}, {}}, // another identifier
        {"00ME123456", TClase::Monedero, "00ME123456", {}, {}},
        {"00MX123456", TClase::Producto, "00MX123456", {}, {}},
        {"RR15RR", TClase::Remision, "RR15RR", {}, {}},
        {"CC8CC", TClase::Cliente, "CC8CC", {}, {}},
        {"000", TClase::AbonoMonedero, "000", {}, {}},
        {"000s", TClase::AbonoMonedero, "000s", {}, {}},
        {"0", TClase::Generico, "0", {}, {}},
        {"00", TClase::Generico, "00", {}, {}},
        {"00s", TClase::Generico, "00s", {}, {}},
        {"3*00s", TClase::Generico, "00s", 3, {}},
        {"EX10", TClase::Producto, "EX10", {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        const TCodigoDeVenta leido = LeerCodigoDeVenta(TFormatosDeCodigo::DeLaSesion(), QString::fromLatin1(c.tecleado));
        EXPECT_EQ(leido.Clase, c.clase);
        EXPECT_EQ(leido.Codigo, QLatin1String(c.codigo));
        EXPECT_EQ(leido.Cantidad, c.cantidad);
        EXPECT_EQ(leido.ConPrefijo, QByteArray(c.tecleado).contains('*'));
        EXPECT_EQ(leido.Producto.Peso, c.peso);
    }
}

TEST(CodigoDeVenta, LoQueTraeCadaClase)
{
    TSesion sesion;
    PonerFormatos(sesion);
    const core::TSesionInstalada instalada(sesion);
    auto leer = [](const char* codigo) {
        return LeerCodigoDeVenta(TFormatosDeCodigo::DeLaSesion(), QString::fromLatin1(codigo));
    };
    EXPECT_EQ(leer("RR15RR").Remision, 15);
    EXPECT_EQ(leer("RRxRR").Remision, 0); // a note that cannot be
    EXPECT_EQ(leer("CC8CC").Cliente, QStringLiteral("8"));
    EXPECT_FALSE(leer("000").SinCosto);
    EXPECT_TRUE(leer("000s").SinCosto);
    EXPECT_TRUE(leer("0").SinIva);
    EXPECT_FALSE(leer("00").SinIva);
    // "00s": a generic line with IVA whose price is typed without it, with a quantity too.
    for (const char* sinIva : {"00s", "3*00s"}) {
        EXPECT_TRUE(leer(sinIva).PrecioSinIva) << sinIva;
        EXPECT_FALSE(leer(sinIva).SinIva) << sinIva;
    }
    EXPECT_FALSE(leer("00").PrecioSinIva);
    // The generic codes a right withholds, with or without a quantity.
    for (const char* retenible : {"0", "00", "2*0", "2*00"})
        EXPECT_TRUE(leer(retenible).GenericoRetenible) << retenible;
    for (const char* otro : {"00s", "000", "7501", "x*0"})
        EXPECT_FALSE(leer(otro).GenericoRetenible) << otro;
    // The product code with the Id it can denote; a label's product part too.
    EXPECT_EQ(leer("3*7501").Producto.Producto.Id, QVariant(7501));
    EXPECT_EQ(leer("2000123012347").Producto.Producto.Id, QVariant(123));

    // Without the layouts switched on, labels and cards are plain product codes.
    sesion.PLUAct = 0;
    sesion.MonAct = 0;
    for (const char* codigo : {"2000123012347", "00ME123456"}) {
        const TCodigoDeVenta leido = leer(codigo);
        EXPECT_EQ(leido.Clase, TClase::Producto) << codigo;
        EXPECT_EQ(leido.Codigo, QLatin1String(codigo));
        EXPECT_FALSE(leido.Producto.Peso.has_value()) << codigo;
    }
}
