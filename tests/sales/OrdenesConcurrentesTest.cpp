// Work orders written by several workstations at once and by one that dies at random moments:
// an order is charged by one sale only, an assignment lands whole with its stock, and no order
// number is taken twice.

#include "products/ProductosFixture.h"

#include "core/Conexiones.h"
#include "customers/GuardadoOrdenDeTrabajo.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "sales/GuardadoAsignacionOrden.h"
#include "sales/GuardadoVenta.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace zant::test {
namespace {

constexpr int Productos = 5;
constexpr int ExistenciaInicial = 100000;
constexpr int OrdenCobrada = 7;
constexpr int OrdenAbierta = 8;
// Rounds of start and kill; more than half of them must really end in a kill for the test to
// count.
constexpr int Interrupciones = 50;
constexpr int OrdenesPorEstacion = 200;

// The child: charges the finished order once; "guardada" or "rechazada" to the parent.
ZANT_CHILD_MODE(CobrarOrden)
{
    // The first two arguments are the temporary folder and the test server, in the order
    // Argumentos puts them.
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    sales::TVenta v;
    // Two units at 10 make the 20 that is both the total and the cash paid, and take 2 from the
    // stock of product 1.
    v.Lineas.append({QStringLiteral("1"), QStringLiteral("Producto 1"), 2, 10, 0, 0});
    v.Total = 20;
    v.Pagos = {{sales::TMetodoPago::ZTEfectivo, QStringLiteral("20"), {}}};
    v.OrdenId = OrdenCobrada;
    tellParent("listo");
    // Only a Refusal is reported as "rechazada". Any other exception sends neither word, and the
    // parent's counts then fail.
    try {
        sales::GuardadoVenta(1).Guardar(v);
        tellParent("guardada");
    } catch (const text::Refusal&) {
        tellParent("rechazada");
    }
    return 0;
}

// The child: assigns 10-line grids to the open order without end (stock taken at assignment).
ZANT_CHILD_MODE(AsignarOrdenes)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    estacion.sesion.ConfDescontarOrden = QStringLiteral("1");
    // Seeded with the process id, so that successive children do not all assign the same grids.
    std::mt19937 azar(unsigned(QCoreApplication::applicationPid()));
    tellParent("listo");
    for (;;) {
        sales::TAsignacionDeOrden a{OrdenAbierta, {}, 0, 16, 0, true};
        for (int l = 0; l < 10; ++l) {
            // Products 1 to 5, and below quantities 1 to 4. With ten lines and five products some
            // product must repeat within a grid, so its stock has to drop by the sum of its lines.
            const int producto = 1 + int(azar() % Productos);
            a.Lineas.append({QString::number(producto), QStringLiteral("Producto"), double(1 + azar() % 4), 10, 0, 0});
        }
        sales::GuardadoAsignacionOrden().Guardar(a);
        // Sent only once Guardar has returned, so this word stands for a grid that was stored
        // whole.
        tellParent("asignada");
    }
}

// The child: creates `cuantas` orders (argument 2).
ZANT_CHILD_MODE(CrearOrdenes)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    // A missing or unreadable argument turns into 0, and the child would then create nothing.
    const int cuantas = arguments.value(2).toInt();
    const customers::GuardadoOrdenDeTrabajo guardado(1);
    for (int i = 0; i < cuantas; ++i)
        guardado.Nueva();
    tellParent("creadas");
    return 0;
}

// The data the child processes share: stocked products, a finished order that is not charged (Nota
// 0) and an open one.
class OrdenesConcurrentesTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip in the base set-up returns only from that function, so it has to be asked about
        // again before the database is touched.
        if (IsSkipped())
            return; // no test server in this run
        for (int p = 1; p <= Productos; ++p)
            Producto(p, {{"Nombre", QStringLiteral("Producto %1").arg(p)}, {"Existencia", ExistenciaInicial}});
        EnPrincipal("INSERT INTO tbl_app_OrdenesDeTrabajo (Id, Fecha, FechaVencimiento, Status, Nota) VALUES "
                    "(:c, now(), now(), 'Terminada', 0), (:a, now(), now(), 'Abierta', 0)",
                    {{"c", OrdenCobrada}, {"a", OrdenAbierta}});
        EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 100 WHERE Id = 14");
    }

    // The arguments common to all children, with any extra ones after them, so extras start at
    // index 2.
    QStringList Argumentos(const QStringList& mas = {}) const
    {
        return QStringList{carpeta.path(), servidorDePrueba()} + mas;
    }
};

