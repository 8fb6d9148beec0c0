// Reprints and corrections of the counter's documents: the views of every state, the reprint by
// the note's kind, the customer and salesperson, the payment method, the extra-data viewer.

#include "CajaFixture.h"

#include "cashdesk/GuardadoCorreccion.h"
#include "cashdesk/MostrarDatosExtras.h"
#include "cashdesk/Reimpresion.h"
#include "cashdesk/ReimpresionDeNotas.h"
#include "core/Conexiones.h"
#include "core/ImpresionDeDocumentos.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/devices/Printing.h"
#include "platform/text/Refusal.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/TestEngine.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace zant;
using namespace zant::cashdesk;
using zant::test::Control;
using zant::test::DialogScript;

namespace {

// These tests seed notes with `Nota` and `Cancelada`, run the reprint and correction code on them,
// and check what reached the database, the previews or the captured print jobs. The view test
// reads live and cancelled notes through one query. Reprints go through `TReimpresionDeNotas`,
// which tells the kind of note and so picks the settings and template. Corrections go through
// `GuardadoCorreccion`, whose writes are read back with `DeLaNota`. A derived fixture adds the
// permissions for driving the whole window. Hooks and capture folders registered by a test are
// global, so scope guards take them out again.
class ReimpresionTest : public test::CajaFixture
{
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp only leaves that function, so the skip is asked for here
        // before touching the database.
        CajaFixture::SetUp();
        if (IsSkipped())
            return;
        Articulo(1, 10);
        // Customer 7 and user 5 are fixed Ids: `Cancelada` uses both, and the tests expect their
        // names wherever a view or a grid shows them.
        EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (7, 'Rosa Pérez')");
        EnPrincipal("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario) VALUES (5, 'Gerente', 'gerente')");
    }

    // Note `id` moved to the cancelled tables by user 5 for `motivo`.
    void Cancelada(int id, const QString& motivo)
    {
        // The note is stored live first, so the cancelled copy takes the values the fixture gives
        // any other note.
        Nota(id, {{1, 1, 30}}, {{"Cliente", 7}});
        // Copies the header while it still exists. The cancellation date and user 5 are constants,
        // which lets the tests compare them literally; only the reason varies.
        EnPrincipal("INSERT INTO tbl_app_saldoscanceladas (Id, Total, Tipo, Fecha, Cliente, Usuario, FechaCancelacion, "
                    "UsuarioCancelacion, Motivo) SELECT Id, Total, Tipo, Fecha, Cliente, Usuario, '2026-01-02 10:00:00', 5, "
                    ":motivo FROM tbl_app_saldos WHERE Id = :id",
                    {{"id", id}, {"motivo", motivo}});
        // The lines keep their Id and their note number in the cancelled table, so they can still
        // be found by `Saldo`.
        EnPrincipal("INSERT INTO Tbl_App_KardexCanceladas (Id, Saldo, Codigo, Nombre, Cantidad, Precio) "
                    "SELECT Id, Saldo, Codigo, Nombre, Cantidad, Precio FROM tbl_app_kardex WHERE Saldo = :id",
                    {{"id", id}});
        // The deletes come after both copies, because each INSERT reads from the rows removed
        // here. From now on the note exists only in the cancelled tables.
        EnPrincipal("DELETE FROM tbl_app_kardex WHERE Saldo = :id", {{"id", id}});
        EnPrincipal("DELETE FROM tbl_app_saldos WHERE Id = :id", {{"id", id}});
    }

    // Reads one column of a live note. The column name is pasted into the SQL because a bound
    // parameter can stand for a value but not for an identifier; the Id is bound.
    QVariant DeLaNota(const char* columna, int nota)
    {
        return ValorPrincipal(QStringLiteral("SELECT %1 FROM tbl_app_saldos WHERE Id = :id").arg(QLatin1String(columna)),
                              {{"id", nota}});
    }
};

