// Removing lines, the offer's discount line and the complimentary wallet line, on the sale in
// progress and as its grid shows them.

#include "MostradorFixture.h"

#include "sales/RejillaVenta.h"
#include "sales/VentaEnCurso.h"

#include <QList>
#include <QStringList>

using namespace zant;
using namespace zant::sales;

namespace {

// A sale with lines as {quantity, name, unit gross price, Id, offer mark}, and its grid.
class TVentaDePrueba
{
public:
    explicit TVentaDePrueba(const QList<QStringList>& renglones)
    {
        QList<TLineaNueva> lineas;
        for (const QStringList& r : renglones) {
            TLineaNueva linea{r.value(3), r.value(1), r.value(0).toDouble(), r.value(2).toDouble()};
            if (!r.value(4).isEmpty())
                linea.Oferta = r.value(4).toInt();
            lineas.append(linea);
        }
        venta.CargarLineas(lineas);
    }
    int Filas() const { return rejilla.RowCount(); }

    // Column `c` of the sale's lines as the grid shows them.
    QStringList Columna(int c) const
    {
        QStringList valores;
        for (int f = 1; f < rejilla.RowCount() - 1; ++f)
            valores << rejilla.Celda(f, c);
        return valores;
    }

    TVentaEnCurso venta;
    TRejillaVenta rejilla{venta};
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
    TVentaDePrueba venta({{"3", "Jabón", "8", "1", "1"},
                          {"1", "Cloro", "20", "2", "1"},
                          {"1", "Descuento -->", "-5", "0", "1"},
                          {"4", "Jabón", "8", "1", ""},
                          {"2", "Cloro", "20", "2", "2"},
                          {"1", "Descuento -->", "-3", "0", "2"}});
    ASSERT_TRUE(venta.venta.Quitar(0));
    EXPECT_EQ(venta.Columna(ColProducto),
              (QStringList{QStringLiteral("Cloro"), QStringLiteral("Jabón"), QStringLiteral("Cloro"), QStringLiteral("Descuento -->")}));
    // The offer's other line lost its mark; the other offer kept its own.
    EXPECT_EQ(venta.Columna(ColOferta), (QStringList{QString(), QString(), QStringLiteral("2"), QStringLiteral("2")}));
    // Column 0 keeps its numbering and the entry row is empty.
    EXPECT_EQ(venta.Columna(ColNumero), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(venta.rejilla.Celda(venta.Filas() - 1, ColNumero), QString());
    EXPECT_EQ(venta.rejilla.Celda(venta.Filas() - 1, ColCantidad), QString());
    // 4 soap left, below the threshold of 6: back to Precio1.
    EXPECT_EQ(venta.rejilla.Celda(2, ColPrecioBruto), QStringLiteral("10"));

    // What is no line (the entry row) is not removed.
    EXPECT_FALSE(venta.venta.Quitar(venta.venta.Lineas()));
    EXPECT_EQ(venta.Filas(), 6);
}

TEST_F(RenglonesDeVenta, RemovingALineWithoutOfferOrProduct)
{
    TVentaDePrueba venta({{"1", "Varios", "50", "00", ""}, {"2", "Pan", "3", "9", ""}});
    ASSERT_TRUE(venta.venta.Quitar(1));
    EXPECT_EQ(venta.Columna(ColProducto), QStringList{QStringLiteral("Varios")});
    ASSERT_TRUE(venta.venta.Quitar(0));
    EXPECT_EQ(venta.Filas(), 2);
}

TEST_F(RenglonesDeVenta, ComplimentaryWalletLineAndLineKinds)
{
    TVentaDePrueba venta({{"1", "Abono Monedero Electrónico", "50", "000s", ""}});
    EXPECT_TRUE(venta.venta.Renglon(0).CantidadFija());
    const int fila = TRejillaVenta::FilaDeRejilla(venta.venta.AgregarCortesiaMonedero(50));
    EXPECT_EQ(fila, 2);
    EXPECT_EQ(venta.rejilla.Celda(fila, ColProducto), QStringLiteral("Cortesía Abono Monedero Electrónico"));
    // Priced as it is written: the top-up and its courtesy cancel each other.
    EXPECT_EQ(venta.rejilla.Celda(fila, ColPrecio), QStringLiteral("-$50.00"));
    EXPECT_EQ(venta.rejilla.Celda(fila, ColTotal), QStringLiteral("-$50.00"));
    EXPECT_EQ(venta.rejilla.Celda(fila, ColPrecioBruto), QStringLiteral("-50"));
    EXPECT_EQ(venta.rejilla.Celda(fila, ColNumero), QStringLiteral("2"));
    EXPECT_EQ(venta.Filas(), 4); // a new entry row
    EXPECT_DOUBLE_EQ(venta.venta.Totales().Total, 0);
    const TRenglonVenta& cortesia = venta.venta.Renglon(1);
    EXPECT_FALSE(cortesia.CantidadFija());
    EXPECT_TRUE(cortesia.EsGenerico());
    EXPECT_EQ(venta.venta.Acumulado(QStringLiteral("000s")).Cantidad, 1);
}
