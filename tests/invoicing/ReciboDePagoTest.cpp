// Payment receipts: the Pagos 2.0 document of a credit payment on invoiced notes, checked with
// SAT's schemas and transformation, and the receipt stamped by the loopback provider with its
// rows, counters, files and failures.
#include "support/OraculosSAT.h"
#include "RecibosFixture.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "invoicing/cfdi/DatosReciboPago.h"
#include "invoicing/cfdi/ReciboPagoCFDI40.h"
#include "invoicing/cfdi/ReciboTimbrado.h"
#include "invoicing/screen/EmisionReciboPago.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "invoicing/stamping/LecturaDelTimbre.h"
#include "platform/db/Query.h"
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
using zant::test::Elementos;
using zant::test::FakeTimbrado;
using zant::test::OraculosSAT;
using zant::test::TAtributos;

namespace {

// Element paths from the document root, as Elementos() takes them. The first two end in a slash
// and are prefixes; RutaDocto names an element, so whatever is added to it must start with a
// slash.
const QString Ruta = QStringLiteral("cfdi:Comprobante/cfdi:Complemento/pago20:Pagos/");
const QString RutaPago = Ruta + QStringLiteral("pago20:Pago/");
const QString RutaDocto = RutaPago + QStringLiteral("pago20:DoctoRelacionado");

// Tests work at two levels. Sellado() builds and seals the document without the provider, which
// suits checks of the XML alone; `emision` runs the whole issue against the fake provider, with
// folio, rows, files and mail. Both start from notes made with NotaFacturada() and a payment made
// with Pago().
class ReciboDePagoTest : public zant::test::RecibosFixture
{
protected:
    void SetUp() override
    {
        RecibosFixture::SetUp();
        if (IsSkipped())
            return;
        // Stands in for showing the printout: it records that the receipt was shown and the value
        // its "cancelada" variable had.
        emision.Mostrar = [this](zant::report::Report& r) {
            mostrado = true;
            cancelada = r.variable("cancelada").toString();
        };
    }

    // The receipt's sealed document without stamping it, as the run makes it.
    TCFDISellado Sellado(int pago)
    {
        TEntradaReciboPago entrada = EntradaReciboPago(pago, 1);
        // Given by hand, so no folio is drawn from the counter.
        entrada.Folio = QStringLiteral("1P");
        // A fixed clock makes the document's date predictable, which the last check of the tax
        // test relies on.
        entrada.Ahora = QDateTime(QDate(2026, 12, 16), QTime(12, 0, 0));
        return SellarReciboPago(ContenidoReciboPago(entrada), LlavesDelEmisor(LeerConfiguracionFacturacion()),
                                sesion.RutaSistema);
    }

    TPeticionReciboPago Peticion(int pago)
    {
        TPeticionReciboPago p;
        p.Pago = pago;
        p.Cliente = 1;
        p.Comentario = QStringLiteral("Abono de diciembre");
        return p;
    }

    TEmisionReciboPago emision;
    bool mostrado = false;
    // Starts with a text the report would not produce, so an empty "cancelada" after the run can
    // only come from the report itself.
    QString cancelada = QStringLiteral("sin mostrar");
};

} // namespace