TEST_F(ReimpresionTest, LasVistasJuntanLasVivasYLasCanceladas)
{
    // Notes 10 and 11 differ in what follows the 50: with an unescaped "%", a search for "50%"
    // would match "5000" too and count 2 instead of 1.
    Nota(10, {{1, 2, 25}}, {{"Tipo", "Venta"}, {"InfoExtra", "Descuento 50% socio"}});
    Nota(11, {{1, 1, 10}}, {{"InfoExtra", "Descuento 5000"}});
    Cancelada(12, QStringLiteral("Error de captura"));

    // The type is asked for in lower case while note 10 stores "Venta", so the comparison has to
    // ignore case on the database in use. The order by Id keeps the list comparable.
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           "SELECT Id, fechacancelacion, CancelacionUsuario, Motivo, NomCliente FROM view_app_notastodas "
                           "WHERE tipo = 'venta' ORDER BY Id");
    // Each row becomes one string joined with "|", so a failure shows the whole row and not a
    // single field.
    QStringList filas;
    while (q.next())
        filas << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                             q.value(4).toString()}
                     .join(u'|');
    // A live note has no cancellation, and the view fills its date with the fixed 21/12/3000 and
    // leaves user and reason empty. Note 12 brings its stored date, and the names of user 5 and
    // customer 7 in place of their Ids.
    EXPECT_EQ(filas, (QStringList{"10|21/12/3000|||", "11|21/12/3000|||",
                                  QString::fromUtf8("12|2026-01-02 10:00:00|Gerente|Error de captura|Rosa Pérez")}))
        << "'venta' finds 'Venta'";
    // The live line of note 12 was deleted, so a count of 1 can only come from the cancelled
    // lines.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM view_app_kardextodas WHERE Saldo = 12").toInt(), 1);

    // The user's "%" is a character, not a pattern.
    EXPECT_EQ(ValorPrincipal(QStringLiteral("SELECT COUNT(*) FROM view_app_notastodas WHERE UPPER(InfoExtra) LIKE UPPER(:p)")
                                 + QLatin1String(db::likeEscape),
                             {{"p", db::likeContains("50%")}})
                  .toInt(),
              1);
}

TEST_F(ReimpresionTest, ElVoucherDeLaReimpresion)
{
    // The mark goes right before the word VENTA, on whatever line it stands. With no such word it
    // goes before the whole text, and an empty voucher stays empty instead of becoming a lone
    // mark.
    EXPECT_EQ(VoucherDeReimpresion("EVO\nVENTA\nAPROBADA"), QStringLiteral("EVO\nREIMPRESION VENTA\nAPROBADA"));
    EXPECT_EQ(VoucherDeReimpresion("APROBADA"), QStringLiteral("REIMPRESION APROBADA"));
    EXPECT_EQ(VoucherDeReimpresion(""), QString());

    // Here VENTA stands in the middle of its line, so the preview must read "TARJETA REIMPRESION
    // VENTA 40.00" with the amount untouched.
    Nota(20, {{1, 1, 40}}, {{"BoucherEVO", "TARJETA VENTA 40.00"}});
    TReimpresionDeNotas reimpresion(sesion);
    // A note marked neither as layaway nor as credit is a cash one.
    EXPECT_EQ(reimpresion.Reimprimir(20), TClaseDeNota::Contado);
    ASSERT_EQ(previsualizados, QStringList{"NotaMini.fr3"});
    EXPECT_TRUE(textosPrevisualizados.first().contains("TARJETA REIMPRESION VENTA 40.00"));

    // The setting is read again on each reprint: the same object changes from the mini template to
    // the laser one.
    sesion.ConfImpVenta = 2; // the page note gets no voucher
    reimpresion.Reimprimir(20);
    // The list of previews is not cleared between the two reprints, hence 2, and `last()` is the
    // page note.
    ASSERT_EQ(previsualizados.size(), 2);
    EXPECT_EQ(previsualizados.last(), QStringLiteral("NotaLaser.fr3"));
    EXPECT_FALSE(textosPrevisualizados.last().contains("REIMPRESION"));
}

