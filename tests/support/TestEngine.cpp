#include "support/TestEngine.h"

#include "core/Conexiones.h"
#include "core/SatCatalogos.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SchemaRunner.h"
#include "platform/db/Server.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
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

QString catalogues()
{
    return QStringLiteral(ZANT_SOURCE_DIR "/db/sat");
}

// The template's name follows what it is made from, so that a server kept between runs never
// hands out a template of older scripts.
QString templateName(SatCatalogues sat)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList sources{script("main.sql"), script("companion.sql"), script("annex.sql")};
    if (sat == SatCatalogues::Loaded) {
        for (const QFileInfo& file : QDir(catalogues()).entryInfoList(QDir::Files, QDir::Name))
            sources << file.absoluteFilePath();
    }
    for (const QString& source : std::as_const(sources)) {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            throw db::DbError(QStringLiteral("No se pudo leer %1.").arg(source));
        hash.addData(file.readAll());
    }
    return (sat == SatCatalogues::Loaded ? QStringLiteral("zt_plantilla_sat_") : QStringLiteral("zt_plantilla_"))
        + QString::fromLatin1(hash.result().toHex().left(12));
}

// Where the test processes of one server agree on who builds the template: the server's socket
// folder (a private server per run), else the temporary folder.
QString templateLockFolder()
{
    const QString host = environment("ZANT_TEST_PG_HOST");
    return QFileInfo(host).isDir() ? host : QDir::tempPath();
}

// The shipped databases (with SAT's catalogues as in the shipped annex file, or without) are built
// once per server into a template that the test processes share; each test's database is a copy of
// it, which the server makes far faster than running the scripts again. The first process builds
// it while the others wait on a lock file; a mark beside the lock says the template is whole (a
// process killed while building leaves none, and the next one builds it again).
QString buildTemplate(SatCatalogues sat)
{
    const QString database = templateName(sat);
    const QString folder = templateLockFolder();
    const QString tag = QStringLiteral("%1-%2").arg(environment("ZANT_TEST_PG_PORT"), database);
    QLockFile lock(folder + QStringLiteral("/zant-%1.lock").arg(tag));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        throw db::DbError(QStringLiteral("No se pudo tomar el candado de la plantilla de pruebas."));
    const QString mark = folder + QStringLiteral("/zant-%1.lista").arg(tag);
    if (!QFileInfo::exists(mark)) {
        useTestServer(database);
        db::dropServerDatabase(database);
        db::createDatabaseFile(QStringLiteral("ZANT_Caja.mdb"), {script("main.sql")});
        db::createDatabaseFile(QStringLiteral("ZANT_Com_Caja.mdb"), {script("companion.sql")});
        db::createDatabaseFile(QStringLiteral("ZANT_Ane_Caja.mdb"), {script("annex.sql")});
        if (sat == SatCatalogues::Loaded) {
            const QString connection = QStringLiteral("plantilla-anexa");
            CargarCatalogosSAT(db::openConnection(connection, db::buildConnectionRule(
                                                                  QStringLiteral("ZANT_Ane_Caja.mdb"), QString())),
                               catalogues());
            db::closeConnection(connection);
        }
        db::useFiles();
        QFile ready(mark);
        if (!ready.open(QIODevice::WriteOnly))
            throw db::DbError(QStringLiteral("No se pudo marcar la plantilla de pruebas en %1.").arg(mark));
    }
    return database;
}

const QString& templateDatabase(SatCatalogues sat)
{
    if (sat == SatCatalogues::Loaded) {
        static const QString loaded = buildTemplate(SatCatalogues::Loaded);
        return loaded;
    }
    static const QString empty = buildTemplate(SatCatalogues::Empty);
    return empty;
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

void waitForOtherServerSessions()
{
    if (!testsOnServer())
        return;
    QSqlDatabase cnn = QSqlDatabase::database(QLatin1String(core::CnnPrincipal), false);
    if (!cnn.isOpen())
        return;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 10000) {
        // This process's own sessions hold no transaction while a test checks.
        QSqlQuery q(cnn);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                   "AND pid <> pg_backend_pid() AND state IS NOT NULL AND state <> 'idle'"))
            || !q.next() || q.value(0).toInt() == 0)
            return;
        QThread::msleep(20);
    }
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

TestServerDatabase::TestServerDatabase(SatCatalogues sat)
{
    // Without a server the fixtures skip their tests; what their SetUp makes stays on files.
    if (!testsOnServer() || testServerMissing())
        return;
    const QString copyOf = templateDatabase(sat);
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
