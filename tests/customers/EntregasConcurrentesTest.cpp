// Deliveries accepted by a workstation that dies at random moments, and by two at once from the
// same pending goods: a delivery lands whole or not at all, the pending quantities always match
// what was delivered, the stock moved by exactly that, and no goods or numbers are given twice.

#include "products/ProductosFixture.h"

#include "core/Conexiones.h"
#include "customers/GuardadoEntrega.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>
#include <QThread>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace zant::test {
namespace {

constexpr double Pendiente = 1000000;
// Twice the pending quantity, so stock and pending differ and a mix-up between them would show.
constexpr double ExistenciaInicial = 2000000;
constexpr int Interrupciones = 50;
constexpr int Productos = 3;

// Delivers one unit of each of the three lines of note 1 without end, a line to the parent each time.
ZANT_CHILD_MODE(EntregarSinFin)
{
    // The arguments arrive in the order Argumentos gives them: the folder and then the server.
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    const customers::GuardadoEntrega guardado(1, true);
    // This line counts as the first of those the parent waits for, so a child may be killed before
    // finishing any delivery.
    tellParent("listo");
    for (;;) {
        try {
            // Three lines in one save: a delivery cut in half would leave a header with fewer than
            // three records, which Revisar looks for.
            guardado.Guardar({{1, 1}, {2, 1}, {3, 1}});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            // Returning is a normal exit, so the parent does not count this child as interrupted.
            return 2;
        }
        tellParent("entregada");
    }
}

// Delivers one unit of line 4 at a time until the pending goods run out; prints how many.
ZANT_CHILD_MODE(EntregarHastaAgotar)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    const customers::GuardadoEntrega guardado(1, true);
    int entregas = 0;
    for (;;) {
        try {
            guardado.Guardar({{4, 1}});
            // Reached only when Guardar returns without throwing, so refused attempts are not
            // counted.
            ++entregas;
        } catch (const text::Refusal&) {
            // A refusal is the expected end, when less than one unit is pending; other exceptions
            // end the child with code 2.
            break;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
    }
    // The total is the only thing this child prints, so the parent can turn its whole output into
    // a number.
    tellParent(QByteArray::number(entregas).constData());
    return 0;
}

class EntregasConcurrentesTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so without this return the inserts
        // would still run.
        if (IsSkipped())
            return;
        // One product more than Productos: number 4 belongs to the line that the two windows
        // compete for.
        for (int p = 1; p <= Productos + 1; ++p)
            Producto(p, {{"Nombre", QStringLiteral("Producto %1").arg(p)}, {"Existencia", ExistenciaInicial}});
        EnPrincipal("INSERT INTO tbl_app_saldos (Id, Cliente, Total, Fecha) VALUES (1, 0, 0, '2026-12-16 10:00:00'), "
                    "(2, 0, 0, '2026-12-16 10:00:00')");
        for (int l = 1; l <= Productos; ++l)
            EnPrincipal("INSERT INTO tbl_app_kardex (Id, Saldo, Codigo, Nombre, Cantidad, PendientesEntrega, Precio, "
                        "Almacen) VALUES (:l, 1, :l, 'Producto', :c, :c, 10, 0)",
                        {{"l", l}, {"c", Pendiente}});
        EnPrincipal("INSERT INTO tbl_app_kardex (Id, Saldo, Codigo, Nombre, Cantidad, PendientesEntrega, Precio, Almacen) "
                    "VALUES (4, 2, 4, 'Producto 4', 100, 100, 10, 0)");
    }

    QStringList Argumentos() const { return {carpeta.path(), servidorDePrueba()}; }

    // Compares tables that one save must change together. It assumes all the deliveries are of
    // three lines from note 1 and took goods from stock, so it suits only the interruption test.
    void Revisar()
    {
        if (!testsOnServer()) {
            EXPECT_EQ(db::scalar(core::Conexion(core::CnnPrincipal), QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
        }
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_SaldosEntregaMercancia s WHERE "
                                 "(SELECT COUNT(*) FROM Tbl_App_KardexEntregaMercancia k WHERE k.Saldo = s.Id) <> 3")
                      .toInt(),
                  0)
            << "every delivery has its three lines";
        const int entregas = ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_SaldosEntregaMercancia").toInt();
        // The counter holds the next number: after 10 deliveries it must be 11. A higher value
        // would mean an interrupted save used up a number.
        EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 22").toInt(), entregas + 1);
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(DISTINCT Id) FROM Tbl_App_SaldosEntregaMercancia").toInt(), entregas);
        for (int l = 1; l <= Productos; ++l) {
            // SUM over no rows gives NULL, which COALESCE turns into 0 for the rounds before any
            // delivery lands.
            const double entregado = ValorPrincipal("SELECT COALESCE(SUM(Cantidad), 0) FROM Tbl_App_KardexEntregaMercancia "
                                                    "WHERE KardexId = :l",
                                                    {{"l", l}})
                                         .toDouble();
            // Cantidad keeps what was sold, so its difference from the pending quantity is what
            // left: 1000000 less 999990 must match 10 delivered.
            EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cantidad - PendientesEntrega FROM tbl_app_kardex WHERE Id = :l",
                                            {{"l", l}})
                                 .toDouble(),
                             entregado)
                << "line " << l;
            EXPECT_DOUBLE_EQ(
                ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = :p", {{"p", l}}).toDouble(),
                ExistenciaInicial - entregado)
                << "product " << l;
        }
    }
};