// Each case sets up its own notes and payment, seals the receipt and compares the taxes, which are
// the share of the invoice's taxes that the payment covers.
TEST_F(ReciboDePagoTest, CadaCasoDeclaraLosImpuestosDeLoQueSePaga)
{
    struct TCaso
    {
        const char* nombre;
        // Stored as a function because the rows must be written after the tables are emptied for
        // that case, not while the list is being built.
        std::function<void()> datos;
        QMap<QString, QString> totales;             // pago20:Totales, exactly
        QList<TAtributos> trasladosDR;              // of the first DoctoRelacionado
        QList<TAtributos> retencionesDR;
        QMap<QString, QString> docto;               // some attributes of the first DoctoRelacionado
    };
    // An empty rate stands for an exempt line, which states its base but has neither rate nor
    // amount. The attributes must be absent, since whole maps are compared.
    const auto traslado = [](const char* base, const char* tasa, const char* importe) {
        TAtributos t{{"BaseDR", base}, {"ImpuestoDR", "002"}, {"TipoFactorDR", tasa[0] ? "Tasa" : "Exento"}};
        if (tasa[0]) {
            t.insert("TasaOCuotaDR", tasa);
            t.insert("ImporteDR", importe);
        }
        return t;
    };
    const QList<TCaso> casos{
        {"1500 de una nota al 16 %",
         [this] {
             // The payment includes tax: 1500 / 1.16 = 1293.103448 of base and 206.90 of tax. The
             // related document keeps six decimals in the base, while the totals are rounded to
             // cents and drop trailing zeros, giving 1293.1 and 206.9.
             NotaFacturada(10, 1740, {{16, 1500, 240}}, 42);
             Pago(1, {{10, 1740, 1500}});
         },
         {{"MontoTotalPagos", "1500.00"}, {"TotalTrasladosBaseIVA16", "1293.1"}, {"TotalTrasladosImpuestoIVA16", "206.9"}},
         {traslado("1293.103448", "0.160000", "206.90")},
         {},
         {{"ObjetoImpDR", "02"}, {"ImpPagado", "1500.00"}, {"ImpSaldoAnt", "1740.00"}, {"ImpSaldoInsoluto", "240.00"},
          {"NumParcialidad", "1"}, {"Serie", "A"}, {"Folio", "42"}}},
        {"580 de una nota de 1160",
         [this] {
             // Half of the note is paid, so half of its base and tax is declared: 500 and 80.
             NotaFacturada(10, 1160, {{16, 1000, 160}}, 42);
             Pago(1, {{10, 1160, 580}});
         },
         {{"MontoTotalPagos", "580.00"}, {"TotalTrasladosBaseIVA16", "500"}, {"TotalTrasladosImpuestoIVA16", "80"}},
         {traslado("500", "0.160000", "80.00")},
         {},
         {{"ImpPagado", "580.00"}}},
        {"una nota de 1000 pagada entera",
         [this] {
             // Two lines at the same rate become one entry: 500.0345 + 362.0345 = 862.069 of base
             // and 80 + 57.93 = 137.93 of tax. The total rounds the sum to 862.07.
             NotaFacturada(10, 1000, {{16, 500.0345, 80}, {16, 362.0345, 57.93}}, 42);
             Pago(1, {{10, 1000, 1000}});
         },
         {{"MontoTotalPagos", "1000.00"}, {"TotalTrasladosBaseIVA16", "862.07"}, {"TotalTrasladosImpuestoIVA16", "137.93"}},
         {traslado("862.069", "0.160000", "137.93")},
         {},
         {{"ImpSaldoInsoluto", "0.00"}}},
        {"solo exentos",
         [this] {
             // Rate 0 alone doesn't say whether a line is exempt. With 7 in the fourth place it is
             // expected as Exento; the next case has 9 there and expects a rate of 0.000000.
             NotaFacturada(10, 300, {{0, 300, 0, 7}}, 42);
             Pago(1, {{10, 300, 300}});
         },
         {{"MontoTotalPagos", "300.00"}, {"TotalTrasladosBaseIVAExento", "300"}},
         {traslado("300", "", "")},
         {},
         {{"ObjetoImpDR", "02"}}},
        {"tasa cero, 8 % y retención de ISR",
         [this] {
             // The withholding is 1.25 % of the whole base, 200 × 0.0125 = 2.50, and it doesn't
             // reduce the 208 paid. The 8 % entry is expected before the zero one, although the
             // note lists them the other way round.
             NotaFacturada(10, 208, {{0, 100, 0, 9}, {8, 100, 8}}, 42, 1.25);
             Pago(1, {{10, 208, 208}});
         },
         {{"MontoTotalPagos", "208.00"}, {"TotalRetencionesISR", "2.5"}, {"TotalTrasladosBaseIVA8", "100"},
          {"TotalTrasladosImpuestoIVA8", "8"}, {"TotalTrasladosBaseIVA0", "100"}, {"TotalTrasladosImpuestoIVA0", "0"}},
         {traslado("100", "0.080000", "8.00"), traslado("100", "0.000000", "0.00")},
         {{{"BaseDR", "200.00"}, {"ImpuestoDR", "001"}, {"TipoFactorDR", "Tasa"}, {"TasaOCuotaDR", "0.012500"},
           {"ImporteDR", "2.50"}}},
         {}},
        {"el tercer pago de una nota",
         [this] {
             NotaFacturada(10, 1160, {{16, 1000, 160}}, 42);
             Ejecutar("INSERT INTO tbl_app_kardexcredito (Saldo, Documento, SaldoAnterior, Cantidad, SaldoActual) VALUES "
                      "(7, 10, 1160, 100, 1060), (8, 10, 1060, 100, 960)");
             // The two rows above are earlier payments of 100 each, so this is number 3 and starts
             // from 960. The taxes are still a share of the full note: 116 of 1160 is a tenth, so
             // 100 and 16.
             Pago(1, {{10, 960, 116}});
         },
         {{"MontoTotalPagos", "116.00"}, {"TotalTrasladosBaseIVA16", "100"}, {"TotalTrasladosImpuestoIVA16", "16"}},
         {traslado("100", "0.160000", "16.00")},
         {},
         {{"NumParcialidad", "3"}, {"ImpSaldoAnt", "960.00"}}},
        // An invoice of two credit notes states the invoice's balances, not the note's.
        {"la primera de dos notas de una factura",
         [this] {
             NotaFacturada(10, 44.08, {{16, 38, 6.08}}, 42);
             NotaFacturada(11, 39.44, {{16, 34, 5.44}}, 42);
             // Folio 42 covers both notes, so the balance before is 44.08 + 39.44 = 83.52 and
             // 39.44 is left. The taxes come from the paid note alone.
             Pago(1, {{10, 44.08, 44.08}});
         },
         {{"MontoTotalPagos", "44.08"}, {"TotalTrasladosBaseIVA16", "38"}, {"TotalTrasladosImpuestoIVA16", "6.08"}},
         {traslado("38", "0.160000", "6.08")},
         {},
         {{"ImpSaldoAnt", "83.52"}, {"ImpPagado", "44.08"}, {"ImpSaldoInsoluto", "39.44"}, {"NumParcialidad", "1"}}},
        {"las dos notas de una factura en un pago",
         [this] {
             NotaFacturada(10, 44.08, {{16, 38, 6.08}}, 42);
             NotaFacturada(11, 39.44, {{16, 34, 5.44}}, 42);
             // Two notes of one invoice give one related document, not two, with bases and taxes
             // added up: 38 + 34 = 72 and 6.08 + 5.44 = 11.52.
             Pago(1, {{10, 44.08, 44.08}, {11, 39.44, 39.44}});
         },
         {{"MontoTotalPagos", "83.52"}, {"TotalTrasladosBaseIVA16", "72"}, {"TotalTrasladosImpuestoIVA16", "11.52"}},
         {traslado("72", "0.160000", "11.52")},
         {},
         {{"ImpSaldoAnt", "83.52"}, {"ImpPagado", "83.52"}, {"ImpSaldoInsoluto", "0.00"}, {"NumParcialidad", "1"}}},
        {"el segundo pago de una factura de dos notas",
         [this] {
             NotaFacturada(10, 44.08, {{16, 38, 6.08}}, 42);
             NotaFacturada(11, 39.44, {{16, 34, 5.44}}, 42);
             Ejecutar("INSERT INTO tbl_app_kardexcredito (Saldo, Documento, SaldoAnterior, Cantidad, SaldoActual) VALUES "
                      "(7, 10, 44.08, 44.08, 0)");
             // The earlier payment settled note 10 only, yet it counts for the invoice, so this
             // one is number 2 even though note 11 had never been paid. Its share is 20 / 39.44 of
             // 34, or 17.241379, and the tax is 2.76.
             Pago(1, {{11, 39.44, 20}});
         },
         {{"MontoTotalPagos", "20.00"}, {"TotalTrasladosBaseIVA16", "17.24"}, {"TotalTrasladosImpuestoIVA16", "2.76"}},
         {traslado("17.241379", "0.160000", "2.76")},
         {},
         {{"ImpSaldoAnt", "39.44"}, {"ImpPagado", "20.00"}, {"ImpSaldoInsoluto", "19.44"}, {"NumParcialidad", "2"}}},
    };
    const OraculosSAT oraculos;
    QList<QByteArray> documentos;
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Every case uses payment 1, note 10 and folio 42 again, so rows of the previous case
        // would clash with the new ones or change its balances and payment number.
        for (const char* tabla : {"tbl_app_kardex", "tbl_app_saldos", "Tbl_App_CFDIs", "Tbl_App_SaldosCFDI",
                                  "tbl_app_kardexcredito", "Tbl_App_SaldosCredito", "Tbl_App_Credito"})
            Ejecutar(QStringLiteral("DELETE FROM %1").arg(tabla));
        caso.datos();
        const TCFDISellado s = Sellado(1);
        documentos << s.Xml;
        // The chain the program built must match the one SAT's transformation makes from the same
        // XML; a seal over any other text would not be valid.
        EXPECT_EQ(oraculos.CadenaDeSAT(s.Xml), s.Cadena);
        EXPECT_TRUE(oraculos.SelloVerifica(s.Cadena, s.Sello));
        const QList<TAtributos> totales = Elementos(s.Xml, Ruta + "pago20:Totales");
        ASSERT_EQ(totales.size(), 1);
        // The whole map is compared, so a total for a tax the payment doesn't have fails too. The
        // related document below is checked only for the attributes its case lists.
        EXPECT_EQ(totales.first(), caso.totales);
        const QList<TAtributos> docto = Elementos(s.Xml, RutaDocto);
        // One related document in every case, including those with two notes, because they share
        // an invoice.
        ASSERT_EQ(docto.size(), 1);
        for (auto it = caso.docto.begin(); it != caso.docto.end(); ++it)
            EXPECT_EQ(docto.first().value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(docto.first().value("IdDocumento"), UuidDeFactura(42));
        EXPECT_EQ(Elementos(s.Xml, RutaDocto + "/pago20:ImpuestosDR/pago20:TrasladosDR/pago20:TrasladoDR"), caso.trasladosDR);
        EXPECT_EQ(Elementos(s.Xml, RutaDocto + "/pago20:ImpuestosDR/pago20:RetencionesDR/pago20:RetencionDR"),
                  caso.retencionesDR);
        const TAtributos pago = Elementos(s.Xml, Ruta + "pago20:Pago").value(0);
        EXPECT_EQ(pago.value("Monto"), caso.totales.value("MontoTotalPagos"));
        // The date of the payment itself, a day before the moment Sellado() gives for making the
        // receipt.
        EXPECT_EQ(pago.value("FechaPago"), "2026-12-15T10:30:00");
        EXPECT_EQ(pago.value("FormaDePagoP"), "03");
    }
    // The documents are validated together in one call, and the answers come back in the same
    // order, which is why errores[i] can be named after casos[i].
    const QStringList errores = oraculos.ErroresDeEsquema(documentos);
    for (int i = 0; i < errores.size(); ++i)
        EXPECT_EQ(errores[i], QString()) << casos[i].nombre;
    // The receipt is dated ten minutes before it is made.
    EXPECT_EQ(Elementos(documentos.first(), "cfdi:Comprobante").value(0).value("Fecha"), "2026-12-16T11:50:00");
}

