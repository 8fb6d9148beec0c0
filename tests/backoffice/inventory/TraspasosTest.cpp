// The transfer screens driven as a user drives them: sides chosen under the user's rights, codes
// and quantities typed, the transfer saved with its voucher, listed, reprinted and cancelled;
// branch transfers cancelled; a box turned into pieces.

#include "ProduccionFixture.h"

#include "backoffice/inventory/CancelacionDeTraspasos.h"
#include "backoffice/inventory/CancelacionTraspasos.h"
#include "backoffice/inventory/GuardadoTraspasoAlmacenes.h"
#include "backoffice/inventory/HistTraspasos.h"
#include "backoffice/inventory/TraspasoAlmacenes.h"
#include "backoffice/inventory/TraspasoProductos.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace zant::test {
namespace traspasos_test {

using ui::DialogResult;

// Product Ids away from 1 and 2, which the base fixture already uses for F and G.
constexpr int X = 31, Y = 32, P = 33, Q = 34;

class TraspasosTest : public ProduccionFixture
{
protected:
    void SetUp() override
    {
        ProduccionFixture::SetUp();
        if (IsSkipped())
            return;
        // Must follow the base SetUp, which sets `RutaSistema` to the test's folder.
        CopiarPlantillas(sesion.RutaSistema);
        EnPrincipal("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (2, 'Bodega'), (5, :c)",
                    {{"c", QStringLiteral("Almacén Centro")}});
        // X starts with 10 units in the principal warehouse and 5 in Bodega, Y with 2 in Bodega.
        // The quantities the tests expect are worked out from these.
        Producto(X, {{"Nombre", QStringLiteral("X")}, {"CodigoDeBarras", QStringLiteral("750X")}, {"Existencia", 10}});
        Producto(Y, {{"Nombre", QStringLiteral("Y")}, {"CodigoDeBarras", QStringLiteral("750Y")}});
        Producto(P, {{"Nombre", QStringLiteral("Caja P")}, {"CodigoDeBarras", QStringLiteral("750P")}, {"Existencia", 3}});
        Producto(Q, {{"Nombre", QStringLiteral("Pieza Q")}, {"CodigoDeBarras", QStringLiteral("750Q")}, {"Existencia", 4}});
        EnPrincipal("INSERT INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES (:x, 2, 5), (:y, 2, 2)",
                    {{"x", X}, {"y", Y}});
        // The user holds every right but those of the warehouses, which each test grants.
        EnPrincipal("DELETE FROM tbl_app_permisos WHERE Modulo BETWEEN 359 AND 401");
        // Two screens are kept in globals and live for the whole test; `TearDown` deletes them
        // before the base fixture goes.
        FrmCancelacionTraspasos = new TFrmCancelacionTraspasos;
        FrmTraspasoProductos = new TFrmTraspasoProductos;
        captura.emplace();
    }
    void TearDown() override
    {
        // Undone in the reverse order of `SetUp`: the preview capture was created last and goes
        // first.
        captura.reset();
        delete FrmCancelacionTraspasos;
        FrmCancelacionTraspasos = nullptr;
        delete FrmTraspasoProductos;
        FrmTraspasoProductos = nullptr;
        ProduccionFixture::TearDown();
    }
    void Permisos(std::initializer_list<int> modulos)
    {
        // The rights go to user 1 and take effect at once, so a test can grant one halfway through
        // and try the same action again.
        for (int m : modulos)
            EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)", {{"m", m}});
    }
    static void Elegir(TFrmTraspasoAlmacenes& pantalla, const char* lookup, const QString& almacen)
    {
        auto* combo = Control<QComboBox>(pantalla, lookup);
        // Setting the index from code doesn't emit `activated`, which Qt keeps for a choice made
        // by the user. It is emitted by hand so that the screen checks the right as it would after
        // a real choice.
        combo->setCurrentIndex(combo->findText(almacen));
        emit combo->activated(combo->currentIndex());
    }
    // The code typed and Enter, then the quantity and Enter.
    static void Capturar(TFrmTraspasoAlmacenes& pantalla, const char* codigo, const char* cantidad)
    {
        auto* caja = Control<QLineEdit>(pantalla, "Edit7");
        // `setText` replaces what the box held, so codes can follow one another without clearing
        // it.
        caja->setText(QString::fromUtf8(codigo));
        QTest::keyClick(caja, Qt::Key_Return);
        auto* cantidadBox = Control<QLineEdit>(pantalla, "Edit1");
        // Typed key by key, so the box's own filtering of characters applies, which `setText`
        // would bypass. The keys are added to whatever is there, so the box must be empty
        // beforehand.
        QTest::keyClicks(cantidadBox, QString::fromUtf8(cantidad));
        QTest::keyClick(cantidadBox, Qt::Key_Return);
    }
    // Warehouse 0 stands for the principal one, whose stock is kept in the product's row. The
    // others have rows in tbl_app_existencias, and a missing row counts as 0.
    double En(int producto, int almacen)
    {
        if (almacen == 0)
            return Existencia(producto);
        return ValorPrincipal("SELECT COALESCE(SUM(Existencia), 0) FROM tbl_app_existencias WHERE Producto = :p AND Almacen = :a",
                              {{"p", producto}, {"a", almacen}})
            .toDouble();
    }
    int Valor(const char* sql) { return ValorPrincipal(QString::fromUtf8(sql)).toInt(); }

