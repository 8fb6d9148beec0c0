// A family-wide price change over a large catalogue on one workstation while a till sells: the
// change holds the database while it writes, and every sale still lands.

#include "products/ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "products/CambioMasivoPrecios.h"
#include "sales/GuardadoVenta.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QProcess>

namespace zant::test {
namespace precios_masivos_concurrentes_test {

constexpr int Productos = 100000;
constexpr int Familias = 40;
// An odd count leaves every price one step up: 10 + 2 - 2 + 2 = 12, which the last check relies
// on.
constexpr int Cambios = 3;
constexpr int Ventas = 50;

// The child: `Cambios` changes of every level by a fixed amount, up and down in turn.
ZANT_CHILD_MODE(CambiarPrecios)
{
    // The folder and the server, in the order the parent lists them for startChild.
    const EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    products::TCambioMasivo cambio;
    for (int f = 1; f <= Familias; ++f)
        cambio.Familias << f;
    cambio.Niveles = {true, true, true, true, true};
    cambio.Cantidad = 2;
    // The parent sells nothing until it reads this line, so the sales overlap the changes.
    tellParent("listo");
    for (int i = 0; i < Cambios; ++i) {
        cambio.AumentarCantidad = i % 2 == 0;
        products::AplicarCambioMasivo(core::Conexion(core::CnnPrincipal), cambio);
        // The parent counts this word in the output, so no other line may contain it.
        tellParent("cambio");
    }
    return 0;
}

class PreciosMasivosConcurrentesTest : public ProductosFixture
{
};

TEST_F(PreciosMasivosConcurrentesTest, LasVentasNoSeRechazanMientrasCambianLosPrecios)
{
    {
        const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
        // One transaction for the whole load, committed before the child starts so that the other
        // process finds the full catalogue.
        db::TransactionGuard carga(cnn);
        for (int f = 1; f <= Familias; ++f)
            db::exec(cnn, "INSERT INTO tbl_app_familias (Id, Nombre) VALUES (:id, :n)", {{"id", f}, {"n", QStringLiteral("F%1").arg(f)}});
        QSqlQuery alta = db::prepare(cnn, "INSERT INTO tbl_app_productos (Id, Nombre, Familia, Precio1, Precio2, Precio3, "
                                          "Precio4, Precio5, Existencia, Grabable) VALUES (:id, :n, :f, :p, :p, :p, :p, :p, "
                                          "1000, 0)");
        // 1 + id % 40 stays within 1 to 40, so the child's list of families covers every product.
        for (int id = 1; id <= Productos; ++id)
            db::run(alta, {{"id", id}, {"n", QStringLiteral("P%1").arg(id)}, {"f", 1 + id % Familias}, {"p", 10}});
        carga.commit();
    }
    QProcess otra;
    startChild(otra, "CambiarPrecios", {carpeta.path(), servidorDePrueba()});
    ASSERT_TRUE(otra.waitForStarted(10000));
    ASSERT_TRUE(otra.waitForReadyRead(30000));
    otra.readLine(); // ready: its first change begins now

    // Far above the 500 in cash that the 50 sales bring in, so a cash limit does not refuse them.
    sesion.ConfLimiteEfectivo = 1e12;
    const sales::GuardadoVenta guardado(1);
    int guardadas = 0;
    for (int i = 0; i < Ventas; ++i) {
        sales::TVenta venta;
        const int producto = 1 + i % 12;
        // The line carries its own price of 10, whatever the child has written by then, so the
        // totals stay fixed.
        venta.Lineas.append({QString::number(producto), QStringLiteral("P%1").arg(producto), 1, 10, 0, 0});
        venta.Total = 10;
        venta.Pagos = {{sales::TMetodoPago::ZTEfectivo, QStringLiteral("10"), {}}};
        try {
            guardado.Guardar(venta);
            ++guardadas;
        } catch (const sales::EVentaNoGuardada& e) {
            // Records the refusal and goes on, so one run shows each sale that was refused.
            ADD_FAILURE() << "venta " << i << " rechazada: " << e.Mensaje().toStdString();
        }
    }
    // The price check below only holds once the child has made its last change.
    ASSERT_TRUE(otra.waitForFinished(300000));
    EXPECT_EQ(otra.exitCode(), 0) << otra.readAllStandardError().toStdString();
    EXPECT_EQ(otra.readAllStandardOutput().count("cambio"), Cambios);
    EXPECT_EQ(guardadas, Ventas);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldos").toInt(), Ventas);
    // Three changes: up, down, up.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT MIN(Precio3) FROM tbl_app_productos").toDouble(), 12);
}

} // namespace precios_masivos_concurrentes_test
} // namespace zant::test
