// Exchanges of goods: the difference, the exchange and its note, the stock and the voucher.

#include "CajaFixture.h"

#include "cashdesk/Cambios.h"
#include "cashdesk/GuardadoCambio.h"
#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Disenador.h"

#include <QLabel>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace zant;
using namespace zant::cashdesk;

namespace {

// Exchanges are tested at two levels here: some tests fill a TCambioDeMercancia and hand it to
// GuardadoCambio, others work the TFrmCambios screen through its controls. What was saved is then
// read back from the exchange, note, stock and consecutive tables. Products 1 and 2 start with a
// stock of 10, which the expected stock figures count from. The difference is returned minus taken
// goods, so a negative one is paid by the customer and a positive one is owed by the store.
class GuardadoCambioTest : public test::CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        // A skip raised in the base SetUp leaves just that function, so it has to be checked again
        // here before the inserts touch the database.
        if (IsSkipped())
            return;
        Articulo(1, 10);
        Articulo(2, 10);
        // The barcode holds a percent sign, which a LIKE search would take as a wildcard. The
        // search test and the screen test both look up this code.
        EnPrincipal("UPDATE tbl_app_productos SET CodigoDeBarras = '75%01' WHERE Id = 2");
    }

    // The fields are filled by position, so a change in the order of TRenglonCambio must be
    // followed here.
    static TRenglonCambio Renglon(int producto, double precio, double cantidad)
    {
        return {producto, QStringLiteral("Producto %1").arg(producto), {}, 10, precio, cantidad};
    }

    // A column name cannot be bound as a parameter, so it is spliced into the text, while the note
    // number is bound. Callers pass literals.
    QVariant DeLaNota(const char* columna, int nota)
    {
        return ValorPrincipal(QStringLiteral("SELECT %1 FROM tbl_app_saldos WHERE Id = :n").arg(QLatin1String(columna)),
                              {{"n", nota}});
    }
};

TEST_F(GuardadoCambioTest, ElClientePagaLaDiferencia)
{
    TCambioDeMercancia cambio;
    cambio.Agregar(TLadoDelCambio::Devuelto, Renglon(1, 50, 2));
    cambio.Agregar(TLadoDelCambio::Llevado, Renglon(2, 120, 1));
    // Returned 2 x 50 = 100, taken 1 x 120 = 120, so the difference is 100 - 120 = -20.
    EXPECT_DOUBLE_EQ(cambio.Dif(), -20);
    const TCambioGuardado g = GuardadoCambio(1, 17, true, true).Guardar(cambio);
    EXPECT_EQ(g.Vale, 0) << "the customer pays: no voucher";
    // The exchange keeps the sign of the difference, but the note turns it round: -20 here becomes
    // a sale of 20 paid in cash.
    EXPECT_DOUBLE_EQ(ValorPrincipal("SELECT Total FROM tbl_app_saldoscambios WHERE Id = :id", {{"id", g.Id}}).toDouble(), -20);
    for (const char* columna : {"Total", "Efectivo", "EfectivoPagado"})
        EXPECT_DOUBLE_EQ(DeLaNota(columna, g.Nota).toDouble(), 20) << columna;
    // The expected list depends on the order of insertion, hence the ORDER BY Id.
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           "SELECT Codigo, Nombre, Total FROM tbl_app_kardex WHERE Saldo = :n ORDER BY Id", {{"n", g.Nota}});
    QStringList renglones;
    while (q.next())
        renglones << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
    // The first line alone carries the difference. The two headings go in with code 0, and the
    // products follow with a total of 0, so their prices do not add to the note.
    EXPECT_EQ(renglones, (QStringList{QString::fromUtf8("888888|Cambios de Mercancía|-20"), "0|Productos a Cambiar|0",
                                      "1|Producto 1|0", "0|Productos que se llevo el cliente|0", "2|Producto 2|0"}));
    // The returned goods come in, 10 + 2 = 12, and the taken ones go out, 10 - 1 = 9.
    EXPECT_DOUBLE_EQ(Existencia(1), 12);
    EXPECT_DOUBLE_EQ(Existencia(2), 9);
    // Cantidad is signed by direction but Subtotal stays positive on both sides: 2 x 50 = 100 in,
    // 1 x 120 = 120 out. Total repeats the difference of the whole exchange, and ExAct is the
    // stock after the movement.
    EXPECT_EQ(Cuantos("Tbl_App_KardexCambios", "Tipo = 'Entrada' AND Cantidad = 2 AND Subtotal = 100 AND Total = -20"), 1);
    EXPECT_EQ(Cuantos("Tbl_App_KardexCambios", "Tipo = 'Salida' AND Cantidad = -1 AND Subtotal = 120 AND ExAct = 9"), 1);
    EXPECT_EQ(Cuantos("Tbl_Web_Acciones", "Tabla = 'Tbl_App_Saldos' AND Id = :n", {{"n", g.Nota}}), 1);
}

