/*
 * Checks how SQL scripts are split, run and turned into database files. Splitting gives each
 * statement its text and starting line, which the runner's error message then uses to point at the
 * one that failed. Scripts written to the installation's Tmp folder show that a failure leaves
 * nothing behind, neither in an open database nor in place of an existing file. The last tests
 * look at what a test installation provides: its databases and folders, and an annex that one test
 * can change without another seeing it.
 */
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaRunner.h"
#include "support/InstallationFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::db;

namespace {

class Schema : public test::InstallationFixture {
protected:
    // Returns the full path of the script. The file is closed when the function returns, so its
    // text is on disk before the caller runs it.
    QString writeScript(const char* name, const char* text)
    {
        const QString path = installation().root() + QStringLiteral("Tmp/") + QLatin1String(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
};

// A semicolon ends a statement only outside quotes, comments and trigger bodies. The trigger holds
// the hardest case: the END that closes its CASE is also followed by a semicolon, yet the
// statement must go on to the last END.
TEST(SplitSqlScript, RespectsQuotesCommentsAndTriggerBodies)
{
    const QList<ScriptStatement> statements = splitSqlScript(QString::fromUtf8(
        "-- cabecera; con punto y coma\n"
        "CREATE TABLE \"A;B\" (x TEXT DEFAULT ';');\n"
        "\n"
        "INSERT INTO \"A;B\" VALUES ('it''s; fine'); /* un; comentario */\n"
        "CREATE TRIGGER t AFTER INSERT ON \"A;B\" BEGIN\n"
        "  UPDATE \"A;B\" SET x = CASE WHEN 1 THEN 'a' END;\n"
        "  DELETE FROM \"A;B\" WHERE 0;\n"
        "END;\n"
        "SELECT 1"));
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0].sql, QStringLiteral("CREATE TABLE \"A;B\" (x TEXT DEFAULT ';');"));
    EXPECT_EQ(statements[0].line, 2);
    EXPECT_EQ(statements[1].line, 4);
    EXPECT_TRUE(statements[2].sql.startsWith(QStringLiteral("CREATE TRIGGER")));
    EXPECT_TRUE(statements[2].sql.endsWith(QStringLiteral("END;")));
    EXPECT_EQ(statements[2].line, 5);
    // The last statement needs no semicolon, and none is added.
    EXPECT_EQ(statements[3].sql, QStringLiteral("SELECT 1"));
    EXPECT_EQ(statements[3].line, 9);
}

TEST_F(Schema, ABadStatementNamesItsLineAndRollsAllBack)
{
    const QString script = writeScript("malo.sql",
                                       "CREATE TABLE Uno (Id INTEGER);\n"
                                       "INSERT INTO Uno VALUES (1);\n"
                                       "\n"
                                       "INSERT INTO Dos\n"
                                       "  VALUES (2);\n");
    const QSqlDatabase cnn = installation().openMain();
    try {
        runSqlScript(cnn, script);
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("malo.sql, línea 4"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("no such table: Dos"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("INSERT INTO Dos\n  VALUES (2);"))) << e.what();
    }
    // The first two statements had succeeded, so the table they made must be gone too.
    EXPECT_EQ(scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Uno'")).toInt(), 0);
}

TEST_F(Schema, CreateDatabaseFileReplacesOnlyWhenComplete)
{
    const QString good = writeScript("bueno.sql",
                                     "CREATE TABLE Uno (Id INTEGER PRIMARY KEY AUTOINCREMENT, N TEXT COLLATE NOCASE);\n"
                                     "INSERT INTO Uno (N) VALUES ('a');\n");
    const QString bad = writeScript("malo.sql", "CREATE TABLE Dos (;\n");
    const QString file = installation().root() + QStringLiteral("Tmp/nueva.mdb");

    createDatabaseFile(file, {good});
    createDatabaseFile(file, {good}); // replaces the first one
    const QSqlDatabase made = installation().open(QStringLiteral("nueva"), file);
    // One row, not two: the second call built a new file instead of running the script over the
    // first.
    EXPECT_EQ(scalar(made, QStringLiteral("SELECT COUNT(*) FROM Uno")).toInt(), 1);

    // The good script comes first, so the failure strikes when part of the new database is already
    // built.
    EXPECT_THROW(createDatabaseFile(file, {good, bad}), DbError);
    // The old content is still there; 'A' finds 'a' because the column is NOCASE.
    EXPECT_EQ(scalar(made, QStringLiteral("SELECT N FROM Uno WHERE N = 'A'")).toString(), QStringLiteral("a"));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".nueva")));
}

TEST_F(Schema, ShippedScriptsGiveTheExpectedFiles)
{
    const QSqlDatabase cnn = installation().openMain();
    EXPECT_EQ(scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Tbl_app_Consecutivos2'"))
                  .toInt(),
              1);
    // Nothing is compared for these two: a throw while opening them would fail the test.
    installation().openCompanion();
    installation().openAnnex();
    EXPECT_TRUE(QFileInfo::exists(installation().root() + QStringLiteral("BaseDeDatos.ini")));
    for (const char* folder : {"Reportes", "RestoreReports", "Tmp", "ImgSistema"})
        EXPECT_TRUE(QFileInfo(installation().root() + QLatin1String(folder)).isDir()) << folder;
}

} // namespace

namespace {

TEST(TestInstallationAnnex, IsSharedUntilATestTakesItsOwnCopy)
{
    test::TestInstallation first;
    test::TestInstallation second;
    // Must come before the annex is opened and written, or the new table would go into the shared
    // one.
    first.ownAnnexCopy();
    const QSqlDatabase annex = first.openAnnex();
    exec(annex, QStringLiteral("CREATE TABLE SoloDeEstaPrueba (x INTEGER)"));
    // Qt's connection names are global to the process, so the second annex is opened under a name
    // of its own.
    const QSqlDatabase other = second.openAnnex(QStringLiteral("CnnAne2"));
    EXPECT_EQ(scalar(other, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'SoloDeEstaPrueba'"))
                  .toInt(),
              0);
    // Shows that the second annex has its tables, so the 0 above does not come from an empty file.
    EXPECT_GT(scalar(other, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")).toInt(), 0);
}

} // namespace
