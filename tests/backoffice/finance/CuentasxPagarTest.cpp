// The payments of payables: partial and total payments lower the document's balance and mark it
// paid at 0, the receipt reads the balances after the payment, and a cancelled payment opens its
// document again; the screen and its cancel dialog driven as a user drives them, and the receipt
// and the statement against their golden files.

#include "ProductosFixture.h"

#include "backoffice/finance/CancelaCuentasxpagar.h"
#include "backoffice/finance/CuentasxPagar.h"
#include "backoffice/finance/GuardadoCuentasxPagar.h"
#include "backoffice/finance/ListaCuentasxPagar.h"
#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "products/EntornoProductos.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "platform/db/DbValues.h"
#include "platform/text/Delphi.h"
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

namespace zant::test {
namespace {

using namespace backoffice;

// Payments are checked at two levels over the same three documents. The first tests call
// GuardadoCuentasxPagar directly and read the tables and the receipt data back; the later ones
// drive TFrmCuentasxPagar through its named controls and actions, with a user's permissions, the
// cancel dialog and a capture of the print previews in place. Each test starts from suppliers 7
// ("S", owing 1000 and 250) and 8 ("Otro", owing 80), and the expected totals derive from those
// amounts. In the screen tests a DialogScript has to hold the expected messages before the action
// that raises them, because the answer is given while that action is still running.
class CuentasxPagarFixture : public ProductosFixture
{
protected:
    void SetUp() override
    {
        ProductosFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it is tested here before
        // the inserts.
        if (IsSkipped())
            return;
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (7, 'S'), (8, 'Otro')"));
        // Supplier S owes documents 101 and 102; another supplier owes one more.
        EnPrincipal(QStringLiteral(
            "INSERT INTO TblCtrl_CuentasxPagar (Id, Proveedor, Compra, Documento, Cantidad, Saldo, Fecha, FechaVencimiento, "
            "Pagado, Status) VALUES (1, 7, 11, 101, 1000, 1000, '2026-01-01 10:00:00', '2026-01-31 10:00:00', 0, 'Nota sin pago'), "
            "(2, 7, 12, 102, 250, 250, '2026-01-02 10:00:00', '2026-02-01 10:00:00', 0, 'Nota sin pago'), "
            "(3, 8, 13, 500, 80, 80, '2026-01-03 10:00:00', '2026-02-02 10:00:00', 0, 'Nota sin pago')"));
    }
    double Saldo(int cuenta)
    {
        return ValorPrincipal(QStringLiteral("SELECT Saldo FROM TblCtrl_CuentasxPagar WHERE Id = :c"), {{QStringLiteral("c"), cuenta}})
            .toDouble();
    }
    bool Pagado(int cuenta)
    {
        return ValorPrincipal(QStringLiteral("SELECT Pagado FROM TblCtrl_CuentasxPagar WHERE Id = :c"), {{QStringLiteral("c"), cuenta}})
                   .toInt()
               != 0;
    }
    int Pagos() { return ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM TblCtrl_KardexCuentasxPagar")).toInt(); }
    // The fixed date lets the stored text be compared exactly. The name is "S" for whatever
    // account is passed, even one that does not exist.
    static TPagoCuentaxPagar Pago(int cuenta) { return {cuenta, QDateTime(QDate(2026, 3, 4), QTime(9, 30)), QStringLiteral("S")}; }
};

using CuentasxPagarTest = CuentasxPagarFixture;

TEST_F(CuentasxPagarTest, DosAbonosPaganElDocumentoYCancelarElUltimoLoReabre)
{
    const qint64 primero = GuardadoCuentasxPagar::Abonar(Pago(1), 400);
    EXPECT_DOUBLE_EQ(Saldo(1), 600);
    EXPECT_FALSE(Pagado(1));
    QSqlQuery q = db::exec(products::ConexionPrincipal(),
                           QStringLiteral("SELECT Cuenta, Proveedor, ProveedorNom, Cantidad, Fecha FROM TblCtrl_KardexCuentasxPagar WHERE Id = :id"),
                           {{QStringLiteral("id"), primero}});
    // An assertion that ends the test here, since the values below need a current row.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    // Pago carries only the account, the date and the supplier's name, so the supplier's id 7 has
    // to come from the document itself.
    EXPECT_EQ(q.value(1).toInt(), 7);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 400);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("2026-03-04 09:30:00"));
    // Ends the read before the next payments write on the same connection.
    q.finish();

