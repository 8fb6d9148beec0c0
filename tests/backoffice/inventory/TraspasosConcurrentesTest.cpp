// Transfers between warehouses saved by a workstation that dies at random moments, and by two
// workstations after the same last units: each transfer lands whole with both sides of its stock
// or not at all, no number is taken twice, and the origin never gives more than it holds.

#include "products/ProductosFixture.h"

#include "backoffice/inventory/GuardadoTraspasoAlmacenes.h"
#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>

#include <memory>
#include <random>
#include <vector>

namespace zant::test {
namespace traspasos_concurrentes_test {

// The SQL in the checks writes 500, 1000000 and 2 as literals for `Lineas`, `ExistenciaInicial`
// and `Bodega`, so a change to these constants must be made there too.
constexpr int Lineas = 500;
constexpr int ExistenciaInicial = 1000000;
constexpr int Interrupciones = 100;
constexpr int Bodega = 2;
constexpr int X = 1;
constexpr int Disputas = 8;

// The child: moves one unit of every product from the principal warehouse to Bodega, transfer
// after transfer, until it is killed; "guardado" to the parent after each.
ZANT_CHILD_MODE(GuardarTraspasos)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    // The empty first side is the principal warehouse as origin, and the second is the
    // destination. The lines are added below.
    backoffice::TTraspasoAlmacenes traspaso{{}, {Bodega, QStringLiteral("Bodega")}, {}};
    for (int p = 1; p <= Lineas; ++p)
        traspaso.Lineas << backoffice::TLineaDeTraspaso{p, QStringLiteral("Producto"), 1};
    tellParent("listo");
    // There is no way out of this loop: the process ends when the parent kills it, so a kill can
    // land at any point of a save.
    for (;;) {
        backoffice::GuardarTraspasoAlmacenes(traspaso, 1);
        tellParent("guardado");
    }
}

// The child: the 5 units of X out of Bodega into the principal warehouse, once; "movido" or
// "rechazado" to the parent.
ZANT_CHILD_MODE(LlevarseLoUltimo)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    // Here the sides are the other way round: Bodega gives and the empty side, the principal
    // warehouse, receives. Five units are all Bodega holds, so a second transfer can't be filled.
    const auto guardado = backoffice::GuardarTraspasoAlmacenes(
        {{Bodega, QStringLiteral("Bodega")}, {}, {{X, QStringLiteral("X"), 5}}}, 1);
    // A positive number means the transfer was stored. Anything other than that or exactly one
    // refused line prints "raro", which neither of the parent's counts matches, so the test fails
    // and shows the output.
    tellParent(guardado.Numero > 0 ? "movido" : (guardado.Rechazos.size() == 1 ? "rechazado" : "raro"));
    return 0;
}

class TraspasosConcurrentesTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return;
        const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
        // Bodega starts without any stock rows, so whatever it holds later in the interruption
        // test came from the transfers.
        core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
            db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (2, 'Bodega')"));
            for (int p = 1; p <= Lineas; ++p)
                db::exec(cnn,
                         QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Existencia) VALUES (:id, 'Producto', :e)"),
                         {{QStringLiteral("id"), p}, {QStringLiteral("e"), ExistenciaInicial}});
        });
    }
    int Valor(const char* sql) { return ValorPrincipal(QString::fromUtf8(sql)).toInt(); }
    QStringList Argumentos() const { return {carpeta.path(), servidorDePrueba()}; }
};

