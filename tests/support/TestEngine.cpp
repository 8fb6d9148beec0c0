#include "support/TestEngine.h"

#include "core/Conexiones.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Server.h"

#include <QCoreApplication>
#include <QSqlDatabase>

#include <atomic>

namespace zant::test {

namespace {

QString environment(const char* name)
{
    return qEnvironmentVariable(name);
}

QString script(const char* name)
{
    return QStringLiteral(ZANT_SOURCE_DIR "/db/") + QLatin1String(name);
}

// The shipped databases are built once per test process into a template; each test's database
// is a copy of it, which the server makes far faster than running the scripts again.
const QString& templateDatabase()
{
    static const QString name = [] {
        const QString database = QStringLiteral("zt_%1_plantilla").arg(QCoreApplication::applicationPid());
        useTestServer(database);
        db::dropServerDatabase(database);
        db::createDatabaseFile(QStringLiteral("ZANT_Caja.mdb"), {script("main.sql")});
        db::createDatabaseFile(QStringLiteral("ZANT_Com_Caja.mdb"), {script("companion.sql")});
        db::createDatabaseFile(QStringLiteral("ZANT_Ane_Caja.mdb"), {script("annex.sql")});
        db::useFiles();
        return database;
    }();
    return name;
}

std::atomic<int> databaseCounter{0};

} // namespace

bool testsOnServer()
{
    return environment("ZANT_TEST_ENGINE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

bool testServerMissing()
{
    return testsOnServer() && environment("ZANT_TEST_PG_HOST").isEmpty();
}

void useTestServer(const QString& database)
{
    if (environment("ZANT_TEST_PG_HOST").isEmpty())
        throw db::DbError(QStringLiteral("ZANT_TEST_ENGINE=postgresql sin servidor de pruebas: corre scripts/test, "
                                         "que lo arranca y exporta ZANT_TEST_PG_HOST."));
    db::ServerSettings settings;
    settings.host = environment("ZANT_TEST_PG_HOST");
    settings.port = environment("ZANT_TEST_PG_PORT").toInt();
    settings.user = environment("ZANT_TEST_PG_USER");
    settings.database = database;
    settings.locate = [database](const QString& file) { return core::UbicacionEnServidor(database, file); };
    db::useServer(settings);
}

TestServerDatabase::TestServerDatabase()
{
    // Without a server the fixtures skip their tests; what their SetUp makes stays on files.
    if (!testsOnServer() || testServerMissing())
        return;
    const QString copyOf = templateDatabase();
    database_ = QStringLiteral("zt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++databaseCounter);
    useTestServer(database_);
    db::dropServerDatabase(database_);
    db::createServerDatabase(database_, copyOf);
}

TestServerDatabase::~TestServerDatabase()
{
    if (database_.isEmpty())
        return;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        QSqlDatabase connection = QSqlDatabase::database(name, false);
        if (db::isServer(connection) && connection.databaseName() == database_)
            connection.close();
    }
    try {
        db::dropServerDatabase(database_);
    } catch (const db::DbError&) {
        // The server goes at the end of the run with everything on it.
    }
    db::useFiles();
}

} // namespace zant::test
