#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/InstallationFixture.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

#include <stdexcept>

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

} // namespace
