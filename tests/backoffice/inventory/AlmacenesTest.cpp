// The warehouses and the reasons for count differences, driven through their windows; the
// positions that warehouse rights go by.

#include "ProduccionFixture.h"

#include "backoffice/inventory/Almacenes.h"
#include "backoffice/inventory/GuardadoAlmacenes.h"
#include "backoffice/inventory/MotivosMermas.h"
#include "core/Conexiones.h"
#include "platform/text/Refusal.h"
#include "products/PosicionDeAlmacen.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace zant::test {
namespace almacenes_test {

using ui::DialogResult;

// Drives the warehouse and reason windows the way a user would and checks the rows they leave in
// the main database. The helpers insert a case's data with plain SQL before a window is built or a
// function called, and the outcome is read back with SQL rather than from the window's own state.
// Messages the windows raise are lined up in a DialogScript, with their answers, before the action
// that brings them up.
class AlmacenesTest : public ProduccionFixture
{
protected:
    void Almacen(int id, const QString& nombre)
    {
        EnPrincipal("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (:id, :n)", {{"id", id}, {"n", nombre}});
    }
    void ExistenciaEn(int almacen, int producto, double existencia)
    {
        EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (:p, :a, :e)",
                    {{"p", producto}, {"a", almacen}, {"e", existencia}});
    }
    int Filas(const QString& sql) { return ValorPrincipal(sql).toInt(); }
    // The user selects the warehouse's row and presses "Borrar".
    static void BorrarEnLaRejilla(TFrmAlmacenes& pantalla, int almacen)
    {
        // Locating moves the dataset to the row that the action then deletes. A failed assertion
        // leaves only this helper, so the test goes on without the delete having been triggered.
        ASSERT_TRUE(pantalla.QAlmacenes.locate("Id", almacen));
        Control<QAction>(pantalla, "AcBorrar")->trigger();
    }
};

// Positions start at 1 and follow the name without regard to case, with the Id breaking ties.
TEST_F(AlmacenesTest, LaPosicionEsElLugarPorNombreYSeCorreAlAgregarUnoQueVaAntes)
{
    Almacen(7, QStringLiteral("Bodega"));
    Almacen(3, QStringLiteral("Almacén Centro"));
    Almacen(9, QStringLiteral("bodega")); // same name but for case: after by Id
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    const struct
    {
        // Neither 0 nor 42 is the Id of a warehouse here, and both give position 0, which no
        // existing warehouse can have.
        int almacen;
        int posicion;
    } antes[] = {{3, 1}, {7, 2}, {9, 3}, {0, 0}, {42, 0}};
    for (const auto& c : antes)
        EXPECT_EQ(products::PosicionDeAlmacen(cnn, c.almacen), c.posicion) << c.almacen;

    // "Abarrotes" sorts before "Almacén Centro", so every other warehouse moves down one: Id 3
    // goes from 1 to 2, Id 7 from 2 to 3. A position is therefore good only until the list changes
    // and can't stand in for the Id.
    Almacen(12, QStringLiteral("Abarrotes"));
    for (const auto& c : {std::pair{12, 1}, std::pair{3, 2}, std::pair{7, 3}, std::pair{9, 4}})
        EXPECT_EQ(products::PosicionDeAlmacen(cnn, c.first), c.second) << c.first;
}

TEST_F(AlmacenesTest, UnAlmacenNuevoTomaElConsecutivoOchoAlDarEnter)
{
    // The counter holds the next Id to hand out: with 5 stored, the new warehouse gets 5 and the
    // counter is left at 6.
    EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 5 WHERE Id = 8");
    DialogScript script;
    TFrmAlmacenes pantalla;
    auto* grid = Control<QTableView>(pantalla, "GridAlmacenes");
    Control<QAction>(pantalla, "AcAgregar")->trigger();
    // The table starts empty, so the row just added is row 0.
    const QModelIndex celda = grid->model()->index(0, 0);
    grid->setCurrentIndex(celda);
    // The name goes in through the model, with no cell editor open, so the Enter below reaches the
    // grid itself.
    ASSERT_TRUE(grid->model()->setData(celda, QStringLiteral("Bodega")));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(ValorPrincipal("SELECT Almacen FROM tbl_app_almacenes WHERE Id = 5").toString(), "Bodega");
    EXPECT_EQ(Filas("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 8"), 6);
}

