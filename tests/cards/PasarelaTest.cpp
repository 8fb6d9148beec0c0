/*
 * Runs card charges against a fake HTTPS gateway and checks the form fields sent, the dialogs
 * shown and the rows left in the database. A charge first passes local checks, takes the next
 * reference from the terminal's counter and posts the sale. It then polls with the request id
 * until a result document arrives or the polls run out. Approved and refused results are stored as
 * movements, while a charge whose outcome or amount cannot be read is kept as pending. The last
 * tests exercise the check value and the XML reader on their own.
 */
#include "TarjetasFixture.h"

#include "cards/AjustesTarjetas.h"
#include "cards/CobroConTarjeta.h"
#include "core/Hashes.h"
#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "support/DialogScript.h"
#include "support/FakePasarelaTarjetas.h"
#include "support/LoopbackServer.h"
#include "support/TestCertificates.h"
#include "platform/text/Cp1252.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace zant::cards;
using zant::test::DialogScript;
using zant::test::FakePasarelaTarjetas;

namespace {

// The form fields of a recorded request, in the order sent.
QList<std::pair<QString, QString>> Campos(const zant::test::RecordedHttpRequest& r)
{
    // A list of pairs, not a map, so that comparing it also checks the order of the fields.
    QList<std::pair<QString, QString>> campos;
    for (const auto& parte : r.entity().parts())
        campos.append({QString::fromLatin1(parte.parameter("Content-Disposition", "name")),
                       QString::fromUtf8(parte.decodedBody())});
    return campos;
}

// Hashes the UTF-8 bytes of the text. This agrees with the gateway's check value only where UTF-8
// and cp1252 give the same bytes, as they do for the plain ASCII texts used with it here.
QString Sha1(const QString& texto)
{
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha1).toHex());
}

class Pasarela : public zant::test::TarjetasFixture
{
protected:
    void SetUp() override
    {
        // The base opens the databases and creates the settings object that the calls below write
        // to.
        TarjetasFixture::SetUp();
        ASSERT_TRUE(gateway.start());
        Ajuste("PagoTarjetasActivo", "1");
        Ajuste("TerminalPagoTarjeta", "T123");
        GuardarContrasena("PassPagoTarjeta", "clave");
        Ajuste("DireccionPagoTarjeta", gateway.url());
        // The last value is the largest number of polls for one charge; the test with forty
        // pending answers depends on it.
        cobro.setTiemposPasarela({0, 0, 0, 0, 40});
        zant::net::ConnectionSettings tls;
        // The gateway is reached over TLS with a test certificate, so the client is given the test
        // authority to check it against.
        tls.caBundlePath = zant::test::TestCertificates::instance().caPath();
        tls.totalTimeoutMs = 10000;
        cobro.setConexionPasarela(tls);
    }

    // Stores the last number used, so the next charge takes n + 1: after Consecutivo(7) the
    // reference is 0-T123-8. It is a plain insert, meant for a terminal that has no counter row
    // yet.
    void Consecutivo(int n)
    {
        zant::db::exec(zant::core::Conexion(zant::core::CnnPrincipal),
                       "INSERT INTO Tbl_App_MovimientosTarjetasConsecutivos (Terminal, Consecutivo) VALUES ('T123', :n)",
                       {{"n", n}});
    }
    int ConsecutivoGuardado()
    {
        return Valor("SELECT Consecutivo FROM Tbl_App_MovimientosTarjetasConsecutivos WHERE Terminal = 'T123'").toInt();
    }

    // Builds a result document. Status "2" is an approval and leaves the refusal reason empty;
    // another status carries one. A descripcion of "2" means a debit card. The amount and
    // reference are fixed, so a test that needs others replaces them in the text.
    static QByteArray Documento(const QString& status, const QString& descripcion = "1")
    {
        return FakePasarelaTarjetas::documento({{"folio", "F77"},
                                                {"terminal", "T123"},
                                                {"status", status},
                                                {"descripcion", descripcion},
                                                {"corte", "C1"},
                                                {"tarjeta", "411111******1234"},
                                                {"referencia", "0-T123-8"},
                                                {"aprobacion", "A55"},
                                                {"causaDenegada", status == "2" ? "" : "FONDOS INSUFICIENTES"},
                                                {"importe", "250.5"},
                                                {"fecha", "2026-12-16"}});
    }

