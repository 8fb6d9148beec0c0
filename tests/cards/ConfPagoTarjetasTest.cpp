/*
 * Drives the card settings screen through its named controls and checks three effects: the
 * settings stored, the frames a fake connector receives and the trace shown in the memo. Showing
 * the screen fills the boxes from the stored settings, so a test stores settings before show() and
 * types into the boxes after it. Saving the connector settings stores them and then sends them to
 * the connector, and a connection failure does not undo the saving. Input that cannot be used is
 * refused with a message before any frame leaves.
 */
#include "TarjetasFixture.h"

#include "cards/AjustesTarjetas.h"
#include "cards/ConfPagoTarjetas.h"
#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/FakeConectorEVO.h"
#include "support/LoopbackServer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using zant::test::DialogScript;
using zant::test::Control;

namespace {

class PantallaTarjetas : public zant::test::TarjetasFixture
{
protected:
    void SetUp() override
    {
        // The databases and the session come first, because the screen reads its settings and
        // movements from them.
        TarjetasFixture::SetUp();
        ASSERT_TRUE(evo.start());
        pantalla = std::make_unique<TFrmConfPagoTarjetas>();
        // A shorter wait per read lets the connector commands finish sooner.
        pantalla->PasoComandoMs = 100;
    }
    void TearDown() override
    {
        // The screen goes before the base closes the connections and drops the settings object it
        // works with.
        pantalla.reset();
        TarjetasFixture::TearDown();
    }

    // Types a complete set of connector settings. Call it after show(), which would otherwise
    // replace the typed values with the stored ones. The socket address and port lead to the fake,
    // so "evo.mx" is never contacted.
    void LlenarEVO()
    {
        Control<QLineEdit>(pantalla, "txthost")->setText("evo.mx");
        Control<QLineEdit>(pantalla, "txtpass")->setText("certpass");
        Control<QLineEdit>(pantalla, "txttimeout")->setText("60");
        Control<QLineEdit>(pantalla, "txtnegociopesos")->setText("M1");
        Control<QLineEdit>(pantalla, "txtterminalpesos")->setText("T1");
        Control<QLineEdit>(pantalla, "txtsoketip")->setText("127.0.0.1");
        Control<QLineEdit>(pantalla, "txtsocketport")->setText(QString::number(evo.port()));
        Control<QLineEdit>(pantalla, "txtpuertocom")->setText("3");
        Control<QLineEdit>(pantalla, "txtcompania")->setText("Abarrotes Lupita");
        Control<QLineEdit>(pantalla, "TxtPOSTimeOut")->setText("30");
        Control<QCheckBox>(pantalla, "ChkEvo")->setChecked(true);
        Control<QCheckBox>(pantalla, "ChkTLV")->setChecked(true);
    }

    zant::test::FakeConectorEVO evo;
    std::unique_ptr<TFrmConfPagoTarjetas> pantalla;
};

} // namespace

TEST_F(PantallaTarjetas, GatewayAccessIsSavedWithThePasswordProtected)
{
    Ajuste("PagoTarjetasActivo", "1");
    Ajuste("PassPagoTarjeta", "antigua"); // stored in clear by an earlier version
    pantalla->show();
    EXPECT_EQ(Control<QTabWidget>(pantalla, "PageControl1")->currentIndex(), 0);
    EXPECT_TRUE(Control<QCheckBox>(pantalla, "ChkActivar")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(pantalla, "TxtContrasena")->text(), "antigua");
    EXPECT_EQ(Control<QLineEdit>(pantalla, "TxtContrasena")->echoMode(), QLineEdit::Password);

    Control<QCheckBox>(pantalla, "ChkActivar")->setChecked(false);
    Control<QCheckBox>(pantalla, "ChkForzar")->setChecked(true);
    Control<QLineEdit>(pantalla, "TxtTerminal")->setText("T123");
    Control<QLineEdit>(pantalla, "TxtContrasena")->setText("nueva");
    // The blanks around the address are deliberate: the stored value is expected without them.
    Control<QLineEdit>(pantalla, "TxtDireccion")->setText(" https://pagos.ejemplo.mx ");
    // The expected message is set up before the click, since click() runs the button's handler
    // before it returns.
    DialogScript script;
    script.expectMessage("Datos guardados correctamente!");
    Control<QPushButton>(pantalla, "Button1")->click();

    EXPECT_EQ(AjusteGuardado("PagoTarjetasActivo"), "0");
    EXPECT_EQ(AjusteGuardado("PagoNoExactoTarjetas"), "1");
    EXPECT_EQ(AjusteGuardado("TerminalPagoTarjeta"), "T123");
    EXPECT_EQ(AjusteGuardado("DireccionPagoTarjeta"), "https://pagos.ejemplo.mx");
    // A saved password is stored as marked, encrypted text and comes back through LeerContrasena.
    // The clear "antigua" above was shown just as it was stored, so both forms must stay readable.
    EXPECT_TRUE(AjusteGuardado("PassPagoTarjeta").startsWith("aesgcm$"));
    EXPECT_FALSE(AjusteGuardado("PassPagoTarjeta").contains("nueva"));
    EXPECT_EQ(zant::cards::LeerContrasena("PassPagoTarjeta"), "nueva");
}