TEST_F(GuardadoCambioTest, LaTiendaDebeUnVale)
{
    TCambioDeMercancia cambio;
    cambio.Agregar(TLadoDelCambio::Devuelto, Renglon(1, 80, 1));
    cambio.Agregar(TLadoDelCambio::Llevado, Renglon(2, 50, 1));
    const TCambioGuardado primero = GuardadoCambio(1, 17, false, true).Guardar(cambio);
    // The difference is 80 - 50 = 30 in the customer's favour, and with the last constructor
    // argument true it becomes a numbered voucher.
    EXPECT_EQ(primero.Vale, 1);
    EXPECT_DOUBLE_EQ(DeLaNota("Total", primero.Nota).toDouble(), -30);
    EXPECT_DOUBLE_EQ(DeLaNota("EfectivoPagado", primero.Nota).toDouble(), 0) << "the voucher is no cash out";
    // Saving leaves the exchange filled, so the same object can be saved again. Voucher, exchange
    // and note numbers each go up by one.
    const TCambioGuardado segundo = GuardadoCambio(1, 17, false, true).Guardar(cambio);
    EXPECT_EQ(segundo.Vale, 2);
    EXPECT_EQ(segundo.Id, primero.Id + 1);
    EXPECT_EQ(segundo.Nota, primero.Nota + 1);
    // With the last argument false the same 30 leaves as cash, so EfectivoPagado is -30 instead of
    // 0.
    const TCambioGuardado sinVales = GuardadoCambio(1, 17, false, false).Guardar(cambio);
    EXPECT_EQ(sinVales.Vale, 0) << "vouchers off";
    EXPECT_DOUBLE_EQ(DeLaNota("EfectivoPagado", sinVales.Nota).toDouble(), -30) << "the cash handed back";

    TCambioDeMercancia igual;
    igual.Agregar(TLadoDelCambio::Devuelto, Renglon(1, 50, 1));
    igual.Agregar(TLadoDelCambio::Llevado, Renglon(2, 50, 1));
    EXPECT_DOUBLE_EQ(igual.Dif(), 0);
    // An even exchange yields no voucher even with vouchers on.
    EXPECT_EQ(GuardadoCambio(1, 17, false, true).Guardar(igual).Vale, 0);
}

TEST_F(GuardadoCambioTest, LosRechazosNoEscribenNada)
{
    TCambioDeMercancia cambio;
    EXPECT_THROW(cambio.Agregar(TLadoDelCambio::Devuelto, Renglon(0, 50, 1)), text::Refusal) << "no product found";
    EXPECT_THROW(cambio.Agregar(TLadoDelCambio::Devuelto, Renglon(1, 50, 0)), text::Refusal);
    EXPECT_THROW(cambio.Agregar(TLadoDelCambio::Llevado, Renglon(1, 50, -1)), text::Refusal);
    // The refused lines were not kept, so the save below meets an empty exchange and refuses it in
    // turn.
    EXPECT_TRUE(cambio.Vacio());
    EXPECT_THROW(GuardadoCambio(1, 17, false, true).Guardar(cambio), text::Refusal);
    EXPECT_EQ(Cuantos("tbl_app_saldoscambios"), 0);
    EXPECT_EQ(Cuantos("tbl_app_saldos"), 0);
    // The consecutive still reads 1, so the refused save used up no number.
    EXPECT_EQ(ValorPrincipal("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 18").toInt(), 1);
}

TEST_F(GuardadoCambioTest, ElCodigoDeBarrasNoEsUnPatron)
{
    const auto porBarras = BuscarProductoDeCambio("75%01", 16);
    ASSERT_TRUE(porBarras);
    EXPECT_EQ(porBarras->Producto, 2);
    // 11.6 is 10 plus 16 percent, the rate passed as the second argument.
    EXPECT_DOUBLE_EQ(porBarras->Precio, 11.6) << "the first level with IVA";
    // As LIKE patterns both texts would match 75%01, the first through the percent sign and the
    // second through the underscore. The comparison must be literal.
    EXPECT_FALSE(BuscarProductoDeCambio("75%", 16));
    EXPECT_FALSE(BuscarProductoDeCambio("75_01", 16));
    const auto porNumero = BuscarProductoDeCambio("1", 16);
    ASSERT_TRUE(porNumero);
    EXPECT_EQ(porNumero->Nombre, QStringLiteral("Producto 1"));
}

} // namespace

