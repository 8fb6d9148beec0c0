// Removing lines, the offer's discount line and the complimentary wallet line, over a grid of text
// cells as the sales screen holds it.

#include "MostradorFixture.h"

#include "sales/RenglonesDeVenta.h"

#include <QList>
#include <QStringList>

using namespace zant;
using namespace zant::sales;
namespace Col = zant::sales::ColumnaVenta;

namespace {

class TRejillaDePrueba : public TRejillaDeVenta
{
public:
    // Lines as {quantity, name, unit gross price, Id, offer mark}; the header and the entry row
    // are added.
    explicit TRejillaDePrueba(const QList<QStringList>& renglones)
    {
        filas_.append(QStringList(Col::Cuantas));
        for (const QStringList& r : renglones) {
            QStringList fila(Col::Cuantas);
            fila[Col::Numero] = QString::number(filas_.size());
            fila[Col::Cantidad] = r.value(0);
            fila[Col::Producto] = r.value(1);
            fila[Col::PrecioBruto] = r.value(2);
            fila[Col::Id] = r.value(3);
            fila[Col::Oferta] = r.value(4);
            filas_.append(fila);
        }
        AgregarFila();
    }
    int Filas() const override { return static_cast<int>(filas_.size()); }
    QString Celda(int f, int c) const override { return filas_.at(f).at(c); }
    void PonerCelda(int f, int c, const QString& t) override { filas_[f][c] = t; }
    void AgregarFila() override
    {
        QStringList fila(Col::Cuantas);
        fila[Col::Numero] = QString::number(filas_.size());
        filas_.append(fila);
    }
    void QuitarUltimaFila() override { filas_.removeLast(); }

    // Column `c` of the sale's lines.
    QStringList Columna(int c) const
    {
        QStringList valores;
        for (int f = 1; f < Filas() - 1; ++f)
            valores << Celda(f, c);
        return valores;
    }

private:
    QList<QStringList> filas_;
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
    EXPECT_EQ(rejilla.Columna(Col::Producto),
              (QStringList{QStringLiteral("Cloro"), QStringLiteral("Jabón"), QStringLiteral("Cloro"), QStringLiteral("Descuento -->")}));
    // The offer's other line lost its mark; the other offer kept its own.
    EXPECT_EQ(rejilla.Columna(Col::Oferta), (QStringList{QString(), QString(), QStringLiteral("2"), QStringLiteral("2")}));
    // Column 0 keeps its numbering and the entry row is empty.
    EXPECT_EQ(rejilla.Columna(Col::Numero), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(rejilla.Celda(rejilla.Filas() - 1, Col::Numero), QString());
    EXPECT_EQ(rejilla.Celda(rejilla.Filas() - 1, Col::Cantidad), QString());
    // 4 soap left, below the threshold of 6: back to Precio1.
    EXPECT_EQ(rejilla.Celda(2, Col::PrecioBruto), QStringLiteral("10"));

    // A line without a quantity (the entry row) is not removed.
    EXPECT_FALSE(QuitarRenglon(rejilla, rejilla.Filas() - 1));
    EXPECT_EQ(rejilla.Filas(), 6);
}

TEST_F(RenglonesDeVenta, RemovingALineWithoutOfferOrProduct)
{
    TRejillaDePrueba rejilla({{"1", "Varios", "50", "00", ""}, {"2", "Pan", "3", "9", ""}});
    ASSERT_TRUE(QuitarRenglon(rejilla, 2));
    EXPECT_EQ(rejilla.Columna(Col::Producto), QStringList{QStringLiteral("Varios")});
    ASSERT_TRUE(QuitarRenglon(rejilla, 1));
    EXPECT_EQ(rejilla.Filas(), 2);
}

TEST(RenglonesDeVentaSinBase, ComplimentaryWalletLineAndLineKinds)
{
    TRejillaDePrueba rejilla({{"1", "Abono Monedero Electrónico", "50", "000s", ""}});
    EXPECT_TRUE(CantidadFija(rejilla, 1));
    const int fila = AgregarCortesiaMonedero(rejilla, QStringLiteral("50"));
    EXPECT_EQ(fila, 2);
    EXPECT_EQ(rejilla.Celda(fila, Col::Producto), QStringLiteral("Cortesía Abono Monedero Electrónico"));
    EXPECT_EQ(rejilla.Celda(fila, Col::Precio), QStringLiteral("-$50"));
    EXPECT_EQ(rejilla.Celda(fila, Col::Total), QStringLiteral("-$50"));
    EXPECT_EQ(rejilla.Celda(fila, Col::PrecioBruto), QStringLiteral("-50"));
    EXPECT_EQ(rejilla.Celda(fila, Col::Numero), QStringLiteral("2"));
    EXPECT_EQ(rejilla.Filas(), 4); // a new entry row
    EXPECT_FALSE(CantidadFija(rejilla, fila));
    EXPECT_TRUE(EsRenglonGenerico(rejilla, fila));
    EXPECT_EQ(CantidadDelProducto(rejilla, QStringLiteral("000s")), 1);
}
