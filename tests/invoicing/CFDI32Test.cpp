// The CFDI 3.2 invoice: SAT's own oracles (3.2 transformation, cfdv32.xsd with its complements
// and TFD 1.0, the SHA-1 seal) over the documents of several cases, and the run against the
// loopback provider: rows, marks, the stored stamp and the QR text.
#include "support/OraculosSAT.h"
#include "SellosAjenos.h"
#include "TimbradoFixture.h"

#include "core/Sesion.h"
#include "invoicing/cfdi/XmlCFDI32.h"
#include "invoicing/screen/EmisionCFDI32.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "invoicing/stamping/LecturaDelTimbre.h"
#include "platform/report/Report.h"
#include "support/DialogScript.h"
#include "support/LoopbackServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zant::invoicing;
using zant::test::DialogScript;
using zant::test::Elementos;
using zant::test::OraculosSAT;

namespace {

class CFDI32Test : public zant::test::TimbradoFixture
{
protected:
    void SetUp() override
    {
        TimbradoFixture::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this check the
        // rest would run on a fixture that is not ready.
        if (IsSkipped())
            return;
        sesion.ConfTipoFactura = 5;
        // The stamping address must point at the loopback provider before a run asks for it.
        sesion.Configuracion->GuardarConf(QString::fromLatin1(AjusteUrlTimbradoCFDI32), fake.urlCFDI32(),
                                          TTipoConfiguracion::ZTGlobal);
        Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id", {{"id", 3}, {"v", "Av. Juárez"}});
        Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id", {{"id", 4}, {"v", "12"}});
        Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id", {{"id", 9}, {"v", "Villahermosa, Tabasco"}});
        Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id", {{"id", 143}, {"v", "Tabasco"}});
        Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :v WHERE Id = :id", {{"id", 145}, {"v", "Centro"}});
        Ejecutar("UPDATE tbl_app_clientes SET Direccion = 'Calle 1', Ciudad = 'Cuautitlán', Estado = 'México', "
                 "Correo2 = '' WHERE Id = 1");
        // Each line gives code, description, price with tax, price, quantity, rate and tax. Note
        // 100 holds 15.5 x 2 = 31 with 4.96 of tax and 100 with 16; note 101 adds 150 with 24 and
        // 30 with none. That makes 311 + 44.96 = 355.96, so a change here moves the figures
        // expected below.
        Nota(100, 1, false, {{7, "Refresco", 17.98, 15.5, 2, 16, 4.96}, {8, "Botana", 116, 100, 1, 16, 16}});
        Nota(101, 1, false, {{8, "Botana", 58, 50, 3, 16, 24}, {9, "Tortillas", 20, 20, 1.5, 0, 0}});
        // Runs after Nota because it updates the rows those calls insert. Code 9 stays without a
        // unit, the case that has to come out as "NA".
        Ejecutar("UPDATE tbl_app_kardex SET Unidad = 'Pieza' WHERE Codigo <> 9");
        // With an empty Mostrar the report is not displayed, so a run needs nobody to close a
        // window.
        emision.Mostrar = [](zant::report::Report&) {};
    }

    TPeticionCFDI32 Peticion(const QList<int>& notas)
    {
        TPeticionCFDI32 p;
        p.Notas = notas;
        p.Cliente = 1;
        // A fixed moment keeps the request the same from one run to the next.
        p.Ahora = QDateTime(QDate(2026, 12, 17), QTime(10, 30, 0));
        return p;
    }

