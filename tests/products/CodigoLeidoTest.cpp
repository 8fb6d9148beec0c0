// A code read once where products are looked up: what it can denote, and a weighed article's
// label by the workstation's own layout or the table's.

#include "products/CodigoLeido.h"

#include <gtest/gtest.h>

using namespace zant::products;

TEST(CodigoLeido, LoQuePuedeSerUnCodigoDeProducto)
{
    struct Caso
    {
        const char* codigo;
        bool numero;
        std::optional<int> id;
        bool generico;
    };
    const Caso casos[] = {
        {"7501", true, 7501, false},
        {"007", true, 7, false},                 // still compared as the barcode "007" too
        {"-5", true, -5, false},
        {"2147483647", true, 2147483647, false},
        {"2147483648", true, std::nullopt, false}, // past the Id column: no Id
        {"7501000000017", true, std::nullopt, false},
        {"EX10", false, std::nullopt, false},
        {"1-2", false, std::nullopt, false},
        {"", false, std::nullopt, false},
        {"00", true, 0, true},
        {"00s", false, std::nullopt, true},
        {"-1", true, -1, true},
        {"0", true, 0, false}, // no generic article for the lookups: the sale takes it first
    };
    for (const Caso& c : casos) {
        const TCodigoDeProducto leido = TCodigoDeProducto::Leer(QString::fromLatin1(c.codigo));
        EXPECT_EQ(leido.Texto, QLatin1String(c.codigo));
        EXPECT_EQ(leido.EsNumero, c.numero) << c.codigo;
        EXPECT_EQ(leido.Generico, c.generico) << c.codigo;
        if (c.id) {
            EXPECT_EQ(leido.Id, QVariant(*c.id)) << c.codigo;
        } else {
            // NULL of the Id column's type, so that a bound comparison finds nothing.
            EXPECT_TRUE(leido.Id.isNull()) << c.codigo;
            EXPECT_EQ(leido.Id.typeId(), QMetaType::Int) << c.codigo;
        }
    }
}

TEST(CodigoLeido, EtiquetaPropiaYLaDeLaTabla)
{
    int lecturasDeLaTabla = 0;
    TFormatosDeEtiqueta formatos;
    // PLULong 13, identifier 20, product code at 3 (5 digits), weight at 8 (2 + 3).
    formatos.Propio.emplace(TFormatoEtiqueta{13, 2, QStringLiteral("20"), true, 8, 2, 5, 3, 5});
    // The table's: 13 characters after "27", product code at 3 (4 digits), weight at 7 (3 + 3).
    formatos.DeLaTabla = [&lecturasDeLaTabla] {
        ++lecturasDeLaTabla;
        return QList<TFormatoEtiqueta>{{13, 2, QStringLiteral("27"), false, 7, 3, 6, 3, 4}};
    };
    struct Caso
    {
        const char* codigo;
        const char* producto;
        std::optional<double> peso;
        int lecturas; // of the table's layouts
    };
    const Caso casos[] = {
        {"2000123012347", "00123", 1.234, 0}, // the own layout wins: the table is not read
        {"2704560012505", "0456", 1.25, 1},
        {"7501000000017", "7501000000017", std::nullopt, 1},
        {"7501", "7501", std::nullopt, 1},
    };
    for (const Caso& c : casos) {
        lecturasDeLaTabla = 0;
        const TCodigoLeido leido = LeerCodigo(formatos, QString::fromLatin1(c.codigo));
        EXPECT_EQ(leido.Producto.Texto, QLatin1String(c.producto)) << c.codigo;
        EXPECT_EQ(leido.Peso, c.peso) << c.codigo;
        EXPECT_EQ(lecturasDeLaTabla, c.lecturas) << c.codigo;
    }
    // A label's product part is read as any code: "00123" is the Id 123 too.
    EXPECT_EQ(LeerCodigo(formatos, QStringLiteral("2000123012347")).Producto.Id, QVariant(123));
    // Without layouts a label is a plain code.
    const TCodigoLeido sinFormatos = LeerCodigo({}, QStringLiteral("2000123012347"));
    EXPECT_EQ(sinFormatos.Producto.Texto, QStringLiteral("2000123012347"));
    EXPECT_FALSE(sinFormatos.Peso.has_value());
}
