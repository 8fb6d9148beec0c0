// The cancellation dialog and the returns screen driven as a user drives them: purchases chosen
// with the mouse, quantities typed, the questions answered; and the purchase screen's "Historial"
// that opens the cancellation with its right.

#include "DevolucionesFixture.h"

#include "backoffice/purchasereturns/CancelCompras2.h"
#include "backoffice/purchasereturns/DevolucionesCompra.h"
#include "backoffice/purchasereturns/GuardadoCancelacionCompra.h"
#include "backoffice/purchasereturns/GuardadoDevolucionCompra.h"
#include "backoffice/purchasereturns/DevolucionEnCurso.h"
#include "backoffice/purchases/Barra.h"
#include "backoffice/purchases/Compras.h"
#include "backoffice/purchases/LotesyCaducidades.h"
#include "core/Modulos.h"
#include "platform/text/Utf8.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace zant::test {
namespace pantallas_devoluciones_compra_test {

using ui::DialogResult;

// Drives the returns screen and the cancellation dialog through real clicks and keys, then checks
// both the grids and the database. This base adds a second purchase to the fixture's purchase 7,
// so the lists have two rows with 8 above 7. One derived fixture owns a shown returns screen, the
// other the global cancellation dialog. Message boxes open while the click that causes them is
// still running, so a test scripts the expected boxes and answers before clicking, and pending()
// at 0 afterwards proves that each one appeared.
class PantallasDevolucionesCompraTest : public DevolucionesFixture
{
protected:
    void SetUp() override
    {
        DevolucionesFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so each derived SetUp has to stop
        // here by itself.
        if (IsSkipped())
            return;
        // The history test grants and removes its right for this same user 1.
        sesion.ConfUsuario = 1;
        // A newer cash purchase, listed first.
        GuardarCompra(8, false, 0, {{C, 2, 50}}, 100);
    }

    // The cell clicked as the mouse does it.
    static void Clic(QTableWidget* rejilla, int fila, int columna = 0)
    {
        QTableWidgetItem* celda = rejilla->item(fila, columna);
        // A missing cell fails the test but returns only from this helper; the test goes on after
        // the call.
        ASSERT_NE(celda, nullptr);
        // The cell must be in view before its rectangle is taken, because the click is sent to
        // viewport coordinates.
        rejilla->scrollToItem(celda);
        QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->visualItemRect(celda).center());
        QCoreApplication::processEvents();
    }
    static QString Texto(QTableWidget* rejilla, int fila, int columna)
    {
        // A cell without an item reads as an empty text, which is how the return list's blank last
        // row becomes "||||".
        const QTableWidgetItem* celda = rejilla->item(fila, columna);
        return celda ? celda->text() : QString();
    }
};

