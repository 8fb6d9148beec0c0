// The finance screens driven as a user drives them: the dialogs filled and accepted, the lists
// read back from their grids, and the three printed documents against their golden files.

#include "ProductosFixture.h"

#include "backoffice/finance/Activos.h"
#include "backoffice/finance/AddBancos.h"
#include "backoffice/finance/ChequesPre.h"
#include "backoffice/finance/CuentasBancos.h"
#include "backoffice/finance/Egresos.h"
#include "backoffice/finance/Finanzas.h"
#include "backoffice/finance/FiltrosFinanzas.h"
#include "backoffice/finance/GuardadoFinanzas.h"
#include "backoffice/finance/ModActivos.h"
#include "backoffice/finance/ModMovimientos.h"
#include "backoffice/finance/ModPasivos.h"
#include "backoffice/finance/MovCheques.h"
#include "backoffice/finance/MovCuentas.h"
#include "backoffice/finance/MovPasivos.h"
#include "backoffice/finance/RegistroFinanzas.h"
#include "backoffice/finance/TipoDeCambio.h"
#include "cashdesk/CategoriasFinanzas.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "platform/db/DbValues.h"
#include "platform/text/Utf8.h"
#include "platform/ui/SlidingPanel.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Dorados.h"
#include "support/PlantillasDeLaTienda.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace zant::test {
namespace {

// Types, clicks and answers dialogs in the real finance windows, then compares grids, labels and
// database rows. The screens share global dialog objects, which SetUp creates and TearDown
// deletes, so a dialog keeps its state between two openings within one test. A modal dialog holds
// up the click that opens it, so each DialogScript has to be filled before that click. Helpers
// find controls by object name, and a derived fixture reuses all of this to print documents over
// fixed data.
class PantallasFinanzasTest : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // The permission rows that a test inserts for user 1 apply through this session user.
        sesion.ConfUsuario = 1;
        CopiarPlantillas(sesion.RutaSistema);
        // These are globals that the screens open, not objects owned by the fixture, so they must
        // exist before a screen needs one.
        FrmModPasivos = new TFrmModPasivos;
        FrmMovPasivos = new TFrmMovPasivos;
        FrmModMovimientos = new TFrmModMovimientos;
        FrmAddBancos = new TFrmAddBancos;
        // The cheque test creates this dialog itself, after it has inserted the account.
        FrmMovCheques = nullptr;
        FrmModActivos = new TFrmModActivos;
        FrmTipoDeCambio = new TFrmTipoDeCambio;
        // Started anew for each test, so that documents printed in an earlier one are not counted.
        captura.emplace();
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp: the capture goes first, then the dialogs, then the
        // base fixture.
        captura.reset();
        // Deleting a null pointer does nothing, which covers FrmMovCheques in the tests that never
        // create it.
        for (QDialog* d : std::initializer_list<QDialog*>{FrmModPasivos, FrmMovPasivos, FrmModMovimientos, FrmAddBancos,
                                                          FrmMovCheques, FrmModActivos, FrmTipoDeCambio})
            delete d;
        // The globals outlive the test, and a pointer left set would lead the next one to a
        // deleted dialog.
        FrmModPasivos = nullptr;
        FrmMovPasivos = nullptr;
        FrmModMovimientos = nullptr;
        FrmAddBancos = nullptr;
        FrmMovCheques = nullptr;
        FrmModActivos = nullptr;
        FrmTipoDeCambio = nullptr;
        ProductosFixture::TearDown();
    }

    double Numero(const QString& sql) { return ValorPrincipal(sql).toDouble(); }
    // The old text is cleared first, then the input passes through the field's validator and
    // change handlers as real typing would. That is how "2a0" can end up as "20".
    static void Escribir(QDialog* d, const char* caja, const QString& texto)
    {
        auto* linea = Control<QLineEdit>(*d, caja);
        linea->clear();
        // Key by key as typed; QTest types no letter beyond ASCII, which goes in whole.
        for (const QChar c : texto)
            if (c.unicode() < 128)
                QTest::keyClicks(linea, QString(c));
            else
                linea->insert(QString(c));
    }
    static void Elegir(QDialog* d, const char* lista, const QString& texto)
    {
        // A text that is not listed gives index -1, which clears the choice, and the assertion
        // then reports it. The assertion leaves only this helper; the caller goes on.
        auto* combo = Control<QComboBox>(*d, lista);
        combo->setCurrentIndex(combo->findText(texto));
        ASSERT_GE(combo->currentIndex(), 0) << texto.toStdString();
    }
    // The click runs its handler before it returns, so the next line already sees what accepting
    // did.
    static void Aceptar(QDialog* d) { Control<QPushButton>(*d, "BtnAceptar")->click(); }
    // The row of the grid whose first column reads `id`, made current as a click makes it.
    static void ElegirRenglon(QWidget& pantalla, const char* rejilla, const QString& id)
    {
        // Looked up in two steps, because each list frame names its own table "Grid" and a screen
        // may hold several.
        auto* grid = Control<QTableWidget>(*Control<QWidget>(pantalla, rejilla), "Grid");
        for (int fila = 0; fila < grid->rowCount(); ++fila)
            if (grid->item(fila, 0)->text() == id) {
                grid->setCurrentCell(fila, 0);
                return;
            }
        // Reached when no row matches; the current row is then whatever it was before.
        ADD_FAILURE() << "no row " << id.toStdString();
    }
    // Needs a current cell, which ElegirRenglon sets or an earlier use left behind. The item's
    // rectangle is in viewport coordinates, so the events go to the viewport and not to the table.
    static void DobleClic(QWidget& pantalla, const char* rejilla)
    {
        auto* grid = Control<QTableWidget>(*Control<QWidget>(pantalla, rejilla), "Grid");
        const QRect celda = grid->visualItemRect(grid->currentItem());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
    }
    static QTableWidget* Rejilla(QWidget& pantalla, const char* rejilla)
    {
        return Control<QTableWidget>(*Control<QWidget>(pantalla, rejilla), "Grid");
    }

    // Optional, so that TearDown can end the capture at a chosen point, before the dialogs are
    // deleted.
    std::optional<CapturaDePrevisualizacion> captura;
};