    FakePasarelaTarjetas gateway;
    TCobroConTarjeta cobro;
};

} // namespace

TEST_F(Pasarela, ApprovedChargeSendsTheReferenceAndCheckValuesOverHttps)
{
    Consecutivo(7);
    // Two pending answers come before the document, which makes three polls and, with the sale
    // itself, four requests.
    gateway.cobro("ID-42", 2, Documento("2", "2"));
    const auto pago = cobro.Cobrar(TBotonTarjeta::Credito, "250.5", 300);
    ASSERT_TRUE(pago);
    EXPECT_TRUE(pago->Debito) << "descripcion 2 is a debit card, whichever button was pressed";
    EXPECT_EQ(pago->Titulo(), "Tarjeta Débito");
    EXPECT_DOUBLE_EQ(pago->Importe, 250.5);
    EXPECT_EQ(pago->ImporteTexto, "250.5");
    EXPECT_EQ(pago->Referencia, "0-T123-8");
    // Only the last four digits of the masked card number are kept, after a single asterisk.
    EXPECT_EQ(pago->Cuenta, "*1234");

    const auto peticiones = gateway.requests();
    ASSERT_EQ(peticiones.size(), 4u);
    EXPECT_TRUE(peticiones[0].tls);
    EXPECT_EQ(peticiones[0].path, "/v2/nuevaventa.ashx");
    // The check value hashes the other fields joined without separators, followed by the password.
    // In "250.50-T123-8" the amount is 250.5, and the 0 after it already belongs to the reference
    // 0-T123-8.
    EXPECT_EQ(Campos(peticiones[0]), (QList<std::pair<QString, QString>>{
                                         {"tipoPlan", "00"},
                                         {"terminal", "T123"},
                                         {"importe", "250.5"},
                                         {"referencia", "0-T123-8"},
                                         {"cadenaEncriptada", Sha1("00T123250.50-T123-8clave")}}));
    const auto consultas = gateway.polls();
    ASSERT_EQ(consultas.size(), 3u);
    for (const auto& c : consultas)
        EXPECT_EQ(Campos(c), (QList<std::pair<QString, QString>>{{"idsolicitud", "ID-42"},
                                                                  {"cadenaEncriptada", Sha1("ID-42clave")}}));
    EXPECT_EQ(ConsecutivoGuardado(), 8);
    // The final 1 is the user number that the base fixture puts in the session.
    EXPECT_EQ(Valor("SELECT Folio || '|' || Status || '|' || Importe || '|' || Usuario FROM Tbl_App_MovimientosTarjetas")
                  .toString(),
              "F77|2|250.5|1");
}

TEST_F(Pasarela, FirstChargeOfATerminalCreatesItsCounter)
{
    // No counter is stored for the terminal beforehand, so numbering starts at 1. The document
    // comes with the first poll.
    gateway.cobro("ID-1", 0, Documento("2"));
    const auto pago = cobro.Cobrar(TBotonTarjeta::Debito, "", 99.5);
    ASSERT_TRUE(pago);
    // The debit button was pressed, but the document's descripcion is "1", and the document
    // decides.
    EXPECT_FALSE(pago->Debito);
    EXPECT_EQ(Campos(gateway.requests()[0])[3].second, "0-T123-1");
    EXPECT_EQ(Campos(gateway.requests()[0])[2].second, "99.5") << "nothing typed: the owed amount";
    EXPECT_EQ(ConsecutivoGuardado(), 1);
}

TEST_F(Pasarela, FailedRequestLeavesTheCounterAsItWas)
{
    Consecutivo(7);
    // The gateway answers the sale with an error, so no request id exists to poll. The counter
    // stays at 7, and the next charge can use 0-T123-8 again.
    gateway.falla(500);
    DialogScript script;
    script.expectMessage("No hay conexión con el servidor!");
    EXPECT_FALSE(cobro.Cobrar(TBotonTarjeta::Credito, "10", 10));
    EXPECT_EQ(ConsecutivoGuardado(), 7);

    // The same rule when no connection can be made at all: same message, same counter.
    zant::test::ClosedLoopbackPort cerrado;
    Ajuste("DireccionPagoTarjeta", QStringLiteral("https://127.0.0.1:%1").arg(cerrado.port()));
    script.expectMessage("No hay conexión con el servidor!");
    EXPECT_FALSE(cobro.Cobrar(TBotonTarjeta::Credito, "10", 10));
    EXPECT_EQ(ConsecutivoGuardado(), 7);
}

