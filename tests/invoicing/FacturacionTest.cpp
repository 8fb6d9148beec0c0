// The invoicing screen driven as a user drives it: collecting notes, the customer, the filters,
// the invoices list and "Generar Factura" against the loopback provider.
#include "TimbradoFixture.h"

#include "core/Sesion.h"
#include "customers/EntregaDeClientes.h"
#include "invoicing/RegistroFacturacion.h"
#include "sales/FacturacionDeVenta.h"
#include "invoicing/screen/ComplementoINE.h"
#include "invoicing/screen/Facturacion.h"
#include "invoicing/stamping/AjustesFacturacion.h"
#include "support/Control.h"
#include "support/DialogScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace zant::invoicing;
using zant::test::Control;
using zant::test::DialogScript;

namespace {

// Drives the real screen over three notes: 1 is a cash sale to customer 1, 2 is on credit to
// customer 2 and 3 has no customer. Between them they cover the customer, credit and no-customer
// cases of the tests below.
class FacturacionTest : public zant::test::TimbradoFixture
{
protected:
    void SetUp() override
    {
        TimbradoFixture::SetUp();
        if (IsSkipped())
            return;
        Nota(1, 1, false, {{7, "Refresco", 17.98, 15.5, 2, 16, 4.96}});
        Nota(2, 2, true, {{8, "Botana", 116, 100, 1, 16, 16}});
        Nota(3, 0, false, {{8, "Botana", 116, 100, 1, 16, 16}});
        // The screen is made after the notes are stored, so that its activation finds them to
        // list.
        pantalla = std::make_unique<TFrmFacturacion>();
        // An empty hook, so that a generated invoice opens no report window during the test.
        pantalla->Emision().Mostrar = [](zant::report::Report&) {};
        pantalla->show();
        pantalla->FormActivate();
    }
    void TearDown() override
    {
        // The screen goes before the base's TearDown, while the session and the connections it
        // works on still exist.
        pantalla.reset();
        TimbradoFixture::TearDown();
    }

    // The item texts from top to bottom; the tests compare whole lists, so order and count are
    // checked along with the words.
    QStringList Textos(const char* lista)
    {
        QStringList textos;
        auto* l = Control<QListWidget>(*pantalla, lista);
        for (int i = 0; i < l->count(); ++i)
            textos << l->item(i)->text();
        return textos;
    }
    // Ticks just the notes with these Ids and presses "Agregar a notas a facturar".
    void Agregar(const QList<int>& notas)
    {
        auto* l = Control<QListWidget>(*pantalla, "ChkNotas");
        for (int i = 0; i < l->count(); ++i) {
            bool marcar = false;
            // The space after the number keeps note 1 from also matching note 10.
            for (int nota : notas)
                marcar |= l->item(i)->text().startsWith(QStringLiteral("Nota: %1 ").arg(nota));
            // The other notes are unticked too, so ticks left by an earlier call don't add their
            // notes again.
            l->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
        }
        Control<QPushButton>(*pantalla, "BtnAgregar")->click();
    }

    std::unique_ptr<TFrmFacturacion> pantalla;
};

} // namespace

TEST_F(FacturacionTest, LaVentaFacturadaListaSuNotaYSuCliente)
{
    DialogScript script;
    // Note and customer are both number 2 here. The call must fill the list, the customer, the use
    // of the CFDI and the payment terms by itself, with no dialog.
    pantalla->FacturarNota(2, 2);
    EXPECT_EQ(Textos("LstNotas"), QStringList{"Nota: 2 - Credito Cliente No. 2 Importe: $116.00"});
    EXPECT_EQ(Control<QLineEdit>(*pantalla, "txtnocliente")->text(), "2");
    EXPECT_EQ(Control<QLabel>(*pantalla, "lblnombre")->text(), "Otro");
    EXPECT_EQ(Control<QComboBox>(*pantalla, "CmbUsoCFDI")->currentText(), "G03 Gastos en general.");
    EXPECT_EQ(Control<QComboBox>(*pantalla, "CmbCondiciones")->currentText(), "Crédito");
    EXPECT_EQ(script.shownTexts(), QStringList());
}

