// Remote invoicing against the loopback service: the request built from the notes, the rows the
// reply leaves, the mails, and what a refusal, a fault or an unreadable number leave behind.
#include "TimbradoFixture.h"

#include "core/Sesion.h"
#include "invoicing/remote/FacturacionRemota.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "platform/report/Report.h"
#include "support/DialogScript.h"
#include "support/FakeConexionRemota.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

using namespace zant::invoicing;
using zant::test::DialogScript;
using zant::test::FakeConexionRemota;

namespace {

// Remote invoicing over two notes of three lines each, both for customer 1. The tests share
// emision with TFacturacionRemota, so its print hook and its recovery can be checked after a
// request.
class FacturacionRemotaTest : public zant::test::TimbradoFixture
{
protected:
    void SetUp() override
    {
        TimbradoFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(remoto.start());
        // 3 is the remote mode; the local stamping is not what these tests run.
        sesion.ConfTipoFactura = 3;
        sesion.Configuracion->GuardarConf(QString::fromLatin1(AjusteUrlConexionRemota), remoto.url(), TTipoConfiguracion::ZTGlobal);
        // The password goes through SecretoProtegido before it is stored, while the user and the
        // account are stored as they are.
        for (const auto& [id, valor] : {std::pair{int(AjusteRfcrac), remoto.usuario}, std::pair{int(AjusteCuentarac), remoto.cuenta},
                                        std::pair{int(AjustePasswordrac), SecretoProtegido(remoto.password)}})
            Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :valor WHERE Id = :id", {{"id", id}, {"valor", valor}});
        ConexionRemotaPorOmision().caBundlePath = zant::test::TestCertificates::instance().caPath();
        // The client gives up after 3000 ms, less than the 4500 ms set below, so a reply held back
        // for that delay comes too late.
        ConexionRemotaPorOmision().totalTimeoutMs = 3000;
        remoto.demoraMs = 4500;
        // Each line reads code, description, price with tax, price without, quantity, rate and
        // tax. For Refresco 15.5 x 1.16 = 17.98, and 2 x 15.5 x 0.16 = 4.96. Tortillas has rate 0
        // and a fractional quantity.
        Nota(100, 1, false, {{7, "Refresco", 17.98, 15.5, 2, 16, 4.96}, {8, "Botana", 116, 100, 1, 16, 16},
                             {9, "Tortillas", 20, 20, 1.5, 0, 0}});
        // The same product comes twice with equal figures; both lines must reach the request,
        // which would have five concepts instead of six if they were merged.
        Nota(101, 1, false, {{8, "Botana", 58, 50, 3, 16, 24}, {7, "Refresco", 17.98, 15.5, 1, 16, 2.48},
                             {7, "Refresco", 17.98, 15.5, 1, 16, 2.48}});
        // Code 9 is left out so that one line keeps an empty unit, the case checked in the first
        // test.
        Ejecutar("UPDATE tbl_app_kardex SET Unidad = 'Pieza' WHERE Codigo <> 9");
        // Counts the reports instead of showing them, so no viewer opens and a test can tell how
        // often one was asked for.
        emision.Mostrar = [this](zant::report::Report&) { ++mostradas; };
    }

    // The date is fixed so that the stored FechaFactura can be compared with it; a test that needs
    // other options changes the returned copy.
    TPeticionRemota Peticion(const QList<int>& notas = {100, 101})
    {
        TPeticionRemota p;
        p.Notas = notas;
        p.Cliente = 1;
        p.FechaFac = QDate(2026, 12, 17);
        return p;
    }

    // A new TFacturacionRemota for each request: what carries over between two calls is in the
    // databases, the service and emision.
    TResultadoRemoto Facturar(const TPeticionRemota& p)
    {
        TFacturacionRemota remota(emision);
        return remota.FacElectronica(p);
    }

    FakeConexionRemota remoto;
    TEmisionCFDI40 emision;
    int mostradas = 0;
};

} // namespace

TEST_F(FacturacionRemotaTest, DosNotasDeTresRenglonesDanSeisConceptosYSeGuardan)
{
    DialogScript script;
    // The expected message is given before the call, because the dialog comes up while
    // FacElectronica is still running.
    script.expectMessage("Factura enviada correctamente al correo: cliente@example.com");
    ASSERT_EQ(Facturar(Peticion()), TResultadoRemoto::Guardada);
    const auto comprobante = remoto.ultimoComprobante();
    const auto conceptos = comprobante.child("Conceptos")->children;
    // An assertion, not an expectation: the lines below index the list and must not run on a
    // shorter one.
    ASSERT_EQ(conceptos.size(), 6);
    EXPECT_EQ(conceptos[2].childText("unidad"), "Pza."); // an empty unit
    // Quantities and unit prices travel with four decimals and amounts with two: 2.0000 x 15.5000
    // = 31.00.
    EXPECT_EQ(conceptos[0].childText("cantidad"), "2.0000");
    EXPECT_EQ(conceptos[0].childText("valorUnitario"), "15.5000");
    EXPECT_EQ(conceptos[0].childText("importe"), "31.00");
    // The exchange rate date is a constant of the request and does not follow FechaFac, which is
    // 2026-12-17 here.
    EXPECT_EQ(comprobante.childText("FechaTipoCambio"), "2014-12-04");
    EXPECT_EQ(comprobante.child("Receptor")->childText("pais"), "México");
    EXPECT_EQ(comprobante.child("Receptor")->child("referencia")->text, "");

    // Folio is stored as text, hence the cast before it is used as a number.
    const int folio = Contar("SELECT CAST(Folio AS INTEGER) FROM Tbl_App_CFDIs");
    EXPECT_GT(folio, 100);
    // One balance row for each note under the same folio, and the next check wants the same Total
    // in both.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI WHERE Folio = :f", {{"f", folio}}), 2);
    EXPECT_EQ(Contar("SELECT COUNT(DISTINCT Total) FROM Tbl_App_SaldosCFDI"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_KardexCFDI WHERE Folio = :f", {{"f", folio}}), 6);
    // The "Pza." put in the request for an empty unit is not written back; the stored row keeps
    // the empty text.
    EXPECT_EQ(Valor("SELECT Unidad FROM Tbl_App_KardexCFDI WHERE Descripcion = 'Tortillas'").toString(), "");
    // The pattern ends in a space and a wildcard because a time of day follows the date.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_saldos WHERE Factura = :f AND FechaFactura LIKE '2026-12-17 %'",
                     {{"f", QString::number(folio)}}),
              2);
    EXPECT_EQ(Valor("SELECT VersionTimbrado FROM Tbl_App_CFDIs").toString(), "3.2");
    EXPECT_EQ(Valor("SELECT CondicionesDePago FROM Tbl_App_CFDIs").toString(), "Contado");
    EXPECT_EQ(remoto.correos().size(), 1); // Correo2 is empty
    EXPECT_EQ(mostradas, 1);
    // The claims on the two notes are gone once the invoice is stored.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 0);
}