TEST_F(ReciboDePagoTest, UnPagoDeDosNotasDaUnReciboConSusDosDocumentos)
{
    NotaFacturada(10, 116, {{16, 100, 16}}, 42);
    NotaFacturada(11, 232, {{16, 200, 32}}, 43);
    // Note 11 goes first on purpose: the order of the payment differs from that of notes and
    // folios, so sorting by either would be noticed below.
    Pago(5, {{11, 232, 232}, {10, 116, 116}});
    Ejecutar("UPDATE tbl_app_clientes SET Correo2 = 'compras@example.com' WHERE Id = 1");
    DialogScript script;
    ASSERT_EQ(emision.Emitir(Peticion(5)), TResultadoEmision::Guardada);
    // A receipt that goes well asks and tells nothing.
    EXPECT_EQ(script.shownTexts(), QStringList());
    // The counter stood at 57. The receipt's folio is the new number followed by P, hence 58P.
    EXPECT_EQ(Folio29(), 58);
    ASSERT_EQ(fake.emitidos().size(), 1);
    const QString uuid = fake.emitidos().first().uuid;
    const QString cfdi = Valor("SELECT CFDI FROM Tbl_App_CFDIs WHERE Folio = '58P'").toString();
    EXPECT_EQ(ValorDelTimbre(cfdi, "UUID"), uuid);
    // Two related invoices in the order the payment settled them.
    const QList<TAtributos> doctos = Elementos(cfdi.toUtf8(), RutaDocto);
    ASSERT_EQ(doctos.size(), 2);
    EXPECT_EQ(doctos[0].value("Folio"), "43");
    EXPECT_EQ(doctos[1].value("Folio"), "42");
    const OraculosSAT oraculos;
    // One empty string for the one document means it has no schema errors, now with the provider's
    // stamp inside.
    EXPECT_EQ(oraculos.ErroresDeEsquema({cfdi.toUtf8()}), QStringList({QString()}));

    // COALESCE is needed because joining a NULL series would make the whole text NULL and hide the
    // other two values.
    EXPECT_EQ(Valor("SELECT UsoCFDI || '|' || COALESCE(Serie, '') || '|' || Comentario FROM Tbl_App_CFDIs WHERE Folio = "
                    "'58P'")
                  .toString(),
              "P01 -\tPor definir||Abono de diciembre");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCFDIPagos WHERE Folio = '58P' AND Id = 1 AND Cliente = 1 AND "
                     "RFCCliente = 'MCI7306249Y1'"),
              1);
    EXPECT_EQ(Contar("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = 30"), 2);
    QStringList documentos;
    auto q = zant::db::exec(zant::core::Conexion(zant::core::CnnPrincipal),
                            "SELECT Folio || ':' || ImpPago || ':' || NumParcialidad || ':' || MetodoDePagoDR FROM "
                            "Tbl_App_KardexCFDIPagos WHERE Saldo = 1 ORDER BY Id");
    // Read in order of Id, so the rows must have been written in the order of the payment: invoice
    // 43, then 42.
    while (q.next())
        documentos << q.value(0).toString();
    EXPECT_EQ(documentos, QStringList({"43:232.00:1:PPD", "42:116.00:1:PPD"}));
    EXPECT_EQ(Valor("SELECT FechaPago FROM Tbl_App_KardexCFDIPagos LIMIT 1").toString(), "2026-12-15T10:30:00");
    EXPECT_EQ(Valor("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = 5").toString(), "58P");
    // Only the length is checked, since the value depends on when the test runs.
    EXPECT_EQ(Valor("SELECT LENGTH(FechaFactura) FROM Tbl_App_SaldosCredito WHERE Id = 5").toInt(), 16);
    // The payment is no longer held, and below, no pending file remains: both belong to a receipt
    // in progress and must go once it is stored.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_PagosEnFacturacion"), 0);
    EXPECT_TRUE(QDir(CarpetaPendientesDePagos()).entryList(QDir::Files).isEmpty());

    for (const char* extension : {".xml", ".pdf"})
        EXPECT_TRUE(QFileInfo::exists(sesion.RutaServerArchivos + "XML/58P_" + uuid + extension)) << extension;
    QFile xml(sesion.RutaServerArchivos + "XML/58P_" + uuid + ".xml");
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xml.readAll().startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    // QImage is null when the file is missing or can't be decoded, so this proves more than that
    // the file exists.
    EXPECT_FALSE(QImage(sesion.RutaServerArchivos + "CBBs/" + uuid + ".bmp").isNull());
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(cancelada, "");

    // The payment has its receipt: a second one is refused.
    try {
        emision.Emitir(Peticion(5));
        ADD_FAILURE() << "un segundo recibo del mismo pago";
    } catch (const zant::text::Refusal& r) {
        EXPECT_EQ(r.message(), "El pago 5 ya tiene su factura de pago 58P, gracias!");
    }
    // Still one stamp: the refusal came before the provider was asked for a second.
    EXPECT_EQ(fake.emitidos().size(), 1);
}

