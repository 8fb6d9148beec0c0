/*
 * Tests the step that follows a stored sale: sales::TDocumentosVenta picks the document, template
 * and printer from the sale's data and the settings in TSesion, then prints it, previews it or
 * hands it to invoicing. The fixture writes note 7 straight into the tables; the tests adjust the
 * session, call Emitir and check its result and the captured jobs. Where the content matters, the
 * captured PDF is turned back into text. Print capture is set through free functions and outlives
 * a fixture, so SetUp turns it on and TearDown turns it off.
 */
#include "core/ImpresionDeDocumentos.h"
#include "core/Sesion.h"
#include "platform/devices/Printing.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Dialogs.h"
#include "sales/DocumentosVenta.h"
#include "support/DialogScript.h"
#include "support/InstallationFixture.h"
#include "support/PlantillasDeLaTienda.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zant;
using zant::test::DialogScript;
using zant::test::CopiarPlantillas;
using zant::test::InstallationFixture;

namespace {

// Runs the external pdftotext, which has to be on the PATH, and returns what it writes to standard
// output, the meaning of the final "-". The -layout option keeps the parts of a printed line side
// by side, so that "6 pza x $21.50" can be searched as one string. If the program cannot start,
// the text is empty and the searches for expected words fail.
QString TextoDelPdf(const QString& archivo)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

class DocumentosVentaTest : public InstallationFixture
{
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        installation().openMain();
        CopiarPlantillas(installation().root());
        sesion.RutaSistema = installation().root();
        // Base settings: cash sales go to "Tickets", credit sales to "Oficina", one printed copy
        // each. ConfImpVenta is 1 for the ticket template and 2 for the page one; ConfHImpVenta is
        // 0 for no document, 1 to print and 2 to preview.
        sesion.ConfImpVenta = 1;
        sesion.ConfNImpVenta = QStringLiteral("Tickets");
        sesion.ConfCImpVenta = 1;
        sesion.ConfHImpVenta = 1;
        sesion.ConfImpVentaCredito = 2;
        sesion.ConfNImpVentaCredito = QStringLiteral("Oficina");
        sesion.ConfCImpVentaCredito = 1;
        sesion.ConfHImpVentaCredito = 1;
        ASSERT_TRUE(captura.isValid());
        // From here on jobs become PDFs in this folder; clearing the list drops those an earlier
        // test may have left.
        devices::setPrintCaptureFolder(captura.path());
        devices::clearCapturedJobs();
    }
    void TearDown() override
    {
        // Capture ends while its folder still exists: captura deletes the folder when the fixture
        // is destroyed, after TearDown.
        devices::setPrintCaptureFolder({});
        devices::clearCapturedJobs();
        InstallationFixture::TearDown();
    }

    void Ejecutar(const QString& sql, const QVariantMap& p = {}) { installation().exec("cnn", sql, p); }

    // Note 7: a soft drink with IEPS, rice with a 10 % line discount, a note discount, paid
    // $100.00 by card and $300.00 in cash, $57.50 back.
    void VentaDePrueba()
    {
        // The amounts below depend on each other, so change them together. The drink is 6 x 21.50
        // = 129.00; the rice is 10 x 24.28 less 10 %, 218.52, stored as 218.50. Then 129.00 +
        // 218.50 - 5.00 = 342.50, and 100 + 300 - 342.50 = 57.50 of change. The lines' 103.74 +
        // 179.30 and 17.96 + 27.33 give the note's 283.04 and 45.29.
        Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = 'Abarrotes La Esperanza' WHERE Id = 2");
        Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = 'Av. Juárez 120, Centro' WHERE Id = 3");
        Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = 'ESPA800101AB1' WHERE Id = 16");
        Ejecutar("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario) VALUES (5, 'Marta Ruiz', 'marta')");
        Ejecutar("INSERT INTO tbl_app_productos (Id, Nombre, CodigoDeBarras, IEPS) VALUES "
                 "(10, 'Refresco Cola 600 ml', '7501055300075', 8), (11, 'Arroz Morelos 1 kg', '7501000000011', 0)");
        Ejecutar("INSERT INTO tbl_app_saldos (Id, Total, Descuento, Efectivo, Cambio, Tarjeta, Cheque, Usuario, "
                 "Fecha, InfoDescuento, SubTotal, TotalIVA, TotalIEPS) VALUES (7, 342.50, 5.00, 300, 57.50, 100, 0, 5, "
                 "'2026-12-16 10:30:00', 'Cliente frecuente', 283.04, 45.29, 8.30)");
        // Each line repeats the note's total, 342.50, in Total; the line's own amount is in
        // Subtotal.
        Ejecutar("INSERT INTO tbl_app_kardex (Saldo, Codigo, Nombre, Cantidad, SubTotalIVA, Iva, IEPS, TotalIVA, "
                 "TotalIEPS, Precio, Subtotal, Total, Descuento, Unidad, Fecha) VALUES "
                 "(7, 10, 'Refresco Cola 600 ml', 6, 103.74, 16, 8, 17.96, 8.30, 21.50, 129.00, 342.50, 0, 'pza', "
                 "'2026-12-16 10:30:00'), "
                 "(7, 11, 'Arroz Morelos 1 kg', 10, 179.30, 16, 0, 27.33, 0, 24.28, 218.50, 342.50, 10, 'pza', "
                 "'2026-12-16 10:30:00')");
    }

