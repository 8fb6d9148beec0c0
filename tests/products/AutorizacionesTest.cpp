#include "ProductosFixture.h"

#include "products/AutorizacionesTraspasos.h"
#include "support/DialogScript.h"

namespace zant::test {
namespace {

class AutorizacionesTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        Producto(1, {{"Nombre", "Tornillo <M4>"}, {"TipoProducto", 1}, {"Existencia", 10}, {"Costo", 2}});
        Producto(2, {{"Nombre", "Tuerca"}, {"TipoProducto", 1}, {"Existencia", 10}});
        Producto(3, {{"Nombre", "Rondana"}, {"TipoProducto", 1}, {"Existencia", 10}});
        EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 70 WHERE Id = 26");
        EnComplementaria("INSERT INTO Tbl_App_Traspasos (Id, Aviso, Aceptado, SucOrigen, SucDestino, AlmOrigen, "
                         "AlmDestino, Tipo) VALUES (5, 0, 0, 'Centro & Norte', 'Aquí', 0, 0, 'E'), "
                         "(6, 0, 0, 'Aquí', 'Sur', 2, 0, 'S')");
        EnComplementaria("INSERT INTO Tbl_App_TraspasosDetalle (Traspaso, Producto, Cantidad) VALUES "
                         "(5, 1, 5), (5, 2, 1), (5, 3, 2), (6, 2, 5)");
        EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (2, 2, 8)");
    }

    int Contar(const QString& sql) { return ValorComplementaria(sql).toInt(); }
};

TEST_F(AutorizacionesTest, CadaTraspasoSeAnunciaUnaVezAsusSuscriptores)
{
    Suscriptores(3, {1, 4});
    products::CrearAvisosTraspasos();
    products::CrearAvisosTraspasos();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_avisos WHERE Tipo = 3"), 4);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_Traspasos WHERE Aviso = 1"), 2);
    const QString html =
        ValorComplementaria("SELECT Mensaje FROM tbl_app_avisos WHERE Tipo = 3 AND Tag1 = '5' AND Usuario = 4").toString();
    EXPECT_TRUE(html.contains("La sucursal Centro &amp; Norte esta ENVIANDO un traspaso con ID: 5"));
    EXPECT_TRUE(html.contains("Tornillo &lt;M4&gt;"));
    EXPECT_EQ(html.count("<strong>Cantidad:&nbsp;</strong>"), 3);
    EXPECT_EQ(ValorComplementaria("SELECT Tag2 || '|' || Remitente || '|' || Titulo FROM tbl_app_avisos "
                                  "WHERE Tag1 = '6' AND Usuario = 1")
                  .toString(),
              "S|Sur|Traspaso No. 6 por autorizar...");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_avisos WHERE Tipo = 3 AND Sincronizado = 1 AND IdNube = 0 "
                     "AND Importante IS NULL"),
              4);
}

TEST_F(AutorizacionesTest, TraspasoQueLlegaYTraspasoSolicitado)
{
    ASSERT_TRUE(products::AutorizarTraspaso(5));
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 1").toDouble(), 15);
    EXPECT_EQ(ValorPrincipal("SELECT Cantidad FROM tbl_app_kardexTraspasos WHERE Codigo = 1 AND Saldo = 70").toDouble(), -5);
    EXPECT_EQ(ValorPrincipal("SELECT ExAct FROM tbl_app_kardexTraspasos WHERE Codigo = 1").toDouble(), 15);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldosTraspasos WHERE Id = 70 AND SucursalOrigen = 'Centro & Norte'").toInt(), 1);
    ASSERT_TRUE(products::AutorizarTraspaso(6));
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_existencias WHERE Producto = 2 AND Almacen = 2").toDouble(), 3);
    EXPECT_EQ(ValorPrincipal("SELECT Cantidad FROM tbl_app_kardexTraspasos WHERE Saldo = 71").toDouble(), 5);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_Traspasos WHERE Aceptado = 1"), 2);
}

TEST_F(AutorizacionesTest, UnTraspasoAceptadoNoMueveExistenciasOtraVez)
{
    ASSERT_TRUE(products::AutorizarTraspaso(5));
    DialogScript guion;
    guion.expectMessage(QString::fromUtf8(products::MensajeTraspasoProcesado));
    EXPECT_FALSE(products::AutorizarTraspaso(5));
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 1").toDouble(), 15);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexTraspasos").toInt(), 3);
}

TEST_F(AutorizacionesTest, UnFalloDejaElTraspasoSinAceptarNiEscribir)
{
    EnPrincipal("CREATE TRIGGER bloqueo BEFORE UPDATE OF Existencia ON tbl_app_productos WHEN OLD.Id = 3 "
                "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    DialogScript guion;
    guion.expectMessageContaining("post de existencias");
    EXPECT_ANY_THROW(products::AutorizarTraspaso(5));
    EXPECT_EQ(Contar("SELECT Aceptado FROM Tbl_App_Traspasos WHERE Id = 5"), 0);
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 1").toDouble(), 10);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldosTraspasos").toInt(), 0);
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 26").toInt(), 70);
}

TEST_F(AutorizacionesTest, CompraAlAlmacenTres)
{
    EnComplementaria("INSERT INTO Tbl_App_Compras (Id, Aviso, Aceptado, SucDestino, AlmDestino) VALUES (9, 0, 0, 'Aquí', 3)");
    EnComplementaria("INSERT INTO Tbl_App_ComprasDetalle (Compra, Producto, Cantidad) VALUES (9, 1, 4)");
    Suscriptores(4, {2});
    products::CrearAvisosTraspasos();
    EXPECT_EQ(ValorComplementaria("SELECT Remitente FROM tbl_app_avisos WHERE Tipo = 4 AND Usuario = 2").toString(),
              "Nube ZANT");
    ASSERT_TRUE(products::AutorizarCompra(9));
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_existencias WHERE Producto = 1 AND Almacen = 3").toDouble(), 4);
    EXPECT_EQ(ValorPrincipal("SELECT Tipo || TipoPago FROM tbl_app_saldosCompras").toString(), "CompraContado");
}

} // namespace
} // namespace zant::test
