// Production orders written by several workstations at once and by one that dies at random
// moments: an order's stock lands once and whole, and no order number is taken twice.

#include "products/ProductosFixture.h"

#include "backoffice/inventory/OrdenesDeProduccion.h"
#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>
#include <QThread>

#include <memory>
#include <random>
#include <vector>

namespace zant::test {
namespace produccion_concurrente_test {

// Every product starts from the same stock and each prepared order adds one unit to it, so a
// single expected number serves for all 50 products in the checks.
constexpr int Productos = 50;
constexpr int ExistenciaInicial = 1000;
constexpr int OrdenesDisputadas = 100;
constexpr int OrdenesAInterrumpir = 120;
// An upper limit, not an exact count: the round loop also ends when no unreleased order remains or
// a check has failed.
constexpr int Interrupciones = 100;
constexpr int OrdenesPorEstacion = 60;

// The child: releases orders 1 to `cuantas` (argument 2) in turn, "liberada" to the parent for
// each one it released.
ZANT_CHILD_MODE(LiberarOrdenes)
{
    // The first two arguments are the folder and the server, in the order `Argumentos` puts them;
    // the third belongs to the child mode.
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    const int cuantas = arguments.value(2).toInt();
    // This first line marks the child as ready with nothing released yet. The interruption test
    // counts lines, so one line means "before the first release" and two mean "after one release".
    tellParent("listo");
    // Each child starts again at order 1, even after an earlier one was killed. Orders it doesn't
    // release itself print nothing, which is what lets the parent add up the "liberada" lines of
    // two children.
    for (int orden = 1; orden <= cuantas; ++orden)
        if (backoffice::LiberarOrden(cnn, orden))
            tellParent("liberada");
    return 0;
}

// The child: starts orders and stores its own product (argument 2) on each, then its header.
ZANT_CHILD_MODE(CapturarOrdenes)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    const int producto = arguments.value(2).toInt();
    for (int i = 0; i < OrdenesPorEstacion; ++i) {
        // The number is taken before any row exists under it, so two stations may hold fresh
        // numbers at the same time. If both got the same one, their lines would end up under a
        // single Saldo.
        const int orden = backoffice::TomarNumeroDeOrden(cnn);
        // The same product is added twice on purpose: a sound order then has exactly two lines
        // with one product, which is the pattern the parent's query looks for.
        backoffice::AgregarProductoALaOrden(cnn, orden, producto, QStringLiteral("Producto"));
        backoffice::AgregarProductoALaOrden(cnn, orden, producto, QStringLiteral("Producto"));
        core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
            db::InsertRow(cnn, QStringLiteral("Tbl_App_SaldosOrdenesDeProduccion"),
                          {{QStringLiteral("Id"), orden}, {QStringLiteral("Liberado"), 0}});
        });
    }
    return 0;
}

class ProduccionConcurrenteTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp returns only from that function, so it has to be asked
        // for here before the database is touched.
        ProductosFixture::SetUp();
        if (IsSkipped())
            return;
        for (int p = 1; p <= Productos; ++p)
            Producto(p, {{"Nombre", QStringLiteral("Producto %1").arg(p)}, {"Existencia", ExistenciaInicial}});
    }

    // Orders 1 to `cuantas`, each with a line of every product delivering one unit.
    void OrdenesPreparadas(int cuantas)
    {
        // The header goes in unreleased (Liberado 0) and its lines follow under the same number in
        // Saldo. With 100 orders and 50 products this stores 5000 lines.
        const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
        core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
            for (int o = 1; o <= cuantas; ++o) {
                db::InsertRow(cnn, QStringLiteral("Tbl_App_SaldosOrdenesDeProduccion"),
                              {{QStringLiteral("Id"), o}, {QStringLiteral("Liberado"), 0}});
                // Each pair is a target column and the SQL expression that fills it. One statement
                // thus writes a line for every product, with the order number bound as a parameter
                // and the name copied from the product.
                db::InsertSelect(cnn, QStringLiteral("tbl_app_kardexordenesdeproduccion"),
                                 {{QStringLiteral("Saldo"), QStringLiteral(":orden")},
                                  {QStringLiteral("Producto"), QStringLiteral("Id")},
                                  {QStringLiteral("NomProducto"), QStringLiteral("Nombre")},
                                  {QStringLiteral("Cantidad"), QStringLiteral("1")},
                                  {QStringLiteral("Entregados"), QStringLiteral("1")}},
                                 QStringLiteral("FROM tbl_app_productos"), {{QStringLiteral("orden"), o}});
            }
        });
    }

    // The children read these by position: 0 is the folder, 1 the server, and `mas` starts at 2.
    QStringList Argumentos(const QStringList& mas = {}) const
    {
        return QStringList{carpeta.path(), servidorDePrueba()} + mas;
    }

    // Every product's stock is the first plus one per released order.
    void CadaOrdenEnteraONada()
    {
        // The released flag and the stock must tell the same story. With 7 orders released every
        // product must hold 1007; an order that raised only some products, or raised them without
        // being marked, leaves at least one product off that number and the count above 0.
        const int liberadas = ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Liberado = 1").toInt();
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_productos WHERE Existencia <> :e",
                                 {{"e", ExistenciaInicial + liberadas}})
                      .toInt(),
                  0)
            << liberadas << " liberadas";
    }
};

