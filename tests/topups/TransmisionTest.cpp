// The transmission of a captured top-up: what travels, how each answer is judged and stored, and
// that nothing is charged twice when answers are lost.

#include "RecargasFixture.h"

#include "core/Conexiones.h"
#include "platform/text/Refusal.h"
#include "topups/TransmisionRecargas.h"

#include <gtest/gtest.h>

namespace zant::test {
namespace {

using Guion = FakeRecargas::Guion;
using Modo = FakeRecargas::Modo;

class TransmisionTest : public RecargasFixture
{
protected:
    // A new transmitter is built from the settings for each call, so a test can change a session
    // field and have the next call use it.
    topups::TTransmisionRecargas Transmision()
    {
        return topups::TTransmisionRecargas(core::Conexion(core::CnnPrincipal), topups::TNodosRecargas::DeLosAjustes());
    }
    void Aplicar(int movimiento) { Transmision().AplicaRecargasServicios(movimiento); }
    // The exact text of the warning, with the movement's Id in place of %1, for the tests in which
    // the checks fail too.
    static QString FalloDeConexion(int movimiento)
    {
        return QString::fromUtf8("Fallo de conexión. No se pudo hacer la aplicación del movimiento No. %1 por favor "
                                 "revísalo y reinténtalo en el registro de movimientos, gracias!")
            .arg(movimiento);
    }
};

TEST_F(TransmisionTest, LaSolicitudLlevaLaCuentaDelMovimientoYSeGuardaLaRespuesta)
{
    struct Caso
    {
        int servicio;
        int cuenta;
        const char* cliente;
        const char* cajero;
    };
    // Service and account are not the same thing: 1 goes to account 1, 2 goes to account 2, and 5
    // also goes to account 2 with that account's client and clerk.
    for (const Caso& c : {Caso{2, 2, "21", "2222"}, Caso{1, 1, "11", "1111"}, Caso{5, 2, "21", "2222"}}) {
        SCOPED_TRACE(c.servicio);
        const int m = Movimiento(501, c.servicio, 100);
        Aplicar(m);
        const FakeRecargas::Llamada l = rpm->llamadas().last();
        EXPECT_EQ(l.Cuenta, c.cuenta);
        EXPECT_EQ(l.Operacion, QStringLiteral("DoTransaction"));
        EXPECT_EQ(l.SoapAction, QByteArray("\"http://tempuri.org/DoTransaction\""));
        EXPECT_TRUE(l.ContentType.contains("utf-8")) << l.ContentType.constData();
        EXPECT_EQ(l.Parametros.value("ClientId"), QString::fromLatin1(c.cliente));
        // The session holds this code protected, so a plain 1111 or 2222 here proves it was opened
        // before sending.
        EXPECT_EQ(l.Parametros.value("ClerkCode"), QString::fromLatin1(c.cajero));
        EXPECT_EQ(l.Parametros.value("ProductId"), QStringLiteral("501"));
        // The amount is a double in the shop but has to travel as 100, without decimals.
        EXPECT_EQ(l.Parametros.value("Amount"), QStringLiteral("100"));
        // The movement's Id is the transaction's id at the platform, which is what lets a later
        // check find the charge.
        EXPECT_EQ(l.Parametros.value("PosTransactionId"), QString::number(m));
        // Empty references still travel.
        EXPECT_TRUE(l.Parametros.contains("Reference2"));
        EXPECT_TRUE(l.Parametros.contains("Reference3"));
        EXPECT_EQ(Codigo(m), QStringLiteral("000"));
        const auto r = topups::RespuestaDelMovimiento(core::Conexion(core::CnnPrincipal), m);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->ProviderAuthorization, QStringLiteral("A1B2C3"));
        EXPECT_EQ(r->LegalInformation, QString::fromUtf8("Válido 30 días"));
    }
    const QStringList orden{"transactionRequest", "ProductId", "ClientId", "StoreId", "PosId", "ClerkCode", "Amount",
                            "Reference1", "Reference2", "Reference3", "PosTransactionId"};
    EXPECT_EQ(rpm->llamadas().first().Orden, orden);
}

TEST_F(TransmisionTest, CadaRespuestaSeJuzgaYSeGuardaUnaVez)
{
    struct Caso
    {
        const char* nombre;
        Guion guion;
        QString mensaje; // empty: none
        QString codigo;
        int consultas;
    };
    const QString revisalo = QString::fromUtf8(", por favor revísalo y reinténtalo en el registro de movimientos, gracias!");
    // An answer that refuses, such as 130 or 999, is final: its code is stored and no check
    // follows. A fault, an HTTP 500 or an unreadable body leaves the outcome unknown, so one
    // CheckTransaction is made and its 050 is what gets stored.
    const QList<Caso> casos{
        {"aprobada", {Modo::Responder, "000", "Exitosa"}, {}, "000", 0},
        {"cajero", {Modo::Responder, "130", QString::fromUtf8("Cajero inválido")},
         QString::fromUtf8("No se pudo realizar la transacción: Cajero inválido, por favor cambia la clave del cajero y "
                           "reinténtalo en el registro de movimientos, gracias!"),
         "130", 0},
        {"otro", {Modo::Responder, "999", "Producto no disponible"},
         QString::fromUtf8("No se pudo realizar la transacción: Producto no disponible") + revisalo, "999", 0},
        // Nothing was charged: the check answers that the platform does not know it.
        {"falla", {Modo::Falla}, QString::fromUtf8("No se pudo realizar la transacción: Transaccion no encontrada") + revisalo,
         "050", 1},
        {"http500", {Modo::Http500}, QString::fromUtf8("No se pudo realizar la transacción: Transaccion no encontrada") + revisalo,
         "050", 1},
        {"basura", {Modo::Basura}, QString::fromUtf8("No se pudo realizar la transacción: Transaccion no encontrada") + revisalo,
         "050", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int m = Movimiento(501, 2, 100);
        rpm->guionTransaccion(c.guion);
        // The platform's counter runs on through the cases, so only the difference belongs to this
        // one.
        const int antes = rpm->cuantas("CheckTransaction");
        {
            DialogScript guion;
            if (!c.mensaje.isEmpty())
                guion.expectMessage(c.mensaje);
            Aplicar(m);
            // Nothing left pending means the expected message did appear.
            EXPECT_EQ(guion.pending(), 0);
        }
        EXPECT_EQ(Codigo(m), c.codigo);
        EXPECT_EQ(rpm->cuantas("CheckTransaction") - antes, c.consultas);
        // Sent again: the one row is rewritten, never doubled.
        if (c.codigo != QLatin1String("000")) {
            // A refused movement can be sent again under the same Id. Here the platform now
            // approves, so the stored 130, 999 or 050 must turn into 000.
            rpm->guionTransaccion({Modo::Responder, "000", "Exitosa"});
            DialogScript guion;
            Aplicar(m);
            EXPECT_EQ(Codigo(m), QStringLiteral("000"));
        }
        EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Respuestas WHERE Movimiento = :m", {{"m", m}}), 1);
    }
}

TEST_F(TransmisionTest, UnaRespuestaTardiaSeConsultaConLaEsperaDeLaCuenta)
{
    // Account 1's wait is cut down so that it runs out before the platform's delayed answer
    // arrives.
    sesion.Rec_TimeOutServ1 = QStringLiteral("1");
    const int m = Movimiento(501, 1, 100);
    rpm->guionTransaccion({Modo::Tarde, "000", "Exitosa", 3000});
    DialogScript guion;
    Aplicar(m);
    EXPECT_EQ(Codigo(m), QStringLiteral("000"));
    // The late answer is replaced by one check, which finds the charge. The movement ends approved
    // with a single charge and the cashier sees no message.
    EXPECT_EQ(rpm->cuantas("CheckTransaction"), 1);
    EXPECT_EQ(rpm->cobros().size(), 1);
    EXPECT_EQ(guion.shownTexts(), QStringList());
}

TEST_F(TransmisionTest, SieteConsultasFallidasAvisanYNoGuardanNada)
{
    const int m = Movimiento(501, 2, 100);
    rpm->guionTransaccion({Modo::Falla});
    // With the transaction and its checks both failing, nothing can tell whether the charge was
    // made.
    rpm->consultasFallan = true;
    DialogScript guion;
    guion.expectMessage(FalloDeConexion(m));
    Aplicar(m);
    EXPECT_EQ(guion.pending(), 0);
    // The check is tried exactly seven times before the cashier is warned.
    EXPECT_EQ(rpm->cuantas("CheckTransaction"), 7);
    // No answer is stored because none was received; the movement stays open for another try.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Respuestas"), 0);
}

TEST_F(TransmisionTest, UnCobroSinRespuestaNoSeCobraDosVeces)
{
    const int m = Movimiento(501, 2, 100);
    // The platform records the charge but its answer is lost, and the checks fail as well, so the
    // shop cannot know that it was charged.
    rpm->guionTransaccion({Modo::CobrarYPerder});
    rpm->consultasFallan = true;
    {
        DialogScript guion;
        guion.expectMessage(FalloDeConexion(m));
        Aplicar(m);
    }
    // A second "Cobrar" while the platform still does not answer checks: nothing is posted.
    {
        DialogScript guion;
        guion.expectMessage(FalloDeConexion(m));
        Aplicar(m);
    }
    // Two attempts, one post: a movement already sent is checked first and is not posted again
    // while the checks go unanswered.
    EXPECT_EQ(rpm->cuantas("DoTransaction"), 1);
    // Once it answers, the check finds the charge.
    rpm->consultasFallan = false;
    {
        DialogScript guion;
        Aplicar(m);
        // The charge is found by the check alone, so the sale goes on with no message.
        EXPECT_EQ(guion.shownTexts(), QStringList());
    }
    EXPECT_EQ(Codigo(m), QStringLiteral("000"));
    EXPECT_EQ(rpm->cobros().size(), 1);
    EXPECT_EQ(rpm->cuantas("DoTransaction"), 1);
    // Approved: charging again sends nothing at all.
    const int llamadas = int(rpm->llamadas().size());
    Aplicar(m);
    // Once 000 is stored, neither a post nor a check goes out, so the number of calls stays as it
    // was.
    EXPECT_EQ(rpm->llamadas().size(), llamadas);
    EXPECT_EQ(rpm->cobros().size(), 1);
}

TEST_F(TransmisionTest, UnEnviadoQueLaPlataformaNoConoceSeEnviaDeNuevo)
{
    const int m = Movimiento(501, 2, 100);
    // Marks the movement as sent although the platform never received it, the opposite of the lost
    // answer in the previous test.
    EnPrincipal(QStringLiteral("UPDATE Tbl_Rec_Movimientos SET Enviado = 1 WHERE Id = :m"), {{"m", m}});
    DialogScript guion;
    Aplicar(m);
    // The check comes first because of the mark. The platform does not know the movement, so one
    // post follows and is approved.
    EXPECT_EQ(rpm->cuantas("CheckTransaction"), 1);
    EXPECT_EQ(rpm->cuantas("DoTransaction"), 1);
    EXPECT_EQ(Codigo(m), QStringLiteral("000"));
}

TEST_F(TransmisionTest, UnaEsperaQueNoEsEnteraNoEnviaLaTransaccion)
{
    // A wait that cannot be read as a number prevents the post but not the check, which answers
    // that the transaction is unknown.
    sesion.Rec_TimeOutServ2 = QStringLiteral("abc");
    const int m = Movimiento(501, 2, 100);
    DialogScript guion;
    guion.expectMessageContaining(QStringLiteral("Transaccion no encontrada"));
    Aplicar(m);
    EXPECT_EQ(rpm->cuantas("DoTransaction"), 0);
    EXPECT_EQ(rpm->cuantas("CheckTransaction"), 1);
}

TEST_F(TransmisionTest, UnIdQueNoEsEnteroDetieneTodoAntesDeEnviar)
{
    // The store id must be a whole number: trailing letters or a decimal part are refused, not cut
    // down to 12 or 1.
    for (const char* valor : {"", "12a", "1.5"}) {
        SCOPED_TRACE(valor);
        sesion.Rec_TiendaIdServ2 = QString::fromLatin1(valor);
        const int m = Movimiento(501, 2, 100);
        EXPECT_THROW(Aplicar(m), text::Refusal);
        // The check on its own refuses the same values, so neither path reaches the platform.
        EXPECT_THROW(Transmision().ChecaRecargasServicios(m), text::Refusal);
    }
    EXPECT_EQ(rpm->llamadas().size(), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM Tbl_Rec_Respuestas"), 0);
}

TEST_F(TransmisionTest, LaConsultaJuzgaPorCuenta)
{
    const QString revisalo = QString::fromUtf8("No se pudo realizar la transacción: Transaccion no encontrada, por favor "
                                               "revísalo y reinténtalo en el registro de movimientos, gracias!");
    struct Caso
    {
        int cuenta;
        bool cobrado;
        bool resultado;
        QString mensaje;
    };
    // An unknown movement gives false on both accounts, but only account 2 tells the cashier. With
    // a charge made beforehand, the check on account 2 gives true and shows nothing.
    for (const Caso& c : {Caso{1, false, false, {}}, Caso{2, false, false, revisalo}, Caso{2, true, true, {}}}) {
        SCOPED_TRACE(c.cuenta);
        const int m = Movimiento(501, c.cuenta, 100);
        if (c.cobrado) {
            DialogScript guion;
            Aplicar(m);
        }
        // Counted after the preparatory charge, so the comparison below shows that checking never
        // posts a transaction.
        const int transacciones = rpm->cuantas("DoTransaction");
        DialogScript guion;
        if (!c.mensaje.isEmpty())
            guion.expectMessage(c.mensaje);
        EXPECT_EQ(Transmision().ChecaRecargasServicios(m), c.resultado);
        EXPECT_EQ(guion.pending(), 0);
        EXPECT_EQ(rpm->cuantas("DoTransaction"), transacciones);
        // The check stores its verdict even when it finds nothing: 050 for an unknown movement,
        // 000 for a charged one.
        EXPECT_EQ(Codigo(m), c.cobrado ? QStringLiteral("000") : QStringLiteral("050"));
    }
}

} // namespace
} // namespace zant::test