TEST_F(PantallasFinanzasTest, DepositosYRetirosDesdeLaListaDeMovimientos)
{
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Cuenta, Saldo) VALUES "
                               "(1, 'Banco Uno', '111', 1000), (2, 'Banco Dos', '222', 500)"));
    TFrmMovCuentas lista;
    lista.show();
    {
        // Filled before the click below, which does not return until the dialog has closed. The
        // block gives each step a script of its own.
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmAddBancos")).rejectModal([](QDialog* d) {
            Elegir(d, "LstCuentas", QStringLiteral("Banco Uno - 111"));
            Control<QRadioButton>(*d, "RbDeposito")->setChecked(true);
            Escribir(d, "TxtCantidad", QStringLiteral("250"));
            Escribir(d, "TxtConcepto", QStringLiteral("Depósito de caja"));
            Aceptar(d);
        });
        Control<QPushButton>(*Control<QWidget>(lista, "RejillaMovimientos"), "BtnAgregar")->click();
    }
    // 1000 + 250 = 1250.
    EXPECT_EQ(Numero(QStringLiteral("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = 1")), 1250);
    // The same table object serves to the end of the test: the screen refills it after each
    // change, while its items are replaced and must be fetched again.
    auto* grid = Rejilla(lista, "RejillaMovimientos");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("Banco Uno - 111"));
    EXPECT_EQ(grid->item(0, 3)->background().color(), backoffice::ColorIngreso);
    {
        TFrmCuentasBancos cuentas;
        cuentas.show();
        // The total is the sum over both accounts: 1250 + 500.
        EXPECT_EQ(Control<QLabel>(cuentas, "LblTotal")->text(), QStringLiteral("$1,750.00"));
    }

    // An amount that is no number is refused before the old one leaves its account.
    ElegirRenglon(lista, "RejillaMovimientos", grid->item(0, 0)->text());
    {
        // The dialog opens with the stored amount. The error message appears while the dialog is
        // still up, from inside the accept.
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmAddBancos")).rejectModal([](QDialog* d) {
            EXPECT_EQ(Control<QLineEdit>(*d, "TxtCantidad")->text(), QStringLiteral("250"));
            Control<QLineEdit>(*d, "TxtCantidad")->clear();
            Aceptar(d);
        });
        guion.expectMessageContaining(QStringLiteral("is not a valid floating point value"));
        DobleClic(lista, "RejillaMovimientos");
    }
    // A change takes the old amount back before it adds the new one; a refusal between the two
    // would have left 1000.
    EXPECT_EQ(Numero(QStringLiteral("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = 1")), 1250);

    // Changed into a withdrawal of 100 on the second account.
    {
        // No row is picked again, because the refused change left the same one current.
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmAddBancos")).rejectModal([](QDialog* d) {
            Elegir(d, "LstCuentas", QStringLiteral("Banco Dos - 222"));
            Control<QRadioButton>(*d, "RbRetiro")->setChecked(true);
            Escribir(d, "TxtCantidad", QStringLiteral("100"));
            Aceptar(d);
        });
        DobleClic(lista, "RejillaMovimientos");
    }
    // The 250 goes back out of account 1, and the 100 is taken from account 2: 500 - 100 = 400.
    EXPECT_EQ(Numero(QStringLiteral("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = 1")), 1000);
    EXPECT_EQ(Numero(QStringLiteral("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = 2")), 400);
    // The user types 100; the withdrawal button gives it the minus sign.
    EXPECT_EQ(Numero(QStringLiteral("SELECT Cantidad FROM tbl_app_bancos")), -100);
    EXPECT_EQ(grid->item(0, 3)->background().color(), backoffice::ColorEgreso);

    // The account gone, its movement can no longer be changed.
    EnPrincipal(QStringLiteral("DELETE FROM tbl_app_cuentasbancos WHERE Id = 2"));
    // The account was deleted behind the screen's back, so the list is reloaded and the row chosen
    // again.
    Control<QPushButton>(lista, "BtnActualizar")->click();
    ElegirRenglon(lista, "RejillaMovimientos", grid->item(0, 0)->text());
    {
        // Only a message is scripted: the refusal comes without the edit dialog opening.
        DialogScript guion;
        guion.expectMessage(text::u8(backoffice::MensajeCuentaQueYaNoExiste));
        DobleClic(lista, "RejillaMovimientos");
    }
    EXPECT_EQ(Numero(QStringLiteral("SELECT Cantidad FROM tbl_app_bancos")), -100);
}

