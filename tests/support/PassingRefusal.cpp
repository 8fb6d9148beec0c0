/*
 * Makes the next update of one row fail as locked or busy, in the way that suits the engine. On
 * the server a second thread locks the row in its own transaction while the tested connection
 * waits just 50 ms for locks; on files a temporary trigger calls an SQL function that reports
 * SQLITE_BUSY once. The destructor joins that thread, then resets the lock wait or drops the
 * trigger. The file branch keeps its state in file-wide atomics, so two objects alive at once
 * would share it.
 */
#include "support/PassingRefusal.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "support/TestEngine.h"

#include <QSqlDatabase>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <future>

namespace zant::test {

namespace {

// How long the other session holds the row: past the lock wait of a few tries, well within a
// save's tries and pauses.
constexpr auto Holding = std::chrono::milliseconds(400);

std::atomic<int> refused{0};
std::atomic<bool> refuseNext{false};

// Called by the trigger: the file is busy for the first write.
void busyOnce(sqlite3_context* context, int, sqlite3_value**)
{
    // The exchange clears the flag as it reads it: the first call fails the statement, the next
    // returns null and lets the update go on.
    if (refuseNext.exchange(false)) {
        ++refused;
        sqlite3_result_error_code(context, SQLITE_BUSY);
        return;
    }
    sqlite3_result_null(context);
}

} // namespace

PassingRefusal::PassingRefusal(const QString& connection, const QString& table, int id)
    : connection_(connection)
{
    refused = 0;
    const QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (testsOnServer()) {
        std::promise<void> held;
        holder_ = std::thread([this, &held, table, id] {
            const QSqlDatabase other = db::cloneForThread(connection_);
            db::exec(other, QStringLiteral("BEGIN"));
            // Setting Id to itself changes no value but takes the row's lock until the rollback.
            db::exec(other, QStringLiteral("UPDATE %1 SET Id = Id WHERE Id = :id").arg(table), {{QStringLiteral("id"), id}});
            held.set_value();
            std::this_thread::sleep_for(Holding);
            db::exec(other, QStringLiteral("ROLLBACK"));
            db::releaseThreadClones();
        });
        // The save must not start before the row is locked, or it would go through unrefused.
        held.get_future().wait();
        db::exec(db, QStringLiteral("SET lock_timeout = '50ms'"));
        return;
    }
    refuseNext = true;
    sqlite3_create_function(db::nativeHandle(db), "zant_rechazo_pasajero", 0, SQLITE_UTF8, nullptr, busyOnce, nullptr,
                            nullptr);
    db::exec(db, QStringLiteral("CREATE TEMP TRIGGER rechazo_pasajero BEFORE UPDATE ON %1 WHEN OLD.Id = %2 "
                                "BEGIN SELECT zant_rechazo_pasajero(); END")
                     .arg(table)
                     .arg(id));
}

PassingRefusal::~PassingRefusal()
{
    // This can last the rest of the 400 ms; destroying a std::thread that is still joinable would
    // end the program.
    if (holder_.joinable())
        holder_.join();
    refuseNext = false;
    const QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen())
        return;
    try {
        db::exec(db, testsOnServer() ? QStringLiteral("SET lock_timeout = 0")
                                     : QStringLiteral("DROP TRIGGER IF EXISTS temp.rechazo_pasajero"));
    } catch (const std::exception&) {
        // The fixture closes the connection in any case.
    }
}

int PassingRefusal::refusals() const
{
    return refused;
}

} // namespace zant::test