    // The document sealed for the request, with SAT's oracles run over it.
    QByteArray Sellado(const TPeticionCFDI32& p)
    {
        // The request carries note numbers, not their lines, so a test that alters those rows must
        // do it before calling Sellado.
        TEntradaCFDI32 e = EntradaCFDI32(p);
        // This route takes no number from the counter, so series and folio are given by hand. A
        // run would also take 42, since the counter stands at 41.
        e.Serie = QStringLiteral("A");
        e.Folio = QStringLiteral("42");
        const TCFDISellado s = SellarCFDI32(ContenidoCFDI32(e), LlavesDelEmisor(LeerConfiguracionFacturacion()), sesion.RutaSistema);
        // The chain built by the program must equal the one SAT's transformation draws from the
        // finished XML. Both checks are EXPECTs, so a mismatch is reported and the XML still
        // reaches the caller. The true argument selects the 3.2 oracles.
        EXPECT_EQ(s.Cadena, oraculos.CadenaDeSAT(s.Xml, true));
        EXPECT_TRUE(oraculos.SelloVerifica(s.Cadena, s.Sello, true));
        return s.Xml;
    }

    OraculosSAT oraculos;
    TEmisionCFDI40 emision;
};

} // namespace

// Four variants of one request pass through Sellado, and their documents are then validated
// together. The cases share one database and session, so what one changes stays for the next: the
// branch street has to come after the ordinary case, whose document must have no ExpedidoEn.
TEST_F(CFDI32Test, CadaCasoDaLaCadenaDeSATUnSelloValidoYUnDocumentoQueElEsquemaAdmite)
{
    struct TCaso
    {
        const char* nombre;
        // Called once the request is built and before it is sealed, so it can change the request,
        // the rows or the session.
        std::function<void(TPeticionCFDI32&)> preparar;
    };
    const QList<TCaso> casos{
        {"ordinaria", [](TPeticionCFDI32&) {}},
        {"global con retenciones", [](TPeticionCFDI32& p) {
             p.Opciones.Global = true;
             p.Opciones.RetencionIVA = true;
             p.Opciones.PorcentajeRetencionIVA = QStringLiteral("10.6667");
             p.Opciones.RetencionISR = true;
             p.Opciones.PorcentajeRetencionISR = QStringLiteral("10");
         }},
        {"ISH e INE en un complemento", [this](TPeticionCFDI32& p) {
             // Local tax of 3 percent on the Refresco line: 31 x 0.03 = 0.93.
             Ejecutar("UPDATE tbl_app_kardex SET ISH = 3, TotalISH = 0.93 WHERE Codigo = 7");
             p.INE = {QStringLiteral("Ordinario"), QStringLiteral("Ejecutivo Nacional"), QStringLiteral("123"),
                      QStringLiteral("CAM"), QStringLiteral("Local"), QStringLiteral("456")};
         }},
        {"sucursal con calle", [this](TPeticionCFDI32& p) {
             sesion.ConfSuc_Calle = QStringLiteral("Reforma");
             sesion.ConfSuc_CP = QStringLiteral("06000");
             p.Opciones.Parcialidades = true;
         }},
    };
    QList<QByteArray> documentos;
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TPeticionCFDI32 p = Peticion({100, 101});
        caso.preparar(p);
        documentos << Sellado(p);
    }
    // The result has one entry per document in the same order, and an empty string means no
    // errors. That order is what lets index i name the case.
    const QStringList errores = oraculos.ErroresDeEsquema(documentos, true);
    for (int i = 0; i < errores.size(); ++i)
        EXPECT_EQ(errores[i], QString()) << casos[i].nombre;
    // Local taxes and INE must share a single Complemento node instead of opening one each.
    EXPECT_EQ(Elementos(documentos[2], "cfdi:Comprobante/cfdi:Complemento").size(), 1);
    EXPECT_EQ(Elementos(documentos[2], "cfdi:Comprobante/cfdi:Complemento/implocal:ImpuestosLocales").size(), 1);
    EXPECT_EQ(Elementos(documentos[2], "cfdi:Comprobante/cfdi:Complemento/ine:INE").size(), 1);
    EXPECT_TRUE(Elementos(documentos[0], "cfdi:Comprobante/cfdi:Emisor/cfdi:ExpedidoEn").isEmpty());
    // If ExpedidoEn were missing, value(0) would give an empty element, and the comparison would
    // fail instead of reading past the end of the list.
    EXPECT_EQ(Elementos(documentos[3], "cfdi:Comprobante/cfdi:Emisor/cfdi:ExpedidoEn").value(0).value("calle"), "Reforma");
}

