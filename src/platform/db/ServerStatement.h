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

// Runs every statement of `script` on the server connection `db`, in one round trip, and gives
// the error of the one that failed (the later ones do not run), or no error. Qt's driver tells
// only the first statement's outcome and drops the others', so a transaction's lock that timed
// out after its BEGIN would go unnoticed.
QSqlError runServerScript(const QSqlDatabase& db, const QByteArray& script);

// Whether the server connection `db` has lost its link to the server (Qt's driver still calls
// it open).
bool serverLinkLost(const QSqlDatabase& db);

} // namespace zant::db
