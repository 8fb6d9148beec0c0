// "Configuración de Facturación" driven as a user: the mode, the two panels, the switches saved
// at once, and "Aceptar" with the passwords stored protected.
#include "FacturacionFixture.h"

#include "invoicing/stamping/AjustesFacturacion.h"
#include "invoicing/stamping/ConfigFactura.h"
#include "platform/crypto/Secrets.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/Disenador.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportDesignerWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTest>

#include <gtest/gtest.h>

using zant::test::Control;
using zant::test::DialogScript;
using namespace zant::invoicing;

namespace {

// Works the invoicing settings dialog by clicks and typed text, then compares three places: the
// stored settings, the session's copy of them and the panel on view. Dialogo() creates the dialog
// on first use, so a test can prepare the tables and the session before anything is loaded. The
// mode and the switches clicked on their own are saved at once, while the text fields wait for
// "BtnAceptar". Stored passwords are checked by opening them with the installation key.
class ConfigFacturaTest : public zant::test::FacturacionFixture
{
protected:
    void SetUp() override
    {
        FacturacionFixture::SetUp();
        if (IsSkipped())
            return;
        // Known values for what the dialog reads from the session; mode 5 is the one shown by the
        // button "RBT".
        sesion.ConfTipoFactura = 5;
        sesion.ConfUsarTLS = "1";
        sesion.ConfMensajeSiempre = "0";
        sesion.ConfCorreoAut = "0";
    }
    void TearDown() override
    {
        // The dialog goes first, while the session and the database it works with still exist.
        dialogo.reset();
        FacturacionFixture::TearDown();
    }

    // Creates and shows the dialog when there is none. After dialogo.reset() the next call builds
    // a new one, which is how a test reopens the screen. The helpers below come through here too,
    // so the first lookup of a control already loads the settings.
    TFrmConfigFactura& Dialogo()
    {
        if (!dialogo) {
            dialogo = std::make_unique<TFrmConfigFactura>();
            dialogo->show();
        }
        return *dialogo;
    }
    QLineEdit* Caja(const char* nombre) { return Control<QLineEdit>(Dialogo(), nombre); }
    QCheckBox* Casilla(const char* nombre) { return Control<QCheckBox>(Dialogo(), nombre); }
    void Pulsar(const char* boton) { Control<QPushButton>(Dialogo(), boton)->click(); }
    QString Panel() { return Control<QStackedWidget>(Dialogo(), "Paneles")->currentWidget()->objectName(); }

    // The stamping panel filled as a user would.
    void LlenarTimbrado()
    {
        Caja("TxtUsuarioTim")->setText("cuenta@proveedor");
        // The spaces are deliberate: a password has to be kept exactly as typed, and the test of
        // "Aceptar" looks for them again.
        Caja("TxtPassTim")->setText(" secreto ");
        Caja("TxtIVAtim")->setText("16");
        Caja("TxtCer")->setText("/certificados/EKU9003173C9.cer");
        Caja("TxtKey")->setText("/certificados/EKU9003173C9.key");
        Caja("TxtClaveLlave")->setText("12345678a");
        Caja("TxtCorreo")->setText("facturas@tienda.mx");
        Caja("TxtSMTPCopia")->setText("copia@tienda.mx");
        Caja("TxtSMTPServer")->setText("smtp.tienda.mx");
        Caja("TxtSMTPUser")->setText("facturas");
        Caja("TxtSMTPPAss")->setText("correo123");
        Caja("TxtSMTPPuerto")->setText("587");
        Control<QPlainTextEdit>(Dialogo(), "TxtMensaje")->setPlainText("Gracias por su compra");
        Casilla("ChkCorreoaut")->setChecked(true);
        Casilla("ChkBloquearCliente")->setChecked(true);
        Caja("TxtSerieSuc")->setText("A");
        Caja("TxtFolio")->setText("41");
    }

