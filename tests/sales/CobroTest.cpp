// The payment panel driven as a cashier drives it: scan, "Aceptar", pay, "Cobrar", and what lands
// in the tables, the log and the screen. The panel's rules have their own tests beside.

#include "CobroFixture.h"

#include "cards/LogEVO.h"
#include "platform/devices/Printing.h"
#include "core/Conexiones.h"
#include "platform/db/DbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "sales/Calculadora.h"
#include "sales/PanelDeCobro.h"
#include "sales/VentaEnCurso.h"
#include "sales/Ventas.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/FakeConectorEVO.h"
#include "support/FakePasarelaTarjetas.h"
#include "support/PlantillasDeLaTienda.h"
#include "support/TestCertificates.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>


// A cash sale from scan to reset: the 200 pesos typed against 146.16 must give the same 53.84 of
// change on the panel, in the stored note and in the last-sale labels, and the screen must come
// back ready for the next customer.
TEST_F(CobroTest, EfectivoConCambioGuardaLaNotaYReiniciaLaPantalla)
{
    auto v = VentaEnElPanel();
    // Label9 carries the sign of the balance: negative while the customer owes, positive once
    // there is change. Here 134.56 + 11.60 = 146.16 is owed.
    EXPECT_EQ(Control<QLabel>(*v, "Label9")->text(), QStringLiteral("-$146.16"));
    EXPECT_EQ(Control<QLabel>(*v, "Label27")->text(), QStringLiteral("T.C.: $20.00"));
    EXPECT_FALSE(Control<QFrame>(*v, "Panel1")->isEnabled()) << "the sale cannot change while it is charged";
    // "e" acts as the cash button; other letters never reach the box.
    Teclear(*v, QStringLiteral("2q00e"));
    EXPECT_EQ(Lista(*v), QStringList{QStringLiteral("Efectivo $200.00")});
    // The letter that adds the payment also empties the box, so the next amount can be typed
    // straight away and Enter on the empty box charges.
    EXPECT_EQ(Control<QLineEdit>(*v, "TxtCantidadCobro")->text(), QString());
    EXPECT_EQ(Control<QLabel>(*v, "Label9")->text(), QStringLiteral("$53.84"));
    // The change is shown in dollars too, at the fixture's rate of 20: 53.84 / 20 = 2.692, shown
    // as 2.69.
    EXPECT_EQ(Control<QLabel>(*v, "Label28")->text(), QStringLiteral("$2.69 Dólares"));
    EXPECT_TRUE(Control<QLineEdit>(*v, "TxtCuenta")->isHidden()) << "cash asks for no account digits";

    QTest::keyClick(Control<QLineEdit>(*v, "TxtCantidadCobro"), Qt::Key_Return); // Enter charges
    EXPECT_EQ(guion->shownTexts(), QStringList());
    ASSERT_EQ(Notas(), 1);
    EXPECT_DOUBLE_EQ(DeLaNota("Total").toDouble(), 146.16);
    EXPECT_DOUBLE_EQ(DeLaNota("Efectivo").toDouble(), 200);
    EXPECT_DOUBLE_EQ(DeLaNota("Cambio").toDouble(), 53.84);
    EXPECT_EQ(DeLaNota("MetodoPago").toString(), QStringLiteral("01-Efectivo"));
    // One kardex row for each scanned product. Notes are numbered from 1 in a fresh database, so
    // Saldo = 1 is this sale.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardex WHERE Saldo = 1").toInt(), 2);
    // The fixture stocks 50 of product 1, and the sale takes one.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = 1").toDouble(), 49);
    EXPECT_EQ(db::readDate(ValorPrincipal("SELECT FechaActual FROM Tbl_App_Consecutivos")), QDate::currentDate())
        << "the day's goods value is recorded after the sale";

    // From here on the reset is checked: panel closed, lines and payments gone, no payment object
    // left on the sale, and the scanning area enabled again.
    EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isHidden());
    EXPECT_EQ(v->Venta().Lineas(), 0);
    EXPECT_EQ(Control<QTreeWidget>(*v, "LstPagos")->topLevelItemCount(), 0);
    EXPECT_EQ(v->Venta().Cobro(), nullptr);
    EXPECT_TRUE(Control<QFrame>(*v, "Panel1")->isEnabled());
    EXPECT_EQ(Control<QLabel>(*v, "LblUltimoTotal")->text(), QStringLiteral("Total: $146.16"));
    EXPECT_EQ(Control<QLabel>(*v, "LblUltimoPagado")->text(), QStringLiteral("Pagado: $200.00"));
    EXPECT_EQ(Control<QLabel>(*v, "LblUltimoCambio")->text(), QStringLiteral("$53.84"));
    // The whole log is compared, so an added, missing or reordered message fails the test.
    // "Capture 200" also shows that the stray "q" was never part of the amount.
    EXPECT_EQ(Log(), (QStringList{"Presione Aceptar", "Capture 200", "Presione Efectivo", "Efectivo", "Presione Cobrar",
                                  "Efectivo", "empiezo a guardar venta", "Efectivo", "empiezo a guardar en saldos",
                                  "tmp_Efectivo:200", "tmp_Tarjeta:0", "tmp_Cheque:0", "Terminó proceso de venta."}));
}

