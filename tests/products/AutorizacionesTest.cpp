/*
 * Accepts transfers and purchases and checks what reaches two databases: the main one holds stock,
 * document headers, lines and the counter, the companion holds the incoming documents and the
 * notices. Each test starts from the same products and transfers, calls the products functions and
 * reads both sides back with SQL. The failure tests block a single write with a trigger, or hold
 * the companion file with a reader, and expect both databases to stay as they were. The obstacle
 * is then removed and the same transfer must go through, which shows that the failed attempt left
 * nothing behind.
 */
#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Guard.h"
#include "products/AutorizacionesTraspasos.h"
#include "products/ZANT_Producto.h"
#include "support/DialogScript.h"


namespace zant::test {
namespace {

class AutorizacionesTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip raised in the base SetUp() only returns from that function, so without this check
        // the inserts below would still run.
        if (IsSkipped())
            return; // no test server in this run
        // Three products with 10 pieces each give the sum of 30 that SinCambios() expects. The
        // angle brackets in the name show whether the notice escapes its HTML.
        Producto(1, {{"Nombre", "Tornillo <M4>"}, {"TipoProducto", 1}, {"Existencia", 10}, {"Costo", 2}});
        Producto(2, {{"Nombre", "Tuerca"}, {"TipoProducto", 1}, {"Existencia", 10}});
        Producto(3, {{"Nombre", "Rondana"}, {"TipoProducto", 1}, {"Existencia", 10}});
        // The first document accepted takes number 70 and the next one 71.
        EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 70 WHERE Id = 26");
        // Transfer 5 has type E and brings goods to this branch; transfer 6 has type S and takes
        // goods out of warehouse 2.
        EnComplementaria("INSERT INTO Tbl_App_Traspasos (Id, Aviso, Aceptado, SucOrigen, SucDestino, AlmOrigen, "
                         "AlmDestino, Tipo) VALUES (5, 0, 0, 'Centro & Norte', 'Aquí', 0, 0, 'E'), "
                         "(6, 0, 0, 'Aquí', 'Sur', 2, 0, 'S')");
        EnComplementaria("INSERT INTO Tbl_App_TraspasosDetalle (Traspaso, Producto, Cantidad) VALUES "
                         "(5, 1, 5), (5, 2, 1), (5, 3, 2), (6, 2, 5)");
        // Stock of warehouse 2 is kept in this table and not in the product row, so transfer 6 is
        // checked here: 8 less 5 leaves 3.
        EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (2, 2, 8)");
    }

    int Contar(const QString& sql) { return ValorComplementaria(sql).toInt(); }

    // Nothing of transfer 5 or 6 was written: not accepted, stock, documents and counter as set up.
    void SinCambios()
    {
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_Traspasos WHERE Aceptado = 1"), 0);
        EXPECT_EQ(ValorPrincipal("SELECT SUM(Existencia) FROM tbl_app_productos").toDouble(), 30);
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldosTraspasos").toInt(), 0);
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexTraspasos").toInt(), 0);
        EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 26").toInt(), 70);
    }

    // A second connection that holds a read transaction on the companion file (while `tomar`),
    // and a document connection that waits for it only briefly.
    void LectorDeLaComplementaria(bool tomar)
    {
        const QString nombre = QStringLiteral("Lector");
        if (!tomar) {
            // Closing the connection ends its read transaction and so frees the companion file.
            // The document connection then gets a longer wait of 5000 ms.
            db::closeConnection(nombre);
            db::executeScript(core::Conexion(core::CnnPrincipal), "PRAGMA busy_timeout=5000;", nombre);
            return;
        }
        // With 200 ms the blocked commit fails quickly instead of holding up the run.
        db::executeScript(core::Conexion(core::CnnPrincipal), "PRAGMA busy_timeout=200;", nombre);
        const QSqlDatabase lector =
            db::openConnection(nombre, db::buildConnectionRule(carpeta.filePath("ZANT_Com_Caja.mdb"), QString()));
        // In SQLite a plain BEGIN takes no lock; the SELECT starts the read. The transaction is
        // left open on purpose, until the connection is closed.
        db::executeScript(lector, "BEGIN; SELECT COUNT(*) FROM Tbl_App_Traspasos;", nombre);
    }
};

TEST_F(AutorizacionesTest, CadaTraspasoSeAnunciaUnaVezAsusSuscriptores)
{
    // Two transfers for two subscribers make 4 notices. The second call must add none, because
    // both transfers already carry Aviso = 1 after the first.
    Suscriptores(3, {1, 4});
    products::CrearAvisosTraspasos();
    products::CrearAvisosTraspasos();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_avisos WHERE Tipo = 3"), 4);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_Traspasos WHERE Aviso = 1"), 2);
    const QString html =
        ValorComplementaria("SELECT Mensaje FROM tbl_app_avisos WHERE Tipo = 3 AND Tag1 = '5' AND Usuario = 4").toString();
    EXPECT_TRUE(html.contains("La sucursal Centro &amp; Norte esta ENVIANDO un traspaso con ID: 5"));
    EXPECT_TRUE(html.contains("Tornillo &lt;M4&gt;"));
    // One quantity for each of the three lines of transfer 5.
    EXPECT_EQ(html.count("<strong>Cantidad:&nbsp;</strong>"), 3);
    // Tag1 holds the transfer's Id and Tag2 its type. For an outgoing transfer the sender shown is
    // the other branch, here the destination Sur.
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
    // 10 in stock plus the 5 that arrive.
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 1").toDouble(), 15);
    // The movement line carries the opposite sign of the stock change: goods that arrive are
    // stored as -5, and the 5 that leave with transfer 6 as +5 further down.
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
    // The message has to be announced to the script before the call that shows it.
    guion.expectMessage(QStringLiteral("El traspaso ya ha sido procesado, gracias!"));
    EXPECT_FALSE(products::AutorizarTraspaso(5));
    // A second acceptance that moved stock would give 20 here, and 6 movement lines instead of 3
    // below.
    EXPECT_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 1").toDouble(), 15);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexTraspasos").toInt(), 3);
}

