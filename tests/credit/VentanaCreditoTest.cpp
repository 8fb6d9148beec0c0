/*
 * Exercises the credit window through its own controls: loading a customer, filtering notes,
 * paying by amount, by selected notes or from a file, undoing a payment, discounting, and
 * producing or redesigning reports. VentanaCredito prepares a customer with two unpaid notes and
 * opens the window; DocumentosDeCredito adds report templates, a preview hook and captured print
 * jobs. The tests compare what the window shows with what the database holds after each operation.
 * Dialogs are answered by a DialogScript, whose expectations must be in place before the click
 * that raises them.
 */
#include "CreditoFixture.h"

#include "credit/AgregarSaldos.h"
#include "credit/CancelacionesCredito.h"
#include "credit/Credito.h"
#include "credit/Descuentos.h"
#include "credit/HistorialPagos.h"
#include "core/RegistroDeVentanas.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportDesignerWindow.h"
#include "platform/db/DbValues.h"
#include "platform/devices/Printing.h"
#include "platform/text/Utf8.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Disenador.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace zant;
using namespace zant::credit;
using test::DialogScript;
using ui::DialogResult;
using zant::test::Control;

namespace {

// Runs the external pdftotext program, which must be on the path. The -layout option keeps the
// text arranged as on the page and the final "-" sends it to standard output. If the program
// cannot start, the result is empty and the caller's text checks fail.
QString TextoDelPdf(const QString& archivo)
{
    QProcess pdftotext;
    pdftotext.start(text::u8("pdftotext"), {text::u8("-layout"), archivo, text::u8("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// Each test starts with customer 15 owing 800: entry 1 is note 101 for 300, due in a month, and
// entry 2 is note 102 for 500, a month overdue. Sorted by due date, entry 2 sits in grid row 0 and
// entry 1 in row 1, so row numbers and entry ids do not match.
class VentanaCredito : public test::CreditoFixture
{
protected:
    void SetUp() override
    {
        CreditoFixture::SetUp();
        const QDateTime ahora = QDateTime::currentDateTime();
        ClienteConCredito(15, text::u8("Ferretería López"));
        // Due in a month and overdue by a month: the overdue one is listed first.
        Entrada(1, 15, 101, 300, 300, ahora.addDays(30));
        Entrada(2, 15, 102, 500, 500, ahora.addDays(-30));
        // Kept at 0 so that the payment tests need no answers for printing prompts;
        // DocumentosDeCredito sets it to 1 and expects them.
        sesion.ConfHImpCredito = 0;
        // The window's history and discount buttons work with these global dialogs, so they must
        // exist before a test clicks those buttons.
        FrmCancelacionesCredito = new TFrmCancelacionesCredito;
        FrmDescuentos = new TFrmDescuentos;
        credito = std::make_unique<TFrmCredito>();
        credito->show();
        credito->FormActivate();
    }
    void TearDown() override
    {
        // The window is destroyed before the global dialogs it uses.
        credito.reset();
        delete FrmCancelacionesCredito;
        FrmCancelacionesCredito = nullptr;
        delete FrmDescuentos;
        FrmDescuentos = nullptr;
        CreditoFixture::TearDown();
    }

    // Emits returnPressed directly instead of sending a key, so loading does not depend on
    // keyboard focus. The slots run before emit returns, and the tests read the grid straight
    // afterwards.
    void Cargar(const QString& cliente)
    {
        test::Control<QLineEdit>(*credito, "txtnocliente")->setText(cliente);
        emit test::Control<QLineEdit>(*credito, "txtnocliente")->returnPressed();
    }
    // Reads the stored balance by entry id rather than by note number, so a payment is checked
    // against the database and not against what the grid displays.
    double Saldo(int entrada)
    {
        return Valor(text::u8("SELECT saldo FROM tbl_app_credito WHERE Id = :id"), {{text::u8("id"), entrada}}).toDouble();
    }
    // QTableWidget::item returns null where there is no item, so the row must be known to exist
    // before calling this.
    QString Celda(int fila, int columna) { return test::Control<QTableWidget>(*credito, "grid")->item(fila, columna)->text(); }

    std::unique_ptr<TFrmCredito> credito;
};

TEST_F(VentanaCredito, ElClienteMuestraSusNotasPorVencimientoYLasVencidasEnNaranja)
{
    Cargar(text::u8("15"));
    EXPECT_EQ(test::Control<QLabel>(*credito, "lblnombre")->text(), text::u8("Ferretería López"));
    // 300 + 500, the balances of both notes.
    EXPECT_EQ(test::Control<QLabel>(*credito, "LblAdeudo")->text(), text::u8("$800.00"));
    ASSERT_EQ(test::Control<QTableWidget>(*credito, "grid")->rowCount(), 2);
    EXPECT_EQ(Celda(0, 1), text::u8("102"));
    EXPECT_EQ(Celda(0, 6), text::u8("$500.00"));
    EXPECT_EQ(test::Control<QTableWidget>(*credito, "grid")->item(0, 1)->background().color(), QColor(255, 128, 0));
    // A note that is not yet due keeps the default background: its item has no brush at all,
    // rather than a white one.
    EXPECT_EQ(test::Control<QTableWidget>(*credito, "grid")->item(1, 1)->background().style(), Qt::NoBrush);
    // Column 2 is hidden while a single customer is shown; MostrarTodosListaATodosConUnaSolaNota
    // checks that it appears when everyone is listed.
    EXPECT_TRUE(test::Control<QTableWidget>(*credito, "grid")->isColumnHidden(2));

    test::Control<QPushButton>(*credito, "BtnModo2")->click();
    EXPECT_EQ(test::Control<QTableWidget>(*credito, "grid")->rowCount(), 1);
    // This mode keeps the note still to fall due, so the overdue 102 must drop out of the list.
    test::Control<QPushButton>(*credito, "BtnModo3")->click();
    EXPECT_EQ(test::Control<QTableWidget>(*credito, "grid")->rowCount(), 1);
    EXPECT_EQ(Celda(0, 1), text::u8("101"));
    // The paid ones: no payment controls, no orange.
    test::Control<QPushButton>(*credito, "BtnModo4")->click();
    EXPECT_EQ(test::Control<QTableWidget>(*credito, "grid")->rowCount(), 0);
    EXPECT_TRUE(test::Control<QGroupBox>(*credito, "GrpPorCantidad")->isHidden());
    EXPECT_TRUE(test::Control<QGroupBox>(*credito, "GrpPorNota")->isHidden());
}

TEST_F(VentanaCredito, SinClienteONoEncontradoSoloAvisa)
{
    DialogScript script;
    // The three messages follow the order of the steps below: an unknown customer, a list mode
    // with no customer, and a payment with no customer. No confirmation question is queued,
    // because the payment must stop before asking.
    script.expectMessage(text::u8("No se encontró el cliente, gracias!"));
    script.expectMessage(text::u8("Por favor selecciona el cliente que deseas visualizar, o da click en la opción \"Mostrar Todos\""));
    script.expectMessage(text::u8("Por favor selecciona un cliente!"));
    Cargar(text::u8("99"));
    test::Control<QPushButton>(*credito, "BtnModo1")->click();
    test::Control<QLineEdit>(*credito, "TxtCantidad")->setText(text::u8("100"));
    test::Control<QPushButton>(*credito, "BtnAbonar")->click();
    // The amount typed was valid, so an empty payments table shows that the lack of a customer
    // alone stopped it.
    EXPECT_EQ(Valor(text::u8("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")).toInt(), 0);
}

TEST_F(VentanaCredito, AbonarDesdeLaVentanaPagaYVuelveALeerLaLista)
{
    Cargar(text::u8("15"));
    test::Control<QLineEdit>(*credito, "TxtInfoExtra")->setText(text::u8("Pago en caja"));
    test::Control<QLineEdit>(*credito, "TxtCantidad")->setText(text::u8("600"));
    DialogScript script;
    script.expectMessage(text::u8("¿Estas seguro de realizar el abono?")).answer(DialogResult::Yes);
    test::Control<QPushButton>(*credito, "BtnAbonar")->click();
    // The payment goes to the earliest due note first: 500 of the 600 settles entry 2, and the
    // remaining 100 lowers entry 1 from 300 to 200.
    EXPECT_DOUBLE_EQ(Saldo(2), 0);
    EXPECT_DOUBLE_EQ(Saldo(1), 200);
    EXPECT_EQ(Valor(text::u8("SELECT InfoExtra FROM Tbl_App_SaldosCredito")).toString(), text::u8("Pago en caja"));
    // The settled note leaves the list, which shows that the window read the balances again after
    // paying.
    ASSERT_EQ(test::Control<QTableWidget>(*credito, "grid")->rowCount(), 1);
    EXPECT_EQ(Celda(0, 6), text::u8("$200.00"));
    EXPECT_EQ(test::Control<QLabel>(*credito, "LblAdeudo")->text(), text::u8("$200.00"));
    // Both inputs are emptied after a successful payment, so a second click cannot repeat it with
    // the same amount.
    EXPECT_TRUE(test::Control<QLineEdit>(*credito, "TxtCantidad")->text().isEmpty());
    EXPECT_TRUE(test::Control<QLineEdit>(*credito, "TxtInfoExtra")->text().isEmpty());
    EXPECT_TRUE(test::Control<QPushButton>(*credito, "BtnAbonar")->isEnabled());
}

TEST_F(VentanaCredito, UnCentavoDeMasSeRechazaYElFolioNoSeMueve)
{
    Cargar(text::u8("15"));
    // One cent above the 800 owed, the smallest excess that can be typed in pesos and cents.
    test::Control<QLineEdit>(*credito, "TxtCantidad")->setText(text::u8("800.01"));
    DialogScript script;
    // The question comes before the debt check, so the user confirms first and is refused
    // afterwards.
    script.expectMessage(text::u8(PreguntaAbono)).answer(DialogResult::Yes);
    script.expectMessage(text::u8(MensajeAdeudoMenor));
    test::Control<QPushButton>(*credito, "BtnAbonar")->click();
    // The number sequence still stands at 1, so a refused payment must not use up a number.
    EXPECT_EQ(Consecutivo(21), 1);
    EXPECT_DOUBLE_EQ(Saldo(1) + Saldo(2), 800);
    // The refused amount stays in the box and selected, so typing a new one replaces it.
    EXPECT_EQ(test::Control<QLineEdit>(*credito, "TxtCantidad")->selectedText(), text::u8("800.01"));
    EXPECT_TRUE(test::Control<QPushButton>(*credito, "BtnAbonar")->isEnabled());
}

TEST_F(VentanaCredito, DosNotasSeleccionadasSePaganPorSuSuma)
{
    // Due in sixty days, so it lands in row 2, after 102 and 101.
    Entrada(3, 15, 103, 90, 90, QDateTime::currentDateTime().addDays(60));
    Cargar(text::u8("15"));
    ASSERT_EQ(test::Control<QTableWidget>(*credito, "grid")->rowCount(), 3);
    // Rows 1 and 2 (due in one and two months) chosen as Ctrl+click chooses them.
    test::Control<QTableWidget>(*credito, "grid")->setCurrentCell(1, 1);
    // Another setCurrentCell would replace the first selection; going through the selection model
    // adds row 2 to it.
    test::Control<QTableWidget>(*credito, "grid")->selectionModel()->select(test::Control<QTableWidget>(*credito, "grid")->model()->index(2, 1),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // 300 from note 101 plus 90 from note 103.
    EXPECT_EQ(test::Control<QLabel>(*credito, "LblSeleccion")->text(), text::u8("Saldo Total Notas Seleccionadas: $390.00"));
    DialogScript script;
    script.expectMessage(text::u8(PreguntaAbono)).answer(DialogResult::Yes);
    test::Control<QPushButton>(*credito, "BtnPagarNotas")->click();
    EXPECT_DOUBLE_EQ(Saldo(1), 0);
    EXPECT_DOUBLE_EQ(Saldo(3), 0);
    // The overdue note was not selected, so it keeps its 500 even though a payment by amount would
    // have reached it first.
    EXPECT_DOUBLE_EQ(Saldo(2), 500);
    // The whole sum is stored as the payment amount, not split into 300 and 90.
    EXPECT_DOUBLE_EQ(Valor(text::u8("SELECT Cantidad FROM Tbl_App_SaldosCredito")).toDouble(), 390);
}

TEST_F(VentanaCredito, MostrarTodosListaATodosConUnaSolaNota)
{
    ClienteConCredito(16, text::u8("Tlapalería Sol"));
    // Due in ten days, between the other two, so with everyone listed the rows are entry 2, entry
    // 3 and entry 1.
    Entrada(3, 16, 103, 90, 90, QDateTime::currentDateTime().addDays(10));
    test::Control<QCheckBox>(*credito, "TSTodos")->click();
    EXPECT_EQ(test::Control<QLabel>(*credito, "lblnombre")->text(), text::u8("TODOS"));
    EXPECT_EQ(test::Control<QTableWidget>(*credito, "grid")->rowCount(), 3);
    EXPECT_FALSE(test::Control<QTableWidget>(*credito, "grid")->isColumnHidden(2));
    // 500 + 300 + 90 across both customers.
    EXPECT_EQ(test::Control<QLabel>(*credito, "LblAdeudo")->text(), text::u8("$890.00"));
    // Listing everyone forces payment by selected notes and locks the option, so an amount cannot
    // spread over notes of different customers.
    EXPECT_TRUE(test::Control<QCheckBox>(*credito, "TSNotasSeleccionadas")->isChecked());
    EXPECT_FALSE(test::Control<QCheckBox>(*credito, "TSNotasSeleccionadas")->isEnabled());
    EXPECT_FALSE(test::Control<QPushButton>(*credito, "BtnBuscarCliente")->isEnabled());
    // A payment reaches the current row only, whoever's it is: the note due in ten days.
    test::Control<QTableWidget>(*credito, "grid")->setCurrentCell(1, 1);
    test::Control<QLineEdit>(*credito, "TxtCantidad")->setText(text::u8("50"));
    DialogScript script;
    script.expectMessage(text::u8(PreguntaAbono)).answer(DialogResult::Yes);
    test::Control<QPushButton>(*credito, "BtnAbonar")->click();
    // 90 - 50. Entry 2 is older and would come first by due date, but the current row decides
    // here.
    EXPECT_DOUBLE_EQ(Saldo(3), 40);
    // The payment is recorded under the owner of the note, customer 16, although the window has no
    // single customer loaded.
    EXPECT_EQ(Valor(text::u8("SELECT Cliente FROM Tbl_App_SaldosCredito")).toInt(), 16);

    // Leaving the mode does not bring back any customer: the list and name end up empty and the
    // forced option is released.
    test::Control<QCheckBox>(*credito, "TSTodos")->click();
    EXPECT_EQ(test::Control<QTableWidget>(*credito, "grid")->rowCount(), 0);
    EXPECT_TRUE(test::Control<QLabel>(*credito, "lblnombre")->text().isEmpty());
    EXPECT_FALSE(test::Control<QCheckBox>(*credito, "TSNotasSeleccionadas")->isChecked());
}

TEST_F(VentanaCredito, ElArchivoConUnaLineaMalaNoAplicaNinguna)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(text::u8("pagos.txt"));
    {
        // The inner scope closes the file, which writes out its buffer before the window opens it.
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        // The first line is valid on its own; the impossible date is on the second, so a reader
        // that applied lines as it went would leave one payment behind.
        archivo.write("15\t01/01/2024\t100\n15\t99/99/2024\t50\n");
    }
    Cargar(text::u8("15"));
    DialogScript script;
    // The file picker is answered first; the error that follows must name the line number and
    // quote the bad text.
    script.expectFile().answerPath(ruta);
    script.expectMessage(text::u8(MensajeErrorDeArchivo) + text::u8("\nLínea 2: la fecha \"99/99/2024\" no es válida."));
    test::Control<QPushButton>(*credito, "BtnCargarArchivo")->click();
    EXPECT_EQ(Valor(text::u8("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")).toInt(), 0);

    // Mended, the same file is applied once.
    {
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archivo.write("15\t01/01/2024\t100\n15\t02/01/2024\t50\n");
    }
    // No confirmation is queued after the file is chosen, since a good file is applied without
    // asking.
    script.expectFile().answerPath(ruta);
    test::Control<QPushButton>(*credito, "BtnCargarArchivo")->click();
    EXPECT_EQ(Valor(text::u8("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")).toInt(), 2);
    // Both lines, 100 and 50, go to the oldest note: 500 - 150 = 350. Entry 1 is not reached, so
    // two rows remain in the grid.
    EXPECT_DOUBLE_EQ(Saldo(2), 350);
    EXPECT_EQ(test::Control<QTableWidget>(*credito, "grid")->rowCount(), 2);
}

TEST_F(VentanaCredito, BorrarUnPagoDesdeElHistorial)
{
    Cargar(text::u8("15"));
    // 600 touches both notes, so deleting the payment later has to give money back to each of
    // them.
    test::Control<QLineEdit>(*credito, "TxtCantidad")->setText(text::u8("600"));
    DialogScript script;
    script.expectMessage(text::u8(PreguntaAbono)).answer(DialogResult::Yes);
    test::Control<QPushButton>(*credito, "BtnAbonar")->click();
    ASSERT_EQ(test::Control<QTableWidget>(*credito, "grid")->rowCount(), 1);

    script.expectModal(text::u8("FrmCancelacionesCredito")).acceptModal([](QDialog*) {
        ASSERT_EQ(Control<QTableWidget>(FrmCancelacionesCredito, "grid")->rowCount(), 1);
        EXPECT_EQ(Control<QTableWidget>(FrmCancelacionesCredito, "grid")->item(0, 2)->text(), text::u8("$600.00"));
        EXPECT_EQ(Control<QTableWidget>(FrmCancelacionesCredito, "grid")->item(0, 3)->text(), text::u8("Ferretería López"));
        Control<QPushButton>(FrmCancelacionesCredito, "BtnCancelar")->click();
    });
    // Raised from inside the modal callback when BtnCancelar is clicked, so it must be queued
    // before the history is opened.
    script.expectMessage(text::u8("¿Borrar este movimiento?")).answer(DialogResult::Yes);
    test::Control<QPushButton>(*credito, "BtnHistorial")->click();
    EXPECT_EQ(Valor(text::u8("SELECT COUNT(*) FROM Tbl_App_SaldosCredito")).toInt(), 0);
    // Note 102 is back in the list and the debt is 800 again, so the deletion restored both
    // balances and the window reloaded on closing the history.
    EXPECT_EQ(test::Control<QTableWidget>(*credito, "grid")->rowCount(), 2);
    EXPECT_EQ(test::Control<QLabel>(*credito, "LblAdeudo")->text(), text::u8("$800.00"));
}

TEST_F(VentanaCredito, ElDescuentoProntoPagoPorElElegidorDeDescuentos)
{
    // Gives note 102 a sale behind it: 2 units at 100 plus 16 percent tax make 232.
    Nota(102, 15, 2, 100, 16);
    // Matches the entry to that sale, with 100 already paid, so that the total and the balance
    // differ and the base of the discount can be told apart.
    En(text::u8("UPDATE tbl_app_credito SET Cantidad = 232, saldo = 132 WHERE Id = 2"));
    En(text::u8("INSERT INTO tbl_app_descuentos (Id, Nombre, Descuento) VALUES (3, 'Pronto pago', 10)"));
    Cargar(text::u8("15"));
    // The discount applies to the current row; row 0 is the overdue note 102.
    test::Control<QTableWidget>(*credito, "grid")->setCurrentCell(0, 1);
    DialogScript script;
    script.expectModal(text::u8("FrmDescuentos")).acceptModal([](QDialog*) {
        ASSERT_EQ(Control<QListWidget>(FrmDescuentos, "LstDescuentos")->count(), 2);
        EXPECT_EQ(Control<QListWidget>(FrmDescuentos, "LstDescuentos")->item(0)->text(), text::u8("Ninguno"));
        // The option to discount a single line belongs to sales, so it stays hidden when the
        // chooser is opened for a credit note.
        EXPECT_FALSE(Control<QCheckBox>(FrmDescuentos, "ChkSoloSeleccionado")->isVisibleTo(FrmDescuentos));
        Control<QListWidget>(FrmDescuentos, "LstDescuentos")->setCurrentRow(1);
        Control<QPushButton>(FrmDescuentos, "BtnAplicar")->click();
    });
    script.expectMessage(text::u8("Estas seguro de querer aplicar un descuento a la nota: 102?, el descuento se hará sobre el "
                           "total de la nota no sobre el saldo."))
        .answer(DialogResult::Yes);
    script.expectMessage(text::u8("Descuento realizado!"));
    test::Control<QPushButton>(*credito, "BtnDescuentoProntoPago")->click();
    // 10 percent of the 232 total is 23.2, and 132 - 23.2 = 108.8. Taken on the balance, it would
    // have been 118.8.
    EXPECT_DOUBLE_EQ(Saldo(2), 108.8);
}

TEST_F(VentanaCredito, UnSaldoInicialSinCantidadNoGastaElConsecutivo)
{
    // A known starting number shows whether saving took one.
    En(text::u8("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 40 WHERE Id = 11"));
    // A local dialog, used without being shown; setting Cliente is enough to save for customer 15.
    TFrmAgregarSaldos saldos;
    saldos.Cliente = 15;
    Control<QLineEdit>(saldos, "TxtDocumento")->setText(text::u8("0"));
    DialogScript script;
    // The conversion message of an empty amount.
    script.expectMessage();
    Control<QPushButton>(saldos, "BtnGuardar")->click();
    // The failed conversion must happen before the number is taken, or each mistyped amount would
    // leave a gap in the sequence.
    EXPECT_EQ(Consecutivo(11), 40);
    EXPECT_EQ(Valor(text::u8("SELECT COUNT(*) FROM tbl_app_credito")).toInt(), 2);

    // Document 0 is accepted as typed.
    Control<QLineEdit>(saldos, "TxtCantidad")->setText(text::u8("1500"));
    script.expectMessage(text::u8("El saldo se ha agregado!, por favor verifícalo en el área de crédito."));
    Control<QPushButton>(saldos, "BtnGuardar")->click();
    // The counter holds the next number to use: the entry is stored with Id 40 and the counter
    // moves to 41.
    EXPECT_EQ(Consecutivo(11), 41);
    // Joins the three columns so one comparison covers them; the balance reads 1500.0 because it
    // is turned into text from a real number.
    EXPECT_EQ(Valor(text::u8("SELECT Documento || '|' || saldo || '|' || Status FROM tbl_app_credito WHERE Id = 40")).toString(),
              text::u8("0|1500.0|Sin Pago"));
}

// Adds what printing and reporting need. Previsualizado receives the title of the report sent to
// preview, and Filas the first value of the first row of each known dataset, or "sin filas" when
// the dataset is present but empty.
class DocumentosDeCredito : public VentanaCredito
{
protected:
    void SetUp() override
    {
        VentanaCredito::SetUp();
        // The hook captures this fixture by pointer, so TearDown must remove it before the object
        // is gone. It records data instead of opening a preview window.
        core::RegistrarPrevisualizacion([this](report::Report& reporte, const QString&) {
            Previsualizado = reporte.reportTemplate().title;
            for (const char* nombre : {"FDEstadoDeCuenta", "FDHistorialPagos", "FDTotalPagos", "FDAdeudoVencido"})
                if (report::ReportDataset* d = reporte.dataset(text::u8(nombre)))
                    Filas[text::u8(nombre)] = d->rowCount() > 0 ? d->value(0, 0) : QVariant(text::u8("sin filas"));
        });
        QDir().mkpath(installation().root() + text::u8("Reportes"));
        const QDir plantillas(text::u8(ZANT_SOURCE_DIR "/templates"));
        // The tests work on copies, so redesigning a report never changes the source templates.
        // QFile::copy refuses to overwrite, so the target folder must not hold these files yet.
        for (const QString& nombre : plantillas.entryList({text::u8("*.fr3")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(plantillas.filePath(nombre), installation().root() + text::u8("Reportes/") + nombre));
        ASSERT_TRUE(captura.isValid());
        // Print jobs are written as PDFs to this temporary folder; jobs left from before are
        // cleared so that the counts start at zero.
        devices::setPrintCaptureFolder(captura.path());
        devices::clearCapturedJobs();
        sesion.ConfHImpCredito = 1;
        sesion.ConfImpCredito = 1;
        // Three copies per receipt, the count that TresCopiasConLaCantidadEnLetra checks.
        sesion.ConfCImpCredito = 3;
        sesion.ConfNImpCredito = text::u8("Tickets");
    }
    void TearDown() override
    {
        // The hook and the capture folder are process-wide settings, so they are reset before the
        // fixture's members disappear.
        core::RegistrarPrevisualizacion({});
        devices::setPrintCaptureFolder({});
        devices::clearCapturedJobs();
        VentanaCredito::TearDown();
    }
    QTemporaryDir captura;
    QString Previsualizado;
    QMap<QString, QVariant> Filas;
};

TEST_F(DocumentosDeCredito, ElEstadoDeCuentaDeUnSaldoInicialNoTieneRenglonesPeroSiAdeudos)
{
    // Entries 1 and 2 have no sale lines, as opening balances.
    Cargar(text::u8("15"));
    test::Control<QPushButton>(*credito, "BtnEstadoDeCuentaDetallado")->click();
    EXPECT_EQ(Previsualizado, text::u8("Estado de cuenta detallado"));
    EXPECT_EQ(Filas.value(text::u8("FDEstadoDeCuenta")).toString(), text::u8("sin filas"));
    // The first overdue debt is note 102 with 500; note 101 is not due yet.
    EXPECT_DOUBLE_EQ(Filas.value(text::u8("FDAdeudoVencido")).toDouble(), 500);
}

TEST_F(DocumentosDeCredito, UnHistorialSinPagosDaUnTotalVacio)
{
    // The fixture does not create this dialog, so the test owns it and clears the global pointer
    // after deleting it.
    FrmHistorialPagos = new TFrmHistorialPagos;
    FrmHistorialPagos->Cliente = 15;
    Control<QPushButton>(FrmHistorialPagos, "BtnGenerarReporte")->click();
    EXPECT_EQ(Previsualizado, text::u8("Historial de pagos"));
    EXPECT_EQ(Filas.value(text::u8("FDHistorialPagos")).toString(), text::u8("sin filas"));
    // The total must be null, not the "sin filas" text recorded for a dataset without rows.
    EXPECT_TRUE(Filas.value(text::u8("FDTotalPagos")).isNull());
    delete FrmHistorialPagos;
    FrmHistorialPagos = nullptr;
}

TEST_F(DocumentosDeCredito, TresCopiasConLaCantidadEnLetra)
{
    Cargar(text::u8("15"));
    test::Control<QLineEdit>(*credito, "TxtCantidad")->setText(text::u8("600"));
    DialogScript script;
    script.expectMessage(text::u8(PreguntaAbono)).answer(DialogResult::Yes);
    // Three copies need two prompts, one before the second and one before the third.
    script.expectMessage(text::u8("Imprimir la siguiente copia"));
    script.expectMessage(text::u8("Imprimir la siguiente copia"));
    test::Control<QPushButton>(*credito, "BtnAbonar")->click();
    const auto trabajos = devices::capturedJobs();
    ASSERT_EQ(trabajos.size(), 3u);
    EXPECT_EQ(trabajos[0].job.printerName, text::u8("Tickets"));
    const QString texto = TextoDelPdf(trabajos[0].pdfPath);
    // Expected wording for 600 paid on 102 and 101: the amount also in words, the first note
    // marked as paid, and 200 left on the second.
    for (const char* esperado : {"RECIBO DE PAGO", "Ferretería López", "$600.00(SEISCIENTOS PESOS 00/100 M.N.)", "Nota 102",
                                 "Nota Pagada", "Nota 101", "$200.00"})
        EXPECT_TRUE(texto.contains(text::u8(esperado))) << esperado << "\n" << texto.toStdString();
}

} // namespace

TEST_F(DocumentosDeCredito, ElEstadoDeCuentaSeRediseniaSeVeYSeGuardaDesdeLaVentana)
{
    // The copy inside the test installation, which the designer overwrites when saving.
    const QString plantilla = installation().root() + text::u8("Reportes/EstadoDeCuenta.fr3");
    Cargar(text::u8("15"));
    EXPECT_TRUE(test::Control<QPushButton>(*credito, "BtnModReporteDetallado")->isEnabled());
    DialogScript script;
    // The callback takes the script by reference because it queues the preview dialog while the
    // designer is still open.
    script.expectModal(text::u8(report::DesignerObjectName)).acceptModal([&](QDialog* dialogo) {
        auto& disenador = *static_cast<report::ReportDesignerWindow*>(dialogo);
        EXPECT_TRUE(test::ConjuntosDelDisenador(disenador).contains(text::u8("FDEstadoDeCuenta")));
        // With no object selected, the property set next is the report's own title.
        disenador.select({}, -1);
        ASSERT_TRUE(disenador.setProperty(text::u8("Título del reporte"), text::u8("Estado de cuenta rediseñado")));
        script.expectModal(text::u8("FrmVistaPreviaDiseno"));
        disenador.AcVistaPrevia->trigger();
        disenador.AcGuardar->trigger();
    });
    test::Control<QPushButton>(*credito, "BtnModReporteDetallado")->click();
    // Loads the saved file into a fresh report, so the new title must have reached the disk and
    // not just the designer's memory.
    report::Report guardado;
    guardado.loadFromFile(plantilla);
    EXPECT_EQ(guardado.reportTemplate().title, text::u8("Estado de cuenta rediseñado"));

    // Without right 90 the two template edits stay off.
    En(text::u8("DELETE FROM tbl_app_permisos WHERE Usuario = 1 AND Modulo = 90"));
    // The window is already open, so it is activated again to apply the changed permissions to its
    // buttons.
    credito->FormActivate();
    EXPECT_FALSE(test::Control<QPushButton>(*credito, "BtnModReporte")->isEnabled());
    EXPECT_FALSE(test::Control<QPushButton>(*credito, "BtnModReporteDetallado")->isEnabled());
}
