// Delivery notes and branch transfers driven on the sales screen as a cashier drives them: the
// panel's "Remisión", the note's code scanned back, replaced and charged, and "Traspaso
// Sucursales" with its branch picker.

#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "sales/GuardadoRemision.h"
#include "sales/PanelDePagos.h"
#include "sales/SelSucursal.h"
#include "sales/Ventas.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace zant;
using namespace zant::sales;
using zant::test::Control;
using zant::test::DialogScript;
using zant::ui::DialogResult;

namespace {

// A cashier who may charge in cash and cards, make delivery notes and transfers.
const QList<int> CajeroDeRemisiones{84, 91, 98, 99, 100, 101, 102, 103, 104, 141, 187, 196, 197, 222, 244, 265, 286, 307};

// The prompts hold accented letters as UTF-8 bytes, so the tests pass them through
// QString::fromUtf8; fromLatin1 would turn each accented letter into two characters and the
// expected text would no longer match.
const char Guardar[] = "Estas seguro de querer guardar la nota de remisión?";
const char Reemplazar[] = "Estas seguro de querer reemplazar la nota de remisión?";
const char PideNumero[] = "Por favor captura el Id de la remisión";

// A card terminal that approves every charge.
class TerminalQueAprueba : public ICobroConTarjeta
{
public:
    // Approves by returning a payment with the amount as text, so a charge of 50 comes back as
    // "50" with the fixed text "1234". An empty optional is the other result the signature allows,
    // and this double does not use it.
    std::optional<TPago> Cobrar(TMetodoPago tipo, double cantidad) override
    {
        return TPago{tipo, QString::number(cantidad), QStringLiteral("1234")};
    }
    bool PermiteMasDelAdeudo() const override { return false; }
};

class RemisionesEnVentasTest : public zant::test::ProductosFixture
{
protected:
    // Builds the shop in an order that matters: the base fixture first, because the session and
    // the temporary folder come from it, then settings, permissions and rows, and the dialog
    // script last.
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip raised in the base SetUp leaves that function alone, so this one has to stop by
        // itself before it touches a database that is not there.
        if (IsSkipped())
            return; // no test server in this run
        // The station connection is opened under a fixed global name on a file inside the
        // temporary folder. TearDown closes it by the same name, so the next test can open its
        // own.
        db::openConnection(QLatin1String(core::CnnEstacion),
                           db::buildConnectionRule(carpeta.filePath(QStringLiteral("ZANT_Caja.mdb")), QString()));
        sesion.Configuracion->GuardarConf(QStringLiteral("CarpetaLogEVO"), carpeta.path(), TTipoConfiguracion::ZTLocal);
        sesion.ConfIVA = 16;
        sesion.ConfUsuario = 1;
        // Nothing prints here; the tickets have their own tests.
        sesion.ConfHImpRemision = 0;
        sesion.ConfHImpTraspaso = 0;
        // The old permissions go first so that user 1 holds exactly the listed modules. The first
        // test relies on this when it expects the layaway action to be disabled.
        EnPrincipal("DELETE FROM tbl_app_permisos WHERE Usuario = 1");
        for (int m : CajeroDeRemisiones)
            EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)", {{"m", m}});
        // 134.56 and 11.60 with IVA.
        Producto(1, {{"Nombre", "Refresco"}, {"Precio1", 116}, {"Existencia", 50}, {"CodigoDeBarras", "7501"}});
        Producto(3, {{"Nombre", "Cable"}, {"Precio1", 10}, {"Existencia", 100}, {"CodigoDeBarras", "7503"}});
        EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre, Direccion, Colonia) VALUES (8, 'Abarrotes Lupita', "
                    "'Hidalgo', 'Centro')");
        EnPrincipal("INSERT INTO tbl_app_descuentos (Id, Nombre, Descuento) VALUES (2, 'Diez', 10)");
        EnPrincipal("INSERT INTO tbl_App_Sucursales (Id, Sucursal) VALUES (1, 'Sucursal Norte'), (2, 'Sucursal Centro')");
        // The picker is a global pointer that the transfer reads. TearDown deletes it and sets it
        // to null, so this condition holds again for the next test, which starts with no branch
        // chosen.
        if (!FrmSelSucursal)
            FrmSelSucursal = new TFrmSelSucursal;
        guion = std::make_unique<DialogScript>();
    }

    void TearDown() override
    {
        // The script goes before the picker it may have been driving, and the connection is closed
        // before the base fixture takes down what lies under it.
        guion.reset();
        delete FrmSelSucursal;
        FrmSelSucursal = nullptr;
        db::closeConnection(QLatin1String(core::CnnEstacion));
        ProductosFixture::TearDown();
    }

    std::unique_ptr<TFrmVentas> Pantalla()
    {
        auto v = std::make_unique<TFrmVentas>();
        v->resize(1366, 768);
        v->show();
        return v;
    }
    // Types a code as a scanner would: the whole text at once, then Return. An empty code is
    // meaningful too, since Return on an empty box with lines in the sale opens the payment panel.
    static void Escanear(TFrmVentas& v, const QString& codigo)
    {
        auto* caja = Control<QLineEdit>(v, "TxtCodigo");
        caja->setText(codigo);
        QTest::keyClick(caja, Qt::Key_Return);
    }
    // Two products scanned and the payment panel open.
    std::unique_ptr<TFrmVentas> VentaEnElPanel()
    {
        auto v = Pantalla();
        // The third, empty code is what opens the panel. The two products add up to 134.56 + 11.60
        // = 146.16, the amount the payment tests have to cover.
        for (const char* codigo : {"7501", "7503", ""})
            Escanear(*v, QString::fromLatin1(codigo));
        // A fatal ASSERT cannot be used in a function that returns a value, so a closed panel is
        // recorded here and the test goes on.
        EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isVisibleTo(v.get()));
        return v;
    }
    static void Remision(TFrmVentas& v) { QTest::mouseClick(Control<QPushButton>(v, "BtnRemision"), Qt::LeftButton); }
    static void Traspaso(TFrmVentas& v) { Control<QAction>(v, "AcTraspaso")->trigger(); }

    // Counts note headers whatever their state, so a note that was charged and left inactive still
    // counts, while a deleted one does not.
    int Remisiones() { return ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldosremisiones").toInt(); }
    // Lines are tied to their note by Saldo, which holds the note's number. Counting them apart
    // from the headers shows whether a replaced or deleted note left lines behind.
    int RenglonesDe(int n)
    {
        return ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexremisiones WHERE Saldo = :n", {{"n", n}}).toInt();
    }
    double Existencia(int producto)
    {
        return ValorPrincipal("SELECT Existencia FROM tbl_app_productos WHERE Id = :p", {{"p", producto}}).toDouble();
    }

    std::unique_ptr<DialogScript> guion;
};

} // namespace