// The payment panel stands on its own over a sale in progress: the screen it belongs to is
// disabled while it is open, "Cobrar" stores the sale, and the screen is told what was stored.
TEST_F(CobroTest, ElPanelCobraUnaVentaSinLaPantallaDeVentas)
{
    // The sale is declared before the widget that owns the panel, so it is destroyed after the
    // panel that works on it.
    TVentaEnCurso venta;
    // The price goes in without IVA: 116 x 1.16 = 134.56, the total expected below.
    ASSERT_TRUE(venta.AgregarProducto(1, 1, 116));
    QWidget pantalla;
    pantalla.resize(1366, 768);
    auto* panel = new TPanelDeCobro(venta, [] { return false; }, {}, &pantalla);
    panel->AplicarPermisos();
    QList<bool> habilitada;
    QList<double> guardadas;
    // Both signals are connected before Abrir(), because opening the panel already emits the first
    // PantallaHabilitada.
    QObject::connect(panel, &TPanelDeCobro::PantallaHabilitada, &pantalla, [&](bool h) { habilitada << h; });
    QObject::connect(panel, &TPanelDeCobro::VentaGuardada, &pantalla,
                     [&](const TVenta& v, const TVentaGuardada& g, const TResumenDePagos& r) {
                         EXPECT_DOUBLE_EQ(v.Total, 134.56);
                         EXPECT_DOUBLE_EQ(r.Efectivo, 200);
                         guardadas << g.Cambio;
                     });
    pantalla.show();
    panel->Abrir();
    ASSERT_TRUE(panel->isVisible());
    QTest::keyClicks(Control<QLineEdit>(pantalla, "TxtCantidadCobro"), QStringLiteral("200e"));
    // 200 - 134.56 = 65.44. The same figure must come back in the signal's Cambio.
    EXPECT_EQ(Control<QLabel>(pantalla, "Label9")->text(), QStringLiteral("$65.44"));
    Control<QPushButton>(pantalla, "Button25")->click();
    EXPECT_EQ(guion->shownTexts(), QStringList());
    // Exactly two notices in this order: disabled when the panel opens, enabled when the sale is
    // stored. A screen that relies on them would stay locked without the second.
    EXPECT_EQ(habilitada, (QList<bool>{false, true}));
    ASSERT_EQ(guardadas.size(), 1);
    EXPECT_DOUBLE_EQ(guardadas[0], 65.44);
    ASSERT_EQ(Notas(), 1);
    EXPECT_DOUBLE_EQ(DeLaNota("Total").toDouble(), 134.56);
    EXPECT_TRUE(panel->isHidden());
}

// A product that asks for extra data: its window comes before the save and its answers are
// stored with the note; after the save the ticket goes to the workstation's ticket printer.
TEST_F(CobroTest, LosDatosExtrasSePidenAntesDeGuardarYElTicketSaleDespues)
{
    // Only product 1 asks for extra data. The cable scanned with it does not, so a single window
    // is scripted for the sale.
    EnPrincipal("UPDATE tbl_app_productos SET DatosExtras = 1 WHERE Id = 1");
    // One field is put to use, with its caption, and it is the one the script fills in below.
    EnPrincipal("UPDATE Tbl_App_SaldosDatosExtras_Descripciones SET Campo1 = 'Placas', CantidadAMostrar = 1 WHERE Id = 1");
    const QString raiz = carpeta.path() + QStringLiteral("/");
    zant::test::CopiarPlantillas(raiz);
    // The templates were copied under this folder, so the system path has to point there before
    // the ticket is printed. The path ends in a slash.
    sesion.RutaSistema = raiz;
    sesion.ConfImpVenta = 1;
    sesion.ConfNImpVenta = QStringLiteral("Tickets");
    sesion.ConfCImpVenta = 1;
    sesion.ConfHImpVenta = 1;
    QTemporaryDir trabajos;
    // Print jobs are captured in a temporary folder instead of going to a printer. Jobs left by an
    // earlier test are cleared so that the count below is this sale's alone.
    devices::setPrintCaptureFolder(trabajos.path());
    devices::clearCapturedJobs();

    auto v = VentaEnElPanel();
    Teclear(*v, QStringLiteral("200e"));
    // The answer is scripted before the click: the window is modal, so click() does not return
    // until something has filled it in and closed it.
    guion->expectModal("FrmCapturaDatosExtras").acceptModal([](QDialog* d) {
        Control<QLineEdit>(d, "TxtCampo1")->setText(QStringLiteral("JAL-4521"));
    });
    Control<QPushButton>(*v, "Button25")->click();
    ASSERT_EQ(Notas(), 1);
    // The row holds the typed answer with the name and quantity of the product that asked for it.
    // The cast drops the decimals so the text compares as "1".
    EXPECT_EQ(ValorPrincipal("SELECT Campo1 || '|' || ProductoNom || '|' || CAST(ProductoCant AS INTEGER) FROM Tbl_App_SaldosDatosExtras").toString(),
              QStringLiteral("JAL-4521|Refresco|1"));
    // The jobs are copied out first, since the capture is switched off and cleared before they are
    // examined.
    const auto impresos = devices::capturedJobs();
    devices::setPrintCaptureFolder({});
    devices::clearCapturedJobs();
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(impresos[0].job.printerName, QStringLiteral("Tickets"));

    // Closed without "Guardar": the sale is stored all the same, with no extra data.
    sesion.ConfImpVenta = 0;
    // The first sale reset the screen, so this is a new sale with product 1 alone. Enter on the
    // empty code box then opens the panel, and 200 covers the 134.56.
    v->ProcesarCodigo(QStringLiteral("1"), 1);
    QTest::keyClick(Control<QLineEdit>(*v, "TxtCodigo"), Qt::Key_Return);
    Teclear(*v, QStringLiteral("200e"));
    guion->expectModal("FrmCapturaDatosExtras").rejectModal();
    Control<QPushButton>(*v, "Button25")->click();
    EXPECT_EQ(Notas(), 2);
    // Counted for note 2 only, because the first sale's answers are still in the table.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_SaldosDatosExtras WHERE Nota = 2").toInt(), 0);
    EXPECT_EQ(guion->pending(), 0);
}

