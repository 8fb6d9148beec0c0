// The Carta Porte tab: its note list, its add button, and "Generar Carta Porte" as a CFDI 4.0
// invoice with the tab's differences, against the loopback provider.
#include "support/OraculosSAT.h"
#include "TimbradoFixture.h"

#include "invoicing/cfdi/ContenidoCFDI40.h"
#include "invoicing/screen/Facturacion.h"
#include "invoicing/screen/TabCartaPorte.h"
#include "platform/report/Report.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace zant::invoicing;
using zant::test::Control;
using zant::test::DialogScript;

namespace {

// Drives the real screen through its widgets for the tab tests, and calls ContenidoCFDI40 directly
// with Entrada for the differences in content, where no database row is needed.
class CartaPorteTest : public zant::test::TimbradoFixture
{
protected:
    void SetUp() override
    {
        TimbradoFixture::SetUp();
        if (IsSkipped())
            return;
        Nota(1, 1, false, {{7, "Refresco", 17.98, 15.5, 2, 16, 4.96}});
        // Note 2 is on credit with client 0, which the list shows as "Público en General".
        Nota(2, 0, true, {{8, "Botana", 116, 100, 1, 16, 16}});
        // Note 2 already belongs to invoice 7, yet the first test expects it in the list, so being
        // invoiced does not hide a note there. The update comes before the screen is built so that
        // the screen finds it in place.
        Ejecutar("UPDATE tbl_app_saldos SET Factura = '7' WHERE Id = 2");
        pantalla = new TFrmFacturacion;
        // Instead of displaying the report, this records its "Global" variable and counts the
        // calls, which lets a test tell that exactly one was shown.
        pantalla->Emision().Mostrar = [this](zant::report::Report& r) {
            global = r.variable(QStringLiteral("Global")).toString();
            ++mostradas;
        };
        pantalla->show();
        Control<QTabWidget>(*pantalla, "PageControl1")->setCurrentIndex(3);
    }
    void TearDown() override
    {
        // The screen goes before the base fixture is torn down. After a skipped SetUp the pointer
        // is still null, and deleting null does nothing.
        delete pantalla;
        TimbradoFixture::TearDown();
    }

    QStringList Textos(const char* lista)
    {
        QStringList t;
        auto* l = Control<QListWidget>(*pantalla, lista);
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text();
        return t;
    }

    static TEntradaCFDI40 Entrada(const TRenglonNota& renglon, bool global)
    {
        TEntradaCFDI40 e;
        e.Notas = {TNotaAFacturar{1, "01-Efectivo", "", 100, 0, 0, 0, 16, "", false, {renglon}}};
        e.Emisor = {"EKU9003173C9", "ESCUELA KEMPER URGATE", "601 General", "86000", ""};
        e.Receptor = {"MCI7306249Y1", "MUNICIPIO", "54700", "603 Personas"};
        e.Opciones.CartaPorte = true;
        e.Opciones.Global = global;
        // Set for both kinds of invoice, so the global case can show that it has no effect there.
        e.Opciones.DesglosarProductos = true;
        e.Opciones.UsoCFDI = "G03";
        return e;
    }

    TFrmFacturacion* pantalla = nullptr;
    // This starting text tells a report that was never shown from one whose "Global" variable is
    // empty.
    QString global = "sin mostrar";
    int mostradas = 0;
};

} // namespace

