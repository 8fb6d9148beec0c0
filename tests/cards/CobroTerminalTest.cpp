/*
 * Card charges are driven through TCobroConTarjeta against a fake terminal connector, and the
 * resulting payments, frames, dialogs and database rows are compared. The fixture starts the fake,
 * writes its port into the settings and hands the charger a wait window that records its calls. A
 * test changes the fake's options or a setting, scripts the dialogs it expects, and calls Cobrar,
 * whose empty result means the sale received no payment. References of approved payments gather in
 * the charger until Reiniciar, and they are what gets saved and reversed.
 */
#include "TarjetasFixture.h"

#include "cards/CobroConTarjeta.h"
#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "support/DialogScript.h"
#include "support/FakeConectorEVO.h"
#include "platform/text/Delphi.h"

#include <gtest/gtest.h>

using namespace zant::cards;
using zant::test::DialogScript;

namespace {

// What the wait window was asked to show, in order.
class EsperaAnotada : public TEsperaDeCobro
{
public:
    // Title and state are joined with " / " so that one string can be compared per call.
    void Mostrar(const QString& titulo, const QString& estado) override { pasos << "mostrar " + titulo + " / " + estado; }
    void Estado(const QString& estado) override { pasos << "estado " + estado; }
    void Ocultar() override { pasos << "ocultar"; }
    QStringList pasos;
};

class CobroTerminal : public zant::test::TarjetasFixture
{
protected:
    void SetUp() override
    {
        TarjetasFixture::SetUp();
        // The port written below is known only once the fake is listening.
        ASSERT_TRUE(evo.start());
        Ajuste("EVO", "1");
        Ajuste("EVOSocketIP", "127.0.0.1");
        Ajuste("EVOSocketPort", QString::number(evo.port()));
        Ajuste("EVOPOSTimeOut", "1");
        cobro.setPasoConector(50, 100);
    }

    zant::test::FakeConectorEVO evo;
    EsperaAnotada espera;
    // Declared after espera, whose address it keeps, so that it is destroyed first.
    TCobroConTarjeta cobro{&espera};
};

} // namespace

TEST_F(CobroTerminal, ApprovedChargeGivesTheEntryAndTheVoucher)
{
    evo.opciones().ModoLectura = "5";
    // With no amount typed, the whole 150.25 is charged.
    const auto pago = cobro.Cobrar(TBotonTarjeta::Credito, "", 150.25);
    ASSERT_TRUE(pago);
    EXPECT_EQ(pago->Titulo(), "Tarjeta Crédito");
    EXPECT_EQ(pago->ImporteTexto, "150.25");
    EXPECT_DOUBLE_EQ(pago->Importe, 150.25);
    EXPECT_EQ(pago->Cuenta, "5678");
    EXPECT_EQ(pago->Referencia, cobro.DatosEVO());
    EXPECT_TRUE(cobro.LineasVoucher().contains("N. Seguimiento: " + cobro.DatosEVO()));
    EXPECT_TRUE(cobro.LineasVoucher().contains("FII: FII000123 @ctls AUTORIZADO SIN FIRMA"));
    EXPECT_EQ(espera.pasos, (QStringList{"mostrar Pago con Tarjeta de Crédito/Débito / Enviando Pago...", "ocultar"}));
    // The leading digits equal the length of the whole frame, themselves and the bar included: 5 +
    // 51 = 56.
    EXPECT_EQ(evo.frames().first(), "0056|dcs_form=T060S000|trn_cur_id1=484|trn_amount=150.25");
}

