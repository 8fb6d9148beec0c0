/*
 * Tests how notices are fetched from the cloud and stored for the users, with a local fake HTTP
 * server in place of the service. SetUp points the installation's address and key at that server,
 * a test queues the replies, and Arrancar() makes the first request as part of start-up. Calling
 * AvisosZANT() asks again within the same session. The tests then compare the requests the server
 * recorded with the rows in tbl_app_avisos. Replies have to be queued before the call that
 * consumes them.
 */
#include "CoreFixture.h"

#include "support/DialogScript.h"
#include "support/FakeHttpServer.h"

#include <QDateTime>
#include <QSqlRecord>

using namespace zant;
using namespace zant::test;

namespace {

const QString ApiKey = QStringLiteral("0123456789abcdef0123456789abcdef01234567");

class AvisosDeLaNube : public CoreFixture
{
protected:
    void SetUp() override
    {
        // The base has to go first, as the settings and users below are written into the
        // installation it prepares. The application itself starts later, in each test, so it finds
        // the address and key already in place.
        CoreFixture::SetUp();
        ASSERT_TRUE(servidor.start());
        AjusteDeInstalacion(QLatin1String(ClaveUrlAvisos), servidor.url(QStringLiteral("/test/")));
        AjusteDeInstalacion(QLatin1String(ClaveApiKeyAvisos), ApiKey);
        // With the user that is already there these make three, with Ids 1 to 3, so a stored
        // notice becomes three rows.
        EnPrincipal(QStringLiteral("INSERT INTO tbl_app_usuarios (Nombre, Usuario) VALUES ('Caja 1', 'caja1'), ('Caja 2', 'caja2')"));
    }

    // Wraps the given JSON text in the envelope of the service. The argument is pasted in as it
    // is, so it has to be a complete array, even if empty.
    static FakeHttpReply Respuesta(const QByteArray& avisos, int status = 200)
    {
        FakeHttpReply r;
        r.status = status;
        r.headerLines << "Content-Type: application/json";
        r.body = "{\"avisos\":" + avisos + "}";
        return r;
    }

    // Reads the stored notices in the order they were inserted. The tests address the columns by
    // position, from 0 for IdGeneral to 10 for Fecha, so a new column belongs at the end. Type 1
    // leaves out the shipped welcome notice.
    QList<QVariantList> FilasDeLaNube()
    {
        QList<QVariantList> filas;
        auto q = installation().exec(QStringLiteral("pruebaCom"),
                                     QStringLiteral("SELECT IdGeneral, Usuario, Titulo, Resumen, Mensaje, Remitente, "
                                                    "Status, Importante, Sincronizado, StatusSincronizado, Fecha "
                                                    "FROM tbl_app_avisos WHERE Tipo = 1 ORDER BY Id"));
        while (q.next()) {
            QVariantList fila;
            for (int i = 0; i < q.record().count(); ++i)
                fila << q.value(i);
            filas << fila;
        }
        return filas;
    }

    FakeHttpServer servidor;
};

// Two notices with deliberate differences: one IdAviso is a string and the other a number, one has
// an unknown key, and one has a second title key in lower case. That one must lose to TituloAviso,
// so keys are matched by case.
const QByteArray DosAvisos =
    "[{\"IdAviso\":\"7\",\"TituloAviso\":\"Nueva versión\",\"ResumenAviso\":\"Ya está aquí\","
    "\"MensajeAviso\":\"<a href=\\\"https://zant.mx\\\">Ver</a>\",\"Otro\":1},"
    "{\"IdAviso\":8,\"tituloaviso\":\"ignorado\",\"TituloAviso\":\"Mantenimiento\",\"ResumenAviso\":\"Domingo\","
    "\"MensajeAviso\":\"<p>Sin servicio</p>\"}]";

TEST_F(AvisosDeLaNube, PideConSuCabeceraYGuardaCadaAvisoParaCadaUsuario)
{
    servidor.enqueue(Respuesta(DosAvisos));
    DialogScript guion;
    ASSERT_TRUE(Arrancar());

    const auto pedidos = servidor.requests();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].method, QByteArray("POST"));
    EXPECT_EQ(pedidos[0].path, QByteArray("/test/"));
    EXPECT_EQ(pedidos[0].headers.value("X-API-KEY"), ApiKey.toUtf8());
    // With nothing stored yet the last number is 0, sent as a JSON string and not as a number.
    EXPECT_EQ(pedidos[0].body, QByteArray("{\"Funcion\":\"ObtenerAvisos\",\"Sistema\":\"CJZ7\",\"IdUltimoAviso\":\"0\"}"));

    const auto filas = FilasDeLaNube();
    ASSERT_EQ(filas.size(), 6);
    for (int i = 0; i < 6; ++i) {
        // Rows are grouped by notice, with the users in order inside each group. Row 4, for
        // instance, is notice 8 for user 2, because 4 % 3 + 1 is 2.
        EXPECT_EQ(filas[i][0].toInt(), i < 3 ? 7 : 8);
        EXPECT_EQ(filas[i][1].toInt(), i % 3 + 1);
        EXPECT_EQ(filas[i][5].toString(), QStringLiteral("ZANT México"));
        EXPECT_EQ(filas[i][6].toString(), QStringLiteral("Sin Leer"));
        EXPECT_EQ(filas[i][7].toInt(), 1);
        EXPECT_EQ(filas[i][8].toInt(), 0);
        EXPECT_EQ(filas[i][9].toInt(), 1);
        // Stored as sortable text, as every other date of the system.
        EXPECT_TRUE(QDateTime::fromString(filas[i][10].toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid())
            << filas[i][10].toString().toStdString();
    }
    EXPECT_EQ(filas[0][2].toString(), QStringLiteral("Nueva versión"));
    // The message keeps its HTML, with the JSON escapes of the quotes resolved.
    EXPECT_EQ(filas[0][4].toString(), QStringLiteral("<a href=\"https://zant.mx\">Ver</a>"));
    EXPECT_EQ(filas[3][2].toString(), QStringLiteral("Mantenimiento"));

    // The next start asks from the newest number and stores nothing it already holds.
    servidor.enqueue(Respuesta(DosAvisos));
    principal->AvisosZANT();
    ASSERT_EQ(servidor.requests().size(), 2u);
    EXPECT_TRUE(servidor.requests()[1].body.contains("\"IdUltimoAviso\":\"8\""));
    // The fake repeats both notices although 8 was given as the last one, so the count stays at
    // six only because known numbers are skipped on arrival too.
    EXPECT_EQ(FilasDeLaNube().size(), 6);
}

