// Sales saved by workstations that die at random moments, and by two tills at once: every
// stored note is whole with its stock, and no number is taken twice.

#include "products/ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "sales/GuardadoVenta.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>
#include <random>

namespace zant::test {
namespace ventas_concurrentes_test {

constexpr int Productos = 12;
constexpr int ExistenciaInicial = 1000000;
constexpr int LineasPorVenta = 10;
constexpr int Interrupciones = 100;
constexpr int VentasPorCaja = 500;

// A 10-line cash sale; the quantities vary with `semilla` so that a lost or doubled line shows.
sales::TVenta Venta(unsigned semilla)
{
    sales::TVenta v;
    for (int l = 0; l < LineasPorVenta; ++l) {
        const int producto = 1 + int((semilla + unsigned(l) * 7) % Productos);
        const double cantidad = 1 + double((semilla / 3 + unsigned(l)) % 5);
        v.Lineas.append({QString::number(producto), QStringLiteral("Producto %1").arg(producto), cantidad, 10, 0, 0});
        v.Total += cantidad * 10;
    }
    v.Pagos = {{sales::TMetodoPago::ZTEfectivo, QString::number(v.Total), {}}};
    return v;
}

// The child: saves sales until it is told how many (argument 1; none = without end), one line to
// the parent after each.
// Argument 2: the test's server database in a run on the server.
ZANT_CHILD_MODE(GuardarVentas)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(2));
    estacion.sesion.ConfLimiteEfectivo = 1e12; // the running cash is part of every sale
    const int cuantas = arguments.value(1).toInt();
    std::mt19937 azar(unsigned(QCoreApplication::applicationPid()));
    const sales::GuardadoVenta guardado(1);
    tellParent("listo");
    for (int i = 0; cuantas == 0 || i < cuantas; ++i) {
        try {
            guardado.Guardar(Venta(azar()));
        } catch (const sales::EVentaNoGuardada& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.Mensaje()));
            return 2;
        }
        tellParent("guardada");
    }
    return 0;
}

class VentasConcurrentesTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        if (IsSkipped())
            return; // no test server in this run
        if (IsSkipped())
            return;
        for (int p = 1; p <= Productos; ++p)
            Producto(p, {{"Nombre", QStringLiteral("Producto %1").arg(p)}, {"Existencia", ExistenciaInicial}, {"Grabable", 0}});
    }

    // Every note has its ten lines, the stock is what the lines took, the counter follows the
    // notes and the running cash is their cash. The number of notes.
    int RevisarCoherencia()
    {
        // The files' own check; the server keeps its storage whole itself.
        for (const char* conexion : {core::CnnPrincipal, core::CnnComplementaria}) {
            if (!testsOnServer()) {
                EXPECT_EQ(db::scalar(core::Conexion(conexion), QStringLiteral("PRAGMA integrity_check")).toString(),
                          QStringLiteral("ok"));
            }
        }
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldos s WHERE (SELECT COUNT(*) FROM tbl_app_kardex k "
                                 "WHERE k.Saldo = s.Id) <> :n",
                                 {{"n", LineasPorVenta}})
                      .toInt(),
                  0);
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardex k WHERE NOT EXISTS "
                                 "(SELECT 1 FROM tbl_app_saldos s WHERE s.Id = k.Saldo)")
                      .toInt(),
                  0);
        for (int p = 1; p <= Productos; ++p)
            EXPECT_DOUBLE_EQ(
                ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = :p", {{"p", p}}).toDouble(),
                ExistenciaInicial
                    - ValorPrincipal("SELECT COALESCE(SUM(Cantidad), 0) FROM tbl_app_kardex WHERE Codigo = :p", {{"p", p}})
                          .toDouble())
                << "producto " << p;
        const int notas = ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldos").toInt();
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(DISTINCT Id) FROM tbl_app_saldos").toInt(), notas);
        EXPECT_EQ(ValorPrincipal("SELECT Notas FROM tbl_app_consecutivos").toInt(), notas + 1);
        EXPECT_EQ(ValorPrincipal("SELECT COALESCE(MAX(Id), 0) FROM tbl_app_saldos").toInt(), notas) << "no gap";
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT COALESCE(SUM(CantidadAcumulada), 0) FROM tbl_tmp_efectivoacumulado").toDouble(),
                         ValorPrincipal("SELECT COALESCE(SUM(EfectivoPagado), 0) FROM tbl_app_saldos").toDouble());
        return notas;
    }

    // The arguments of a child that saves `cuantas` sales (0: without end) on this test's databases.
    QStringList Argumentos(int cuantas) const
    {
        return {carpeta.path(), QString::number(cuantas), servidorDePrueba()};
    }

    // `cajas` tills save VentasPorCaja sales each at the same time: all land, each number once.
    void CajasALaVez(int cajas)
    {
        std::vector<std::unique_ptr<QProcess>> procesos;
        for (int c = 0; c < cajas; ++c) {
            procesos.push_back(std::make_unique<QProcess>());
            startChild(*procesos.back(), "GuardarVentas", Argumentos(VentasPorCaja));
            ASSERT_TRUE(procesos.back()->waitForStarted(10000));
        }
        for (const auto& caja : procesos) {
            ASSERT_TRUE(caja->waitForFinished(300000));
            EXPECT_EQ(caja->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(caja->exitCode(), 0) << caja->readAllStandardError().toStdString();
            EXPECT_EQ(caja->readAllStandardOutput().count("guardada"), VentasPorCaja);
        }
        EXPECT_EQ(RevisarCoherencia(), cajas * VentasPorCaja);
    }
};

TEST_F(VentasConcurrentesTest, UnaCajaQueMuereNuncaDejaUnaNotaAMedias)
{
    std::mt19937 azar(2026);
    int interrumpidas = 0;
    int notas = 0;
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "GuardarVentas", Argumentos(0));
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // Dies during the first sale or one of the next two, at a random moment of it.
        const int lineas = 1 + int(azar() % 3);
        int leidas = 0;
        while (leidas < lineas && hijo.waitForReadyRead(10000))
            while (leidas < lineas && hijo.canReadLine()) {
                hijo.readLine();
                ++leidas;
            }
        QThread::usleep(azar() % 15000);
        hijo.kill();
        ASSERT_TRUE(hijo.waitForFinished(10000));
        waitForOtherServerSessions();
        interrumpidas += hijo.exitStatus() == QProcess::CrashExit ? 1 : 0;
        notas = RevisarCoherencia();
    }
    EXPECT_GT(interrumpidas, Interrupciones / 2);
    EXPECT_GT(notas, 0);
}

TEST_F(VentasConcurrentesTest, DosCajasALaVezNoRepitenNumeroNiPierdenVentas)
{
    CajasALaVez(2);
}

// The shop with several tills on the database server, at full load.
TEST_F(VentasConcurrentesTest, CuatroCajasALaVezNoRepitenNumeroNiPierdenVentas)
{
    if (!testsOnServer())
        GTEST_SKIP() << "Four tills share a database on the server; the files are covered by two.";
    CajasALaVez(4);
}

} // namespace ventas_concurrentes_test
} // namespace zant::test