// A new account typed into the catalogue takes its number from its counter and starts at 0; the
// total below follows.
TEST_F(PantallasFinanzasTest, UnaCuentaNuevaTomaSuConsecutivoYEmpiezaEnCero)
{
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Cuenta, Saldo) VALUES (90, 'Banco Uno', '111', 1000)"));
    // Read before the new row is added, since the account is to take this value and then move the
    // counter on by one.
    const int siguiente = ValorPrincipal(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 12")).toInt();
    TFrmCuentasBancos cuentas;
    cuentas.show();
    Control<QPushButton>(cuentas, "BtnAgregar")->click();
    auto* grid = Control<QTableView>(cuentas, "Grid");
    // The new row is added at the end of the model, so the last index is the one to fill.
    const int fila = grid->model()->rowCount() - 1;
    // Column 0 is the account number and column 1 the bank, the reverse of how the dialogs show
    // them.
    grid->model()->setData(grid->model()->index(fila, 0), QStringLiteral("222"));
    grid->model()->setData(grid->model()->index(fila, 1), QStringLiteral("Banco Dos"));
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(fila, 3)).testFlag(Qt::ItemIsEditable)) << "the balance is the rule's";
    // Return in the grid stores the row; the counts below read it from the database.
    QTest::keyClick(grid, Qt::Key_Return);
    // The id, the bank and the zero balance are tested in one condition, so a row that is right in
    // only two of them does not count.
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM tbl_app_cuentasbancos WHERE Id = :id AND Banco = 'Banco Dos' "
                                            "AND Saldo = 0"),
                             {{QStringLiteral("id"), siguiente}})
                  .toInt(),
              1);
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 12")).toInt(), siguiente + 1);
    // Booked without the screen, hence the refresh below. The total becomes 1000 + 0 + 25 = 1025.
    backoffice::GuardarMovimientoDeBanco(0, {siguiente, products::ZTDepositoBancario, 25, QStringLiteral("Depósito"),
                                             QDateTime::currentDateTime(), 0});
    Control<QPushButton>(cuentas, "BtnActualizar")->click();
    EXPECT_EQ(Control<QLabel>(cuentas, "LblTotal")->text(), QStringLiteral("$1,025.00"));
}