TEST_F(ReciboDePagoTest, ElReciboGuardaAlClienteQueNombraSuXml)
{
    NotaFacturada(10, 116, {{16, 100, 16}}, 42);
    Pago(5, {{10, 116, 116}}); // a payment of customer 1
    TPeticionReciboPago peticion = Peticion(5);
    // The request names another customer than the payment does. The XML and the stored row must
    // both follow the request; if they disagreed, the receipt would be filed under someone its
    // document doesn't name.
    peticion.Cliente = 2; // the customer loaded on the "Pagos" tab
    DialogScript script;
    ASSERT_EQ(emision.Emitir(peticion), TResultadoEmision::Guardada);
    const QString cfdi = Valor("SELECT CFDI FROM Tbl_App_CFDIs WHERE Folio = '58P'").toString();
    EXPECT_EQ(Elementos(cfdi.toUtf8(), "cfdi:Comprobante/cfdi:Receptor").value(0).value("Rfc"), "XEXX010101000");
    EXPECT_EQ(Valor("SELECT Cliente || '|' || RFCCliente FROM Tbl_App_SaldosCFDIPagos WHERE Folio = '58P'").toString(),
              "2|XEXX010101000");
}

TEST_F(ReciboDePagoTest, UnaNotaSinFacturaDetieneElReciboSinTomarFolio)
{
    NotaFacturada(10, 116, {{16, 100, 16}}, 42);
    // Folio 0 leaves this note without an invoice.
    NotaFacturada(11, 116, {{16, 100, 16}}, 0);
    Pago(5, {{10, 116, 116}, {11, 116, 116}});
    try {
        emision.Emitir(Peticion(5));
        // ADD_FAILURE only records the failure and lets the test go on; without it, a call that
        // threw nothing would pass unnoticed.
        ADD_FAILURE() << "se hizo el recibo";
    } catch (const zant::text::Refusal& r) {
        EXPECT_EQ(r.message(), "No se puede facturar el pago, por que la Nota: 11 no se encuentra facturada. Gracias!");
    }
    // The notes are checked before a folio is drawn, so the refusal leaves no gap in the numbering
    // and doesn't hold the payment.
    EXPECT_EQ(Folio29(), 57);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_PagosEnFacturacion"), 0);
    EXPECT_EQ(fake.timbradosPedidos(), 0);
    DialogScript script;
    script.expectMessage("Por favor selecciona un pago para facturar, gracias!");
    // With no payment chosen the run shows a message and returns Ninguna; it doesn't throw, as it
    // does for the note without an invoice.
    EXPECT_EQ(emision.Emitir(Peticion(0)), TResultadoEmision::Ninguna);
}