    // Optional so that the capture can begin at the end of `SetUp` and end at the start of
    // `TearDown`, rather than with the fixture object.
    std::optional<CapturaDePrevisualizacion> captura;
};

TEST_F(TraspasosTest, UnTraspasoDeBodegaAlPrincipalPideSusPermisosYSoloMueveLoQueAlcanza)
{
    // Fixes the number the next transfer takes: the voucher must then say 40 and the counter move
    // on to 41.
    EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 40 WHERE Id = 27");
    DialogScript script;
    TFrmTraspasoAlmacenes pantalla;
    pantalla.show();
    // Bodega is second by name: out of it needs 360; into the principal warehouse 400.
    script.expectMessage(QString::fromUtf8(backoffice::MensajeSinPermisoDeSalida));
    // The expected message is queued before the action, because the dialog opens and has to be
    // answered while the action is still running.
    Elegir(pantalla, "CmbAlmacenO", QStringLiteral("Bodega"));
    // A refused origin is taken back to no selection at all.
    EXPECT_EQ(Control<QComboBox>(pantalla, "CmbAlmacenO")->currentIndex(), -1);
    script.expectMessage(QString::fromUtf8(backoffice::MensajeSinPermisoDeEntrada));
    Control<QCheckBox>(pantalla, "ChkPrincipalD")->setChecked(true);
    EXPECT_FALSE(Control<QCheckBox>(pantalla, "ChkPrincipalD")->isChecked());
    EXPECT_TRUE(Control<QComboBox>(pantalla, "CmbAlmacenD")->isEnabled());

    // Granted while the screen is open: the same choices now pass, so the rights are read when a
    // side is chosen and not just when the screen is built.
    Permisos({360, 400});
    Elegir(pantalla, "CmbAlmacenO", QStringLiteral("Bodega"));
    Control<QCheckBox>(pantalla, "ChkPrincipalD")->setChecked(true);
    EXPECT_FALSE(Control<QComboBox>(pantalla, "CmbAlmacenD")->isEnabled());
    // Bodega has 5 of X and 2 of Y, so the first line takes everything there is and the second
    // asks for one unit too many.
    Capturar(pantalla, "750X", "5");
    Capturar(pantalla, "750Y", "3");
    auto* grid = Control<QTableWidget>(pantalla, "prodsgrid");
    ASSERT_EQ(grid->rowCount(), 3) << "two lines and the entry row";
    EXPECT_EQ(grid->item(1, 1)->text(), QString::number(Y));
    EXPECT_EQ(grid->item(1, 3)->text(), "3");

    // The order matters: first the message for the refused line, then the one for the transfer
    // that went ahead with the rest.
    script.expectMessage(QString::fromUtf8("No hay suficiente del producto: Y no se realizó el traspaso del mismo, gracias!"));
    script.expectMessage(QString::fromUtf8(backoffice::MensajeTraspasoRealizado));
    Control<QAction>(pantalla, "AcAceptar")->trigger();
    // Nothing pending means that every dialog announced so far did appear.
    EXPECT_EQ(script.pending(), 0);
    // X goes from 5 to 0 in Bodega and from 10 to 15 in the principal warehouse; the 2 units of Y
    // stay where they were.
    EXPECT_DOUBLE_EQ(En(X, 2), 0);
    EXPECT_DOUBLE_EQ(En(X, 0), 15);
    EXPECT_DOUBLE_EQ(En(Y, 2), 2);
    // The stored line keeps the stock the destination had after the move, 10 + 5 = 15.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT ExAct FROM tbl_app_kardextraspasosalmacenes WHERE Codigo = :x", {{"x", X}}).toDouble(), 15);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardextraspasosalmacenes"), 1);
    const QByteArray comprobante = TextoDeDorado(captura->Unico().paginas);
    EXPECT_TRUE(comprobante.contains("Traspaso No. 40")) << comprobante.toStdString();
    EXPECT_FALSE(comprobante.contains("\nY")) << "only what moved";
    EXPECT_EQ(grid->rowCount(), 1) << "the capture starts over";
    EXPECT_TRUE(Control<QCheckBox>(pantalla, "ChkPrincipalD")->isChecked()) << "the sides stay";

    // Every line refused: nothing stored, the number kept, the capture kept.
    Capturar(pantalla, "750Y", "3");
    // Only the refusal is expected this time: with no line left to move there is no message of a
    // completed transfer.
    script.expectMessage(QString::fromUtf8("No hay suficiente del producto: Y no se realizó el traspaso del mismo, gracias!"));
    Control<QAction>(pantalla, "AcAceptar")->trigger();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_SaldosTraspasosAlmacenes"), 1);
    // Still 41, the value the first transfer left, so a fully refused attempt uses up no number.
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 27"), 41);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(captura->Previsualizados().size(), 1u);
}