TEST_F(PantallasFinanzasTest, UnEgresoConSuCargoAlBancoYSuComprobante)
{
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Cuenta, Saldo) VALUES (1, 'Banco Uno', '111', 1000)"));
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_categoriasfinanzas (Id, Categoria) VALUES (3, 'Papelería')"));
    TFrmEgresos egresos;
    egresos.show();
    {
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmModMovimientos")).rejectModal([](QDialog* d) {
            // Typed without clearing, key by key, as the description follows the title while it is
            // being written.
            QTest::keyClicks(Control<QLineEdit>(*d, "TxtTitulo"), QStringLiteral("Papel"));
            EXPECT_EQ(Control<QLineEdit>(*d, "TxtDescripcion")->text(), QStringLiteral("Papel")) << "the title copied";
            Escribir(d, "TxtDescripcion", QStringLiteral("Resmas"));
            Elegir(d, "CmbCategoria", text::u8("Papelería"));
            // The amounts below are typed as positive; this button makes the stored ones negative.
            Control<QRadioButton>(*d, "RbRetiro")->setChecked(true);
            Escribir(d, "TxtSubTotal", QStringLiteral("100"));
            Escribir(d, "TxtIVA", QStringLiteral("16"));
            // The dialog adds this up from the two fields: 100 + 16.
            EXPECT_EQ(Control<QLineEdit>(*d, "TxtTotal")->text(), QStringLiteral("116"));
            Control<QCheckBox>(*d, "ChkAfectarBancos")->setChecked(true);
            // This list joins bank and account without spaces, unlike the one in FrmAddBancos, and
            // the text has to match exactly.
            Elegir(d, "CmbCuentas", QStringLiteral("Banco Uno-111"));
            Aceptar(d);
        });
        Control<QPushButton>(*Control<QWidget>(egresos, "RejillaEgresos"), "BtnAgregar")->click();
    }
    EXPECT_EQ(Numero(QStringLiteral("SELECT Cantidad FROM tbl_app_movimientosfinanzas")), -116);
    // 1000 - 116 = 884.
    EXPECT_EQ(Numero(QStringLiteral("SELECT Saldo FROM tbl_app_cuentasbancos WHERE Id = 1")), 884);
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT Concepto FROM tbl_app_bancos")).toString(), QStringLiteral("Papel-Resmas"));
    auto* grid = Rejilla(egresos, "RejillaEgresos");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("-$116.00"));
    EXPECT_EQ(grid->item(0, 4)->background().color(), backoffice::ColorEgreso);
    // Asserted rather than expected, because front() on an empty list is undefined.
    ASSERT_EQ(captura->Previsualizados().size(), 1u);
    EXPECT_EQ(captura->Previsualizados().front().plantilla, QStringLiteral("MovimientoFinanzas.fr3"));

    // A change: no bank booking offered; a withdrawal stored with 0 and 0 keeps its total.
    EnPrincipal(QStringLiteral("UPDATE tbl_app_movimientosfinanzas SET SubTotal = 0, IVA = 0"));
    ElegirRenglon(egresos, "RejillaEgresos", grid->item(0, 0)->text());
    {
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmModMovimientos")).rejectModal([](QDialog* d) {
            // The dialog is on screen at this point, so false means that this box itself is hidden
            // and not merely its window.
            EXPECT_FALSE(Control<QCheckBox>(*d, "ChkAfectarBancos")->isVisible());
            // Adding the two stored zeros would give 0; the total comes from the stored amount of
            // -116, shown without its sign.
            EXPECT_EQ(Control<QLineEdit>(*d, "TxtTotal")->text(), QStringLiteral("116"));
            Aceptar(d);
        });
        DobleClic(egresos, "RejillaEgresos");
    }
    // The amount goes out as 116 and comes back as -116, so opening and accepting does not flip
    // the sign.
    EXPECT_EQ(Numero(QStringLiteral("SELECT Cantidad FROM tbl_app_movimientosfinanzas")), -116);
    // Still the one booking made when the expense was created: a change adds none.
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tbl_app_bancos")), 1);

    // The filter: no category checked lists nothing; a click on "Cantidad" sorts.
    Control<QCheckBox>(egresos, "ChkTodasCategorias")->setChecked(false);
    // Unchecking "all" leaves no single category checked, and that means no rows rather than every
    // row.
    EXPECT_EQ(grid->rowCount(), 0);
    // Item 0 is the category of the only expense, so its row comes back.
    Control<QListWidget>(egresos, "CmbCategorias")->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(grid->rowCount(), 1);
    // One category gives two placeholders: the second holds an id that no category has, which
    // keeps the list filled when none is checked.
    EXPECT_TRUE(egresos.CurrentQuery.contains(QStringLiteral("in (:v0, :v1)")));
    // The signal is emitted directly, so the test does not depend on where the header is drawn.
    // Section 4 is the amount.
    grid->horizontalHeader()->sectionClicked(4);
    // The first click moves the flag from 0 to 1, the descending order.
    EXPECT_EQ(egresos.order, 1);

    // The main window's "Categorías" puts the list's tool panel away before its dialog shows.
    auto* herramientas = Control<ui::SlidingPanel>(egresos, "SVTools");
    // Opened first, so that the closed state checked below can only come from the call.
    herramientas->expand();
    backoffice::RegistrarFinanzas();
    cashdesk::MostrarCategoriasFinanzas();
    EXPECT_FALSE(herramientas->isExpanded());
}

