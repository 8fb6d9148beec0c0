#pragma once

// A statement prepared on the database server through libpq's own prepare and execute, on the
// connection QtSql opened. Qt's driver runs a prepared statement as a text "EXECUTE name (values)"
// that the server parses, values and all, on every run; here the values travel apart from the
// statement, as the server's protocol means them to, and each run costs the server no parse.
// Values come back as Qt's driver gives them (the column's type: whole numbers, doubles, text,
// bytes), so a caller cannot tell the two apart.

#include <QSqlDatabase>
#include <QSqlQuery>

namespace zant::db {

// A query on the server connection `db` that prepare() prepares on the server.
QSqlQuery serverStatement(const QSqlDatabase& db);

} // namespace zant::db