TEST_F(PantallaTarjetas, SaveConfigurationSendsTheFrameAndTracesItWithThePasswordMasked)
{
    pantalla->show();
    LlenarEVO();
    Control<QPushButton>(pantalla, "Button4")->click();

    EXPECT_EQ(AjusteGuardado("EVO"), "1");
    EXPECT_EQ(AjusteGuardado("EVOSocketPort"), QString::number(evo.port()));
    EXPECT_EQ(AjusteGuardado("EVOPOSTimeOut"), "30");
    EXPECT_EQ(AjusteGuardado("EVOTLV"), "1");
    EXPECT_TRUE(AjusteGuardado("EVOPass").startsWith("aesgcm$"));
    EXPECT_EQ(zant::cards::LeerContrasena("EVOPass"), "certpass");

    ASSERT_EQ(evo.frames().size(), 1);
    // The connector needs the real password, so the frame carries it in clear; only the trace
    // shown to the user replaces it with asterisks.
    const QByteArray trama = evo.frames()[0];
    // The box holds just the number 3, and the "COM" is added when the frame is built.
    EXPECT_TRUE(trama.contains("|puertoCom=COM3|"));
    EXPECT_TRUE(trama.contains("|PwdCertificado=certpass|Hab_TLV=1|Company=Abarrotes Lupita"));
    EXPECT_EQ(evo.simulador().Configuracion().value("mer_id"), "M1");
    const QString traza = Control<QPlainTextEdit>(pantalla, "Memo1")->toPlainText();
    EXPECT_TRUE(traza.startsWith("Conectado al servidor.\nEnviado: "));
    EXPECT_TRUE(traza.contains("PwdCertificado=****|"));
    EXPECT_FALSE(traza.contains("certpass"));
    EXPECT_TRUE(traza.contains("Recibido: 0000|Respuesta=trn_internal_respcode=-1&trn_msg_host=CONFIGURACION ACTUALIZADA"));

    // The screen reads the saved settings back when it is shown again.
    pantalla->hide();
    // Emptying the box while the screen is hidden proves that "certpass" comes from the stored
    // setting and is not left over from typing.
    Control<QLineEdit>(pantalla, "txtpass")->clear();
    pantalla->show();
    EXPECT_EQ(Control<QLineEdit>(pantalla, "txtpass")->text(), "certpass");
    EXPECT_TRUE(Control<QCheckBox>(pantalla, "ChkTLV")->isChecked());
}

TEST_F(PantallaTarjetas, UnreachableConnectorStillSavesAndTracesWhy)
{
    zant::test::ClosedLoopbackPort cerrado;
    pantalla->show();
    LlenarEVO();
    // Replaces the fake's port, typed by LlenarEVO, with one where nothing listens.
    Control<QLineEdit>(pantalla, "txtsocketport")->setText(QString::number(cerrado.port()));
    Control<QPushButton>(pantalla, "Button4")->click();
    EXPECT_EQ(AjusteGuardado("EVOSocketPort"), QString::number(cerrado.port()));
    const QStringList traza = Control<QPlainTextEdit>(pantalla, "Memo1")->toPlainText().split('\n');
    // Without a connection no "Enviado: " line appears, so the trace is just the failure and the
    // closing line.
    ASSERT_EQ(traza.size(), 2);
    EXPECT_TRUE(traza[0].startsWith("Error al conectar: "));
    // Checks that some reason follows the prefix without fixing its wording, which can differ
    // between systems.
    EXPECT_GT(traza[0].size(), QString("Error al conectar: ").size());
    EXPECT_EQ(traza[1], "No conectado al servidor.");
}