TEST_F(Pasarela, FortyPendingAnswersMakeExactlyFortyPollsAndAPendingCharge)
{
    // One more pending answer than the forty polls allowed, so the result document is never
    // reached and can stay empty.
    gateway.cobro("ID-9", 41, {});
    DialogScript script;
    script.expectMessage("Problema de Comunicación!");
    script.expectMessageContaining("Quedó registrado como cobro pendiente");
    EXPECT_FALSE(cobro.Cobrar(TBotonTarjeta::Credito, "120", 120));
    EXPECT_EQ(gateway.polls().size(), 40u);
    // Without a result there is nothing to store as a movement. The pending row keeps the
    // reference and the request id, which identify the charge.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_MovimientosTarjetas").toInt(), 0);
    // The amount is stored as a number, so the typed "120" reads back as "120.0".
    EXPECT_EQ(Valor("SELECT Medio || '|' || Referencia || '|' || Solicitud || '|' || Importe FROM "
                    "Tbl_App_CobrosTarjetaPendientes")
                  .toString(),
              "Pasarela|0-T123-1|ID-9|120.0");
}

TEST_F(Pasarela, RefusedChargeStoresItsRowAndShowsTheReason)
{
    gateway.cobro("ID-3", 0, Documento("3"));
    DialogScript script;
    // The blank at the end belongs to the expected text.
    script.expectMessage("Pago no procesado: FONDOS INSUFICIENTES ");
    EXPECT_FALSE(cobro.Cobrar(TBotonTarjeta::Credito, "250.5", 250.5));
    // In SQL, joining text with NULL gives NULL, so COALESCE keeps an empty comment from wiping
    // out the whole result.
    EXPECT_EQ(Valor("SELECT Status || '|' || CausaDenegada || '|' || COALESCE(StatusComentario, '') FROM Tbl_App_MovimientosTarjetas")
                  .toString(),
              "3|FONDOS INSUFICIENTES|");
}

TEST_F(Pasarela, ChecksBeforeAnythingIsSent)
{
    DialogScript script;
    script.expectMessage("No puedes cobrar una cantidad mayor al total con tarjeta!");
    // The terminal data are still valid here, so the amount alone causes the refusal: 100.01 is
    // more than the 100 owed.
    EXPECT_FALSE(cobro.Cobrar(TBotonTarjeta::Credito, "100.01", 100));

    // A terminal made only of blanks counts as not filled in.
    Ajuste("TerminalPagoTarjeta", " ");
    GuardarContrasena("PassPagoTarjeta", "");
    script.expectMessage("No se tienen capturados los datos de acceso de su terminal de cobro bancaria, favor de "
                         "configurar correctamente, gracias!");
    EXPECT_FALSE(cobro.Cobrar(TBotonTarjeta::Credito, "50", 100));
    EXPECT_TRUE(gateway.requests().empty());

    Ajuste("PagoNoExactoTarjetas", "1");
    Ajuste("PagoTarjetasActivo", "0");
    // With the gateway switched off, a charge takes the plain entry route. Cobrar then returns no
    // payment, and the script expects no message.
    EXPECT_EQ(ViaDeCobro(), TViaDeCobro::EntradaSimple);
    EXPECT_FALSE(cobro.Cobrar(TBotonTarjeta::Credito, "50", 100)) << "plain entries are the panel's own";
}