TEST_F(ReciboDePagoTest, UnTimbreRechazadoDevuelveElFolioSalvoQueOtraCajaTomeUno)
{
    NotaFacturada(10, 116, {{16, 100, 16}}, 42);
    Pago(5, {{10, 116, 116}});
    // Stays in force for both attempts below, until setModo() makes the fake stamp again.
    fake.rechazar("301", "XML mal formado");
    {
        DialogScript script;
        script.expectMessage();
        script.expectMessage("Problema con XML Timbrado: ");
        EXPECT_EQ(emision.Emitir(Peticion(5)), TResultadoEmision::Ninguna);
    }
    // The attempt took 58 and gave it back, so the counter reads 57 again and the next receipt can
    // use that number.
    EXPECT_EQ(Folio29(), 57);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_PagosEnFacturacion"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs WHERE Folio LIKE '%P'"), 0);
    {
        // Another till takes 59 while the refusal is read: 58 stays used.
        DialogScript script;
        // The change happens while the message is open, after this run took 58 and before it gives
        // the folio back. Going back to 57 now would hand out 58 and 59 again, so the counter must
        // be left alone when it has moved on.
        script.expectMessage().whileShown([this] { Ejecutar("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 59 WHERE Id = 29"); });
        script.expectMessage();
        emision.Emitir(Peticion(5));
    }
    EXPECT_EQ(Folio29(), 59);
    fake.setModo(FakeTimbrado::Modo::Timbrar);
    DialogScript script;
    ASSERT_EQ(emision.Emitir(Peticion(5)), TResultadoEmision::Guardada);
    // The next number after the other till's 59. The payment itself was free again after both
    // refusals.
    EXPECT_EQ(Valor("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = 5").toString(), "60P");
}

