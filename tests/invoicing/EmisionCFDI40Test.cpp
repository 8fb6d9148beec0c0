// The stored invoice: an invoice of sale notes stamped by the loopback provider, its rows, marks,
// credit entry, files and mail, and what is left when stamping fails or its answer is lost.
#include "support/OraculosSAT.h"
#include "TimbradoFixture.h"

#include "core/Sesion.h"
#include "invoicing/cfdi/FacturaTimbrada.h"
#include "invoicing/screen/EmisionCFDI40.h"
#include "invoicing/stamping/LecturaDelTimbre.h"
#include "invoicing/stamping/Timbrado.h"
#include "platform/report/Report.h"
#include "platform/text/Refusal.h"
#include "support/DialogScript.h"
#include "support/FakeSmtpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zant::invoicing;
using zant::test::DialogScript;
using zant::test::FakeTimbrado;

namespace {

// Runs the whole issue of an invoice against a fake stamping provider and then reads the database,
// the files and the mail it left. SetUp stores two unbilled notes and replaces the showing of the
// report with a callback; a test builds a request with Peticion, hands it to Emitir and checks the
// outcome, the number counter, the claims on notes and the pending folder. The counter stands at
// 41 at the start, so the first invoice is A42. Where an answer or a store is lost, Recuperar
// plays the part of the next activation. Dialogs are scripted ahead of the call that raises them.
class EmisionCFDI40Test : public zant::test::TimbradoFixture
{
protected:
    void SetUp() override
    {
        TimbradoFixture::SetUp();
        if (IsSkipped())
            return;
        // A note with a discount line, and a second one.
        Nota(100, 1, false, {{7, "Refresco", 17.98, 15.5, 2, 16, 4.96}, {8, "Descuento", -5.8, -5, 1, 16, -0.8}});
        Nota(101, 1, false, {{8, "Botana", 116, 100, 1, 16, 16}});
        // Stands in for the window that shows the invoice and notes whether the PDF was on disk at
        // that moment. Archivo looks up the UUID in the table, so this also relies on the row
        // being stored before the report is shown.
        emision.Mostrar = [this](zant::report::Report&) {
            mostradoConPdf = QFileInfo::exists(Archivo(".pdf"));
        };
    }

    TPeticionCFDI40 Peticion(const QList<int>& notas, int cliente = 1)
    {
        // The use G03 is given to every request, also to the global invoice, which is expected to
        // be stored with another one.
        TPeticionCFDI40 p;
        p.Solicitud.Notas = notas;
        p.Solicitud.Cliente = cliente;
        p.Solicitud.Opciones.UsoCFDI = QStringLiteral("G03 Gastos en general.");
        return p;
    }

    // UUID of the newest stored row. In tests with several invoices its meaning moves with each
    // one stored.
    QString Uuid() { return Valor("SELECT UUID FROM Tbl_App_CFDIs ORDER BY ID DESC LIMIT 1").toString(); }
    QString Archivo(const char* extension)
    {
        // The name is fixed to A42, the first number given out, so it finds files only while the
        // newest stored invoice is that one.
        return sesion.RutaServerArchivos + "XML/A42_" + Uuid() + extension;
    }
    int Consecutivo() { return Contar("SELECT FacturaConsecutivo FROM tbl_app_consecutivos"); }

    TEmisionCFDI40 emision;
    bool mostradoConPdf = false;
};

} // namespace