// One product with positive stock is enough to block the delete; quantities are not added up
// across products. Warehouse 1 totals 3 - 5 = -2 and is still refused, while warehouse 2, with 0
// and -2, can go.
TEST_F(AlmacenesTest, SoloSeBorraElQueNoTieneExistenciaPositivaYSuBorradoSeEncola)
{
    Almacen(1, QStringLiteral("Bodega"));
    Almacen(2, QStringLiteral("Pasillo"));
    ExistenciaEn(1, ProductoF, 3);
    ExistenciaEn(1, ProductoG, -5); // does not offset the 3 units
    ExistenciaEn(2, ProductoF, 0);
    ExistenciaEn(2, ProductoG, -2);
    DialogScript script;
    TFrmAlmacenes pantalla;

    // With stock present the message is a plain refusal, so no answer is scripted and the row must
    // survive.
    script.expectMessage(QString::fromUtf8(backoffice::MensajeAlmacenConProductos));
    BorrarEnLaRejilla(pantalla, 1);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_almacenes WHERE Id = 1"), 1);

    // Answering No must leave both the warehouse and the queue of actions untouched, which is why
    // the queue is counted before the Yes below.
    script.expectMessage(QStringLiteral("Estas seguro de querer eliminar el almacen: Pasillo?")).answer(DialogResult::No);
    BorrarEnLaRejilla(pantalla, 2);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_almacenes WHERE Id = 2"), 1);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM Tbl_Web_Acciones"), 0);

    script.expectMessage(QStringLiteral("Estas seguro de querer eliminar el almacen: Pasillo?")).answer(DialogResult::Yes);
    BorrarEnLaRejilla(pantalla, 2);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_almacenes WHERE Id = 2"), 0);
    EXPECT_EQ(pantalla.QAlmacenes.recordCount(), 1) << "the grid reads the list again";
    // The queued action names the deleted warehouse by its Id in Registro. Exactly one is
    // expected, so the earlier refusal and the No must not have added any.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM Tbl_Web_Acciones WHERE Tabla = 'Almacenes' AND Accion = 'B' "
                    "AND Status = 'N' AND Registro = 2"),
              1);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_existencias WHERE Almacen = 2"), 2) << "its stock rows stay";
}

TEST_F(AlmacenesTest, StockQueLlegaMientrasSePreguntaImpideElBorrado)
{
    Almacen(4, QStringLiteral("Bodega"));
    ExistenciaEn(4, ProductoF, 1);
    // Calling the delete directly, with no window and no question, stands for stock arriving after
    // the user was asked. The function has to look at the stock itself and throw; a check made
    // only by the window would miss this.
    EXPECT_THROW(backoffice::BorrarAlmacen(core::Conexion(core::CnnPrincipal), 4), text::Refusal);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_almacenes WHERE Id = 4"), 1);
    // A refused delete must not leave an action queued for a warehouse that still exists.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM Tbl_Web_Acciones"), 0);
}

TEST_F(AlmacenesTest, LosMotivosSeAgreganConEnterYSeBorranPreguntando)
{
    DialogScript script;
    TFrmMotivosMermas motivos;
    // The window has to be visible for the closing check to mean anything: one never shown would
    // pass the last expectation without Escape doing its work.
    motivos.show();
    auto* grid = Control<QTableView>(motivos, "GridCategorias");
    QTest::mouseClick(Control<QPushButton>(motivos, "BtnAgregar"), Qt::LeftButton);
    const QModelIndex celda = grid->model()->index(0, 0);
    grid->setCurrentIndex(celda);
    ASSERT_TRUE(grid->model()->setData(celda, QStringLiteral("Caducado")));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(ValorPrincipal("SELECT Motivo FROM tbl_app_MotivosAjustes").toString(), "Caducado");

    // Each click asks again, so every one needs its own scripted answer; after the No the same
    // reason is still there for the second click.
    script.expectMessage(QString::fromUtf8(PreguntaBorrarMotivo)).answer(DialogResult::No);
    QTest::mouseClick(Control<QPushButton>(motivos, "BtnBorrar"), Qt::LeftButton);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_MotivosAjustes"), 1);
    script.expectMessage(QString::fromUtf8(PreguntaBorrarMotivo)).answer(DialogResult::Yes);
    QTest::mouseClick(Control<QPushButton>(motivos, "BtnBorrar"), Qt::LeftButton);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM tbl_app_MotivosAjustes"), 0);

    QTest::keyClick(&motivos, Qt::Key_Escape);
    EXPECT_FALSE(motivos.isVisible());
}

} // namespace almacenes_test
} // namespace zant::test
