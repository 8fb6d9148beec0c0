/*
 * Checks the rows queued for the cloud in Tbl_Web_Acciones and the conventions shared by the
 * catalog screens: numeric boxes, Enter on a grid, record numbers and memo cells. The queue tests
 * write through the principal connection and read the table back as text lines in the order of
 * Clave. Transactions left without commit show that a change, its queue row and a counter's number
 * are undone together. The widget tests send key events straight to the widget with the character
 * a keyboard would give, because the numeric filter has to tell typed digits from control
 * characters.
 */
#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "products/ColaNube.h"
#include "products/ConvencionesCatalogo.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace zant::test {
namespace {

using ColaNubeTest = ProductosFixture;

// A key typed as the keyboard sends it: press and release with its character.
void tecla(QWidget* destino, int codigo, const QString& texto, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    // sendEvent delivers at once, so the widget has already reacted when the next expectation
    // runs.
    QKeyEvent pulsada(QEvent::KeyPress, codigo, modificadores, texto);
    QApplication::sendEvent(destino, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, codigo, modificadores, texto);
    QApplication::sendEvent(destino, &soltada);
}

// Qt's codes for letters, digits and ASCII signs equal the uppercase character: 'a' goes out as
// Qt::Key_A (0x41) with the text "a".
void teclear(QWidget* destino, const QString& texto)
{
    for (QChar c : texto)
        tecla(destino, c.toUpper().unicode(), QString(c));
}

QSqlDatabase cnn()
{
    return core::Conexion(core::CnnPrincipal);
}

// Each row as "Id Tabla Accion Status Registro", with '-' for a NULL Id or Registro. Both are cast
// to text first so that COALESCE can mix them with the dash.
QStringList filasDeLaCola()
{
    auto q = db::exec(cnn(), "SELECT COALESCE(CAST(Id AS TEXT), '-'), Tabla, Accion, Status, "
                             "COALESCE(CAST(Registro AS TEXT), '-') FROM Tbl_Web_Acciones ORDER BY Clave");
    QStringList filas;
    while (q.next())
        filas << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString());
    return filas;
}

TEST_F(ColaNubeTest, RenglonesDeCadaClase)
{
    products::EncolarBorrado(cnn(), products::TTablaNube::Componentes, 41);
    products::EncolarBorrado(cnn(), products::TTablaNube::CodigosDeBarras, 5);
    products::EncolarUsuarioGuardado(cnn(), 3);
    products::EncolarUsuarioBorrado(cnn(), 3, "cajero");
    // With "0" the new note is refused and leaves no row, which is why 100 appears below only as a
    // cancellation; with "1" note 101 is queued.
    sesion.ConfNubeVentas = "0";
    EXPECT_FALSE(products::EncolarNotaNueva(cnn(), 100));
    sesion.ConfNubeVentas = "1";
    EXPECT_TRUE(products::EncolarNotaNueva(cnn(), 101));
    products::EncolarNotaCancelada(cnn(), 100);
    products::EncolarPartidaCancelada(cnn(), 900);
    // The new note carries its number in Id and leaves Registro NULL; the other rows do the
    // reverse. For users the Status column holds other data: 0 for a saved user, the user's name
    // for a deleted one.
    EXPECT_EQ(filasDeLaCola(), (QStringList{"- Componentes B N 41", "- CodigosDeBarras B N 5",
                                                 "- Tbl_Usuarios N 0 3", "- Tbl_Usuarios B cajero 3",
                                                 "101 Tbl_App_Saldos N N -", "- Tbl_App_Saldos C N 100",
                                                 "- Tbl_App_Kardex C N 900"}));
}

TEST_F(ColaNubeTest, UnCambioYSuRenglonLleganJuntos)
{
    // Both flags start at 1, so the sum of 0 at the end needs both of them cleared.
    Producto(8, {{"Sincronizado", 1}, {"ExSincronizado", 1}});
    {
        // The inner block ends the guard's life before the queue is read; its destructor is what
        // rolls back.
        db::TransactionGuard cambio(cnn());
        EnPrincipal("DELETE FROM tbl_app_productos WHERE Id = 8");
        products::EncolarBorrado(cnn(), products::TTablaNube::Productos, 8);
        // Left without commit: neither the delete nor its queue row stay.
    }
    EXPECT_TRUE(filasDeLaCola().isEmpty());
    products::MarcarProductoCambiado(cnn(), 8);
    EXPECT_EQ(ValorPrincipal("SELECT Sincronizado + ExSincronizado FROM tbl_app_productos WHERE Id = 8").toInt(), 0);
}