TEST_F(CartaPorteTest, LaListaMuestraLasNotasDelMesYAgregaLasSuyasConSusIds)
{
    EXPECT_EQ(Textos("ChkNotasPorte"), QStringList({"Nota: 2 - Credito Público en General Importe: $116.00",
                                                    "Nota: 1 - Contado Cliente No. 1 Importe: $35.96"}));
    // The list runs from the higher note number down, so row 1 is note 1, with 17.98 x 2 = 35.96.
    Control<QListWidget>(*pantalla, "ChkNotasPorte")->item(1)->setCheckState(Qt::Checked);
    Control<QPushButton>(*pantalla, "BitBtn3")->click();
    EXPECT_EQ(Textos("LstNotas"), QStringList({"Nota: 1 - Contado Cliente No. 1 Importe: $35.96"}));
    pantalla->CargarClienteDeFactura(1);

    DialogScript script;
    Control<QPushButton>(*pantalla, "Button32")->click();
    EXPECT_EQ(script.shownTexts(), QStringList());
    EXPECT_EQ(mostradas, 1);
    EXPECT_EQ(global, QString());
    EXPECT_EQ(Valor("SELECT Factura FROM tbl_app_saldos WHERE Id = 1").toString(), "42");
    // The columns are filled differently from a 3.2 invoice: MetodoPago holds the PUE text and
    // LeyendaImpresa the code "01", where 3.2 stores "01-Efectivo" and the one-payment legend.
    EXPECT_EQ(Valor("SELECT MetodoPago FROM Tbl_App_CFDIs").toString(), "PUE - Pago en una sola exhibición");
    EXPECT_EQ(Valor("SELECT LeyendaImpresa FROM Tbl_App_CFDIs").toString(), "01");
    EXPECT_EQ(Valor("SELECT COALESCE(RegimenReceptor, '') FROM Tbl_App_CFDIs").toString(), "");
    const auto comprobante = zant::test::Elementos(Valor("SELECT CFDI FROM Tbl_App_CFDIs").toByteArray(), "cfdi:Comprobante");
    EXPECT_EQ(comprobante.value(0).value("CondicionesDePago"), "Contado");
    // The invoiced note leaves the list: a second press has nothing to invoice.
    EXPECT_EQ(Textos("LstNotas"), QStringList());
}

// Nothing was added to LstNotas, so the button must stop at its message before taking a number:
// the counter stays at 41.
TEST_F(CartaPorteTest, SinNotasSeAvisaYElNumeroNoCambia)
{
    DialogScript script;
    script.expectMessage("Por favor selecciona las notas a incluir en la factura, gracias");
    Control<QPushButton>(*pantalla, "Button32")->click();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(Contar("SELECT FacturaConsecutivo FROM tbl_app_consecutivos"), 41);
}

TEST_F(CartaPorteTest, LasDiferenciasDelContenido)
{
    // IEPS of 1.5 per unit read as a percentage: "Tasa" 0.015000, in no slot of the summary.
    TRenglonNota ieps{"7", "Cigarros", 0, 100, 2, 16, 32.48, 1.5, 3, 0, 0, "H87", "", "", 1, false, ""};
    const TFacturaCFDI40 f = ContenidoCFDI40(Entrada(ieps, false));
    // value(0) returns a temporary concept; binding its member to a const reference keeps that
    // temporary alive to the end of the test.
    const auto& traslados = f.Conceptos.value(0).Traslados;
    ASSERT_EQ(traslados.size(), 2);
    EXPECT_EQ(traslados[1].TipoFactor, "Tasa");
    EXPECT_EQ(traslados[1].TasaOCuota, "0.015000");
    // 003 is SAT's code for IEPS, which must appear on the concept but not in the summary.
    for (const TImpuestoCFDI& t : f.TrasladosResumen)
        EXPECT_NE(t.Impuesto, "003");

    // The ISR base takes the IEPS.
    TEntradaCFDI40 conISR = Entrada(ieps, false);
    conISR.Opciones.RetencionISR = true;
    conISR.Opciones.PorcentajeRetencionISR = "10";
    // 100 x 2 = 200 plus 3 of IEPS gives 203.00. The line's IVA rests on the same base: 203 x 0.16
    // = 32.48.
    EXPECT_EQ(ContenidoCFDI40(conISR).Conceptos.value(0).Retenciones.value(0).Base, "203.00");

    // A zero-rated line of a global invoice: no zero-rate entry, but the summary is there.
    TRenglonNota tasaCero{"9", "Tortillas", 20, 20, 1, 0, 0, 0, 0, 0, 0, "KGM", "", "", 0, true, ""};
    const TFacturaCFDI40 g = ContenidoCFDI40(Entrada(tasaCero, true));
    // Stops the test before index 0 is read if there is no concept.
    ASSERT_EQ(g.Conceptos.size(), 1);
    EXPECT_EQ(g.Conceptos[0].Descripcion, "Venta"); // per note, "Desglosar Productos" not read
    EXPECT_TRUE(g.Conceptos[0].Traslados.isEmpty());
    EXPECT_TRUE(g.TrasladosResumen.isEmpty());
    // The flag must be set even though the list of summary taxes is empty, so it cannot be derived
    // from that list.
    EXPECT_TRUE(g.ConImpuestos);
}