TEST_F(ReimpresionTest, CadaClaseDeNotaConSuPlantilla)
{
    // With these second settings at 2 the documents arrive as previews; the test of the copies
    // sets its own to 1 and gets captured print jobs.
    sesion.ConfImpApartado = 1;
    sesion.ConfHImpApartado = 2;
    sesion.ConfImpVentaCredito = 1;
    sesion.ConfHImpVentaCredito = 2;
    // A layaway paid off has Credito false and keeps its template.
    Nota(30, {{1, 1, 50}}, {{"Apartado", 1}, {"Credito", 0}, {"Cliente", 7}});
    Nota(31, {{1, 1, 80}}, {{"Credito", 1}, {"Cliente", 7}});
    // The credit note has its balance row, as a sale on credit to customer 7 for 80 would leave
    // it.
    EnPrincipal("INSERT INTO Tbl_App_Credito (Documento, Cliente, Saldo) VALUES (31, 7, 80)");
    TReimpresionDeNotas reimpresion(sesion);
    EXPECT_EQ(reimpresion.Reimprimir(30), TClaseDeNota::Apartado);
    // The balance of today, after a later purchase on credit.
    EnPrincipal("INSERT INTO Tbl_App_Credito (Documento, Cliente, Saldo) VALUES (99, 7, 20)");
    EXPECT_EQ(reimpresion.Reimprimir(31), TClaseDeNota::Credito);
    // One preview for each reprint, in the order they were asked for: the layaway's template for
    // note 30 and the credit one for note 31.
    EXPECT_EQ(previsualizados, (QStringList{"ApartadoMini.fr3", "NotaCreditoMini.fr3"}));
}

TEST_F(ReimpresionTest, CopiasEntreLasQueSePregunta)
{
    // Declared before the guard, so it is destroyed after it: the capture is switched off before
    // its folder is deleted.
    QTemporaryDir captura;
    devices::setPrintCaptureFolder(captura.path());
    // The guard also runs when an assertion leaves the test early. Clearing the jobs lets another
    // test count from zero.
    const auto sinCaptura = qScopeGuard([] {
        devices::setPrintCaptureFolder({});
        devices::clearCapturedJobs();
    });
    // This note carries both marks, and the settings raised below are those of the layaway.
    Nota(40, {{1, 1, 50}}, {{"Apartado", 1}, {"Credito", 1}});
    Nota(41, {{1, 1, 50}});
    sesion.ConfImpApartado = 2;
    sesion.ConfHImpApartado = 1;
    // Two copies: one question between them and two jobs.
    sesion.ConfCImpApartado = 2;
    TReimpresionDeNotas reimpresion(sesion);
    {
        // The script lives in its own block, so it ends before the second reprint sets up another
        // one.
        DialogScript guion;
        guion.expectMessage(QString::fromUtf8(core::SiguienteCopia));
        reimpresion.Reimprimir(40);
        EXPECT_EQ(guion.shownTexts().size(), 1) << "asked once, between the two copies";
    }
    // Answering the question lets the second copy go out, which makes two jobs for one reprint.
    EXPECT_EQ(devices::capturedJobs().size(), 2u);

    // A third kind of printer prints nothing but still asks between its copies.
    sesion.ConfImpVenta = 3;
    sesion.ConfHImpVenta = 1;
    sesion.ConfCImpVenta = 2;
    {
        DialogScript guion;
        guion.expectMessage(QString::fromUtf8(core::SiguienteCopia));
        reimpresion.Reimprimir(41);
    }
    // The count is still the 2 of note 40: the copies of note 41 were asked for, but no job came
    // from them.
    EXPECT_EQ(devices::capturedJobs().size(), 2u);
}

