#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Guard.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"
#include "support/DialogScript.h"

namespace zant::test {
namespace {

class ExistenciasTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return; // no test server in this run
        Producto(1, {{"Nombre", "A"}, {"TipoProducto", 1}, {"Existencia", 10}, {"ExSincronizado", 1}});
        Producto(2, {{"Nombre", "B"}, {"TipoProducto", 2}, {"Existencia", 20}});
        Producto(3, {{"Nombre", "Kit"}, {"TipoProducto", 3}, {"Existencia", 5}});
        Producto(4, {{"Nombre", "Servicio"}, {"TipoProducto", 5}});
        EnPrincipal("INSERT INTO tbl_app_componentes (Producto, Componente, Cantidad) VALUES (3, 1, 2), (3, 2, 1)");
        EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia, Sincronizado) VALUES (2, 5, 1.5, 1)");
    }

    double EnAlmacen(int producto, int almacen)
    {
        TProducto p;
        p.SelProductoParaGuardarVenta(QString::number(producto));
        return p.Existencia(almacen);
    }

    double Mover(int producto, int almacen, double cantidad)
    {
        TProducto p;
        EXPECT_TRUE(p.SelProductoParaGuardarVenta(QString::number(producto)));
        return p.ModExistencia(TTipoMovimiento::ZTVenta, almacen, cantidad, 1);
    }
};

TEST_F(ExistenciasTest, AlmacenPrincipalYTotal)
{
    EXPECT_DOUBLE_EQ(Mover(1, 0, -2.5), 7.5);
    EXPECT_DOUBLE_EQ(EnAlmacen(1, 0), 7.5);
    EXPECT_EQ(ValorPrincipal("SELECT ExSincronizado FROM tbl_app_productos WHERE Id = 1").toInt(), 0);
    // The total counts every warehouse.
    EXPECT_DOUBLE_EQ(Mover(2, 0, 1), 22.5);
    TProducto b;
    b.SelProductoParaGuardarVenta("2");
    EXPECT_DOUBLE_EQ(b.Existencia(), 22.5);
    EXPECT_DOUBLE_EQ(b.Existencia(5), 1.5);
    EXPECT_DOUBLE_EQ(b.Existencia(9), 0);
}

// A product read with its stock moves it from what it read only while the row still holds it:
// after its own earlier movement, or another writer's, the stock is read again, so no movement is
// lost.
TEST_F(ExistenciasTest, LaExistenciaLeidaSirveMientrasSigaSiendoLaDelRenglon)
{
    TProducto b;
    ASSERT_TRUE(b.SelProductoParaVenta("2", TTipoSeleccion::ZTT_Id));
    EXPECT_DOUBLE_EQ(b.ModExistencia(TTipoMovimiento::ZTVenta, 0, -1, 1), 19 + 1.5);
    EXPECT_DOUBLE_EQ(b.ModExistencia(TTipoMovimiento::ZTVenta, 0, -1, 1), 18 + 1.5);
    TProducto a;
    ASSERT_TRUE(a.SelProductoParaVenta("1", TTipoSeleccion::ZTT_Id));
    EnPrincipal("UPDATE tbl_app_productos SET Existencia = 100 WHERE Id = 1");
    EXPECT_DOUBLE_EQ(a.ModExistencia(TTipoMovimiento::ZTVenta, 0, -2.5, 1), 97.5);
    EXPECT_DOUBLE_EQ(EnAlmacen(1, 0), 97.5);
    EXPECT_DOUBLE_EQ(EnAlmacen(2, 0), 18);
    EXPECT_EQ(ValorPrincipal("SELECT ExSincronizado FROM tbl_app_productos WHERE Id = 1").toInt(), 0);
}

TEST_F(ExistenciasTest, PrimerMovimientoEnUnAlmacenCreaSuRenglon)
{
    EXPECT_DOUBLE_EQ(Mover(1, 3, -4), 6);
    EXPECT_DOUBLE_EQ(EnAlmacen(1, 3), -4);
    EXPECT_DOUBLE_EQ(Mover(2, 5, 2), 23.5);
    EXPECT_DOUBLE_EQ(EnAlmacen(2, 5), 3.5);
    EXPECT_EQ(ValorPrincipal("SELECT Sincronizado FROM tbl_app_existencias WHERE Producto = 2 AND Almacen = 5").toInt(), 0);
}

TEST_F(ExistenciasTest, CuatroDecimalesConMediosAlPar)
{
    Mover(1, 3, 0.03125);
    Mover(2, 4, 0.09375);
    EXPECT_DOUBLE_EQ(EnAlmacen(1, 3), 0.0312);
    EXPECT_DOUBLE_EQ(EnAlmacen(2, 4), 0.0938);
}