TEST_F(FacturacionTest, UnaNotaRepetidaSeAvisaYElClienteBloqueadoRechazaOtro)
{
    // With this setting at "1" the first note's customer is fixed: its box is disabled and a note
    // of another customer is refused.
    sesion.Configuracion->ConfFacturacion33->SetDat(2, "1");
    DialogScript script;
    Agregar({1});
    EXPECT_FALSE(Control<QLineEdit>(*pantalla, "txtnocliente")->isEnabled());
    // The message is scripted before the click that raises it, since the click returns after the
    // dialog is answered.
    script.expectMessage(QStringLiteral("Ya existe la nota en el listado de notas a factura, gracias!"));
    Agregar({1});
    script.expectMessageContaining("La nota 2 es de otro cliente");
    Agregar({2});
    // Neither the repeated note nor the one of customer 2 was added, so note 1 is still alone.
    EXPECT_EQ(Textos("LstNotas").size(), 1);
    EXPECT_EQ(Control<QLineEdit>(*pantalla, "txtnocliente")->text(), "1");
    // A note without customer unlocks the box.
    Agregar({3});
    EXPECT_TRUE(Control<QLineEdit>(*pantalla, "txtnocliente")->isEnabled());
    // Nothing pending means that both scripted refusals did appear.
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(FacturacionTest, SinCondicionMarcadaElFiltroNoQuitaNotas)
{
    // With no condition ticked the filter must leave the three notes, not an empty list; once
    // credit is ticked, note 2 alone remains.
    Control<QPushButton>(*pantalla, "BtnFiltrarNotas")->click();
    EXPECT_EQ(Textos("ChkNotas").size(), 3);
    Control<QCheckBox>(*pantalla, "ChkCredito")->setChecked(true);
    Control<QPushButton>(*pantalla, "BtnFiltrarNotas")->click();
    EXPECT_EQ(Textos("ChkNotas"), QStringList{"Nota: 2 - Credito Cliente No. 2 Importe: $116.00"});
}

TEST_F(FacturacionTest, GenerarFacturaTimbraLasNotasYLasListaEnUnaEntrada)
{
    // The notes are of different customers, which this test's settings allow; the customer to
    // invoice is then typed by hand.
    Agregar({1, 2, 3});
    Control<QLineEdit>(*pantalla, "txtnocliente")->setText("1");
    // The lookup is called directly once the number is in the box, so the customer's data is
    // loaded before the invoice is generated.
    pantalla->BuscaCliente();
    DialogScript script;
    Control<QPushButton>(*pantalla, "Button1")->click();
    EXPECT_EQ(script.shownTexts(), QStringList());
    EXPECT_TRUE(Textos("LstNotas").isEmpty());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), 1);
    const QStringList facturas = Textos("LstFacturas");
    ASSERT_EQ(facturas.size(), 1);
    // The counter starts at 41, so the first invoice takes 41 + 1 = 42. The space after it rules
    // out longer numbers such as 420.
    EXPECT_TRUE(facturas.first().startsWith("Factura: 42 ")) << facturas.first().toStdString();
    // Three notes in one invoice give one entry, not three.
    EXPECT_TRUE(facturas.first().endsWith(" que contiene las notas: 1, 2, 3")) << facturas.first().toStdString();
    EXPECT_TRUE(Textos("ChkNotas").isEmpty());
    // The flag must be down again after the run, and the test with the wrong key checks the same
    // on failure.
    EXPECT_FALSE(pantalla->Facturando);
}