    const std::optional<TComprobantePagoCxP> recibo = ComprobantePagoCxP(products::ConexionPrincipal(), primero);
    ASSERT_TRUE(recibo);
    EXPECT_EQ(recibo->Documento, 101);
    EXPECT_EQ(recibo->Pago, primero);
    EXPECT_DOUBLE_EQ(recibo->TotalPago, 400);
    EXPECT_EQ(recibo->Proveedor, QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(recibo->SaldoNota, 600);
    // 600 left on document 101 plus 250 on document 102; the 80 owed to the other supplier stays
    // out.
    EXPECT_DOUBLE_EQ(recibo->SaldoProveedor, 850);

    const qint64 segundo = GuardadoCuentasxPagar::Abonar(Pago(1), 600);
    EXPECT_DOUBLE_EQ(Saldo(1), 0);
    EXPECT_TRUE(Pagado(1));
    // A paid document still counts in its supplier's balance, at 0.
    EXPECT_DOUBLE_EQ(ComprobantePagoCxP(products::ConexionPrincipal(), segundo)->SaldoProveedor, 250);

    GuardadoCuentasxPagar::CancelarPago(segundo);
    // The cancelled 600 goes back onto a balance of 0, and the payment's row is gone, which leaves
    // one.
    EXPECT_DOUBLE_EQ(Saldo(1), 600);
    EXPECT_FALSE(Pagado(1));
    EXPECT_EQ(Pagos(), 1);
    EXPECT_TRUE(ComprobantePagoCxP(products::ConexionPrincipal(), primero));
    // Cancelling it again (another workstation was first) changes nothing.
    GuardadoCuentasxPagar::CancelarPago(segundo);
    // Adding the amount a second time would have given 1200.
    EXPECT_DOUBLE_EQ(Saldo(1), 600);

    // Cancelling a payment opens the document even while other payments remain.
    GuardadoCuentasxPagar::PagarTotalmente(Pago(1));
    // The payments are now 400 and 600 with nothing owed; taking back the 400 leaves 400 owed
    // although the 600 remains.
    GuardadoCuentasxPagar::CancelarPago(primero);
    EXPECT_DOUBLE_EQ(Saldo(1), 400);
    EXPECT_FALSE(Pagado(1));
}

TEST_F(CuentasxPagarTest, PagarTotalmenteTomaElSaldoQueHay)
{
    GuardadoCuentasxPagar::Abonar(Pago(1), 400);
    // No amount is passed: the payment takes the 1000 - 400 = 600 stored at that moment.
    const qint64 total = GuardadoCuentasxPagar::PagarTotalmente(Pago(1));
    EXPECT_DOUBLE_EQ(ComprobantePagoCxP(products::ConexionPrincipal(), total)->TotalPago, 600);
    EXPECT_DOUBLE_EQ(Saldo(1), 0);
    EXPECT_TRUE(Pagado(1));
    // A document a return brought to 0 is paid with a payment of 0.
    EnPrincipal(QStringLiteral("UPDATE TblCtrl_CuentasxPagar SET Saldo = 0 WHERE Id = 2"));
    // Document 2 stands at 0 but is not marked paid. The payment row is written even for 0, as its
    // receipt can be read, and that payment is what sets the mark.
    const qint64 cero = GuardadoCuentasxPagar::PagarTotalmente(Pago(2));
    EXPECT_DOUBLE_EQ(ComprobantePagoCxP(products::ConexionPrincipal(), cero)->TotalPago, 0);
    EXPECT_TRUE(Pagado(2));
}

TEST_F(CuentasxPagarTest, UnPagoMayorAlSaldoNoEscribeNada)
{
    // One centavo too much, a ten-thousandth too much, and an account that does not exist; the
    // third is refused with the same message as the others.
    const struct
    {
        int cuenta;
        double cantidad;
    } casos[] = {{1, 1000.01}, {2, 250.0001}, {99, 1}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.cantidad);
        try {
            GuardadoCuentasxPagar::Abonar(Pago(caso.cuenta), caso.cantidad);
            // Reached only when Abonar did not throw; without it an accepted payment would go
            // unnoticed in this loop.
            ADD_FAILURE() << "paid more than the balance";
        } catch (const text::Refusal& rehusado) {
            EXPECT_EQ(rehusado.message(), text::u8(MensajeCantidadMayorAlSaldo));
        }
    }
    EXPECT_DOUBLE_EQ(Saldo(1), 1000);
    EXPECT_DOUBLE_EQ(Saldo(2), 250);
    EXPECT_EQ(Pagos(), 0);
    // The exact balance, typed with more decimals than money keeps, pays it.
    GuardadoCuentasxPagar::Abonar(Pago(2), 250.00001);
    // An excess of 0.00001 is accepted as the whole balance, while the 0.0001 tried above was
    // refused: the tolerance lies between the two.
    EXPECT_TRUE(Pagado(2));
}

// Adds what the screen needs beyond the data: a session user with permissions, the report
// templates, the cancel dialog and the capture of previews. A test creates its own
// TFrmCuentasxPagar, which is destroyed before TearDown runs.
class PantallaCuentasxPagarTest : public CuentasxPagarFixture
{
protected:
    void SetUp() override
    {
        CuentasxPagarFixture::SetUp();
        if (IsSkipped())
            return;
        // Permitir writes its rows for user 1, so the session has to be that same user.
        sesion.ConfUsuario = 1;
        CopiarPlantillas(sesion.RutaSistema);
        Permitir({core::ModEstadoDeCuentaPorPagar, core::ModAbonarCuentaPorPagar, core::ModPagarTotalmenteCuentaPorPagar,
                  core::ModHistorialCuentasPorPagar, core::ModModificarComprobante});
        // The history action shows this global dialog, so it has to exist before a test triggers
        // AcHistorial. The fixture owns it and deletes it in TearDown.
        FrmCancelaCuentasxpagar = new TFrmCancelaCuentasxpagar;
        captura.emplace();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, with the base fixture last. The pointer is cleared
        // so that no later test finds a deleted dialog.
        captura.reset();
        delete FrmCancelaCuentasxpagar;
        FrmCancelaCuentasxpagar = nullptr;
        CuentasxPagarFixture::TearDown();
    }
    // Only adds rows. A screen already open takes the change at its next ActivarPantalla.
    void Permitir(std::initializer_list<int> modulos)
    {
        for (const int m : modulos)
            EnPrincipal(QStringLiteral("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)"), {{QStringLiteral("m"), m}});
    }
    static void ElegirProveedor(TFrmCuentasxPagar& pantalla, const QString& nombre)
    {
        const int i = Control<QComboBox>(pantalla, "CmbProveedores")->findText(nombre);
        ASSERT_GE(i, 0);
        Control<QComboBox>(pantalla, "CmbProveedores")->setCurrentIndex(i);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand to reach the screen as a click would.
        emit Control<QComboBox>(pantalla, "CmbProveedores")->activated(i);
    }
    static QStringList Columna(const TFrmCuentasxPagar& pantalla, int columna)
    {
        QStringList textos;
        // Reads the rows in the order shown, so comparing the result checks the sorting as well as
        // the content. Every cell of the column must have an item, as item() gives null for an
        // empty one.
        for (int fila = 0; fila < Control<QTableWidget>(pantalla, "Grid")->rowCount(); ++fila)
            textos << Control<QTableWidget>(pantalla, "Grid")->item(fila, columna)->text();
        return textos;
    }
    static void ElegirDocumento(TFrmCuentasxPagar& pantalla, const QString& documento)
    {
        // Column 0 holds the document number. indexOf gives -1 when it is not listed, and the
        // assertion then leaves this helper only, not the test that called it.
        const int fila = int(Columna(pantalla, 0).indexOf(documento));
        ASSERT_GE(fila, 0) << documento.toStdString();
        Control<QTableWidget>(pantalla, "Grid")->setCurrentCell(fila, 0);
    }
    static QString Pregunta(const char* documento, const char* proveedor, double cantidad)
    {
        // Has to match the screen's question character for character, the amount included, so it
        // is formatted with the same FormatMoney.
        return text::u8("¿Realizar pago del documento: ") + text::u8(documento) + text::u8(" del proveedor: ") +
               text::u8(proveedor) + text::u8(" por la cantidad de: ") + text::FormatMoney(cantidad) + u'?';
    }

