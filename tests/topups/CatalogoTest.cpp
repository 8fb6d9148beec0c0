// The refresh of the carriers and products of both accounts from the platform.

#include "RecargasFixture.h"

#include "core/Conexiones.h"
#include "topups/CatalogoRecargas.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace {

// One product as the platform sends it. The id also serves as name and priority (70 gives
// "Producto 70"), and `extra` adds or spoils fields. It is substituted last, so a percent sign in
// it is not taken for a placeholder.
QString ProductoXml(int id, int carrier, const QString& extra = {})
{
    return QStringLiteral("<Product><ProductId>%1</ProductId><ProductName>Producto %1</ProductName>"
                          "<Reference1>Número</Reference1><LenghtRef1>10</LenghtRef1><OrderPriority>%1</OrderPriority>"
                          "<CarrierId>%2</CarrierId>%3</Product>")
        .arg(id)
        .arg(carrier)
        .arg(extra);
}
QString Lista(const QStringList& productos)
{
    return QStringLiteral("<ArrayOfProduct>") + productos.join(QString()) + QStringLiteral("</ArrayOfProduct>");
}

// The fake platform starts with carriers 7 and 8 on account 1 and only carrier 7 on account 2.
// Product 70 is on both accounts with different amounts, so a mix-up between accounts shows in the
// values.
class CatalogoTest : public RecargasFixture
{
protected:
    void SetUp() override
    {
        RecargasFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        rpm->carriers = {{1, {{7, QStringLiteral("Telcel")}, {8, QStringLiteral("CFE")}}}, {2, {{7, QStringLiteral("Telcel")}}}};
        // Product 71 has no Amount, and its Info2 holds an element instead of plain text, placed
        // before Info1 to see that reading goes on after it.
        rpm->productos[1][7] = Lista({ProductoXml(70, 7, QStringLiteral("<Amount>100</Amount><ExtraChargeEndClient>5</ExtraChargeEndClient>")),
                                      ProductoXml(71, 7, QStringLiteral("<Info2><b>no</b></Info2><Info1>Uno</Info1>"))});
        // Text where a number belongs; the test below expects it to be stored as 0.
        rpm->productos[1][8] = Lista({ProductoXml(80, 8, QStringLiteral("<FixedClientCommission>x</FixedClientCommission>"))});
        rpm->productos[2][7] = Lista({ProductoXml(70, 7, QStringLiteral("<Amount>50</Amount>"))});
    }
    bool Cargar() { return topups::CargarProductosyProveedoresConReintento(core::Conexion(core::CnnPrincipal), {}); }
    // A column name cannot be a bound value, so it is put into the SQL text. A NULL also reads as
    // 0 here.
    double Columna(const char* columna, int id, int cuenta)
    {
        return ValorPrincipal(QStringLiteral("SELECT %1 FROM Tbl_Rec_Productos WHERE Id = :id AND Service = :s")
                                  .arg(QString::fromLatin1(columna)),
                              {{"id", id}, {"s", cuenta}})
            .toDouble();
    }
};

TEST_F(CatalogoTest, CadaCuentaTraeSusProveedoresYProductos)
{
    ASSERT_TRUE(Cargar());
    // Two carriers of account 1 plus one of account 2; carrier 7 has a row for each account.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Carriers"), 3);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Carriers WHERE Id = 7"), 2);
    // Products 70, 71 and 80 of account 1, and 70 of account 2.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Productos"), 4);
    EXPECT_EQ(Columna("Monto", 70, 1), 100);
    EXPECT_EQ(Columna("CargosExtrasClientes", 70, 1), 5);
    EXPECT_EQ(Columna("Monto", 70, 2), 50);
    EXPECT_EQ(Columna("Monto", 71, 1), 0); // no Amount: the cashier types it
    EXPECT_EQ(Columna("Comision", 80, 1), 0);
    // COALESCE makes a NULL and an empty Info2 look the same; either way the nested element left
    // no text and Info1 arrived whole.
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT COALESCE(Info2, '') || '|' || Info1 FROM Tbl_Rec_Productos WHERE Id = 71"))
                  .toString(),
              QStringLiteral("|Uno"));
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT TamRef1 FROM Tbl_Rec_Productos WHERE Id = 71")).toInt(), 10);

    // The platform drops CFE: it goes with its products; a second refresh keeps one row each.
    rpm->carriers[1] = {{7, QStringLiteral("Telcel")}};
    // Of three carriers and four products, the refresh removes carrier 8 and product 80, leaving
    // two and three.
    ASSERT_TRUE(Cargar());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Carriers"), 2);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Productos WHERE CarrierId = 8"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Productos"), 3);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Productos WHERE Actualizado <> 1"), 0);
}

TEST_F(CatalogoTest, UnProductoSinIdSeReintentaYAvisa)
{
    // A good load first, so that the failing one has rows to rewrite and to remove.
    ASSERT_TRUE(Cargar());
    rpm->productos[1][8] = QStringLiteral("<ArrayOfProduct><Product><ProductName>Sin Id</ProductName></Product></ArrayOfProduct>");
    DialogScript guion;
    // The message appears during Cargar, so it has to be expected beforehand.
    guion.expectMessage(QString::fromUtf8(topups::MensajeProblemasAlCargar));
    EXPECT_FALSE(Cargar());
    EXPECT_EQ(guion.pending(), 0);
    // The count runs from the start of the test, so it includes the first, successful load.
    EXPECT_EQ(rpm->cuantas("GetAvailableCarriers"), 3 * 2);
    // Only what was rewritten before the failure stays: account 1's Telcel products, in Id order
    // before CFE.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Productos WHERE CarrierId = 8"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Productos WHERE Actualizado = 0"), 0);
}

TEST_F(CatalogoTest, ApagadasNiSePreguntaNiSeToca)
{
    ASSERT_TRUE(Cargar());
    const int llamadas = int(rpm->llamadas().size());
    sesion.ConfRecargas = QStringLiteral("0");
    // With no carriers on offer, a refresh that ran in spite of the setting would not leave the
    // three rows checked below.
    rpm->carriers.clear();
    ASSERT_TRUE(Cargar());
    EXPECT_EQ(rpm->llamadas().size(), llamadas);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Carriers"), 3);
}

TEST_F(CatalogoTest, UnaCuentaSinClienteNoTraeProductos)
{
    // Without its client id, account 2 still gets its carrier row but no products; account 1 keeps
    // its client.
    sesion.Rec_ClienteIdServ2.clear();
    ASSERT_TRUE(Cargar());
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Carriers WHERE Service = 2"), 1);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Productos WHERE Service = 2"), 0);
}

} // namespace
} // namespace zant::test
