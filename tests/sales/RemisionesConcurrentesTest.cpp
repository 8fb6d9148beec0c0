// Delivery notes replaced and transfers sent by workstations that die at random moments, and by
// two tills at once while a third accepts incoming transfers on the same counter: a note always
// has its old lines or its new ones, a transfer lands whole or not at all, no number is taken
// twice and the stock is exact.

#include "products/ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "products/GuardadoAutorizacion.h"
#include "sales/GuardadoRemision.h"
#include "sales/GuardadoTraspaso.h"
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
namespace remisiones_concurrentes_test {

constexpr int Productos = 6;
constexpr int ProductoEntrante = 20; // only the accepted transfers bring it
constexpr double ExistenciaInicial = 1000000;
constexpr int Interrupciones = 100;
constexpr int DocumentosPorCaja = 60;
constexpr int Entrantes = 60;
// The first note saved in an empty database must get this number; the test asserts it before any
// child starts.
constexpr int NotaReemplazada = 1;

sales::TLineaVenta Linea(int producto, double cantidad)
{
    return {QString::number(producto), QStringLiteral("Producto %1").arg(producto), cantidad, 10, 0, 0};
}

// The two versions of the replaced note: 3 lines or 5.
sales::TRemision Version(bool larga)
{
    sales::TRemision r;
    for (int l = 1; l <= (larga ? 5 : 3); ++l)
        r.Lineas.append(Linea(l, larga ? 2 : 1));
    // The total follows the number of lines and ignores the quantities: 30 or 50. That lets a
    // check tell whether header and lines come from the same version.
    r.Total = 10 * r.Lineas.size();
    r.Reemplaza = NotaReemplazada;
    return r;
}

// Four consecutive products out of six, so none repeats within a transfer, with quantities from 1
// to 3. Seed 4 gives products 5, 6, 1 and 2 with quantities 2, 3, 1 and 2. The same seed gives the
// same transfer.
sales::TTraspaso Traspaso(unsigned semilla)
{
    sales::TTraspaso t;
    t.Sucursal = 1;
    for (int l = 0; l < 4; ++l) {
        const int producto = 1 + int((semilla + unsigned(l)) % Productos);
        t.Lineas.append({QString::number(producto), QStringLiteral("Producto %1").arg(producto),
                         double(1 + (semilla + unsigned(l)) % 3), 10, 11.6});
    }
    return t;
}

// Replaces the note without end, one line to the parent after each save.
ZANT_CHILD_MODE(ReemplazarRemision)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    const sales::GuardadoRemision guardado(1);
    tellParent("listo");
    // Starts with the long version and alternates, so each save changes the number of lines from
    // the child's previous one. Only a kill or a failed save ends the loop.
    for (bool larga = true;; larga = !larga) {
        try {
            guardado.Guardar(Version(larga));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            // A failed save ends as a normal exit, so the parent does not count it as an
            // interruption.
            return 2;
        }
        // Sent once the save has returned, so each of these lines stands for a completed save.
        tellParent("guardada");
    }
}

// Sends transfers without end.
ZANT_CHILD_MODE(EnviarTraspasos)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    const sales::GuardadoTraspaso guardado(1);
    std::mt19937 azar(unsigned(QCoreApplication::applicationPid()));
    tellParent("listo");
    for (;;) {
        try {
            guardado.Guardar(Traspaso(azar()));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
        tellParent("guardado");
    }
}