class PantallaDevolucionesTest : public PantallasDevolucionesCompraTest
{
protected:
    void SetUp() override
    {
        PantallasDevolucionesCompraTest::SetUp();
        if (IsSkipped())
            return;
        pantalla = std::make_unique<TFrmDevolucionesCompra>();
        pantalla->resize(1366, 768);
        pantalla->show();
        pantalla->activateWindow();
        // Typed keys and focus depend on the window being active. If it does not become active the
        // test body is not run, but TearDown still is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pantalla.get()));
    }
    void TearDown() override
    {
        // The screen is destroyed before the base fixture is taken down. After a skip the pointer
        // is empty and reset does nothing.
        pantalla.reset();
        PantallasDevolucionesCompraTest::TearDown();
    }
    // Finds a control of the screen by its object name. Within this class the name hides the
    // fixture's product C, which the base class uses when it saves purchase 8.
    template <typename T> T* C(const char* nombre) { return Control<T>(*pantalla, nombre); }
    // The purchase line at `fila` clicked, `cantidad` typed over its quantity and Enter.
    void Listar(int fila, const QString& cantidad)
    {
        // Clicking the line selects it and puts its quantity in the box; the typed text must then
        // replace that, hence the focus and the full selection before the keys. Enter adds the
        // entry.
        Clic(C<QTableWidget>("GridProductos"), fila, 1);
        QLineEdit* caja = C<QLineEdit>("Edit1");
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, cantidad);
        QTest::keyClick(caja, Qt::Key_Return);
    }
    // The return list's rows as "purchase|code|name|quantity|line".
    QStringList Devoluciones()
    {
        QTableWidget* g = C<QTableWidget>("grid");
        QStringList filas;
        for (int f = 0; f < g->rowCount(); ++f) {
            QStringList celdas;
            // Column 0 is left out. Column 5, the purchase line's id, is hidden on the screen but
            // read here, so a row tied to the wrong line shows up.
            for (int c = 1; c < 6; ++c)
                celdas << Texto(g, f, c);
            filas << celdas.join(u'|');
        }
        return filas;
    }
    // Knows only the two products of purchase 7: anything other than A is written as "Botana".
    QString FilaDe(int producto, const QString& cantidad)
    {
        return QStringLiteral("7|%1|%2|%3|%4")
            .arg(producto)
            .arg(producto == A ? QStringLiteral("Arroz") : QStringLiteral("Botana"), cantidad)
            .arg(Linea(Compra7, producto));
    }

    std::unique_ptr<TFrmDevolucionesCompra> pantalla;
};

TEST_F(PantallaDevolucionesTest, TresDeAYUnoDeBSeListanYAceptarLosDevuelve)
{
    QTableWidget* compras = C<QTableWidget>("GridCompras");
    ASSERT_EQ(compras->rowCount(), 2);
    EXPECT_EQ(Texto(compras, 0, 0), QStringLiteral("8")) << "newest first";
    // Row 1 is purchase 7, since the newer purchase 8 takes row 0.
    Clic(compras, 1);
    QTableWidget* productos = C<QTableWidget>("GridProductos");
    ASSERT_EQ(productos->rowCount(), 2);
    EXPECT_EQ(Texto(productos, 0, 1), QStringLiteral("Arroz"));
    Clic(productos, 0, 1);
    EXPECT_EQ(C<QLineEdit>("Edit1")->text(), QStringLiteral("10")) << "the line's quantity, selected";
    EXPECT_EQ(C<QLineEdit>("Edit1")->selectedText(), QStringLiteral("10"));
    Listar(0, QStringLiteral("3"));
    // The box is emptied once the entry is accepted; a refused quantity stays in it, selected.
    EXPECT_TRUE(C<QLineEdit>("Edit1")->text().isEmpty());
    Clic(productos, 1, 1);
    // The second entry goes in through the button instead of Enter, so both ways of adding are
    // covered.
    C<QLineEdit>("Edit1")->setText(QStringLiteral("1"));
    QTest::mouseClick(C<QPushButton>("BtnAgregar"), Qt::LeftButton);
    // The list ends in one blank row: five empty cells joined by four bars.
    EXPECT_EQ(Devoluciones(), (QStringList{FilaDe(A, QStringLiteral("3")), FilaDe(B, QStringLiteral("1")), QStringLiteral("||||")}));
    QTableWidget* g = C<QTableWidget>("grid");
    EXPECT_EQ(g->currentRow(), 2) << "the empty row";
    EXPECT_TRUE(g->isColumnHidden(5));
    EXPECT_EQ(g->rowHeight(0), 20);
    EXPECT_EQ(g->font().pointSize(), 12);

    DialogScript script;
    // The question and the notice that follows are both queued now, because the single click on
    // "BtnAceptar" runs through both of them.
    script.expectMessage(QStringLiteral("Estas seguro de querer devolver los productos seleccionados?")).answer(DialogResult::Yes);
    script.expectMessage(text::u8("Devolución realizada!"));
    QTest::mouseClick(C<QPushButton>("BtnAceptar"), Qt::LeftButton);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(Devoluciones(), QStringList{QStringLiteral("||||")});
    // 260 less the returned 3 x 12.5 + 1 x 30 = 67.5.
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT saldo FROM TblCtrl_CuentasxPagar WHERE Compra = 7")), 192.5);
    EXPECT_DOUBLE_EQ(Existencia(A, Almacen), 7);
    EXPECT_DOUBLE_EQ(Existencia(B, Almacen), 3);
    // The purchases read again, with the new total.
    EXPECT_EQ(Texto(compras, 1, 2), QStringLiteral("$177.50"));
    // The product grid is refreshed as well, without another click: A shows the 7 left of its 10.
    EXPECT_EQ(Texto(productos, 0, 2), QStringLiteral("7"));
}

