// A layaway taken at the payment panel as a cashier takes it: "Apartado" with a card payment on
// the terminal, the refusals that leave the panel usable, the due-date window cancelled, and
// "Sumar a Existente" adding the sale's lines to an open layaway.

#include "ProductosFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "sales/Apartados.h"
#include "sales/PanelDePagos.h"
#include "sales/Vencimiento.h"
#include "sales/Ventas.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace zant;
using namespace zant::sales;
using zant::test::Control;
using zant::test::DialogScript;
using zant::ui::DialogResult;

namespace {

// Module numbers granted to user 1 in SetUp, which first deletes that user's other permissions, so
// the tests run with exactly this set.
const QList<int> Cajero{78, 91, 98, 99, 100, 101, 102, 103, 104, 141, 187, 196, 197, 222, 244, 265, 286, 307};
const char SinPagoOCliente[] =
    "Por favor introduce la cantidad en efectivo o tarjeta a depositar y selecciona el cliente. Gracias!";

// Approves whatever amount it is asked for and returns it as the payment, with a fixed reference,
// so a card payment needs no device. It does not allow charging more than is owed.
class TerminalQueAprueba : public ICobroConTarjeta
{
public:
    std::optional<TPago> Cobrar(TMetodoPago tipo, double cantidad) override
    {
        return TPago{tipo, QString::number(cantidad), QStringLiteral("1234")};
    }
    bool PermiteMasDelAdeudo() const override { return false; }
};

class ApartadosEnVentasTest : public zant::test::ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one must stop by
        // itself before it uses a fixture that was not fully prepared.
        if (IsSkipped())
            return;
        db::openConnection(QLatin1String(core::CnnEstacion),
                           db::buildConnectionRule(carpeta.filePath(QStringLiteral("ZANT_Caja.mdb")), QString()));
        sesion.Configuracion->GuardarConf(QStringLiteral("CarpetaLogEVO"), carpeta.path(), TTipoConfiguracion::ZTLocal);
        // The totals expected below depend on this rate: 116 becomes 134.56 and 10 becomes 11.60,
        // together 146.16.
        sesion.ConfIVA = 16;
        sesion.ConfUsuario = 1;
        sesion.ConfHImpApartado = 0; // no ticket here; the tickets have their own tests
        EnPrincipal("DELETE FROM tbl_app_permisos WHERE Usuario = 1");
        for (int m : Cajero)
            EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)", {{"m", m}});
        Producto(1, {{"Nombre", "Refresco"}, {"Precio1", 116}, {"Existencia", 50}, {"CodigoDeBarras", "7501"}});
        Producto(3, {{"Nombre", "Cable"}, {"Precio1", 10}, {"Existencia", 100}, {"CodigoDeBarras", "7503"}});
        EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre, Direccion, Colonia) VALUES (8, 'Abarrotes Lupita', "
                    "'Hidalgo', 'Centro')");
        guion = std::make_unique<DialogScript>();
    }
    void TearDown() override
    {
        // The script goes before the window and the connection. Deleting FrmVencimiento is
        // harmless when a test made none, and the global is set to null so that the next test does
        // not find a dangling pointer.
        guion.reset();
        delete FrmVencimiento;
        FrmVencimiento = nullptr;
        db::closeConnection(QLatin1String(core::CnnEstacion));
        ProductosFixture::TearDown();
    }

    // Enters a code as a scanner does: the whole text at once, then Return.
    static void Escanear(TFrmVentas& v, const QString& codigo)
    {
        auto* caja = Control<QLineEdit>(v, "TxtCodigo");
        caja->setText(codigo);
        QTest::keyClick(caja, Qt::Key_Return);
    }
    // Scans the codes into a new sales screen and leaves it with the payment panel open. "CC8CC"
    // selects customer 8 instead of adding a product, so a sale without it has no customer.
    std::unique_ptr<TFrmVentas> VentaEnElPanel(std::initializer_list<const char*> codigos)
    {
        auto v = std::make_unique<TFrmVentas>();
        v->resize(1366, 768);
        v->show();
        for (const char* codigo : codigos)
            Escanear(*v, QString::fromLatin1(codigo));
        // Return on an empty code box is what opens the payment panel.
        Escanear(*v, QString());
        EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isVisibleTo(v.get()));
        return v;
    }
    static void Apartar(TFrmVentas& v) { QTest::mouseClick(Control<QPushButton>(v, "BtnApartado"), Qt::LeftButton); }
    int Apartados() { return ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldosapartados").toInt(); }

    std::unique_ptr<DialogScript> guion;
};

} // namespace