// Checks the plain invoice first and then the same notes with ISR withheld. Concepts follow the
// order of the notes and their lines, so index 0 is Refresco of note 100 and index 3 is Tortillas
// of note 101.
TEST_F(CFDI32Test, ConceptosImpuestosYMetodoDePago)
{
    const QByteArray xml = Sellado(Peticion({100, 101}));
    const auto conceptos = Elementos(xml, "cfdi:Comprobante/cfdi:Conceptos/cfdi:Concepto");
    ASSERT_EQ(conceptos.size(), 4);
    EXPECT_EQ(conceptos[3].value("unidad"), "NA"); // the line had no unit
    EXPECT_EQ(conceptos[3].value("cantidad"), "1.5");
    EXPECT_EQ(conceptos[0].value("valorUnitario"), "15.5");
    const auto comprobante = Elementos(xml, "cfdi:Comprobante").value(0);
    EXPECT_EQ(comprobante.value("metodoDePago"), "01"); // "01-Efectivo"
    EXPECT_EQ(comprobante.value("subTotal"), "311");
    EXPECT_EQ(comprobante.value("total"), "355.96");
    EXPECT_EQ(comprobante.value("LugarExpedicion"), "Villahermosa, Tabasco");

    // Only ISR withheld: one entry, and the total without it.
    TPeticionCFDI32 p = Peticion({100, 101});
    p.Opciones.RetencionISR = true;
    p.Opciones.PorcentajeRetencionISR = QStringLiteral("10");
    // IVA withholding is not switched on here, so a percentage that is not a number must have no
    // effect on the invoice.
    p.Opciones.PorcentajeRetencionIVA = QStringLiteral("no es número");
    const QByteArray conISR = Sellado(p);
    const auto retenciones = Elementos(conISR, "cfdi:Comprobante/cfdi:Impuestos/cfdi:Retenciones/cfdi:Retencion");
    ASSERT_EQ(retenciones.size(), 1);
    EXPECT_EQ(retenciones[0].value("impuesto"), "ISR");
    // 10 percent of the 311 subtotal, which leaves 355.96 - 31.10 = 324.86 as the total.
    EXPECT_EQ(retenciones[0].value("importe"), "31.1");
    EXPECT_EQ(Elementos(conISR, "cfdi:Comprobante").value(0).value("total"), "324.86");
}

// The first concept carries the whole amount, 60 x 10 = 600, and the ones after it list the notes
// with quantity and amount 0. An entry such as "1000 por un total de $11.60, " takes 29
// characters, so the 35th brings a summary to 1015 and closes it. The other 25 notes go into a
// second summary, which makes three concepts.
TEST_F(CFDI32Test, LaGlobalDeSesentaNotasCierraSusResumenesPasadosMilCaracteres)
{
    QList<int> notas;
    for (int i = 0; i < 60; ++i) {
        Nota(1000 + i, 1, false, {{7, "Refresco", 11.6, 10, 1, 16, 1.6}});
        notas << 1000 + i;
    }
    TPeticionCFDI32 p = Peticion(notas);
    p.Opciones.Global = true;
    const QByteArray xml = Sellado(p);
    const auto conceptos = Elementos(xml, "cfdi:Comprobante/cfdi:Conceptos/cfdi:Concepto");
    ASSERT_GE(conceptos.size(), 3);
    EXPECT_EQ(conceptos[0].value("descripcion"), "Factura contiene las notas:");
    EXPECT_EQ(conceptos[0].value("importe"), "600");
    QString todas;
    for (int i = 1; i < conceptos.size(); ++i) {
        EXPECT_EQ(conceptos[i].value("cantidad"), "0");
        EXPECT_EQ(conceptos[i].value("importe"), "0");
        // Each summary but the last was closed once past 1000 characters (its ", " trimmed off).
        if (i + 1 < conceptos.size()) {
            EXPECT_GT(conceptos[i].value("descripcion").size() + 2, 1000) << i;
        }
        // The pieces are joined without their trimmed separator, so only the beginning, which lies
        // inside the first summary, is compared.
        todas += conceptos[i].value("descripcion");
    }
    EXPECT_TRUE(todas.startsWith("1000 por un total de $11.60, 1001 por un total de $11.60"));
}