// The stock message reaches the button's guard once both files have rolled back: while it is
// shown, another workstation can write them.
TEST_F(AutorizacionesTest, UnFalloDejaElTraspasoSinAceptarNiEscribir)
{
    // Only product 3 is blocked, so the other two lines of transfer 5 can be written. RAISE(ABORT)
    // undoes just the failing statement; the rest disappears only if the whole transaction is
    // rolled back.
    EnPrincipal("CREATE TRIGGER bloqueo BEFORE UPDATE OF Existencia ON tbl_app_productos WHEN OLD.Id = 3 "
                "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    DialogScript guion;
    bool libres = false;
    guion.expectMessage(QString::fromUtf8(MensajeErrorExistencias)).whileShown([&] {
        libres = OtraEstacionPuedeEscribir();
    });
    // The call goes through the guard, as from a button, so the failure ends in the message
    // expected above and does not leave the test as an exception.
    ui::guard(nullptr, [] { products::AutorizarTraspaso(5); });
    EXPECT_TRUE(libres);
    SinCambios();
}

// The points at which the companion database can make an acceptance fail: while writing the stock
// notice, while marking the transfer, or at the commit itself.
enum class TFallo { AvisoDeExistencias, MarcaDeAceptado, LectorAlConfirmar };

struct FalloDeLaComplementaria
{
    const char* caso;
    TFallo fallo;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the struct. It
// makes a failing case show its text instead of raw bytes.
void PrintTo(const FalloDeLaComplementaria& f, std::ostream* os)
{
    *os << f.caso;
}

const FalloDeLaComplementaria Fallos[] = {
    {"el aviso de existencias no se puede escribir", TFallo::AvisoDeExistencias},
    {"la marca de aceptado no se puede escribir", TFallo::MarcaDeAceptado},
    // Another program reading the companion file when the document commits: the commit cannot
    // take that file once it holds the main one.
    {"un lector tiene tomada la complementaria al confirmar", TFallo::LectorAlConfirmar},
};

class FallosDeLaComplementaria : public AutorizacionesTest, public ::testing::WithParamInterface<FalloDeLaComplementaria>
{
protected:
    // Sets up the failure of the current case with true and removes it with false. Both triggers
    // can share a name because a run creates only the one of its own case.
    void Provocar(bool activo)
    {
        switch (GetParam().fallo) {
        case TFallo::AvisoDeExistencias:
            EnComplementaria(activo ? "CREATE TRIGGER bloqueo BEFORE INSERT ON tbl_app_AvisosInventarios "
                                      "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"
                                    : "DROP TRIGGER bloqueo");
            break;
        case TFallo::MarcaDeAceptado:
            EnComplementaria(activo ? "CREATE TRIGGER bloqueo BEFORE UPDATE OF Aceptado ON Tbl_App_Traspasos "
                                      "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"
                                    : "DROP TRIGGER bloqueo");
            break;
        case TFallo::LectorAlConfirmar:
            LectorDeLaComplementaria(activo);
            break;
        }
    }
};

// The companion database's part of the document fails: the stock, the header, the lines and the
// counter of the main database stay as they were, and the transfer can be accepted later, once.
TEST_P(FallosDeLaComplementaria, NoCambianNingunaDeLasDosBases)
{
    // Transfer 6 takes 5 of product 2 out of warehouse 2: below the minimum, a stock notice.
    EnPrincipal("UPDATE tbl_app_productos SET Minimo = 100 WHERE Id = 2");
    // A notice for each product makes the acceptance write to tbl_app_AvisosInventarios, the table
    // that the first case blocks.
    AvisosInventarios("1", "1", "1", "Por cada producto", {1});
    Provocar(true);
    // There is no guard here, so the database error reaches the test itself.
    EXPECT_THROW(products::AutorizarTraspaso(6), db::DbError);
    // Removed before the checks, since the second acceptance below needs the companion database
    // writable again.
    Provocar(false);
    SinCambios();
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_existencias WHERE Producto = 2 AND Almacen = 2").toDouble(), 8);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_AvisosInventarios"), 0);

    // If the failed attempt had kept its deduction, warehouse 2 would go from 3 to -2 here; if it
    // had kept its notice, there would be two.
    ASSERT_TRUE(products::AutorizarTraspaso(6));
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_existencias WHERE Producto = 2 AND Almacen = 2").toDouble(), 3);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_AvisosInventarios WHERE Producto = 2"), 1);
}

INSTANTIATE_TEST_SUITE_P(Casos, FallosDeLaComplementaria, ::testing::ValuesIn(Fallos));

TEST_F(AutorizacionesTest, CompraAlAlmacenTres)
{
    // Purchase 9 brings 4 pieces of product 1 to warehouse 3, where this fixture inserts no stock
    // for it, so the balance expected below is exactly those 4.
    EnComplementaria("INSERT INTO Tbl_App_Compras (Id, Aviso, Aceptado, SucDestino, AlmDestino) VALUES (9, 0, 0, 'Aquí', 3)");
    EnComplementaria("INSERT INTO Tbl_App_ComprasDetalle (Compra, Producto, Cantidad) VALUES (9, 1, 4)");
    // Purchases are announced under notice type 4, transfers under type 3, and each type has its
    // own subscribers.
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