TEST_F(AvisosDeLaNube, UnaDireccionSinHttpsNoRecibeLaClave)
{
    // 0.0.0.0 reaches this computer's listeners without being a loopback address: a request sent
    // there would arrive at the fake.
    for (const QString& direccion : {servidor.url(QStringLiteral("/test/")).replace(QStringLiteral("127.0.0.1"),
                                                                                   QStringLiteral("0.0.0.0")),
                                    QStringLiteral("ftp://avisos.zant.mx/test/")}) {
        SCOPED_TRACE(direccion.toStdString());
        AjusteDeInstalacion(QLatin1String(ClaveUrlAvisos), direccion);
        DialogScript guion;
        // The warning has to name the refused address. It appears during start-up, so the script
        // must expect it before Arrancar() runs.
        guion.expectMessageContaining(QStringLiteral("\"%1\" no es segura").arg(direccion));
        ASSERT_TRUE(Arrancar());
        // The server's list is not cleared between the two rounds, so an empty list covers both
        // addresses.
        EXPECT_TRUE(servidor.requests().empty());
        EXPECT_TRUE(FilasDeLaNube().isEmpty());
        EXPECT_TRUE(principal->windowState().testFlag(Qt::WindowMaximized)) << "start-up goes on";
        // Ends the session so that the next round starts again and reads the new address.
        Cerrar();
    }
}

// The notices of one reply are stored together or not at all. If the two rows of notice 8 were
// kept, the next request would ask from 8 and user 3 would not be sent it again.
TEST_F(AvisosDeLaNube, UnaFallaAlGuardarNoDejaAvisosAMedias)
{
    // The last user's copy of the second notice is refused, after five rows went in.
    installation().exec(QStringLiteral("pruebaCom"),
                        QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON tbl_app_avisos "
                                       "WHEN NEW.IdGeneral = 8 AND NEW.Usuario = 3 "
                                       "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    servidor.enqueue(Respuesta(DosAvisos));
    DialogScript guion;
    ASSERT_TRUE(Arrancar());
    // In SQLite, RAISE(ABORT) undoes just the failing statement and leaves the transaction open.
    // The five earlier rows, including the complete notice 7, vanish only because the whole
    // transaction is rolled back.
    EXPECT_TRUE(FilasDeLaNube().isEmpty());

    // Nothing was kept, so the next turn asks for both again and every user gets them.
    installation().exec(QStringLiteral("pruebaCom"), QStringLiteral("DROP TRIGGER rechazo"));
    servidor.enqueue(Respuesta(DosAvisos));
    principal->AvisosZANT();
    ASSERT_EQ(servidor.requests().size(), 2u);
    // The number asked from is derived from the stored rows, so after the rollback it is 0 again.
    EXPECT_TRUE(servidor.requests()[1].body.contains("\"IdUltimoAviso\":\"0\""));
    EXPECT_EQ(FilasDeLaNube().size(), 6);
}

// Goes through a company without database files, an HTTP 500, a body that is not JSON and JSON
// without the "avisos" key. None of them may stop the start-up or store a row.
TEST_F(AvisosDeLaNube, FallasSonSilenciosasYLasOtrasEmpresasSiguen)
{
    EnPrincipal(QStringLiteral("INSERT INTO Tbl_app_empresas (Empresa, BaseDeDatos) VALUES ('SinArchivos', 'ZANT_Caja_SinArchivos.mdb')"));
    servidor.enqueue(Respuesta("[]", 500));
    DialogScript guion;
    ASSERT_TRUE(Arrancar());
    // The company without files adds no second request.
    EXPECT_EQ(servidor.requests().size(), 1u);
    EXPECT_TRUE(FilasDeLaNube().isEmpty());
    EXPECT_TRUE(principal->windowState().testFlag(Qt::WindowMaximized));

    // Both replies are sent without a content type, and each is queued right before the call that
    // takes it.
    for (const QByteArray& cuerpo : {QByteArray("no es json"), QByteArray("{\"otra\":[]}")}) {
        FakeHttpReply r;
        r.body = cuerpo;
        servidor.enqueue(r);
        principal->AvisosZANT();
    }
    EXPECT_TRUE(FilasDeLaNube().isEmpty());
}

// With the table of companies gone, Arrancar() still succeeds but the window is not maximised. The
// last expectation pins the money format the session has in that state.
TEST_F(AvisosDeLaNube, EmpresasIlegiblesNoMaximizan)
{
    EnPrincipal(QStringLiteral("DROP TABLE Tbl_app_empresas"));
    DialogScript guion;
    ASSERT_TRUE(Arrancar());
    EXPECT_FALSE(principal->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(core::Sesion().FormatoMoneda, QStringLiteral("0.00"));
}

} // namespace