TEST_F(ExistenciasTest, UnKitMueveSusPartes)
{
    EXPECT_DOUBLE_EQ(Mover(3, 0, -3), 17 + 1.5); // B's total: 20 - 3 + 1.5 in warehouse 5
    EXPECT_DOUBLE_EQ(EnAlmacen(1, 0), 4);
    EXPECT_DOUBLE_EQ(EnAlmacen(2, 0), 17);
    EXPECT_DOUBLE_EQ(EnAlmacen(3, 0), 5);
}

TEST_F(ExistenciasTest, UnServicioNoMueveNada)
{
    AvisosInventarios("1", "1", "1", "Por cada producto", {1});
    EXPECT_DOUBLE_EQ(Mover(4, 0, -1), 0);
    EXPECT_EQ(ValorComplementaria("SELECT COUNT(*) FROM tbl_app_AvisosInventarios").toInt(), 0);
}

// A write the engine refuses stops the movement at once (it is never tried again inside the open
// transaction). The message is the guard's, shown once the movement has rolled back (no box is
// allowed while a write transaction is open, so a box shown earlier would fail the step).
TEST_F(ExistenciasTest, UnaEscrituraFallidaDetieneElMovimientoSinAviso)
{
    AvisosInventarios("1", "1", "1", "Por cada producto", {1});
    EnPrincipal("CREATE TRIGGER bloqueo BEFORE UPDATE OF Existencia ON tbl_app_productos "
                "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    TProducto p;
    ASSERT_TRUE(p.SelProductoParaGuardarVenta("1"));
    DialogScript guion;
    guion.expectMessage(QString::fromUtf8(MensajeErrorExistencias));
    bool detenido = false;
    ui::guard(nullptr, [&] {
        try {
            p.ModExistencia(TTipoMovimiento::ZTVenta, 0, -10, 1);
        } catch (const EExistenciaNoGuardada&) {
            detenido = true;
            throw;
        }
    });
    EXPECT_TRUE(detenido);
    EXPECT_EQ(guion.shownTexts().size(), 1);
    EXPECT_EQ(ValorComplementaria("SELECT COUNT(*) FROM tbl_app_AvisosInventarios").toInt(), 0);
}

TEST_F(ExistenciasTest, UnaParteFallidaDejaElKitYElDocumentoSinEscribir)
{
    EnPrincipal("CREATE TRIGGER bloqueo BEFORE UPDATE OF Existencia ON tbl_app_productos WHEN OLD.Id = 2 "
                "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    try {
        products::TDocumento documento;
        EnPrincipal("INSERT INTO tbl_app_kardexajustes (Codigo, Cantidad) VALUES (3, -3)");
        TProducto kit;
        kit.SelProductoParaGuardarVenta("3");
        kit.ModExistencia(TTipoMovimiento::ZTVenta, 0, -3, 1);
        documento.commit();
        FAIL() << "el movimiento debía detenerse";
    } catch (const EExistenciaNoGuardada&) {
    }
    EXPECT_DOUBLE_EQ(EnAlmacen(1, 0), 10);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexajustes").toInt(), 0);
}

// The stock and its notice are one document over both files: a notice that cannot be written
// leaves the stock as it was.
TEST_F(ExistenciasTest, UnAvisoQueNoSeEscribeDejaLaExistenciaComoEstaba)
{
    AvisosInventarios("1", "1", "1", "Por cada producto", {1});
    EnComplementaria("CREATE TRIGGER bloqueo BEFORE INSERT ON tbl_app_avisos "
                     "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    TProducto p;
    ASSERT_TRUE(p.SelProductoParaGuardarVenta("1"));
    EXPECT_THROW(p.ModExistencia(TTipoMovimiento::ZTVenta, 0, -10, 1), db::DbError);
    EXPECT_DOUBLE_EQ(EnAlmacen(1, 0), 10);
    EXPECT_EQ(ValorComplementaria("SELECT COUNT(*) FROM tbl_app_AvisosInventarios").toInt(), 0);
    // A document of the main database alone cannot take a movement in: its notice needs the
    // companion database attached from the start.
    db::TransactionGuard soloPrincipal(core::Conexion(core::CnnPrincipal));
    EXPECT_THROW(p.ModExistencia(TTipoMovimiento::ZTVenta, 0, -1, 1), db::DbError);
}

} // namespace
} // namespace zant::test