TEST_F(TraspasosConcurrentesTest, UnTraspasoInterrumpidoQuedaEnteroONadaYSuNumeroNoSeRepite)
{
    std::mt19937 azar(2027);
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "GuardarTraspasos", Argumentos());
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // Ready, and sometimes a transfer saved already: then a moment within the next one.
        ASSERT_TRUE(killAfterLines(hijo, 1 + int(azar() % 2), int(azar() % 150000)));
        // Comes before the checks because a server may still be closing the session of a client
        // whose process is already dead.
        waitForOtherServerSessions();
        if (!testsOnServer()) {
            EXPECT_EQ(db::scalar(core::Conexion(core::CnnPrincipal), QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
        }
        // The inner count is 0 for a header without lines, so a lone header is caught as well as
        // one with, say, 320 of its 500 lines.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_SaldosTraspasosAlmacenes AS S "
                        "WHERE (SELECT COUNT(*) FROM tbl_app_kardextraspasosalmacenes AS K WHERE K.Saldo = S.Id) <> 500"),
                  0)
            << "a transfer stored in part";
        // The opposite case: lines whose header was never stored, which the query above can't see
        // because it starts from the headers.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardextraspasosalmacenes "
                        "WHERE Saldo NOT IN (SELECT Id FROM Tbl_App_SaldosTraspasosAlmacenes)"),
                  0);
        // The counter holds the next number to hand out. If the highest stored transfer is 12 it
        // must be at least 13, or the next save would take a number already in use. COALESCE gives
        // 0 while no transfer exists.
        EXPECT_GT(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 27"),
                  Valor("SELECT COALESCE(MAX(Id), 0) FROM Tbl_App_SaldosTraspasosAlmacenes"))
            << "the counter is past every stored number";
        // For each product, after 30 transfers: the principal warehouse must hold 1000000 - 30 =
        // 999970 and Bodega 30, the sum of its lines. The left joins keep products that have no
        // lines or no Bodega row, and COALESCE counts those as 0, so the check also holds before
        // the first transfer.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_productos AS P "
                        "LEFT JOIN (SELECT Codigo, SUM(Cantidad) AS Movido FROM tbl_app_kardextraspasosalmacenes "
                        "GROUP BY Codigo) AS K ON K.Codigo = P.Id "
                        "LEFT JOIN (SELECT Producto, SUM(Existencia) AS EnBodega FROM tbl_app_existencias "
                        "WHERE Almacen = 2 GROUP BY Producto) AS E ON E.Producto = P.Id "
                        "WHERE P.Existencia <> 1000000 - COALESCE(K.Movido, 0) OR COALESCE(K.Movido, 0) <> COALESCE(E.EnBodega, 0)"),
                  0)
            << "both sides of the stock agree with the transfer lines";
    }
    // Rules out an empty pass, since all the checks above also hold when nothing was ever stored.
    EXPECT_GT(Valor("SELECT COUNT(*) FROM Tbl_App_SaldosTraspasosAlmacenes"), 0) << "transfers were stored before the kills";
}

TEST_F(TraspasosConcurrentesTest, DosEstacionesPorLasUltimasCincoUnidadesSoloUnaSeLasLleva)
{
    for (int ronda = 1; ronda <= Disputas && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "disputa " << ronda);
        // Bodega is put back to exactly 5 units of X in each round. The principal warehouse is not
        // reset, so its gains add up for the final check.
        EnPrincipal("DELETE FROM tbl_app_existencias");
        EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (1, 2, 5)");
        std::vector<std::unique_ptr<QProcess>> estaciones;
        // Both stations must be running before the first is waited for, or they would not compete
        // for the units.
        for (int e = 0; e < 2; ++e) {
            estaciones.push_back(std::make_unique<QProcess>());
            startChild(*estaciones.back(), "LlevarseLoUltimo", Argumentos());
            ASSERT_TRUE(estaciones.back()->waitForStarted(10000));
        }
        QByteArray respuestas;
        for (const auto& estacion : estaciones) {
            ASSERT_TRUE(estacion->waitForFinished(60000));
            EXPECT_EQ(estacion->exitCode(), 0) << estacion->readAllStandardError().toStdString();
            respuestas += estacion->readAllStandardOutput();
        }
        // Either station may win, so the outputs are joined and only the totals count: one
        // "movido" and one "rechazado".
        EXPECT_EQ(respuestas.count("movido"), 1) << respuestas.toStdString();
        EXPECT_EQ(respuestas.count("rechazado"), 1) << respuestas.toStdString();
        // It must end at 0: two transfers both let through would have taken 10 units out of 5.
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_existencias WHERE Producto = 1 AND Almacen = 2").toDouble(), 0);
    }
    // One stored transfer per round makes 8, and the principal warehouse ends with 1000000 + 5 * 8
    // = 1000040 units of X.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_SaldosTraspasosAlmacenes"), Disputas);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 1").toDouble(),
                     ExistenciaInicial + 5 * Disputas);
}

} // namespace traspasos_concurrentes_test
} // namespace zant::test
