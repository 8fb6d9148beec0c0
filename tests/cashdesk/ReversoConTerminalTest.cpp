// The card reversals of a cancellation on the connector's simulator: the frames sent, the stored
// reversals, the voucher, and what stays when the terminal refuses or the writes fail after it.

#include "CajaFixture.h"

#include "cards/CobroConTarjeta.h"
#include "cards/TramasEVO.h"
#include "cashdesk/GuardadoCancelacion.h"
#include "cashdesk/NotaDeVenta.h"
#include "cashdesk/ReversoDeTarjetas.h"
#include "core/Conexiones.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/Connection.h"
#include "platform/text/Refusal.h"
#include "cashdesk/Cancelaciones.h"
#include "cashdesk/RecargasDeLaNota.h"
#include "cashdesk/RegistroCaja.h"
#include "core/AccionesDePantalla.h"
#include "sales/VentaAbierta.h"
#include "support/Control.h"
#include "support/DialogScript.h"
#include "support/FakeConectorEVO.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

using namespace zant;
using namespace zant::cashdesk;

namespace {

// These tests cancel card sales against a fake connector that listens on a local port and records
// the frames it gets. `Cargo` makes a charge the simulator knows, and `NotaConTarjeta` stores a
// note paid with it. The order matters: `RevertirPagosDeLaNota` first sends the reversals and
// stores each one that succeeds, and only then can `GuardadoCancelacion` move the note to the
// cancelled tables. Because the reversals are stored on their own, a later attempt sends only what
// is still pending. The last two tests drive the same path from the window.
class ReversoConTerminalTest : public test::CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        if (IsSkipped())
            return;
        // The file lies in the fixture's folder, so the base SetUp has to run before this
        // connection is opened.
        db::openConnection(QLatin1String(core::CnnEstacion),
                           db::buildConnectionRule(carpeta.filePath(QStringLiteral("ZANT_Caja.mdb")), QString()));
        // A fatal failure in SetUp keeps the test body from running. The port is asked for below,
        // once the connector has started.
        ASSERT_TRUE(evo.start());
        // This reading mode is what makes the voucher say "@ctls" in the first test.
        evo.opciones().ModoLectura = QStringLiteral("5");
        for (const auto& [nombre, valor] : {std::pair{"EVOSocketIP", QStringLiteral("127.0.0.1")},
                                            std::pair{"EVOSocketPort", QString::number(evo.port())},
                                            std::pair{"EVOPOSTimeOut", QStringLiteral("1")}})
            sesion.Configuracion->GuardarConf(QLatin1String(nombre), valor, TTipoConfiguracion::ZTLocal);
        // Sets the pace of the fixture's own charge object; the window has another one, so its
        // tests repeat this call.
        cobro.setPasoConector(50, 100);
        Articulo(1, 10);
    }

    void TearDown() override
    {
        // Closed before the base TearDown, while the fixture's folder still belongs to this test.
        db::closeConnection(QLatin1String(core::CnnEstacion));
        CajaFixture::TearDown();
    }

    // A charge the simulator approved: its trn_id.
    QString Cargo(double importe)
    {
        // The charge is put straight to the simulator instead of going through `cobro`. The
        // simulator then knows the trn_id and can accept its reversal.
        const auto respuesta = evo.simulador().Responder(cards::TramaVenta(importe).toLatin1());
        return cards::LeerRespuestaEVO(QString::fromLatin1(respuesta.value())).trn_id;
    }

    // The first payment goes in the note's `DatosEVO` and the others in rows of their own.
    // `tarjeta` is the total paid by card, which may be more than what was charged on the
    // terminal.
    TNotaDeVenta NotaConTarjeta(int id, const QString& trn, double tarjeta, const QStringList& otras = {})
    {
        // One line priced at the card amount and the cash set to zero, so the card pays the whole
        // note.
        Nota(id, {{1, 1, tarjeta}}, {{"Tarjeta", tarjeta}, {"Efectivo", 0}, {"EfectivoPagado", 0}, {"DatosEVO", trn}});
        for (const QString& otra : otras)
            EnPrincipal("INSERT INTO Tbl_App_SaldosTransaccionesEVO (Saldo, TrnId) VALUES (:n, :t)", {{"n", id}, {"t", otra}});
        return *LeerNota(core::Conexion(core::CnnPrincipal), id);
    }

    // Keeps only the reversal frames, in the order they were received, whatever else the connector
    // was sent.
    QStringList Reversos()
    {
        QStringList trns;
        for (const QByteArray& trama : evo.frames())
            if (trama.contains("dcs_form=T120S000"))
                trns << QString::fromLatin1(trama);
        return trns;
    }

    test::FakeConectorEVO evo;
    cards::TCobroConTarjeta cobro;
};