TEST_F(RemisionesEnVentasTest, LaVentaSeGuardaComoRemisionYLaPantallaQuedaLimpia)
{
    auto v = VentaEnElPanel();
    // The answer is queued before the click because the question is modal: the click does not
    // return until someone has answered it.
    guion->expectMessage(QString::fromUtf8(Guardar)).answer(DialogResult::Yes);
    Remision(*v);
    ASSERT_EQ(Remisiones(), 1);
    EXPECT_EQ(RenglonesDe(1), 2);
    // Both lines with 16 % IVA: 116 × 1.16 = 134.56 and 10 × 1.16 = 11.60, together 146.16.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Total FROM tbl_app_saldosremisiones").toDouble(), 146.16);
    // Notes and sales live in different tables, so saving a note must leave the sales table empty.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldos").toInt(), 0);
    EXPECT_DOUBLE_EQ(Existencia(1), 50) << "a delivery note moves no stock";
    EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isHidden());
    EXPECT_EQ(v->Venta().Lineas(), 0);
    EXPECT_TRUE(Control<QAction>(*v, "AcRemision")->isEnabled());
    EXPECT_FALSE(Control<QAction>(*v, "AcApartado")->isEnabled()) << "the user does not hold the layaway module";
}

TEST_F(RemisionesEnVentasTest, ResponderNoNoEscribeNadaYCobrarSigueFuncionando)
{
    auto v = VentaEnElPanel();
    guion->expectMessage(QString::fromUtf8(Guardar)).answer(DialogResult::No);
    v->TeclaDeVentana(Qt::Key_F9); // F9 while the panel shows
    EXPECT_EQ(Remisiones(), 0);
    EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isVisibleTo(v.get()));
    // Typing 200 and then the letter e pays more than the 146.16 owed, and Button25 closes the
    // sale. This shows that the refused note left the panel and its amounts usable.
    QTest::keyClicks(Control<QLineEdit>(*v, "TxtCantidadCobro"), QStringLiteral("200e"));
    QTest::mouseClick(Control<QPushButton>(*v, "Button25"), Qt::LeftButton);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldos").toInt(), 1);
}