using ConvencionesTest = ProductosFixture;

TEST_F(ConvencionesTest, FiltroNumerico)
{
    QLineEdit caja;
    products::FiltroNumerico(&caja);
    // The letter, the second point and the minus are dropped one by one while the rest stays:
    // "12.5a.3-" leaves "12.53".
    teclear(&caja, "12.5a.3-");
    EXPECT_EQ(caja.text(), "12.53");
    QLineEdit conMenos;
    products::FiltroNumerico(&conMenos, true);
    // Allowing the minus allows it at any position, not just in front: the trailing one stays too.
    teclear(&conMenos, "-4-");
    EXPECT_EQ(conMenos.text(), "-4-");
    // Backspace arrives with a control character as its text, yet it must still edit: "-4-"
    // becomes "-4".
    tecla(&conMenos, Qt::Key_Backspace, "\b");
    EXPECT_EQ(conMenos.text(), "-4");
    // Ctrl+V arrives as the character 0x16 and is swallowed; a paste would have brought the 999
    // into the box.
    QApplication::clipboard()->setText("999");
    tecla(&conMenos, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    EXPECT_EQ(conMenos.text(), "-4");
}

// A money box entered by any way is typed over: "0.00" and then "15" is 15, not "0.0015".
TEST_F(ConvencionesTest, UnaCajaNumericaAlEntrarSeEscribeEncima)
{
    QDialog dialogo;
    auto* antes = new QLineEdit(&dialogo);
    auto* caja = new QLineEdit(&dialogo);
    auto* capas = new QVBoxLayout(&dialogo);
    capas->addWidget(antes);
    capas->addWidget(caja);
    products::FiltroNumerico(caja);
    dialogo.show();
    // A widget has keyboard focus only inside the active window; without this the hasFocus() check
    // below could fail.
    QApplication::setActiveWindow(&dialogo);
    const struct
    {
        const char* manera;
        std::function<void()> entrar;
    } maneras[] = {
        {"click", [&] { QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center()); }},
        {"Tab", [&] { QTest::keyClick(antes, Qt::Key_Tab); }},
        {"the screen's own focus", [&] { caja->setFocus(); }},
    };
    for (const auto& m : maneras) {
        SCOPED_TRACE(m.manera);
        // Each round starts from the other box with the text set anew, so the focus really enters
        // and no selection is left from the round before.
        antes->setFocus();
        caja->setText(QStringLiteral("0.00"));
        m.entrar();
        // Whatever the focus change left queued runs here, before the selection is checked.
        QApplication::processEvents();
        ASSERT_TRUE(caja->hasFocus());
        EXPECT_EQ(caja->selectedText(), QStringLiteral("0.00"));
        QTest::keyClicks(caja, QStringLiteral("15"));
        EXPECT_EQ(caja->text(), QStringLiteral("15"));
    }
}