TEST_F(ReversoConTerminalTest, LaTramaElVoucherYLaCancelacion)
{
    const QString trn = Cargo(100);
    // The length matters for the frame expected below, whose leading number counts the trn_id too.
    ASSERT_EQ(trn.size(), 6);
    const TNotaDeVenta nota = NotaConTarjeta(5, trn, 100);
    const TReversosDeLaNota r = RevertirPagosDeLaNota(cobro, nota, 1);
    EXPECT_TRUE(r.Completos);
    // The leading 0057 is the length of the whole frame, its own four digits included: 4 + 18 + 16
    // + 13 and the 6 of the trn_id.
    ASSERT_EQ(Reversos(), QStringList{QStringLiteral("0057|dcs_form=T120S000|trn_cur_id1=484|trn_orig_id=") + trn});
    // The reversal is already stored, with its user, before the note is cancelled.
    EXPECT_EQ(Cuantos("Tbl_App_CancelacionesEVO", "Saldo = 5 AND TrnId = :t AND Usuario = 1", {{"t", trn}}), 1);

    const TCancelacionGuardada c = GuardadoCancelacion(1).Cancelar(5, QString());
    const QStringList voucher = c.VoucherEVO.split(QStringLiteral("\r\n"));
    // An ASSERT, as the lines below are read by their position.
    ASSERT_EQ(voucher.size(), 31);
    EXPECT_EQ(voucher.at(0), QStringLiteral("SERVICIOS DE PAGO"));
    EXPECT_EQ(voucher.at(8), QStringLiteral("CANCELACIÓN"));
    EXPECT_EQ(voucher.at(14), QStringLiteral("FII: @ctls")) << "contactless";
    EXPECT_EQ(voucher.at(17), QStringLiteral("N. Seguimiento: ") + trn);
    EXPECT_EQ(voucher.at(20), QStringLiteral("FII: @ctls AUTORIZADO SIN FIRMA"));
    // The 100 paid by card went back on the terminal, so nothing is left to return by other means.
    EXPECT_EQ(c.TarjetaSinReverso, 0);
    EXPECT_EQ(Cuantos("tbl_app_saldoscanceladas"), 1);
}

TEST_F(ReversoConTerminalTest, UnRechazoOSilencioDejaLaNota)
{
    const TNotaDeVenta rechazada = NotaConTarjeta(6, QStringLiteral("999999"), 50); // unknown to the terminal
    TReversosDeLaNota r = RevertirPagosDeLaNota(cobro, rechazada, 1);
    // A refusal is reported in the result and not thrown; `Pendiente` names the payment that
    // stopped it.
    EXPECT_FALSE(r.Completos);
    EXPECT_EQ(r.Pendiente, QStringLiteral("999999"));
    EXPECT_EQ(AvisoDeReversosIncompletos(r), QString()) << "none went back: silent";

    evo.opciones().RetrasoMs = 1500; // beyond the four reads
    const TNotaDeVenta callada = NotaConTarjeta(7, Cargo(70), 70);
    r = RevertirPagosDeLaNota(cobro, callada, 1);
    EXPECT_FALSE(r.Completos);
    // Neither the refusal nor the silence leaves a stored reversal, so a later attempt would send
    // them again.
    EXPECT_EQ(Cuantos("Tbl_App_CancelacionesEVO"), 0);
    EXPECT_THROW(GuardadoCancelacion(1).Cancelar(7, QString()), text::Refusal) << "no note goes without its reversal";
    // Notes 6 and 7 are both still live.
    EXPECT_EQ(Cuantos("tbl_app_saldos"), 2);
    EXPECT_EQ(Cuantos("tbl_app_saldoscanceladas"), 0);
}

