// Production orders driven through their screen and finder: numbering, lines, saving, printing
// with the materials the bills call for, release into stock exactly once, and deletion.

#include "ProduccionFixture.h"

#include "backoffice/inventory/BuscaOrdenesProd.h"
#include "backoffice/inventory/OrdenProduccion.h"
#include "backoffice/inventory/OrdenesDeProduccion.h"
#include "core/Conexiones.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace zant::test {
namespace orden_produccion_test {

using backoffice::MsgConfirmarLiberar;
using backoffice::MsgOrdenLiberada;
using ui::DialogResult;

// Captures an order through the screen's own actions and grid, then releases, reopens, prints or
// deletes it and reads stock, header and lines back from the principal database. Most tests start
// from CapturarOrden, which leaves order 1 saved and the screen out of editing. Finders and
// questions appear inside an action, so their answers must be in a DialogScript before it is
// triggered. Where the screen cannot produce the situation, as with another station or a failing
// write, the tests call LiberarOrden and BorrarOrden directly on the same connection.
class OrdenProduccionTest : public ProduccionFixture
{
protected:
    static void Disparar(TFrmOrdenProduccion& o, const char* accion) { Control<QAction>(o, accion)->trigger(); }
    static bool Habilitada(TFrmOrdenProduccion& o, const char* accion)
    {
        return Control<QAction>(o, accion)->isEnabled();
    }

    // A cell of the lines grid typed in and Enter pressed, as the user edits a line.
    static void Teclear(TFrmOrdenProduccion& o, int fila, int columna, const QString& valor)
    {
        auto* grid = Control<QTableView>(o, "GridProductos");
        const QModelIndex celda = grid->model()->index(fila, columna);
        grid->setCurrentIndex(celda);
        // A failed ASSERT leaves only this helper, not the test that called it, and gtest allows
        // it only in functions that return void.
        ASSERT_TRUE(grid->model()->setData(celda, valor));
        QTest::keyClick(grid, Qt::Key_Return);
    }

    // The script lives just for this call. The tests open their own after the capture is done, so
    // two scripts are not active at once.
    void AgregarProducto(TFrmOrdenProduccion& o, const QString& codigo)
    {
        DialogScript script;
        ElegirEnElBuscador(script, codigo);
        Disparar(o, "AcAgregarProd");
    }

    // Order 1 of the tests: F planned 10 (9 accepted, 1 rejected, 10 delivered) and G planned 4,
    // nothing delivered; saved.
    void CapturarOrden(TFrmOrdenProduccion& o)
    {
        // Adding comes first: it takes the order number and puts the screen in editing, which the
        // typing below needs.
        Disparar(o, "AcAgregar");
        QTest::keyClicks(Control<QLineEdit>(o, "TxtLote"), "L-2024-10");
        QTest::keyClicks(Control<QLineEdit>(o, "TxtQuienFabrico"), "Rosa Mendez");
        // Fixed dates, so that the printed order can be compared with a stored result on any day.
        for (const char* fecha : {"DtpFechaInicio", "DtpFechaFinal", "DtpFechaRecibido"})
            Control<QDateTimeEdit>(o, fecha)->setDateTime(FechaDeDorados());
        AgregarProducto(o, "7501");
        ASSERT_EQ(o.QLineas.recordCount(), 1);
        EXPECT_DOUBLE_EQ(o.QLineas.fieldByName("Cantidad").asFloat(), 1) << "the finder's line plans one";
        // In the lines grid, column 0 is the planned quantity, 3 the accepted, 4 the rejected and
        // 5 the delivered. Here 10 planned end as 9 accepted plus 1 rejected, all 10 delivered.
        Teclear(o, 0, 0, "10");
        Teclear(o, 0, 3, "9");
        Teclear(o, 0, 4, "1");
        Teclear(o, 0, 5, "10");
        AgregarProducto(o, "7502");
        // Only the planned quantity is typed for G. Its delivered quantity stays at 0, which is
        // what makes the release ask about it later.
        Teclear(o, 1, 0, "4");
        Disparar(o, "AcGuardar");
    }

