// The rules of line editing that read the catalogue: level prices, stock, the typed price.

#include "MostradorFixture.h"

#include "platform/text/Delphi.h"
#include "sales/EdicionDeRenglones.h"

using namespace zant;
using namespace zant::sales;

namespace {

// Gives the tests that need a product database a suite name of their own. GoogleTest wants one
// fixture class per suite, so the plain TEST cases below, which build their products in memory,
// use other suite names.
class EdicionDeRenglones : public test::MostradorFixture
{
};

TProductoDeRenglon ConMayoreo()
{
    TProductoDeRenglon p;
    p.Id = 1;
    // Levels count from 1 and the arrays from 0, so "Precio 3" is Precio[2] and its threshold is
    // MayoreoCantidad[2]. Levels 2 and 4 have a price but no wholesale flag, which lets the table
    // show that quantity alone doesn't bring them in.
    p.Precios.Precio = {100, 90, 80, 70, 60};
    p.Precios.Mayoreo[2] = true; // level 3 from 10 units
    p.Precios.MayoreoCantidad[2] = 10;
    p.Precios.Mayoreo[4] = true; // level 5 from 50 units
    p.Precios.MayoreoCantidad[4] = 50;
    return p;
}

} // namespace

TEST(NivelesDePrecio, WholesaleLevelsByTheChosenLevelAndQuantity)
{
    const TProductoDeRenglon p = ConMayoreo();
    // Thresholds are inclusive and the highest level reached wins: with level 1 chosen, 9 units
    // stay at 100, 10 units drop to 80 and 50 units to 60. A chosen level 2 would give 90, yet 12
    // units take it to 80. With no level chosen (0), 9 units reach no threshold and the price is
    // 0.
    const struct
    {
        int elegido;
        double cantidad;
        double precio;
    } casos[] = {
        {1, 9, 100}, {1, 10, 80}, {1, 50, 60}, {0, 10, 80}, {0, 9, 0},
        // With "Precio 3" chosen level 3 never applies through the rule; level 5 still does.
        {3, 10, 80}, {3, 49, 80}, {3, 50, 60}, {5, 50, 60}, {2, 12, 80},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(PrecioDeNivel(p, caso.elegido, caso.cantidad), caso.precio) << caso.elegido << " x " << caso.cantidad;

    // Removing a line starts from Precio1 whatever the chosen level.
    EXPECT_EQ(PrecioDeNivelAlQuitar(p, 9), 100);
    EXPECT_EQ(PrecioDeNivelAlQuitar(p, 10), 80);

    // Without wholesale levels the lines keep their price.
    TProductoDeRenglon sin;
    // Price 1 is set so that a fall back to it would give 5, which counts as true and would fail
    // both checks.
    sin.Precios.Precio[0] = 5;
    EXPECT_FALSE(PrecioDeNivel(sin, 1, 100));
    EXPECT_FALSE(PrecioDeNivelAlQuitar(sin, 100));
}

TEST_F(EdicionDeRenglones, ReadsTheActiveProduct)
{
    // Column Precio3 lands in Precio[2], and the MayoreoP3 columns land at the same index.
    Producto(5, {{QStringLiteral("Nombre"), QStringLiteral("Jamón")}, {QStringLiteral("Precio3"), 42.5},
                 {QStringLiteral("MayoreoP3"), 1}, {QStringLiteral("MayoreoP3Cantidad"), 10}, {QStringLiteral("IEPS"), 8}});
    Producto(6, {{QStringLiteral("Inactivo"), 1}});
    const auto p = ProductoDeRenglon(QStringLiteral("5"));
    // An assertion that ends the test, because the lines after it dereference p.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Nombre, QStringLiteral("Jamón"));
    EXPECT_EQ(p->Precios.Precio[2], 42.5);
    EXPECT_TRUE(p->Precios.Mayoreo[2]);
    EXPECT_EQ(p->Precios.MayoreoCantidad[2], 10);
    EXPECT_TRUE(p->Grabable); // the schema's default
    EXPECT_EQ(p->IEPS, 8);
    EXPECT_FALSE(ProductoDeRenglon(QStringLiteral("6")));
    // Codes with a special meaning at the counter, and the empty code, yield no product even
    // though the catalogue is there to be read.
    for (const char* especial : {"0", "00", "00s", "000", "000s", "-1", ""})
        EXPECT_FALSE(ProductoDeRenglon(QString::fromLatin1(especial))) << especial;
}

TEST_F(EdicionDeRenglones, StockForATotalQuantity)
{
    Producto(1, {{QStringLiteral("Nombre"), QStringLiteral("Refresco")}, {QStringLiteral("Existencia"), 5}});
    Producto(2, {{QStringLiteral("Nombre"), QStringLiteral("Canasta")}, {QStringLiteral("TipoProducto"), TipoKit}});
    Producto(3, {{QStringLiteral("Nombre"), QStringLiteral("Listón")}, {QStringLiteral("Existencia"), 100}});
    Producto(4, {{QStringLiteral("Nombre"), QStringLiteral("Canasta de mimbre")}, {QStringLiteral("Existencia"), 100}});
    Producto(9, {{QStringLiteral("Nombre"), QStringLiteral("Envío")}, {QStringLiteral("TipoProducto"), TipoServicio}});
    // One basket (2) takes two of product 3 and one of product 4, so the 100 of each in the
    // principal make at most 50 baskets: the 51st would need 102 of product 3.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_componentes (Producto, Componente, Cantidad) VALUES (2, 3, 2), (2, 4, 1)"));
    // Warehouse 7 holds little of the parts and of the drink.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES "
                               "(1, 7, 2), (3, 7, 4), (4, 7, 1)"));
    // A default-constructed warehouse stands for the principal, whose stock is in the product row.
    // The other two name a warehouse, whose stock is in tbl_app_existencias.
    const TAlmacenDeVenta principal;
    const TAlmacenDeVenta almacen7{true, 7};
    const TAlmacenDeVenta almacen8{true, 8};
    const auto refresco = *ProductoDeRenglon(QStringLiteral("1"));
    const auto canasta = *ProductoDeRenglon(QStringLiteral("2"));
    const auto envio = *ProductoDeRenglon(QStringLiteral("9"));

    // The product and the warehouse are held by reference, so the locals above must outlive the
    // table. In warehouse 7 one basket needs 2 of 4 and 1 of 1 and passes. Two baskets still find
    // their 4 of product 3 but need 2 of product 4, so the message names the second part.
    const struct
    {
        const char* nombre;
        const TProductoDeRenglon& producto;
        double cantidad;
        const TAlmacenDeVenta& almacen;
        int confInventarios;
        QString mensaje; // empty: allowed
    } casos[] = {
        {"enough in the principal", refresco, 5, principal, 0, {}},
        {"short in the principal", refresco, 6, principal, 0, MensajeSinExistencia},
        {"short in the warehouse", refresco, 3, almacen7, 0,
         QStringLiteral("No hay suficientes productos en existencia en el almacen seleccionado, gracias!")},
        {"no row in the warehouse", refresco, 1, almacen8, 0, MensajeSinExistenciaAlmacen},
        {"selling without stock", refresco, 600, principal, 1, {}},
        {"kit in the principal", canasta, 50, principal, 0, {}},
        {"kit short of its first part", canasta, 51, principal, 0, MensajeSinExistenciaInsumo + QStringLiteral("Listón")},
        // The parts are looked for in the sale's warehouse, as code entry does.
        {"kit in the warehouse", canasta, 1, almacen7, 0, {}},
        {"kit short in the warehouse", canasta, 2, almacen7, 0, MensajeSinExistenciaInsumo + QStringLiteral("Canasta de mimbre")},
        {"service", envio, 1000, principal, 0, {}},
    };
    for (const auto& caso : casos) {
        const auto falta = FaltaDeExistencia(caso.producto, caso.cantidad, caso.almacen, caso.confInventarios);
        // No shortage is turned into an empty text, which lets one comparison cover the allowed
        // and the refused cases.
        EXPECT_EQ(falta ? falta->Mensaje : QString(), caso.mensaje) << caso.nombre;
        if (falta) {
            // A kit's shortage is reported as that of a part, and any other product's as its own.
            EXPECT_EQ(falta->EsInsumo, caso.producto.TipoProducto == TipoKit) << caso.nombre;
        }
    }
}