TEST_F(ReimpresionTest, ElMetodoDePago)
{
    // The handler below writes into this vector by reference. The guard that unregisters it is
    // declared later and so runs first, before the vector is gone.
    std::vector<std::tuple<QString, QString, QString>> cfdis;
    RegistrarCorreccionDeCFDI([&](core::TDocumentoAbierto&, const QString& folio, const QString& metodo, const QString& cuenta) {
        cfdis.emplace_back(folio, metodo, cuenta);
    });
    const auto sinCfdi = qScopeGuard([] { RegistrarCorreccionDeCFDI({}); });
    using F = TFormaDePago;
    // Each case gives the choices and what they must store. The method text joins the kinds in the
    // order chosen, and the first kind takes the whole total: debit card then cash on a note of
    // 100 stores 100 in `Tarjeta` and 0 in `Efectivo`. A transfer shares the `Cheque` column with
    // the cheques.
    const struct
    {
        QList<F> formas;
        bool porDefinir, noAplica, credito;
        const char* metodo;
        double efectivo, tarjeta, cheque; // -1: left as it was
    } casos[] = {
        {{F::TarjetaDebito, F::Efectivo}, false, false, false, "28-Tarjeta de Débito,01-Efectivo", 0, 100, 0},
        {{F::Cheque, F::Efectivo}, false, false, false, "02-Cheque Nominativo,01-Efectivo", 0, 0, 100},
        {{F::Transferencia}, false, false, false, "03-Transferencia electrónica de fondos", 0, 0, 100},
        {{F::Efectivo}, false, false, false, "01-Efectivo", 100, 0, 0},
        {{}, true, false, false, "99-Por definir", 0, 0, 0},
        {{}, false, true, false, "", -1, -1, -1},
        {{F::TarjetaCredito}, false, false, true, "04-Tarjeta de Crédito", -1, -1, -1},
    };
    // A new note for each case, 50 to 56, so no case starts from the amounts another one left.
    int nota = 50;
    for (const auto& caso : casos) {
        // The change of 5 is there so that its reset to 0 can be seen. The invoice number makes
        // the correction reach the registered handler.
        Nota(nota, {{1, 1, 100}}, {{"Cambio", 5}, {"Credito", caso.credito ? 1 : 0}, {"Factura", "A17"}});
        GuardadoCorreccion().CambiarMetodo(nota, {caso.formas, caso.porDefinir, caso.noAplica, "1234"});
        const QString metodo = QString::fromUtf8(caso.metodo);
        // Names the case in any failure inside the loop, as all of them share the same lines.
        SCOPED_TRACE(metodo.toStdString());
        EXPECT_EQ(DeLaNota("MetodoPago", nota).toString(), metodo);
        EXPECT_EQ(DeLaNota("Cuenta", nota).toString(), QStringLiteral("1234"));
        // A -1 marks the cases whose amounts must stay: "not applicable" and the note on credit.
        // These keep the cash of 100 and the change of 5, though method and account are still
        // written.
        const bool importes = caso.efectivo >= 0;
        EXPECT_DOUBLE_EQ(DeLaNota("Efectivo", nota).toDouble(), importes ? caso.efectivo : 100);
        EXPECT_DOUBLE_EQ(DeLaNota("EfectivoPagado", nota).toDouble(), importes ? caso.efectivo : 100);
        EXPECT_DOUBLE_EQ(DeLaNota("Tarjeta", nota).toDouble(), importes ? caso.tarjeta : 0);
        EXPECT_DOUBLE_EQ(DeLaNota("Cheque", nota).toDouble(), importes ? caso.cheque : 0);
        // Once the amounts are moved, the whole total sits in one column and no change is left: 5
        // becomes 0.
        EXPECT_DOUBLE_EQ(DeLaNota("Cambio", nota).toDouble(), importes ? 0 : 5);
        ++nota;
    }
    // All seven cases count, also the two whose amounts did not move.
    EXPECT_EQ(cfdis.size(), std::size(casos)) << "each note's invoice follows";
    EXPECT_EQ(std::get<1>(cfdis.front()), QString::fromUtf8("28-Tarjeta de Débito,01-Efectivo"));

    cfdis.clear();
    // The same correction on a note without `Factura` must not call the handler.
    Nota(60, {{1, 1, 100}});
    GuardadoCorreccion().CambiarMetodo(60, {{F::Efectivo}, false, false, {}});
    EXPECT_TRUE(cfdis.empty()) << "no invoice, no invoice change";

    // Empty choices mean no kind and neither of the two flags. Only a `text::Refusal` is caught;
    // any other exception escapes and fails the test.
    try {
        GuardadoCorreccion().CambiarMetodo(60, {});
        ADD_FAILURE() << "nothing chosen";
    } catch (const text::Refusal& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Por favor selecciona un método de pago, gracias!"));
    }
}