    // Optional so that it can begin in SetUp, after the skip check, and end in TearDown before the
    // dialog is deleted.
    std::optional<CapturaDePrevisualizacion> captura;
};

TEST_F(PantallaCuentasxPagarTest, UnaCompraACreditoPagadaEnDosPartesConSusRecibos)
{
    TFrmCuentasxPagar pantalla;
    core::ActivarPantalla(&pantalla);
    EXPECT_EQ(Control<QTableWidget>(pantalla, "Grid")->rowCount(), 0) << "nothing listed before a supplier is chosen";
    ElegirProveedor(pantalla, QStringLiteral("S"));
    EXPECT_EQ(Columna(pantalla, 0), (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
    // Column 5 holds the supplier's name, shown only while all suppliers are listed.
    EXPECT_TRUE(Control<QTableWidget>(pantalla, "Grid")->isColumnHidden(5));
    EXPECT_EQ(Control<QLabel>(pantalla, "lbltotal")->text(), text::FormatMoney(1250));

    ElegirDocumento(pantalla, QStringLiteral("101"));
    // Typed key by key because the field drops the letter as it is entered: "4a00" leaves "400".
    QTest::keyClicks(Control<QLineEdit>(pantalla, "TxtCantidad"), QStringLiteral("4a00"));
    EXPECT_EQ(Control<QLineEdit>(pantalla, "TxtCantidad")->text(), QStringLiteral("400"));
    {
        DialogScript guion;
        // Set before the key press, since the question opens inside keyClick and would otherwise
        // find no answer.
        guion.expectMessage(Pregunta("101", "S", 400)).answer(ui::DialogResult::Yes);
        QTest::keyClick(Control<QLineEdit>(pantalla, "TxtCantidad"), Qt::Key_Return);
    }
    EXPECT_DOUBLE_EQ(Saldo(1), 600);
    EXPECT_TRUE(Control<QLineEdit>(pantalla, "TxtCantidad")->text().isEmpty());
    EXPECT_EQ(Columna(pantalla, 4), (QStringList{text::FormatMoney(600), text::FormatMoney(250)}));
    // 600 + 250, read again after the payment without choosing the supplier anew.
    EXPECT_EQ(Control<QLabel>(pantalla, "lbltotal")->text(), text::FormatMoney(850));
    // Asserted rather than expected because back() needs at least one preview.
    ASSERT_EQ(captura->Previsualizados().size(), 1u);
    EXPECT_EQ(captura->Previsualizados().back().plantilla, QStringLiteral("ComprobantePagoCuentasxPagar.fr3"));

    // More than the balance, then No to the question: nothing is written.
    ElegirDocumento(pantalla, QStringLiteral("101"));
    Control<QLineEdit>(pantalla, "TxtCantidad")->setText(QStringLiteral("600.01"));
    {
        DialogScript guion;
        // The first trigger, with 600.01 against a balance of 600, brings the refusal and no
        // question. The second, with 600, brings the question, and the No leaves the balance as it
        // was.
        guion.expectMessage(text::u8(MensajeCantidadMayorAlSaldo));
        guion.expectMessage(Pregunta("101", "S", 600)).answer(ui::DialogResult::No);
        pantalla.AcAbonar->trigger();
        Control<QLineEdit>(pantalla, "TxtCantidad")->setText(QStringLiteral("600"));
        pantalla.AcAbonar->trigger();
    }
    EXPECT_DOUBLE_EQ(Saldo(1), 600);
    EXPECT_EQ(Pagos(), 1);

    {
        DialogScript guion;
        // The quantity field plays no part here: the question names the whole balance, 600.
        guion.expectMessage(Pregunta("101", "S", 600)).answer(ui::DialogResult::Yes);
        pantalla.AcPagarTotalmente->trigger();
    }
    EXPECT_TRUE(Pagado(1));
    // A paid document leaves the list, though its row stays in the table.
    EXPECT_EQ(Columna(pantalla, 0), QStringList{QStringLiteral("102")});
    EXPECT_EQ(captura->Previsualizados().size(), 2u);

    // The last payment cancelled from the history: the document is listed again at 600.
    {
        DialogScript guion;
        // The function runs while the dialog is open, and the dialog is rejected afterwards. The
        // confirmation is expected next because the click inside that function raises it.
        guion.expectModal(QStringLiteral("FrmCancelaCuentasxpagar")).rejectModal([](QDialog* d) {
            auto* grid = Control<QTableWidget>(*d, "Grid");
            ASSERT_EQ(grid->rowCount(), 2);
            EXPECT_EQ(grid->item(0, 4)->text(), text::FormatMoney(600)) << "the newest payment first";
            // Row 0 is the payment of 600; cancelling it leaves the 400 stored and the document at
            // 600 again.
            grid->setCurrentCell(0, 0);
            Control<QPushButton>(*d, "BtnCancelarPago")->click();
        });
        guion.expectMessage(QStringLiteral("Cancelar el Pago?")).answer(ui::DialogResult::Yes);
        pantalla.AcHistorial->trigger();
    }
    EXPECT_DOUBLE_EQ(Saldo(1), 600);
    EXPECT_FALSE(Pagado(1));
    EXPECT_EQ(Pagos(), 1);
    EXPECT_EQ(Columna(pantalla, 0), (QStringList{QStringLiteral("101"), QStringLiteral("102")}));

    // Without a selected document the payments do nothing.
    Control<QTableWidget>(pantalla, "Grid")->setCurrentCell(-1, -1);
    // No DialogScript is active, so no question is expected either; the count of payments stays at
    // 1.
    pantalla.AcPagarTotalmente->trigger();
    EXPECT_EQ(Pagos(), 1);
}

TEST_F(PantallaCuentasxPagarTest, TodosMuestraCadaProveedorYLasVencidasEnNaranja)
{
    // Due dates are set around the current time because the screen compares them with the clock:
    // document 1 was due yesterday, 2 is due in an hour and 3 in thirty days.
    const QDateTime ahora = QDateTime::currentDateTime();
    EnPrincipal(QStringLiteral("UPDATE TblCtrl_CuentasxPagar SET FechaVencimiento = :f WHERE Id = 1"),
                {{QStringLiteral("f"), db::dbDateTime(ahora.addDays(-1))}});
    EnPrincipal(QStringLiteral("UPDATE TblCtrl_CuentasxPagar SET FechaVencimiento = :f WHERE Id = 2"),
                {{QStringLiteral("f"), db::dbDateTime(ahora.addSecs(3600))}});
    EnPrincipal(QStringLiteral("UPDATE TblCtrl_CuentasxPagar SET FechaVencimiento = :f WHERE Id = 3"),
                {{QStringLiteral("f"), db::dbDateTime(ahora.addDays(30))}});
    // The total of "Todos" sums every payable row, the ones no longer listed too.
    EnPrincipal(QStringLiteral("INSERT INTO TblCtrl_CuentasxPagar (Id, Proveedor, Documento, Cantidad, Saldo, Fecha, "
                               "FechaVencimiento, Pagado) VALUES (4, 8, 600, 90, 5, '2026-01-04 10:00:00', '2026-01-05 10:00:00', 1)"));
    TFrmCuentasxPagar pantalla;
    core::ActivarPantalla(&pantalla);
    // Chosen before the box is ticked so that unticking it has a supplier to go back to.
    ElegirProveedor(pantalla, QStringLiteral("S"));
    Control<QCheckBox>(pantalla, "ChkTodos")->setChecked(true);
    EXPECT_EQ(Columna(pantalla, 0), (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("500")}));
    EXPECT_FALSE(Control<QTableWidget>(pantalla, "Grid")->isColumnHidden(5));
    EXPECT_EQ(Columna(pantalla, 5), (QStringList{QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("Otro")}));
    // 1000 + 250 + 80 for the listed rows, plus the 5 of document 600, which is marked paid and so
    // not listed.
    EXPECT_EQ(Control<QLabel>(pantalla, "lbltotal")->text(), text::FormatMoney(1335));
    // Only the document already past its date is coloured; one due within the hour still counts as
    // on time.
    EXPECT_EQ(Control<QTableWidget>(pantalla, "Grid")->item(0, 0)->background().color(), QColor(0xFF, 0x80, 0x00));
    for (const int fila : {1, 2})
        EXPECT_NE(Control<QTableWidget>(pantalla, "Grid")->item(fila, 0)->background().color(), QColor(0xFF, 0x80, 0x00)) << fila;

    Control<QCheckBox>(pantalla, "ChkTodos")->setChecked(false);
    EXPECT_EQ(Columna(pantalla, 0), (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
    EXPECT_TRUE(Control<QTableWidget>(pantalla, "Grid")->isColumnHidden(5));
    // The total returns to supplier S alone, 1000 + 250.
    EXPECT_EQ(Control<QLabel>(pantalla, "lbltotal")->text(), text::FormatMoney(1250));
}

TEST_F(PantallaCuentasxPagarTest, CadaAccionSigueSuPermiso)
{
    EnPrincipal(QStringLiteral("DELETE FROM tbl_app_permisos WHERE Modulo = :m"), {{QStringLiteral("m"), core::ModAbonarCuentaPorPagar}});
    TFrmCuentasxPagar pantalla;
    // isVisible() is false for a control whose window is not shown, so without this the checks on
    // visible controls would fail.
    pantalla.show();
    core::ActivarPantalla(&pantalla);
    // A missing permission hides the partial payment, its field and its action, whereas the other
    // actions stay in sight and are disabled.
    EXPECT_FALSE(Control<QLineEdit>(pantalla, "TxtCantidad")->isVisible());
    EXPECT_FALSE(pantalla.AcAbonar->isVisible());
    EXPECT_TRUE(pantalla.AcPagarTotalmente->isEnabled());
    EnPrincipal(QStringLiteral("DELETE FROM tbl_app_permisos"));
    Permitir({core::ModAbonarCuentaPorPagar});
    // Permissions are read again when the screen is activated, so the same window follows the
    // changed rows.
    core::ActivarPantalla(&pantalla);
    EXPECT_TRUE(Control<QLineEdit>(pantalla, "TxtCantidad")->isVisible());
    EXPECT_TRUE(pantalla.AcAbonar->isVisible());
    for (QAction* accion : {pantalla.AcPagarTotalmente, pantalla.AcHistorial, pantalla.AcEstadoCuenta,
                            pantalla.AcModificarComprobante, pantalla.AcModificarEstadoCuenta})
        EXPECT_FALSE(accion->isEnabled()) << accion->text().toStdString();
}

TEST_F(PantallaCuentasxPagarTest, ElReciboYElEstadoDeCuentaImpresos)
{
    // Supplier 9 gives the statement one open document and one paid at 0, beside those of the
    // fixture.
    EnPrincipal(QStringLiteral("INSERT INTO tbl_app_proveedores (Id, Nombre) VALUES (9, 'Aceros del Norte')"));
    EnPrincipal(QStringLiteral("INSERT INTO TblCtrl_CuentasxPagar (Id, Proveedor, Documento, Cantidad, Saldo, Fecha, "
                               "FechaVencimiento, Pagado) VALUES (5, 9, 4410, 3200.5, 3200.5, '2026-01-05 10:00:00', "
                               "'2026-02-04 10:00:00', 0), (6, 9, 4411, 90, 0, '2026-01-06 10:00:00', '2026-02-05 10:00:00', 1)"));
    // Leaves document 101 at 600, so the statement printed below also has a partly paid document.
    const qint64 pago = GuardadoCuentasxPagar::Abonar(Pago(1), 400);
    // The print date is passed in and fixed, as the golden files could not match a date that
    // changes.
    TImpresionCuentasxPagar::MostrarComprobante(pago, FechaDeDorados().date());
    // Unico() fits here because a single report has been previewed so far; after the statement
    // there are two, so the last is taken.
    CompararConDorados(QStringLiteral("ComprobantePagoCuentasxPagar"), captura->Unico());

    TImpresionCuentasxPagar::MostrarEstadoDeCuenta(FechaDeDorados().date());
    ASSERT_EQ(captura->Previsualizados().size(), 2u);
    CompararConDorados(QStringLiteral("EstadoDeCuentaCuentasXPagar"), captura->Previsualizados().back());
}

} // namespace
} // namespace zant::test
