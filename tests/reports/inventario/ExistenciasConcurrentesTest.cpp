// The stock report run again and again while another workstation keeps adjusting the stock of
// every product, in the principal warehouse and in another one: each product is listed once.

#include "products/ProductosFixture.h"

#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/Query.h"
#include "reports/inventario/RepInventarios.h"
#include "support/ChildProcess.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QThread>

#include <gtest/gtest.h>

namespace zant::test {
namespace existencias_concurrentes_test {

// Checks that the stock report lists each product exactly once while another process keeps
// changing the rows it reads. A child process opens the same database and moves stock product by
// product without end. Meanwhile the test runs the report again and again on one screen, switching
// between the principal warehouse and warehouse 3. The child must report that it is ready before
// the first run, and it is killed before the final check that stock really moved.
constexpr int Productos = 300;
constexpr int Corridas = 200;

// Takes the folder and the server in the order startChild passes them below. The loop has no exit,
// so the process ends only when the parent kills it.
ZANT_CHILD_MODE(AjustarExistenciasSinFin)
{
    EstacionDePrueba estacion(arguments.value(0), arguments.value(1));
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // Sent once the connection has been obtained; the parent's waitForReadyRead is waiting for
    // this output.
    tellParent("listo");
    for (int vuelta = 0;; ++vuelta) {
        // Cycles through the seeded ids: vuelta 0 gives 1, 299 gives 300 and 300 starts again at
        // 1.
        const int producto = 1 + vuelta % Productos;
        core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
            // The two updates change values in place and neither add nor remove rows, so the
            // report's right answer remains 300 rows throughout.
            db::exec(cnn, QStringLiteral("UPDATE tbl_app_productos SET Existencia = Existencia + 1 WHERE Id = :p"), {{"p", producto}});
            db::exec(cnn, QStringLiteral("UPDATE tbl_app_existencias SET Existencia = Existencia - 1 WHERE Producto = :p AND Almacen = 3"),
                     {{"p", producto}});
        });
        // A cashier's pace: a tight loop would starve the reader of the file's lock.
        QThread::msleep(2);
    }
}

class ExistenciasConcurrentes : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip in the base SetUp only returns from that function; without this check the inserts
        // would still run.
        if (IsSkipped()) return;
        const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
        core::GuardarRegistro(cnn, [&](core::TDocumentoAbierto&) {
            db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_familias (Id, Nombre) VALUES (1, 'Abarrotes')"));
            db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (3, 'Bodega')"));
            for (int p = 1; p <= Productos; ++p) {
                // Stock starts at 0, so a positive sum at the end can only come from the child.
                db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre, Familia, Existencia) VALUES (:p, :n, 1, 0)"),
                         {{"p", p}, {"n", QStringLiteral("Producto %1").arg(p)}});
                db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (:p, 3, 0)"), {{"p", p}});
            }
        });
    }
};

TEST_F(ExistenciasConcurrentes, EachProductListedOnceWhileTheStockMoves)
{
    if (IsSkipped()) return;
    // QProcess kills a process still running when it is destroyed, so an ASSERT that leaves the
    // test early doesn't leave the endless child behind.
    QProcess hijo;
    startChild(hijo, "AjustarExistenciasSinFin", {carpeta.path(), servidorDePrueba()});
    ASSERT_TRUE(hijo.waitForStarted(10000));
    ASSERT_TRUE(hijo.waitForReadyRead(20000));
    DialogScript script; // a failed run would show a box: it fails the test instead of waiting
    TFrmRepInventarios pantalla;
    auto* familias = Control<QListWidget>(pantalla, "LstFamilias");
    familias->item(0)->setCheckState(Qt::Checked);
    // Chosen once, ahead of the loop, because a run for another warehouse stops at a message when
    // none is selected. setCurrentIndex also works while the combo is disabled.
    Control<QComboBox>(pantalla, "CmbAlmacenes")->setCurrentIndex(0);
    for (int corrida = 0; corrida < Corridas && !HasFailure(); ++corrida) {
        // Even runs read the principal warehouse, odd runs warehouse 3.
        Control<QRadioButton>(pantalla, corrida % 2 ? "RbAlmacen" : "RbPrincipal")->setChecked(true);
        pantalla.AcAceptar->trigger();
        report::ReportDataset* filas = pantalla.Reporte().dataset(QStringLiteral("FDInventarios"));
        ASSERT_TRUE(filas->isOpen()) << "corrida " << corrida;
        QSet<int> vistos;
        const int id = filas->fieldIndex(QStringLiteral("Id"));
        for (int r = 0; r < filas->rowCount(); ++r) vistos.insert(filas->value(r, id).toInt());
        // Both counts are needed: 301 rows with 300 ids means a repeated product, while 300 rows
        // with 299 ids means one repeated and one lost.
        EXPECT_EQ(filas->rowCount(), Productos) << "corrida " << corrida;
        EXPECT_EQ(vistos.size(), Productos) << "corrida " << corrida;
    }
    hijo.kill();
    // Waits for the child to be gone before the sum is read and the fixture is torn down.
    hijo.waitForFinished(10000);
    EXPECT_GT(db::scalar(core::Conexion(core::CnnPrincipal), QStringLiteral("SELECT SUM(Existencia) FROM tbl_app_productos")).toInt(), 0)
        << "the other workstation adjusted the stock meanwhile";
}

} // namespace existencias_concurrentes_test
} // namespace zant::test
