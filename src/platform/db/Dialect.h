#pragma once

// The statements are written once, in the portable subset (docs/ARCHITECTURE.md, "Portable
// SQL"), and run on SQLite as written. On the database server they pass through this step, which
// mends what the two dialects spell differently:
//   - LIKE becomes ILIKE (SQLite's LIKE ignores case);
//   - "quoted" and [bracketed] names are folded to lower case, as PostgreSQL folds plain ones;
//   - types: TEXT COLLATE NOCASE is citext, REAL double precision, BLOB bytea; COLLATE NOCASE in
//     an expression uses the server's case-blind collation;
//   - an INTEGER PRIMARY KEY column (AutoNumber or not) numbers itself as SQLite does: a row
//     inserted without it gets one more than any key the table held;
//   - INSERT OR IGNORE is INSERT … ON CONFLICT DO NOTHING;
//   - `column MATCH :phrase` (a full-text lookup) is a call of the server's matching function,
//     and CREATE VIRTUAL TABLE … USING fts5 a view over its content table.
// The Access functions (now, dateadd, datediff, datepart, format) exist on the server under the
// same names (ServerFunctions.h), so calls of them pass unchanged.

#include <QString>
#include <QStringList>

#include <functional>

namespace zant::db {

// The statement as the server is given it. `schema` is the schema of the connection's own tables
// (a table created there numbers its keys in that schema).
QString serverSql(const QString& sql, const QString& schema);

// The named parameters of a statement (":name"), each once, in the order they first appear;
// words after a colon inside literals, quoted names and comments are not parameters.
QStringList statementParameters(const QString& sql);

// The names of a result's columns as the statement writes them. The server reports a plain name
// folded to lower case; each reported name is matched, without regard to case, with a name of
// the statement (an alias after AS first). A name the statement does not write stays as reported.
// SQLite reports a plain column as its table declares it, so both agree where the statement
// writes names as the tables declare them (the house style).
QStringList writtenColumnNames(const QString& sql, const QStringList& reported);

// The names of the columns a SELECT gives, as the statement writes them, read from its text
// without running it: the alias after AS, else the last name of the expression ("A.Nombre" gives
// "Nombre"), else the expression as written (as SQLite names it). A star stands for the columns of
// what it names in FROM (all of them in order for a bare one): a subquery is read the same way, a
// table or view asks `tableColumns`. Empty when the statement is no SELECT.
QStringList selectedColumnNames(const QString& sql, const std::function<QStringList(const QString& table)>& tableColumns);

// A full-text table declared by the statement (CREATE VIRTUAL TABLE name USING fts5), else empty.
QString fullTextTableDeclared(const QString& sql);

} // namespace zant::db
