/*
 * Runs the connector client against a fake connector on the loopback address and checks the state
 * it reports, the exact frames it sends and what reaches the log. A sale goes out as one frame;
 * when it is answered, a confirmation frame follows on the same connection, and both answers
 * decide the final state. A single command has no confirmation and is followed through its trace
 * lines instead. The fake must be listening before its port is copied into the settings, and its
 * options must be set before the client connects.
 */
#include "TarjetasFixture.h"

#include "cards/ConectorEVO.h"
#include "support/FakeConectorEVO.h"
#include "support/LoopbackServer.h"

#include <QRegularExpression>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <mutex>

using namespace zant::cards;
using zant::test::FakeConectorEVO;

namespace {

class Conector : public zant::test::TarjetasFixture
{
protected:
    void SetUp() override
    {
        TarjetasFixture::SetUp();
        ASSERT_TRUE(evo.start());
    }

    // Reads the fake's port, so the fake must already be started. Tests that wait for an answer
    // that never comes pass a shorter limit than 2000 ms, such as 300, to end quickly.
    TAjustesConector Ajustes(int limiteMs = 2000)
    {
        TAjustesConector a;
        a.Host = "127.0.0.1";
        a.Puerto = evo.port();
        a.TiempoLimiteMs = limiteMs;
        a.PasoMs = 50;
        a.PasoComandoMs = 300;
        return a;
    }

    // GoogleTest builds a new fixture object for each test, so the recorded frames and connections
    // start at zero.
    FakeConectorEVO evo;
};

} // namespace

TEST_F(Conector, ApprovedSaleIsConfirmedAndReadFromTheSaleAnswer)
{
    const TVentaEVO venta = TConectorEVO(Ajustes()).Venta(100);
    ASSERT_EQ(venta.Estado, TEstadoVentaEVO::Contestada);
    EXPECT_TRUE(venta.Resultado.Aprobado()) << "the simulator frames its answers: text stands before the marker";
    EXPECT_EQ(venta.Resultado.trn_amount, "100.00");
    EXPECT_FALSE(venta.Resultado.trn_id.isEmpty());
    EXPECT_EQ(venta.Resultado.mer_legend2, "AV. SIEMPRE VIVA 123");
    // The leading digits count the whole frame, themselves and the first bar included: "0021|" is
    // 5 characters and "dcs_form=CONFIRM" is 16, which makes 21.
    EXPECT_EQ(evo.frames(), (QList<QByteArray>{"0056|dcs_form=T060S000|trn_cur_id1=484|trn_amount=100.00",
                                               "0021|dcs_form=CONFIRM"}));
    EXPECT_EQ(evo.connections(), 1) << "one connection for the sale and its confirmation";
    // After a confirmed sale this text begins with the confirmation exchange, not with the sale
    // frame.
    EXPECT_TRUE(venta.Tramas.startsWith("0021|dcs_form=CONFIRM --- "));
}

TEST_F(Conector, OutcomesOfTheSaleExchange)
{
    // Contestada speaks of the exchange, not of approval: a sale the host refuses is still
    // answered and confirmed, so it too sends two frames. Only a sale without an answer stops
    // after one.
    const struct
    {
        const char* caso;
        double cantidad;
        bool contestaVenta;
        bool contestaConfirmacion;
        QString codigoConfirmacion;
        TEstadoVentaEVO estado;
        int tramas;
    } casos[] = {
        {"refused by amount, confirmed", 20000, true, true, "-1", TEstadoVentaEVO::Contestada, 2},
        {"approved, confirmation answers 05", 100, true, true, "05", TEstadoVentaEVO::ConfirmacionRechazada, 2},
        {"approved, confirmation never answered", 100, true, false, "-1", TEstadoVentaEVO::ConfirmacionPendiente, 2},
        {"sale never answered", 100, false, true, "-1", TEstadoVentaEVO::SinRespuesta, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A separate fake per case keeps the frame count from adding up across cases.
        FakeConectorEVO conector;
        ASSERT_TRUE(conector.start());
        conector.opciones().ContestaVenta = c.contestaVenta;
        conector.opciones().ContestaConfirmacion = c.contestaConfirmacion;
        conector.opciones().CodigoConfirmacion = c.codigoConfirmacion;
        TAjustesConector a = Ajustes(300);
        a.Puerto = conector.port();
        const TVentaEVO venta = TConectorEVO(a).Venta(c.cantidad);
        EXPECT_EQ(venta.Estado, c.estado);
        EXPECT_EQ(conector.frames().size(), c.tramas);
        // An approved sale whose confirmation is rejected or missing hands back no result, just
        // like a sale that was never answered.
        if (c.estado != TEstadoVentaEVO::Contestada) {
            EXPECT_TRUE(venta.Resultado.Vacio());
        }
    }
}

TEST_F(Conector, RefusedSaleKeepsTheHostsReason)
{
    const TVentaEVO venta = TConectorEVO(Ajustes()).Venta(20000);
    EXPECT_FALSE(venta.Resultado.Aprobado());
    EXPECT_EQ(venta.Resultado.trn_internal_respcode, "05");
    EXPECT_EQ(venta.Resultado.trn_msg_host, "TRANSACCION DECLINADA");
}

TEST_F(Conector, UnreachableOrSilentConnectorChargesNothingAndLogsNoFrame)
{
    zant::test::ClosedLoopbackPort cerrado;
    TAjustesConector a = Ajustes();
    a.Puerto = cerrado.port();
    EXPECT_EQ(TConectorEVO(a).Venta(100).Estado, TEstadoVentaEVO::SinConexion);

    evo.opciones().ContestaVenta = false;
    const TVentaEVO venta = TConectorEVO(Ajustes(300)).Venta(100);
    EXPECT_EQ(venta.Estado, TEstadoVentaEVO::SinRespuesta);
    // The frame did go out, so it is kept for the caller with nothing after the separator,
    // although the log stays empty.
    EXPECT_EQ(venta.Tramas, "0056|dcs_form=T060S000|trn_cur_id1=484|trn_amount=100.00 --- ");
    EXPECT_TRUE(Log().isEmpty());
}

TEST_F(Conector, LogHoldsTheSaleFrameAndAnswerWithTheCardMasked)
{
    TConectorEVO(Ajustes()).Venta(100);
    // Each log entry ends in CR LF; skipping empty parts drops the piece after the last one.
    const QStringList lineas = Log().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 2) << "the frame and the answer; the confirmation is not logged";
    EXPECT_TRUE(lineas[0].endsWith(" - 0056|dcs_form=T060S000|trn_cur_id1=484|trn_amount=100.00"));
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d - ").match(lineas[0]).hasMatch());
    // Twelve digits become asterisks and the last four stay: 4152313412345678 is logged as
    // ************5678.
    EXPECT_TRUE(lineas[1].contains("trn_aco_id=************5678"));
    EXPECT_FALSE(lineas[1].contains("4152313412345678"));
    EXPECT_FALSE(lineas[1].contains("JUAN PEREZ"));
}

