/*
 * Kills a process that is resetting the database at varying moments and checks that what remains
 * is either the full data or a finished reset, never a mixture. The child fills and resets in an
 * endless loop and reports its progress by lines, which the parent counts to decide when to kill
 * it. Both sides use the same database and the same filling function, so the row counts expected
 * are known. After each round the parent refills an emptied database, so the next child starts
 * from full tables.
 */
#include "AjustesFixture.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "settings/reinicio/ReinicioDeDatos.h"
#include "support/ChildProcess.h"
#include "support/TestEngine.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>

#include <random>

namespace zant::test {
namespace reinicio_interrumpido_test {

// Large enough for a partly done deletion to show as a count between 0 and 3000.
constexpr int Renglones = 3000;
constexpr int Interrupciones = 30;

// The shop's data as a day leaves it: products, customers, notes and a second user.
void Llenar(const QSqlDatabase& cnn)
{
    // All the rows go in under one transaction, so a child killed while filling leaves none of
    // them instead of some.
    db::TransactionGuard carga(cnn);
    QSqlQuery producto = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_productos (Id, Nombre) VALUES (:id, 'P')"));
    QSqlQuery cliente = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_clientes (Id, Nombre) VALUES (:id, 'C')"));
    QSqlQuery nota = db::prepare(cnn, QStringLiteral("INSERT INTO tbl_app_saldos (Id, Tipo) VALUES (:id, 'Venta')"));
    for (int i = 1; i <= Renglones; ++i) {
        db::run(producto, {{QStringLiteral("id"), i}});
        db::run(cliente, {{QStringLiteral("id"), i}});
        db::run(nota, {{QStringLiteral("id"), i}});
    }
    db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_usuarios (Id, Nombre, Usuario) VALUES (2, 'Caja', 'caja')"));
    carga.commit();
}

// A till that fills the database and resets it, again and again.
ZANT_CHILD_MODE(ReiniciarSinFin)
{
    if (testsOnServer()) useTestServer(arguments.value(1));
    const QSqlDatabase cnn = db::openConnection(QString::fromLatin1(core::CnnPrincipal), db::buildConnectionRule(arguments.value(0), QString()));
    // The first line says that the connection is open. Each later line marks one finished reset.
    tellParent("listo");
    for (int vuelta = 0;; ++vuelta) {
        // The parent hands over a full database, so the first lap goes straight to the reset and
        // only later laps fill first.
        if (db::scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM tbl_app_productos")).toInt() == 0) Llenar(cnn);
        // The backup's file name carries this moment. Adding the lap number pushes each one a
        // further second ahead, which keeps the names of quick laps apart.
        settings::ReiniciarDatos(cnn, arguments.value(2), QDateTime::currentDateTime().addSecs(vuelta), {});
        tellParent("reiniciado");
    }
}

class ReinicioInterrumpidoTest : public AjustesFixture
{
};

TEST_F(ReinicioInterrumpidoTest, UnReinicioMatadoDejaLaBaseEnteraOReiniciada)
{
    const QString respaldos = installation().root() + QStringLiteral("respaldos/");
    ASSERT_TRUE(QDir().mkpath(respaldos));
    Llenar(core::Conexion(core::CnnPrincipal));
    // The fixed seed gives the same sequence of delays on every run.
    std::mt19937 azar(104);
    for (int ronda = 1; ronda <= Interrupciones && !HasFailure(); ++ronda) {
        SCOPED_TRACE(testing::Message() << "interrupción " << ronda);
        QProcess hijo;
        startChild(hijo, "ReiniciarSinFin", {installation().mainDatabase(), installation().serverDatabase(), respaldos});
        ASSERT_TRUE(hijo.waitForStarted(10000));
        // Even rounds wait for one line and so aim at the first reset. Odd rounds wait for two and
        // aim at what follows it, the refill or the second reset. The random number then varies
        // the exact moment.
        ASSERT_TRUE(killAfterLines(hijo, 1 + ronda % 2, int(azar() % 600000)));
        waitForOtherServerSessions();
        if (!testsOnServer()) {
            EXPECT_EQ(Valor(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
        }
        const int productos = Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_productos")).toInt();
        // The product count decides which of the two states is expected. A partial count such as
        // 1200 expects 3000 and fails on the next line.
        const int esperado = productos == 0 ? 0 : Renglones;
        EXPECT_EQ(productos, esperado);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_clientes")).toInt(), esperado);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldos")).toInt(), esperado);
        // A finished reset leaves one user, and the filled database has two.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM tbl_app_usuarios")).toInt(), esperado == 0 ? 1 : 2);
        if (esperado == 0 && !testsOnServer()) {
            // Whatever is gone, the newest copy holds it: it opens and has the rows.
            const QStringList copias = QDir(respaldos).entryList({QStringLiteral("*.res")}, QDir::Files, QDir::Time);
            ASSERT_FALSE(copias.isEmpty());
            // Sorting by time puts the newest copy first. Its connection name is reused in later
            // rounds, so it is closed once read.
            const QSqlDatabase copia = db::openConnection(QStringLiteral("copia_reinicio"), db::buildConnectionRule(respaldos + copias.first(), QString()),
                                                          db::Placement::Workstation);
            EXPECT_EQ(db::scalar(copia, QStringLiteral("SELECT COUNT(*) FROM tbl_app_productos")).toInt(), Renglones);
            db::closeConnection(QStringLiteral("copia_reinicio"));
        }
        if (esperado == 0) Llenar(core::Conexion(core::CnnPrincipal));
    }
}

} // namespace reinicio_interrumpido_test
} // namespace zant::test