TEST_F(PantallasFinanzasTest, UnPasivoConSusPagos)
{
    // Both permissions are needed at first; the end of the test removes 58 to hide one of the two
    // tabs.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, 57), (1, 58)"));
    TFrmFinanzas finanzas;
    finanzas.show();
    {
        // Two clicks follow, so the script answers in this order: an empty dialog, its refusal,
        // then a filled one. Only the second leaves a row.
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmModPasivos")).rejectModal([](QDialog* d) {
            Aceptar(d);
        });
        guion.expectMessage(text::u8(backoffice::MensajeFaltanDatos));
        guion.expectModal(QStringLiteral("FrmModPasivos")).rejectModal([](QDialog* d) {
            Escribir(d, "TxtNombre", QStringLiteral("Préstamo"));
            Escribir(d, "TxtCantidad", QStringLiteral("10000"));
            Aceptar(d);
        });
        auto* agregar = Control<QPushButton>(*Control<QWidget>(finanzas, "RejillaPasivos"), "BtnAgregar");
        agregar->click();
        agregar->click();
    }
    auto* pasivos = Rejilla(finanzas, "RejillaPasivos");
    ASSERT_EQ(pasivos->rowCount(), 1);
    EXPECT_EQ(pasivos->item(0, 4)->text(), QStringLiteral("$10,000.00"));
    {
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmMovPasivos")).rejectModal([](QDialog* d) {
            // Payment is the kind preselected in a dialog that has not been used yet.
            EXPECT_TRUE(Control<QRadioButton>(*d, "RbPago")->isChecked());
            Elegir(d, "CmbPasivos", QStringLiteral("Préstamo"));
            Escribir(d, "TxtCantidad", QStringLiteral("2500"));
            Aceptar(d);
        });
        guion.expectModal(QStringLiteral("FrmMovPasivos")).rejectModal([](QDialog* d) {
            // The dialog is the same object as before, but its choice of liability is cleared at
            // each opening for a new movement.
            EXPECT_EQ(Control<QComboBox>(*d, "CmbPasivos")->currentIndex(), -1) << "none chosen";
            Elegir(d, "CmbPasivos", QStringLiteral("Préstamo"));
            Control<QRadioButton>(*d, "RbAumento")->setChecked(true);
            Escribir(d, "TxtCantidad", QStringLiteral("1000"));
            Aceptar(d);
        });
        auto* agregar = Control<QPushButton>(*Control<QWidget>(finanzas, "RejillaMovimientos"), "BtnAgregar");
        agregar->click();
        agregar->click();
    }
    // 10000 - 2500 + 1000 = 8500. The list of liabilities follows without a click on refresh.
    EXPECT_EQ(pasivos->item(0, 4)->text(), QStringLiteral("$8,500.00"));
    // Unlike the liability, the kind chosen last survives the closing of the dialog.
    EXPECT_TRUE(Control<QRadioButton>(*FrmMovPasivos, "RbAumento")->isChecked()) << "the kind kept";

    // Enter on the payment opens it: changed to 3,000.
    auto* movimientos = Rejilla(finanzas, "RejillaMovimientos");
    // The id is looked up by kind, so the test does not rely on the order of the grid.
    ElegirRenglon(finanzas, "RejillaMovimientos",
                  ValorPrincipal(QStringLiteral("SELECT Id FROM Tbl_App_MovimientosPasivos WHERE Tipo = 'Pago'")).toString());
    {
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmMovPasivos")).rejectModal([](QDialog* d) {
            // The last use left "increase" selected, so opening a stored payment has to set the
            // button from the row.
            EXPECT_TRUE(Control<QRadioButton>(*d, "RbPago")->isChecked());
            EXPECT_EQ(Control<QComboBox>(*d, "CmbPasivos")->currentText(), QStringLiteral("Préstamo"));
            Escribir(d, "TxtCantidad", QStringLiteral("3000"));
            Aceptar(d);
        });
        QTest::keyClick(movimientos, Qt::Key_Return);
    }
    // The old payment returns before the new one is taken: 8500 + 2500 - 3000.
    EXPECT_EQ(pasivos->item(0, 4)->text(), QStringLiteral("$8,000.00"));
    // One each for the liability, its two movements and the change; the refused dialog left none.
    EXPECT_EQ(Numero(QStringLiteral("SELECT COUNT(*) FROM tbl_hist_pasivos")), 4);

    EnPrincipal(QStringLiteral("DELETE FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo = 58"));
    // The permission was removed while the screen was open, so it takes effect when the screen is
    // activated again.
    core::ActivarPantalla(&finanzas);
    auto* pestanas = Control<QTabWidget>(finanzas, "PageControl1");
    EXPECT_TRUE(pestanas->isTabVisible(0));
    EXPECT_FALSE(pestanas->isTabVisible(1));
}