TEST_F(ProduccionConcurrenteTest, DosEstacionesLiberanLasMismasOrdenesYLaExistenciaSubeUnaVez)
{
    OrdenesPreparadas(OrdenesDisputadas);
    std::vector<std::unique_ptr<QProcess>> estaciones;
    // Both children are started before either is waited for, so that they run through the same
    // orders at the same time. Waiting inside this loop would make them take turns and nothing
    // would be disputed.
    for (int e = 0; e < 2; ++e) {
        estaciones.push_back(std::make_unique<QProcess>());
        startChild(*estaciones.back(), "LiberarOrdenes", Argumentos({QString::number(OrdenesDisputadas)}));
        ASSERT_TRUE(estaciones.back()->waitForStarted(10000));
    }
    int liberadas = 0;
    for (const auto& estacion : estaciones) {
        ASSERT_TRUE(estacion->waitForFinished(120000));
        EXPECT_EQ(estacion->exitCode(), 0) << estacion->readAllStandardError().toStdString();
        // Only the sum is fixed, since how the orders are split between the stations depends on
        // timing.
        liberadas += int(estacion->readAllStandardOutput().count("liberada"));
    }
    EXPECT_EQ(liberadas, OrdenesDisputadas) << "each order released by one workstation";
    // This looks at the effect rather than at what the children reported: 1000 + 100 = 1100 in
    // every product. An order applied twice would show here even if only one station claimed it.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_productos WHERE Existencia <> :e",
                             {{"e", ExistenciaInicial + OrdenesDisputadas}})
                  .toInt(),
              0);
}

TEST_F(ProduccionConcurrenteTest, UnaLiberacionInterrumpidaQuedaEnteraONada)
{
    OrdenesPreparadas(OrdenesAInterrumpir);
    // The fixed seed repeats the same sequence of line counts and delays on each run, though where
    // the kill lands still depends on the machine's timing.
    std::mt19937 azar(1918);
    const auto quedan = [&] {
        return ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Liberado = 0").toInt() > 0;
    };
    // The database is carried from round to round, so each child meets whatever the killed ones
    // left behind.
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure() && quedan(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "tras la interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "LiberarOrdenes", Argumentos({QString::number(OrdenesAInterrumpir)}));
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // Ready, and sometimes one order released already: then a moment within the next release.
        const int lineas = 1 + int(azar() % 2);
        ASSERT_TRUE(killAfterLines(hijo, lineas, int(azar() % 30000)));
        if (!testsOnServer()) {
            EXPECT_EQ(db::scalar(core::Conexion(core::CnnPrincipal), QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
        }
        CadaOrdenEnteraONada();
    }
    // Without this the test could pass empty: if every child died before its first release, all
    // stocks would still be 1000 and each round's check would hold.
    EXPECT_GT(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Liberado = 1").toInt(), 0)
        << "the children released orders before they died";
}

TEST_F(ProduccionConcurrenteTest, DosEstacionesCapturanOrdenesSinRepetirNumeroNiMezclarLineas)
{
    std::vector<std::unique_ptr<QProcess>> estaciones;
    for (int e = 1; e <= 2; ++e) {
        estaciones.push_back(std::make_unique<QProcess>());
        // The station's number, 1 or 2, doubles as the product it stores, so a line's product
        // tells which station wrote it.
        startChild(*estaciones.back(), "CapturarOrdenes", Argumentos({QString::number(e)}));
        ASSERT_TRUE(estaciones.back()->waitForStarted(10000));
    }
    for (const auto& estacion : estaciones) {
        ASSERT_TRUE(estacion->waitForFinished(120000));
        EXPECT_EQ(estacion->exitCode(), 0) << estacion->readAllStandardError().toStdString();
    }
    // Two stations with 60 orders each must leave 120 headers.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_SaldosOrdenesDeProduccion").toInt(), 2 * OrdenesPorEstacion);
    // The inner query keeps only bad orders: those without exactly two lines, or with more than
    // one product. A number shared by both stations would give four lines with products 1 and 2
    // and fail on both counts.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM (SELECT Saldo FROM tbl_app_kardexordenesdeproduccion GROUP BY Saldo "
                             "HAVING COUNT(*) <> 2 OR MIN(Producto) <> MAX(Producto)) AS mezcladas")
                  .toInt(),
              0);
}

} // namespace produccion_concurrente_test
} // namespace zant::test