TEST_F(ReversoConTerminalTest, DosPagosDosTramasYElQueFaltaSeEnviaSolo)
{
    const QString primero = Cargo(30);
    // The note's 130 are the 30 just charged and 100 under 123456, a number that was not charged
    // here. The first reversal works and the second is refused.
    const TNotaDeVenta nota = NotaConTarjeta(8, primero, 130, {QStringLiteral("123456")});
    TReversosDeLaNota r = RevertirPagosDeLaNota(cobro, nota, 1);
    EXPECT_FALSE(r.Completos);
    EXPECT_EQ(r.Revertidas, QStringList{primero});
    // Some money has already gone back, so this time the cashier is told which payment was
    // reversed and which one stopped the cancellation.
    EXPECT_EQ(AvisoDeReversosIncompletos(r),
              QStringLiteral("Se cancelaron en la terminal los pagos con tarjeta No. de Seguimiento ") + primero +
                  QStringLiteral(", pero el pago 123456 no se pudo cancelar, por lo que la venta no se canceló. Cuando "
                                 "vuelvas a cancelar la venta, los pagos ya cancelados no se enviarán de nuevo a la "
                                 "terminal. Gracias!"));

    // Cancelling again sends only the one that did not go back.
    const QString segundo = Cargo(100);
    // Points the pending payment at a real charge; the table holds just that row, so no WHERE is
    // needed. `nota` was read before this change, so the retry has to take the pending payments
    // from the table.
    EnPrincipal("UPDATE Tbl_App_SaldosTransaccionesEVO SET TrnId = :t", {{"t", segundo}});
    r = RevertirPagosDeLaNota(cobro, nota, 1);
    EXPECT_TRUE(r.Completos);
    // The first payment, the refused 123456 and the new one. The first is not sent twice.
    ASSERT_EQ(Reversos().size(), 3);
    EXPECT_TRUE(Reversos().last().endsWith(segundo));
    const TCancelacionGuardada c = GuardadoCancelacion(1).Cancelar(8, QString());
    // Both reversals leave their voucher, joined in one text.
    EXPECT_EQ(c.VoucherEVO.count(QStringLiteral("CANCELACIÓN")), 2);
    EXPECT_EQ(c.TarjetaSinReverso, 0);
}

TEST_F(ReversoConTerminalTest, ElImporteSinReversoSeAvisa)
{
    // 100 on the terminal and 50 typed by hand.
    const TNotaDeVenta mixta = NotaConTarjeta(9, Cargo(100), 150);
    ASSERT_TRUE(RevertirPagosDeLaNota(cobro, mixta, 1).Completos);
    // The part without a reversal is what was paid by card less what went back: 150 - 100 = 50.
    EXPECT_DOUBLE_EQ(GuardadoCancelacion(1).Cancelar(9, QString()).TarjetaSinReverso, 50);
    // Typed or paid on the web gateway only: no reversal exists.
    Nota(10, {{1, 1, 80}}, {{"Tarjeta", 80}});
    // With no terminal payment on the note there is nothing to reverse first. The cancellation is
    // accepted and reports the full 80, unlike note 7, whose pending payment blocked it.
    EXPECT_DOUBLE_EQ(GuardadoCancelacion(1).Cancelar(10, QString()).TarjetaSinReverso, 80);
    EXPECT_EQ(
        AvisoDeTarjetaSinReverso(80),
        QStringLiteral("La venta tenía $80.00 pagados con tarjeta que no se cancelaron en la terminal (pago capturado "
                       "o en línea), por favor devuelve ese importe al cliente por otro medio. Gracias!"));
    // Nothing left to return gives an empty text.
    EXPECT_EQ(AvisoDeTarjetaSinReverso(0), QString());
}

TEST_F(ReversoConTerminalTest, EscriturasFallidasTrasElReversoSeCompletanSinOtraTrama)
{
    const QString trn = Cargo(100);
    const TNotaDeVenta nota = NotaConTarjeta(11, trn, 100);
    ASSERT_TRUE(RevertirPagosDeLaNota(cobro, nota, 1).Completos);
    // The failure comes after the terminal has given the money back, at the copy of the note.
    // ABORT undoes only that statement, so the rest depends on the rollback of the saving code.
    EnPrincipal("CREATE TRIGGER FallaCopia BEFORE INSERT ON tbl_app_saldoscanceladas BEGIN SELECT RAISE(ABORT, 'falla'); END");
    EXPECT_THROW(GuardadoCancelacion(1).Cancelar(11, QString()), core::EDocumentoNoGuardado);
    EXPECT_EQ(Cuantos("tbl_app_saldos", "Id = 11"), 1);
    EXPECT_EQ(Cuantos("tbl_app_kardex", "Saldo = 11"), 1);
    // The stock is as it was: the returned piece must not stay if the note was not cancelled.
    EXPECT_DOUBLE_EQ(Existencia(1), 10);
    EXPECT_EQ(Cuantos("Tbl_App_CancelacionesEVO", "Saldo = 11"), 1) << "the reversal stays stored";

    EnPrincipal("DROP TRIGGER FallaCopia");
    // The stored reversal is enough to count as complete, without asking the terminal.
    ASSERT_TRUE(RevertirPagosDeLaNota(cobro, nota, 1).Completos);
    EXPECT_EQ(Reversos().size(), 1) << "never sent again";
    const TCancelacionGuardada c = GuardadoCancelacion(1).Cancelar(11, QString());
    EXPECT_TRUE(c.VoucherEVO.contains(trn)) << "the stored voucher";
    // The one piece of the note comes back now: 10 + 1 = 11.
    EXPECT_DOUBLE_EQ(Existencia(1), 11);
}