TEST_F(ReimpresionTest, ReasignarClienteYVendedor)
{
    Nota(70, {{1, 1, 100}}, {{"Cliente", 7}, {"Vendedor", 1}});
    // The credit keeps its own copy of the customer, which has to follow the note's or the debt
    // would stay with customer 7.
    EnPrincipal("INSERT INTO Tbl_App_Credito (Documento, Cliente, Saldo) VALUES (70, 7, 100)");
    EnPrincipal("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (8, 'Luis')");
    // A 0 means "not chosen": here the customer stays and only the seller changes.
    GuardadoCorreccion().Reasignar(70, 0, 3);
    EXPECT_EQ(DeLaNota("Cliente", 70).toInt(), 7) << "no customer chosen keeps the note's";
    EXPECT_EQ(DeLaNota("Vendedor", 70).toInt(), 3);
    // The seller is stored on every line as well as on the note, so both have to change together.
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardex WHERE Saldo = 70 AND Vendedor = 3").toInt(), 1);
    GuardadoCorreccion().Reasignar(70, 8, 0);
    EXPECT_EQ(DeLaNota("Cliente", 70).toInt(), 8);
    EXPECT_EQ(ValorPrincipal("SELECT Cliente FROM Tbl_App_Credito WHERE Documento = 70").toInt(), 8);
}

// SQLite's trigger: the credit row refuses the change, and the note and lines stay as they were.
TEST_F(ReimpresionTest, UnaReasignacionFallidaNoDejaNada)
{
    if (test::testsOnServer())
        GTEST_SKIP() << "SQLite's trigger";
    Nota(80, {{1, 1, 100}}, {{"Cliente", 7}, {"Vendedor", 1}});
    EnPrincipal("INSERT INTO Tbl_App_Credito (Documento, Cliente, Saldo) VALUES (80, 7, 100)");
    // RAISE(ABORT) undoes only the statement that failed and leaves the transaction open. What was
    // written before it goes away only if the saving code rolls back, which is what the checks
    // below prove.
    EnPrincipal("CREATE TRIGGER NoCredito BEFORE UPDATE ON Tbl_App_Credito BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_THROW(GuardadoCorreccion().Reasignar(80, 8, 3), core::EDocumentoNoGuardado);
    EXPECT_EQ(DeLaNota("Cliente", 80).toInt(), 7);
    EXPECT_EQ(DeLaNota("Vendedor", 80).toInt(), 1);
    EXPECT_EQ(ValorPrincipal("SELECT COUNT(*) FROM tbl_app_kardex WHERE Saldo = 80 AND Vendedor = 3").toInt(), 0);
}

// The same data plus the permissions of user 1, kept apart so that only the window's test has
// those rows.
class PantallaReimpresionTest : public ReimpresionTest
{
protected:
    void SetUp() override
    {
        // The skip is asked for again because returning from the parent's SetUp does not stop this
        // one.
        ReimpresionTest::SetUp();
        if (IsSkipped())
            return;
        // The module numbers whose permission the window's test gives to user 1.
        for (int m : {154, 155, 405, 406, 407})
            EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, :m)", {{"m", m}});
    }
};