TEST_F(PantallaDevolucionesTest, UnaCantidadMalaSeExplicaYNoSeLista)
{
    // Selects purchase 7, whose first line has 10 units, so "11" is the first whole number too
    // many.
    Clic(C<QTableWidget>("GridCompras"), 1);
    const struct
    {
        const char* tecleado;
        QString mensaje; // empty: the conversion's own
    } casos[] = {{"abc", {}},
                 {"11", text::u8(backoffice::MensajeDevolucionExcedeLaCompra)},
                 {"0", text::u8(backoffice::MensajeCantidadMayorACero)},
                 {"-2", text::u8(backoffice::MensajeCantidadMayorACero)}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tecleado);
        // Each case has its own script, so a box missed in one case is reported under that case's
        // trace.
        DialogScript script;
        // For "abc" only part of the text is matched, the typed value itself; the other cases
        // compare the whole message.
        if (caso.mensaje.isEmpty())
            script.expectMessageContaining(QStringLiteral("abc"));
        else
            script.expectMessage(caso.mensaje);
        Listar(0, QString::fromLatin1(caso.tecleado));
        EXPECT_EQ(script.pending(), 0);
        EXPECT_TRUE(pantalla->Devolucion().Vacia());
        EXPECT_EQ(Devoluciones(), QStringList{QStringLiteral("||||")});
        EXPECT_EQ(C<QLineEdit>("Edit1")->selectedText(), QString::fromLatin1(caso.tecleado)) << "selected to type again";
    }
    // 4 and 4 of a line of 10 pass; one more 4 does not.
    Listar(0, QStringLiteral("4"));
    Listar(0, QStringLiteral("4"));
    // 4 + 4 + 4 = 12 is more than the line's 10, though a single 4 fits. The third entry is
    // refused and two stay listed.
    DialogScript script;
    script.expectMessage(text::u8(backoffice::MensajeDevolucionExcedeLaCompra));
    Listar(0, QStringLiteral("4"));
    EXPECT_EQ(pantalla->Devolucion().Entradas().size(), 2);
}

TEST_F(PantallaDevolucionesTest, OtraCompraNoSeEligeMientrasHayDevolucionesListadas)
{
    QTableWidget* compras = C<QTableWidget>("GridCompras");
    Clic(compras, 1);
    Listar(0, QStringLiteral("3"));
    {
        // The block ends this script before the next one is created for the clearing question.
        DialogScript script;
        script.expectMessage(text::u8(backoffice::MensajeLimpiaElListado));
        Clic(compras, 0);
        EXPECT_EQ(script.pending(), 0);
    }
    // Lets pending events run before the selection is checked: the click on row 0 must end with
    // row 1 current again and purchase 7's products still shown.
    QCoreApplication::processEvents();
    EXPECT_EQ(compras->currentRow(), 1);
    EXPECT_EQ(Texto(C<QTableWidget>("GridProductos"), 0, 1), QStringLiteral("Arroz"));
    // Cleared, the other purchase can be chosen.
    DialogScript script;
    script.expectMessage(QStringLiteral("Estas seguro de querer limpiar el listado?")).answer(DialogResult::Yes);
    // Answering Yes empties the list, and with it the reason to refuse another purchase; the next
    // click on row 0 is expected to raise no box.
    QTest::mouseClick(C<QPushButton>("BtnCancelar"), Qt::LeftButton);
    Clic(compras, 0);
    EXPECT_EQ(compras->currentRow(), 0);
    EXPECT_EQ(Texto(C<QTableWidget>("GridProductos"), 0, 1), QStringLiteral("Cebolla"));
}

