// The invoicing screen's lists driven as a user drives them: a receipt from the "Pagos" tab,
// cancelling invoices and receipts, reprinting and saving their XML.
#include "RecibosFixture.h"

#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "invoicing/screen/ArchivosDeCFDI.h"
#include "invoicing/screen/CancelacionCFDI.h"
#include "invoicing/screen/Facturacion.h"
#include "invoicing/screen/ServicioRemotoCFDI.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/FakeSmtpServer.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zant::invoicing;
using zant::test::Control;
using zant::test::DialogScript;

namespace {

// Stands in for the remote service: it notes the UUIDs it is asked to cancel and succeeds or fails
// as the test tells it.
class ServicioRemotoDePrueba : public IServicioRemotoCFDI
{
public:
    // Static because the registered factory makes a new object whenever it is called. The values
    // outlive a test, so the one that uses them clears the list and sets the result first.
    static inline QStringList cancelados;
    static inline bool exito = true;
    TRespuestaRemota CancelarCFDIs(const TCredencialesRemotas&, const QStringList& uuids) override
    {
        cancelados << uuids;
        // A success carries no code or text; a failure gives E1 and a reason, which the screen has
        // to show.
        return {exito, exito ? QString() : QStringLiteral("E1"), exito ? QString() : QStringLiteral("UUID no encontrado")};
    }
    TRespuestaRemota EnviarCFDI(const TCredencialesRemotas&, const QString&, const QString&) override { return {true, {}, {}}; }
};

// Invoice 42 holds notes 10 and 11, invoice 43 holds note 12, and payment 5 covers the 116 of note
// 10. One invoice with two notes and one with a single note let a test cancel either and see the
// other untouched.
class HerramientasFacturacionTest : public zant::test::RecibosFixture
{
protected:
    void SetUp() override
    {
        RecibosFixture::SetUp();
        if (IsSkipped())
            return;
        NotaFacturada(10, 116, {{16, 100, 16}}, 42);
        // Rate, base and tax add up to the total: 200 x 0.16 = 32, and 200 + 32 = 232.
        NotaFacturada(11, 232, {{16, 200, 32}}, 42);
        NotaFacturada(12, 116, {{16, 100, 16}}, 43);
        Pago(5, {{10, 116, 116}});
        pantalla = std::make_unique<TFrmFacturacion>();
        pantalla->Emision().Mostrar = [](zant::report::Report&) {};
        // Receipts have an emission object of their own, so its viewer has to be silenced apart
        // from that of the invoices.
        pantalla->EmisionPagos().Mostrar = [](zant::report::Report&) {};
        pantalla->show();
        pantalla->FormActivate();
    }
    void TearDown() override
    {
        pantalla.reset();
        // An empty factory takes the service out again; without this the next test would start
        // with a remote service registered.
        RegistrarServicioRemotoCFDI({});
        RecibosFixture::TearDown();
    }

    QStringList Facturas()
    {
        QStringList textos;
        auto* l = Control<QListWidget>(*pantalla, "LstFacturas");
        for (int i = 0; i < l->count(); ++i)
            textos << l->item(i)->text();
        return textos;
    }
    // Picks an invoice with a real mouse click, as the tool panel opens on the user's choice. The
    // space after the folio keeps "4" from matching "42".
    void ElegirFactura(const QString& folio)
    {
        auto* l = Control<QListWidget>(*pantalla, "LstFacturas");
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().startsWith("Factura: " + folio + " "))
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
        // Inside a helper this ends the helper alone: the test goes on and is reported as failed.
        ASSERT_TRUE(Control<QWidget>(*pantalla, "SvProdTools")->isVisible());
    }
    QStringList Filas(const char* lista)
    {
        QStringList textos;
        auto* t = Control<QTreeWidget>(*pantalla, lista);
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            textos << t->topLevelItem(i)->text(0);
        return textos;
    }
    // The text must match exactly, so "58P" does not pick "58P ***CANCELADA". With no match
    // nothing is clicked and nothing is reported here; the caller's next checks show it.
    void ElegirFila(const char* lista, const QString& texto)
    {
        auto* t = Control<QTreeWidget>(*pantalla, lista);
        QApplication::processEvents(); // the rows refilled are laid out
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            if (t->topLevelItem(i)->text(0) == texto)
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                                  t->visualItemRect(t->topLevelItem(i)).topLeft() + QPoint(8, 4)); // on the first column
    }
    void IrAPagos() { Control<QTabWidget>(*pantalla, "PageControl1")->setCurrentIndex(1); }

    std::unique_ptr<TFrmFacturacion> pantalla;
};

} // namespace