// Looks at the request SolicitudRemota builds and its sums, without sending it: first one global
// concept with no tax breakdown, then the same request with IVA broken down.
TEST_F(FacturacionRemotaTest, GlobalSinDesgloseYRetenciones)
{
    TPeticionRemota p = Peticion();
    p.Opciones.Global = true;
    p.Opciones.NoDesglosarIVA = true;
    p.Opciones.RetencionIVA = true;
    p.Opciones.PorcentajeRetencionIVA = QStringLiteral("10.6667");
    p.Opciones.RetencionISR = true;
    p.Opciones.PorcentajeRetencionISR = QStringLiteral("10");
    const TSolicitudRemota s = SolicitudRemota(p);
    ASSERT_EQ(s.Comprobante.Conceptos->size(), 1);
    EXPECT_EQ(s.Comprobante.Conceptos->at(0).descripcion, "Factura contiene las notas: 100, 101");
    // Without the breakdown the IVA entry is still there, with an amount of 0.
    EXPECT_EQ(s.Comprobante.Impuestos->Traslados->at(0).Importe, "0");
    const auto& retenciones = *s.Comprobante.Impuestos->Retenciones;
    // The order matters to the checks below: IVA first, then ISR.
    ASSERT_EQ(retenciones.size(), 2);
    EXPECT_EQ(retenciones[0].Impuesto, "IVA");
    EXPECT_EQ(retenciones[1].Impuesto, "ISR");
    EXPECT_EQ(retenciones[1].Importe, zant::invoicing::DecimalR(s.Sumas.ISRRetenido));

    // With IVA: both retentions counted off the total.
    p.Opciones.NoDesglosarIVA = false;
    const TSolicitudRemota conIVA = SolicitudRemota(p);
    const TSumas32& m = conIVA.Sumas;
    EXPECT_GT(m.IVARetenido, 0);
    // The retentions are subtracted while the other taxes are added, so a retention counted with
    // the wrong sign shows up here.
    EXPECT_DOUBLE_EQ(m.Total, m.Subtotal + m.IEPS + m.ISH + m.IVA - m.IVARetenido - m.ISRRetenido);
    EXPECT_EQ(*conIVA.Comprobante.total, zant::invoicing::DecimalR(m.Total));
}

// A refusal and a SOAP fault in turn, with the same two notes. The second attempt gets as far as
// the service, so the first one must have given up its claims on them.
TEST_F(FacturacionRemotaTest, UnRechazoOUnaFallaNoGuardanNada)
{
    remoto.rechazar("RFC inválido", "El receptor no existe");
    {
        DialogScript script;
        script.expectMessage("Creación de la factura fallida Error: RFC inválido, por favor intente de nuevo, gracias. Mas "
                             "Detalles: El receptor no existe");
        EXPECT_EQ(Facturar(Peticion()), TResultadoRemoto::Rechazada);
    }
    remoto.setModo(FakeConexionRemota::Modo::Fallo);
    {
        DialogScript script;
        script.expectMessage("SoapFault Error generado en el proceso de enviado de factura a FEL. Mensaje: Servicio no disponible");
        EXPECT_EQ(Facturar(Peticion()), TResultadoRemoto::Fallida);
    }
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_SaldosCFDI"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 0);
    // '0' in Factura marks a note that is not invoiced, so this finds any note left with a number.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_saldos WHERE Factura <> '0'"), 0);
}

// The service did issue an invoice but its number can't be read: the reply is kept as pending
// instead of being dropped or stored.
TEST_F(FacturacionRemotaTest, UnFolioQueNoEsNumeroDejaLaRespuestaPendiente)
{
    remoto.setModo(FakeConexionRemota::Modo::FolioNoEntero);
    DialogScript script;
    script.expectMessageContaining("folio no válido");
    EXPECT_EQ(Facturar(Peticion()), TResultadoRemoto::Pendiente);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), 0);
    // Asserted because first() below needs a non-empty list.
    ASSERT_EQ(PendientesDelEquipo(EquipoActual()).size(), 1);
    EXPECT_EQ(PendientesDelEquipo(EquipoActual()).first().Timbrado, remoto.generados().first());
    // The notes stay claimed, and the next activation does not store it under a made-up number.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 2);
    EXPECT_EQ(emision.Recuperar(), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 2);
}