TEST_F(PantallasFinanzasTest, ElChequeSeColoreaAlAbrirLaLista)
{
    // 4000 is less than the cheque of 5000 entered below, so the list first shows it as not
    // covered.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Cuenta, Saldo) VALUES (1, 'Banco Uno', '111', 4000)"));
    FrmMovCheques = new TFrmMovCheques;
    {
        // The inner block destroys this screen before the balance changes, so the second one has
        // to work out its colour afresh.
        TFrmChequesPre cheques;
        cheques.show();
        DialogScript guion;
        // Only the number is filled in, so the accept is refused; the second opening completes the
        // rest.
        guion.expectModal(QStringLiteral("FrmMovCheques")).rejectModal([](QDialog* d) {
            Escribir(d, "TxtNoCheque", QStringLiteral("0045"));
            Aceptar(d);
        });
        guion.expectMessage(text::u8(backoffice::MensajeFaltanDatosCheque));
        guion.expectModal(QStringLiteral("FrmMovCheques")).rejectModal([](QDialog* d) {
            EXPECT_EQ(Control<QLineEdit>(*d, "TxtNoCheque")->text(), QStringLiteral("0045")) << "kept from its last use";
            Escribir(d, "TxtCantidad", QStringLiteral("5000"));
            Escribir(d, "TxtProveedor", QStringLiteral("Aceros del Norte"));
            // Due tomorrow, so that the colour depends on the balance and not on the cheque being
            // overdue.
            Control<QDateTimeEdit>(*d, "FechaVencimiento")->setDateTime(QDateTime::currentDateTime().addDays(1));
            Aceptar(d);
        });
        auto* agregar = Control<QPushButton>(*Control<QWidget>(cheques, "RejillaCheques"), "BtnAgregar");
        agregar->click();
        agregar->click();
        auto* grid = Rejilla(cheques, "RejillaCheques");
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 0)->background().color(), backoffice::ColorEgreso);
    }
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT Status FROM Tbl_App_Cheques")).toString(), QStringLiteral("Activo"));
    // 4000 + 1000 = 5000, exactly the amount of the cheque, which is enough to cover it.
    backoffice::GuardarMovimientoDeBanco(0, {1, products::ZTDepositoBancario, 1000, QStringLiteral("Depósito"), QDateTime::currentDateTime(), 0});
    // The colour comes from the balance at the time the list opens, not from anything kept with
    // the cheque.
    TFrmChequesPre reabierta;
    reabierta.show();
    EXPECT_EQ(Rejilla(reabierta, "RejillaCheques")->item(0, 0)->background().color(), backoffice::ColorIngreso);
}