TEST(PrecioTecleado, TaxesComeOutOfTheTypedPrice)
{
    TProductoDeRenglon gravado;
    gravado.Grabable = true;
    gravado.IEPS = 8;
    // Grabable keeps the struct's default here, and the expected 100 below depends on that being
    // off: 105 / 1.05 takes out 3 + 2 percent and no IVA.
    TProductoDeRenglon exento;
    exento.ISH = 3;
    exento.IEPS = 2;

    // The taxes come out one after the other: 116 / 1.16 is 100, and 100 / 1.08 is about 92.59.
    // Dividing once by 1.24 would give another price.
    EXPECT_DOUBLE_EQ(PrecioSinImpuestos(QStringLiteral("116"), QStringLiteral("5"), gravado, 16, QString()), 116 / 1.16 / 1.08);
    // With "1" as the last argument the typed price is kept whole, taxes and all.
    EXPECT_EQ(PrecioSinImpuestos(QStringLiteral("116"), QStringLiteral("5"), gravado, 16, QStringLiteral("1")), 116);
    // IEPS and ISH come out together, and IVA only of a taxable product or a generic line.
    EXPECT_DOUBLE_EQ(PrecioSinImpuestos(QStringLiteral("105"), QStringLiteral("5"), exento, 16, QString()), 100);
    // Without a product the code decides: "00" and "-1" have IVA taken out, while "000" below
    // keeps its 50.
    EXPECT_DOUBLE_EQ(PrecioSinImpuestos(QStringLiteral("116"), QStringLiteral("00"), std::nullopt, 16, QString()), 100);
    EXPECT_DOUBLE_EQ(PrecioSinImpuestos(QStringLiteral("116"), QStringLiteral("-1"), std::nullopt, 16, QString()), 100);
    EXPECT_EQ(PrecioSinImpuestos(QStringLiteral("50"), QStringLiteral("000"), std::nullopt, 16, QString()), 50);
    // Text that is no number throws and doesn't become a price of zero.
    EXPECT_THROW(PrecioSinImpuestos(QStringLiteral("-"), QStringLiteral("5"), gravado, 16, QString()), text::EConvertError);
}
