#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Server.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace zant::db {

namespace {

struct Nesting
{
    int depth = 0;
    bool spoiled = false;
    Qt::HANDLE thread = nullptr;
    QString connection;
    QList<Attachment> attached;
    quint64 order = 0;
};

// Keyed by the connection's name: each connection (and each thread's clone) nests on its own.
QMutex nestingMutex;
QHash<QString, Nesting>& nestings()
{
    static QHash<QString, Nesting> byName;
    return byName;
}

// The key of a connection that must be open: a closed one cannot hold a transaction.
QString keyOf(const QSqlDatabase& db)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("La conexión %1 no está abierta.").arg(db.connectionName()));
    return db.connectionName();
}

// BEGIN IMMEDIATE on the server: the transaction takes at once the write lock of every schema it
// writes, so that documents (and their counters) follow one another as they do on SQLite files.
// The locks are taken in one order, so two documents never wait for each other.
void beginOnServer(const QSqlDatabase& db, const QList<Attachment>& attached)
{
    QStringList schemas{serverSchema(db)};
    for (const Attachment& a : attached)
        schemas << serverLocation(a.file).schema;
    schemas.sort();
    schemas.removeDuplicates();
    QString sql = QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED;");
    for (const QString& schema : schemas)
        sql += QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('zant.%1'));").arg(schema);
    try {
        executeScript(db, sql.toUtf8(),
                      QStringLiteral("La transacción de la base de datos %1 no pudo comenzar").arg(db.connectionName()));
    } catch (const DbError&) {
        // A lock that was not granted leaves the transaction begun and spoilt: the connection is
        // handed back without it, ready for the next try.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}
quint64 lastOrder = 0;

void execute(const QSqlDatabase& db, const char* sql)
{
    executeScript(db, sql,
                  QStringLiteral("La transacción de la base de datos %1 falló (%2)")
                      .arg(db.connectionName(), QLatin1String(sql)));
}

// The connection's busy wait in milliseconds, as PRAGMA busy_timeout last set it.
int busyTimeoutOf(sqlite3* native)
{
    sqlite3_stmt* pragma = nullptr;
    int timeout = 0;
    if (sqlite3_prepare_v2(native, "PRAGMA busy_timeout", -1, &pragma, nullptr) == SQLITE_OK
        && sqlite3_step(pragma) == SQLITE_ROW)
        timeout = sqlite3_column_int(pragma, 0);
    sqlite3_finalize(pragma);
    return timeout;
}

// BEGIN IMMEDIATE, waiting for another workstation's write lock as long as the connection's busy
// wait allows, but looking again every millisecond or so. SQLite's own wait sleeps up to 100 ms
// between looks, while a workstation storing one document after another leaves the lock free
// for far less than that between them: the waiting one would only ever look while the lock is
// held, and give up while the other kept writing.
void beginImmediate(const QSqlDatabase& db)
{
    sqlite3* native = nativeHandle(db);
    const int timeout = busyTimeoutOf(native);
    if (timeout <= 0) {
        // No wait, or a wait handler of the connection's own (which reads as none): kept.
        execute(db, "BEGIN IMMEDIATE");
        return;
    }
    sqlite3_busy_timeout(native, 0);
    const auto restore = qScopeGuard([&] { sqlite3_busy_timeout(native, timeout); });
    QElapsedTimer waited;
    waited.start();
    for (unsigned step = 0;; ++step) {
        const int code = sqlite3_exec(native, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (code == SQLITE_OK)
            return;
        if ((code & 0xff) != SQLITE_BUSY || waited.elapsed() >= timeout)
            break;
        // Uneven steps, so that two waiting workstations do not look in step with each other.
        QThread::usleep(500 + (step * 7919u) % 1000u);
    }
    // Once more for the engine's own message and kind (busy: the whole is worth trying again).
    execute(db, "BEGIN IMMEDIATE");
}

bool isAttached(const QList<Attachment>& attached, const Attachment& wanted)
{
    return std::any_of(attached.cbegin(), attached.cend(), [&](const Attachment& a) {
        return a.schema.compare(wanted.schema, Qt::CaseInsensitive) == 0
            && sameDatabaseFile(a.file, wanted.file);
    });
}

// Detaches the files; one the engine refuses to detach (a statement still reading it) stays
// attached, and the next document checks it like any file left attached.
void detachAll(const QSqlDatabase& db, const QList<Attachment>& attached) noexcept
{
    for (const Attachment& a : attached) {
        try {
            detachDatabase(db, a.schema);
        } catch (...) {
        }
    }
}

// The files stay attached after a document, since attaching costs a file open and a schema read
// each time (about as much as the document's own writes): a file left attached is reused when
// the document names it and is still the file at that path, and is detached otherwise, since
// BEGIN IMMEDIATE would lock every attached file.
void attachAll(const QSqlDatabase& db, const QList<Attachment>& attached)
{
    for (const QString& left : attachedSchemas(db)) {
        const bool named = std::any_of(attached.cbegin(), attached.cend(), [&](const Attachment& a) {
            return a.schema.compare(left, Qt::CaseInsensitive) == 0;
        });
        if (!named)
            detachAll(db, {{left, QString()}});
    }
    for (const Attachment& a : attached) {
        const QString current = attachedFile(db, a.schema);
        if (!current.isEmpty()) {
            if (sameDatabaseFile(current, a.file) && !attachedFileMoved(db, a.schema))
                continue;
            detachDatabase(db, a.schema);
        }
        attachDatabase(db, a.schema, a.file);
    }
}

} // namespace

Attachment attachmentOf(const QString& schema, const QSqlDatabase& other)
{
    const QString file = dataSource(other.connectionName());
    if (file.isEmpty())
        throw DbError(QStringLiteral("La conexión %1 no está abierta.").arg(other.connectionName()));
    return {schema, file};
}

TransactionGuard::TransactionGuard(const QSqlDatabase& db, const QList<Attachment>& attached)
    : db_(db)
{
    const QString native = keyOf(db_);
    {
        QMutexLocker lock(&nestingMutex);
        auto found = nestings().find(native);
        if (found != nestings().end()) {
            for (const Attachment& a : attached)
                if (!isAttached(found->attached, a))
                    throw DbError(QStringLiteral("La operación necesita la base de datos %1 (%2), que no se "
                                                 "adjuntó al comenzar la transacción de la conexión %3.")
                                      .arg(a.schema, a.file, db_.connectionName()));
            ++found->depth;
            return;
        }
    }
    outermost_ = true;
    try {
        attachAll(db_, attached);
        if (isServer(db_))
            beginOnServer(db_, attached);
        else
            beginImmediate(db_);
    } catch (...) {
        detachAll(db_, attached);
        throw;
    }
    QMutexLocker lock(&nestingMutex);
    nestings().insert(native, Nesting{1, false, QThread::currentThreadId(), db_.connectionName(),
                                      attached, ++lastOrder});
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
        spoiled = nestings().value(keyOf(db_)).spoiled;
    }
    if (spoiled)
        throw DbError(QStringLiteral("No se guardó la operación: uno de sus pasos falló y se "
                                     "deshicieron todos sus cambios."));
    execute(db_, "COMMIT");
    committed_ = true;
    // Committed, the transaction is over although the guard lives on: a box may follow, and so
    // may another document.
    end();
}