TEST_F(CFDI32Test, LaFacturaTimbradaSeGuardaConLosNombresDe32)
{
    DialogScript script;
    TEmisionCFDI32 run(emision);
    // The checks below read the rows of a saved invoice, so any other result ends the test here.
    ASSERT_EQ(run.Emitir(Peticion({100, 101})), TResultadoEmision::Guardada);
    EXPECT_EQ(script.shownTexts(), QStringList());
    // There is one row per note, and both carry the total of the whole invoice, not that of their
    // own note.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI WHERE Folio = 42 AND Total = 355.96 AND Cliente = 1"), 2);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_KardexCFDI WHERE Folio = 42"), 4);
    // Unrounded amounts of the lines.
    EXPECT_DOUBLE_EQ(Valor("SELECT Importe FROM Tbl_App_KardexCFDI WHERE Descripcion = 'Tortillas'").toDouble(), 30.0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_saldos WHERE Factura = '42' AND ClienteFactura = '1'"), 2);
    const QString cfdi = Valor("SELECT CFDI FROM Tbl_App_CFDIs").toString();
    const QString uuid = Valor("SELECT UUID FROM Tbl_App_CFDIs").toString();
    // The stored text is the stamped document, so its TFD 1.0 is validated along with the invoice.
    // One document without errors gives a list with one empty string.
    EXPECT_EQ(oraculos.ErroresDeEsquema({cfdi.toUtf8()}, true), QStringList({QString()}));
    EXPECT_EQ(Valor("SELECT VersionTimbrado FROM Tbl_App_CFDIs").toString(), "3.2");
    // The row keeps the full text of the payment method, while the XML carries only its code "01".
    EXPECT_EQ(Valor("SELECT MetodoPago FROM Tbl_App_CFDIs").toString(), "01-Efectivo");
    EXPECT_EQ(Valor("SELECT LeyendaImpresa FROM Tbl_App_CFDIs").toString(), "Pago en una sola exhibición");
    EXPECT_EQ(Valor("SELECT SelloCFD FROM Tbl_App_CFDIs").toString(), ValorDelTimbre(cfdi, "sello"));
    // The stamp has its own chain: version, UUID, stamping time, the invoice's seal and SAT's
    // certificate number, enclosed in double bars.
    EXPECT_EQ(Valor("SELECT CadenaOriginalTimbre FROM Tbl_App_CFDIs").toString(),
              "||1.0|" + uuid + "|" + ValorDelTimbre(cfdi, "FechaTimbrado") + "|" + ValorDelTimbre(cfdi, "sello") + "|"
                  + ValorDelTimbre(cfdi, "noCertificadoSAT") + "||");
    // Only the type, the stamped XML and the total are filled in for TextoQR32. The expected text
    // ends with the last eight characters of the seal, not the whole of it.
    TFacturaAGuardar f;
    f.Tipo = TTipoCFDI::CFDI32;
    f.Timbrado = cfdi;
    f.Total = 355.96;
    EXPECT_EQ(TextoQR32("https://sat/default.aspx", f), "https://sat/default.aspx?&id=" + uuid
                                                            + "&re=EKU9003173C9&rr=MCI7306249Y1&tt=355.96&fe="
                                                            + ValorDelTimbre(cfdi, "sello").right(8));
    // The PDF name starts with series A and folio 42, while the QR image goes by the UUID alone.
    EXPECT_TRUE(QFile::exists(sesion.RutaServerArchivos + "XML/A42_" + uuid + ".pdf"));
    EXPECT_TRUE(QFile::exists(sesion.RutaServerArchivos + "CBBs/" + uuid + ".bmp"));
    // No note may stay marked as being invoiced once the run is over.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 0);
}

// Mail goes to a local port where the connection fails. That costs one message, but the result is
// still Guardada and the invoice row stays.
TEST_F(CFDI32Test, UnCorreoQueNoSaleDiceEnvioDeCorreoFallido)
{
    zant::test::ClosedLoopbackPort cerrado;
    sesion.ConfCorreoAut = "1";
    sesion.ConfUsarTLS = "0";
    sesion.ConfMensajeSiempre = "0";
    sesion.ConfCuenta = "facturas@example.com";
    sesion.ConfSMTPServer = "127.0.0.1";
    sesion.ConfSMTPPuerto = QString::number(cerrado.port());
    DialogScript script;
    script.expectMessage(QStringLiteral("Envío de correo fallido!"));
    TEmisionCFDI32 run(emision);
    EXPECT_EQ(run.Emitir(Peticion({100})), TResultadoEmision::Guardada);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), 1);
}