// Cobrar with the rest unpaid and credit off is the quick cash sale; dollars count at the rate.
TEST_F(CobroTest, ElRestoSinCreditoSeCobraEnEfectivo)
{
    // Five dollars at 20 are 100 pesos, which leaves 146.16 - 100 = 46.16. "Cobrar" adds that rest
    // as cash by itself, without a question.
    auto v = VentaEnElPanel();
    Teclear(*v, QStringLiteral("5d"));
    EXPECT_EQ(Lista(*v), QStringList{QStringLiteral("Dólares $5.00")});
    EXPECT_EQ(Control<QLabel>(*v, "Label9")->text(), QStringLiteral("-$46.16"));
    Control<QPushButton>(*v, "Button25")->click();
    EXPECT_EQ(guion->shownTexts(), QStringList());
    ASSERT_EQ(Notas(), 1);
    // Dollars are stored as dollars, not as their 100 pesos, while the automatic cash is in pesos
    // and exact, so there is no change.
    EXPECT_DOUBLE_EQ(DeLaNota("Dolares").toDouble(), 5);
    EXPECT_DOUBLE_EQ(DeLaNota("Efectivo").toDouble(), 46.16);
    EXPECT_DOUBLE_EQ(DeLaNota("Cambio").toDouble(), 0);
    EXPECT_TRUE(Log().contains(QStringLiteral("Se agrego como efectivo automático")));
}

// With automatic credit, a refused credit stops "Cobrar": nothing is stored and the panel keeps
// what was paid.
TEST_F(CobroTest, CreditoRechazadoDetieneElCobro)
{
    sesion.ConfCreditoAutomatico = 1;
    // The fixture's cashier has no module 8. It is granted here, taken away for the one case that
    // needs it missing, and given back after that case.
    EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, 8)");
    // One reason for refusing credit per case. Each must show its own message and leave the panel
    // in the same state.
    struct Caso
    {
        const char* nombre;
        const char* cliente;   // the customer code scanned, empty for none
        bool permisoCredito;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"sin cliente", "", true, "Debes de seleccionar primero al cliente! Gracias!"},
        {"sin el permiso 8", "CC8CC", false, "NO tienes el permiso de vender a crédito, gracias!"},
        // 96.16 owed passes the limit of 100 with an open balance of 50.
        {"pasa su límite", "CC8CC", true, "Con el total de esta nota, el cliente excede su límite de crédito, Gracias!"},
    };
    // With 50 already open, the 96.16 left after paying 50 would bring the debt to 146.16 against
    // a limit of 100. The case without module 8 has the same debt, yet expects the permission's
    // message, so the permission is checked before the limit.
    EnPrincipal("INSERT INTO tbl_app_credito (Cliente, Cantidad, saldo, Pagado) VALUES (8, 50, 50, 0)");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!c.permisoCredito)
            EnPrincipal("DELETE FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo = 8");
        // A new screen for each case, so nothing paid or ticked in one reaches the next. An empty
        // customer code is not scanned at all.
        auto v = VentaEnElPanel(QString::fromLatin1(c.cliente));
        Teclear(*v, QStringLiteral("50e"));
        // The message is scripted before the click that raises it, and pending() at 0 then proves
        // that it was really shown.
        guion->expectMessage(QString::fromUtf8(c.mensaje));
        Control<QPushButton>(*v, "Button25")->click();
        EXPECT_EQ(guion->pending(), 0);
        EXPECT_EQ(Notas(), 0);
        EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isVisibleTo(v.get()));
        // Still the one cash entry: with automatic credit on, the missing 96.16 must not be added
        // as cash the way the quick cash sale does.
        EXPECT_EQ(Lista(*v), QStringList{QStringLiteral("Efectivo $50.00")});
        EXPECT_FALSE(Control<QCheckBox>(*v, "chkcredito")->isChecked());
        // The in-process mark must be off again after the refusal, and credit stays unticked, so
        // the cashier can go on with the same sale.
        EXPECT_FALSE(v->Venta().EnProceso());
        if (!c.permisoCredito)
            EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, 8)");
    }
}

// The customer's own salesperson is the sale's, whoever the list showed, and the panel shows it
// from the start; without one the list's choice stands.
TEST_F(CobroTest, ElVendedorDelClienteEsElDeLaVenta)
{
    // Customer 8 gets Beto and customer 9 has 0, meaning no salesperson of their own. Together
    // with a sale without customer they cover both sides of the rule.
    EnPrincipal("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (1, 'Ana'), (2, 'Beto')");
    EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre, Vendedor) VALUES (9, 'Sin Vendedor', 0)");
    EnPrincipal("UPDATE tbl_app_clientes SET Vendedor = 2 WHERE Id = 8");
    // Module 199 is not among the fixture's rights. The tests that work with the salesperson list
    // add it themselves.
    EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, 199)");
    const struct
    {
        const char* cliente;
        const char* mostrado; // by the panel, as it opens
        // The Id expected in the note and in its lines, after Ana has been picked in the list.
        int vendedor;
    } casos[] = {{"CC8CC", "Beto", 2}, {"CC9CC", "", 1}, {"", "", 1}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.cliente);
        auto v = VentaEnElPanel(QString::fromLatin1(caso.cliente));
        EXPECT_EQ(Control<QComboBox>(*v, "LstVendedores")->currentText(), QString::fromLatin1(caso.mostrado));
        // Ana is picked in every case on purpose. For customer 8 the note must still carry Beto's
        // 2, while in the other two cases her 1 is stored.
        Control<QComboBox>(*v, "LstVendedores")->setCurrentIndex(0); // Ana
        Teclear(*v, QStringLiteral("200e"));
        Control<QPushButton>(*v, "Button25")->click();
        EXPECT_EQ(guion->shownTexts(), QStringList());
        EXPECT_EQ(DeLaNota("Vendedor").toInt(), caso.vendedor);
        // The stock movements carry the salesperson too. The newest note is looked up because the
        // earlier cases leave theirs in the table.
        EXPECT_EQ(ValorPrincipal("SELECT MIN(Vendedor) FROM tbl_app_kardex WHERE Saldo = (SELECT MAX(Id) FROM tbl_app_saldos)").toInt(),
                  caso.vendedor);
    }
}