TEST_F(EmisionCFDI40Test, DosNotasDanUnaFacturaGuardadaConSusArchivos)
{
    // No message is announced to this script, and the check on shownTexts below demands that a
    // good issue goes through without a single dialog.
    DialogScript script;
    ASSERT_EQ(emision.Emitir(Peticion({100, 101})), TResultadoEmision::Guardada);
    EXPECT_EQ(script.shownTexts(), QStringList());
    EXPECT_EQ(Consecutivo(), 42);
    // Two headers of one folio with the whole invoice's totals, a line per sale line.
    const QString cfdi = Valor("SELECT CFDI FROM Tbl_App_CFDIs").toString();
    // The total is read from the stamped XML, so the rows are compared with what was actually
    // stamped and not with a sum made here.
    const double total = ValorDelTimbre(cfdi, "Total").toDouble();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI WHERE Folio = 42 AND Cliente = 1 AND Total = :total "
                     "AND RFCCliente = 'MCI7306249Y1'",
                     {{"total", total}}),
              2);
    // Two lines of note 100, the discount being one of them, and one of note 101. The discount
    // keeps its own row in the stored lines.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_KardexCFDI WHERE Folio = 42"), 3);
    EXPECT_EQ(Valor("SELECT IVA FROM Tbl_App_KardexCFDI WHERE Descripcion = 'Botana'").toString(),
              "002 - IVA$16.00 Traslado, Tasa, 16%");
    // 15.5 x 2 + 100 - 5 = 126 before tax, plus IVA of 4.96 + 16 = 20.96, gives 146.96. Taking the
    // discount's own -0.80 of IVA as well would give 146.16.
    EXPECT_EQ(total, 146.96); // the discount line lowers the subtotal, not the IVA of the line it follows
    EXPECT_EQ(Valor("SELECT TotalConLetra FROM Tbl_App_SaldosCFDI LIMIT 1").toString(),
              "CIENTO CUARENTA Y SEIS PESOS 96/100 M.N.");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_saldos WHERE Factura = '42' AND ClienteFactura = '1'"), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 0);
    // A finished invoice leaves nothing behind in the pending folder; a leftover file there would
    // be taken up by the next Recuperar.
    EXPECT_TRUE(QDir(CarpetaPendientes()).entryList(QDir::Files).isEmpty());

    ASSERT_EQ(fake.emitidos().size(), 1);
    EXPECT_EQ(Uuid(), fake.emitidos().first().uuid);
    EXPECT_EQ(Valor("SELECT CadenaOriginalTimbre FROM Tbl_App_CFDIs").toString(), CadenaOriginalDelTimbre(cfdi));
    EXPECT_EQ(Valor("SELECT Serie || '|' || Folio || '|' || VersionTimbrado || '|' || CondicionesDePago FROM Tbl_App_CFDIs")
                  .toString(),
              "A|42|4.0|CONTADO");
    const zant::test::OraculosSAT oraculos;
    // The oracle answers with one text for each document, and an empty text means that the schema
    // found no errors.
    EXPECT_EQ(oraculos.ErroresDeEsquema({cfdi.toUtf8()}), QStringList({QString()}));

    for (const char* extension : {".xml", ".pdf"})
        EXPECT_TRUE(QFileInfo::exists(Archivo(extension))) << extension;
    // Loading the bitmap proves more than its existence: a truncated or unreadable picture gives a
    // null image.
    EXPECT_FALSE(QImage(sesion.RutaServerArchivos + "CBBs/" + Uuid() + ".bmp").isNull());
    EXPECT_TRUE(mostradoConPdf);
}

// The credit entry takes the invoice's total only if the invoice covers a single note and nothing
// has been paid on it, that is, its amount equals its balance. Note 102 goes from 200 to 232, the
// 2 x 116 of its line; note 103, with 60 left of 100, and note 104, invoiced together with note
// 100, keep their figures.
TEST_F(EmisionCFDI40Test, LaEntradaDeCreditoDeUnaSolaNotaSinPagosTomaElTotal)
{
    struct TCaso
    {
        const char* nombre;
        QList<int> notas;
        double cantidad;
        double saldo;
    };
    Nota(102, 1, true, {{8, "Botana", 116, 100, 2, 16, 32}});
    Nota(103, 1, true, {{8, "Botana", 116, 100, 1, 16, 16}});
    Nota(104, 1, true, {{8, "Botana", 116, 100, 1, 16, 16}});
    Ejecutar("INSERT INTO tbl_app_credito (Documento, Cantidad, Saldo, Cliente) VALUES (102, 200, 200, 1), "
             "(103, 100, 60, 1), (104, 100, 100, 1)");
    Ejecutar("INSERT INTO tbl_app_credito (Documento, Cantidad, Saldo, Cliente) VALUES (100, 30, 30, 1)");
    const QList<TCaso> casos{{"sin pagos", {102}, 232, 232},
                             {"con un pago", {103}, 100, 60},
                             {"dos notas", {104, 100}, 100, 100}};
    // The cases share one database and each issues a real invoice, so no note may appear in two of
    // them: it would already be billed.
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        DialogScript script;
        ASSERT_EQ(emision.Emitir(Peticion(caso.notas)), TResultadoEmision::Guardada);
        const QVariantMap nota{{"n", caso.notas.first()}};
        EXPECT_DOUBLE_EQ(Valor("SELECT Cantidad FROM tbl_app_credito WHERE Documento = :n", nota).toDouble(), caso.cantidad);
        EXPECT_DOUBLE_EQ(Valor("SELECT Saldo FROM tbl_app_credito WHERE Documento = :n", nota).toDouble(), caso.saldo);
    }
}