TEST_F(ReciboDePagoTest, UnCertificadoQueNoSeLeeDejaElFolioUsadoYElPagoLibre)
{
    NotaFacturada(10, 116, {{16, 100, 16}}, 42);
    Pago(5, {{10, 116, 116}});
    Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = '/no/existe.cer' WHERE Id = 147");
    DialogScript script;
    script.expectMessage(QString::fromUtf8(MensajeCertificadoDelEmisor));
    EXPECT_EQ(emision.Emitir(Peticion(5)), TResultadoEmision::Ninguna);
    // Unlike a refused stamp, a certificate that can't be read leaves 58 used. The payment is
    // released all the same and can be tried again.
    EXPECT_EQ(Folio29(), 58);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_PagosEnFacturacion"), 0);
    EXPECT_EQ(fake.timbradosPedidos(), 0);
}

TEST_F(ReciboDePagoTest, UnReciboQueNoSePudoGuardarSeGuardaEnLaSiguienteActivacion)
{
    NotaFacturada(10, 116, {{16, 100, 16}}, 42);
    Pago(5, {{10, 116, 116}});
    // Makes storing fail at one table only after the stamp has been issued, the point where a
    // receipt could be lost.
    Ejecutar("ALTER TABLE Tbl_App_KardexCFDIPagos RENAME TO KardexApartado");
    {
        DialogScript script;
        script.expectMessageContaining("La factura de pago timbrada quedó pendiente");
        EXPECT_EQ(emision.Emitir(Peticion(5)), TResultadoEmision::Pendiente);
    }
    // Only the detail table is missing, yet the main row isn't there either: the rows are stored
    // together or not at all.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs WHERE Folio LIKE '%P'"), 0);
    EXPECT_EQ(Valor("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = 5").toString(), "0");
    // The issued stamp is kept in this file until its rows can be written.
    EXPECT_EQ(QDir(CarpetaPendientesDePagos()).entryList(QDir::Files).size(), 1);
    Ejecutar("ALTER TABLE KardexApartado RENAME TO Tbl_App_KardexCFDIPagos");
    DialogScript script;
    script.expectMessage("Se guardaron las facturas de pago timbradas que habían quedado pendientes: 58P");
    // Returns how many receipts it stored. It works from the pending file, so the UUID checked
    // next is that of the stamp already issued.
    EXPECT_EQ(emision.Recuperar(), 1);
    EXPECT_EQ(Valor("SELECT UUID FROM Tbl_App_CFDIs WHERE Folio = '58P'").toString(), fake.emitidos().first().uuid);
    EXPECT_EQ(Valor("SELECT Factura FROM Tbl_App_SaldosCredito WHERE Id = 5").toString(), "58P");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_KardexCFDIPagos"), 1);
    EXPECT_TRUE(QDir(CarpetaPendientesDePagos()).entryList(QDir::Files).isEmpty());
    // The file was removed with the first recovery, so a second one finds nothing and can't store
    // the receipt twice.
    EXPECT_EQ(emision.Recuperar(), 0);
}