TEST_F(CobroTerminal, EveryTerminalPaymentOfTheSaleCanBeReversed)
{
    const auto primero = cobro.Cobrar(TBotonTarjeta::Credito, "40", 100);
    const auto segundo = cobro.Cobrar(TBotonTarjeta::Debito, "60", 60);
    // Fatal because both results are dereferenced from here on.
    ASSERT_TRUE(primero && segundo);
    EXPECT_EQ(cobro.DatosEVO(), segundo->Referencia) << "the header keeps the last payment";
    EXPECT_TRUE(cobro.MensajeEVO().contains("MONTO $ 60.00"));
    EXPECT_EQ(cobro.TransaccionesEVO(), (QStringList{primero->Referencia, segundo->Referencia}));

    const auto cnn = zant::core::Conexion(zant::core::CnnPrincipal);
    TCobroConTarjeta::GuardarTransacciones(cnn, 501, cobro.DatosEVO(), cobro.TransaccionesEVO());
    // One row is enough for two payments, since the header's reference is passed in again when
    // they are read back.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_SaldosTransaccionesEVO").toInt(), 1);
    const QStringList aRevertir = TCobroConTarjeta::TransaccionesDeLaNota(cnn, 501, cobro.DatosEVO());
    // The last payment comes first, so reversal runs backwards through the sale.
    EXPECT_EQ(aRevertir, (QStringList{segundo->Referencia, primero->Referencia}));

    for (const QString& trn : aRevertir) {
        const TResultadoEVO r = cobro.CancelarEnTerminal(trn);
        EXPECT_TRUE(r.Aprobado()) << trn.toStdString();
        EXPECT_EQ(r.trn_id, trn);
    }
    // The fake's last frame names the first payment, which shows the order in which the reversals
    // really went out.
    EXPECT_TRUE(evo.frames().last().endsWith("|trn_orig_id=" + primero->Referencia.toLatin1()));
    EXPECT_FALSE(cobro.CancelarEnTerminal(primero->Referencia).Aprobado()) << "a reversal is not repeated";
    cobro.Reiniciar();
    EXPECT_TRUE(cobro.DatosEVO().isEmpty() && cobro.MensajeEVO().isEmpty() && cobro.TransaccionesEVO().isEmpty());
}

TEST_F(CobroTerminal, RefusedChargeShowsTheReasonAndOffersTheFrames)
{
    DialogScript script;
    script.expectMessage("TRANSACCION DECLINADA");
    // Answering Yes is what brings up the third message, with the frames. It includes the
    // confirmation frame, so a declined charge is confirmed to the terminal as well.
    script.expectMessage("Deseas ver las tramas de envío y recepción?").answer(zant::ui::DialogResult::Yes);
    script.expectMessageContaining("0021|dcs_form=CONFIRM --- ");
    EXPECT_FALSE(cobro.Cobrar(TBotonTarjeta::Credito, "", 20000));
    EXPECT_TRUE(cobro.DatosEVO().isEmpty());
}

TEST_F(CobroTerminal, ConfirmationAnswered05ChargesNothing)
{
    evo.opciones().CodigoConfirmacion = "05";
    DialogScript script;
    script.expectMessage("Error al tratar de confirmar la transacción, no se aplico el cobro");
    script.expectMessage("");
    script.expectMessage("Deseas ver las tramas de envío y recepción?").answer(zant::ui::DialogResult::No);
    EXPECT_FALSE(cobro.Cobrar(TBotonTarjeta::Credito, "100", 100));
    // The terminal did answer, with a refusal, so there is no doubt left to record. Compare the
    // next test, where silence leaves a pending row.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_CobrosTarjetaPendientes").toInt(), 0);
}

TEST_F(CobroTerminal, UnconfirmedApprovalIsRecordedAsAPendingCharge)
{
    evo.opciones().ContestaConfirmacion = false;
    DialogScript script;
    script.expectMessageContaining("Quedó registrado como cobro pendiente");
    script.expectMessage("Deseas ver las tramas de envío y recepción?").answer(zant::ui::DialogResult::No);
    EXPECT_FALSE(cobro.Cobrar(TBotonTarjeta::Credito, "75", 100));
    // The pending amount is the 75 typed, not the 100 passed as the third argument.
    EXPECT_EQ(Valor("SELECT Medio || '|' || Importe FROM Tbl_App_CobrosTarjetaPendientes").toString(), "Terminal|75.0");
    // The reference is kept in the row although the sale itself holds none, so the charge can
    // still be identified.
    EXPECT_FALSE(Valor("SELECT Referencia FROM Tbl_App_CobrosTarjetaPendientes").toString().isEmpty());
    EXPECT_TRUE(cobro.DatosEVO().isEmpty());
}

TEST_F(CobroTerminal, BadPortSettingChargesNothing)
{
    // Replaces the valid port written in SetUp. The charger already exists by then, so the setting
    // must be read when charging.
    Ajuste("EVOSocketPort", "60x");
    DialogScript script;
    script.expectMessage("No hay conexión con el servidor!");
    EXPECT_FALSE(cobro.Cobrar(TBotonTarjeta::Credito, "10", 10));
    // The attempt ends before anything reaches the terminal, and only the connection message is
    // scripted, without the offer of frames.
    EXPECT_TRUE(evo.frames().isEmpty());
    EXPECT_FALSE(cobro.EnCurso());
}