    // Undoes the protection of a stored value, for comparison with the text that was typed.
    static QString Abierto(const QString& guardado) { return zant::crypto::unprotectSecret(guardado, zant::crypto::installationKey()); }

    std::unique_ptr<TFrmConfigFactura> dialogo;
};

} // namespace

TEST_F(ConfigFacturaTest, ElModoSeGuardaAlElegirloAunqueSeCierreConEscape)
{
    EXPECT_TRUE(Control<QRadioButton>(Dialogo(), "RBT")->isChecked());
    EXPECT_EQ(Panel(), "PnColapsado");
    EXPECT_FALSE(Control<QWidget>(Dialogo(), "PnBotones")->isVisible());
    // The height with no panel open, taken now to compare with the height after one opens.
    const int colapsado = Dialogo().height();

    Control<QRadioButton>(Dialogo(), "RBI")->click();
    // Already written at this point, with no press of "BtnAceptar"; that is why Escape below loses
    // nothing.
    EXPECT_EQ(Ajuste(AjusteTipoFactura), "3");
    EXPECT_EQ(sesion.ConfTipoFactura, 3);
    Pulsar("BtnConfiguracion");
    EXPECT_EQ(Panel(), "PnFEL");
    EXPECT_GT(Dialogo().height(), colapsado);
    QTest::keyClick(&Dialogo(), Qt::Key_Escape);
    EXPECT_FALSE(Dialogo().isVisible());
    EXPECT_EQ(Ajuste(AjusteTipoFactura), "3");

    // Created again, it shows the mode the settings hold.
    dialogo.reset();
    EXPECT_TRUE(Control<QRadioButton>(Dialogo(), "RBI")->isChecked());
}

TEST_F(ConfigFacturaTest, AlAbrirSinModoGuardaElModoQueMuestra)
{
    // This has to come before the first call to Dialogo(), which loads the mode.
    Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = '0' WHERE Id = 69");
    sesion.ConfTipoFactura = 0;
    EXPECT_TRUE(Control<QRadioButton>(Dialogo(), "RBT")->isChecked());
    // Opening is enough to write it: the button shown and the stored mode must agree even if the
    // user touches nothing.
    EXPECT_EQ(Ajuste(AjusteTipoFactura), "5");
    EXPECT_EQ(sesion.ConfTipoFactura, 5);
}

TEST_F(ConfigFacturaTest, ConTimbradoZANTNoSePideLaCuentaDelProveedor)
{
    // Saved before the dialog exists, so the panel loads with the provider's account already
    // hidden.
    sesion.Configuracion->GuardarConf(AjusteTimbradoZANT, "1", TTipoConfiguracion::ZTGlobal);
    Pulsar("BtnConfiguracion");
    EXPECT_EQ(Panel(), "PnTimbrado");
    for (const char* nombre : {"LblUsuarioTim", "TxtUsuarioTim", "LblPassTim", "TxtPassTim"})
        EXPECT_FALSE(Control<QWidget>(Dialogo(), nombre)->isVisible()) << nombre;
    EXPECT_TRUE(Casilla("ChkTimbradoZANT")->isChecked());

    // One click both stores "0" and brings the account's fields back.
    Casilla("ChkTimbradoZANT")->click();
    EXPECT_EQ(AjusteConNombre(AjusteTimbradoZANT), "0");
    EXPECT_TRUE(Caja("TxtUsuarioTim")->isVisible());
    EXPECT_TRUE(Caja("TxtPassTim")->isVisible());
}