    int Liberado(int orden)
    {
        return ValorPrincipal("SELECT Liberado FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = :o", {{"o", orden}})
            .toInt();
    }
};

// Follows one order through a refused release, a confirmed one and a reopening, checking stock
// after the first two. F starts with 3 in stock and G with 5.
TEST_F(OrdenProduccionTest, UnaOrdenCapturadaSeLiberaUnaSolaVezYReabiertaNoSeOfreceDeNuevo)
{
    TFrmOrdenProduccion o;
    CapturarOrden(o);
    EXPECT_FALSE(o.Editando());
    QSqlQuery lineas = db::exec(core::Conexion(core::CnnPrincipal),
                                "SELECT Producto, NomProducto, Cantidad, Conforme, Inconforme, Entregados "
                                "FROM tbl_app_kardexordenesdeproduccion WHERE Saldo = 1 ORDER BY Id");
    // In the order of the columns selected: product, name, planned, accepted, rejected, delivered.
    // Sorting by Id gives the lines as they were captured.
    const QList<QList<QVariant>> esperadas = {{ProductoF, "F", 10, 9, 1, 10}, {ProductoG, "G", 4, 0, 0, 0}};
    for (const auto& esperada : esperadas) {
        ASSERT_TRUE(lineas.next());
        // Compared as text, so that a whole number matches whether the driver returns it as an
        // integer or as a real.
        for (int c = 0; c < esperada.size(); ++c)
            EXPECT_EQ(lineas.value(c).toString(), esperada[c].toString()) << "columna " << c;
    }
    EXPECT_EQ(ValorPrincipal("SELECT Lote FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = 1").toString(), "L-2024-10");
    EXPECT_EQ(Liberado(1), 0);

    {
        // No to the first question: nothing changes.
        DialogScript script;
        script.expectMessage(backoffice::PreguntaSinEntregados("G")).answer(DialogResult::No);
        Disparar(o, "AcLiberarProdTerminado");
        EXPECT_EQ(Liberado(1), 0);
        EXPECT_DOUBLE_EQ(Existencia(ProductoF), 3);
        EXPECT_TRUE(Habilitada(o, "AcLiberarProdTerminado"));
    }
    // One figure that moves if a material's cost changes or a row is added or removed; the release
    // must leave it as it was.
    const QVariant materialesAntes = ValorPrincipal("SELECT SUM(Costo) + SUM(Id) FROM Tbl_App_Materiales");
    {
        DialogScript script;
        // The order matters: first the question about G with nothing delivered, then the
        // confirmation, and at the end the notice that the order is released.
        script.expectMessage(backoffice::PreguntaSinEntregados("G")).answer(DialogResult::Yes);
        script.expectMessage(QString::fromUtf8(MsgConfirmarLiberar)).answer(DialogResult::Yes);
        script.expectMessage(QString::fromUtf8(MsgOrdenLiberada));
        Disparar(o, "AcLiberarProdTerminado");
    }
    // Stock rises by the delivered quantity and not the accepted one: 3 + 10 = 13, where the 9
    // accepted would give 12. G delivered 0 and stays at 5.
    EXPECT_DOUBLE_EQ(Existencia(ProductoF), 13);
    EXPECT_DOUBLE_EQ(Existencia(ProductoG), 5);
    EXPECT_EQ(ValorPrincipal("SELECT SUM(Costo) + SUM(Id) FROM Tbl_App_Materiales"), materialesAntes);
    EXPECT_EQ(Liberado(1), 1);
    EXPECT_FALSE(Habilitada(o, "AcLiberarProdTerminado"));

    // Found again in the finder and opened: still not offered.
    DialogScript script;
    // The block runs while the finder is open, and its click on BtnAbrir is what closes it as
    // accepted. The cast relies on the window name expected just before.
    script.expectModal("FrmBuscaOrdenesProd").acceptModal([](QDialog* d) {
        auto* finder = static_cast<TFrmBuscaOrdenesProd*>(d);
        ASSERT_EQ(finder->QOrdenes.recordCount(), 1);
        EXPECT_EQ(finder->QLineas.recordCount(), 2);
        QTest::mouseClick(Control<QPushButton>(d, "BtnAbrir"), Qt::LeftButton);
    });
    Disparar(o, "AcBuscar");
    EXPECT_EQ(o.NumeroDeOrden(), 1);
    // An order opened from the finder goes straight into editing, even one already released; only
    // the release action stays off.
    EXPECT_TRUE(o.Editando());
    EXPECT_FALSE(Habilitada(o, "AcLiberarProdTerminado"));
}

// The other station releases the order after this screen has offered the action but before the
// user confirms, so the state read at the start is already old.
TEST_F(OrdenProduccionTest, UnaOrdenLiberadaEnOtraEstacionMientrasSePreguntaNoSumaOtraVez)
{
    TFrmOrdenProduccion o;
    CapturarOrden(o);
    DialogScript script;
    script.expectMessage(backoffice::PreguntaSinEntregados("G")).answer(DialogResult::Yes);
    // The lambda runs with the confirmation on screen and must itself succeed in releasing order
    // 1. The Yes that follows then reaches an order that is already released.
    script.expectMessage(QString::fromUtf8(MsgConfirmarLiberar))
        .whileShown([] { ASSERT_TRUE(backoffice::LiberarOrden(core::Conexion(core::CnnPrincipal), 1)); })
        .answer(DialogResult::Yes);
    Disparar(o, "AcLiberarProdTerminado");
    // One release gives 3 + 10 = 13; a second would make it 23.
    EXPECT_DOUBLE_EQ(Existencia(ProductoF), 13);
    EXPECT_EQ(Liberado(1), 1);
    EXPECT_FALSE(Habilitada(o, "AcLiberarProdTerminado"));
}

// Numbers are handed out when an order is added, not when it is saved: 7 to the first screen, 8 to
// the second, and 9 to the first again after it cancels.
TEST_F(OrdenProduccionTest, ElNumeroSeTomaAlAgregarYCancelarDejaUnHueco)
{
    EnPrincipal("UPDATE tbl_app_consecutivos SET OrdenesProduccion = 7");
    TFrmOrdenProduccion primera;
    Disparar(primera, "AcAgregar");
    EXPECT_EQ(Control<QLineEdit>(primera, "TxtId")->text(), "7");
    // The counter has moved on although nothing is saved yet; that is what keeps two stations from
    // getting the same number.
    EXPECT_EQ(ValorPrincipal("SELECT OrdenesProduccion FROM tbl_app_consecutivos").toInt(), 8);
    AgregarProducto(primera, "7501");
    TFrmOrdenProduccion segunda; // another workstation at the same time
    Disparar(segunda, "AcAgregar");
    EXPECT_EQ(Control<QLineEdit>(segunda, "TxtId")->text(), "8");
    // The line the first screen added to its unsaved order must not show up here.
    EXPECT_EQ(segunda.QLineas.recordCount(), 0);

    // Cancelling does not give 7 back, since 8 is already in use on the other screen.
    Disparar(primera, "AcCancelar");
    EXPECT_TRUE(Habilitada(primera, "AcAgregar"));
    Disparar(primera, "AcAgregar");
    EXPECT_EQ(Control<QLineEdit>(primera, "TxtId")->text(), "9");
    // The product added before cancelling belonged to order 7 and must not carry over to 9.
    EXPECT_EQ(primera.QLineas.recordCount(), 0);
    // Saving the new one leaves the counter where "Agregar" put it.
    Disparar(primera, "AcGuardar");
    EXPECT_EQ(ValorPrincipal("SELECT OrdenesProduccion FROM tbl_app_consecutivos").toInt(), 10);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = 9").toInt(), 1);
}

// Goes through the notices in the order the screen can raise them: no order shown, a bad quantity,
// printing while editing, and saving with no change. Each is scripted just before the action that
// causes it.
TEST_F(OrdenProduccionTest, LosAvisosDeImprimirYDeGuardar)
{
    TFrmOrdenProduccion o;
    {
        // Kept in its own block so that this script ends before CapturarOrden opens others.
        DialogScript script;
        script.expectMessage(QString::fromUtf8(backoffice::MsgSeleccionaOrden));
        Disparar(o, "AcImprimir");
    }
    CapturarOrden(o);
    DialogScript script;
    // The saved order is opened again to put the screen back in editing, which the notices below
    // depend on.
    script.expectModal("FrmBuscaOrdenesProd").acceptModal(
        [](QDialog* d) { QTest::mouseClick(Control<QPushButton>(d, "BtnAbrir"), Qt::LeftButton); });
    Disparar(o, "AcBuscar");
    // A quantity that is not a number: its message, and the line keeps what it had.
    script.expectMessageContaining("abc");
    auto* grid = Control<QTableView>(o, "GridProductos");
    // The model itself refuses the text and returns false, so the Return that follows has no
    // change to store and the table still says 10.
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(0, 0), QStringLiteral("abc")));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(
        ValorPrincipal("SELECT Cantidad FROM tbl_app_kardexordenesdeproduccion WHERE Producto = 1").toDouble(), 10);
    // The order is open for editing, so printing asks for it to be saved first.
    script.expectMessage(QString::fromUtf8(backoffice::MsgGuardaPrimero));
    Disparar(o, "AcImprimir");
    // Opened and saved without a change: nothing to post, and the screen still leaves editing.
    script.expectMessage(QString::fromUtf8(backoffice::MsgNadaQueGuardar));
    Disparar(o, "AcGuardar");
    EXPECT_FALSE(o.Editando());
    EXPECT_TRUE(Habilitada(o, "AcAgregar"));
}