// A till: DocumentosPorCaja new delivery notes and as many transfers, one after the other.
ZANT_CHILD_MODE(CajaDeEnvios)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    // Two of these run at once; seeding from the process id gives each till its own sequence of
    // transfers.
    std::mt19937 azar(unsigned(QCoreApplication::applicationPid()));
    try {
        for (int i = 0; i < DocumentosPorCaja; ++i) {
            sales::TRemision r;
            r.Lineas = {Linea(1, 1), Linea(2, 1)};
            r.Total = 20;
            sales::GuardadoRemision(1).Guardar(r);
            sales::GuardadoTraspaso(1).Guardar(Traspaso(azar()));
            tellParent("guardados");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}

// Accepts the incoming transfers 1 .. Entrantes on the same counter.
ZANT_CHILD_MODE(AceptarEntrantes)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    try {
        // A transfer that is not accepted stops neither the loop nor the process. The parent
        // notices it in the final count of transfers and in the stock of the incoming product.
        for (int id = 1; id <= Entrantes; ++id)
            if (products::GuardadoAutorizacion(1).Traspaso(id))
                tellParent("aceptado");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 0;
}

class RemisionesConcurrentesTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip inside the base SetUp only returns from that function, so without this check the
        // inserts below would still run.
        if (IsSkipped())
            return; // no test server in this run
        for (int p = 1; p <= Productos; ++p)
            Producto(p, {{"Nombre", QStringLiteral("Producto %1").arg(p)}, {"Existencia", ExistenciaInicial}, {"Grabable", 0}});
        // Starts at 0, so its final stock is exactly what the accepted transfers brought.
        Producto(ProductoEntrante, {{"Nombre", "Entrante"}, {"Existencia", 0}, {"Grabable", 0}});
        // The branch that every transfer built by Traspaso is sent to.
        EnPrincipal("INSERT INTO tbl_App_Sucursales (Id, Sucursal) VALUES (1, 'Sucursal Norte')");
    }

    QStringList Argumentos() const { return {carpeta.path(), servidorDePrueba()}; }

    static void Matar(QProcess& hijo, std::mt19937& azar, int avisos)
    {
        // ASSERT_TRUE leaves only this function, not the test that called it; the HasFailure check
        // in the loops is what stops further rounds.
        ASSERT_TRUE(killAfterLines(hijo, avisos, int(azar() % 15000)));
    }

    // Every transfer has its four lines, the counter follows the transfers and the stock is what
    // they took (and what the accepted ones brought). The number of transfers.
    int RevisarTraspasos()
    {
        if (!testsOnServer()) {
            EXPECT_EQ(db::scalar(core::Conexion(core::CnnPrincipal), QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
        }
        const int traspasos = ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldosTraspasos").toInt();
        // Only the transfers sent to branch 1 have four lines. The accepted ones are in the same
        // table with one line each, so the filter keeps them out.
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldosTraspasos s WHERE Cliente = 1 AND "
                                 "(SELECT COUNT(*) FROM tbl_app_kardexTraspasos k WHERE k.Saldo = s.Id) <> 4")
                      .toInt(),
                  0);
        // The counter holds the next free number, one past the transfers saved.
        EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 26").toInt(), traspasos + 1);
        // Highest number equal to the row count: an interrupted transfer must not use up a number.
        // COALESCE gives 0 while the table is still empty.
        EXPECT_EQ(ValorPrincipal("SELECT COALESCE(MAX(Id), 0) FROM tbl_app_saldosTraspasos").toInt(), traspasos) << "no gap";
        // Stock must equal the start minus the lines on record, so a line without its stock
        // movement, or the reverse, shows up here. Accepted transfers bring only product 20,
        // outside this range.
        for (int p = 1; p <= Productos; ++p)
            EXPECT_DOUBLE_EQ(
                ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = :p", {{"p", p}}).toDouble(),
                ExistenciaInicial
                    - ValorPrincipal("SELECT COALESCE(SUM(Cantidad), 0) FROM tbl_app_kardexTraspasos WHERE Codigo = :p",
                                     {{"p", p}})
                          .toDouble())
                << "producto " << p;
        return traspasos;
    }
};