TEST_F(ConfigFacturaTest, LasCasillasSeGuardanAlMomentoYCargarNoEscribe)
{
    // Table and session now disagree, "0" against "1", which makes it visible where the box is
    // loaded from and whether loading writes.
    Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = '0' WHERE Id = 213"); // another workstation's change
    Pulsar("BtnConfiguracion");
    EXPECT_TRUE(Casilla("ChkTLS")->isChecked()); // as this session loaded it
    // Ticking the box while loading must not count as a click, or this session's older "1" would
    // overwrite the other workstation's "0".
    EXPECT_EQ(Ajuste(AjusteUsarTLS), "0");

    Casilla("ChkTLS")->click();
    // The table held "0" already, so this click shows only in the session; the second one, which
    // takes the table to "1", proves the write.
    EXPECT_EQ(Ajuste(AjusteUsarTLS), "0");
    EXPECT_EQ(sesion.ConfUsarTLS, "0");
    Casilla("ChkTLS")->click();
    EXPECT_EQ(Ajuste(AjusteUsarTLS), "1");
    Casilla("ChkMensajeSiempre")->click();
    EXPECT_EQ(Ajuste(AjusteMensajeSiempre), "1");
    EXPECT_EQ(sesion.ConfMensajeSiempre, "1");
    // The test doesn't assume how this box starts: if it was ticked, the click must leave "0",
    // otherwise "1".
    const bool cfdi40 = Casilla("Chk33")->isChecked();
    Casilla("Chk33")->click();
    EXPECT_EQ(Valor("SELECT Dato1 FROM tbl_app_ConfiguracionV2 WHERE Id = 0").toString(), cfdi40 ? "0" : "1");
    // The copy in memory must follow the table, since both were changed by the same click.
    EXPECT_EQ(sesion.Configuracion->ConfFacturacion33->Dat(1), cfdi40 ? "0" : "1");
}

TEST_F(ConfigFacturaTest, AceptarGuardaElPanelConLasContrasenasProtegidas)
{
    Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = 'antigua' WHERE Id = 73"); // left in clear by an earlier version
    // The token starts out in clear so that saving can be seen to protect it.
    sesion.Configuracion->GuardarConf(AjusteAutorizacionTimbradoZANT, "token-de-la-nube", TTipoConfiguracion::ZTGlobal);
    Pulsar("BtnConfiguracion");
    // A value that was never protected is still shown as it is and not rejected.
    EXPECT_EQ(Caja("TxtPassTim")->text(), "antigua");
    for (const char* nombre : {"TxtPassTim", "TxtClaveLlave", "TxtSMTPPAss"})
        EXPECT_EQ(Caja(nombre)->echoMode(), QLineEdit::Password) << nombre;

    LlenarTimbrado();
    {
        DialogScript script;
        script.expectMessage("Datos Guardados");
        Pulsar("BtnAceptar");
    }
    // A successful save closes the panel; after a failed one it stays open.
    EXPECT_EQ(Panel(), "PnColapsado");
    EXPECT_EQ(Ajuste(AjusteCuentarac), "cuenta@proveedor");
    EXPECT_EQ(Ajuste(AjusteIVA), "16");
    EXPECT_EQ(Ajuste(AjusteCerrac), "/certificados/EKU9003173C9.cer");
    EXPECT_EQ(Ajuste(AjusteCorreoAutomatico), "1");
    EXPECT_EQ(Ajuste(AjusteMensajeCorreo), "Gracias por su compra");
    // Two checks for each password: the stored text doesn't contain the clear one, and opening it
    // gives back exactly what was typed, " secreto " with its spaces included.
    for (const auto& [id, clara] : {std::pair{AjustePasswordrac, " secreto "}, std::pair{AjusteKeyClave, "12345678a"},
                                    std::pair{AjusteContrasenaSMTP, "correo123"}}) {
        const QString guardada = Ajuste(id);
        EXPECT_FALSE(guardada.contains(clara)) << id;
        EXPECT_EQ(Abierto(guardada), clara) << id;
    }
    const QString token = AjusteConNombre(AjusteAutorizacionTimbradoZANT);
    EXPECT_NE(token, "token-de-la-nube");
    // The stored form has changed, yet its reader still returns the original token.
    EXPECT_EQ(AutorizacionTimbradoZANT(), "token-de-la-nube");
    EXPECT_EQ(Valor("SELECT FacturaSerie FROM tbl_app_consecutivos").toString(), "A");
    // The folio is typed as text and stored as a number, in the same table as the series.
    EXPECT_EQ(Valor("SELECT FacturaConsecutivo FROM tbl_app_consecutivos").toInt(), 41);
    EXPECT_EQ(Valor("SELECT Dato2 FROM tbl_app_ConfiguracionV2 WHERE Id = 0").toString(), "1");
    EXPECT_DOUBLE_EQ(sesion.ConfIVA, 16);
    // The session is updated by the save as well, so later work uses the new values; the mail
    // password stays protected there too.
    EXPECT_EQ(sesion.ConfCuenta, "facturas@tienda.mx");
    EXPECT_EQ(sesion.ConfCorreoAut, "1");
    EXPECT_EQ(Abierto(sesion.ConfSMTPPass), "correo123");

    // The writers read the passwords in clear; opened again, the panel shows what was saved.
    const TConfiguracionFacturacion configuracion = LeerConfiguracionFacturacion();
    EXPECT_EQ(configuracion.Passwordrac, " secreto ");
    EXPECT_EQ(configuracion.KeyClave, "12345678a");
    Pulsar("BtnConfiguracion");
    EXPECT_EQ(Caja("TxtPassTim")->text(), " secreto ");
    EXPECT_EQ(Caja("TxtSMTPPAss")->text(), "correo123");
    EXPECT_EQ(Caja("TxtFolio")->text(), "41");
    EXPECT_TRUE(Casilla("ChkBloquearCliente")->isChecked());

    // The token is protected once: a second save leaves it as it is.
    {
        DialogScript script;
        script.expectMessage("Datos Guardados");
        Pulsar("BtnAceptar");
    }
    // The stored text must be identical. Protecting it again would wrap the protected form, and
    // readers would no longer get the token.
    EXPECT_EQ(AjusteConNombre(AjusteAutorizacionTimbradoZANT), token);
}

