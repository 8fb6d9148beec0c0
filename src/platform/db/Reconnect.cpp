/*
 * Decides whether a failed read may run again, and reopens connections in a bounded loop.
 * reopenedForRead checks the conditions, then reopenWithRetries tries the names in order, starting
 * over from the first after a failure and a pause. The thread-local flag spans the whole loop, so
 * a read failing inside a pause is refused a reopening of its own.
 */
#include "platform/db/Reconnect.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace zant::db {

namespace {

// A read made while the pause handles events must not start a second round of attempts.
thread_local bool reopening = false;

bool onlyReads(const QString& sql)
{
    const QString start = sql.trimmed().left(7).toUpper();
    return start.startsWith(QLatin1String("SELECT")) || start.startsWith(QLatin1String("WITH"))
        || start.startsWith(QLatin1String("VALUES"));
}

ReopenPause& chosenPause()
{
    static ReopenPause pause;
    return pause;
}

} // namespace

void setDefaultReopenPause(ReopenPause pause)
{
    chosenPause() = std::move(pause);
}

void defaultReopenPause(int attempt)
{
    if (const ReopenPause& chosen = chosenPause()) {
        chosen(attempt);
        return;
    }
    // Attempt 3 waits 3000 ms; six failed attempts wait 21 seconds in all.
    QDeadlineTimer until(qint64(attempt) * 1000);
    QCoreApplication* app = QCoreApplication::instance();
    const bool painting = app && QThread::currentThread() == app->thread() && openWriteTransactions().isEmpty();
    while (!until.hasExpired()) {
        if (painting)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(50, qMax<qint64>(0, until.remainingTime()))));
    }
}

bool reopenWithRetries(const QStringList& names, const ReopenPause& pause)
{
    // A nested call finds the flag set and leaves it so; clearing it would end the outer loop's
    // protection early.
    const bool outer = !reopening;
    reopening = true;
    const auto done = [outer](bool result) {
        if (outer)
            reopening = false;
        return result;
    };
    for (int attempt = 1; attempt <= ReopenTries; ++attempt) {
        bool opened = true;
        for (const QString& name : names) {
            try {
                reopen(name);
            } catch (const DbError&) {
                opened = false;
                break;
            }
        }
        if (opened)
            return done(true);
        try {
            pause ? pause(attempt) : defaultReopenPause(attempt);
        } catch (...) {
            // Without this, a throwing pause would leave the flag set and stop later reads on this
            // thread from reopening.
            done(false);
            throw;
        }
    }
    return done(false);
}

bool reopenedForRead(const QSqlDatabase& db, const QString& sql)
{
    const QString name = db.connectionName();
    // A new session would lack the earlier statements of an open write transaction, so a read
    // inside one is not repeated.
    if (reopening || !onlyReads(sql) || !connectionLost(db) || openWriteTransactions().contains(name)
        || dataSource(name).isEmpty())
        return false;
    return reopenWithRetries({name});
}

} // namespace zant::db