TEST_F(PantallaReimpresionTest, BuscarReimprimirYCorregir)
{
    // The "50%" and "5000" pair again, this time for the search typed in the window.
    Nota(90, {{1, 1, 100}}, {{"InfoExtra", "Pedido 50% anticipo"}});
    Nota(91, {{1, 1, 60}}, {{"InfoExtra", "Pedido 5000"}});
    Cancelada(92, QStringLiteral("Duplicada"));
    TFrmReimpresion ventana;
    ventana.show();
    auto* notas = Control<QTableWidget>(ventana, "GridSaldos");
    // An ASSERT, because the code below dereferences cells of these rows.
    ASSERT_EQ(notas->rowCount(), 3);
    // The cancelled one is coloured and cannot be reprinted.
    int cancelada = -1;
    // The row is looked up by its Id, so the test does not depend on the order of the list.
    for (int f = 0; f < notas->rowCount(); ++f)
        if (notas->item(f, 0)->text() == QLatin1String("92"))
            cancelada = f;
    ASSERT_GE(cancelada, 0);
    EXPECT_EQ(notas->item(cancelada, 0)->background().color(), QColor(255, 119, 122));
    EXPECT_EQ(notas->item(cancelada, 16)->text(), QStringLiteral("Duplicada"));
    // The names the list gives the Ids: customer, seller and who cancelled; none for a live note.
    const QString usuario = ValorPrincipal(QStringLiteral("SELECT Nombre FROM tbl_app_usuarios WHERE Id = 1")).toString();
    EXPECT_EQ(notas->item(cancelada, 8)->text(), QString::fromUtf8("Rosa Pérez"));
    EXPECT_EQ(notas->item(cancelada, 9)->text(), usuario);
    EXPECT_EQ(notas->item(cancelada, 15)->text(), QStringLiteral("Gerente"));
    // Any live row will do: row 0, or row 1 when the cancelled note is first.
    const int viva = cancelada == 0 ? 1 : 0;
    EXPECT_EQ(notas->item(viva, 8)->text(), QString());
    EXPECT_EQ(notas->item(viva, 9)->text(), usuario);
    EXPECT_EQ(notas->item(viva, 15)->text(), QString());
    // A name changed while the window was away shows the next time it is shown.
    EnPrincipal("UPDATE tbl_app_clientes SET Nombre = 'Rosa Pérez López' WHERE Id = 7");
    // The list is read again when the window is shown. Calling show() on a visible window does
    // nothing, hence the hide() first.
    ventana.hide();
    ventana.show();
    // Three again: the reload replaces the rows and does not add to them.
    ASSERT_EQ(notas->rowCount(), 3);
    for (int f = 0; f < notas->rowCount(); ++f)
        if (notas->item(f, 0)->text() == QLatin1String("92")) {
            EXPECT_EQ(notas->item(f, 8)->text(), QString::fromUtf8("Rosa Pérez López"));
        }
    // The index was found before the reload, so this relies on the same notes coming back in the
    // same order.
    notas->setCurrentCell(cancelada, 0);
    EXPECT_FALSE(Control<QPushButton>(ventana, "BitBtn3")->isEnabled());

    // Only note 90 has a literal "50%"; note 91 has "5000" and note 92 has no such text.
    Control<QLineEdit>(ventana, "txtinfoextra")->setText(QStringLiteral("50%"));
    Control<QPushButton>(ventana, "BtnBuscar")->click();
    ASSERT_EQ(notas->rowCount(), 1);
    EXPECT_EQ(notas->item(0, 0)->text(), QStringLiteral("90"));
    // No row is selected by the test here, so the search itself has to leave a live note current
    // and the button enabled.
    EXPECT_TRUE(Control<QPushButton>(ventana, "BitBtn3")->isEnabled());
    Control<QPushButton>(ventana, "BitBtn3")->click();
    EXPECT_EQ(previsualizados, QStringList{"NotaMini.fr3"});

    // "Tarjeta Débito" then "Efectivo": the whole total into card.
    Control<QCheckBox>(ventana, "ChkTarjetaDebito")->click();
    Control<QCheckBox>(ventana, "ChkEfectivo")->click();
    {
        // The script must exist before the click, because the question opens and waits inside it.
        DialogScript guion;
        guion.expectMessage(QString::fromUtf8("¿Estas seguro de querer reasignar los datos?")).answer(ui::DialogResult::Yes);
        Control<QPushButton>(ventana, "BtnReasignarMetodo")->click();
    }
    EXPECT_EQ(DeLaNota("MetodoPago", 90).toString(), QString::fromUtf8("28-Tarjeta de Débito,01-Efectivo"));
    EXPECT_DOUBLE_EQ(DeLaNota("Tarjeta", 90).toDouble(), 100);
    // "NA" clears the list and the kinds; then nothing chosen is refused.
    Control<QCheckBox>(ventana, "ChkNA")->click();
    // "Not applicable" excludes the kinds of payment, so the tick left from the previous
    // correction must be gone.
    EXPECT_FALSE(Control<QCheckBox>(ventana, "ChkEfectivo")->isChecked());
    // The second click unticks "NA". Left ticked it would count as a valid choice and nothing
    // would be refused.
    Control<QCheckBox>(ventana, "ChkNA")->click();
    {
        DialogScript guion;
        guion.expectMessage(QString::fromUtf8(MensajeSinMetodoDePago));
        Control<QPushButton>(ventana, "BtnReasignarMetodo")->click();
    }
}