TEST_F(ConfigFacturaTest, UnFolioVacioOUnIVAQueNoEsNumeroNoEscribeNada)
{
    Pulsar("BtnConfiguracion");
    // One bad field per round: first an empty folio, then a tax rate that isn't a number.
    for (const auto& [caja, texto] : {std::pair{"TxtFolio", ""}, std::pair{"TxtIVAtim", "abc"}}) {
        SCOPED_TRACE(caja);
        // Everything is filled in again each time, so the field changed next is the only reason to
        // refuse.
        LlenarTimbrado();
        Caja(caja)->setText(texto);
        DialogScript script;
        script.expectMessageContaining("is not a valid");
        Pulsar("BtnAceptar");
        EXPECT_EQ(Panel(), "PnTimbrado");
        // Fields with good values aren't written either: all the checks have to come before the
        // first write, or a refusal would leave half the panel saved.
        EXPECT_EQ(Ajuste(AjusteCuentarac), "");
        EXPECT_EQ(Ajuste(AjusteKeyClave), "");
        EXPECT_EQ(Valor("SELECT FacturaConsecutivo FROM tbl_app_consecutivos").toInt(), 0);
        EXPECT_EQ(Valor("SELECT Dato2 FROM tbl_app_ConfiguracionV2 WHERE Id = 0").toString(), "0");
    }
    // Digits only in the folio.
    Caja("TxtFolio")->clear();
    // Typed key by key because setText skips a line edit's input checks; of "4a2" only the digits
    // stay.
    QTest::keyClicks(Caja("TxtFolio"), "4a2");
    EXPECT_EQ(Caja("TxtFolio")->text(), "42");
}