    std::vector<devices::CapturedJob> Trabajos() { return devices::capturedJobs(); }

    TSesion sesion;
    QTemporaryDir captura;
};

TEST_F(DocumentosVentaTest, TheTicketPrintsLinesTaxesPaymentsChangeAndTheAmountInWords)
{
    VentaDePrueba();
    sales::TDocumentosVenta documentos(sesion);
    sales::TDatosDocumentoVenta venta;
    venta.Nota = 7;
    EXPECT_EQ(documentos.Emitir(venta), sales::TDocumentoEmitido::Nota);

    const auto trabajos = Trabajos();
    ASSERT_EQ(trabajos.size(), 1u);
    EXPECT_EQ(trabajos[0].job.printerName, "Tickets");
    EXPECT_EQ(trabajos[0].job.copies, 1);
    const QString texto = TextoDelPdf(trabajos[0].pdfPath);
    // "2 art." counts the note's lines, not the 16 pieces sold.
    for (const char* esperado :
         {"Abarrotes La Esperanza", "RFC: ESPA800101AB1", "Av. Juárez 120, Centro", "NOTA DE VENTA",
          "Marta Ruiz", "Público en General", "Refresco Cola 600 ml", "6 pza x $21.50", "$129.00",
          "Arroz Morelos 1 kg", "10 pza x $24.28 -10%", "$218.50", "IEPS:", "$8.30", "IVA:", "$45.29",
          "Descuento:", "-$5.00", "Cliente frecuente", "2 art.", "16/12/2026", "TOTAL:", "$342.50",
          "TRESCIENTOS CUARENTA Y DOS PESOS 50/100 M.N.", "Efectivo:", "$300.00", "Tarjeta:",
          "$100.00", "Cambio:", "$57.50", "Gracias por su compra", "R7"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Payments that were not made stay off the ticket.
    EXPECT_FALSE(texto.contains("Cheque")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Dólares")) << texto.toStdString();
}

TEST_F(DocumentosVentaTest, CopiesAreSeparatedByTheNextCopyMessageAndPreviewOpensOnce)
{
    VentaDePrueba();
    // Three copies bring two messages, one before each copy after the first, and each copy is a
    // job of its own.
    sesion.ConfCImpVenta = 3;
    {
        DialogScript script;
        script.expectMessage("Imprimir la siguiente copia");
        script.expectMessage("Imprimir la siguiente copia");
        sales::TDocumentosVenta documentos(sesion);
        sales::TDatosDocumentoVenta venta;
        venta.Nota = 7;
        documentos.Emitir(venta);
    }
    EXPECT_EQ(Trabajos().size(), 3u);

    // Preview: once, whatever the copies, with the ticket template on the ticket printer.
    devices::clearCapturedJobs();
    // ConfCImpVenta is still 3 here, so a single preview shows that this mode ignores the number
    // of copies.
    sesion.ConfHImpVenta = 2;
    sales::TDocumentosVenta documentos(sesion);
    int previsualizaciones = 0;
    documentos.Impresion().setPrevisualizador([&](report::Report& reporte, const QString& impresora) {
        ++previsualizaciones;
        EXPECT_TRUE(reporte.fileName().endsWith("NotaMini.fr3"));
        EXPECT_EQ(impresora, "Tickets");
        reporte.prepare();
        EXPECT_EQ(reporte.prepared().pageCount(), 1);
    });
    sales::TDatosDocumentoVenta venta;
    venta.Nota = 7;
    documentos.Emitir(venta);
    EXPECT_EQ(previsualizaciones, 1);
    EXPECT_TRUE(Trabajos().empty());
}

TEST_F(DocumentosVentaTest, TheDocumentStepFollowsTheSaleAndTheWorkstationSettings)
{
    VentaDePrueba();
    // One row of the table: preparar changes a base session and sale, and the other fields say
    // what must come out. An empty impresoras means that no job is expected, and plantilla is then
    // not compared.
    struct Caso
    {
        const char* nombre;
        std::function<void(TSesion&, sales::TDatosDocumentoVenta&)> preparar;
        sales::TDocumentoEmitido emitido;
        QStringList impresoras; // the jobs, in order
        const char* plantilla;  // the first job's document name
    };
    // With ConfImpVenta at 3 Emitir still returns Nota although no job is captured. A sale without
    // a note returns Cajon when ConfCajonSImpresion is "1", and the job printed then is the
    // "Dummy" document.
    const Caso casos[] = {
        {"sin nota, con cajón", [](TSesion& s, sales::TDatosDocumentoVenta& v) { v.SinNota = true; s.ConfCajonSImpresion = "1"; },
         sales::TDocumentoEmitido::Cajon, {"Tickets"}, "Dummy"},
        {"sin nota, sin cajón", [](TSesion& s, sales::TDatosDocumentoVenta& v) { v.SinNota = true; s.ConfCajonSImpresion = "0"; },
         sales::TDocumentoEmitido::Ninguno, {}, ""},
        {"sin documento", [](TSesion& s, sales::TDatosDocumentoVenta&) { s.ConfHImpVenta = 0; },
         sales::TDocumentoEmitido::Ninguno, {}, ""},
        {"impresora de página", [](TSesion& s, sales::TDatosDocumentoVenta&) { s.ConfImpVenta = 2; },
         sales::TDocumentoEmitido::Nota, {"Tickets"}, "NotaLaser"},
        {"impresora de texto", [](TSesion& s, sales::TDatosDocumentoVenta&) { s.ConfImpVenta = 3; },
         sales::TDocumentoEmitido::Nota, {}, ""},
        {"crédito", [](TSesion&, sales::TDatosDocumentoVenta& v) { v.Credito = true; },
         sales::TDocumentoEmitido::NotaCredito, {"Oficina"}, "NotaCreditoLaser"},
        {"segunda impresora", [](TSesion& s, sales::TDatosDocumentoVenta& v) {
             // The second printer gets the page template, NotaLaser, even though ConfImpVenta is
             // 1.
             s.Conf2daopcion = 1; s.Conf2daopcionnombre = "Mostrador"; v.SegundaOpcion = true; },
         sales::TDocumentoEmitido::Nota, {"Mostrador"}, "NotaLaser"},
        {"segunda impresora sin la opción", [](TSesion& s, sales::TDatosDocumentoVenta& v) {
             // SegundaOpcion is not enough alone: with Conf2daopcion at 0 the sale keeps its usual
             // printer and template.
             s.Conf2daopcion = 0; s.Conf2daopcionnombre = "Mostrador"; v.SegundaOpcion = true; },
         sales::TDocumentoEmitido::Nota, {"Tickets"}, "NotaMini"},
        {"segunda impresora a crédito", [](TSesion& s, sales::TDatosDocumentoVenta& v) {
             s.Conf2daopcion = 1; s.Conf2daopcionnombrecredito = "Crédito 2"; v.SegundaOpcion = true; v.Credito = true; },
         sales::TDocumentoEmitido::NotaCredito, {"Crédito 2"}, "NotaCreditoLaser"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A new session for each row, with SetUp's base values, so that one row's settings cannot
        // reach the next.
        TSesion s;
        s.RutaSistema = sesion.RutaSistema;
        s.ConfImpVenta = 1; s.ConfNImpVenta = "Tickets"; s.ConfCImpVenta = 1; s.ConfHImpVenta = 1;
        s.ConfImpVentaCredito = 2; s.ConfNImpVentaCredito = "Oficina"; s.ConfCImpVentaCredito = 1; s.ConfHImpVentaCredito = 1;
        sales::TDatosDocumentoVenta venta;
        venta.Nota = 7;
        caso.preparar(s, venta);
        // Taken after preparar, so it holds the row's own setting. In "segunda impresora" the job
        // goes to "Mostrador" while ConfNImpVenta must still read "Tickets".
        const QString antes = s.ConfNImpVenta;
        devices::clearCapturedJobs();
        sales::TDocumentosVenta documentos(s);
        EXPECT_EQ(documentos.Emitir(venta), caso.emitido);
        QStringList impresoras;
        for (const auto& trabajo : Trabajos()) impresoras << trabajo.job.printerName;
        EXPECT_EQ(impresoras, caso.impresoras);
        if (!impresoras.isEmpty()) {
            EXPECT_EQ(Trabajos()[0].job.documentName, caso.plantilla);
        }
        // The workstation's own settings are never changed by a sale.
        EXPECT_EQ(s.ConfNImpVenta, antes);
    }
}

TEST_F(DocumentosVentaTest, ASaleToInvoiceGoesToInvoicingAndPrintsNothing)
{
    VentaDePrueba();
    sales::TDocumentosVenta documentos(sesion);
    int nota = 0, cliente = -1;
    // Emitir passes the note and the customer to this callback. The starting values 0 and -1
    // differ from the expected 7 and 3, so a call that never comes is noticed.
    documentos.Facturar = [&](int n, int c) { nota = n; cliente = c; };
    sales::TDatosDocumentoVenta venta;
    venta.Nota = 7;
    venta.Cliente = 3;
    venta.Factura = true;
    // The invoice takes precedence even when the second printer is asked for.
    venta.SegundaOpcion = true;
    EXPECT_EQ(documentos.Emitir(venta), sales::TDocumentoEmitido::Factura);
    EXPECT_EQ(nota, 7);
    EXPECT_EQ(cliente, 3);
    EXPECT_TRUE(Trabajos().empty());
}

TEST_F(DocumentosVentaTest, TheCreditNoteShowsTheCustomerAndTheOpenBalanceIncludingThisNote)
{
    VentaDePrueba();
    Ejecutar("INSERT INTO tbl_app_clientes (Id, Nombre, RFC) VALUES (3, 'Ferretería Hidalgo', 'FEHI900101XY2')");
    // The 150 owed before plus this note's 342.50 make 492.50. The open rows inserted next, 150
    // and 342.50, add up to the same; the row of document 1 has a balance of 0 and adds nothing.
    Ejecutar("UPDATE tbl_app_saldos SET Cliente = 3, Credito = 1, SaldoAnterior = 150, SaldoActual = 492.50 WHERE Id = 7");
    Ejecutar("INSERT INTO Tbl_App_Credito (Cliente, Documento, Cantidad, saldo, FechaVencimiento) VALUES "
             "(3, 2, 150, 150, '2026-12-01'), (3, 7, 342.50, 342.50, '2027-01-15'), (3, 1, 80, 0, '2026-11-01')");
    sesion.ConfImpVentaCredito = 1;
    sales::TDocumentosVenta documentos(sesion);
    sales::TDatosDocumentoVenta venta;
    venta.Nota = 7;
    venta.Cliente = 3;
    venta.Credito = true;
    venta.PagoConTarjeta = true;
    venta.MensajeEVO = "VOUCHER 1234";
    documentos.Emitir(venta);
    ASSERT_EQ(Trabajos().size(), 1u);
    const QString texto = TextoDelPdf(Trabajos()[0].pdfPath);
    for (const char* esperado : {"NOTA DE VENTA A CRÉDITO", "Ferretería Hidalgo", "FEHI900101XY2",
                                 "Saldo anterior:", "$150.00", "$492.50", "Adeudo total:", "Vence:",
                                 "15/01/2027", "Firma del cliente"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The card voucher belongs to cash-sale templates only.
    EXPECT_FALSE(texto.contains("VOUCHER")) << texto.toStdString();
}

TEST_F(DocumentosVentaTest, AMissingTemplateOrPrinterIsAnError)
{
    VentaDePrueba();
    // SetUp copies the templates again for each test, so the deletion does not reach the others.
    // The path is joined without a slash because root() already ends in one.
    QFile::remove(installation().root() + "Reportes/NotaMini.fr3");
    sales::TDocumentosVenta documentos(sesion);
    sales::TDatosDocumentoVenta venta;
    venta.Nota = 7;
    EXPECT_THROW(documentos.Emitir(venta), report::ReportError);

    // Capture is switched off so that the printer's name is really looked up.
    devices::setPrintCaptureFolder({});
    // Type 2 uses NotaLaser, which is still there; with type 1 the deleted NotaMini would fail
    // first and hide the printer's error.
    sesion.ConfImpVenta = 2;
    sesion.ConfNImpVenta = "No existe esta impresora";
    sales::TDocumentosVenta otra(sesion);
    EXPECT_THROW(otra.Emitir(venta), devices::DeviceError);
}