TEST_F(PantallaDevolucionesTest, QuitarLaPrimeraDeDosDevolucionesDejaALaSegundaConSuRenglon)
{
    Clic(C<QTableWidget>("GridCompras"), 1);
    Listar(0, QStringLiteral("2"));
    Listar(1, QStringLiteral("1"));
    // Makes the first entry current, as the remove action works on the selected row of the return
    // list.
    Clic(C<QTableWidget>("grid"), 0, 3);
    DialogScript script;
    script.expectMessage(QStringLiteral("Estas seguro de querer eliminar la linea?")).answer(DialogResult::Yes);
    C<QAction>("AcRemoverProducto")->trigger();
    // The row left carries B's own line id, not the id of the entry that was above it.
    EXPECT_EQ(Devoluciones(), (QStringList{FilaDe(B, QStringLiteral("1")), QStringLiteral("||||")}));
    script.expectMessage(QStringLiteral("Estas seguro de querer devolver los productos seleccionados?")).answer(DialogResult::Yes);
    script.expectMessage(text::u8("Devolución realizada!"));
    QTest::mouseClick(C<QPushButton>("BtnAceptar"), Qt::LeftButton);
    // A keeps its 10 and B goes from 4 to 3, so what was stored matches the row that remained on
    // screen.
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT Cantidad FROM tbl_app_kardexCompras WHERE Saldo = 7 AND Codigo = 101")), 10);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT Cantidad FROM tbl_app_kardexCompras WHERE Saldo = 7 AND Codigo = 102")), 3);
    // With nothing listed "Aceptar" asks nothing and leaves the stored total alone.
    QTest::mouseClick(C<QPushButton>("BtnAceptar"), Qt::LeftButton);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_DOUBLE_EQ(Numero(QStringLiteral("SELECT total FROM tbl_app_saldosCompras WHERE Id = 8")), 100);
}

// Keeps the cancellation dialog in its global pointer, the same one the purchase screen's history
// opens. It is created here but not shown: two tests show it themselves and the third has it
// opened as a modal.
class PantallaCancelacionTest : public PantallasDevolucionesCompraTest
{
protected:
    void SetUp() override
    {
        PantallasDevolucionesCompraTest::SetUp();
        if (IsSkipped())
            return;
        FrmCancelCompras2 = new TFrmCancelCompras2;
    }
    void TearDown() override
    {
        delete FrmCancelCompras2;
        // Cleared after the delete so that no later test finds a dangling form. After a skip the
        // pointer is expected to be null, and deleting null does nothing.
        FrmCancelCompras2 = nullptr;
        PantallasDevolucionesCompraTest::TearDown();
    }
    QTableWidget* Lista() { return Control<QTableWidget>(*FrmCancelCompras2, "GridCompras"); }
};

