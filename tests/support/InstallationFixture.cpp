/*
 * Gives each test a throwaway installation: a temporary folder with the program's databases,
 * settings files and a server database. BuiltDatabases prepares the database files once per
 * process, and TestInstallation copies or links them into its own folder and makes that folder the
 * global install root. InstallationFixture creates one in SetUp and drops it in TearDown. Because
 * the install root is global to the process, two installations must not be in use at the same
 * time.
 */
#include "support/InstallationFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "platform/files/FileContent.h"
#include "platform/files/InstallRoot.h"
#include "platform/files/InstallSettings.h"
#include "platform/files/NumberedLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include <unistd.h>

namespace zant::test {

namespace {

const char* const mainFile = "ZANT_Caja.mdb";
const char* const companionFile = "ZANT_Com_Caja.mdb";
const char* const annexFile = "ZANT_Ane_Caja.mdb";

QString sourceScript(const char* name)
{
    return QStringLiteral(ZANT_SOURCE_DIR "/db/") + QLatin1String(name);
}

// The databases are built once per test run and copied for each installation: a test starts
// from fresh files without paying for the scripts again. The annex database carries SAT's
// catalogues, so the copy the build made is taken when there is one.
class BuiltDatabases {
public:
    // Built on first use. If the constructor throws, the static stays uninitialised and the next
    // call tries again.
    static const BuiltDatabases& instance()
    {
        static const BuiltDatabases built;
        return built;
    }

    QString path(const char* file) const { return dir_.filePath(QLatin1String(file)); }

private:
    BuiltDatabases()
    {
        if (!dir_.isValid())
            throw db::DbError(QStringLiteral("No se pudo crear la carpeta temporal de pruebas."));
        db::createDatabaseFile(path(mainFile), {sourceScript("main.sql")});
        db::createDatabaseFile(path(companionFile), {sourceScript("companion.sql")});
        const QString shipped = QStringLiteral(ZANT_SHIPPED_DATABASES_DIR "/") + QLatin1String(annexFile);
        // The shipped file is used only if it is at least as new as annex.sql. A script edited
        // after the last build makes the shipped catalogues stale, so the database is then built
        // from the script here.
        if (!QFileInfo(shipped).isFile()
            || QFileInfo(shipped).lastModified() < QFileInfo(sourceScript("annex.sql")).lastModified())
            db::createDatabaseFile(path(annexFile), {sourceScript("annex.sql")});
        else if (!QFile::copy(shipped, path(annexFile)))
            throw db::DbError(QStringLiteral("No se pudo copiar %1.").arg(shipped));
    }

    QTemporaryDir dir_;
};

// destDir must end in a slash, since the name is simply appended. QFile::copy does not overwrite,
// so an existing file of that name makes this throw.
void copyFresh(const char* file, const QString& destDir)
{
    const QString dest = destDir + QLatin1String(file);
    if (!QFile::copy(BuiltDatabases::instance().path(file), dest))
        throw db::DbError(QStringLiteral("No se pudo copiar la base de datos %1.").arg(dest));
    // A copy inherits the source's permissions; setting them makes sure the test can write to its
    // database.
    QFile(dest).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The programs never write the annex database, so the installations of one run share its file
// through a hard link instead of copying the catalogues for every test.
void linkShared(const char* file, const QString& destDir)
{
    const QString source = BuiltDatabases::instance().path(file);
    const QString dest = destDir + QLatin1String(file);
    // Hard links work only within one file system. When the link fails for that or another reason,
    // a full copy takes its place.
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(dest).constData()) != 0)
        copyFresh(file, destDir);
}

} // namespace

