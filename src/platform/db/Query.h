#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zant::db {

// Prepares a statement, forward-only (the cheap cursor; a Dataset keeps rows of its own). Throws
// DbError with the engine's message and the statement. LEFT(…) and RIGHT(…) are accepted as
// function calls although SQLite's grammar reserves the words for joins.
QSqlQuery prepare(const QSqlDatabase& db, const QString& sql);

// Binds the parameters (":name" or "name"; values pass through toDbValue) and executes. A name
// the statement lacks, and a parameter of the statement left without a value, are refused on
// both engines rather than silently taken as NULL. Throws DbError.
void run(QSqlQuery& query, const QVariantMap& params = {});

// prepare + run. A read that finds its connection lost opens it again and runs once more
// (readReopening, Reconnect.h).
QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});
// prepare + run, once, whatever became of the connection.
QSqlQuery execOnce(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});

// The first column of the first row; an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});

// The names of the result's columns as `sql` writes them, on both engines (the server folds
// plain names to lower case; see writtenColumnNames in Dialect.h). For grid headings and field lists.
QStringList columnNames(const QSqlDatabase& db, const QString& sql, const QSqlQuery& query);

// A statement as SQLite is given it (see prepare).
QString engineSql(const QString& sql);
// A statement as the connection's engine is given it: on the server, translated (Dialect.h).
QString engineSql(const QSqlDatabase& db, const QString& sql);

// "<what>: <engine message>\n<statement>" for the user's error box.
QString failureMessage(const QString& what, const QString& engineMessage, const QString& sql);

// Whether the engine refused for a moment only, so that the whole transaction may be tried again
// (DbError::transient()): SQLite's busy or locked file, the server's serialization failure,
// deadlock or lock not available.
bool isTransient(const QSqlError& error);

} // namespace zant::db