// Deleting a line and deleting a whole order take different paths: the first is an action of the
// screen, the second a button inside the finder.
TEST_F(OrdenProduccionTest, BorrarUnaLineaYBorrarLaOrdenLiberadaDejaSuExistencia)
{
    TFrmOrdenProduccion o;
    CapturarOrden(o);
    // Released without going through the screen, since only its effect on stock matters here: F
    // goes from 3 to 13.
    ASSERT_TRUE(backoffice::LiberarOrden(core::Conexion(core::CnnPrincipal), 1));
    DialogScript script;
    script.expectModal("FrmBuscaOrdenesProd").acceptModal(
        [](QDialog* d) { QTest::mouseClick(Control<QPushButton>(d, "BtnAbrir"), Qt::LeftButton); });
    Disparar(o, "AcBuscar");
    // The delete action works on the current line, so the cursor is moved to the last one, G.
    o.QLineas.last();
    script.expectMessage(QString::fromUtf8(backoffice::MsgRemoverProducto)).answer(DialogResult::Yes);
    Disparar(o, "AcBorrarProducto");
    // Checked before anything is saved: once confirmed, the line is already gone from the table.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexordenesdeproduccion WHERE Producto = 2").toInt(), 0);
    Disparar(o, "AcCancelar");

    // The order is deleted with the finder still open, and the finder is then closed without
    // choosing one. The list must be empty by the time the click returns.
    script.expectModal("FrmBuscaOrdenesProd").rejectModal([](QDialog* d) {
        QTest::mouseClick(Control<QPushButton>(d, "BtnBorrar"), Qt::LeftButton);
        EXPECT_EQ(static_cast<TFrmBuscaOrdenesProd*>(d)->QOrdenes.recordCount(), 0);
    });
    // Scripted after the finder because the question comes up while the finder's block is running.
    script.expectMessage(QString::fromUtf8(backoffice::MsgEliminarOrden)).answer(DialogResult::Yes);
    Disparar(o, "AcBuscar");
    // The lines must go with the header; rows left behind would still point at order 1.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexordenesdeproduccion").toInt(), 0);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_SaldosOrdenesDeProduccion").toInt(), 0);
    // Deleting a released order does not take back the stock it added, so F stays at 13.
    EXPECT_DOUBLE_EQ(Existencia(ProductoF), 13);
}