// The salesperson finder hands the screen a name: the note carries the first salesperson of that
// name, as the list orders them.
TEST_F(CobroTest, ElVendedorElegidoPorNombreEsElPrimeroDeEseNombre)
{
    // Two salespeople share a name, and Id 3 is inserted before Id 2. Expecting 2 below shows that
    // insertion order does not decide which one is taken.
    EnPrincipal("INSERT INTO tbl_app_vendedores (Id, Nombre) VALUES (1, 'Ana'), (3, 'Claudia'), (2, 'Claudia')");
    EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, 199)");
    auto v = VentaEnElPanel();
    // Only the name is handed over, so the Id has to be found again from the list.
    v->ElegirVendedor(QStringLiteral("Claudia"));
    EXPECT_EQ(Control<QComboBox>(*v, "LstVendedores")->currentText(), QStringLiteral("Claudia"));
    Teclear(*v, QStringLiteral("200e"));
    Control<QPushButton>(*v, "Button25")->click();
    EXPECT_EQ(guion->shownTexts(), QStringList());
    EXPECT_EQ(DeLaNota("Vendedor").toInt(), 2);
}

// A credit sale on a plan with 10 % interest and a 25 % down payment: choosing the plan raises the
// total and proposes the down payment, and the stored note carries the raised total.
TEST_F(CobroTest, VentaACreditoConSuPlan)
{
    EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, 8)");
    // The fixture's limit of 100 would not cover the 120.78 left on credit.
    EnPrincipal("UPDATE tbl_app_clientes SET LimiteCredito = 10000 WHERE Id = 8");
    EnPrincipal("INSERT INTO tbl_app_plazos (Id, Nombre, Meses, Intereses, Enganche) VALUES (3, 'Tres meses', 3, 10, 25)");
    auto v = VentaEnElPanel(QStringLiteral("CC8CC"));
    // F5 is the keyboard's way to tick credit. The plan list can be used once it is ticked, and
    // ChkBancos no longer can.
    v->TeclaDeVentana(Qt::Key_F5);
    ASSERT_TRUE(Control<QCheckBox>(*v, "chkcredito")->isChecked());
    EXPECT_EQ(Control<QCheckBox>(*v, "chkcredito")->text(), QStringLiteral("Si"));
    ASSERT_TRUE(Control<QComboBox>(*v, "CmbPlazos")->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(*v, "ChkBancos")->isEnabled());
    Control<QComboBox>(*v, "CmbPlazos")->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt sends only when the user chooses, so
    // the signal is emitted by hand for the panel to apply the plan.
    emit Control<QComboBox>(*v, "CmbPlazos")->activated(1);
    // 146.16 + 10 % = 160.776; a quarter of it, whole: 40.
    EXPECT_EQ(Control<QLineEdit>(*v, "TxtCantidadCobro")->text(), QStringLiteral("40"));
    // The proposed 40 is already in the box, so the letter alone pays it in cash. 160.776 - 40 =
    // 120.776, shown as 120.78 owed.
    Teclear(*v, QStringLiteral("e"));
    EXPECT_EQ(Control<QLabel>(*v, "Label9")->text(), QStringLiteral("-$120.78"));
    Control<QPushButton>(*v, "Button25")->click();
    EXPECT_EQ(guion->shownTexts(), QStringList());
    ASSERT_EQ(Notas(), 1);
    EXPECT_EQ(DeLaNota("Credito").toInt(), 1);
    EXPECT_EQ(DeLaNota("Cliente").toInt(), 8);
    // The total is stored with the interest and rounded to cents: 160.776 becomes 160.78.
    EXPECT_DOUBLE_EQ(DeLaNota("Total").toDouble(), 160.78);
    EXPECT_GT(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_credito WHERE Cliente = 8").toInt(), 0);
}

// A plan with interest and no down payment, through the save: every line at its price raised by
// the rate, and the instalments summing to the note's total.
TEST_F(CobroTest, UnPlanConInteresesPreciaLosRenglonesYSusParcialidadesSumanLaNota)
{
    EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, 8)");
    EnPrincipal("UPDATE tbl_app_clientes SET LimiteCredito = 10000 WHERE Id = 8");
    // Without a down payment the whole 160.78 is split over the three months, which makes the
    // instalments easy to check.
    EnPrincipal("INSERT INTO tbl_app_plazos (Id, Nombre, Meses, Intereses, Enganche) VALUES (4, 'Tres meses', 3, 10, 0)");
    auto v = VentaEnElPanel(QStringLiteral("CC8CC"));
    v->TeclaDeVentana(Qt::Key_F5);
    ASSERT_TRUE(Control<QCheckBox>(*v, "chkcredito")->isChecked());
    Control<QComboBox>(*v, "CmbPlazos")->setCurrentIndex(1);
    emit Control<QComboBox>(*v, "CmbPlazos")->activated(1);
    EXPECT_EQ(Control<QLabel>(*v, "Label9")->text(), QStringLiteral("-$160.78")) << "owed with the interest";
    // The amount box is emptied so that no payment is entered and the full amount goes to credit.
    Control<QLineEdit>(*v, "TxtCantidadCobro")->clear();
    Control<QPushButton>(*v, "Button25")->click();
    EXPECT_EQ(guion->shownTexts(), QStringList());
    ASSERT_EQ(Notas(), 1);
    // 146.16 + 10 %.
    EXPECT_DOUBLE_EQ(DeLaNota("Total").toDouble(), 160.78);
    // The interest is applied to the price before IVA: 116 x 1.10 = 127.60. With IVA that is
    // 148.016, stored as 148.02.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT PrecioSIVA FROM tbl_app_kardex WHERE Codigo = 1").toDouble(), 127.6);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Precio FROM tbl_app_kardex WHERE Codigo = 1").toDouble(), 148.02);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT PrecioSIVA FROM tbl_app_kardex WHERE Codigo = 3").toDouble(), 11);
    // 160.78 / 3 months: 54, 54 and the rest.
    QList<double> parcialidades;
    // Read one by one in order of due date, so that the last one checked is the instalment that
    // takes the difference.
    for (int k = 0; k < 3; ++k)
        parcialidades << ValorPrincipal("SELECT Cantidad FROM tbl_app_credito WHERE Cliente = 8 "
                                        "ORDER BY FechaVencimiento LIMIT 1 OFFSET :k", {{"k", k}})
                             .toDouble();
    // 160.78 / 3 = 53.59, raised to 54 whole pesos. The last month takes 160.78 - 108 = 52.78, and
    // without that correction the sum would be 162.
    EXPECT_EQ(parcialidades, (QList<double>{54, 54, 52.78}));
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT SUM(Cantidad) FROM tbl_app_credito WHERE Cliente = 8").toDouble(), 160.78);
}