TEST_F(RemisionesEnVentasTest, ConUnPagoConTarjetaYaNoSeHaceRemision)
{
    auto v = VentaEnElPanel();
    TerminalQueAprueba terminal;
    // The sale keeps a plain pointer to this local object, so the terminal must outlive its use as
    // connector.
    v->Venta().Cobro()->PonerConector(&terminal);
    // The letter t sends the 50 to the connector, leaving 96.16 of the 146.16 unpaid. The sale is
    // still open, yet it holds a card charge that can no longer be cancelled.
    QTest::keyClicks(Control<QLineEdit>(*v, "TxtCantidadCobro"), QStringLiteral("50t"));
    // Fatal on purpose: if the payment could still be cancelled, the refusal expected below would
    // have no cause and the later checks would mean nothing.
    ASSERT_FALSE(v->Venta().Cobro()->PuedeCancelar());
    guion->expectMessage(
        QString::fromUtf8("Ya no se puede generar una remisión, por que hay un pago con tarjeta realizado!"));
    Remision(*v);
    EXPECT_EQ(Remisiones(), 0);
    EXPECT_TRUE(Control<QAction>(*v, "AcRemision")->isEnabled());
    // Locals are destroyed in reverse order, so the terminal goes before the screen. Without this
    // the screen would be destroyed while its sale still points at a dead object.
    v->Venta().Cobro()->PonerConector(nullptr);
}

TEST_F(RemisionesEnVentasTest, ElNumeroManualSePideHastaQueEsValidoYSePuedeDejar)
{
    // With ConfIdRem at 1 the number is typed by the cashier instead of being drawn from the
    // counter.
    sesion.ConfIdRem = 1;
    auto v = VentaEnElPanel();
    guion->expectMessage(QString::fromUtf8(Guardar)).answer(DialogResult::Yes);
    // An empty text, a word and zero are refused in turn and the same box opens again after each,
    // so four inputs are queued for one save: three refused and then 12.
    for (const char* respuesta : {"", "doce", "0"})
        guion->expectInput(QString::fromUtf8(PideNumero)).answerText(QString::fromUtf8(respuesta));
    guion->expectInput(QString::fromUtf8(PideNumero)).answerText(QStringLiteral("12"));
    Remision(*v);
    EXPECT_EQ(RenglonesDe(12), 2);
    // The counter still stands at 1 after note 12 was stored, because a typed number does not draw
    // from it.
    EXPECT_EQ(ValorPrincipal("SELECT Remisiones FROM tbl_app_consecutivos").toInt(), 1);

    // Cancel leaves the box and the save: nothing written, the sale still in the panel.
    v = VentaEnElPanel();
    guion->expectMessage(QString::fromUtf8(Guardar)).answer(DialogResult::Yes);
    guion->expectInput(QString::fromUtf8(PideNumero)).cancel();
    Remision(*v);
    EXPECT_EQ(Remisiones(), 1);
    EXPECT_EQ(v->Venta().Lineas(), 2);

    // A number already taken is told before anything is written.
    guion->expectMessage(QString::fromUtf8(Guardar)).answer(DialogResult::Yes);
    guion->expectInput(QString::fromUtf8(PideNumero)).answerText(QStringLiteral("12"));
    guion->expectMessageContaining(QStringLiteral("12"));
    Remision(*v);
    EXPECT_EQ(RenglonesDe(12), 2);
    EXPECT_EQ(Remisiones(), 1);
}

TEST_F(RemisionesEnVentasTest, UnCodigoDeRemisionQueNoExiste)
{
    auto v = Pantalla();
    guion->expectMessage(QString::fromUtf8("No existe la remisión, por favor revisa tu ticket."));
    Escanear(*v, QStringLiteral("RR77RR"));
    EXPECT_EQ(v->Venta().Lineas(), 0);

    // With lines and automatic notes the lines become that note, numbered by it; the number is
    // used once.
    sesion.ConfRemAut = 1;
    sesion.ConfIdRem = 1;
    Escanear(*v, QStringLiteral("7501"));
    guion->expectMessage(QString::fromUtf8(Guardar)).answer(DialogResult::Yes);
    Escanear(*v, QStringLiteral("RR77RR"));
    // The number comes from the scanned code: RR77RR gives note 77 with the one line in the sale,
    // and no number box appears although ConfIdRem is 1.
    EXPECT_EQ(RenglonesDe(77), 1);
    EXPECT_EQ(v->Venta().Lineas(), 0);
    v = VentaEnElPanel();
    guion->expectMessage(QString::fromUtf8(Guardar)).answer(DialogResult::Yes);
    // The box appears again for the next note, which proves that 77 was not kept. Cancelling it
    // leaves the single note stored before.
    guion->expectInput(QString::fromUtf8(PideNumero)).cancel();
    Remision(*v);
    EXPECT_EQ(Remisiones(), 1);
}