// A refused stamp must leave no trace: the number goes back, the claims are released and no row is
// stored. The number is given back only while the counter still holds the one this issue took,
// since lowering it after another workstation has moved on would hand out a number twice.
TEST_F(EmisionCFDI40Test, UnTimbreRechazadoDevuelveElNumeroSalvoQueOtraCajaTomeUno)
{
    fake.rechazar("CFDI40225", "Receptor persona moral", "Retener ISR");
    {
        DialogScript script;
        script.expectMessage(QStringLiteral("Si usted es persona física en el régimen simplificado de confianza, y "
                                            "factura a una persona moral, debe de retener el 1.25% de ISR"));
        script.expectMessage();
        script.expectMessage("Problema con XML Timbrado: ");
        EXPECT_EQ(emision.Emitir(Peticion({100})), TResultadoEmision::Ninguna);
    }
    EXPECT_EQ(Consecutivo(), 41);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 0);
    // A Factura of '0' marks a note that has not been billed, so this proves that neither note was
    // marked.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_saldos WHERE Factura <> '0'"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), 0);
    {
        // Another workstation takes 43 while the refusal is read: 42 is skipped for good.
        DialogScript script;
        // The update runs while the first message is open, between the taking of 42 and its
        // return, which is the one moment when another workstation can get in between.
        script.expectMessage().whileShown([this] { Ejecutar("UPDATE tbl_app_consecutivos SET FacturaConsecutivo = 43"); });
        script.expectMessage();
        script.expectMessage();
        emision.Emitir(Peticion({100}));
    }
    EXPECT_EQ(Consecutivo(), 43);
    fake.setModo(FakeTimbrado::Modo::Timbrar);
    DialogScript script;
    ASSERT_EQ(emision.Emitir(Peticion({100})), TResultadoEmision::Guardada);
    // The counter was left at 43, so the next invoice is 44 and no invoice here bears 42.
    EXPECT_EQ(Valor("SELECT Folio FROM Tbl_App_CFDIs").toString(), "44");
}

TEST_F(EmisionCFDI40Test, LaFacturaGlobalVaAlPublicoEnGeneral)
{
    // Customer 0 together with the Global option makes the request for the general public. The
    // callback of SetUp is then replaced by one that reads a variable of the report.
    TPeticionCFDI40 p = Peticion({100, 101}, 0);
    p.Solicitud.Opciones.Global = true;
    p.Solicitud.Opciones.Anio = QStringLiteral("2026");
    p.Solicitud.Opciones.Meses = QStringLiteral("12 Diciembre");
    QString global;
    emision.Mostrar = [&global](zant::report::Report& r) { global = r.variable("Global").toString(); };
    DialogScript script;
    ASSERT_EQ(emision.Emitir(p), TResultadoEmision::Guardada);
    EXPECT_EQ(global, "Factura Global");
    EXPECT_EQ(script.shownTexts(), QStringList());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_saldos WHERE Factura = '42' AND ClienteFactura = '0'"), 2);
    // The request asked for G03, but a global invoice is stored with S01. The tab after the dash
    // is part of the stored text.
    EXPECT_EQ(Valor("SELECT UsoCFDI FROM Tbl_App_CFDIs").toString(), "S01 -\tSin efectos fiscales");
    // The request gives only the month and the year; the monthly periodicity comes from the issue
    // itself.
    EXPECT_EQ(Valor("SELECT GlobalPerodicidad || '|' || GlobalMeses || '|' || GlobalAno FROM Tbl_App_CFDIs").toString(),
              "04 Mensual|12 Diciembre|2026");
    // One header for the two notes, where the ordinary invoice of the same notes stores two.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI WHERE Cliente = 0 AND RFCCliente = 'XAXX010101000'"), 1);
    // One 'Venta' line for each note, so two rows, where the ordinary invoice has three for its
    // three sale lines.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_KardexCFDI WHERE Descripcion = 'Venta' AND ClaveUnidad = 'ACT'"), 2);
}

