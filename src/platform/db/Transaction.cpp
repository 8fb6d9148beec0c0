#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QHash>
#include <QMutex>

#include <sqlite3.h>

namespace zant::db {

namespace {

struct Nesting
{
    int depth = 0;
    bool spoiled = false;
};

// Keyed by the SQLite handle: each connection (and each thread's clone) nests on its own.
QMutex nestingMutex;
QHash<sqlite3*, Nesting>& nestings()
{
    static QHash<sqlite3*, Nesting> byHandle;
    return byHandle;
}

void execute(const QSqlDatabase& db, const char* sql)
{
    sqlite3* native = nativeHandle(db);
    char* error = nullptr;
    if (sqlite3_exec(native, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(native));
        sqlite3_free(error);
        throw DbError(QStringLiteral("La transacción de la base de datos %1 falló (%2): %3")
                          .arg(db.connectionName(), QLatin1String(sql), message));
    }
}

} // namespace

TransactionGuard::TransactionGuard(const QSqlDatabase& db)
    : db_(db)
{
    sqlite3* native = nativeHandle(db_);
    {
        QMutexLocker lock(&nestingMutex);
        Nesting& nesting = nestings()[native];
        outermost_ = nesting.depth == 0;
        if (!outermost_) {
            ++nesting.depth;
            return;
        }
    }
    try {
        execute(db_, "BEGIN IMMEDIATE");
    } catch (...) {
        QMutexLocker lock(&nestingMutex);
        nestings().remove(native);
        throw;
    }
    QMutexLocker lock(&nestingMutex);
    nestings()[native] = Nesting{1, false};
}

void TransactionGuard::commit()
{
    if (committed_)
        return;
    if (!outermost_) {
        committed_ = true;
        return;
    }
    bool spoiled = false;
    {
        QMutexLocker lock(&nestingMutex);
        spoiled = nestings().value(nativeHandle(db_)).spoiled;
    }
    if (spoiled)
        throw DbError(QStringLiteral("No se guardó la operación: uno de sus pasos falló y se "
                                     "deshicieron todos sus cambios."));
    execute(db_, "COMMIT");
    committed_ = true;
}

TransactionGuard::~TransactionGuard()
{
    try {
        sqlite3* native = nativeHandle(db_);
        QMutexLocker lock(&nestingMutex);
        Nesting& nesting = nestings()[native];
        if (!outermost_) {
            --nesting.depth;
            if (!committed_)
                nesting.spoiled = true;
            return;
        }
        nestings().remove(native);
        lock.unlock();
        if (!committed_ && !sqlite3_get_autocommit(native))
            execute(db_, "ROLLBACK");
    } catch (...) {
        // A destructor must not throw; SQLite rolls back whatever is left when the file closes.
    }
}

} // namespace zant::db