TEST_F(PantallaTarjetas, BarInAValueIsRefusedBeforeAnythingIsSavedOrSent)
{
    pantalla->show();
    LlenarEVO();
    // The bar separates the fields of a frame, so this company name would add a field
    // "socketPort=1" of its own to the configuration.
    Control<QLineEdit>(pantalla, "txtcompania")->setText("Abarrotes|socketPort=1");
    DialogScript script;
    // The message names the field by its Spanish label, not by the name of the control.
    script.expectMessage("El campo \"Compañía\" no puede llevar el carácter \"|\", corrígelo por favor, gracias!");
    Control<QPushButton>(pantalla, "Button4")->click();
    // The check runs ahead of the whole save, so even the offending field keeps its earlier, empty
    // setting.
    EXPECT_TRUE(AjusteGuardado("EVOCompania").isEmpty());
    EXPECT_TRUE(evo.frames().isEmpty());
    EXPECT_EQ(Control<QLineEdit>(pantalla, "txtcompania")->text(), "Abarrotes|socketPort=1") << "the box keeps what was typed";
}

TEST_F(PantallaTarjetas, PinpadCommandsAndABadPort)
{
    pantalla->show();
    LlenarEVO();
    Control<QPushButton>(pantalla, "Button2")->click();
    Control<QPushButton>(pantalla, "Button5")->click();
    // The frames arrive in the order of the clicks. Their lengths include the five characters of
    // the prefix: 5 plus 17 for SHOWCONF and 5 plus 15 for INIKEY.
    EXPECT_EQ(evo.frames(), (QList<QByteArray>{"0022|dcs_form=SHOWCONF", "0020|dcs_form=INIKEY"}));
    EXPECT_TRUE(Control<QPlainTextEdit>(pantalla, "Memo1")->toPlainText().contains("LLAVES INICIALIZADAS"));

    // A port that is not a number stops the command with a message quoting what was typed, and the
    // fake still holds only the two earlier frames.
    Control<QLineEdit>(pantalla, "txtsocketport")->setText("seis mil");
    DialogScript script;
    script.expectMessageContaining("seis mil");
    Control<QPushButton>(pantalla, "Button2")->click();
    EXPECT_EQ(evo.frames().size(), 2);
}

TEST_F(PantallaTarjetas, MovementsAreListedNewestFirst)
{
    const auto cnn = zant::core::Conexion(zant::core::CnnPrincipal);
    // The older row is inserted first, so a list left in insertion order would fail the checks
    // below.
    zant::db::exec(cnn, "INSERT INTO Tbl_App_MovimientosTarjetas (Fecha, Importe, Status, Referencia) VALUES "
                        "('2026-12-01 10:00:00', '10', '2', '0-T1-1'), ('2026-12-02 10:00:00', '20', '3', '0-T1-2')");
    pantalla->show();
    const QTableWidget* grid = Control<QTableWidget>(pantalla, "GridMovimientos");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Fecha");
    EXPECT_EQ(grid->columnWidth(0), 155);
    EXPECT_EQ(grid->item(0, 1)->text(), "20");
    // Column 6 is the reference; the last row must be the movement of 1 December.
    EXPECT_EQ(grid->item(1, 6)->text(), "0-T1-1");

    // This row goes straight into the table while the screen is open. The button reads the table
    // again into the same grid, so the pointer taken above stays good.
    zant::db::exec(cnn, "INSERT INTO Tbl_App_MovimientosTarjetas (Fecha, Importe) VALUES ('2026-12-03 10:00:00', '30')");
    Control<QPushButton>(pantalla, "Button3")->click();
    EXPECT_EQ(grid->rowCount(), 3);
}