TEST_F(ConfigFacturaTest, LaConexionRemotaGuardaSuCuenta)
{
    // Stored before the dialog is created, so the remote panel can load it.
    Ejecutar("UPDATE Tbl_App_Configuracion SET Valor = 'AAA010101AAA' WHERE Id = 71");
    Control<QRadioButton>(Dialogo(), "RBI")->click();
    Pulsar("BtnConfiguracion");
    EXPECT_EQ(Caja("txtrfc")->text(), "AAA010101AAA");
    EXPECT_EQ(Caja("txtiva")->text(), "16");
    EXPECT_EQ(Caja("txtpass")->echoMode(), QLineEdit::Password);
    Caja("txtcuenta")->setText("remota");
    Caja("txtpass")->setText("clave remota");
    Caja("txtiva")->setText("abc");
    {
        DialogScript script;
        script.expectMessageContaining("is not a valid");
        Pulsar("BtnAceptar");
    }
    // The account was valid, but the bad rate stops the whole save.
    EXPECT_EQ(Ajuste(AjusteCuentarac), "");
    Caja("txtiva")->setText("8");
    {
        DialogScript script;
        script.expectMessage("Datos Guardados");
        Pulsar("BtnAceptar");
    }
    EXPECT_EQ(Ajuste(AjusteCuentarac), "remota");
    EXPECT_EQ(Ajuste(AjusteIVA), "8");
    // This panel's password is kept under the same setting as the stamping panel's, and protected
    // in the same way.
    EXPECT_EQ(Abierto(Ajuste(AjustePasswordrac)), "clave remota");
    EXPECT_DOUBLE_EQ(sesion.ConfIVA, 8);
    EXPECT_EQ(Panel(), "PnColapsado");
}

TEST_F(ConfigFacturaTest, SeleccionarPoneLaRutaDelArchivo)
{
    Pulsar("BtnConfiguracion");
    DialogScript script;
    // The answers are used in the order they are queued: the certificate's button gets the path,
    // the key's button the cancellation.
    script.expectFile().answerPath("/certificados/emisor.cer");
    script.expectFile().cancel();
    Pulsar("BtnCer");
    EXPECT_EQ(Caja("TxtCer")->text(), "/certificados/emisor.cer");
    Pulsar("BtnKey");
    // Cancelling leaves the field as it was, here empty.
    EXPECT_EQ(Caja("TxtKey")->text(), "");
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].filter, "Certificados (*.cer)");
    EXPECT_EQ(script.shown()[1].filter, "Llaves Privadas (*.key)");
}

TEST_F(ConfigFacturaTest, ModificarFormatoDiseniaLaPlantillaDeLaVersionConLosDatosDeLaFactura)
{
    Pulsar("BtnConfiguracion");
    // The version switch picks the invoice's template, "CFDI33.fr3" when ticked and "CFDi.fr3"
    // when not; the payments button has a template of its own.
    const struct
    {
        bool cfdi40;
        const char* boton;
        const char* plantilla;
    } casos[] = {{true, "BtnFormato", "CFDI33.fr3"}, {false, "BtnFormato", "CFDi.fr3"}, {false, "BtnFormatoPagos", "CFDI33Pagos.fr3"}};
    for (const auto& c : casos) {
        Casilla("Chk33")->setChecked(c.cfdi40);
        DialogScript script;
        // Queued before the press because the designer is modal: the click returns only once it
        // has closed, so its checks have to run inside this callback.
        script.expectModal(zant::report::DesignerObjectName).acceptModal([&](QDialog* dialogo) {
            EXPECT_TRUE(dialogo->windowTitle().endsWith(QString::fromLatin1(c.plantilla))) << c.plantilla;
            // The cast relies on the object name asked for above, which belongs to the designer's
            // window.
            auto& disenador = *static_cast<zant::report::ReportDesignerWindow*>(dialogo);
            // The full list of data sets is compared, so a set added to or removed from the
            // designer shows up here.
            EXPECT_EQ(zant::test::ConjuntosDelDisenador(disenador), (QStringList{"DSCFDi", "DSKardexCFDI", "DSKardexCFDIPagos", "DSSaldosCFDI",
                                              "DSSaldosCFDIPagos", "Variables"}));
            // The invoice's columns, without its rows.
            EXPECT_GT(Control<QTreeWidget>(disenador, "ListaCampos")->topLevelItem(0)->childCount(), 3);
        });
        Pulsar(c.boton);
    }
}
