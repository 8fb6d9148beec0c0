#include "products/CodigoLeido.h"
#include "sales/ReglasVenta.h"

#include <gtest/gtest.h>

using namespace zant::sales;
// The label layouts are read where every product lookup reads them.
using namespace zant::products;

TEST(ReglasVenta, ModuloDeCadaNivelPorAlmacen)
{
    struct Caso
    {
        int posicion;
        std::array<int, NivelesDePrecio> modulos;
    };
    const Caso casos[] = {
        {0, {222, 244, 265, 286, 307}}, // the principal warehouse
        {1, {202, 224, 245, 266, 287}},
        {3, {204, 226, 247, 268, 289}},
        {20, {221, 243, 264, 285, 306}},
    };
    for (const Caso& c : casos)
        for (int nivel = 0; nivel < NivelesDePrecio; ++nivel)
            EXPECT_EQ(ModuloDeNivel(nivel, c.posicion), c.modulos[static_cast<size_t>(nivel)])
                << "posición " << c.posicion << " nivel " << nivel + 1;
    // The 21st warehouse by name is never refused; module 223 belongs to no level.
    EXPECT_FALSE(ModuloDeNivel(0, 21).has_value());
    for (int nivel = 0; nivel < NivelesDePrecio; ++nivel)
        for (int p = 0; p <= AlmacenesConPermiso; ++p)
            EXPECT_NE(ModuloDeNivel(nivel, p), 223);
}

TEST(ReglasVenta, MayoreoPorUmbrales)
{
    TPreciosDeLista lista;
    lista.Precio = {100, 90, 80, 70, 60};
    lista.Mayoreo = {false, true, true, false, false};
    lista.MayoreoCantidad = {0, 10, 20, 0, 0};
    struct Caso
    {
        int nivel;
        double acumulada;
        bool conMayoreo;
        double precio;
        bool mayoreo;
    };
    const Caso casos[] = {
        {0, 9, true, 100, false}, {0, 10, true, 90, true}, {0, 12, true, 90, true},
        {0, 25, true, 80, true},  {0, 20, true, 80, true},
        // A customer with a level of its own never gets wholesale prices.
        {0, 25, false, 100, false}, {1, 12, false, 90, false},
    };
    for (const Caso& c : casos) {
        const TPrecioDeVenta p = PrecioDeLinea(lista, c.nivel, c.acumulada, c.conMayoreo);
        EXPECT_DOUBLE_EQ(p.Precio, c.precio) << c.acumulada;
        EXPECT_EQ(p.Mayoreo, c.mayoreo) << c.acumulada;
    }
}

TEST(ReglasVenta, ActualizarPreciosCuentaLoQueHayYSoloNivelesSuperiores)
{
    TPreciosDeLista lista;
    lista.Precio = {100, 90, 80, 70, 60};
    lista.Mayoreo = {false, true, true, false, false};
    lista.MayoreoCantidad = {0, 10, 20, 0, 0};
    // Nine units are nine, not ten: the threshold of 10 is not reached.
    EXPECT_DOUBLE_EQ(PrecioActualizado(lista, 0, 9), 100);
    EXPECT_DOUBLE_EQ(PrecioActualizado(lista, 0, 10), 90);
    EXPECT_DOUBLE_EQ(PrecioActualizado(lista, 0, 25), 80);
    // From "Precio 3" the wholesale of levels 2 and 3 never applies.
    EXPECT_DOUBLE_EQ(PrecioActualizado(lista, 2, 25), 80);
    EXPECT_DOUBLE_EQ(PrecioActualizado(lista, 4, 25), 60);
}

TEST(ReglasVenta, EtiquetaPesadaDelArticulo)
{
    // PLULong 13, identifier 2 digits = 20, product code at 3 (5 digits), weight at 8 (2 + 3).
    const TFormatoEtiqueta plu{13, 2, QStringLiteral("20"), true, 8, 2, 5, 3, 5};
    struct Caso
    {
        const char* codigo;
        const char* producto; // empty: not a label
        double peso;
    };
    const Caso casos[] = {
        {"2000123012347", "00123", 1.234},
        {"2000123123457", "00123", 12.345},
        {"2100123012347", "", 0},  // another identifier
        {"200012301234", "", 0},   // one digit short
        {"2A00123012347", "", 0},  // an identifier that is not a number
        {"20001230A2347", "", 0},  // a weight that is not a number
    };
    for (const Caso& c : casos) {
        const auto leida = LeerEtiqueta(plu, QString::fromLatin1(c.codigo));
        if (!*c.producto) {
            EXPECT_FALSE(leida.has_value()) << c.codigo;
            continue;
        }
        ASSERT_TRUE(leida.has_value()) << c.codigo;
        EXPECT_EQ(leida->Codigo, QLatin1String(c.producto));
        EXPECT_DOUBLE_EQ(leida->Cantidad, c.peso);
    }
}

