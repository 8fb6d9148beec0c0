/*
 * Copies, restores and renumbers databases on either engine, with isServer choosing the path where
 * a connection is given: SQLite files go through the SQLite backup API, server schemas through the
 * pg_dump and pg_restore programs. A backup is written to a ".parcial" file beside its target and
 * handed to files::replaceFile after the copy has succeeded, so a copy that fails midway leaves an
 * earlier backup in place. Failures found here are thrown as DbError, after the handles and
 * partial files opened here are cleaned up.
 */
#include "platform/db/Maintenance.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Server.h"
#include "platform/db/Transaction.h"
#include "platform/files/FileContent.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <sqlite3.h>

namespace zant::db {

namespace {

// Long enough for another workstation's document to commit; the backup then goes on.
constexpr int backupBusyWaitMs = 30000;
// With 4096-byte pages this is 1 MiB a step.
constexpr int backupPagesPerStep = 256;

QString sqliteMessage(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

void copyWithBackupApi(sqlite3* source, const QString& sourceName, const QString& destPath)
{
    const QString partial = destPath + QStringLiteral(".parcial");
    // SQLite would open a leftover file as an existing database instead of starting a new one.
    QFile::remove(partial);
    sqlite3* dest = nullptr;
    // Throws, so no code after a call of it runs. The reason is built before the call, while dest
    // is still open to give its message; closing a null dest does nothing.
    auto fail = [&](const QString& reason) {
        sqlite3_close(dest);
        QFile::remove(partial);
        throw DbError(QStringLiteral("No se pudo respaldar la base de datos %1 en %2: %3")
                          .arg(sourceName, destPath, reason));
    };
    if (sqlite3_open_v2(partial.toUtf8().constData(), &dest,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        fail(sqliteMessage(dest));
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
    if (!backup)
        fail(sqliteMessage(dest));
    int waitedMs = 0;
    int rc = SQLITE_OK;
    // A few pages at a time lets other workstations write between steps; but each write by
    // another connection starts the copy again, so a till that keeps selling would keep it from
    // ever ending. Once that happens the rest is copied in one step, under one read lock.
    int pagesPerStep = backupPagesPerStep;
    int remaining = -1;
    while ((rc = sqlite3_backup_step(backup, pagesPerStep)) != SQLITE_DONE) {
        if (rc == SQLITE_OK) {
            // A count that grows shows that the copy began again. With 1000 pages it goes 744,
            // 488; a restart then gives 744, more than 488, and -1 makes the next step take all
            // that is left.
            const int nowRemaining = sqlite3_backup_remaining(backup);
            if (remaining >= 0 && nowRemaining > remaining)
                pagesPerStep = -1;
            remaining = nowRemaining;
            continue;
        }
        // waitedMs adds up over the whole copy and is not reset by a good step: at 50 ms a sleep,
        // 600 sleeps use up the 30000.
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waitedMs < backupBusyWaitMs) {
            QThread::msleep(50);
            waitedMs += 50;
            continue;
        }
        break;
    }
    // Must come before dest is closed, on failure too: SQLite refuses to close a connection with
    // an unfinished backup.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errstr(rc)));
    if (sqlite3_close(dest) != SQLITE_OK)
        fail(sqliteMessage(dest));
    // Already closed, so a failure of the replacement below must not close it again.
    dest = nullptr;
    QString reason;
    if (!files::replaceFile(partial, destPath, &reason))
        fail(reason);
}

} // namespace

// Both engines keep this value per connection, so it must be asked on the connection that
// inserted, before its next insert. On the server, true makes a setting that does not exist NULL
// instead of an error.
qint64 lastInsertId(const QSqlDatabase& db)
{
    if (isServer(db))
        return scalar(db, QStringLiteral("SELECT CAST(current_setting('zant.ultima_clave', true) AS bigint)")).toLongLong();
    return sqlite3_last_insert_rowid(nativeHandle(db));
}

// Both engines' counters are given the last number used, so nextValue - 1 is stored: 100 is
// written as 99. A table without a self-numbering key is refused before anything is written.
void resetAutoNumber(const QSqlDatabase& db, const QString& table, qint64 nextValue)
{
    if (isServer(db)) {
        // The same lower-case schema.table text that serverSql passes to next_key for a table
        // created in this schema.
        const QString qualified = serverSchema(db) + u'.' + table.toLower();
        const QVariant key = scalar(db,
                                    QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = "
                                                   "i.indrelid AND a.attnum = ANY (i.indkey) WHERE i.indrelid = "
                                                   "to_regclass(CAST(:t AS text)) AND i.indisprimary"),
                                    {{QStringLiteral(":t"), qualified}});
        const QVariant fills = scalar(db,
                                      QStringLiteral("SELECT pg_get_expr(d.adbin, d.adrelid) FROM pg_attrdef d JOIN "
                                                     "pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum "
                                                     "WHERE d.adrelid = to_regclass(CAST(:t AS text)) AND a.attname = "
                                                     "CAST(:c AS text)"),
                                      {{QStringLiteral(":t"), qualified}, {QStringLiteral(":c"), key}});
        // A key column without a default gives an empty text here, so it is refused like a table
        // with no key.
        if (!key.isValid() || !fills.toString().contains(QLatin1String("next_key")))
            throw DbError(QStringLiteral("La tabla %1 no tiene una clave autonumérica.").arg(table));
        TransactionGuard transaction(db);
        exec(db,
             QStringLiteral("INSERT INTO zant.autonumeros (tabla, ultimo) VALUES (:t, :seq) "
                            "ON CONFLICT (tabla) DO UPDATE SET ultimo = excluded.ultimo"),
             {{QStringLiteral(":t"), qualified}, {QStringLiteral(":seq"), nextValue - 1}});
        transaction.commit();
        return;
    }
    const QString definition = scalar(db,
                                      QStringLiteral("SELECT sql FROM sqlite_master "
                                                     "WHERE type = 'table' AND name = :t"),
                                      {{QStringLiteral(":t"), table}})
                                   .toString();
    // An unknown table has an empty definition and is refused as well. SQLite creates
    // sqlite_sequence with the first AUTOINCREMENT table, so past this check the statements below
    // find it.
    if (!definition.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
        throw DbError(QStringLiteral("La tabla %1 no tiene una clave autonumérica.").arg(table));
    const QVariantMap params{{QStringLiteral(":t"), table},
                             {QStringLiteral(":seq"), nextValue - 1}};
    TransactionGuard transaction(db);
    // The table may have no row yet, which an UPDATE would miss, and sqlite_sequence has no unique
    // key for an upsert. Deleting and inserting covers both cases, in one transaction so that the
    // counter is not lost between them.
    exec(db, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = :t"),
         {{QStringLiteral(":t"), table}});
    exec(db, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (:t, :seq)"), params);
    transaction.commit();
}

namespace {

// The password travels in the environment of the child alone, never on its command line.
QProcessEnvironment environmentWithPassword(const ServerSettings& settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGPASSWORD"), settings.password);
    return environment;
}

} // namespace

// Replaces what the dump holds: --clean with --if-exists drops each object before it is made
// again, and --exit-on-error turns the first failure into a non-zero exit code, tested below. With
// --no-password the program fails instead of waiting for input nobody can give.
void restoreServerSchemas(const QString& database, const QString& dumpPath)
{
    const ServerSettings* settings = server();
    if (!settings)
        throw DbError(QStringLiteral("No hay servidor de base de datos en uso."));
    const QStringList args{QStringLiteral("--no-password"), QStringLiteral("--no-owner"), QStringLiteral("--clean"),
                           QStringLiteral("--if-exists"), QStringLiteral("--exit-on-error"), QStringLiteral("--host"),
                           settings->host, QStringLiteral("--port"), QString::number(settings->port),
                           QStringLiteral("--username"), settings->user, QStringLiteral("--dbname"),
                           serverIdentifier(database), dumpPath};
    QProcess restore;
    restore.setProcessEnvironment(environmentWithPassword(*settings));
    restore.start(QStringLiteral("pg_restore"), args);
    // Up to 10 seconds to start and 10 minutes to finish. A program that did not start is not
    // waited for, and errorString then gives the reason, as it does for a timeout.
    const bool finished = restore.waitForStarted(10000) && restore.waitForFinished(600000);
    if (!finished || restore.exitStatus() != QProcess::NormalExit || restore.exitCode() != 0) {
        const QString reason = finished ? QString::fromLocal8Bit(restore.readAllStandardError()).trimmed()
                                        : restore.errorString();
        restore.kill();
        throw DbError(QStringLiteral("No se pudo copiar la base de datos en %1: %2").arg(database, reason));
    }
}

void backupServerSchemas(const QSqlDatabase& db, const QStringList& schemas, const QString& destPath)
{
    const ServerSettings* settings = server();
    if (!isServer(db) || !settings)
        throw DbError(QStringLiteral("La conexión %1 no está en el servidor de base de datos.").arg(db.connectionName()));
    const QString partial = destPath + QStringLiteral(".parcial");
    QFile::remove(partial);
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                     QStringLiteral("--host"), settings->host, QStringLiteral("--port"), QString::number(settings->port),
                     QStringLiteral("--username"), settings->user, QStringLiteral("--file"), partial};
    // One --schema for each name; with an empty list pg_dump would take the whole database.
    for (const QString& schema : schemas)
        args << QStringLiteral("--schema") << serverIdentifier(schema);
    args << QStringLiteral("--dbname") << db.databaseName();
    QProcess dump;
    dump.setProcessEnvironment(environmentWithPassword(*settings));
    dump.start(QStringLiteral("pg_dump"), args);
    const bool finished = dump.waitForStarted(10000) && dump.waitForFinished(600000);
    if (!finished || dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        const QString reason = finished ? QString::fromLocal8Bit(dump.readAllStandardError()).trimmed()
                                        : dump.errorString();
        dump.kill();
        QFile::remove(partial);
        throw DbError(QStringLiteral("No se pudo respaldar la base de datos %1 en %2: %3")
                          .arg(db.databaseName(), destPath, reason));
    }
    QString reason;
    if (!files::replaceFile(partial, destPath, &reason)) {
        QFile::remove(partial);
        throw DbError(QStringLiteral("No se pudo respaldar la base de datos %1 en %2: %3")
                          .arg(db.databaseName(), destPath, reason));
    }
}

void backupDatabase(const QSqlDatabase& db, const QString& destPath)
{
    if (isServer(db)) {
        backupServerSchemas(db, {serverSchema(db)}, destPath);
        return;
    }
    // The engine knows the file of every connection, however it was opened.
    sqlite3* native = nativeHandle(db);
    // The file name serves the error text alone; the copy reads through the connection's own
    // handle, which stays open.
    copyWithBackupApi(native, QString::fromUtf8(sqlite3_db_filename(native, "main")), destPath);
}

void backupDatabase(const QString& sourcePath, const QString& destPath)
{
    sqlite3* source = nullptr;
    // Opened without the create flag, so a wrong path is an error and not a new empty database.
    const int rc = sqlite3_open_v2(sourcePath.toUtf8().constData(), &source,
                                   SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still returns a handle, which holds the message and has to be
        // closed; it is null when there was no memory for one.
        const QString reason = source ? sqliteMessage(source) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(source);
        throw DbError(QStringLiteral("No se pudo abrir la base de datos %1: %2")
                          .arg(sourcePath, reason));
    }
    // SQLite waits up to this long inside a step before it reports busy; the sleeps of
    // copyWithBackupApi come on top.
    sqlite3_busy_timeout(source, 5000);
    // copyWithBackupApi leaves source to its caller, so it is closed here on both ways out.
    try {
        copyWithBackupApi(source, sourcePath, destPath);
    } catch (...) {
        sqlite3_close(source);
        throw;
    }
    sqlite3_close(source);
}

} // namespace zant::db