TEST_F(PantallasFinanzasTest, ActivoYTipoDeCambioDesdeSusDialogos)
{
    TFrmActivos activos;
    activos.show();
    {
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmModActivos")).rejectModal([](QDialog* d) {
            Escribir(d, "TxtNombre", QStringLiteral("Refrigerador"));
            Escribir(d, "TxtCosto", QStringLiteral("12000"));
            Escribir(d, "TxtVida", QStringLiteral("2a0"));
            EXPECT_EQ(Control<QLineEdit>(*d, "TxtVida")->text(), QStringLiteral("20")) << "digits only";
            // A life of 0 is refused as missing data and the dialog stays open, so the same visit
            // can correct it and accept again.
            Escribir(d, "TxtVida", QStringLiteral("0"));
            Escribir(d, "TxtReventa", QStringLiteral("2000"));
            Aceptar(d);
            Escribir(d, "TxtVida", QStringLiteral("20"));
            Aceptar(d);
        });
        // Queued after the dialog, but it appears while the dialog's own steps are still running,
        // at the first accept.
        guion.expectMessage(text::u8(backoffice::MensajeFaltanDatos));
        Control<QPushButton>(*Control<QWidget>(activos, "RejillaActivos"), "BtnAgregar")->click();
    }
    // One row, from the second accept; the refused one wrote nothing.
    EXPECT_EQ(Rejilla(activos, "RejillaActivos")->rowCount(), 1);
    EXPECT_EQ(Numero(QStringLiteral("SELECT TiempoVida FROM tbl_app_activos")), 20);

    // Set apart from the stored 1, so the box showing "1" proves that it reads the table and not
    // the session. It also shows whether a refused value touches the session.
    sesion.ConfTipoCambio = 18;
    FrmTipoDeCambio->show();
    auto* caja = Control<QLineEdit>(*FrmTipoDeCambio, "TxtTipoCambio");
    EXPECT_EQ(caja->text(), QStringLiteral("1"));
    // The order matters: "abc" must leave both the stored 1 and the session's 18 alone before
    // "17.50" replaces them.
    const struct
    {
        const char* texto;
        const char* mensaje;
        const char* guardado;
        double tipo;
    } casos[] = {{"abc", backoffice::MensajeTipoDeCambioInvalido, "1", 18},
                 {"17.50", backoffice::MensajeTipoDeCambioActualizado, "17.50", 17.5}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        caja->setText(QString::fromUtf8(caso.texto));
        // Made inside the loop and before the key press, because the message box holds up that
        // press until it is answered.
        DialogScript guion;
        guion.expectMessage(text::u8(caso.mensaje));
        QTest::keyClick(caja, Qt::Key_Return);
        EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT Valor FROM Tbl_App_Configuracion WHERE Id = 111")).toString(),
                  QString::fromUtf8(caso.guardado));
        EXPECT_EQ(sesion.ConfTipoCambio, caso.tipo);
    }
}

// The printed lists and the voucher over the golden shop.
class DoradosFinanzas;
using CasoDeFinanzas = CasoDorado<DoradosFinanzas>;