// A write refused half-way (a SQLite trigger stands for the failing statement): the release and
// the deletion leave nothing half done.
TEST_F(OrdenProduccionTest, UnaEscrituraFallidaNoDejaLaOrdenAMedias)
{
    // Each case pairs a trigger that refuses one statement with the call that runs into it. The
    // first lets F's stock be written and refuses G's; the second refuses the delete of the
    // header.
    const struct
    {
        const char* nombre;
        const char* disparador;
        std::function<void(const QSqlDatabase&)> escribir;
    } casos[] = {
        {"la existencia de G en la liberación",
         "CREATE TRIGGER falla BEFORE UPDATE ON tbl_app_productos WHEN OLD.Id = 2 BEGIN SELECT RAISE(ABORT, 'falla'); END",
         [](const QSqlDatabase& cnn) { backoffice::LiberarOrden(cnn, 1); }},
        {"el encabezado al borrar la orden",
         "CREATE TRIGGER falla BEFORE DELETE ON Tbl_App_SaldosOrdenesDeProduccion BEGIN SELECT RAISE(ABORT, 'falla'); END",
         [](const QSqlDatabase& cnn) { backoffice::BorrarOrden(cnn, 1); }},
    };
    TFrmOrdenProduccion o;
    CapturarOrden(o);
    // G delivers one, so that its stock is written.
    EnPrincipal("UPDATE tbl_app_kardexordenesdeproduccion SET Entregados = 1 WHERE Producto = 2");
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // Both cases use the same order 1, so the second makes sense only if the first left it whole
    // and unreleased.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EnPrincipal(QString::fromLatin1(caso.disparador));
        EXPECT_THROW(caso.escribir(cnn), db::DbError);
        // Dropped before the next case, because both triggers have the same name and the first
        // would still refuse updates to G.
        EnPrincipal("DROP TRIGGER falla");
        EXPECT_EQ(Liberado(1), 0);
        // F's own update is not refused, so 3 here means that it was undone, or never made, when
        // G's failed. It would be 13 if half the release had stayed.
        EXPECT_DOUBLE_EQ(Existencia(ProductoF), 3);
        // Two lines and, below, one header: a failed delete must not leave a header without its
        // lines.
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexordenesdeproduccion WHERE Saldo = 1").toInt(), 2);
        EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = 1").toInt(), 1);
    }
}