// Dollars that pay more than the note: the change goes back in pesos, the cash kept is the note's
// amount, and the running cash grows by it.
TEST_F(CobroTest, DolaresDeMasDanCambio)
{
    // Far above the 292.32 pesos that the two sales accumulate.
    sesion.ConfLimiteEfectivo = 100000;
    const struct
    {
        const char* teclas;
        // efectivo and dolares are what was handed over, each in its own currency. pagado is the
        // cash kept in pesos, and cambio is what goes back.
        double efectivo, dolares, pagado, cambio;
    } casos[] = {
        {"10d", 0, 10, 146.16, 53.84},          // 200 pesos for 146.16
        {"100e5d", 100, 5, 146.16, 53.84},      // 100 pesos and 100 in dollars
    };
    // The running cash lives in the database and is carried from one case to the next: 146.16
    // after the first sale, 292.32 after the second.
    double acumulado = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.teclas);
        auto v = VentaEnElPanel();
        // "100e5d" makes two entries in one go, since each letter takes the amount before it and
        // empties the box.
        Teclear(*v, QString::fromLatin1(caso.teclas));
        Control<QPushButton>(*v, "Button25")->click();
        EXPECT_EQ(guion->shownTexts(), QStringList());
        EXPECT_DOUBLE_EQ(DeLaNota("Efectivo").toDouble(), caso.efectivo);
        EXPECT_DOUBLE_EQ(DeLaNota("Dolares").toDouble(), caso.dolares);
        // In the first case no pesos were handed over, and still 146.16 counts as cash paid: 10 x
        // 20 = 200 less 53.84 of change.
        EXPECT_DOUBLE_EQ(DeLaNota("EfectivoPagado").toDouble(), caso.pagado);
        EXPECT_DOUBLE_EQ(DeLaNota("Cambio").toDouble(), caso.cambio);
        // Dollars have no payment method of their own in the note. They are recorded as cash, even
        // when nothing else was paid.
        EXPECT_EQ(DeLaNota("MetodoPago").toString(), QStringLiteral("01-Efectivo"));
        acumulado += caso.pagado;
        EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT CantidadAcumulada FROM tbl_tmp_efectivoacumulado WHERE Usuario = 1").toDouble(),
                         acumulado);
    }
}

// With no terminal set up, a card payment can be removed like any other, and Escape leaves the
// panel without losing the scanned products.
TEST_F(CobroTest, EliminarYCancelarSinTerminal)
{
    auto v = VentaEnElPanel();
    Teclear(*v, QStringLiteral("100t"));
    Teclear(*v, QStringLiteral("20e"));
    // Without a terminal a card entry is a plain one: the account digits are asked, it may go.
    EXPECT_EQ(Lista(*v), (QStringList{QStringLiteral("Tarjeta Débito $100.00"), QStringLiteral("Efectivo $20.00")}));
    EXPECT_TRUE(Control<QLineEdit>(*v, "TxtCuenta")->isVisibleTo(v.get()));
    // The Delete key acts on the selected entry, so the card payment is selected first.
    Control<QTreeWidget>(*v, "LstPagos")->setCurrentItem(Control<QTreeWidget>(*v, "LstPagos")->topLevelItem(0));
    QTest::keyClick(Control<QTreeWidget>(*v, "LstPagos"), Qt::Key_Delete);
    EXPECT_EQ(Lista(*v), QStringList{QStringLiteral("Efectivo $20.00")});
    // The account digits are asked only while an entry needs them. With cash alone left, the box
    // is hidden again and 146.16 - 20 = 126.16 is owed.
    EXPECT_TRUE(Control<QLineEdit>(*v, "TxtCuenta")->isHidden());
    EXPECT_EQ(Control<QLabel>(*v, "Label9")->text(), QStringLiteral("-$126.16"));
    v->TeclaDeVentana(Qt::Key_Escape);
    EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isHidden());
    EXPECT_EQ(v->Venta().Lineas(), 2) << "the lines stay";
    EXPECT_TRUE(Control<QFrame>(*v, "Panel1")->isEnabled());
    // Opened again, the panel starts empty.
    Control<QLineEdit>(*v, "TxtCodigo")->clear();
    // The lines survived the cancel, so Enter on the empty code box opens the panel on the same
    // sale. The full 146.16 is owed again because the 20 in cash was dropped.
    QTest::keyClick(Control<QLineEdit>(*v, "TxtCodigo"), Qt::Key_Return);
    EXPECT_EQ(Lista(*v), QStringList());
    EXPECT_EQ(Control<QLabel>(*v, "Label9")->text(), QStringLiteral("-$146.16"));
    EXPECT_EQ(guion->shownTexts(), QStringList());
}

