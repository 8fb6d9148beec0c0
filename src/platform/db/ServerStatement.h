#pragma once

// A statement prepared on the database server through libpq's own prepare and execute, on the
// connection QtSql opened. Qt's driver runs a prepared statement as a text "EXECUTE name (values)"
// that the server parses, values and all, on every run; here the values travel apart from the
// statement, as the server's protocol means them to, and each run costs the server no parse.
// Values come back as Qt's driver gives them (the column's type: whole numbers, doubles, text,
// bytes), so a caller cannot tell the two apart.

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zant::db {

// A query on the server connection `db` that prepare() prepares on the server.
QSqlQuery serverStatement(const QSqlDatabase& db);

// From its next run on, the server runs `query` (a server statement) under one plan made for all
// its values instead of one made at every run for that run's values: for a statement whose best
// plan is the same whatever the values, where planning anew costs more than the run. Inside a
// transaction block it is planned as any other. Nothing changes for any other query.
void planOnceForAllValues(QSqlQuery& query);

// Runs every statement of `script` on the server connection `db`, in one round trip, and gives
// the error of the one that failed (the later ones do not run), or no error. Qt's driver tells
// only the first statement's outcome and drops the others', so a transaction's lock that timed
// out after its BEGIN would go unnoticed.
QSqlError runServerScript(const QSqlDatabase& db, const QByteArray& script);

// Whether the server connection `db` has lost its link to the server (Qt's driver still calls
// it open).
bool serverLinkLost(const QSqlDatabase& db);

} // namespace zant::db