// An approved charge whose amount does not read as a number: the card was charged, so the charge
// is kept as pending, with a message that says so, and no payment is added (nor a second charge
// invited by "No hay conexión con el servidor!").
TEST_F(Pasarela, AnApprovedChargeWithAnUnreadableAmountStaysPending)
{
    Consecutivo(7);
    int cobros = 0;
    for (const char* importe : {"1,234.50", "$146.16"}) {
        SCOPED_TRACE(importe);
        ++cobros;
        // The counter starts at 7, so the two rounds use 0-T123-8 and 0-T123-9, and it ends at 9.
        const QString referencia = QStringLiteral("0-T123-%1").arg(7 + cobros);
        QByteArray documento = Documento("2");
        // The replacements look for the exact text written by Documento, so a change of its amount
        // or reference must be repeated here.
        documento.replace("<importe>250.5</importe>", "<importe>" + QByteArray(importe) + "</importe>");
        documento.replace("<referencia>0-T123-8</referencia>", "<referencia>" + referencia.toLatin1() + "</referencia>");
        gateway.cobro("ID-" + QByteArray::number(cobros), 0, documento);
        // A new script for each round, so that shownTexts holds only the message of this charge.
        DialogScript script;
        script.expectMessageContaining(QStringLiteral("no se pudo leer"));
        EXPECT_FALSE(cobro.Cobrar(TBotonTarjeta::Credito, "250.5", 300));
        ASSERT_EQ(script.shownTexts().size(), 1);
        EXPECT_TRUE(script.shownTexts()[0].contains(QString::fromLatin1(importe))) << script.shownTexts()[0].toStdString();
        EXPECT_TRUE(script.shownTexts()[0].contains("Quedó registrado como cobro pendiente"));
        // The pending row takes the amount that was typed, 250.5, because the one in the document
        // cannot be read. The newest row is the one of this round.
        EXPECT_EQ(Valor("SELECT Medio || '|' || Referencia || '|' || Solicitud || '|' || Importe FROM "
                        "Tbl_App_CobrosTarjetaPendientes ORDER BY Id DESC LIMIT 1")
                      .toString(),
                  QStringLiteral("Pasarela|%1|ID-%2|250.5").arg(referencia).arg(cobros));
        // The gateway's answer is stored as a movement too, one per round, besides the pending
        // row.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM Tbl_App_MovimientosTarjetas").toInt(), cobros);
    }
    EXPECT_EQ(ConsecutivoGuardado(), 9);
}

// The check value is the system's digest of the texts, which reads them in the workstation's
// code page: a password or reference with "ñ" gives the digest of its cp1252 bytes.
TEST(CadenaEncriptada, IsTheSystemsDigestOfTheTexts)
{
    // This is the joined form of the five texts passed to CadenaEncriptada below.
    const QString texto = QStringLiteral("00T123250.50-T123-8contraseña");
    QString sistema;
    CalcularHashTexto(texto, true, sistema);
    EXPECT_EQ(CadenaEncriptada({"00", "T123", "250.5", "0-T123-8", QStringLiteral("contraseña")}), sistema);
    // In cp1252 "ñ" is one byte and in UTF-8 it is two, so hashing the UTF-8 bytes would give
    // another digest.
    EXPECT_EQ(sistema, QString::fromLatin1(QCryptographicHash::hash(zant::text::encodeCp1252(texto), QCryptographicHash::Sha1)
                                               .toHex()));
}

TEST(PVresultado, MissingElementsReadEmptyAndBrokenXmlIsAnError)
{
    // An empty element and an absent one read alike, as empty text, so callers cannot tell them
    // apart.
    const auto d = LeerPVresultado("<PVresultado><status>2</status><importe/></PVresultado>");
    EXPECT_EQ(d.value("status"), "2");
    EXPECT_EQ(d.value("importe"), "");
    EXPECT_EQ(d.value("tarjeta"), "");
    // The first text closes the root while status is still open. The second is well formed but has
    // the wrong root element, and that is an error too.
    EXPECT_THROW(LeerPVresultado("<PVresultado><status>2</PVresultado>"), EPasarelaError);
    EXPECT_THROW(LeerPVresultado("<Otro/>"), EPasarelaError);
}

// An answer nested far deeper than any result document is refused with its reason, not followed
// down until the stack runs out.
TEST(PVresultado, AnAnswerNestedTooDeepIsRefused)
{
    constexpr int Niveles = 100000;
    const QByteArray xml = "<PVresultado><status>" + QByteArray("<a>").repeated(Niveles) + "2"
                           + QByteArray("</a>").repeated(Niveles) + "</status></PVresultado>";
    // Caught by hand instead of with EXPECT_THROW because the text of the error is checked as
    // well: it must speak of the nesting.
    try {
        LeerPVresultado(xml);
        FAIL() << "the answer was read";
    } catch (const EPasarelaError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("anidad")) << e.what();
    }
    // Elements inside an element still give their text.
    EXPECT_EQ(LeerPVresultado("<PVresultado><status><b>2</b></status></PVresultado>").value("status"), "2");
}