// The materials an order needs, per case of its lines and bills.
struct CasoDeMateriales
{
    const char* nombre;
    // The same product may come more than once; its quantities then add up.
    QList<std::pair<int, double>> lineas;    // product and planned quantity
    QList<std::tuple<int, int, double>> extra; // bill rows added: product, material, quantity
    // A line whose product has no bill appears as a null material with a null total, ahead of the
    // numbered ones.
    QList<std::pair<QVariant, QVariant>> esperados; // Material and totalnecesitado, by Material
};

// Runs the query directly, with no screen, over lines written by hand. No header is inserted, so
// the result comes from the lines and the bills alone.
TEST_F(OrdenProduccionTest, LosMaterialesDeLaOrdenSiguenLasListasDeSusProductos)
{
    const QVariant nulo;
    // One F takes 2.5 of M1, 0.5 of M2 and 4 of M3. Ten F need 25, 5 and 40. One more M1 in the
    // bill makes it (2.5 + 1) x 10 = 35. A bill line with quantity 0 still lists its material,
    // with total 0. Two lines of 1 and 2 count as 3 F: 7.5, 1.5 and 12.
    const CasoDeMateriales casos[] = {
        {"F por 10 y G sin lista", {{ProductoF, 10}, {ProductoG, 4}}, {}, {{nulo, nulo}, {1, 25}, {2, 5}, {3, 40}}},
        {"M1 dos veces en la lista de F", {{ProductoF, 10}}, {{ProductoF, 1, 1}}, {{1, 35}, {2, 5}, {3, 40}}},
        {"un material recién agregado suma 0", {{ProductoF, 2}}, {{ProductoF, 4, 0}}, {{1, 5}, {2, 1}, {3, 8}, {4, 0}}},
        {"F en dos líneas", {{ProductoF, 1}, {ProductoF, 2}}, {}, {{1, 7.5}, {2, 1.5}, {3, 12}}},
    };
    // Must exist before the case that adds it to F's bill; it is in no bill until then.
    Material(4, QStringLiteral("M4"));
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // Each case gets its own number, from 101 on, because the lines of earlier cases stay in the
    // table and would be added to its totals.
    int orden = 100;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ++orden;
        // Takes away the bill lines added by the previous case and keeps the three of the fixture.
        EnPrincipal("DELETE FROM Tbl_App_MaterialesProductos WHERE Id > 3");
        for (const auto& [producto, material, cantidad] : caso.extra)
            MaterialDe(producto, material, cantidad);
        for (const auto& [producto, cantidad] : caso.lineas)
            EnPrincipal("INSERT INTO tbl_app_kardexordenesdeproduccion (Saldo, Producto, Cantidad) VALUES (:o, :p, :c)",
                        {{"o", orden}, {"p", producto}, {"c", cantidad}});
        QSqlQuery q = db::exec(cnn, QString::fromLatin1(backoffice::SqlMaterialesDeLaOrden), {{"orden", orden}});
        QList<std::pair<QVariant, QVariant>> obtenidos;
        while (q.next())
            obtenidos.append({q.value("Material").isNull() ? QVariant() : QVariant(q.value("Material").toInt()),
                              q.value("totalnecesitado").isNull() ? QVariant()
                                                                  : QVariant(q.value("totalnecesitado").toDouble())});
        // Fatal, because the loop below reads both lists by the same index.
        ASSERT_EQ(obtenidos.size(), caso.esperados.size());
        for (int i = 0; i < obtenidos.size(); ++i) {
            // Nullness is compared apart from the number, since a null also converts to 0 and the
            // two would look alike.
            EXPECT_EQ(obtenidos[i].first.isNull(), caso.esperados[i].first.isNull()) << i;
            EXPECT_EQ(obtenidos[i].first.toInt(), caso.esperados[i].first.toInt()) << i;
            EXPECT_DOUBLE_EQ(obtenidos[i].second.toDouble(), caso.esperados[i].second.toDouble()) << i;
        }
    }
}

// Prints the captured order and compares it with the stored result; the fixed dates of
// CapturarOrden keep the two comparable.
TEST_F(OrdenProduccionTest, LaOrdenImpresaConSusMateriales)
{
    // The templates have to be in the session's system folder before anything is printed.
    CopiarPlantillas(sesion.RutaSistema);
    // Created before the print action so that it is there to catch the preview; Unico hands over
    // the single one expected.
    CapturaDePrevisualizacion captura;
    TFrmOrdenProduccion o;
    CapturarOrden(o);
    // Saving has taken the screen out of editing, so the order prints at once with no notice to
    // answer.
    Disparar(o, "AcImprimir");
    CompararConDorados(QStringLiteral("OrdenDeProduccion"), captura.Unico());
}

} // namespace orden_produccion_test
} // namespace zant::test