TEST_F(RemisionesConcurrentesTest, UnaRemisionReemplazadaSiempreTieneSusRenglonesViejosOLosNuevos)
{
    sales::TRemision primera = Version(false);
    // Version points at note 1, which does not exist yet; 0 saves this one as a new note.
    primera.Reemplaza = 0;
    ASSERT_EQ(sales::GuardadoRemision(1).Guardar(primera), NotaReemplazada);
    std::mt19937 azar(2027);
    int interrumpidas = 0;
    // Rounds share one database, so each child starts from what the previous one left. The first
    // failure ends the loop and leaves that state as the last one checked.
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "ReemplazarRemision", Argumentos());
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // Waits for 1 to 3 lines, the first being "listo", so the kill can fall in the child's
        // first save or after one or two completed ones.
        Matar(hijo, azar, 1 + int(azar() % 3));
        interrumpidas += hijo.exitStatus() == QProcess::CrashExit ? 1 : 0;
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldosremisiones WHERE Id = 1 AND Activa = 1").toInt(), 1);
        const int lineas = ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexremisiones WHERE Saldo = 1").toInt();
        EXPECT_TRUE(lineas == 3 || lineas == 5) << lineas;
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Total FROM tbl_app_saldosremisiones WHERE Id = 1").toDouble(), 10 * lineas);
        // Replacing must not leave lines under any other note number.
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexremisiones WHERE Saldo <> 1").toInt(), 0);
    }
    // Most rounds must really have ended in a kill; otherwise the checks would pass without
    // testing interruptions.
    EXPECT_GT(interrumpidas, Interrupciones / 2);
}

TEST_F(RemisionesConcurrentesTest, UnTraspasoInterrumpidoNoDejaNadaOQuedaCompleto)
{
    std::mt19937 azar(2028);
    int interrumpidas = 0;
    int traspasos = 0;
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "EnviarTraspasos", Argumentos());
        ASSERT_TRUE(hijo.waitForStarted(10000));
        Matar(hijo, azar, 1 + int(azar() % 3));
        interrumpidas += hijo.exitStatus() == QProcess::CrashExit ? 1 : 0;
        // The count grows from round to round, so after the loop it covers all the children.
        traspasos = RevisarTraspasos();
    }
    EXPECT_GT(interrumpidas, Interrupciones / 2);
    // Without a single completed transfer, the checks on lines and stock would pass with nothing
    // to compare.
    EXPECT_GT(traspasos, 0);
}

TEST_F(RemisionesConcurrentesTest, DosCajasYUnaAceptacionALaVezNoRepitenNumeros)
{
    // Numbers 1 to 60 match the range the accepting process goes through, each with 2 units of the
    // incoming product.
    for (int id = 1; id <= Entrantes; ++id) {
        EnComplementaria("INSERT INTO Tbl_App_Traspasos (Id, Aviso, Aceptado, SucOrigen, SucDestino, AlmOrigen, AlmDestino, "
                         "Tipo) VALUES (:id, 1, 0, 'Sucursal Sur', 'Matriz', 0, 0, 'E')",
                         {{"id", id}});
        EnComplementaria("INSERT INTO Tbl_App_TraspasosDetalle (Traspaso, Producto, Cantidad) VALUES (:id, :p, 2)",
                         {{"id", id}, {"p", ProductoEntrante}});
    }
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (const char* modo : {"CajaDeEnvios", "CajaDeEnvios", "AceptarEntrantes"}) {
        procesos.push_back(std::make_unique<QProcess>());
        startChild(*procesos.back(), modo, Argumentos());
        ASSERT_TRUE(procesos.back()->waitForStarted(10000));
    }
    // Waiting begins only after all three have started, so they work at the same time.
    for (const auto& caja : procesos) {
        ASSERT_TRUE(caja->waitForFinished(300000));
        EXPECT_EQ(caja->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(caja->exitCode(), 0) << caja->readAllStandardError().toStdString();
    }
    // Sent and accepted transfers share one numbering: 2 * 60 + 60 = 180, with no gap or repeat.
    EXPECT_EQ(RevisarTraspasos(), 2 * DocumentosPorCaja + Entrantes);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldosremisiones").toInt(), 2 * DocumentosPorCaja);
    // Next free number after the 120 notes of both tills.
    EXPECT_EQ(ValorPrincipal("SELECT Remisiones FROM tbl_app_consecutivos").toInt(), 2 * DocumentosPorCaja + 1);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = :p", {{"p", ProductoEntrante}})
                         .toDouble(),
                     2.0 * Entrantes);
}

} // namespace remisiones_concurrentes_test
} // namespace zant::test
