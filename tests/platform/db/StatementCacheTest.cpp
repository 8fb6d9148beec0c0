#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/StatementCache.h"
#include "support/InstallationFixture.h"

#include <QFile>
#include <QSqlDatabase>

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::db;

namespace {

const QString byId = QStringLiteral("SELECT Nombre FROM Prueba WHERE Id = :id");
const QString all = QStringLiteral("SELECT Nombre FROM Prueba ORDER BY Id");

class StatementCache : public test::InstallationFixture {
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        cnn = installation().openMain();
        exec(cnn, QStringLiteral("CREATE TABLE Prueba (Id INTEGER PRIMARY KEY, Nombre TEXT)"));
        exec(cnn, QStringLiteral("INSERT INTO Prueba (Id, Nombre) VALUES (1, 'uno'), (2, 'dos'), (3, 'tres')"));
    }

    QSqlDatabase cnn;
};

// The cached statement was prepared on the old file: after re-pointing it must read the new one.
TEST_F(StatementCache, ARepointedConnectionReadsItsNewFile)
{
    EXPECT_EQ(scalarCached(cnn, byId, {{QStringLiteral("id"), 1}}).toString(), QStringLiteral("uno"));
    const QString other = installation().sharedDir() + QStringLiteral("Otra.mdb");
    ASSERT_TRUE(QFile::copy(installation().mainDatabase(), other));
    exec(cnn, QStringLiteral("UPDATE Prueba SET Nombre = 'viejo' WHERE Id = 1"));
    repoint(cnn.connectionName(), buildConnectionRule(other, QString()));
    EXPECT_EQ(scalarCached(cnn, byId, {{QStringLiteral("id"), 1}}).toString(), QStringLiteral("uno"));
}

// A nested call of a statement that is still being read gets a copy of its own: re-binding the
// first would lose its place.
TEST_F(StatementCache, AStatementInUseIsNotHandedOutAgain)
{
    QStringList pairs;
    CachedQuery outer = execCached(cnn, all);
    while (outer->next() && pairs.size() < 10) {
        CachedQuery inner = execCached(cnn, all);
        inner->next();
        pairs << outer->value(0).toString() + u'/' + inner->value(0).toString();
    }
    EXPECT_EQ(pairs, (QStringList{"uno/uno", "dos/uno", "tres/uno"}));
}

// A statement given back in the middle of its rows must not keep the file's read lock, or every
// other workstation's commit would wait for it.
TEST_F(StatementCache, AGivenBackStatementHoldsNoLock)
{
    {
        CachedQuery q = execCached(cnn, all);
        ASSERT_TRUE(q->next());
    }
    const QSqlDatabase other = installation().open(QStringLiteral("otra"), installation().mainDatabase());
    EXPECT_NO_THROW(executeScript(other,
                                  "PRAGMA busy_timeout=0; BEGIN IMMEDIATE; "
                                  "INSERT INTO Prueba (Id, Nombre) VALUES (4, 'cuatro'); COMMIT;",
                                  QStringLiteral("otra")));
}

// A cached statement keeps the values of its last run: a parameter left out would silently take
// the previous caller's value.
TEST_F(StatementCache, EveryParameterMustBeGiven)
{
    const QString twoParameters = QStringLiteral("SELECT COUNT(*) FROM Prueba WHERE Id = :id OR Nombre = :nombre");
    EXPECT_EQ(scalarCached(cnn, twoParameters, {{QStringLiteral("id"), 1}, {QStringLiteral("nombre"), "dos"}}).toInt(),
              2);
    EXPECT_THROW(scalarCached(cnn, twoParameters, {{QStringLiteral("id"), 3}}), DbError);
}

} // namespace

// A statement the server plans once still reads each run's values; the plan it is given is the one
// made for all values; the setting that asks for it holds for that run alone, in or out of a
// transaction; and a run that fails fails as any other and leaves the connection working.
TEST_F(StatementCache, APlanMadeOnceReadsEveryRunsValuesAndChangesNothingElse)
{
    const QString from = QStringLiteral("SELECT Nombre FROM Prueba WHERE Id >= :desde ORDER BY Id");
    const auto names = [&](int desde) {
        QStringList found;
        CachedQuery q = execPlannedOnce(cnn, from, {{QStringLiteral("desde"), desde}});
        while (q->next())
            found << q->value(0).toString();
        return found;
    };
    const auto planMode = [&] {
        return scalar(cnn, QStringLiteral("SELECT current_setting('plan_cache_mode')")).toString();
    };
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(names(2), (QStringList{"dos", "tres"}));
        EXPECT_EQ(names(3), QStringList{"tres"});
        EXPECT_EQ(names(1), (QStringList{"uno", "dos", "tres"}));
    }
    const QString failing = QStringLiteral("SELECT 10 / (Id - :id) FROM Prueba WHERE Id = :id");
    if (isServer(cnn)) {
        EXPECT_EQ(planMode(), QStringLiteral("auto"));
        const QString plans =
            QStringLiteral("SELECT generic_plans, custom_plans FROM pg_prepared_statements WHERE statement LIKE '%>= $1%' "
                           "AND statement NOT LIKE '%pg_prepared_statements%'");
        QSqlQuery q = exec(cnn, plans);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 9);
        EXPECT_EQ(q.value(1).toInt(), 0);
        EXPECT_THROW(execPlannedOnce(cnn, failing, {{QStringLiteral("id"), 2}}), DbError);
        EXPECT_EQ(planMode(), QStringLiteral("auto"));
    }
    exec(cnn, QStringLiteral("BEGIN"));
    EXPECT_EQ(names(3), QStringList{"tres"});
    if (isServer(cnn)) {
        EXPECT_EQ(planMode(), QStringLiteral("auto"));
    }
    exec(cnn, QStringLiteral("COMMIT"));
    EXPECT_EQ(names(2), (QStringList{"dos", "tres"}));
    // The statements go with the cache, the setting's with its own.
    if (isServer(cnn)) {
        forgetStatements(cnn);
        EXPECT_EQ(scalar(cnn, QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE "
                                             "'%plan_cache_mode%' OR statement LIKE '%>= $1%'"))
                      .toInt(),
                  1); // this count itself
    }
}