TEST_F(RemisionesEnVentasTest, UnaRemisionSeCargaSeReemplazaYSeCobra)
{
    // A note for a customer with 10 % off: it comes back at the discounted price, with 0 %.
    auto v = Pantalla();
    // The code CC8CC puts customer 8 on the sale. The note must carry that customer, because it is
    // read back after the reload below.
    Escanear(*v, QStringLiteral("CC8CC"));
    Escanear(*v, QStringLiteral("7501"));
    v->AplicarDescuento(2, false);
    Escanear(*v, QString());
    guion->expectMessage(QString::fromUtf8(Guardar)).answer(DialogResult::Yes);
    Remision(*v);
    ASSERT_EQ(Remisiones(), 1);
    EXPECT_EQ(ValorPrincipal("SELECT Descuento FROM tbl_app_saldosremisiones").toInt(), 2);
    // Ten percent of 134.56 is 13.456, rounded to 13.46 and stored with a minus sign.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Efectivo FROM tbl_app_saldosremisiones").toDouble(), -13.46);

    Escanear(*v, QStringLiteral("RR1RR"));
    ASSERT_EQ(v->Venta().Lineas(), 1);
    // 116 less 10 % is 104.40 before IVA. The discount is now inside the price, so the line comes
    // back with 0 %; a remaining 10 % would be taken off a second time. With IVA the total is
    // 104.40 × 1.16 = 121.104, shown as 121.10.
    EXPECT_DOUBLE_EQ(v->Venta().Renglon(0).PrecioBruto, 104.4);
    EXPECT_DOUBLE_EQ(v->Venta().Renglon(0).Descuento, 0);
    EXPECT_EQ(v->Venta().Remision(), 1);
    EXPECT_EQ(v->Venta().IdCliente(), 8);
    EXPECT_DOUBLE_EQ(v->Venta().Totales().Total, 121.1);

    // Replaced under its number with the new lines.
    Escanear(*v, QStringLiteral("7503"));
    Escanear(*v, QString());
    // The question differs from the first save because the sale now carries note number 1; with 0
    // it would ask about saving a new one.
    guion->expectMessage(QString::fromUtf8(Reemplazar)).answer(DialogResult::Yes);
    Remision(*v);
    EXPECT_EQ(Remisiones(), 1);
    // The new set is the reloaded line plus the cable. Three lines here would mean that the old
    // line had been kept beside the new ones.
    EXPECT_EQ(RenglonesDe(1), 2);
    EXPECT_EQ(v->Venta().Remision(), 0);

    // Charged: inactive with the sale's number, and no longer loaded.
    Escanear(*v, QStringLiteral("RR1RR"));
    Escanear(*v, QString());
    // The 500 covers the 132.70 owed: 121.10 for the discounted line and 11.60 for the cable.
    QTest::keyClicks(Control<QLineEdit>(*v, "TxtCantidadCobro"), QStringLiteral("500e"));
    QTest::mouseClick(Control<QPushButton>(*v, "Button25"), Qt::LeftButton);
    EXPECT_EQ(ValorPrincipal("SELECT Activa FROM tbl_app_saldosremisiones WHERE Id = 1").toInt(), 0);
    EXPECT_EQ(ValorPrincipal("SELECT Nota FROM tbl_app_saldosremisiones WHERE Id = 1").toInt(),
              ValorPrincipal("SELECT MAX(Id) FROM tbl_app_saldos").toInt());
    guion->expectMessage(QString::fromUtf8("No existe la remisión, por favor revisa tu ticket."));
    Escanear(*v, QStringLiteral("RR1RR"));
}

TEST_F(RemisionesEnVentasTest, ConNumerosManualesCobrarLaRemisionLaBorra)
{
    sesion.ConfIdRem = 1;
    auto v = VentaEnElPanel();
    guion->expectMessage(QString::fromUtf8(Guardar)).answer(DialogResult::Yes);
    guion->expectInput(QString::fromUtf8(PideNumero)).answerText(QStringLiteral("30"));
    Remision(*v);
    Escanear(*v, QStringLiteral("RR30RR"));
    Escanear(*v, QString());
    QTest::keyClicks(Control<QLineEdit>(*v, "TxtCantidadCobro"), QStringLiteral("500e"));
    QTest::mouseClick(Control<QPushButton>(*v, "Button25"), Qt::LeftButton);
    // With typed numbers a charged note is deleted together with its lines, unlike the automatic
    // numbering of the previous test, where the row stays with Activa at 0 and the sale's number
    // in Nota.
    EXPECT_EQ(Remisiones(), 0);
    EXPECT_EQ(RenglonesDe(30), 0);
}