TEST_F(EntregasConcurrentesTest, UnaEntregaInterrumpidaNoDejaNadaOQuedaCompleta)
{
    // A fixed seed repeats the same waits on every run, though the point where the kill lands
    // still depends on timing.
    std::mt19937 azar(2026);
    int interrumpidas = 0;
    // Stops at the first failing round, leaving the database as that interruption left it.
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "EntregarSinFin", Argumentos());
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // From 1 to 3 lines: with 1 only the start notice is awaited, with 3 two deliveries have
        // finished.
        const int avisos = 1 + int(azar() % 3);
        int leidas = 0;
        while (leidas < avisos && hijo.waitForReadyRead(10000))
            while (leidas < avisos && hijo.canReadLine()) {
                hijo.readLine();
                ++leidas;
            }
        // Up to 15 ms more, so that the kill falls at different points of a save.
        QThread::usleep(azar() % 15000);
        hijo.kill();
        // The child must be gone before the tables are read, or it could still be changing them.
        ASSERT_TRUE(hijo.waitForFinished(10000));
        interrumpidas += hijo.exitStatus() == QProcess::CrashExit ? 1 : 0;
        // The database is kept between rounds, so each check also covers what earlier
        // interruptions left.
        Revisar();
    }
    // More than 25 of the 50 children must have died by the kill; otherwise the test would pass
    // without having tested interruptions.
    EXPECT_GT(interrumpidas, Interrupciones / 2);
    EXPECT_GT(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_SaldosEntregaMercancia").toInt(), 0);
}

TEST_F(EntregasConcurrentesTest, DosVentanasNoEntreganLaMismaMercanciaDosVeces)
{
    std::vector<std::unique_ptr<QProcess>> cajas;
    // Both children are started before either is waited for, so that they deliver at the same
    // time.
    for (int i = 0; i < 2; ++i) {
        cajas.push_back(std::make_unique<QProcess>());
        startChild(*cajas.back(), "EntregarHastaAgotar", Argumentos());
        ASSERT_TRUE(cajas.back()->waitForStarted(10000));
    }
    int entregadas = 0;
    for (const auto& caja : cajas) {
        ASSERT_TRUE(caja->waitForFinished(300000));
        EXPECT_EQ(caja->exitCode(), 0) << caja->readAllStandardError().toStdString();
        entregadas += caja->readAllStandardOutput().trimmed().toInt();
    }
    EXPECT_EQ(entregadas, 100);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT PendientesEntrega FROM tbl_app_kardex WHERE Id = 4").toDouble(), 0);
    // Each delivery took one unit, so there must be 100 different numbers.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(DISTINCT Id) FROM Tbl_App_SaldosEntregaMercancia").toInt(), 100);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 4").toDouble(),
                     ExistenciaInicial - 100);
}

// The stock of a delivery follows what the sale left to it: with ConfDescontarPendiente "1" the
// sale kept the goods in stock and the delivery takes them out; with "0" the sale took them.
TEST_F(EntregasConcurrentesTest, ElInventarioSaleConLaEntregaSoloSiLaVentaLaDejoPendiente)
{
    EnPrincipal("INSERT INTO tbl_app_kardex (Id, Saldo, Codigo, Nombre, Cantidad, PendientesEntrega, Precio, Almacen) "
                "VALUES (5, 2, 4, 'Devolución', 4, 4, -10, 0)");
    // With false both stocks stay at 2000000; with true, product 1 drops by 2 and product 4 rises
    // by 1.
    struct Caso
    {
        bool descontar;
        double producto1, producto4;
    } casos[] = {{false, ExistenciaInicial, ExistenciaInicial}, {true, ExistenciaInicial - 2, ExistenciaInicial + 1}};
    // The cases share the database: the first leaves the stock untouched, so the second also
    // starts from the initial amount.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descontar ? "ConfDescontarPendiente 1" : "ConfDescontarPendiente 0");
        // The same line twice in one save, so the stock must fall by the sum of both rows and not
        // by one.
        customers::GuardadoEntrega(1, caso.descontar).Guardar({{1, 1}, {1, 1}});
        customers::GuardadoEntrega(1, caso.descontar).Guardar({{5, 1}});
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 1").toDouble(), caso.producto1);
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 4").toDouble(), caso.producto4)
            << "a negative-price line goes back into stock";
    }
}

} // namespace
} // namespace zant::test
