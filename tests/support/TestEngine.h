#pragma once

// The database engine a test runs on, chosen for the whole run: files (the default), or the
// private PostgreSQL server that scripts/test starts when ZANT_TEST_ENGINE=postgresql, whose
// address it exports (ZANT_TEST_PG_HOST, ZANT_TEST_PG_PORT, ZANT_TEST_PG_USER). CTest runs the
// portable suites once more that way (tests/CMakeLists.txt). A fixture that holds a
// TestServerDatabase puts its databases on the server in that run and changes nothing otherwise.

#include <QString>
#include <QStringList>

namespace zant::test {

// Whether this run's databases live on the test server.
bool testsOnServer();
// A run on the server without a server in the environment (ctest run by hand): the fixtures skip.
bool testServerMissing();
// After a child process on the test server was killed: waits (ten seconds at most) until the
// server has finished or dropped the work of every other session, which it may still be
// committing, so that the statements a test reads next all see one settled state. Nothing on files.
void waitForOtherServerSessions();

// Whether the annex holds SAT's catalogues, as the shipped annex file does, or only its tables.
enum class SatCatalogues { Loaded, Empty };

// While it lives (in a run on the server), connections of the installation open on a fresh
// server database of their own, made from the shipped scripts (db/*.sql); it is removed when
// this goes.
class TestServerDatabase
{
public:
    explicit TestServerDatabase(SatCatalogues sat);
    ~TestServerDatabase();
    TestServerDatabase(const TestServerDatabase&) = delete;
    TestServerDatabase& operator=(const TestServerDatabase&) = delete;

    // The server database, empty in a run on files.
    QString database() const { return database_; }

private:
    QString database_;
};

// The test server's settings for a database of its own (the system's file layout), and
// db::useServer with them; for a child process of a test that must reach the same database.
void useTestServer(const QString& database);

} // namespace zant::test