TEST_F(ReversoConTerminalTest, UnaVentaConTarjetaSeCancelaDesdeLaVentana)
{
    // Registers the screen actions of the module, among them the one checked next.
    RegistrarCaja();
    EXPECT_TRUE(core::HayAccionDePantalla(QLatin1String(sales::PantallaVentas), QLatin1String(sales::AccionCancelaciones)));
    EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, 191)");
    const QString trn = Cargo(100);
    NotaConTarjeta(5, trn, 100);
    TFrmCancelaciones ventana;
    // The window charges through its own object, so the fixture's pace does not reach it.
    ventana.Cobro().setPasoConector(50, 100);
    ventana.show();
    {
        test::DialogScript guion;
        guion.expectMessage(QStringLiteral("Estas seguro de querer eliminar toda la venta de la nota No. 5???"))
            .answer(ui::DialogResult::Yes);
        test::Control<QPushButton>(ventana, "BitBtn1")->click();
    }
    EXPECT_EQ(Reversos().size(), 1);
    // The window keeps the messages of the connection in this text.
    EXPECT_TRUE(ventana.Memo4().contains(QStringLiteral("Conectado al servidor.")));
    EXPECT_EQ(Cuantos("tbl_app_saldoscanceladas", "Id = 5"), 1);
    ASSERT_EQ(previsualizados, QStringList{QStringLiteral("CancelacionMini.fr3")});
    EXPECT_TRUE(textosPrevisualizados.first().contains(QStringLiteral("N. Seguimiento: ") + trn)) << "the voucher as EVO";
    // It was the only note, so the list is empty after the cancellation.
    EXPECT_EQ(test::Control<QTableWidget>(ventana, "GridNotas")->rowCount(), 0);
}

TEST_F(ReversoConTerminalTest, UnaRecargaAplicadaSeRechazaAntesDeLaTerminal)
{
    EnPrincipal("INSERT INTO tbl_app_permisos (Usuario, Modulo) VALUES (1, 191)");
    // The hook answers that movement 31 is an applied recharge. It is global, so the guard below
    // takes it out at the end of the test.
    RegistrarRecargasDeNotas({[](const QSqlDatabase&, int movimiento) { return movimiento == 31; }, {}});
    const auto sinRecargas = qScopeGuard([] { RegistrarRecargasDeNotas({}); });
    // Two lines, 10 for the article and 50 for the recharge with movement 31, both paid with a
    // card charge of 60.
    Nota(6, {{1, 1, 10}, {0, 1, 50, 0, 0, 31}}, {{"Tarjeta", 60}, {"DatosEVO", Cargo(60)}});
    TFrmCancelaciones ventana;
    ventana.Cobro().setPasoConector(50, 100);
    ventana.show();
    {
        test::DialogScript guion;
        // The question is expected first and the refusal after the Yes.
        guion.expectMessage(QStringLiteral("Estas seguro de querer eliminar toda la venta de la nota No. 6???"))
            .answer(ui::DialogResult::Yes);
        guion.expectMessage(
            QStringLiteral("No puedes cancelar la venta por que existe una recarga o pago de servicio generado!"));
        test::Control<QPushButton>(ventana, "BitBtn1")->click();
    }
    // The check has to come before the terminal: otherwise the card's money would go back while
    // the note stays.
    EXPECT_EQ(Reversos().size(), 0) << "no frame";
    EXPECT_EQ(Cuantos("tbl_app_saldos", "Id = 6"), 1);
}

} // namespace