TEST_F(ReimpresionTest, ElVisorDeDatosExtras)
{
    // Leaves the row inserted next as the only set of captions, whatever the table held before.
    EnPrincipal("DELETE FROM Tbl_App_SaldosDatosExtras_Descripciones");
    // Four captions but only 3 to show, so "Km" and its value 9 must not appear.
    EnPrincipal("INSERT INTO Tbl_App_SaldosDatosExtras_Descripciones (Id, CantidadAMostrar, Campo1, Campo2, Campo3, Campo4) "
                "VALUES (1, 3, 'Placas', 'Modelo', 'Color', 'Km')");
    EnPrincipal("INSERT INTO Tbl_App_SaldosDatosExtras (Nota, Campo1, Campo2, Campo3, Campo4) VALUES (5, 'ABC', 'Tsuru', 'Rojo', '9')");
    TFrmMostrarDatosExtras visor;
    auto* rejilla = Control<QTableWidget>(visor, "Grid");
    // Loading only tells the viewer which note to show; the test looks at the grid after show().
    visor.CargarNota(5);
    visor.show();
    ASSERT_EQ(rejilla->rowCount(), 3);
    // Row 2 is the third field, with its caption in column 1 and its value in column 2.
    EXPECT_EQ(rejilla->item(2, 1)->text(), QStringLiteral("Color"));
    EXPECT_EQ(rejilla->item(2, 2)->text(), QStringLiteral("Rojo"));
    visor.hide();
    visor.CargarNota(6); // no values: the captions alone
    visor.show();
    ASSERT_EQ(rejilla->rowCount(), 3);
    EXPECT_EQ(rejilla->item(0, 1)->text(), QStringLiteral("Placas"));
    // The value cell exists even when blank, since the test reads its text.
    EXPECT_EQ(rejilla->item(0, 2)->text(), QString());
    visor.hide();
    // The viewer is not told the note again: showing it is enough for the new count to be read.
    EnPrincipal("UPDATE Tbl_App_SaldosDatosExtras_Descripciones SET CantidadAMostrar = 0");
    visor.show();
    EXPECT_EQ(rejilla->rowCount(), 0) << "the title row only";
}

} // namespace