TEST_F(RemisionesEnVentasTest, TraspasoASucursal)
{
    auto v = Pantalla();
    QAction* accion = Control<QAction>(*v, "AcTraspaso");
    ASSERT_TRUE(accion->isEnabled());
    // No lines: no picker (an unexpected window would fail the script).
    Traspaso(*v);
    EXPECT_TRUE(accion->isEnabled());

    Escanear(*v, QStringLiteral("7501"));
    Escanear(*v, QStringLiteral("7503"));
    // Leaving the picker without a choice must change nothing: no document, both lines still in
    // the sale, and the action ready for the second try.
    guion->expectModal(QStringLiteral("FrmSelSucursal")).rejectModal();
    Traspaso(*v);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldosTraspasos").toInt(), 0);
    EXPECT_TRUE(accion->isEnabled());
    EXPECT_EQ(v->Venta().Lineas(), 2);

    // The function runs while the picker is open. Row index 1 is the second branch, Id 2, and
    // Return on the grid confirms it, as a cashier would with the keyboard.
    guion->expectModal(QStringLiteral("FrmSelSucursal")).acceptModal([](QDialog* d) {
        auto* grid = Control<QTableView>(*d, "grid");
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QTest::keyClick(grid, Qt::Key_Return);
    });
    Traspaso(*v);
    // The branch number is stored in Cliente on the header and in Vendedor on the lines, so both
    // are compared with 2.
    EXPECT_EQ(ValorPrincipal("SELECT Cliente FROM tbl_app_saldosTraspasos").toInt(), 2);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexTraspasos WHERE Vendedor = 2").toInt(), 2);
    // Unlike a note, a transfer takes the goods out at once: one unit of each product leaves, 50
    // to 49 and 100 to 99.
    EXPECT_DOUBLE_EQ(Existencia(1), 49);
    EXPECT_DOUBLE_EQ(Existencia(3), 99);
    EXPECT_EQ(FrmSelSucursal->SucursalSelNombre, "Sucursal Centro");
    EXPECT_EQ(v->Venta().Lineas(), 0) << "the screen is cleared, nothing printed";
    EXPECT_TRUE(accion->isEnabled());
}

// The wallet card stored with a note comes back with it, as reading the card does (a card the
// wallet table does not know yet gets its row with balance 0).
TEST_F(RemisionesEnVentasTest, LaTarjetaDeMonederoDeLaRemisionSeRecupera)
{
    // These settings fit the code MN0042 used below: six characters in length, beginning at
    // position 1 with the two characters MN.
    sesion.MonLonCod = 6;
    sesion.MonPosIde = 1;
    sesion.MonLonIde = 2;
    sesion.MonIde = QStringLiteral("MN");
    TRemision r;
    // Two cables at 10 before IVA give 20 × 1.16 = 23.20, the total set on the next line and
    // expected again after the note is loaded.
    r.Lineas = {{QStringLiteral("3"), QStringLiteral("Cable"), 2, 10, 0, 0}};
    r.Total = 23.2;
    r.Monedero = QStringLiteral("MN0042");
    r.InfoExtra = QStringLiteral("Entregar el lunes");
    // The note is stored directly through its save, without the screen, so what the screen shows
    // afterwards can come from nowhere but the stored row.
    const int numero = GuardadoRemision(1).Guardar(r);
    auto v = Pantalla();
    Escanear(*v, QStringLiteral("RR%1RR").arg(numero));
    EXPECT_EQ(v->Venta().Monedero(), QStringLiteral("MN0042"));
    EXPECT_TRUE(Control<QLabel>(*v, "LblMonCant")->isVisibleTo(v.get()));
    EXPECT_EQ(Control<QLabel>(*v, "LblMonCant")->text(), QStringLiteral("$0.00"));
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM Tbl_App_Monedero WHERE CodigoMonedero = 'MN0042'").toInt(), 1);
    EXPECT_EQ(Control<QLineEdit>(*v, "TxtInfoExtra")->text(), QStringLiteral("Entregar el lunes"));
    EXPECT_DOUBLE_EQ(v->Venta().Totales().Total, 23.2);
}