TEST_F(ApartadosEnVentasTest, UnPagoConTarjetaApartaLaVentaYLimpiaLaPantalla)
{
    auto v = VentaEnElPanel({"CC8CC", "7501", "7503"});
    TerminalQueAprueba terminal;
    // The connector is needed only while the card payment is typed. It is taken out again because
    // the screen keeps a plain pointer, and terminal, declared after v, is destroyed before it.
    v->Venta().Cobro()->PonerConector(&terminal);
    // The letter after the amount chooses the method and enters the payment: "t" for card, "e" for
    // cash in the other tests.
    QTest::keyClicks(Control<QLineEdit>(*v, "TxtCantidadCobro"), QStringLiteral("50t"));
    v->Venta().Cobro()->PonerConector(nullptr);
    Apartar(*v);
    ASSERT_EQ(Apartados(), 1);
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Tarjeta FROM tbl_app_saldosapartados").toDouble(), 50);
    // Change is paid minus total, so a deposit leaves it negative: 50 - 146.16 = -96.16, the
    // amount still owed.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Cambio FROM tbl_app_saldosapartados").toDouble(), 50 - 146.16);
    EXPECT_EQ(ValorPrincipal("SELECT Cliente FROM tbl_app_saldosapartados").toInt(), 8);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexapartados").toInt(), 2);
    EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isHidden());
    EXPECT_EQ(v->Venta().Lineas(), 0);
    EXPECT_TRUE(Control<QAction>(*v, "AcApartado")->isEnabled());
}

TEST_F(ApartadosEnVentasTest, SinClienteOSinPagoSeRechazaYElPanelSigue)
{
    auto v = VentaEnElPanel({"7501"});
    // The payment is there and only the customer is missing, which is enough for the refusal.
    QTest::keyClicks(Control<QLineEdit>(*v, "TxtCantidadCobro"), QStringLiteral("100e"));
    guion->expectMessage(QString::fromUtf8(SinPagoOCliente));
    v->TeclaDeVentana(Qt::Key_F10);
    EXPECT_EQ(Apartados(), 0);
    EXPECT_TRUE(Control<QAction>(*v, "AcApartado")->isEnabled());
    EXPECT_TRUE(Control<QGroupBox>(*v, "GroupBox1")->isVisibleTo(v.get()));
    EXPECT_FALSE(v->Venta().EnProceso()) << "the screen can close";
}

TEST_F(ApartadosEnVentasTest, CancelarLaFechaDeVencimientoNoEscribeNada)
{
    // With this setting on, taking a layaway asks for the due date through the global
    // FrmVencimiento, so that window must exist before the button is clicked.
    sesion.ConfVenApa = QStringLiteral("1");
    FrmVencimiento = new TFrmVencimiento;
    auto v = VentaEnElPanel({"CC8CC", "7501"});
    QTest::keyClicks(Control<QLineEdit>(*v, "TxtCantidadCobro"), QStringLiteral("20e"));
    // The lambda runs while the modal window is open and presses its cancel button; it must be
    // scripted first, because Apartar does not return until the window closes.
    guion->expectModal(QStringLiteral("FrmVencimiento")).acceptModal([](QDialog* d) {
        Control<QPushButton>(*d, "BitBtn2")->click();
    });
    Apartar(*v);
    EXPECT_EQ(Apartados(), 0);
    EXPECT_EQ(v->Venta().Cobro()->Pagos().size(), 1) << "the payments stay";
    EXPECT_TRUE(Control<QAction>(*v, "AcApartado")->isEnabled());
}

TEST_F(ApartadosEnVentasTest, SumarAExistenteAgregaLosProductos)
{
    {
        // The first screen lives in its own block, so it is gone before the second sale begins.
        auto v = VentaEnElPanel({"CC8CC", "7501"});
        QTest::keyClicks(Control<QLineEdit>(*v, "TxtCantidadCobro"), QStringLiteral("20e"));
        Apartar(*v);
        ASSERT_EQ(Apartados(), 1);
    }
    // This sale has neither customer nor payment, yet it is accepted, because its lines go to a
    // layaway that already has its customer.
    auto v = VentaEnElPanel({"7503"});
    Control<QCheckBox>(*v, "ChkAgregar")->setChecked(true);
    // A number that does not exist, then the layaway's, confirmed.
    guion->expectInput(QStringLiteral("Por favor captura el Id del apartado")).answerText(QStringLiteral("9"));
    guion->expectMessage(QStringLiteral("El apartado no existe, por favor verifícalo. Gracias!"));
    Apartar(*v);
    EXPECT_TRUE(Control<QAction>(*v, "AcApartado")->isEnabled());
    // The failed attempt left the sale, the panel and the ticked box in place, so the same screen
    // can simply try again.
    guion->expectInput(QStringLiteral("Por favor captura el Id del apartado")).answerText(QStringLiteral("1"));
    guion->expectMessageContaining(QStringLiteral("al apartado No: 1 del cliente: Abarrotes Lupita?")).answer(DialogResult::Yes);
    Apartar(*v);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardexapartados WHERE Saldo = 1").toInt(), 2);
    // The layaway's total grows from 134.56 to 146.16 by the cable's 10 plus 16 %.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Total FROM tbl_app_saldosapartados").toDouble(), 134.56 + 11.6);
    EXPECT_FALSE(Control<QCheckBox>(*v, "ChkAgregar")->isChecked());
    // The one row is the deposit of 20 from the first sale; adding products must not write
    // another.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_saldospagosapartados").toInt(), 1) << "no payment row";
}