TEST_F(FacturacionTest, UnaLlaveQueNoAbreTambienDejaLaPantallaLimpia)
{
    // Stored in the same protected form as the right password, so the setting can be read and it
    // is the private key that fails to open.
    Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = :valor WHERE Id = :id",
             {{"id", AjusteKeyClave}, {"valor", SecretoProtegido("otra clave")}});
    TFrmComplementoINE ine;
    FrmComplementoINE = &ine;
    // The global pointer is set to a local form. The guard is declared after that form, so it
    // clears the pointer before the form is destroyed, on an early return as well.
    const auto sinINE = qScopeGuard([] { FrmComplementoINE = nullptr; });
    Control<QComboBox>(ine, "CmbPRoceso")->setCurrentIndex(0);
    Control<QComboBox>(ine, "CmbComite")->setCurrentIndex(0);
    Control<QLineEdit>(ine, "TxtContaNacional")->setText("123456");
    Agregar({1});
    Control<QLineEdit>(*pantalla, "txtnocliente")->setText("1");
    pantalla->BuscaCliente();
    DialogScript script;
    script.expectMessageContaining(QStringLiteral("La clave de la llave privada fue incorrecta"));
    Control<QPushButton>(*pantalla, "Button1")->click();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_CFDIs"), 0);
    // A failed stamping clears the screen just as a good one does: the notes, the customer and the
    // INE data are all emptied, though no CFDI was stored.
    EXPECT_TRUE(Textos("LstNotas").isEmpty());
    EXPECT_TRUE(Control<QLineEdit>(*pantalla, "txtnocliente")->text().isEmpty());
    EXPECT_TRUE(Control<QLabel>(*pantalla, "lblnombre")->text().isEmpty());
    EXPECT_TRUE(ine.DatosINE().TipoProceso.isEmpty());
    EXPECT_FALSE(pantalla->Facturando);
}

TEST_F(FacturacionTest, SinClienteNiGlobalNoSeFactura)
{
    // Note 3 has no customer to fill in, and the global option is not chosen either.
    Agregar({3});
    DialogScript script;
    script.expectMessage(QStringLiteral("Por favor selecciona un cliente! Gracias!"));
    Control<QPushButton>(*pantalla, "Button1")->click();
    // The refusal comes before any note is claimed and before a number is taken, so the counter is
    // still 41.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM Tbl_App_NotasEnFacturacion"), 0);
    EXPECT_EQ(Contar("SELECT FacturaConsecutivo FROM tbl_app_consecutivos"), 41);
}

TEST_F(FacturacionTest, ElBuscadorDeClientesYLaVentaLleganPorSusRegistros)
{
    // Other screens reach invoicing through registered functions; they have to be registered
    // before they are looked up below.
    zant::invoicing::RegistrarFacturacion();
    zant::customers::TClienteElegido cliente;
    cliente.Id = 2;
    cliente.Nombre = "Otro";
    cliente.Direccion = "Juárez";
    cliente.Numeroext = "10";
    cliente.Numeroint = "B";
    cliente.Colonia = "Centro";
    cliente.UsoCFDi = "G01 Adquisición de mercancías.";
    const auto entrega = zant::customers::EntregaDeClienteRegistrada(zant::customers::VentanaFacturacion);
    ASSERT_TRUE(entrega);
    // The second argument chooses where the customer goes: 1 fills the invoice's boxes and 2 those
    // of the payments.
    EXPECT_TRUE(entrega(pantalla.get(), 1, cliente));
    EXPECT_EQ(Control<QLineEdit>(*pantalla, "txtnocliente")->text(), "2");
    // The label is put together from street, outer number, inner number and colony: "Juárez" + "
    // #10" + "-B" + " Col. Centro".
    EXPECT_EQ(Control<QLabel>(*pantalla, "lbldireccion")->text(), "Juárez #10-B Col. Centro");
    // The customer's own use is selected in the list; G01 is its first entry, unlike the G03 seen
    // for the invoiced sale.
    EXPECT_EQ(Control<QComboBox>(*pantalla, "CmbUsoCFDI")->currentIndex(), 0);
    EXPECT_TRUE(entrega(pantalla.get(), 2, cliente));
    EXPECT_EQ(Control<QLineEdit>(*pantalla, "TxtNoclientePagos")->text(), "2");
    EXPECT_EQ(Control<QLabel>(*pantalla, "LblNombrePagos")->text(), "Otro");

    // The sales screen's hand-off opens a screen of its own with the sale's note.
    DialogScript script;
    zant::sales::FacturacionDeVentaRegistrada()(1, 1);
    TFrmFacturacion* abierta = nullptr;
    // The hand-off returns no pointer to its window, so it is looked for among the top-level ones,
    // leaving out the fixture's own screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFrmFacturacion*>(w); f && f != pantalla.get())
            abierta = f;
    ASSERT_NE(abierta, nullptr);
    auto* lista = Control<QListWidget>(*abierta, "LstNotas");
    ASSERT_EQ(lista->count(), 1);
    EXPECT_TRUE(lista->item(0)->text().startsWith("Nota: 1 - Contado Cliente No. 1"));
    abierta->close();
}
