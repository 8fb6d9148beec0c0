// The invoice preview: the scratch rows of each mode under this workstation, and the screen's
// action that shows them and leaves the QR picture to later printouts.
#include "TimbradoFixture.h"

#include "core/EstacionDeTrabajo.h"
#include "invoicing/screen/Facturacion.h"
#include "invoicing/screen/PrevisualizacionFactura.h"
#include "platform/report/Report.h"
#include "platform/text/Refusal.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zant::invoicing;
using zant::test::Control;
using zant::test::DialogScript;

namespace {

// Both notes belong to customer 1 and hold three lines between them, one with negative amounts.
// The row counts and totals expected in the tests follow from these figures.
class PrevisualizacionTest : public zant::test::TimbradoFixture
{
protected:
    void SetUp() override
    {
        TimbradoFixture::SetUp();
        if (IsSkipped())
            return;
        // The first note has a discount line.
        Nota(100, 1, false, {{7, "Refresco", 17.98, 15.5, 2, 16, 4.96}, {8, "Descuento", -5.8, -5, 1, 16, -0.8}});
        // With this note the totals are 126 before tax and 146.16 with it: 2 × 17.98 - 5.80 =
        // 30.16 for note 100, plus 116.
        Nota(101, 1, false, {{8, "Botana", 116, 100, 1, 16, 16}});
    }

    // Asks for both notes as till "caja-1". The tests change only the field they are about.
    TPeticionPrevia Peticion(TModoFactura modo = TModoFactura::CFDI40)
    {
        TPeticionPrevia p;
        p.Notas = {100, 101};
        p.Cliente = 1;
        p.Opciones.UsoCFDI = QStringLiteral("G03 Gastos en general.");
        p.Modo = modo;
        p.Equipo = QStringLiteral("caja-1");
        return p;
    }
};

} // namespace

TEST_F(PrevisualizacionTest, CadaModoEscribeSusRenglonesConLosTotalesDeTodasLasNotas)
{
    struct TCaso
    {
        TModoFactura modo;
        bool global;
        int cabeceras;
        int lineas;
    };
    // The last two numbers are header rows and line rows. Three lines means the notes' own lines,
    // discount included; a global CFDI 4.0 or 3.2 preview has two, matching the two notes, and a
    // global remote one has a single line.
    for (const TCaso& c : {TCaso{TModoFactura::CFDI40, false, 2, 3}, TCaso{TModoFactura::CFDI40, true, 1, 2},
                           TCaso{TModoFactura::Remota, false, 1, 3}, TCaso{TModoFactura::Remota, true, 1, 1},
                           TCaso{TModoFactura::CFDI32, false, 2, 3}, TCaso{TModoFactura::CFDI32, true, 1, 2}}) {
        // Names the failing case in the output: the last digit is 1 for a global invoice, and the
        // digits before it are the mode.
        SCOPED_TRACE(int(c.modo) * 10 + c.global);
        TPeticionPrevia p = Peticion(c.modo);
        p.Opciones.Global = c.global;
        // Nothing is deleted between cases, so the counts also prove that each preview replaces
        // the one before it.
        EscribirPrevisualizacion(p);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_PRE_saldosCFDI WHERE Equipo = 'caja-1'"), c.cabeceras);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_PRE_kardexCFDI WHERE Equipo = 'caja-1'"), c.lineas);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_PRE_CFDIs WHERE Equipo = 'caja-1'"), 1);
        // The discount line lowers the subtotal: 31 - 5 + 100.
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_PRE_saldosCFDI WHERE Subtotal = 126 AND Total = 146.16"), c.cabeceras);
    }
    // Relies on a CFDI32 case being last in the list: the rows read here are the ones it left. The
    // request did carry a use, so the empty value comes from the mode.
    EXPECT_EQ(Valor("SELECT UsoCFDI FROM Tbl_App_PRE_CFDIs").toString(), QString()); // 3.2 keeps no use
}

TEST_F(PrevisualizacionTest, UnaSegundaPrevisualizacionReemplazaSoloLaDeSuCaja)
{
    TPeticionPrevia otra = Peticion();
    // The other till writes first, so the two later previews of caja-1 both have a chance to
    // damage its rows.
    otra.Equipo = QStringLiteral("caja-2");
    EscribirPrevisualizacion(otra);
    EscribirPrevisualizacion(Peticion());
    TPeticionPrevia segunda = Peticion();
    // One note instead of two, so a single header shows the earlier rows were replaced and not
    // added to.
    segunda.Notas = {101};
    EscribirPrevisualizacion(segunda);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_PRE_saldosCFDI WHERE Equipo = 'caja-1'"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_PRE_saldosCFDI WHERE Equipo = 'caja-2'"), 2);

    TPeticionPrevia vacia = Peticion();
    vacia.Notas = {999};
    EXPECT_THROW(EscribirPrevisualizacion(vacia), zant::text::Refusal);
    // The refused preview still removed the till's earlier rows, so an old preview can't be taken
    // for the one that failed.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_PRE_kardexCFDI WHERE Equipo = 'caja-1'"), 0);
}

TEST_F(PrevisualizacionTest, LaPantallaMuestraLaVistaPreviaYLaFacturaSiguienteLlevaSuQR)
{
    auto* pantalla = new TFrmFacturacion;
    int mostradas = 0;
    QByteArray qr;
    // The same callback serves the preview and the issued invoice, and `qr` is overwritten each
    // time, so it holds the picture of the latest report.
    pantalla->Emision().Mostrar = [&](zant::report::Report& r) {
        ++mostradas;
        qr = r.variable(QStringLiteral("CBB")).toByteArray();
    };
    pantalla->show();
    pantalla->FacturarNota(100, 1);
    DialogScript script;
    Control<QPushButton>(*pantalla, "BtnPrevisualizar")->click();
    EXPECT_EQ(mostradas, 1);
    EXPECT_TRUE(qr.isEmpty());
    // The flag has to be down again before Button1 is pressed, since that click must issue an
    // invoice and not show another preview.
    EXPECT_FALSE(pantalla->Previsualizar);
    // The screen files its rows under this workstation's name, where the other tests pass a till
    // name by hand. One note gives one header.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM tbl_app_PRE_saldosCFDI WHERE Equipo = :e", {{"e", zant::core::EstacionDeTrabajo()}}), 1);
    Control<QPushButton>(*pantalla, "Button1")->click();
    EXPECT_EQ(mostradas, 2);
    EXPECT_FALSE(qr.isEmpty()); // the issued invoice's printout has its QR picture
    // One in total: the preview stored no invoice.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), 1);
    delete pantalla;
}
