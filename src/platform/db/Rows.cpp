/*
 * Builds INSERT, UPDATE and INSERT ... SELECT statements from a list of columns and runs them
 * through the connection's statement cache. Values travel as bound parameters while table and
 * column names are pasted as text, so checkColumns examines the names before a statement is put
 * together. InsertRow and UpdateRow get their columns through checkedRow, which also fills the
 * parameter map; InsertSelect calls checkColumns itself, because its values come from a SELECT.
 * The caller's condition, sources and FROM text are pasted without being examined here.
 */
#include "platform/db/Rows.h"

#include "platform/db/DbError.h"
#include "platform/db/StatementCache.h"

#include <QSet>

namespace zant::db {

namespace {

// Names go into the statement as they stand, so only plain ones are taken.
bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_') || c.unicode() > 127)
            return false;
    return true;
}

// A plain name with single blanks between its words, as a few columns of the previous version's
// are spelled ("Mensaje Status"): it goes into the statement between double quotes.
bool isSpacedName(const QString& name)
{
    const QStringList words = name.split(u' ');
    if (words.size() < 2 || !isPlainName(words.front()))
        return false;
    // The underscore put in front lifts the rule against a leading digit for the later words, so
    // "Mensaje 2" passes and "2 Mensaje" does not. It also makes an empty word look plain, hence
    // the separate test, which refuses two blanks in a row or one at the end.
    for (const QString& word : words)
        if (!isPlainName(u'_' + word) || word.isEmpty())
            return false;
    return true;
}

bool isPlainTable(const QString& table)
{
    // One dot at most, after a schema: "com.tbl_app_avisos" gives two parts. An empty name or a
    // stray dot leaves an empty part, which isPlainName refuses.
    const QStringList parts = table.split(u'.');
    if (parts.size() > 2)
        return false;
    for (const QString& part : parts)
        if (!isPlainName(part))
            return false;
    return true;
}

// The parameter that carries a column's value: a blank cannot be part of its name.
QString parameterOf(const QString& column)
{
    return QString(column).replace(u' ', u'_');
}

// Refuses a table or a column the statement could not name, a column named twice and a column the
// table lacks.
void checkColumns(const QSqlDatabase& db, const QString& table, const QStringList& columns)
{
    if (!isPlainTable(table))
        throw DbError(QStringLiteral("El nombre de tabla \"%1\" no es válido.").arg(table));
    if (columns.isEmpty())
        throw DbError(QStringLiteral("No hay columnas que escribir en la tabla %1.").arg(table));
    QSet<QString> seen;
    for (const QString& column : columns) {
        if (!isPlainName(column) && !isSpacedName(column))
            throw DbError(QStringLiteral("El nombre de columna \"%1\" de la tabla %2 no es válido.")
                              .arg(column, table));
        if (!tableHasColumn(db, table, column))
            throw DbError(QStringLiteral("La tabla %1 no tiene la columna %2.").arg(table, column));
        // Two columns that would share a parameter are a column named twice too.
        const QString folded = parameterOf(column).toLower();
        // "Mensaje Status" and "mensaje_status" both fold to "mensaje_status" and clash here.
        if (seen.contains(folded))
            throw DbError(QStringLiteral("La columna %1 de la tabla %2 se escribe dos veces.")
                              .arg(column, table));
        seen.insert(folded);
    }
}

// The columns of the row, checked, and their values under the columns' parameters.
QStringList checkedRow(const QSqlDatabase& db, const QString& table, const RowValues& values,
                       QVariantMap& params)
{
    QStringList columns;
    columns.reserve(values.size());
    for (const ColumnValue& v : values) {
        columns << v.column;
        // A column given twice overwrites its first value at this point, but checkColumns then
        // throws, so no statement runs with the value lost.
        params.insert(parameterOf(v.column), v.value);
    }
    checkColumns(db, table, columns);
    return columns;
}

} // namespace

QString ColumnInStatement(const QString& column)
{
    if (isPlainName(column))
        return column;
    if (isSpacedName(column))
        return u'"' + column + u'"';
    throw DbError(QStringLiteral("El nombre de columna \"%1\" no es válido.").arg(column));
}

void InsertRow(const QSqlDatabase& db, const QString& table, const RowValues& values)
{
    QVariantMap params;
    QStringList names, parameters;
    // checkedRow runs once, before the first turn, so params is complete by the time the statement
    // is sent. Both lists grow in the same order, which pairs each name with its parameter:
    // "Mensaje Status" in quotes with :Mensaje_Status.
    for (const QString& column : checkedRow(db, table, values, params)) {
        names << ColumnInStatement(column);
        parameters << u':' + parameterOf(column);
    }
    execCached(db,
               QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                   names.join(QLatin1String(", ")) + QStringLiteral(") VALUES (") +
                   parameters.join(QLatin1String(", ")) + u')',
               params);
}

int UpdateRow(const QSqlDatabase& db, const QString& table, const RowValues& values,
              const QString& where, const QVariantMap& whereParams)
{
    QVariantMap params;
    QString assignments;
    for (const QString& column : checkedRow(db, table, values, params)) {
        if (!assignments.isEmpty())
            assignments += QLatin1String(", ");
        assignments += ColumnInStatement(column) + QStringLiteral(" = :") + parameterOf(column);
    }
    // The written columns and the condition share one map. A condition parameter named like a
    // column would replace the value to be written, so it is refused whatever its case. The
    // leading colon is optional in the keys: ":id" and "id" are the same parameter.
    for (auto it = whereParams.cbegin(); it != whereParams.cend(); ++it) {
        const QString name = it.key().startsWith(u':') ? it.key().mid(1) : it.key();
        for (auto set = params.cbegin(); set != params.cend(); ++set)
            if (set.key().compare(name, Qt::CaseInsensitive) == 0)
                throw DbError(
                    QStringLiteral(
                        "El parámetro %1 de la condición se llama como una columna que se escribe "
                        "en la tabla %2.")
                        .arg(name, table));
        params.insert(name, it.value());
    }
    // The WHERE keyword is written in every case, so `where` must hold a condition even to change
    // all rows.
    CachedQuery query = execCached(db,
                                   QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                                       assignments + QStringLiteral(" WHERE ") + where,
                                   params);
    return query->numRowsAffected();
}

int InsertSelect(const QSqlDatabase& db, const QString& table, const QList<CopiedColumn>& columns,
                 const QString& from, const QVariantMap& params)
{
    QStringList names, sources;
    for (const CopiedColumn& c : columns)
        names << c.column;
    checkColumns(db, table, names);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // The source is worked out from the bare name before names[i] takes its quoted form. The
        // other way round, ColumnInStatement would receive "Mensaje Status" with the quotes
        // already on and throw.
        sources << (columns.at(i).source.isEmpty() ? ColumnInStatement(names.at(i)) : columns.at(i).source);
        names[i] = ColumnInStatement(names.at(i));
    }
    CachedQuery query =
        execCached(db,
                   QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                       names.join(QLatin1String(", ")) + QStringLiteral(") SELECT ") +
                       sources.join(QLatin1String(", ")) + u' ' + from,
                   params);
    return query->numRowsAffected();
}

} // namespace zant::db