namespace {

using zant::test::Control;
using zant::test::DialogScript;

TEST_F(GuardadoCambioTest, UnCambioDesdeSuPantallaConSuValeYSuHistorial)
{
    sesion.ConfIVA = 16;
    sesion.ConfValeCambio = QStringLiteral("1");
    TFrmCambios pantalla;
    pantalla.show();
    // Captures one line as a cashier would, on the returned or the taken side. Price and quantity
    // are typed after the search, so they are the values standing when the add button is clicked.
    const auto capturar = [&](const char* codigo, const char* precio, const char* cantidad, bool devuelto) {
        Control<QLineEdit>(pantalla, devuelto ? "Edit1" : "Edit2")->setText(QString::fromLatin1(codigo));
        // Setting the text does not press Enter, so the signal is emitted by hand to run the
        // search.
        Control<QLineEdit>(pantalla, devuelto ? "Edit1" : "Edit2")->returnPressed();
        Control<QLineEdit>(pantalla, devuelto ? "Edit4" : "Edit5")->setText(QString::fromLatin1(precio));
        Control<QLineEdit>(pantalla, devuelto ? "Edit3" : "Edit6")->setText(QString::fromLatin1(cantidad));
        Control<QPushButton>(pantalla, devuelto ? "BtnAgregaracambiar" : "BtnAgregarsellleva")->click();
    };
    {
        // The script must exist before the click, because the message box holds the click until it
        // is answered. The block ends it before the next step.
        DialogScript guion;
        guion.expectMessage(QStringLiteral("Por favor busca primero el producto, gracias!"));
        Control<QPushButton>(pantalla, "BtnAgregaracambiar")->click();
    }
    capturar("1", "80", "1", true);
    capturar("75%01", "50", "1", false);
    auto* dif = Control<QLabel>(pantalla, "LblDif");
    EXPECT_EQ(dif->text(), QStringLiteral("$30.00"));
    EXPECT_EQ(dif->palette().color(QPalette::Window), QColor(192, 220, 192));
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("Estas seguro de querer realizar el cambio?")).answer(ui::DialogResult::No);
        Control<QPushButton>(pantalla, "BtnAceptar")->click();
    }
    // Answering No also keeps the captured lines, which lets the next block accept the same
    // exchange without typing it again.
    EXPECT_EQ(Cuantos("tbl_app_saldoscambios"), 0) << "No writes nothing";
    EXPECT_TRUE(previsualizados.isEmpty());
    {
        DialogScript guion;
        guion.expectMessage(QStringLiteral("Estas seguro de querer realizar el cambio?")).answer(ui::DialogResult::Yes);
        Control<QPushButton>(pantalla, "BtnAceptar")->click();
    }
    EXPECT_EQ(Cuantos("tbl_app_saldoscambios", "Total = 30"), 1);
    // The order matters: the ticket is previewed first, then the voucher for the 30 owed.
    EXPECT_EQ(previsualizados, (QStringList{"CambioMini.fr3", "ValeCambio.fr3"}));
    EXPECT_TRUE(pantalla.Cambio().Vacio());

    // The history prints the ticket again, without the voucher.
    TFrmHistorialCambios historialCreado;
    FrmHistorialCambios = &historialCreado;
    // The global pointer refers to a form on the stack. The guard is declared after the form, so
    // it clears the pointer before the form is destroyed.
    const auto sinHistorial = qScopeGuard([] { FrmHistorialCambios = nullptr; });
    DialogScript guion;
    // The modal is scripted before the history button is clicked, since the click does not return
    // until the dialog closes. The reprint happens inside it.
    guion.expectModal(QStringLiteral("FrmHistorialCambios")).acceptModal([](QDialog* historial) {
        Control<QPushButton>(*historial, "BtnReimprimir")->click();
    });
    Control<QPushButton>(pantalla, "BtnHistorial")->click();
    EXPECT_EQ(previsualizados.size(), 3);
    EXPECT_EQ(previsualizados.last(), QStringLiteral("CambioMini.fr3"));
}

// "Modificar Comprobante" opens the designer on the ticket of the cash sale's printer kind.
TEST_F(GuardadoCambioTest, ModificarComprobanteAbreElDisenadorDelTicketDeCambio)
{
    struct Caso
    {
        int tipo;
        const char* plantilla;
    };
    for (const Caso c : {Caso{1, "CambioMini.fr3"}, Caso{2, "CambioLaser.fr3"}}) {
        // The printer kind is set before a new screen is built for each case: 1 leads to the Mini
        // template and 2 to the Laser one.
        sesion.ConfImpVenta = c.tipo;
        TFrmCambios pantalla;
        pantalla.show();
        auto* boton = Control<QPushButton>(pantalla, "BtnModificarComprobante");
        // Clicking a disabled button does nothing in Qt, so this stops the test before it waits
        // for a designer that would not open.
        ASSERT_TRUE(boton->isEnabled());
        const test::TDisenadorVisto visto = test::AbrirDisenador([&] { boton->click(); });
        EXPECT_TRUE(visto.titulo.contains(QString::fromLatin1(c.plantilla))) << visto.titulo.toStdString();
        EXPECT_TRUE(visto.conjuntos.contains(QStringLiteral("Fdata")));
    }
}

} // namespace