TEST_F(PantallaCancelacionTest, PreguntaConElNumeroYCancelaLaElegida)
{
    FrmCancelCompras2->show();
    ASSERT_EQ(Lista()->rowCount(), 2);
    EXPECT_EQ(Texto(Lista(), 0, 0), QStringLiteral("8"));
    EXPECT_EQ(Texto(Lista(), 1, 2), QStringLiteral("$260.00"));
    EXPECT_EQ(Texto(Lista(), 1, 4), QStringLiteral("70"));
    Clic(Lista(), 1);
    DialogScript script;
    // Answering No first shows that the question really guards the cancellation: both purchases
    // are still stored.
    script.expectMessage(QStringLiteral("De verdad quieres cencelar la compra No. 7")).answer(DialogResult::No);
    QTest::mouseClick(Control<QPushButton>(*FrmCancelCompras2, "BtnCancelarCompra"), Qt::LeftButton);
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldosCompras")), 2);
    script.expectMessage(QStringLiteral("De verdad quieres cencelar la compra No. 7")).answer(DialogResult::Yes);
    QTest::mouseClick(Control<QPushButton>(*FrmCancelCompras2, "BtnCancelarCompra"), Qt::LeftButton);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(Entero(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldosCompras WHERE Id = 7")), 0);
    // The whole 10 of A leave the stock with the purchase.
    EXPECT_DOUBLE_EQ(Existencia(A, Almacen), 0);
    // The list was read again after the cancellation, so only purchase 8 remains.
    ASSERT_EQ(Lista()->rowCount(), 1);
    EXPECT_EQ(Texto(Lista(), 0, 0), QStringLiteral("8"));
}

TEST_F(PantallaCancelacionTest, UnaCompraCanceladaEnOtraEstacionSeDiceYLaListaSeLeeDeNuevo)
{
    FrmCancelCompras2->show();
    Clic(Lista(), 1);
    // Removes the purchase behind the open dialog's back, lines first and then the header. These
    // statements do not touch the stock, so any later change in it would come from the dialog.
    EnPrincipal(QStringLiteral("DELETE FROM tbl_app_kardexCompras WHERE Saldo = 7"));
    EnPrincipal(QStringLiteral("DELETE FROM tbl_app_saldosCompras WHERE Id = 7"));
    DialogScript script;
    script.expectMessage(QStringLiteral("De verdad quieres cencelar la compra No. 7")).answer(DialogResult::Yes);
    script.expectMessage(text::u8(backoffice::MensajeCompraInexistente));
    QTest::mouseClick(Control<QPushButton>(*FrmCancelCompras2, "BtnCancelarCompra"), Qt::LeftButton);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(Lista()->rowCount(), 1);
    // Still 10: the refused cancellation took nothing out of stock for a purchase already gone.
    EXPECT_DOUBLE_EQ(Existencia(A, Almacen), 10);
}

TEST_F(PantallaCancelacionTest, ElHistorialDeLaPantallaDeComprasLaAbreConSuDerecho)
{
    // Both global forms are created before the purchase screens and deleted after the last one is
    // destroyed.
    FrmBarra = new TFrmBarra;
    FrmLotesyCaducidades = new TFrmLotesyCaducidades;
    EnPrincipal(QStringLiteral("DELETE FROM tbl_app_permisos WHERE Modulo = :m"), {{QStringLiteral("m"), core::ModCancelacionDeCompras}});
    {
        // A separate screen is built for each half of the test, so that each one is constructed
        // with the rights stored at that moment.
        auto compras = std::make_unique<TFrmCompras>();
        EXPECT_FALSE(Control<QAction>(*compras, "AcHistorial")->isEnabled());
    }
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)"), {{QStringLiteral("m"), core::ModCancelacionDeCompras}});
    {
        auto compras = std::make_unique<TFrmCompras>();
        QAction* historial = Control<QAction>(*compras, "AcHistorial");
        EXPECT_TRUE(historial->isEnabled());
        DialogScript script;
        // Starts at -1 so that a dialog that was never opened cannot be mistaken for one that
        // opened with an empty list.
        int listadas = -1;
        // The rows are counted while the dialog is up, before it is rejected; trigger() returns
        // only after that, so the captured variable is still alive.
        script.expectModal(QStringLiteral("FrmCancelCompras2")).rejectModal([&](QDialog*) { listadas = Lista()->rowCount(); });
        historial->trigger();
        EXPECT_EQ(script.pending(), 0);
        // Purchases 7 and 8, listed by the dialog when opened from the history action.
        EXPECT_EQ(listadas, 2);
    }
    delete FrmLotesyCaducidades;
    FrmLotesyCaducidades = nullptr;
    delete FrmBarra;
    FrmBarra = nullptr;
}

} // namespace pantallas_devoluciones_compra_test
} // namespace zant::test