// Declared ahead of its body because the case type names it. Its print methods are public because
// the functions in kDorados call them from outside the class. Each opens a screen, triggers the
// print and returns the one document captured.
class DoradosFinanzas : public PantallasFinanzasTest, public ::testing::WithParamInterface<CasoDeFinanzas>
{
public:
    void SetUp() override
    {
        PantallasFinanzasTest::SetUp();
        // The golden shop is written before the finance rows are added to it.
        EscribirTiendaDeDorados(core::Conexion(core::CnnPrincipal));
        // Each row a moment of its own, so that the newest-first order is one order.
        const QVariantMap f{{QStringLiteral("f"), db::dbDateTime(FechaDeDorados())},
                            {QStringLiteral("g"), db::dbDateTime(FechaDeDorados().addSecs(3600))}};
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_categoriasfinanzas (Id, Categoria) VALUES (3, 'Papelería'), (4, 'Ventas')"));
        // The sale is dated an hour after the expense, so a newest-first list prints row 2 and
        // then row 1. The dates come from the golden shop, not from the clock.
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_movimientosfinanzas (Id, Titulo, Categoria, Tipo, SubTotal, IVA, Cantidad, "
                                   "Descripcion, Fecha) VALUES (1, 'Papel', 3, 1, -100, -16, -116, 'Resmas', :f), "
                                   "(2, 'Venta de cajas', 4, 2, 80, 0, 80, 'Cajas vacías', :g)"),
                    f);
        // Agrees with the two movements below from a start of 1000: 1000 + 250 - 116 = 1134.
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_cuentasbancos (Id, Banco, Cuenta, Saldo) VALUES (1, 'Banco Uno', '111', 1134)"));
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_bancos (Id, Cuenta, Tipo, Cantidad, Concepto, Fecha) VALUES "
                                   "(1, 1, 2, 250, 'Depósito de caja', :f), (2, 1, 1, -116, 'Papel-Resmas', :g)"),
                    f);
    }

    // The screen is never shown here: the print button works through click() and needs no mouse
    // position.
    TDocumentoImpreso Egresos()
    {
        TFrmEgresos egresos;
        Control<QPushButton>(egresos, "BtnImprimir")->click();
        // Asks for the single captured document, so this method fits one print per test.
        return captura->Unico();
    }
    TDocumentoImpreso MovCuentas()
    {
        TFrmMovCuentas lista;
        Control<QPushButton>(lista, "BtnImprimir")->click();
        return captura->Unico();
    }
    // The voucher has no print button in this path: opening an expense and accepting it unchanged
    // prints it. The screen must be shown, since the double click needs the cell's place on it.
    TDocumentoImpreso Voucher()
    {
        TFrmEgresos egresos;
        egresos.show();
        // Row 1 is the expense on paper, whose bank booking is the second movement above.
        ElegirRenglon(egresos, "RejillaEgresos", QStringLiteral("1"));
        DialogScript guion;
        guion.expectModal(QStringLiteral("FrmModMovimientos")).rejectModal([](QDialog* d) { Aceptar(d); });
        DobleClic(egresos, "RejillaEgresos");
        return captura->Unico();
    }
};

// The name in each entry selects the golden document to compare with, so it has to match that
// document and not the method, as Voucher shows. Lambdas without captures can serve as plain
// functions.
const CasoDeFinanzas kDorados[] = {
    {"Egresos", [](DoradosFinanzas& f) { return f.Egresos(); }},
    {"MovCuentas", [](DoradosFinanzas& f) { return f.MovCuentas(); }},
    {"MovimientoFinanzas", [](DoradosFinanzas& f) { return f.Voucher(); }},
};

TEST_P(DoradosFinanzas, Plantilla)
{
    // The fixture passes itself to the case's function, so printing runs after SetUp has written
    // the data.
    CompararConDorados(QString::fromLatin1(GetParam().plantilla), GetParam().imprimir(*this));
}

// Makes one test per entry of kDorados, so a new printed document needs only an entry there and a
// method that prints it.
INSTANTIATE_TEST_SUITE_P(Plantillas, DoradosFinanzas, ::testing::ValuesIn(kDorados), NombreDeCasoDorado());

} // namespace
} // namespace zant::test