TEST_F(HerramientasFacturacionTest, EntrarEnOtraCajaDeLaPestanaOcultaLasHerramientas)
{
    QWidget* ventana = pantalla->window();
    ventana->activateWindow();
    // Focus moves are delivered to an active window, so the test waits for that before it relies
    // on them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    ElegirFactura("42");
    auto* herramientas = Control<QWidget>(*pantalla, "SvProdTools");
    Control<QPushButton>(*pantalla, "BtnReimprimirFactura")->setFocus();
    EXPECT_TRUE(herramientas->isVisible()) << "its own buttons keep it open";
    // The panel follows the focus: a button inside it keeps it open, and a box elsewhere on the
    // tab hides it.
    QTest::mouseClick(Control<QLineEdit>(*pantalla, "txtnocliente"), Qt::LeftButton);
    EXPECT_FALSE(herramientas->isVisible());
}

// Answers No first, then Yes. No must leave both notes invoiced; Yes moves a copy of each to the
// cancelled table and frees the notes.
TEST_F(HerramientasFacturacionTest, CancelarUnaFacturaDeDosNotasLasDevuelveYLaMarca)
{
    ElegirFactura("42");
    {
        DialogScript script;
        script.expectMessage("Eliminar la factura No. 42?").answer(zant::ui::DialogResult::No);
        Control<QPushButton>(*pantalla, "BtnCancelarFactura")->click();
        EXPECT_EQ(script.pending(), 0);
    }
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_saldos WHERE Factura = '42'"), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosFacturasCanceladas"), 0);

    ElegirFactura("42");
    DialogScript script;
    script.expectMessage("Eliminar la factura No. 42?").answer(zant::ui::DialogResult::Yes);
    // Outside the remote mode the user is told to cancel at the SAT portal; the program changes
    // its own records and then says so.
    script.expectMessage(MensajePortalSAT());
    script.expectMessage("Factura cancelada!");
    Control<QPushButton>(*pantalla, "BtnCancelarFactura")->click();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(MensajePortalSAT(),
              QStringLiteral("La factura debe de cancelarse directamente en el portal del SAT en la "
                             "siguiente dirección: https://portalcfdi.facturaelectronica.sat.gob.mx/"));
    // Each note keeps its own total in the cancelled table, 116 and 232, with the user and the
    // time of the cancellation.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosFacturasCanceladas WHERE Factura = '42' AND UsuarioCancelacion = 1 "
                     "AND fechacancelacion IS NOT NULL AND Total IN (116, 232)"),
              2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_saldos WHERE Factura = '0' AND Id IN (10, 11)"), 2);
    // Both notes can be invoiced again; the invoice is listed as cancelled.
    auto* notas = Control<QListWidget>(*pantalla, "ChkNotas");
    // The second word of "Nota: 11 - ..." is the number. The list runs from the newest note to the
    // oldest, hence 11 before 10.
    QStringList sinFactura;
    for (int i = 0; i < notas->count(); ++i)
        sinFactura << notas->item(i)->text().section(' ', 1, 1);
    EXPECT_EQ(sinFactura, QStringList({"11", "10"}));
    const QStringList facturas = Facturas();
    ASSERT_EQ(facturas.size(), 2);
    // value(0) gives an empty text when no entry matches, so a missing invoice fails the checks
    // below instead of reading past the end.
    const QString cancelada = facturas.filter("Factura: 42 ").value(0);
    EXPECT_TRUE(cancelada.contains(" ***CANCELADA Usuario: 1 Fecha: ")) << cancelada.toStdString();
    // The two notes may be listed in either order, so the pattern accepts both.
    EXPECT_TRUE(cancelada.contains(QRegularExpression("\\*\\*\\* que contiene las notas: (10, 11|11, 10)$")))
        << cancelada.toStdString();
    // The stored CFDI stays.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs WHERE Folio = '42'"), 1);
}

