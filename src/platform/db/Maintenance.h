#pragma once

#include <QSqlDatabase>
#include <QString>

namespace zant::db {

// The AutoNumber key given by the connection's last INSERT.
qint64 lastInsertId(const QSqlDatabase& db);

// Makes the next AutoNumber key of the table `nextValue` (numbering never goes back below the
// keys the table still holds). Throws DbError for a table without an AutoNumber key.
void resetAutoNumber(const QSqlDatabase& db, const QString& table, qint64 nextValue);

// Copies a live database with SQLite's online backup, consistent even while other connections
// write (their uncommitted changes are not copied). The copy is made beside destPath and renamed
// over it only when complete. Throws DbError naming the files.
void backupDatabase(const QSqlDatabase& db, const QString& destPath);
void backupDatabase(const QString& sourcePath, const QString& destPath);

} // namespace zant::db
