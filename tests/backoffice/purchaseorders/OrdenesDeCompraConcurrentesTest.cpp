// Two workstations storing purchase orders at the same moment, each from its own capture: no
// number is taken twice and every order holds exactly the lines its workstation captured.

#include "OrdenesFixture.h"

#include "backoffice/purchaseorders/GuardadoOrdenDeCompra.h"
#include "core/GuardadoDeDocumento.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>

#include <cstdio>
#include <memory>
#include <vector>

namespace zant::test {
namespace ordenes_concurrentes_test {

// Runs two real processes against one database, so the numbering is tested across separate
// connections and not between threads. The test starts both children before it waits for either,
// and each child captures and stores its orders in a loop. Every line's quantity repeats the
// number written in its order's header, so the parent can tell afterwards from the tables alone
// whether lines were mixed.
constexpr int OrdenesPorEstacion = 15;
constexpr int RenglonesPorOrden = 3;

// The child: as workstation argument 2 stores argument 3 orders, each of three lines whose
// quantity names the workstation and the order (workstation × 1000 + order).
ZANT_CHILD_MODE(GuardarOrdenes)
{
    // The arguments arrive in the order the parent lists them: folder, server, workstation number,
    // number of orders.
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    const int caja = arguments.value(2).toInt();
    backoffice::TCapturaOrdenDeCompra captura(QStringLiteral("CAJA%1").arg(caja));
    const auto frijol = backoffice::ProductoDeOrden(201);
    tellParent("listo");
    for (int n = 1; n <= arguments.value(3).toInt(); ++n) {
        try {
            // Order 7 of workstation 2 gets three lines of quantity 2007, and the header's
            // supplier name below is the text 2007.
            for (int r = 0; r < RenglonesPorOrden; ++r)
                captura.Agregar(*frijol, caja * 1000 + n, 10, false);
            backoffice::TEncabezadoOrden e;
            e.Proveedor = 7;
            e.NombreProveedor = QStringLiteral("%1").arg(caja * 1000 + n);
            e.FechaPedido = e.FechaEntrega = QDate(2024, 10, 15);
            backoffice::GuardadoOrdenDeCompra::Guardar(e, captura.Estacion());
            // Sent after Guardar returns, so the parent's count is of completed orders.
            tellParent("guardada");
        } catch (const db::DbError& error) {
            // The message goes to the error stream, which the parent prints if the exit code is
            // not 0.
            std::fprintf(stderr, "%s\n", qPrintable(error.message()));
            return 2;
        }
    }
    return 0;
}

class OrdenesDeCompraConcurrentesTest : public OrdenesFixture
{
};

TEST_F(OrdenesDeCompraConcurrentesTest, DosEstacionesGuardanALaVezSinRepetirNumeroNiMezclarRenglones)
{
    std::vector<std::unique_ptr<QProcess>> estaciones;
    for (int caja = 1; caja <= 2; ++caja) {
        estaciones.push_back(std::make_unique<QProcess>());
        startChild(*estaciones.back(), "GuardarOrdenes",
                   {carpeta.path(), servidorDePrueba(), QString::number(caja), QString::number(OrdenesPorEstacion)});
    }
    int guardadas = 0;
    for (const auto& estacion : estaciones) {
        // Up to five minutes for each child; a child that never ends fails the test instead of
        // hanging it.
        ASSERT_TRUE(estacion->waitForFinished(300000));
        EXPECT_EQ(estacion->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(estacion->exitCode(), 0) << estacion->readAllStandardError().toStdString();
        guardadas += int(estacion->readAllStandardOutput().count("guardada"));
    }
    EXPECT_EQ(guardadas, 2 * OrdenesPorEstacion);
    EXPECT_EQ(Filas(QStringLiteral("Tbl_App_Saldos_OrdenesDeCompra")), 2 * OrdenesPorEstacion);
    // Tipo holds the supplier name, different in each order, so 30 distinct values mean that no
    // order was stored twice or overwritten.
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(DISTINCT Tipo) FROM Tbl_App_Saldos_OrdenesDeCompra")),
              2 * OrdenesPorEstacion);
    // From 1, after 30 orders, the counter must be at 31: no number lost and none given twice.
    EXPECT_EQ(Entero(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 16")),
              1 + 2 * OrdenesPorEstacion);
    // Each order: its three lines, all of the quantity its header names.
    EXPECT_EQ(Filas(QStringLiteral("Tbl_App_Kardex_OrdenesDeCompra")), 2 * OrdenesPorEstacion * RenglonesPorOrden);
    // Counts the orders that do not have exactly three lines matching their own header. With 90
    // lines in total, 0 here also rules out a foreign line added to a complete order.
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM Tbl_App_Saldos_OrdenesDeCompra AS S WHERE "
                                    "(SELECT COUNT(*) FROM Tbl_App_Kardex_OrdenesDeCompra AS K WHERE K.Saldo = S.Id "
                                    "AND CAST(K.Cantidad AS INTEGER) = CAST(S.Tipo AS INTEGER)) <> :r"),
                     {{"r", RenglonesPorOrden}}),
              0);
    EXPECT_EQ(Filas(QStringLiteral("tbl_tmp_ordenesdecompra")), 0);
}

} // namespace ordenes_concurrentes_test
} // namespace zant::test
