/*
 * Checks resetting a table's automatic numbers and copying a database while it is in use. The
 * fixture adds a small sales table through the main connection, and insertSale gives back the key
 * of each new row, which shows where the numbering stands. The backup tests open the copies as
 * databases and read them, so a file that merely exists is not enough.
 */
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/InstallationFixture.h"

#include <QFileInfo>
#include <QSqlDatabase>

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::db;

namespace {

class Maintenance : public test::InstallationFixture {
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        cnn = installation().openMain();
        exec(cnn, QStringLiteral("CREATE TABLE Venta (Id INTEGER PRIMARY KEY AUTOINCREMENT, Total REAL)"));
    }

    qint64 insertSale(double total)
    {
        exec(cnn, QStringLiteral("INSERT INTO Venta (Total) VALUES (:t)"), {{QStringLiteral(":t"), total}});
        // Read on the same connection right after the insert, since the last key belongs to the
        // connection that made it.
        return lastInsertId(cnn);
    }

    QSqlDatabase cnn;
};

TEST_F(Maintenance, AutoNumberGoesOnAfterDeleteAndRestartsWhereReset)
{
    EXPECT_EQ(insertSale(1), 1);
    EXPECT_EQ(insertSale(2), 2);
    exec(cnn, QStringLiteral("DELETE FROM Venta"));
    // The table is empty, yet the key is 3: deleting rows does not give their numbers back, so
    // just a reset restarts the count.
    EXPECT_EQ(insertSale(3), 3);

    exec(cnn, QStringLiteral("DELETE FROM Venta"));
    resetAutoNumber(cnn, QStringLiteral("Venta"), 1);
    EXPECT_EQ(insertSale(4), 1);

    resetAutoNumber(cnn, QStringLiteral("Venta"), 500);
    EXPECT_EQ(insertSale(5), 500);
    // A seed below the keys still held cannot hand out one of them again.
    resetAutoNumber(cnn, QStringLiteral("Venta"), 2);
    // Row 500 is still there, so the seed 2 gives way to the highest key plus one, 501.
    EXPECT_EQ(insertSale(6), 501);

    EXPECT_THROW(resetAutoNumber(cnn, QStringLiteral("Tbl_app_Consecutivos2"), 1), DbError);
    EXPECT_THROW(resetAutoNumber(cnn, QStringLiteral("NoHay"), 1), DbError);
}

TEST_F(Maintenance, BackupOfALiveDatabaseCopiesOnlyWhatIsCommitted)
{
    insertSale(10);
    const QSqlDatabase writer = installation().open(QStringLiteral("cnn2"), installation().mainDatabase());
    // The transaction stays open while both copies are made and is committed afterwards, so sale
    // 99 exists in the database but must be in neither copy.
    TransactionGuard pending(writer);
    exec(writer, QStringLiteral("INSERT INTO Venta (Total) VALUES (99)"));

    const QString byConnection = installation().root() + QStringLiteral("Tmp/respaldo1.mdb");
    const QString byPath = installation().root() + QStringLiteral("Tmp/respaldo2.mdb");
    backupDatabase(cnn, byConnection);
    backupDatabase(installation().mainDatabase(), byPath);
    pending.commit();

    for (const QString& copy : {byConnection, byPath}) {
        const QSqlDatabase backup = installation().open(QStringLiteral("respaldo"), copy);
        // The cast makes 10.0 read as "10". A copy that took the uncommitted row would give both
        // totals here.
        EXPECT_EQ(scalar(backup, QStringLiteral("SELECT group_concat(CAST(Total AS INTEGER)) FROM Venta")).toString(),
                  QStringLiteral("10"))
            << copy.toStdString();
        EXPECT_EQ(scalar(backup, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".parcial")));
    }
}

TEST_F(Maintenance, BackupOfAMissingFileFailsAndLeavesTheOldBackup)
{
    const QString dest = installation().root() + QStringLiteral("Tmp/respaldo.mdb");
    backupDatabase(cnn, dest);
    insertSale(7);
    // The first copy had no sales and this one has one, so the count of 1 below shows that the
    // earlier file was replaced.
    backupDatabase(cnn, dest); // over the earlier one
    {
        const QSqlDatabase backup = installation().open(QStringLiteral("respaldo"), dest);
        EXPECT_EQ(scalar(backup, QStringLiteral("SELECT COUNT(*) FROM Venta")).toInt(), 1);
    }
    // The inner block has already released its handle, so the name is closed with no user left,
    // before the file is measured and used as a destination again.
    closeConnection(QStringLiteral("respaldo"));
    const qint64 size = QFileInfo(dest).size();
    try {
        backupDatabase(installation().root() + QStringLiteral("NoHay.mdb"), dest);
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NoHay.mdb"))) << e.what();
    }
    EXPECT_EQ(QFileInfo(dest).size(), size);
    // SQLite creates a file when it opens a path that does not exist, so a failed backup could
    // leave an empty database where the source should be.
    EXPECT_FALSE(QFileInfo::exists(installation().root() + QStringLiteral("NoHay.mdb")));
}

} // namespace