// Order matters: the folders must exist before the databases go into them, and the files are all
// in place before the install root points at them. Any failure throws, so a half-made installation
// never reaches a test.
TestInstallation::TestInstallation()
{
    if (!dir_.isValid())
        throw db::DbError(QStringLiteral("No se pudo crear la carpeta temporal de pruebas."));
    const QDir rootDir(dir_.path());
    for (const char* folder : {"Compartido", "Reportes", "RestoreReports", "Tmp", "ImgSistema"})
        rootDir.mkpath(QLatin1String(folder));
    copyFresh(mainFile, sharedDir());
    copyFresh(companionFile, sharedDir());
    linkShared(annexFile, sharedDir());
    files::writeNumberedLines(root() + QStringLiteral("BaseDeDatos.ini"),
                              {sharedDir(), QStringLiteral("Local")});
    files::writeFileAtomically(root() + QLatin1String(files::InstallSettings::fileName),
                               "# Instalación de pruebas: valores de fábrica.\n",
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    files::setInstallRoot(root());
    server_ = std::make_unique<TestServerDatabase>(SatCatalogues::Loaded);
}

TestInstallation::~TestInstallation()
{
    // Closed, not removed: a test may still hold a QSqlDatabase of its own, and the next
    // installation re-points the same names.
    for (const QString& name : QSqlDatabase::connectionNames()) {
        // Only connections to files under this root are closed. The false argument fetches the
        // connection without opening it again.
        if (db::dataSource(name).startsWith(root()))
            QSqlDatabase::database(name, false).close();
    }
    files::setInstallRoot(QString());
}

QString TestInstallation::root() const
{
    // The trailing slash is part of the contract: the other paths are made by appending to this
    // one.
    return QDir(dir_.path()).absolutePath() + u'/';
}

QString TestInstallation::sharedDir() const
{
    return root() + QStringLiteral("Compartido/");
}

QString TestInstallation::mainDatabase() const
{
    return sharedDir() + QLatin1String(mainFile);
}

QString TestInstallation::companionDatabase() const
{
    return sharedDir() + QLatin1String(companionFile);
}

QString TestInstallation::annexDatabase() const
{
    return sharedDir() + QLatin1String(annexFile);
}

// For a test that needs to write to the annex. The file may be a hard link shared with other
// installations, so it is replaced and not edited. Removing it drops just this name, leaving the
// shared file intact, and is needed because copyFresh() will not overwrite. Connections to it are
// closed first, as they would go on using the old file.
void TestInstallation::ownAnnexCopy()
{
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (db::dataSource(name) == annexDatabase())
            QSqlDatabase::database(name, false).close();
    }
    QFile::remove(annexDatabase());
    copyFresh(annexFile, sharedDir());
}

QString TestInstallation::serverDatabase() const
{
    // Empty until the constructor has created the server database.
    return server_ ? server_->database() : QString();
}

QSqlDatabase TestInstallation::open(const QString& connection, const QString& file)
{
    return db::openConnection(connection, db::buildConnectionRule(file, QString()));
}

QSqlDatabase TestInstallation::openMain(const QString& connection)
{
    return open(connection, mainDatabase());
}

QSqlDatabase TestInstallation::openCompanion(const QString& connection)
{
    return open(connection, companionDatabase());
}

QSqlDatabase TestInstallation::openAnnex(const QString& connection)
{
    return open(connection, annexDatabase());
}

// A database error becomes a non-fatal test failure and an empty query, so the test goes on and
// the caller must cope with a query that has no rows. scalar() does the same with an invalid
// QVariant.
QSqlQuery TestInstallation::exec(const QString& connection, const QString& sql,
                                 const QVariantMap& params)
{
    try {
        return db::exec(QSqlDatabase::database(connection), sql, params);
    } catch (const db::DbError& e) {
        ADD_FAILURE() << e.what();
        return QSqlQuery();
    }
}

QVariant TestInstallation::scalar(const QString& connection, const QString& sql,
                                  const QVariantMap& params)
{
    try {
        return db::scalar(QSqlDatabase::database(connection), sql, params);
    } catch (const db::DbError& e) {
        ADD_FAILURE() << e.what();
        return {};
    }
}

void InstallationFixture::SetUp()
{
    // Skipped, the installation still exists (on files) for the SetUp of the suite's fixture.
    if (testServerMissing()) {
        // Created before GTEST_SKIP, which returns from this function at once. The skip does not
        // stop a derived SetUp that called this one, and that code may use installation_.
        installation_ = std::make_unique<TestInstallation>();
        GTEST_SKIP() << "Sin servidor de base de datos de pruebas (scripts/test lo arranca).";
    }
    installation_ = std::make_unique<TestInstallation>();
}

void InstallationFixture::TearDown()
{
    // Destroyed here, not with the fixture, so connections are closed and the install root cleared
    // before the next test starts.
    installation_.reset();
}

} // namespace zant::test