TEST_F(EmisionCFDI40Test, ElTextoQRLlevaElTotalYLosUltimosOchoDelSello)
{
    // The amount is written without padding, 116 as 116 and 1234.5 as 1234.5, and a seal of ten
    // characters, abcdefghij, gives its last eight, cdefghij.
    EXPECT_EQ(TextoQR("https://verifica/default.aspx", "AB-CD", "EKU9003173C9", "MCI7306249Y1", 116, "xxxxxxxx12345678"),
              "https://verifica/default.aspx?id=AB-CD&re=EKU9003173C9&rr=MCI7306249Y1&tt=116&fe=12345678");
    EXPECT_EQ(TextoQR("v", "U", "E", "R", 1234.5, "abcdefghij"), "v?id=U&re=E&rr=R&tt=1234.5&fe=cdefghij");
}

// Walks through three endings of a lost answer, in an order that matters because the counter and
// the notes carry over: the query finds the stamp, the query says there is none, and the query
// itself fails. Only the last one leaves the notes claimed.
TEST_F(EmisionCFDI40Test, UnaRespuestaPerdidaSePreguntaAlProveedor)
{
    // The provider stamped and the answer was lost: the query by reference gives the stamp.
    fake.setModo(FakeTimbrado::Modo::TimbrarYPerder);
    {
        DialogScript script;
        ASSERT_EQ(emision.Emitir(Peticion({100})), TResultadoEmision::Guardada);
        EXPECT_EQ(script.shownTexts(), QStringList());
    }
    EXPECT_EQ(Uuid(), fake.emitidos().first().uuid);

    // Nothing was stamped: the provider's word gives number and notes back.
    fake.setModo(FakeTimbrado::Modo::Demorar);
    {
        DialogScript script;
        script.expectMessage();
        script.expectMessage("Problema con XML Timbrado: ");
        EXPECT_EQ(emision.Emitir(Peticion({101})), TResultadoEmision::Ninguna);
    }
    // Number 43 was taken and given back, so the counter is again at the 42 of the first invoice,
    // and the third part uses 43 afresh.
    EXPECT_EQ(Consecutivo(), 42);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 0);

    // The query fails too: the notes stay claimed until the next activation asks again.
    fake.setModo(FakeTimbrado::Modo::TimbrarYPerder);
    // The provider does stamp A43 in this mode but cannot be asked about it, so neither releasing
    // the note nor issuing it again would be right: the outcome is Pendiente.
    fake.setConsultaDisponible(false);
    {
        DialogScript script;
        script.expectMessageContaining("No se pudo confirmar");
        EXPECT_EQ(emision.Emitir(Peticion({101})), TResultadoEmision::Pendiente);
        try {
            emision.Emitir(Peticion({101}));
            ADD_FAILURE() << "la nota apartada se facturó otra vez";
        } catch (const zant::text::Refusal& r) {
            EXPECT_TRUE(r.message().startsWith("La nota 101 se está facturando")) << r.message().toStdString();
        }
    }
    // Exactly one claim: the refused second attempt neither added another nor removed the one of
    // the pending invoice.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion WHERE Nota = 101"), 1);
    fake.setConsultaDisponible(true);
    DialogScript script;
    // Not while the request could still be on its way; once a time-out has passed, it is asked.
    EXPECT_EQ(emision.Recuperar(), 0);
    for (const QString& nombre : QDir(CarpetaPendientes()).entryList(QDir::Files)) {
        QFile pendiente(CarpetaPendientes() + nombre);
        // The file must be open for its time to be set, and ReadWrite opens it without truncating,
        // so the pending request inside is kept.
        ASSERT_TRUE(pendiente.open(QIODevice::ReadWrite));
        // The age of a request is judged by the modification time of its file, so moving it 60
        // seconds back replaces a real wait.
        pendiente.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    }
    script.expectMessage("Se guardaron las facturas timbradas que habían quedado pendientes: A43");
    EXPECT_EQ(emision.Recuperar(), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), 2);
    EXPECT_EQ(Valor("SELECT Factura FROM tbl_app_saldos WHERE Id = 101").toString(), "43");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 0);
    // Once recovered, an invoice is no longer pending, so a further activation finds nothing and
    // stores nothing twice.
    EXPECT_EQ(emision.Recuperar(), 0);
}