// The plus key moves the typed amount into the calculator, and accepting there brings the result
// back, ready to be taken by a payment letter.
TEST_F(CobroTest, LaCalculadoraLlenaLaCajaDelMonto)
{
    TFrmCalculadora calculadora;
    // The panel reaches the calculator through this global. It points at a local object here and
    // is set back to null at the end, so that no later test finds a dangling pointer.
    FrmCalculadora = &calculadora;
    auto v = VentaEnElPanel();
    Teclear(*v, QStringLiteral("30"));
    QTest::keyClick(Control<QLineEdit>(*v, "TxtCantidadCobro"), Qt::Key_Plus);
    EXPECT_TRUE(calculadora.isVisible());
    EXPECT_EQ(Control<QLineEdit>(*v, "TxtCantidadCobro")->text(), QString()) << "the typed amount went into the calculator";
    QTest::keyClicks(Control<QLineEdit>(calculadora, "TxtNumeros"), QStringLiteral("20"));
    // The second plus adds the 20 to the 30 brought from the panel, so accepting returns 50.
    QTest::keyClick(Control<QLineEdit>(calculadora, "TxtNumeros"), Qt::Key_Plus);
    Control<QPushButton>(calculadora, "BtnAceptar")->click();
    EXPECT_EQ(Control<QLineEdit>(*v, "TxtCantidadCobro")->text(), QStringLiteral("50"));
    Teclear(*v, QStringLiteral("h"));
    EXPECT_EQ(Lista(*v), QStringList{QStringLiteral("Cheque $50.00")});
    FrmCalculadora = nullptr;
}

// A database file that went missing: six attempts, a pause of n seconds after failure n, and
// the save then stores nothing.
TEST_F(CobroTest, ReconexionFallidaSeisIntentos)
{
    auto v = VentaEnElPanel();
    QList<int> pausas;
    // The pause is replaced by a recorder. Real pauses of 1 to 6 seconds would hold the test for
    // 21 seconds.
    v->PausaDeReconexion = [&](int intento) { pausas << intento; };
    const QString archivo = db::dataSource(QLatin1String(core::CnnPrincipal));
    // Renaming the main database's file makes it go missing without losing its content.
    ASSERT_TRUE(QFile::rename(archivo, archivo + QStringLiteral(".fuera")));
    EXPECT_FALSE(v->IntentarReconexion());
    EXPECT_EQ(pausas, (QList<int>{1, 2, 3, 4, 5, 6}));
    // The file goes back under its own name before the second half, where the first attempt
    // succeeds and therefore no pause is recorded.
    ASSERT_TRUE(QFile::rename(archivo + QStringLiteral(".fuera"), archivo));
    pausas.clear();
    EXPECT_TRUE(v->IntentarReconexion());
    EXPECT_EQ(pausas, QList<int>());
}

// Part cash, part card through the terminal: the card is charged exactly the rest, can no longer
// be undone from the panel, and is stored with the note together with its voucher.
TEST_F(CobroConTerminalTest, EfectivoYTarjetaPorLaTerminal)
{
    auto v = VentaConTerminal();
    Teclear(*v, QStringLiteral("100e"));
    // Nothing typed: the card is charged what is still owed.
    Control<QPushButton>(*v, "Button32")->click();
    EXPECT_EQ(guion->shownTexts(), QStringList());
    EXPECT_EQ(Lista(*v), (QStringList{QStringLiteral("Efectivo $100.00"), QStringLiteral("Tarjeta Crédito $46.16")}));
    // The amount sent to the terminal is the 146.16 - 100 still owed, not the note's total.
    EXPECT_EQ(evo.frames().first(), "0055|dcs_form=T060S000|trn_cur_id1=484|trn_amount=46.16");
    // The digits come from the terminal's answer; nobody typed them.
    EXPECT_EQ(Control<QLineEdit>(*v, "TxtCuenta")->text(), QStringLiteral("5678"));
    EXPECT_EQ(Control<QLabel>(*v, "Label9")->text(), QStringLiteral("$0.00"));
    // An approved card payment leaves the panel only by charging.
    guion->expectMessage(QStringLiteral("No puedes eliminar un pago con tarjeta, gracias!"));
    Control<QTreeWidget>(*v, "LstPagos")->setCurrentItem(Control<QTreeWidget>(*v, "LstPagos")->topLevelItem(1));
    Control<QPushButton>(*v, "BtnEliminarPago")->click();
    guion->expectMessage(QStringLiteral("Ya no puedes cancelar la venta, ya que tiene un pago con tarjeta!"));
    // Escape is refused as well, and both payments stay in the list.
    v->TeclaDeVentana(Qt::Key_Escape);
    EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isVisibleTo(v.get()));
    EXPECT_EQ(Control<QTreeWidget>(*v, "LstPagos")->topLevelItemCount(), 2);

    Control<QPushButton>(*v, "Button25")->click();
    EXPECT_EQ(guion->pending(), 0);
    ASSERT_EQ(Notas(), 1);
    EXPECT_DOUBLE_EQ(DeLaNota("Tarjeta").toDouble(), 46.16);
    EXPECT_DOUBLE_EQ(DeLaNota("Efectivo").toDouble(), 100);
    // Both methods are kept in one column, separated by a comma.
    EXPECT_EQ(DeLaNota("MetodoPago").toString(), QStringLiteral("01-Efectivo,04-Tarjeta de Crédito"));
    EXPECT_EQ(DeLaNota("Cuenta").toString(), QStringLiteral("5678"));
    EXPECT_FALSE(DeLaNota("DatosEVO").toString().isEmpty());
    EXPECT_TRUE(DeLaNota("BoucherEVO").toString().contains(QStringLiteral("MONTO $ 46.16")));
    EXPECT_TRUE(v->Tarjetas().Cobro().DatosEVO().isEmpty()) << "the reset forgets the card texts";
}