TEST(ReglasVenta, FormatosDeEtiquetaEnCadena)
{
    // The first layout leaves an 8-character code that the second reads again.
    const QList<TFormatoEtiqueta> formatos{
        {13, 1, QStringLiteral("2"), false, 10, 1, 3, 2, 8},
        {8, 2, QStringLiteral("77"), false, 6, 1, 3, 3, 3},
        {5, 2, QStringLiteral("99"), false, 1, 1, 1, 1, 5},
    };
    const auto leida = LeerEtiquetas(formatos, QStringLiteral("2774561231500"));
    ASSERT_TRUE(leida.has_value());
    EXPECT_EQ(leida->Codigo, QStringLiteral("456"));
    EXPECT_DOUBLE_EQ(leida->Cantidad, 1.23);
    EXPECT_FALSE(LeerEtiquetas(formatos, QStringLiteral("7501000000017")).has_value());
}

TEST(ReglasVenta, CodigosConMarcasYCantidad)
{
    EXPECT_EQ(EntreMarcas(QStringLiteral("RR15RR"), QStringLiteral("RR")), QStringLiteral("15"));
    EXPECT_EQ(EntreMarcas(QStringLiteral("CC8CC"), QStringLiteral("CC")), QStringLiteral("8"));
    EXPECT_FALSE(EntreMarcas(QStringLiteral("RRR"), QStringLiteral("RR")).has_value());
    EXPECT_FALSE(EntreMarcas(QStringLiteral("CC8"), QStringLiteral("CC")).has_value());

    const auto tres = SepararCantidad(QStringLiteral("3*7501"));
    ASSERT_TRUE(tres && tres->Cantidad);
    EXPECT_DOUBLE_EQ(*tres->Cantidad, 3);
    EXPECT_EQ(tres->Codigo, QStringLiteral("7501"));
    const auto fraccion = SepararCantidad(QStringLiteral("1.23456*0"));
    ASSERT_TRUE(fraccion && fraccion->Cantidad);
    EXPECT_DOUBLE_EQ(*fraccion->Cantidad, 1.235);
    const auto letras = SepararCantidad(QStringLiteral("x*7501"));
    ASSERT_TRUE(letras);
    EXPECT_FALSE(letras->Cantidad.has_value());
    EXPECT_FALSE(SepararCantidad(QStringLiteral("7501")).has_value());

    const TFormatoMonedero monedero{true, 10, 3, 2, QStringLiteral("ME")};
    EXPECT_TRUE(EsTarjetaMonedero(monedero, QStringLiteral("00ME123456")));
    EXPECT_FALSE(EsTarjetaMonedero(monedero, QStringLiteral("00MX123456")));
    EXPECT_FALSE(EsTarjetaMonedero({false, 10, 3, 2, QStringLiteral("ME")}, QStringLiteral("00ME123456")));
}

TEST(ReglasVenta, DolaresRedondeanHaciaArribaMedioCentavo)
{
    // 1000 / 17.25 = 57.971...: the customer paying in dollars never falls short.
    EXPECT_EQ(TextoDolares(1000, 17.25), QStringLiteral("$57.98 Dólares"));
    EXPECT_EQ(TextoDolares(200, 0), QStringLiteral("$200.01 Dólares")); // no rate: one peso per dollar
}

TEST(ReglasVenta, TotalesRedondeanCadaImpuestoDeLinea)
{
    TTotalesVenta t;
    TPartida a;
    a.Subtotal = 100;
    a.IVACantidad = 16.004;
    a.IEPSCantidad = 8.005;
    a.ISHCantidad = 3.001;
    TPartida b = a;
    t.Sumar(a);
    t.Sumar(b);
    EXPECT_DOUBLE_EQ(t.PartidasIVA, 32);
    EXPECT_DOUBLE_EQ(t.PartidasIEPS, 16.02);
    EXPECT_DOUBLE_EQ(t.PartidasISH, 6);
    EXPECT_DOUBLE_EQ(t.Total, 254.02);
}