TEST_F(Conector, SingleCommandTracesEachReadUntilTheAnswer)
{
    QStringList traza;
    auto anotar = [&](const QString& l) { traza << l; };
    // With reads of 300 ms, an answer delayed 750 ms misses the reads ending near 300 and 600 and
    // arrives in the third. That gives two empty "Recibido: " lines and five lines in all.
    evo.opciones().RetrasoMs = 750;
    const QString respuesta = TConectorEVO(Ajustes()).Comando(TramaInicializarLlaves(), anotar);
    EXPECT_TRUE(respuesta.contains("LLAVES INICIALIZADAS"));
    ASSERT_EQ(traza.size(), 5);
    EXPECT_EQ(traza.mid(0, 4), (QStringList{"Conectado al servidor.", "Enviado: 0020|dcs_form=INIKEY", "Recibido: ",
                                            "Recibido: "}));
    EXPECT_TRUE(traza[4].startsWith("Recibido: 0000|Respuesta=trn_internal_respcode=-1"));

    traza.clear();
    // Four reads of 300 ms last about 1200 ms, so an answer delayed 2000 ms comes after the
    // command has given up.
    evo.opciones().RetrasoMs = 2000;
    EXPECT_TRUE(TConectorEVO(Ajustes()).Comando(TramaMostrarConfiguracion(), anotar).isEmpty());
    EXPECT_EQ(traza.filter("Recibido: ").size(), 4) << "four empty reads, then it gives up";
}

// A connector that never stops sending: the time-out bounds the sale and the single command
// alike, whatever keeps arriving, and nothing is charged. Each time the connector hangs up while
// the chatterbox still has most of its twenty seconds of answer to send.
TEST_F(Conector, AConnectorThatNeverStopsSendingIsBoundByTheTimeOut)
{
    constexpr int Trozos = 400; // one every 50 ms
    struct TConexion
    {
        int enviados = 0;
        bool colgo = false; // the connector closed while the answer went on
    };
    // The server's handler uses these by reference. They are declared before the server so that
    // they are destroyed after it.
    std::mutex cuentas;
    QList<TConexion> conexiones;
    QSemaphore terminadas;
    zant::test::LoopbackServer charlatan([&](zant::test::LoopbackStream& s) {
        if (!s.read(4))
            return;
        TConexion c;
        while (c.enviados < Trozos && charlatan.pause(50)) {
            if (!s.write("trn_msg_host=x|")) {
                c.colgo = true;
                break;
            }
            ++c.enviados;
        }
        {
            const std::lock_guard cerrojo(cuentas);
            conexiones << c;
        }
        // Released only after the entry is stored, so two permits mean that both connections are
        // already in the list.
        terminadas.release();
    });
    ASSERT_TRUE(charlatan.start());
    // At one piece every 50 ms, a limit of 500 ms lets about ten pieces through.
    TAjustesConector a = Ajustes(500);
    a.Puerto = charlatan.port();
    const TVentaEVO venta = TConectorEVO(a).Venta(100);
    EXPECT_NE(venta.Estado, TEstadoVentaEVO::Contestada);
    EXPECT_TRUE(venta.Resultado.Vacio());
    TConectorEVO(a).Comando(TramaInicializarLlaves(), [](const QString&) {});
    // Each connection ends at the fake's first piece after the hang-up, or at the end of its
    // answer; the bound only keeps a broken connector from hanging the run.
    EXPECT_TRUE(terminadas.tryAcquire(2, 60000));
    charlatan.stop();

    const std::lock_guard cerrojo(cuentas);
    ASSERT_EQ(conexiones.size(), 2) << "the sale and the command";
    for (const TConexion& c : conexiones) {
        EXPECT_TRUE(c.colgo);
        EXPECT_GE(c.enviados, 1) << "the connector hung up before the answer began";
        // A quarter is 100 pieces, or about five seconds: ample margin over the 500 ms limit for a
        // slow machine, yet far from the full 400.
        EXPECT_LT(c.enviados, Trozos / 4) << "the connector read on past its time-out";
    }
}