// The run throws after it has taken its number, so the counter stays at 42, unlike a rejected
// stamping, which returns it to 41. The marks are cleared all the same and no balance row is
// written.
TEST_F(CFDI32Test, UnCertificadoSinSusMarcasDejaElNumeroTomado)
{
    // A certificate so large that its PEM text outgrows what is read of it: no end marker.
    QTemporaryDir carpeta;
    const QString ruta = zant::test::CertificadoGrande(carpeta.filePath("grande.cer"));
    Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :valor WHERE Id = :id", {{"id", AjusteCerrac}, {"valor", ruta}});
    TEmisionCFDI32 run(emision);
    try {
        run.Emitir(Peticion({100}));
        // Reached only when Emitir does not throw; without it the test would go on as if the error
        // had come.
        ADD_FAILURE() << "se hizo la factura";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "No se tuvo cadena de fin de certificado");
    }
    EXPECT_EQ(Contar("SELECT FacturaConsecutivo FROM tbl_app_consecutivos"), 42);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI"), 0);
}

TEST_F(CFDI32Test, UnTimbradoRechazadoDevuelveElNumeroYNoGuardaNada)
{
    fake.rechazar("302", "Sello mal formado");
    DialogScript script;
    // Both messages are awaited without a text, and their wording and order are compared after the
    // run. The provider's code 302 appears in neither.
    script.expectMessage();
    script.expectMessage();
    TEmisionCFDI32 run(emision);
    EXPECT_EQ(run.Emitir(Peticion({100})), TResultadoEmision::Ninguna);
    EXPECT_EQ(script.shownTexts(), QStringList({"Error!!!Sello mal formado - ", "Problema con XML Timbrado: "}));
    EXPECT_EQ(Contar("SELECT FacturaConsecutivo FROM tbl_app_consecutivos"), 41);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 0);
}

// The provider stamps the document but its answer is lost. The run reports the transport failure,
// then obtains the stamp already made and saves the invoice with it.
TEST_F(CFDI32Test, UnTimbreCuyaRespuestaSePerdioSePideYSeGuarda)
{
    fake.setModo(zant::test::FakeTimbrado::Modo::TimbrarYPerder);
    DialogScript script;
    script.expectMessage(); // the transport's failure
    TEmisionCFDI32 run(emision);
    EXPECT_EQ(run.Emitir(Peticion({100})), TResultadoEmision::Guardada);
    EXPECT_EQ(script.pending(), 0);
    // One stamp issued, and its UUID in the row, show that the document was recovered and not
    // stamped a second time.
    ASSERT_EQ(fake.emitidos().size(), 1);
    EXPECT_EQ(Valor("SELECT UUID FROM Tbl_App_CFDIs").toString(), fake.emitidos().first().uuid);
    EXPECT_EQ(Contar("SELECT FacturaConsecutivo FROM tbl_app_consecutivos"), 42);
}