TEST_F(TraspasosTest, LosLadosSeRevisanAntesDeGuardarYLasPosicionesSiguenAlNombre)
{
    // Enough for the principal warehouse on both sides and for taking out of Bodega, but not for
    // 381, which putting into Bodega needs.
    Permisos({360, 379, 400});
    DialogScript script;
    {
        // The first screen lives in its own block, so it is gone before another warehouse is added
        // and a new screen reads the list again.
        TFrmTraspasoAlmacenes pantalla;
        pantalla.show();
        Capturar(pantalla, "750X", "1");
        // The sides are checked one at a time on the same captured line: first a missing origin,
        // then a missing destination, then the same warehouse on both. Each step mends one fault
        // to reach the next message.
        script.expectMessage(QString::fromUtf8(backoffice::MensajeSinAlmacenOrigen));
        Control<QAction>(pantalla, "AcAceptar")->trigger();
        Control<QCheckBox>(pantalla, "ChkPrincipalO")->setChecked(true);
        script.expectMessage(QString::fromUtf8(backoffice::MensajeSinAlmacenDestino));
        Control<QAction>(pantalla, "AcAceptar")->trigger();
        Control<QCheckBox>(pantalla, "ChkPrincipalD")->setChecked(true);
        script.expectMessage(QString::fromUtf8(backoffice::MensajeMismoAlmacen));
        Control<QAction>(pantalla, "AcAceptar")->trigger();
        Control<QCheckBox>(pantalla, "ChkPrincipalO")->setChecked(false);
        Control<QCheckBox>(pantalla, "ChkPrincipalD")->setChecked(false);
        Elegir(pantalla, "CmbAlmacenO", QStringLiteral("Bodega"));
        Control<QCheckBox>(pantalla, "ChkPrincipalD")->setChecked(true);
        // Ticking and unticking leaves the destination to be chosen from its list again, which the
        // next step needs.
        Control<QCheckBox>(pantalla, "ChkPrincipalD")->setChecked(false);
        script.expectMessage(QString::fromUtf8(backoffice::MensajeSinPermisoDeEntrada));
        Elegir(pantalla, "CmbAlmacenD", QStringLiteral("Bodega")); // 381 not held
        EXPECT_EQ(script.pending(), 0);
    }
    // None of the refused attempts left a header behind.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_SaldosTraspasosAlmacenes"), 0);

    // "Abarrotes" sorts first: Bodega moves to position 3, and its right to 361.
    EnPrincipal("INSERT INTO tbl_app_almacenes (Id, Almacen) VALUES (9, 'Abarrotes')");
    TFrmTraspasoAlmacenes pantalla;
    pantalla.show();
    // Right 360 is still held but no longer covers Bodega. By name the list is now Abarrotes,
    // Almacén Centro, Bodega, so the right follows the position in the list and not the
    // warehouse's Id.
    script.expectMessage(QString::fromUtf8(backoffice::MensajeSinPermisoDeSalida));
    Elegir(pantalla, "CmbAlmacenO", QStringLiteral("Bodega"));
    Permisos({361});
    Elegir(pantalla, "CmbAlmacenO", QStringLiteral("Bodega"));
    EXPECT_EQ(Control<QComboBox>(pantalla, "CmbAlmacenO")->currentText(), "Bodega");
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(TraspasosTest, LaCapturaBuscaPorCodigoQuitaLineasYAgregarSinProductoNoHaceNada)
{
    DialogScript script;
    TFrmTraspasoAlmacenes pantalla;
    pantalla.show();
    auto* grid = Control<QTableWidget>(pantalla, "prodsgrid");
    // Were the code used as a pattern, "75%" would match all the products whose barcode begins
    // with 75.
    script.expectMessage(QStringLiteral("No existe el producto"));
    Capturar(pantalla, "75%", "1");
    EXPECT_EQ(grid->rowCount(), 1) << "a code is compared, not used as a pattern";
    // The failed attempt may leave text behind. The code box has to be empty for Enter to open the
    // finder, and the quantity box empty because later keys are added to its content.
    Control<QLineEdit>(pantalla, "Edit7")->clear();
    Control<QLineEdit>(pantalla, "Edit1")->clear();
    // Enter in an empty code box opens the finder, whose choice comes back to the code box.
    ElegirEnElBuscador(script, QStringLiteral("750Y"));
    QTest::keyClick(Control<QLineEdit>(pantalla, "Edit7"), Qt::Key_Return);
    // The finder hands back the product's Id, 32, and not the barcode it was searched by. A second
    // Enter is needed to load the product.
    EXPECT_EQ(Control<QLineEdit>(pantalla, "Edit7")->text(), QString::number(Y));
    QTest::keyClick(Control<QLineEdit>(pantalla, "Edit7"), Qt::Key_Return);
    EXPECT_EQ(Control<QLabel>(pantalla, "Label24")->text(), "Y");
    Control<QAction>(pantalla, "AcAgregar")->trigger();
    EXPECT_EQ(grid->rowCount(), 1) << "no quantity, no line";
    // The letter is dropped as it is typed and the rest is kept, giving 2.5.
    QTest::keyClicks(Control<QLineEdit>(pantalla, "Edit1"), "2a.5");
    EXPECT_EQ(Control<QLineEdit>(pantalla, "Edit1")->text(), "2.5");
    Control<QAction>(pantalla, "AcAgregar")->trigger();
    Capturar(pantalla, "750X", "1");
    ASSERT_EQ(grid->rowCount(), 3);

    // The Delete key acts on the grid, so the grid is given the focus and a selected line first.
    grid->setFocus();
    grid->selectRow(0);
    script.expectMessage(QString::fromUtf8(PreguntaEliminarLineaDeTraspaso)).answer(DialogResult::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    ASSERT_EQ(grid->rowCount(), 2);
    // X has moved up to row 0, which shows that the line removed was Y's and not the last one
    // added.
    EXPECT_EQ(grid->item(0, 1)->text(), QString::number(X));
    // With one line left, row 1 is the empty entry row, and that one can't be removed.
    grid->selectRow(1);
    EXPECT_FALSE(Control<QAction>(pantalla, "AcRemoverProducto")->isEnabled()) << "the entry row";
    script.expectMessage(QString::fromUtf8(PreguntaBorrarTraspaso)).answer(DialogResult::Yes);
    Control<QAction>(pantalla, "AcCancelar")->trigger();
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(TraspasosTest, ElHistorialReimprimeYCancelaConLosPermisosDeAmbosLados)
{
    Permisos({360, 400});
    // Saved directly, without the screen, so that the test starts from the history. It leaves X
    // with 0 units in Bodega and 15 in the principal warehouse.
    const int numero = backoffice::GuardarTraspasoAlmacenes(
                           {{2, QStringLiteral("Bodega")}, {}, {{X, QStringLiteral("X"), 5}}}, 1)
                           .Numero;
    DialogScript script;
    TFrmTraspasoAlmacenes pantalla;
    pantalla.show();
    // What `hacer` does runs inside the history dialog, while `trigger` is still waiting for it to
    // close, so it must be queued before the action is triggered.
    const auto enElHistorial = [&](std::function<void(QDialog*)> hacer) {
        script.expectModal(QStringLiteral("FrmCancelacionTraspasos")).acceptModal(std::move(hacer));
        Control<QAction>(pantalla, "AcHistorial")->trigger();
    };
    enElHistorial([&](QDialog* d) {
        auto* lista = Control<QTableWidget>(*d, "GridTraspasos");
        ASSERT_EQ(lista->rowCount(), 1);
        EXPECT_EQ(lista->item(0, 1)->text(), "Bodega");
        EXPECT_EQ(lista->item(0, 2)->text(), "Principal");
        EXPECT_EQ(Control<QTableWidget>(*d, "GridLineas")->item(0, 1)->text(), "X");
        EXPECT_FALSE(Control<QPushButton>(*d, "BtnCancelar")->isEnabled()) << "401 not held";
        QTest::mouseClick(Control<QPushButton>(*d, "BtnReimprimir"), Qt::LeftButton);
    });
    // The save above opened no preview, so the only one captured is the reprint.
    ASSERT_EQ(captura->Previsualizados().size(), 1u);
    EXPECT_TRUE(TextoDeDorado(captura->Unico().paginas).contains("Traspaso No. " + QByteArray::number(numero)));

    Permisos({401});
    enElHistorial([&](QDialog* d) {
        // The principal warehouse is a side: 379 is needed besides Bodega's 360.
        script.expectMessage(QString::fromUtf8(backoffice::MensajeSinPermisoDeCancelar));
        QTest::mouseClick(Control<QPushButton>(*d, "BtnCancelar"), Qt::LeftButton);
    });
    // The refusal came before any stock was returned: Bodega is still at 0.
    EXPECT_DOUBLE_EQ(En(X, 2), 0);
    Permisos({379});
    enElHistorial([&](QDialog* d) {
        // Queued from within the history dialog, because the question opens on top of it.
        script.expectMessage(QString::fromUtf8(backoffice::PreguntaCancelarTraspasoAlmacenes)).answer(DialogResult::Yes);
        QTest::mouseClick(Control<QPushButton>(*d, "BtnCancelar"), Qt::LeftButton);
        EXPECT_EQ(Control<QTableWidget>(*d, "GridTraspasos")->rowCount(), 0);
    });
    // Cancelling undoes both sides: Bodega gets its 5 units back and the principal warehouse drops
    // from 15 to 10.
    EXPECT_DOUBLE_EQ(En(X, 2), 5);
    EXPECT_DOUBLE_EQ(En(X, 0), 10);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardextraspasosalmacenes"), 0);
    // The lines are deleted but the counter stays past the cancelled number, so that number isn't
    // handed out again.
    EXPECT_EQ(Valor("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 27"), numero + 1);
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(TraspasosTest, ElHistorialDeSucursalesNoCancelaLoDeLaNubeYDevuelveLoDemasAlPrincipal)
{
    // Two branch transfers written straight to the tables: 8 has no lines and a total of 0, while
    // 9 has one line of 4 units of X.
    EnPrincipal("INSERT INTO tbl_app_saldosTraspasos (Id, total, Fecha) VALUES (8, 0, '2026-01-02 10:00:00'), "
                "(9, 120, '2026-01-03 10:00:00')");
    EnPrincipal("INSERT INTO tbl_app_kardexTraspasos (Saldo, Codigo, Nombre, Cantidad, Precio, Subtotal) "
                "VALUES (9, :x, 'X', 4, 30, 120)",
                {{"x", X}});
    DialogScript script;
    TFrmHistTraspasos pantalla;
    pantalla.show();
    auto* lista = Control<QTableWidget>(pantalla, "GridTraspasos");
    ASSERT_EQ(lista->rowCount(), 2);
    EXPECT_EQ(lista->item(0, 0)->text(), "9") << "newest first";
    // The line was stored without a barcode, so the one shown has to come from the product.
    EXPECT_EQ(Control<QTableWidget>(pantalla, "GridLineas")->item(0, 5)->text(), "750X");
    // Newest first puts transfer 8 in row 1; it is refused with a message and no question.
    lista->setCurrentCell(1, 0);
    script.expectMessage(QString::fromUtf8(backoffice::MensajeTraspasoDeLaNube));
    Control<QAction>(pantalla, "AcCancelar")->trigger();
    lista->setCurrentCell(0, 0);
    script.expectMessage(QStringLiteral("Estas seguro de querer cancelar el traspaso No. 9???")).answer(DialogResult::No);
    Control<QAction>(pantalla, "AcCancelar")->trigger();
    // Answering No leaves the principal warehouse at its 10 units.
    EXPECT_DOUBLE_EQ(En(X, 0), 10);
    script.expectMessage(QStringLiteral("Estas seguro de querer cancelar el traspaso No. 9???")).answer(DialogResult::Yes);
    script.expectMessage(QString::fromUtf8(backoffice::MensajeTraspasoCancelado));
    Control<QAction>(pantalla, "AcCancelar")->trigger();
    // Answering Yes returns the 4 units of the line to the principal warehouse, 10 + 4 = 14, and
    // only transfer 8 stays in the list.
    EXPECT_DOUBLE_EQ(En(X, 0), 14);
    EXPECT_EQ(lista->rowCount(), 1);
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(TraspasosTest, UnaCajaSeConvierteEnPiezasYElDialogoGuardaLoEscritoMientrasSeOculta)
{
    DialogScript script;
    // The fixture's long-lived dialog is used rather than a local one, since the test hides and
    // shows the same object.
    TFrmTraspasoProductos& dialogo = *FrmTraspasoProductos;
    dialogo.show();
    const auto escribir = [&](const char* caja, const char* texto) {
        auto* c = Control<QLineEdit>(dialogo, caja);
        c->setText(QString::fromUtf8(texto));
        QTest::keyClick(c, Qt::Key_Return);
    };
    escribir("Edit7", "750P");
    EXPECT_EQ(Control<QLabel>(dialogo, "Label6")->text(), "Caja P");
    escribir("Edit1", "1");
    // Once the origin's quantity is accepted its code box is locked, so the product can't change
    // under a quantity already entered.
    EXPECT_FALSE(Control<QLineEdit>(dialogo, "Edit7")->isEnabled());
    // The destination from the finder (option 2), which looks it up as if typed.
    ElegirEnElBuscador(script, QStringLiteral("750Q"));
    QTest::mouseClick(Control<QPushButton>(dialogo, "BtnBuscarDestino"), Qt::LeftButton);
    EXPECT_EQ(Control<QLabel>(dialogo, "Label7")->text(), "Pieza Q");
    // The finder serves both sides, so the choice for the destination must not end up in the
    // origin.
    EXPECT_EQ(Control<QLabel>(dialogo, "Label6")->text(), "Caja P") << "the origin is untouched";
    dialogo.hide();
    dialogo.show();
    EXPECT_EQ(Control<QLineEdit>(dialogo, "Edit1")->text(), "1") << "kept while hidden";

    // No destination quantity: refused before anything moves.
    script.expectMessage(QString::fromUtf8(MensajeCantidadDeTraspaso));
    // Only Edit3 is still empty, and the refusal comes before the question whether to go ahead.
    QTest::mouseClick(Control<QPushButton>(dialogo, "BtnGuardar"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(En(P, 0), 3);
    escribir("Edit3", "12");
    script.expectMessage(QString::fromUtf8(PreguntaRealizarTraspaso)).answer(DialogResult::Yes);
    script.expectMessage(QString::fromUtf8(backoffice::MensajeTraspasoRealizado));
    QTest::mouseClick(Control<QPushButton>(dialogo, "BtnGuardar"), Qt::LeftButton);
    // Each side has its own quantity: one box leaves P, 3 - 1 = 2, and twelve pieces enter Q, 4 +
    // 12 = 16.
    EXPECT_DOUBLE_EQ(En(P, 0), 2);
    EXPECT_DOUBLE_EQ(En(Q, 0), 16);
    // One conversion leaves two adjustment rows of this type, so a count of 1 would mean that half
    // of it went unrecorded.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM tbl_app_kardexajustes WHERE Tipo = 'Traspasos entre productos'"), 2);
    // After a save the dialog is emptied and the origin's code box unlocked, ready for the next
    // conversion.
    EXPECT_TRUE(Control<QLineEdit>(dialogo, "Edit7")->text().isEmpty());
    EXPECT_TRUE(Control<QLineEdit>(dialogo, "Edit7")->isEnabled());

    // Without a destination product nothing moves.
    escribir("Edit7", "750P");
    escribir("Edit1", "1");
    // The origin is complete here, so the message concerns the missing destination. P stays at 2,
    // which shows that the origin isn't lowered before the destination is known.
    script.expectMessage(QStringLiteral("No existe el producto"));
    QTest::mouseClick(Control<QPushButton>(dialogo, "BtnGuardar"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(En(P, 0), 2);
    EXPECT_EQ(script.pending(), 0);
}

} // namespace traspasos_test
} // namespace zant::test
