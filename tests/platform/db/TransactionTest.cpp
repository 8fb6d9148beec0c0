#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/InstallationFixture.h"

#include <QFile>
#include <QSqlDatabase>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

using namespace zant;
using namespace zant::db;

namespace {

class Transactions : public test::InstallationFixture {
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        cnn = installation().openMain();
        // A table of the test's own: the shipped schema's rows are not this test's business.
        exec(cnn, QStringLiteral("CREATE TABLE Prueba (Id INTEGER PRIMARY KEY, Valor INTEGER)"));
    }

    void insert(int id)
    {
        exec(cnn, QStringLiteral("INSERT INTO Prueba (Id, Valor) VALUES (:id, 0)"),
             {{QStringLiteral(":id"), id}});
    }

    int rows() { return scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Prueba")).toInt(); }

    QSqlDatabase cnn;
};

TEST_F(Transactions, CommitKeepsAndLeavingWithoutCommitRollsBack)
{
    {
        TransactionGuard t(cnn);
        insert(1);
        t.commit();
    }
    EXPECT_THROW(
        {
            TransactionGuard t(cnn);
            insert(2);
            throw std::runtime_error("paso fallido");
        },
        std::runtime_error);
    auto earlyReturn = [&] {
        TransactionGuard t(cnn);
        insert(3);
        if (rows() > 0)
            return;
        t.commit();
    };
    earlyReturn();
    EXPECT_EQ(rows(), 1);
}

// The connection is lost while a document is open (closed under it, as a dropped link leaves a
// server connection): the document ends with it, and the next one on the connection opened again
// is a transaction of its own, not a part of the lost one.
TEST_F(Transactions, ALostConnectionTakesItsTransactionAlong)
{
    {
        TransactionGuard t(cnn);
        insert(1);
        cnn.close();
    }
    EXPECT_TRUE(openWriteTransactions().isEmpty());
    cnn = installation().openMain();
    {
        TransactionGuard t(cnn);
        insert(2);
        // Left without commit: rolled back.
    }
    EXPECT_EQ(rows(), 0);
}

TEST_F(Transactions, InnerGuardJoinsTheOuterOne)
{
    {
        TransactionGuard outer(cnn);
        insert(1);
        {
            TransactionGuard inner(cnn);
            insert(2);
            inner.commit();
        }
        EXPECT_EQ(rows(), 2);
        outer.commit();
    }
    EXPECT_EQ(rows(), 2);

    {
        TransactionGuard outer(cnn);
        insert(3);
        {
            TransactionGuard inner(cnn);
            insert(4);
            inner.commit();
        }
    }
    EXPECT_EQ(rows(), 2) << "the outer rollback takes the inner work too";
}

TEST_F(Transactions, AFailedInnerStepMakesTheOuterCommitThrow)
{
    {
        TransactionGuard outer(cnn);
        insert(1);
        try {
            TransactionGuard inner(cnn);
            insert(2);
            throw std::runtime_error("paso fallido");
        } catch (const std::runtime_error&) {
        }
        EXPECT_THROW(outer.commit(), DbError);
    }
    EXPECT_EQ(rows(), 0);

    // The connection is usable again afterwards.
    TransactionGuard again(cnn);
    insert(5);
    again.commit();
    EXPECT_EQ(rows(), 1);
}

TEST_F(Transactions, ASecondWriterWaitsForTheLockThenFailsClearly)
{
    const QSqlDatabase other = installation().open(QStringLiteral("cnn2"), installation().mainDatabase());
    exec(other, QStringLiteral("PRAGMA busy_timeout=50"));
    TransactionGuard t(cnn);
    insert(1);
    EXPECT_THROW(TransactionGuard second(other), DbError);
    t.commit();
    TransactionGuard second(other);
    second.commit();
}

// A workstation storing one document after another leaves the lock free only for moments between
// them: a second writer waiting for it still gets its turn while the first goes on, rather than
// only once the first stops (SQLite's own wait looks again only every 100 ms).
TEST_F(Transactions, AWaitingWriterGetsItsTurnBetweenAnotherWritersDocuments)
{
    std::atomic<bool> secondIn{false};
    std::atomic<int> firstsDocuments{0};
    std::thread first([&] {
        {
            const QSqlDatabase mine = installation().open(QStringLiteral("primera"), installation().mainDatabase());
            // Until the second one is in, with a bound in case it never is.
            for (int id = 1000; !secondIn && id < 100000; ++id) {
                TransactionGuard t(mine);
                exec(mine, QStringLiteral("INSERT INTO Prueba (Id, Valor) VALUES (:id, 1)"), {{QStringLiteral(":id"), id}});
                t.commit();
                ++firstsDocuments;
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("primera"));
    });
    while (firstsDocuments < 5)
        std::this_thread::yield();
    if (!test::testsOnServer())
        exec(cnn, QStringLiteral("PRAGMA busy_timeout=10000"));
    try {
        TransactionGuard second(cnn);
        secondIn = true;
        insert(1);
        second.commit();
    } catch (const DbError& e) {
        secondIn = true;
        first.join();
        FAIL() << "the second writer never got the lock: " << e.message().toStdString();
    }
    first.join();
    EXPECT_EQ(scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM Prueba WHERE Id = 1")).toInt(), 1);
}

// The refusals worth trying the whole document again, on each engine: another workstation holding
// the database (on files the file is busy, on the server its lock or a row is held past the lock
// wait), a statement of the same connection still reading the table (the file's table locked),
// a row changed since the transaction's snapshot (the server's serialization failure). A broken
// rule of the tables is no such refusal.
TEST_F(Transactions, PassingRefusalsAreTransientAndOthersAreNot)
{
    insert(1);
    insert(2);
    const QSqlDatabase other = installation().open(QStringLiteral("otra"), installation().mainDatabase());
    std::optional<TransactionGuard> held;
    enum class Engine { Files, Server, Both };
    const struct {
        const char* what;
        Engine engine;
        std::function<void()> hold;
        std::function<void()> step; // fails
        std::function<void()> release;
        bool transient;
    } cases[] = {
        {"a document while another holds the database", Engine::Both, [&] { held.emplace(other); },
         [&] { TransactionGuard t(cnn); }, [&] { held.reset(); }, true},
        {"a statement while another holds the file", Engine::Files, [&] { held.emplace(other); },
         [&] { insert(3); }, [&] { held.reset(); }, true},
        {"a table still being read", Engine::Files, {},
         [&] {
             QSqlQuery reading = exec(cnn, QStringLiteral("SELECT Id FROM Prueba ORDER BY Id"));
             reading.next();
             exec(cnn, QStringLiteral("DROP TABLE Prueba"));
         },
         {}, true},
        {"a row held past the lock wait", Engine::Server,
         [&] {
             exec(other, QStringLiteral("BEGIN"));
             exec(other, QStringLiteral("UPDATE Prueba SET Valor = 1 WHERE Id = 1"));
         },
         [&] { exec(cnn, QStringLiteral("UPDATE Prueba SET Valor = 2 WHERE Id = 1")); },
         [&] { exec(other, QStringLiteral("ROLLBACK")); }, true},
        {"a row changed since the snapshot", Engine::Server,
         [&] {
             exec(cnn, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"));
             scalar(cnn, QStringLiteral("SELECT Valor FROM Prueba WHERE Id = 1"));
             exec(other, QStringLiteral("UPDATE Prueba SET Valor = 5 WHERE Id = 1"));
         },
         [&] { exec(cnn, QStringLiteral("UPDATE Prueba SET Valor = 6 WHERE Id = 1")); },
         [&] { exec(cnn, QStringLiteral("ROLLBACK")); }, true},
        {"a repeated key", Engine::Both, {}, [&] { insert(1); }, {}, false},
    };
    const Engine engine = test::testsOnServer() ? Engine::Server : Engine::Files;
    // No waiting: the refusal comes at once.
    exec(cnn, engine == Engine::Server ? QStringLiteral("SET lock_timeout = '50ms'")
                                       : QStringLiteral("PRAGMA busy_timeout=0"));
    for (const auto& c : cases) {
        if (c.engine != engine && c.engine != Engine::Both)
            continue;
        SCOPED_TRACE(c.what);
        if (c.hold)
            c.hold();
        try {
            c.step();
            ADD_FAILURE() << "the step went through";
        } catch (const DbError& e) {
            EXPECT_EQ(e.transient(), c.transient) << e.what();
        }
        if (c.release)
            c.release();
    }
}

// A document over two files: both commit together or roll back together, through one connection,
// and the connection is left on its own file afterwards.
class AttachedTransactions : public Transactions {
protected:
    void SetUp() override
    {
        Transactions::SetUp();
        const QSqlDatabase com = installation().openCompanion();
        exec(com, QStringLiteral("CREATE TABLE PruebaCom (Id INTEGER PRIMARY KEY)"));
        companion = {QString::fromLatin1(companionSchema), installation().companionDatabase()};
    }

    int companionRows()
    {
        return scalar(installation().openCompanion(), QStringLiteral("SELECT COUNT(*) FROM PruebaCom")).toInt();
    }

    Attachment companion;
};

TEST_F(AttachedTransactions, BothFilesCommitOrRollBackTogether)
{
    {
        TransactionGuard t(cnn, {companion});
        const db::Schema com = t.schema(companionSchema);
        EXPECT_EQ(com.table(QStringLiteral("PruebaCom")), QStringLiteral("com.PruebaCom"));
        insert(1);
        exec(cnn, QStringLiteral("INSERT INTO %1 (Id) VALUES (1)").arg(com.table(QStringLiteral("PruebaCom"))));
        t.commit();
    }
    {
        TransactionGuard t(cnn, {companion});
        insert(2);
        exec(cnn, QStringLiteral("INSERT INTO com.PruebaCom (Id) VALUES (2)"));
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(companionRows(), 1);
    // The file stays attached for the next document that names it; one that does not name it
    // has it detached before it begins, since BEGIN IMMEDIATE would lock it too.
    EXPECT_EQ(attachedSchemas(cnn), QStringList{QString::fromLatin1(companionSchema)});
    {
        TransactionGuard t(cnn);
        EXPECT_TRUE(attachedSchemas(cnn).isEmpty());
        t.commit();
    }
}

// A companion file another workstation holds locked past the wait: the document fails as busy,
// so that it is tried again whole.
TEST_F(AttachedTransactions, ALockedFileToAttachIsBusy)
{
    const QSqlDatabase otra = installation().openCompanion();
    exec(otra, QStringLiteral("BEGIN EXCLUSIVE"));
    exec(cnn, QStringLiteral("PRAGMA busy_timeout=0"));
    try {
        TransactionGuard t(cnn, {companion});
        ADD_FAILURE() << "the locked file was attached";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.transient()) << e.what();
    }
    exec(otra, QStringLiteral("ROLLBACK"));
    exec(cnn, QStringLiteral("PRAGMA busy_timeout=5000"));
    TransactionGuard t(cnn, {companion});
    t.commit();
}

// A file left attached that was replaced at its path since (a restored or reset database) is
// attached again: the document writes the file that is there now.
TEST_F(AttachedTransactions, AReplacedFileIsAttachedAgain)
{
    {
        TransactionGuard t(cnn, {companion});
        exec(cnn, QStringLiteral("INSERT INTO com.PruebaCom (Id) VALUES (1)"));
        t.commit();
    }
    closeConnection(QString::fromLatin1(test::TestInstallation::companionConnection));
    const QString ruta = installation().companionDatabase();
    const QString copia = ruta + QStringLiteral(".nuevo");
    ASSERT_TRUE(QFile::copy(ruta, copia));
    ASSERT_TRUE(QFile::remove(ruta));
    ASSERT_TRUE(QFile::rename(copia, ruta));
    {
        TransactionGuard t(cnn, {companion});
        exec(cnn, QStringLiteral("INSERT INTO com.PruebaCom (Id) VALUES (2)"));
        t.commit();
    }
    EXPECT_EQ(companionRows(), 2);
}

// The multi-file commit is atomic only when every file keeps a rollback journal: a companion file
// left in WAL mode by some other program is put back in DELETE mode for the document.
TEST_F(AttachedTransactions, TheAttachedFileGetsTheJournalModeOfEveryDatabase)
{
    exec(installation().openCompanion(), QStringLiteral("PRAGMA journal_mode=WAL"));
    closeConnection(QString::fromLatin1(test::TestInstallation::companionConnection));
    TransactionGuard t(cnn, {companion});
    EXPECT_EQ(scalar(cnn, QStringLiteral("PRAGMA com.journal_mode")).toString(), QStringLiteral("delete"));
    EXPECT_EQ(scalar(cnn, QStringLiteral("PRAGMA com.synchronous")).toInt(), 2);
    t.commit();
}

TEST_F(AttachedTransactions, AnInnerStepMayUseOnlyFilesTheDocumentAttached)
{
    {
        TransactionGuard outer(cnn);
        EXPECT_THROW(TransactionGuard inner(cnn, {companion}), DbError);
        EXPECT_THROW(outer.schema(companionSchema), DbError);
        outer.commit();
    }

    TransactionGuard document(cnn, {companion});
    {
        TransactionGuard step(cnn, {companion});
        exec(cnn, QStringLiteral("INSERT INTO %1 (Id) VALUES (7)")
                      .arg(step.schema(companionSchema).table(QStringLiteral("PruebaCom"))));
        step.commit();
    }
    document.commit();
    EXPECT_EQ(companionRows(), 1);
}

// What the dialog functions ask before showing a box: only the calling thread's open transactions
// count (a worker's transaction goes on whatever the user does with a box).
TEST_F(Transactions, OpenWriteTransactionsAreThoseOfTheCallingThread)
{
    EXPECT_TRUE(openWriteTransactions().isEmpty());
    {
        TransactionGuard t(cnn);
        {
            TransactionGuard inner(cnn);
            EXPECT_EQ(openWriteTransactions(), QStringList{QStringLiteral("cnn")});
            inner.commit();
        }
        QStringList seenByWorker{QStringLiteral("sin leer")};
        std::thread worker([&] { seenByWorker = openWriteTransactions(); });
        worker.join();
        EXPECT_TRUE(seenByWorker.isEmpty());
        t.commit();
        EXPECT_TRUE(openWriteTransactions().isEmpty()) << "once committed, the document may tell the user";
    }
    EXPECT_TRUE(openWriteTransactions().isEmpty());
    EXPECT_THROW(
        {
            TransactionGuard t(cnn);
            throw std::runtime_error("paso fallido");
        },
        std::runtime_error);
    EXPECT_TRUE(openWriteTransactions().isEmpty());
}

} // namespace