void TransactionGuard::end() noexcept
{
    try {
        // By name, not only while open: a connection lost under the transaction is closed by now,
        // and its transaction ends all the same (else the next guard would join one that is gone).
        const QString native = db_.connectionName();
        QMutexLocker lock(&nestingMutex);
        const auto found = nestings().constFind(native);
        if (found == nestings().cend())
            return;
        nestings().erase(found);
        lock.unlock();
        if (!committed_ && db_.isOpen() && (isServer(db_) || !sqlite3_get_autocommit(nativeHandle(db_))))
            execute(db_, "ROLLBACK");
    } catch (...) {
        // Called by the destructor, so it must not throw; SQLite rolls back whatever is left when
        // the file closes.
    }
}

TransactionGuard::~TransactionGuard()
{
    if (outermost_) {
        if (!committed_)
            end();
        return;
    }
    try {
        QMutexLocker lock(&nestingMutex);
        const auto found = nestings().find(db_.connectionName());
        if (found == nestings().end())
            return;
        --found->depth;
        if (!committed_)
            found->spoiled = true;
    } catch (...) {
    }
}

Schema TransactionGuard::schema(const QString& name) const
{
    if (name.isEmpty())
        return Schema(db_);
    QList<Attachment> attached;
    {
        QMutexLocker lock(&nestingMutex);
        attached = nestings().value(keyOf(db_)).attached;
    }
    for (const Attachment& a : attached)
        if (a.schema.compare(name, Qt::CaseInsensitive) == 0)
            return Schema(db_, a.schema);
    throw DbError(QStringLiteral("La transacción de la conexión %1 no tiene adjunta la base de datos %2.")
                      .arg(db_.connectionName(), name));
}

bool canBeginWriteNow(const QSqlDatabase& db)
{
    if (isServer(db)) {
        QSqlQuery query(db);
        const bool free = query.exec(QStringLiteral("SELECT pg_try_advisory_lock(hashtext('zant.%1'))").arg(serverSchema(db)))
            && query.next() && query.value(0).toBool();
        if (free)
            query.exec(QStringLiteral("SELECT pg_advisory_unlock(hashtext('zant.%1'))").arg(serverSchema(db)));
        return free;
    }
    try {
        executeScript(db, "PRAGMA busy_timeout=0; BEGIN IMMEDIATE; ROLLBACK;", db.connectionName());
        executeScript(db, "PRAGMA busy_timeout=5000;", db.connectionName());
        return true;
    } catch (const DbError&) {
        executeScript(db, "PRAGMA busy_timeout=5000;", db.connectionName());
        return false;
    }
}

QStringList openWriteTransactions()
{
    const Qt::HANDLE thread = QThread::currentThreadId();
    std::map<quint64, QString> byOrder;
    QMutexLocker lock(&nestingMutex);
    for (const Nesting& nesting : std::as_const(nestings()))
        if (nesting.thread == thread)
            byOrder.emplace(nesting.order, nesting.connection);
    QStringList names;
    for (const auto& [order, name] : byOrder)
        names << name;
    return names;
}

} // namespace zant::db