TEST_F(ConvencionesTest, FiltroNumericoDejaEnterTabYEscConSuAccionYCallaLasTeclasDeEdicion)
{
    QDialog dialogo;
    auto* caja = new QLineEdit(&dialogo);
    auto* otra = new QLineEdit(&dialogo);
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), &dialogo);
    auto* capas = new QVBoxLayout(&dialogo);
    for (QWidget* w : {static_cast<QWidget*>(caja), static_cast<QWidget*>(otra), static_cast<QWidget*>(aceptar)})
        capas->addWidget(w);
    aceptar->setDefault(true);
    products::FiltroNumerico(caja);
    int enterDeLaCaja = 0;
    int aceptados = 0;
    // Two counters, because Enter has two effects to keep: the box's own returnPressed and the
    // click of the dialog's default button.
    QObject::connect(caja, &QLineEdit::returnPressed, [&] { ++enterDeLaCaja; });
    QObject::connect(aceptar, &QPushButton::clicked, [&] { ++aceptados; });
    dialogo.show();

    caja->setText("12.5");
    caja->setFocus();
    tecla(caja, Qt::Key_Tab, "\t");
    EXPECT_EQ(dialogo.focusWidget(), otra) << "Tab moves on";
    caja->setFocus();
    tecla(caja, Qt::Key_Backtab, "", Qt::ShiftModifier);
    EXPECT_NE(dialogo.focusWidget(), caja) << "Shift+Tab moves back";
    tecla(caja, Qt::Key_Return, "\r");
    // The main Enter and the keypad's are different key codes, so both are sent and each counter
    // must reach 2.
    tecla(caja, Qt::Key_Enter, "\r", Qt::KeypadModifier);
    EXPECT_EQ(enterDeLaCaja, 2);
    EXPECT_EQ(aceptados, 2) << "Enter reaches the default button";

    // The clipboard and editing shortcuts typed as control characters still do nothing.
    const struct
    {
        int codigo;
        const char* caracter;
    } atajos[] = {{Qt::Key_C, "\x03"}, {Qt::Key_X, "\x18"}, {Qt::Key_Z, "\x1a"}};
    for (const auto& a : atajos) {
        SCOPED_TRACE(a.codigo);
        // The clipboard holds a known text and "12" is selected, so a copy or cut that got through
        // would leave "12" on the clipboard, and a cut would also shorten the box.
        QApplication::clipboard()->setText("antes");
        caja->setText("12.5");
        caja->setSelection(0, 2);
        tecla(caja, a.codigo, QString::fromLatin1(a.caracter), Qt::ControlModifier);
        EXPECT_EQ(caja->text(), "12.5");
        EXPECT_EQ(caja->selectedText(), "12");
        EXPECT_EQ(QApplication::clipboard()->text(), "antes");
    }
    tecla(caja, Qt::Key_A, "\x01", Qt::ControlModifier);
    EXPECT_EQ(caja->selectedText(), "12.5") << "Ctrl+A selects all";
    caja->setSelection(0, 2);
    tecla(caja, Qt::Key_Delete, "\x7f");
    EXPECT_EQ(caja->text(), ".5") << "Delete deletes the selection";

    // Esc goes last because it closes the dialog the other checks need.
    tecla(caja, Qt::Key_Escape, "\x1b");
    EXPECT_FALSE(dialogo.isVisible()) << "Esc closes the window";
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
}

TEST_F(ConvencionesTest, EnterGuardaElRenglonYUnFalloSeCalla)
{
    QStandardItemModel modelo(2, 2);
    QTableView rejilla;
    rejilla.setModel(&modelo);
    int guardados = 0;
    bool fallar = false;
    // The second save throws. The error must stop inside the key handling, since otherwise it
    // would come out of tecla() and fail the test; the count of 2 shows that the action ran both
    // times.
    products::EnterGuardaRenglon(&rejilla, [&] {
        ++guardados;
        if (fallar)
            throw db::DbError("no se pudo guardar");
    });
    tecla(&rejilla, Qt::Key_Return, "\r");
    fallar = true;
    tecla(&rejilla, Qt::Key_Enter, "\r");
    EXPECT_EQ(guardados, 2);
}

TEST_F(ConvencionesTest, NumeroDeRegistroNuevoDelConsecutivo)
{
    // The counter holds the next number to give: 40 is handed out and 41 stays stored once the
    // transaction commits.
    EnPrincipal("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 40 WHERE Id = 1");
    {
        db::TransactionGuard guardar(cnn());
        EXPECT_EQ(products::NumeroDeRegistro(cnn(), products::TConsecutivo::ConsecutivoFamilias), 40);
        guardar.commit();
    }
    // A record that already has its number keeps it, and the counter does not move: it is still 41
    // afterwards.
    EXPECT_EQ(products::NumeroDeRegistro(cnn(), products::TConsecutivo::ConsecutivoFamilias, 40), 40);
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 1").toInt(), 41);
    {
        // The row's write failed: the number goes back with it.
        db::TransactionGuard guardar(cnn());
        products::NumeroDeRegistro(cnn(), products::TConsecutivo::ConsecutivoFamilias);
    }
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 1").toInt(), 41);
    // Without its counter row no number can be given, so the call throws instead of starting from
    // some default.
    EnPrincipal("DELETE FROM Tbl_app_Consecutivos2 WHERE Id = 1");
    EXPECT_THROW(products::NumeroDeRegistro(cnn(), products::TConsecutivo::ConsecutivoFamilias), db::DbError);
}

TEST_F(ConvencionesTest, MemoEnRejillaMuestra255Caracteres)
{
    products::TDelegadoMemo memo;
    // The cut is made only for display, at 255 of the 300 characters; a shorter text passes whole.
    EXPECT_EQ(memo.displayText(QString(300, u'x'), QLocale()).size(), 255);
    EXPECT_EQ(products::TextoDeMemo("corto"), "corto");
}

} // namespace
} // namespace zant::test
