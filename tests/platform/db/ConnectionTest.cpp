#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "support/InstallationFixture.h"

#include <QFileInfo>
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

using namespace zant;
using namespace zant::db;

namespace {

class Connections : public test::InstallationFixture {};

TEST(ConnectionRule, IsTheJetRuleWithFileAndPassword)
{
    // The password goes in unquoted although it contains an equals sign: a value starts after the
    // first one of its property and runs to the semicolon.
    EXPECT_EQ(buildConnectionRule(QStringLiteral("/srv/Compartido/ZANT_Caja.mdb"), QStringLiteral("a$%#=1")),
              QStringLiteral(
                  "Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";User ID=Admin;"
                  "Data Source=/srv/Compartido/ZANT_Caja.mdb;Mode=Share Deny None;"
                  "Extended Properties=\"\";Jet OLEDB:System database=\"\";"
                  "Jet OLEDB:Registry Path=\"\";Jet OLEDB:Database Password=a$%#=1;"
                  "Jet OLEDB:Engine Type=5;Jet OLEDB:Database Locking Mode=1;"
                  "Jet OLEDB:Global Partial Bulk Ops=2;Jet OLEDB:Global Bulk Transactions=1;"
                  "Jet OLEDB:New Database Password=\"\";Jet OLEDB:Create System Database=False;"
                  "Jet OLEDB:Encrypt Database=False;Jet OLEDB:Don't Copy Locale on Compact=False;"
                  "Jet OLEDB:Compact Without Replica Repair=False;Jet OLEDB:SFP=False"));
}

TEST(ConnectionRule, ParsesBackWhatItBuilds)
{
    // Each row holds a character that could break the syntax: a semicolon inside a value would end
    // it early, and a leading quote would look like the start of a quoted value. The last row
    // covers a password that is not set.
    const struct {
        QString file;
        QString password;
    } cases[] = {
        {QStringLiteral("/srv/Compartido/ZANT_Caja.mdb"), QStringLiteral("x$%#=y")},
        {QStringLiteral("/srv/Tienda; Centro/ZANT_Caja.mdb"), QStringLiteral("pa;ss")},
        {QStringLiteral("/srv/\"comillas\"/a=b.mdb"), QStringLiteral("\"empieza")},
        {QStringLiteral("/srv/Caja ñandú/ZANT_Caja.mdb"), QString()},
    };
    for (const auto& c : cases) {
        const QString rule = buildConnectionRule(c.file, c.password);
        EXPECT_EQ(ruleDataSource(rule), c.file) << rule.toStdString();
        // Asked for in lower case while the rule spells it "Jet OLEDB:Database Password", so the
        // lookup has to ignore case.
        EXPECT_EQ(ruleProperty(rule, QStringLiteral("jet oledb:database password")), c.password);
        EXPECT_EQ(ruleProperty(rule, QStringLiteral("Mode")), QStringLiteral("Share Deny None"));
    }
}

TEST(ConnectionRule, ReadsQuotedValuesOfHandWrittenRules)
{
    // Spaces surround the key and the value, and single quotes protect the semicolon, so the path
    // must come out as /a/b;c.mdb with neither spaces nor quotes.
    const QString rule = QStringLiteral(
        "Provider=Microsoft.Jet.OLEDB.4.0; Data Source = '/a/b;c.mdb' ;Password=\"\"");
    EXPECT_EQ(ruleDataSource(rule), QStringLiteral("/a/b;c.mdb"));
    EXPECT_EQ(ruleProperty(rule, QStringLiteral("Password")), QString());
    // A property that is absent reads as empty, just like one written as two quotes.
    EXPECT_EQ(ruleProperty(rule, QStringLiteral("User ID")), QString());
}

TEST_F(Connections, OpenFailureNamesTheFileAndCreatesNothing)
{
    const QString missing = installation().sharedDir() + QStringLiteral("NoExiste.mdb");
    try {
        openConnection(QStringLiteral("cnnFalta"), buildConnectionRule(missing, QString()));
        FAIL() << "opened a missing file";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(missing)) << e.what();
    }
    // SQLite by default creates a file that is not there, which would turn a wrong path into an
    // empty database; opening must not leave one behind.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(Connections, RepointKeepsTheNameAndMovesToTheOtherFile)
{
    QSqlDatabase cnn = installation().openMain();
    // Marca exists in the main file alone, so finding it or not tells which file the name leads
    // to.
    exec(cnn, QStringLiteral("CREATE TABLE Marca (Valor TEXT)"));
    exec(cnn, QStringLiteral("INSERT INTO Marca VALUES ('principal')"));

    repoint(QStringLiteral("cnn"), buildConnectionRule(installation().companionDatabase(), QString()));
    EXPECT_EQ(dataSource(QStringLiteral("cnn")), installation().companionDatabase());
    EXPECT_FALSE(scalar(QSqlDatabase::database(QStringLiteral("cnn")),
                        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Marca'"))
                     .toBool());

    // A rule to a missing file leaves the connection where it was.
    EXPECT_THROW(repoint(QStringLiteral("cnn"),
                         buildConnectionRule(installation().root() + QStringLiteral("x.mdb"), QString())),
                 DbError);
    // The failed move must leave a usable connection, so both its open state and its file are
    // checked.
    EXPECT_TRUE(QSqlDatabase::database(QStringLiteral("cnn")).isOpen());
    EXPECT_EQ(dataSource(QStringLiteral("cnn")), installation().companionDatabase());

    repoint(QStringLiteral("cnn"), buildConnectionRule(installation().mainDatabase(), QString()));
    EXPECT_EQ(scalar(QSqlDatabase::database(QStringLiteral("cnn")), QStringLiteral("SELECT Valor FROM Marca")),
              QStringLiteral("principal"));
}

TEST_F(Connections, PragmasAreInForce)
{
    const QSqlDatabase cnn = installation().openMain();
    // SQLite reports numbers here: 0 means declared foreign keys are not enforced, and synchronous
    // 2 is FULL. The busy timeout is in milliseconds.
    EXPECT_EQ(scalar(cnn, QStringLiteral("PRAGMA foreign_keys")).toInt(), 0);
    EXPECT_EQ(scalar(cnn, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    EXPECT_EQ(scalar(cnn, QStringLiteral("PRAGMA synchronous")).toInt(), 2);
    EXPECT_EQ(scalar(cnn, QStringLiteral("PRAGMA busy_timeout")).toInt(), 5000);
}

TEST_F(Connections, CloneOnAWorkerThreadReadsTheSameDataAndGoesWithTheThread)
{
    const QSqlDatabase cnn = installation().openMain();
    exec(cnn, QStringLiteral("CREATE TABLE Prueba (Id INTEGER PRIMARY KEY, Valor INTEGER)"));
    exec(cnn, QStringLiteral("INSERT INTO Prueba (Id, Valor) VALUES (7, 41)"));

    // The worker fills these by reference; they are read after wait() has returned, so no lock is
    // needed.
    QVariant seen;
    QString cloneName;
    QString cloneFile;
    bool pragmasSet = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // A Qt SQL connection may be used only in the thread that created it, so the worker asks
        // for its own by the name of the original.
        const QSqlDatabase clone = cloneForThread(QStringLiteral("cnn"));
        cloneName = clone.connectionName();
        cloneFile = dataSource(cloneName);
        pragmasSet = scalar(clone, QStringLiteral("PRAGMA busy_timeout")).toInt() == 5000;
        seen = scalar(clone, QStringLiteral("SELECT Valor FROM Prueba WHERE Id = 7"));
        // A second request in the same thread gives the existing clone, not another connection.
        EXPECT_EQ(cloneForThread(QStringLiteral("cnn")).connectionName(), cloneName);
    }));
    worker->start();
    worker->wait();

    EXPECT_EQ(seen.toInt(), 41);
    EXPECT_NE(cloneName, QStringLiteral("cnn"));
    EXPECT_EQ(cloneFile, installation().mainDatabase());
    EXPECT_TRUE(pragmasSet);
    // The clone is removed by the thread's own clean-up, which may finish just after wait().
    QDeadlineTimer deadline(5000);
    // The deadline makes a clone that stays registered fail the check below instead of hanging the
    // test.
    while (QSqlDatabase::contains(cloneName) && !deadline.hasExpired())
        QThread::msleep(5);
    EXPECT_FALSE(QSqlDatabase::contains(cloneName));
}

// Another workstation holds the file past the busy wait (a long commit while other tills write):
// a connection opened meanwhile tries again and opens once the file is let go, instead of failing
// with "database is locked" (its pragmas read the file).
TEST_F(Connections, OpeningWaitsWhileAnotherWorkstationHoldsTheFile)
{
    installation().openMain();
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open_v2(installation().mainDatabase().toUtf8().constData(), &otra, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once, and with a rollback journal it shuts out readers
    // too. The new table gives the later commit something to show.
    ASSERT_EQ(sqlite3_exec(otra, "BEGIN EXCLUSIVE; CREATE TABLE Escribiendo (Id INTEGER)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::thread confirma([otra] {
        // 5500 ms outlasts the 5000 ms busy timeout, so a single attempt would give up about half
        // a second too early and a further one is needed.
        std::this_thread::sleep_for(std::chrono::milliseconds(5500));
        sqlite3_exec(otra, "COMMIT", nullptr, nullptr, nullptr);
    });
    // An error is caught and recorded here so that control still reaches join(); destroying a
    // running std::thread would end the whole process.
    try {
        const QSqlDatabase nueva =
            openConnection(QStringLiteral("cnnNueva"), buildConnectionRule(installation().mainDatabase(), QString()));
        EXPECT_EQ(scalar(nueva, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        // Seeing the other connection's table proves that the opening finished after its commit.
        EXPECT_EQ(scalar(nueva, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Escribiendo'")).toInt(), 1);
    } catch (const DbError& e) {
        ADD_FAILURE() << e.what();
    }
    // The thread commits through this handle, so it has to finish before the handle is closed.
    confirma.join();
    sqlite3_close(otra);
    closeConnection(QStringLiteral("cnnNueva"));
}

TEST(SqliteLibrary, QtDriverAndOurFunctionsShareOneLibrary)
{
    // Our functions are registered through the handle QtSql hands out: a call through QtSql
    // proves both use the same libsqlite3.
    test::TestInstallation installation;
    // SQLite has no datepart of its own, so this statement works only if the function was
    // registered on this very connection.
    const QSqlDatabase cnn = installation.openMain();
    EXPECT_EQ(scalar(cnn, QStringLiteral("SELECT datepart('yyyy', '2031-05-06')")).toInt(), 2031);
}

} // namespace