TEST_F(HerramientasFacturacionTest, EnModoRemotoCancelaElServicioYLasNotasQuedanFacturadas)
{
    // In mode 3 the cancellation is the service's work. The first round has no service registered
    // and must end in a message.
    sesion.ConfTipoFactura = 3;
    {
        ElegirFactura("43");
        DialogScript script;
        // No text is given, so this step just answers the confirmation; its wording is checked in
        // the other tests.
        script.expectMessage().answer(zant::ui::DialogResult::Yes);
        script.expectMessage(
            QStringLiteral("El servicio de facturación remota no está disponible en esta instalación, gracias!"));
        Control<QPushButton>(*pantalla, "BtnCancelarFactura")->click();
        EXPECT_EQ(script.pending(), 0);
    }
    RegistrarServicioRemotoCFDI([] { return std::make_unique<ServicioRemotoDePrueba>(); });
    ServicioRemotoDePrueba::cancelados.clear();
    // The failure comes first, to show that the invoice can still be picked and cancelled after an
    // error.
    for (const bool exito : {false, true}) {
        ServicioRemotoDePrueba::exito = exito;
        ElegirFactura("43");
        DialogScript script;
        script.expectMessage().answer(zant::ui::DialogResult::Yes);
        script.expectMessage(exito ? QString("Factura correctamente cancelada")
                                   : QString("Error al cancelar factura, respuesta del servidor: E1, UUID no encontrado"));
        Control<QPushButton>(*pantalla, "BtnCancelarFactura")->click();
        EXPECT_EQ(script.pending(), 0);
    }
    // The same UUID twice: the failed call and the good one both reached the service.
    EXPECT_EQ(ServicioRemotoDePrueba::cancelados, QStringList({UuidDeFactura(43), UuidDeFactura(43)}));
    // Even after the service accepts, the note stays in invoice 43 and no cancelled row is
    // written, unlike the other modes.
    EXPECT_EQ(Valor("SELECT Factura FROM tbl_app_saldos WHERE Id = 12").toString(), "43");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosFacturasCanceladas"), 0);
}