TEST_F(ReciboDePagoTest, ElReciboSeMandaConSusArchivosCuandoElCorreoEsAutomatico)
{
    zant::test::FakeSmtpServer smtp;
    ASSERT_TRUE(smtp.start());
    sesion.ConfCorreoAut = "1";
    sesion.ConfMensajeSiempre = "0";
    sesion.ConfCuenta = "facturas@example.com";
    sesion.ConfSMTPServer = "127.0.0.1";
    // The loopback server is reached through its own port number, which is known only after
    // start().
    sesion.ConfSMTPPuerto = QString::number(smtp.port());
    sesion.ConfNombreEmpresa = "Tienda";
    sesion.ConfRazonSocial = "ESCUELA KEMPER URGATE";
    NotaFacturada(10, 116, {{16, 100, 16}}, 42);
    Pago(5, {{10, 116, 116}});
    DialogScript script;
    ASSERT_EQ(emision.Emitir(Peticion(5)), TResultadoEmision::Guardada);
    // Sending is automatic in this setup, so neither a question nor a notice may appear.
    EXPECT_EQ(script.shownTexts(), QStringList());
    const auto mensajes = smtp.messages();
    ASSERT_EQ(mensajes.size(), 1u);
    const auto correo = mensajes.front().entity();
    EXPECT_EQ(correo.text("Subject"), "Factura: 58P Enviada por: Tienda - ESCUELA KEMPER URGATE");
    EXPECT_EQ(mensajes.front().recipients, QList<QByteArray>{"cliente@example.com"});
    const auto partes = correo.parts();
    // The parts are checked by position: the PDF is at index 1 and the XML, recognised by its
    // payment element, at index 3.
    ASSERT_EQ(partes.size(), 4u);
    EXPECT_TRUE(partes[1].decodedBody().startsWith("%PDF"));
    EXPECT_TRUE(partes[3].decodedBody().contains("pago20:Pagos"));
}