// Two terminal payments: the header keeps the last, the side table the other one.
TEST_F(CobroConTerminalTest, DosPagosConTarjetaQuedanParaLaCancelacion)
{
    auto v = VentaConTerminal();
    // The first card pays a typed part. The second button finds the box empty and charges the
    // remaining 100.
    Teclear(*v, QStringLiteral("46.16t"));
    Control<QPushButton>(*v, "Button32")->click();
    ASSERT_EQ(Lista(*v), (QStringList{QStringLiteral("Tarjeta Débito $46.16"), QStringLiteral("Tarjeta Crédito $100.00")}));
    const QString primera = Control<QTreeWidget>(*v, "LstPagos")->topLevelItem(0)->text(3);
    const QString segunda = Control<QTreeWidget>(*v, "LstPagos")->topLevelItem(1)->text(3);
    // The two references must exist and differ. Otherwise the checks on where each one is stored
    // could not tell them apart.
    ASSERT_FALSE(primera.isEmpty() || segunda.isEmpty() || primera == segunda);
    Control<QPushButton>(*v, "Button25")->click();
    EXPECT_EQ(guion->shownTexts(), QStringList());
    ASSERT_EQ(Notas(), 1);
    // The last payment's reference goes in the header, and the first is only found in the side
    // table.
    EXPECT_EQ(DeLaNota("DatosEVO").toString(), segunda);
    EXPECT_EQ(ValorPrincipal("SELECT TrnId FROM Tbl_App_SaldosTransaccionesEVO WHERE Saldo = 1").toString(), primera);
}

// A save that fails stores nothing and keeps the approved card payment: "Cobrar" again saves
// the sale without charging the card a second time.
TEST_F(CobroConTerminalTest, UnGuardadoFallidoConservaElPagoConTarjeta)
{
    // The trigger makes the save fail while it writes the lines. In SQLite, ABORT undoes only the
    // failing statement, so finding no note afterwards depends on the save itself leaving nothing
    // behind.
    EnPrincipal("CREATE TRIGGER falla AFTER INSERT ON tbl_app_kardex BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    auto v = VentaConTerminal();
    Control<QPushButton>(*v, "Button31")->click();
    ASSERT_EQ(Lista(*v), QStringList{QStringLiteral("Tarjeta Débito $146.16")});
    guion->expectMessageContaining(QStringLiteral("La venta no se guardó y no quedó registrado nada de ella"));
    Control<QPushButton>(*v, "Button25")->click();
    EXPECT_EQ(guion->pending(), 0);
    EXPECT_EQ(Notas(), 0);
    EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isVisibleTo(v.get()));
    // The approved payment and both lines are still there after the failure, and the in-process
    // mark is off, so "Cobrar" can be pressed again.
    EXPECT_EQ(Lista(*v), QStringList{QStringLiteral("Tarjeta Débito $146.16")});
    EXPECT_EQ(v->Venta().Lineas(), 2);
    EXPECT_FALSE(v->Venta().EnProceso());

    EnPrincipal("DROP TRIGGER falla");
    Control<QPushButton>(*v, "Button25")->click();
    // The script remembers every text shown, so a count of 1 means the failure's message and
    // nothing new from the second attempt.
    EXPECT_EQ(guion->shownTexts().size(), 1);
    EXPECT_EQ(Notas(), 1);
    EXPECT_DOUBLE_EQ(DeLaNota("Tarjeta").toDouble(), 146.16);
    // Counted over the frames the connector received in the whole test: one charge for two
    // attempts at saving.
    EXPECT_EQ(CargosEnviados(), 1);
}

// Closing the screen after a failed save leaves the charged card payment as a pending charge,
// and the cashier is told; a payment that was never charged is not one.
TEST_F(CobroConTerminalTest, CerrarTrasUnGuardadoFallidoDejaElCobroPendiente)
{
    EnPrincipal("CREATE TRIGGER falla AFTER INSERT ON tbl_app_kardex BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, 198)");
    auto v = VentaConTerminal();
    // The sale is paid 46.16 in cash and 100 by card, so the pending charge can be told from a
    // payment that moved no card money.
    Teclear(*v, QStringLiteral("46.16e"));
    Control<QPushButton>(*v, "Button31")->click();
    ASSERT_EQ(Lista(*v), (QStringList{QStringLiteral("Efectivo $46.16"), QStringLiteral("Tarjeta Débito $100.00")}));
    // Read while the panel still lists the payment, because both the notice and the stored row
    // must quote this same reference.
    const QString referencia = Control<QTreeWidget>(*v, "LstPagos")->topLevelItem(1)->text(3);
    guion->expectMessageContaining(QStringLiteral("La venta no se guardó"));
    Control<QPushButton>(*v, "Button25")->click();
    ASSERT_EQ(Notas(), 0);
    EXPECT_EQ(Log().value(Log().size() - 1), QStringLiteral("Terminó proceso de venta.")) << "logged after a failure too";

    guion->expectMessage(QStringLiteral("Tienes productos capturados, estas seguro de querer cerrar la ventana?"))
        .answer(DialogResult::Yes);
    // After the cashier confirms closing, a second notice gives the amount and the reference of
    // the charge left without a sale.
    guion->expectMessageContaining(QStringLiteral("$100.00 (referencia ") + referencia + QStringLiteral(")"));
    // The window is closed rather than just destroyed: deleting a widget sends no close event, and
    // both dialogs are expected from closing.
    EXPECT_TRUE(v->close());
    EXPECT_EQ(guion->pending(), 0);
    // SQLite writes a real number as text with its decimal, hence "100.0".
    EXPECT_EQ(ValorPrincipal("SELECT Medio || '|' || Referencia || '|' || Importe FROM Tbl_App_CobrosTarjetaPendientes").toString(),
              QStringLiteral("Terminal|") + referencia + QStringLiteral("|100.0"));
    // One row only: the cash entry must not appear among the pending charges.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_CobrosTarjetaPendientes").toInt(), 1);
}