TEST_F(OrdenesConcurrentesTest, DosCajasCobranLaMismaOrdenYSoloUnaLaGuarda)
{
    std::vector<std::unique_ptr<QProcess>> cajas;
    // Both tills are started before either is waited for; waiting inside this loop would run them
    // one after the other and there would be no contest.
    for (int c = 0; c < 2; ++c) {
        cajas.push_back(std::make_unique<QProcess>());
        startChild(*cajas.back(), "CobrarOrden", Argumentos());
        ASSERT_TRUE(cajas.back()->waitForStarted(10000));
    }
    // Which till wins is not fixed, so the outputs are joined and the words counted. Both must
    // exit with 0, since a refusal is an expected end.
    QByteArray salidas;
    for (const auto& caja : cajas) {
        ASSERT_TRUE(caja->waitForFinished(60000));
        EXPECT_EQ(caja->exitCode(), 0) << caja->readAllStandardError().toStdString();
        salidas += caja->readAllStandardOutput();
    }
    EXPECT_EQ(salidas.count("guardada"), 1);
    EXPECT_EQ(salidas.count("rechazada"), 1);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldos").toInt(), 1);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardex").toInt(), 1);
    // The order must point to the one sale stored, not to a number the refused till had in hand.
    EXPECT_EQ(ValorPrincipal("SELECT Nota FROM tbl_app_OrdenesDeTrabajo WHERE Id = :o", {{"o", OrdenCobrada}}).toInt(),
              ValorPrincipal("SELECT Id FROM tbl_app_saldos").toInt());
    // The refused till must not use up a note number either.
    EXPECT_EQ(ValorPrincipal("SELECT Notas FROM tbl_app_consecutivos").toInt(), 2) << "one number taken";
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 1").toDouble(),
                     ExistenciaInicial - 2);
}

TEST_F(OrdenesConcurrentesTest, UnaAsignacionInterrumpidaNoDejaConceptosSinSuExistencia)
{
    // A fixed seed repeats the same choices and delays on each run; how far the child gets in that
    // time still varies.
    std::mt19937 azar(2038);
    int interrumpidas = 0;
    // The database is carried from round to round, so the loop stops at the first failure instead
    // of reporting the same damage again.
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "AsignarOrdenes", Argumentos());
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // The child's "listo" counts as a line. With 1 the kill falls around the first grid; with
        // 2 one grid has been stored before it.
        const int lineas = 1 + int(azar() % 2);
        int leidas = 0;
        // The outer loop waits for output and the inner one takes the complete lines. A child that
        // says nothing for 10 seconds, or ends, stops the wait.
        while (leidas < lineas && hijo.waitForReadyRead(10000))
            while (leidas < lineas && hijo.canReadLine()) {
                hijo.readLine();
                ++leidas;
            }
        // Up to 15 ms more, so that the kill lands at different points of a grid being saved.
        QThread::usleep(azar() % 15000);
        hijo.kill();
        ASSERT_TRUE(hijo.waitForFinished(10000));
        interrumpidas += hijo.exitStatus() == QProcess::CrashExit ? 1 : 0;
        if (!testsOnServer()) {
            EXPECT_EQ(db::scalar(core::Conexion(core::CnnPrincipal), QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
        }
        // Grids have 10 lines and the count covers all rounds so far, so a remainder means that
        // part of a grid was kept.
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_OrdenesDeTrabajo_Conceptos").toInt() % 10, 0)
            << "whole grids only";
        // Stock and assigned lines must agree after each kill: with 7 units of a product assigned
        // so far, 99993 must be left. COALESCE gives 0 for a product not assigned yet, where SUM
        // alone gives NULL.
        for (int p = 1; p <= Productos; ++p)
            EXPECT_DOUBLE_EQ(
                ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = :p", {{"p", p}}).toDouble(),
                ExistenciaInicial
                    - ValorPrincipal("SELECT COALESCE(SUM(Cantidad), 0) FROM tbl_app_OrdenesDeTrabajo_Conceptos "
                                     "WHERE Codigo = :c",
                                     {{"c", QString::number(p)}})
                          .toDouble())
                << "producto " << p;
    }
    // Without this the test could pass with children that ended by themselves and were never
    // interrupted.
    EXPECT_GT(interrumpidas, Interrupciones / 2);
}

TEST_F(OrdenesConcurrentesTest, DosEstacionesCreanOrdenesSinRepetirNumero)
{
    std::vector<std::unique_ptr<QProcess>> estaciones;
    // As with the tills, both stations run before the first wait, so that they ask for numbers at
    // the same time.
    for (int e = 0; e < 2; ++e) {
        estaciones.push_back(std::make_unique<QProcess>());
        startChild(*estaciones.back(), "CrearOrdenes", Argumentos({QString::number(OrdenesPorEstacion)}));
        ASSERT_TRUE(estaciones.back()->waitForStarted(10000));
    }
    for (const auto& estacion : estaciones) {
        ASSERT_TRUE(estacion->waitForFinished(120000));
        EXPECT_EQ(estacion->exitCode(), 0) << estacion->readAllStandardError().toStdString();
    }
    // Two stations with 200 orders each must give 400 different Ids; a number taken by both would
    // leave fewer. The two orders of the set-up are left out.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(DISTINCT Id) FROM tbl_app_OrdenesDeTrabajo WHERE Id NOT IN (:c, :a)",
                             {{"c", OrdenCobrada}, {"a", OrdenAbierta}})
                  .toInt(),
              2 * OrdenesPorEstacion);
}

} // namespace
} // namespace zant::test