TEST_F(EmisionCFDI40Test, UnTimbreQueNoSePudoGuardarSeGuardaEnLaSiguienteActivacion)
{
    // The store fails after the stamp arrived: the stamp waits in the pending folder.
    Ejecutar("ALTER TABLE Tbl_App_KardexCFDI RENAME TO KardexApartado");
    {
        DialogScript script;
        script.expectMessageContaining("La factura timbrada quedó pendiente");
        EXPECT_EQ(emision.Emitir(Peticion({100, 101})), TResultadoEmision::Pendiente);
    }
    // The failing table is only one of those written, yet the stamp's row and the headers are
    // missing too: an invoice is stored whole or not at all.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI"), 0);
    EXPECT_EQ(QDir(CarpetaPendientes()).entryList(QDir::Files).size(), 1);
    Ejecutar("ALTER TABLE KardexApartado RENAME TO Tbl_App_KardexCFDI");
    DialogScript script;
    script.expectMessage("Se guardaron las facturas timbradas que habían quedado pendientes: A42");
    // No file time is moved back here, unlike after a lost answer: the stamp is already in hand,
    // so it can be stored at once without asking the provider.
    EXPECT_EQ(emision.Recuperar(), 1);
    // The stored UUID is that of the first stamp, so recovery used the one that was waiting.
    EXPECT_EQ(Uuid(), fake.emitidos().first().uuid);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_KardexCFDI"), 3);
    EXPECT_TRUE(QFileInfo::exists(Archivo(".xml")));
    EXPECT_TRUE(QDir(CarpetaPendientes()).entryList(QDir::Files).isEmpty());
}

TEST_F(EmisionCFDI40Test, ElCorreoLlevaElPdfYElXml)
{
    zant::test::FakeSmtpServer smtp;
    ASSERT_TRUE(smtp.start());
    // The mail settings live in the session and must be set before Emitir. The port is the one on
    // which the local server started by this test is listening.
    sesion.ConfCorreoAut = "1";
    sesion.ConfMensajeSiempre = "0";
    sesion.ConfMensajeCorreo = "Su factura";
    sesion.ConfCuenta = "facturas@example.com";
    sesion.ConfSMTPServer = "127.0.0.1";
    sesion.ConfSMTPPuerto = QString::number(smtp.port());
    sesion.ConfNombreEmpresa = "Tienda";
    sesion.ConfRazonSocial = "ESCUELA KEMPER URGATE";
    DialogScript script;
    ASSERT_EQ(emision.Emitir(Peticion({101})), TResultadoEmision::Guardada);
    // Neither the issue nor the sending of the mail may raise a dialog.
    EXPECT_EQ(script.shownTexts(), QStringList());
    ASSERT_EQ(smtp.messages().size(), 1u);
    const auto correo = smtp.messages().front().entity();
    // The subject joins series and folio with the company name and the legal name set above, in
    // that order.
    EXPECT_EQ(correo.text("Subject"), "Factura: A42 Enviada por: Tienda - ESCUELA KEMPER URGATE");
    EXPECT_EQ(smtp.messages().front().recipients, QList<QByteArray>{"cliente@example.com"});
    const auto partes = correo.parts();
    // Four parts, checked by position: the PDF is the second and the XML the fourth. The XML must
    // hold the fiscal stamp, so it is the document as the provider returned it.
    ASSERT_EQ(partes.size(), 4u);
    EXPECT_TRUE(partes[1].decodedBody().startsWith("%PDF"));
    EXPECT_TRUE(partes[3].decodedBody().contains("tfd:TimbreFiscalDigital"));
}