// Follows one payment all the way: it leaves the pending list when its receipt is made, its XML is
// saved, and it returns to the list when the receipt is cancelled.
TEST_F(HerramientasFacturacionTest, UnReciboDesdeLaPestanaPagosSeListaSeReimprimeYSeCancela)
{
    IrAPagos();
    EXPECT_EQ(Filas("LstPagos"), QStringList{"5"});
    {
        // With no payment picked there is no customer, so the button must answer with the message
        // and generate nothing.
        DialogScript script;
        script.expectMessage(QString::fromUtf8(MensajeSeleccionaCliente));
        Control<QPushButton>(*pantalla, "BtnGenerarFacturaPagos")->click();
    }
    // Picking the payment fills in its customer, which the receipt needs.
    ElegirFila("LstPagos", "5");
    EXPECT_EQ(Control<QLineEdit>(*pantalla, "TxtNoclientePagos")->text(), "1");
    {
        DialogScript script;
        Control<QPushButton>(*pantalla, "BtnGenerarFacturaPagos")->click();
        // An empty list here means that the receipt was made without any question or warning.
        EXPECT_EQ(script.shownTexts(), QStringList());
    }
    EXPECT_TRUE(Filas("LstPagos").isEmpty());
    EXPECT_EQ(Filas("LstFacturasPagos"), QStringList{"58P"});
    EXPECT_TRUE(Control<QLineEdit>(*pantalla, "TxtNoclientePagos")->text().isEmpty());

    // "Guardar XML" proposes the UUID and writes the declaration the files carry.
    ElegirFila("LstFacturasPagos", "58P");
    EXPECT_TRUE(Control<QWidget>(*pantalla, "SvProdTools2")->isVisible());
    const QString uuid = Valor("SELECT UUID FROM Tbl_App_CFDIs WHERE Folio = '58P'").toString();
    QTemporaryDir destino;
    {
        DialogScript script;
        script.expectFile(zant::ui::DialogKind::SaveFile).answerPath(destino.filePath("recibo.xml"));
        Control<QPushButton>(*pantalla, "BtnGuardarXMLPagos")->click();
        // Asserted because front() is read right after it.
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_TRUE(script.shown().front().defaultValue.endsWith(uuid + ".xml"));
        EXPECT_EQ(script.shown().front().filter, "XML (*.xml)");
    }
    QFile xml(destino.filePath("recibo.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray contenido = xml.readAll();
    EXPECT_TRUE(contenido.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?><cfdi:Comprobante"));
    // The saved XML is one line, with the declaration directly followed by the root element.
    EXPECT_FALSE(contenido.contains('\n'));

    ElegirFila("LstFacturasPagos", "58P");
    {
        DialogScript script;
        script.expectMessage("Eliminar la factura de pago No. 58P?").answer(zant::ui::DialogResult::Yes);
        script.expectMessage(MensajePortalSAT());
        script.expectMessage("Factura de pago cancelada!");
        Control<QPushButton>(*pantalla, "BtnCancelarPago")->click();
        EXPECT_EQ(script.pending(), 0);
    }
    // The receipt stays listed with its mark, and the payment is back among those that can get a
    // receipt.
    EXPECT_EQ(Filas("LstFacturasPagos"), QStringList{"58P ***CANCELADA"});
    EXPECT_EQ(Filas("LstPagos"), QStringList{"5"});
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_saldosCreditofacturascanceladas WHERE Id = 5 AND Factura = '58P' AND "
                     "UsuarioCancelacion = 1"),
              1);
    // A freed payment goes back to NULL, while a freed note goes back to '0'; queries for one
    // don't fit the other.
    EXPECT_TRUE(Valor("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = 5").isNull());
    // The cancelled receipt still prints, from its stored rows.
    QString emisor;
    // FolioDelRecibo takes the folio out of the row's text, mark included. The callback receives
    // the report in place of a viewer and notes whether its CFDI dataset has exactly one row.
    zant::invoicing::ReimprimirReciboDePago(FolioDelRecibo("58P ***CANCELADA"), [&emisor](zant::report::Report& r) {
        emisor = r.dataset("DSCFDi")->rowCount() == 1 ? QStringLiteral("uno") : QStringLiteral("ninguno");
    });
    EXPECT_EQ(emisor, "uno");
}

TEST_F(HerramientasFacturacionTest, ReimprimirMarcaCanceladaSoloLaEntradaCancelada)
{
    // Invoice 41 exists just as a cancelled row and a stored CFDI, both written by hand, so that
    // it can be compared with 42, which is in force.
    Ejecutar("INSERT INTO Tbl_App_SaldosFacturasCanceladas (Id, Factura, FechaFactura, fechacancelacion, UsuarioCancelacion) "
             "VALUES (99, '41', now(), '2026-12-16 09:00:00', 1)");
    Ejecutar("INSERT INTO Tbl_App_CFDIs (Folio, Serie, UUID, CFDI) VALUES ('41', 'A', :uuid, '<cfdi/>')",
             {{"uuid", UuidDeFactura(41)}});
    // The rows were added after the first activation, so the screen is activated again to list
    // invoice 41.
    pantalla->FormActivate();
    QStringList marcas;
    // Takes the place of the preview window and keeps the value the report would print as its
    // cancelled mark.
    zant::core::RegistrarPrevisualizacion([&marcas](zant::report::Report& r, const QString&) {
        marcas << r.variable("cancelada").toString();
    });
    for (const char* folio : {"41", "42"}) {
        ElegirFactura(folio);
        DialogScript script;
        script.expectMessage("Error con el CBB, favor de revisar archivos."); // the fixture's invoices have no bitmap
        Control<QPushButton>(*pantalla, "BtnReimprimirFactura")->click();
    }
    // The hook refers to the local list above, so it is taken out before the test ends.
    zant::core::RegistrarPrevisualizacion({});
    // The mark belongs to the invoice: 41 carries it, and 42, printed right after, must not
    // inherit it.
    EXPECT_EQ(marcas, QStringList({"Cancelada", ""}));
}

// Sends to a local SMTP server. The missing bitmap gives a warning but does not stop the files or
// the mail.
TEST_F(HerramientasFacturacionTest, ReenviarHaceOtraVezElPdfYElXmlYLosManda)
{
    zant::test::FakeSmtpServer smtp;
    ASSERT_TRUE(smtp.start());
    sesion.ConfMensajeSiempre = "0";
    sesion.ConfCuenta = "facturas@example.com";
    sesion.ConfCuentacopia = "copia@example.com";
    sesion.ConfSMTPServer = "127.0.0.1";
    // The port is known once the server has started, so it is read from it after start().
    sesion.ConfSMTPPuerto = QString::number(smtp.port());
    sesion.ConfNombreEmpresa = "Tienda";
    sesion.ConfRazonSocial = "ESCUELA KEMPER URGATE";
    pantalla->FormActivate();
    ElegirFactura("42");
    DialogScript script;
    script.expectMessage("Error con el CBB, favor de revisar archivos."); // the fixture's invoice has no bitmap
    Control<QPushButton>(*pantalla, "BtnReenviarCorreo")->click();
    EXPECT_EQ(script.pending(), 0);
    const auto mensajes = smtp.messages();
    ASSERT_EQ(mensajes.size(), 1u);
    // The subject joins series and folio, A + 42, then the company's name and its legal name from
    // the session.
    EXPECT_EQ(mensajes.front().entity().text("Subject"), "Factura: A42 Enviada por: Tienda - ESCUELA KEMPER URGATE");
    // One message with two recipients: the customer's address first, then the copy address set in
    // the session.
    EXPECT_EQ(mensajes.front().recipients, QList<QByteArray>({"cliente@example.com", "copia@example.com"}));
    // The files are named by series, folio and UUID under the XML folder of the shared directory.
    const QString base = sesion.RutaServerArchivos + "XML/A42_" + UuidDeFactura(42);
    EXPECT_TRUE(QFileInfo::exists(base + ".pdf"));
    EXPECT_TRUE(QFileInfo::exists(base + ".xml"));
}

// In mode 4 there is no portal message: after the confirmation the note is freed and the cancelled
// row written, as in the default mode.
TEST_F(HerramientasFacturacionTest, EnOtroModoLaFacturaCanceladaSigueListadaComoTal)
{
    sesion.ConfTipoFactura = 4;
    ElegirFactura("43");
    DialogScript script;
    script.expectMessage("Eliminar la factura No. 43?").answer(zant::ui::DialogResult::Yes);
    script.expectMessage("Factura cancelada!");
    Control<QPushButton>(*pantalla, "BtnCancelarFactura")->click();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(Valor("SELECT Factura FROM tbl_app_saldos WHERE Id = 12").toString(), "0");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosFacturasCanceladas WHERE Factura = '43'"), 1);
    EXPECT_EQ(Facturas().filter("Factura: 43 ").value(0).contains("***CANCELADA"), true);
}

// The remote mode covers invoices, not receipts: the portal message is expected here with
// ConfTipoFactura at 3 and no service registered.
TEST_F(HerramientasFacturacionTest, UnReciboSeCancelaEnElPortalAunEnModoRemoto)
{
    sesion.ConfTipoFactura = 3;
    // Writes the folio on the payment directly instead of generating a receipt. The change comes
    // after the screen's activation, so the list has to read it when the tab is opened.
    Ejecutar("UPDATE Tbl_App_SaldosCredito SET Factura = '7P', FechaFactura = now() WHERE Id = 5");
    IrAPagos();
    ElegirFila("LstFacturasPagos", "7P");
    DialogScript script;
    script.expectMessage("Eliminar la factura de pago No. 7P?").answer(zant::ui::DialogResult::Yes);
    script.expectMessage(MensajePortalSAT());
    script.expectMessage("Factura de pago cancelada!");
    Control<QPushButton>(*pantalla, "BtnCancelarPago")->click();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(Filas("LstFacturasPagos"), QStringList{"7P ***CANCELADA"});
}
