// Removing lines, the offer's discount line and the complimentary wallet line, over a grid of text
// cells as the sales screen holds it.

#include "MostradorFixture.h"

#include "sales/RejillaVenta.h"
#include "sales/RenglonesDeVenta.h"

#include <QList>
#include <QStringList>

using namespace zant;
using namespace zant::sales;

namespace {

// Lines as {quantity, name, unit gross price, Id, offer mark} in the screen's grid model.
class TRejillaDePrueba : public TRejillaVenta
{
public:
    explicit TRejillaDePrueba(const QList<QStringList>& renglones)
    {
        for (const QStringList& r : renglones) {
            const int fila = FilaDeEntrada();
            PonerCelda(fila, ColNumero, QString::number(fila));
            PonerCelda(fila, ColCantidad, r.value(0));
            PonerCelda(fila, ColProducto, r.value(1));
            PonerCelda(fila, ColPrecioBruto, r.value(2));
            PonerCelda(fila, ColTipo, r.value(3));
            PonerCelda(fila, ColOferta, r.value(4));
            AgregarRenglon();
        }
    }
    int Filas() const { return RowCount(); }

    // Column `c` of the sale's lines.
    QStringList Columna(int c) const
    {
        QStringList valores;
        for (int f = 1; f < RowCount() - 1; ++f)
            valores << Celda(f, c);
        return valores;
    }
};

class RenglonesDeVenta : public test::MostradorFixture
{
};

} // namespace

TEST_F(RenglonesDeVenta, RemovingAnOfferLineTakesItsDiscountLine)
{
    Producto(1, {{QStringLiteral("Precio1"), 10}, {QStringLiteral("Precio3"), 8}, {QStringLiteral("MayoreoP3"), 1},
                 {QStringLiteral("MayoreoP3Cantidad"), 6}});
    Producto(2, {{QStringLiteral("Precio1"), 20}});
    TRejillaDePrueba rejilla({{"3", "Jabón", "8", "1", "1"},
                              {"1", "Cloro", "20", "2", "1"},
                              {"1", "Descuento -->", "-5", "0", "1"},
                              {"4", "Jabón", "8", "1", ""},
                              {"2", "Cloro", "20", "2", "2"},
                              {"1", "Descuento -->", "-3", "0", "2"}});
    ASSERT_TRUE(QuitarRenglon(rejilla, 1));
    EXPECT_EQ(rejilla.Columna(ColProducto),
              (QStringList{QStringLiteral("Cloro"), QStringLiteral("Jabón"), QStringLiteral("Cloro"), QStringLiteral("Descuento -->")}));
    // The offer's other line lost its mark; the other offer kept its own.
    EXPECT_EQ(rejilla.Columna(ColOferta), (QStringList{QString(), QString(), QStringLiteral("2"), QStringLiteral("2")}));
    // Column 0 keeps its numbering and the entry row is empty.
    EXPECT_EQ(rejilla.Columna(ColNumero), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(rejilla.Celda(rejilla.Filas() - 1, ColNumero), QString());
    EXPECT_EQ(rejilla.Celda(rejilla.Filas() - 1, ColCantidad), QString());
    // 4 soap left, below the threshold of 6: back to Precio1.
    EXPECT_EQ(rejilla.Celda(2, ColPrecioBruto), QStringLiteral("10"));

    // A line without a quantity (the entry row) is not removed.
    EXPECT_FALSE(QuitarRenglon(rejilla, rejilla.Filas() - 1));
    EXPECT_EQ(rejilla.Filas(), 6);
}

TEST_F(RenglonesDeVenta, RemovingALineWithoutOfferOrProduct)
{
    TRejillaDePrueba rejilla({{"1", "Varios", "50", "00", ""}, {"2", "Pan", "3", "9", ""}});
    ASSERT_TRUE(QuitarRenglon(rejilla, 2));
    EXPECT_EQ(rejilla.Columna(ColProducto), QStringList{QStringLiteral("Varios")});
    ASSERT_TRUE(QuitarRenglon(rejilla, 1));
    EXPECT_EQ(rejilla.Filas(), 2);
}

TEST(RenglonesDeVentaSinBase, ComplimentaryWalletLineAndLineKinds)
{
    TRejillaDePrueba rejilla({{"1", "Abono Monedero Electrónico", "50", "000s", ""}});
    EXPECT_TRUE(CantidadFija(rejilla, 1));
    const int fila = AgregarCortesiaMonedero(rejilla, QStringLiteral("50"));
    EXPECT_EQ(fila, 2);
    EXPECT_EQ(rejilla.Celda(fila, ColProducto), QStringLiteral("Cortesía Abono Monedero Electrónico"));
    EXPECT_EQ(rejilla.Celda(fila, ColPrecio), QStringLiteral("-$50"));
    EXPECT_EQ(rejilla.Celda(fila, ColTotal), QStringLiteral("-$50"));
    EXPECT_EQ(rejilla.Celda(fila, ColPrecioBruto), QStringLiteral("-50"));
    EXPECT_EQ(rejilla.Celda(fila, ColNumero), QStringLiteral("2"));
    EXPECT_EQ(rejilla.Filas(), 4); // a new entry row
    EXPECT_FALSE(CantidadFija(rejilla, fila));
    EXPECT_TRUE(EsRenglonGenerico(rejilla, fila));
    EXPECT_EQ(CantidadDelProducto(rejilla, QStringLiteral("000s")), 1);
}