// Through the web gateway the entry is named by the card the gateway answers, whichever button
// was pressed.
TEST_F(CobroTest, TarjetaPorLaPasarelaWeb)
{
    zant::test::FakePasarelaTarjetas pasarela;
    ASSERT_TRUE(pasarela.start());
    // These settings send card payments to the web gateway, so the plain fixture is enough and no
    // terminal connector is started.
    Ajuste("PagoTarjetasActivo", "1");
    Ajuste("TerminalPagoTarjeta", "T123");
    Ajuste("DireccionPagoTarjeta", pasarela.url());
    // The answer is prepared before the button is pressed. Its amount matches the note's 146.16,
    // and its card number and reference are checked further down.
    pasarela.cobro("ID-9", 0,
                   zant::test::FakePasarelaTarjetas::documento({{"folio", "F77"},
                                                                {"terminal", "T123"},
                                                                {"status", "2"},
                                                                {"descripcion", "2"},
                                                                {"corte", "C1"},
                                                                {"tarjeta", "411111******1234"},
                                                                {"referencia", "0-T123-1"},
                                                                {"aprobacion", "A55"},
                                                                {"causaDenegada", ""},
                                                                {"importe", "146.16"},
                                                                {"fecha", "2026-12-16"}}));
    auto v = VentaEnElPanel();
    v->Tarjetas().Cobro().setTiemposPasarela({0, 0, 0, 0, 40});
    zant::net::ConnectionSettings tls;
    // The connection is given the test certificates' authority to verify the gateway against, and
    // this has to be in place before the charge is sent.
    tls.caBundlePath = zant::test::TestCertificates::instance().caPath();
    tls.totalTimeoutMs = 10000;
    v->Tarjetas().Cobro().setConexionPasarela(tls);
    Control<QPushButton>(*v, "Button32")->click();
    EXPECT_EQ(guion->shownTexts(), QStringList());
    // The button pressed is the one that gives "Tarjeta Crédito" on the terminal. Here the entry
    // says debit because the answer decides.
    ASSERT_EQ(Lista(*v), QStringList{QStringLiteral("Tarjeta Débito $146.16")});
    EXPECT_EQ(Control<QTreeWidget>(*v, "LstPagos")->topLevelItem(0)->text(3), QStringLiteral("0-T123-1"));
    // The last five characters of the masked number in the answer, so one asterisk stays in front
    // of the four digits.
    EXPECT_EQ(Control<QLineEdit>(*v, "TxtCuenta")->text(), QStringLiteral("*1234"));
    // An approved gateway payment blocks cancelling just as a terminal payment does.
    EXPECT_FALSE(v->Venta().Cobro()->PuedeCancelar());
    Control<QPushButton>(*v, "Button25")->click();
    EXPECT_EQ(guion->shownTexts(), QStringList());
    ASSERT_EQ(Notas(), 1);
    EXPECT_DOUBLE_EQ(DeLaNota("Tarjeta").toDouble(), 146.16);
    // The stored method follows the card that was answered as well: debit's 28, not credit's 04.
    EXPECT_EQ(DeLaNota("MetodoPago").toString(), QStringLiteral("28-Tarjeta de Débito"));
    EXPECT_TRUE(DeLaNota("DatosEVO").isNull()) << "the gateway leaves no terminal transaction";
}

namespace {

// A workstation whose own file was made before the card journal, opened as the program opens it.
class EstacionAnteriorAlDiarioTest : public CobroConTerminalTest
{
protected:
    // The base SetUp() calls this before it writes any setting, so the settings go into this
    // workstation file.
    void AbrirEstacion() override
    {
        const QString archivo = carpeta.filePath(QStringLiteral("Estacion.mdb"));
        // The file is created from the current schema and the journal table is dropped afterwards,
        // which leaves a file like one made before the journal existed.
        db::createDatabaseFile(archivo, {QStringLiteral(ZANT_SOURCE_DIR "/db/main.sql")}, db::Placement::Workstation);
        const QString viejo = QStringLiteral("EstacionAnterior");
        db::openConnection(viejo, db::buildConnectionRule(archivo, QString()), db::Placement::Workstation);
        // The false argument asks for the connection as it is, without trying to open it.
        db::exec(QSqlDatabase::database(viejo, false), QStringLiteral("DROP TABLE Tbl_App_DiarioCobrosTarjeta"));
        // The temporary connection is closed before the station's name is pointed at the file, so
        // the program's own opening is the one that must add the table.
        db::closeConnection(viejo);
        core::ApuntarConexion(QLatin1String(core::CnnEstacion), archivo, core::TipoBase::Principal);
    }
};

// The file gets the journal when it is opened: the approved charge is recorded the moment it is
// approved, and leaves the journal with the stored sale.
TEST_F(EstacionAnteriorAlDiarioTest, ElArchivoRecibeElDiarioYAnotaElCobroAprobado)
{
    // Count and reference in a single value. COALESCE matters when the journal is empty: MAX is
    // then NULL, and the concatenation would be NULL instead of "0|".
    const auto anotados = [] {
        return db::scalar(core::Conexion(core::CnnEstacion),
                          QStringLiteral("SELECT COUNT(*) || '|' || COALESCE(MAX(Referencia), '') FROM Tbl_App_DiarioCobrosTarjeta"))
            .toString();
    };
    auto v = VentaConTerminal();
    Control<QPushButton>(*v, "Button31")->click();
    ASSERT_EQ(Lista(*v), QStringList{QStringLiteral("Tarjeta Débito $146.16")});
    const QString referencia = Control<QTreeWidget>(*v, "LstPagos")->topLevelItem(0)->text(3);
    // Checked before "Cobrar" is pressed: the charge must already be on disk while the sale is not
    // yet stored.
    EXPECT_EQ(anotados(), QStringLiteral("1|") + referencia);
    Control<QPushButton>(*v, "Button25")->click();
    EXPECT_EQ(guion->shownTexts(), QStringList());
    EXPECT_EQ(Notas(), 1);
    // Once the note is stored the journal is empty again, so no finished sale is left looking like
    // an unresolved charge.
    EXPECT_EQ(anotados(), QStringLiteral("0|"));
}

} // namespace
