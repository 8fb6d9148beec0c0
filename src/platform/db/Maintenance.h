#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zant::db {

// The AutoNumber key given by the connection's last INSERT.
qint64 lastInsertId(const QSqlDatabase& db);

// Makes the next AutoNumber key of the table `nextValue` (numbering never goes back below the
// keys the table still holds). Throws DbError for a table without an AutoNumber key.
void resetAutoNumber(const QSqlDatabase& db, const QString& table, qint64 nextValue);

// Copies a live database with SQLite's online backup, consistent even while other connections
// write (their uncommitted changes are not copied). The copy is made beside destPath and renamed
// over it only when complete. Throws DbError naming the files. A connection on the database server
// is its schema, dumped as backupServerSchemas does.
void backupDatabase(const QSqlDatabase& db, const QString& destPath);
void backupDatabase(const QString& sourcePath, const QString& destPath);

// On the database server: the named schemas of the connection's database (a company's main,
// companion and annex databases: "public", companionSchema, annexSchema) dumped by pg_dump in its
// custom format into destPath, written beside it and renamed over it only when complete.
// Throws DbError with pg_dump's explanation.
void backupServerSchemas(const QSqlDatabase& db, const QStringList& schemas, const QString& destPath);

// On the database server: a dump of backupServerSchemas into `database` (made beforehand, by
// createServerDatabase), whatever of its objects the database holds replaced. Throws DbError with
// pg_restore's explanation.
void restoreServerSchemas(const QString& database, const QString& dumpPath);

} // namespace zant::db
