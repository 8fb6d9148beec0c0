#pragma once

// One row written from one list of its columns and their values, so that a name and its value
// cannot drift apart as they do in a long hand-aligned column list:
//
//     db::InsertRow(cnn, "tbl_app_kardex", {{"Saldo", nota}, {"Codigo", codigo}});
//     db::UpdateRow(cnn, "tbl_app_saldos", {{"SubTotal", subtotal}}, "Id = :id", {{"id", nota}});
//     db::InsertSelect(cnn, "tbl_app_kardex", {{"Saldo", ":nota"}, {"Codigo"}, {"Nombre"}},
//                      "FROM tbl_app_kardexapartados WHERE Saldo = :id",
//                      {{"nota", nota}, {"id", apartado}});
//
// The statement is built from the list (every value bound, never pasted) and runs through the
// connection's statement cache, so a row written again and again is prepared once. A column the
// table does not have, or one named twice, is refused before the statement runs, with a DbError
// that names it; the table's columns are read once per connection (StatementCache.h).

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace zant::db {

// The column as a statement names it: a plain name as it stands, a name of words with single
// blanks between them (a column of the previous version's, "Mensaje Status") between double
// quotes, spelled as the schema spells it. Throws DbError for any other name.
QString ColumnInStatement(const QString& column);

// A column of the row and the value written to it (bound as the query helpers bind values).
struct ColumnValue
{
    QString column;
    QVariant value;
};

// The columns of one row, in the order the statement names them.
using RowValues = QList<ColumnValue>;

// INSERT INTO table (the columns) VALUES (their values). Throws DbError.
void InsertRow(const QSqlDatabase& db, const QString& table, const RowValues& values);

// UPDATE table SET each column = its value WHERE `where`; the condition's own parameters are
// `whereParams` (none may be named like a column of `values`). The rows changed. Throws DbError.
int UpdateRow(const QSqlDatabase& db, const QString& table, const RowValues& values,
              const QString& where, const QVariantMap& whereParams = {});

// A column that INSERT … SELECT fills, and what the SELECT reads into it: a column of the rows
// copied (by default the one of the same name), an expression of the statement's own or a
// parameter. Never text from outside: it goes into the statement as it stands.
struct CopiedColumn
{
    QString column;
    QString source = {};
};

// INSERT INTO table (the columns) SELECT their sources `from` ("FROM … WHERE …", with its own
// parameters `params`). The rows copied. Throws DbError.
int InsertSelect(const QSqlDatabase& db, const QString& table, const QList<CopiedColumn>& columns,
                 const QString& from, const QVariantMap& params = {});

} // namespace zant::db
