#include "platform/db/Query.h"
#include "platform/db/ServerStatement.h"

#include "platform/db/DbError.h"
#include "platform/db/Connection.h"
#include "platform/db/DbValues.h"
#include "platform/db/Dialect.h"
#include "platform/db/Reconnect.h"

#include <QHash>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

namespace zant::db {

namespace {

bool isSqlWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Offset of the first non-blank character at or after i.
qsizetype skipBlanks(const QString& sql, qsizetype i)
{
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    return i;
}

// SQLite reports every constraint as code 19 and tells them apart in its text (which stays the
// same across its versions); the server gives each its SQLSTATE.
Violation violationOf(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("23505"))
        return Violation::Unique;
    if (code == QLatin1String("23503"))
        return Violation::ForeignKey;
    if (code == QLatin1String("23502"))
        return Violation::NotNull;
    // 19 is SQLITE_CONSTRAINT; its extended codes keep it in the low byte.
    bool number = false;
    if ((code.toInt(&number) & 0xff) != 19 || !number)
        return Violation::None;
    const QString text = error.databaseText();
    if (text.startsWith(QLatin1String("UNIQUE constraint failed")))
        return Violation::Unique;
    if (text.startsWith(QLatin1String("FOREIGN KEY constraint failed")))
        return Violation::ForeignKey;
    if (text.startsWith(QLatin1String("NOT NULL constraint failed")))
        return Violation::NotNull;
    return Violation::None;
}

// The engine's explanation; for a broken rule of the tables, the same words on both engines.
QString engineMessage(const QSqlError& error)
{
    switch (violationOf(error)) {
    case Violation::Unique:
        return QStringLiteral("ya existe un registro con ese mismo valor en un dato que no se puede repetir");
    case Violation::ForeignKey:
        return QStringLiteral("el registro se refiere a otro que no existe, o hay registros que dependen de él");
    case Violation::NotNull:
        return QStringLiteral("falta un dato obligatorio");
    case Violation::None:
        break;
    }
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

sqlite3_stmt* statementHandle(const QSqlQuery& query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

// The named parameters of a prepared statement: as SQLite parsed them, or on the server read
// from the statement (kept per text, the hot paths run the same few texts again and again).
QStringList parametersOf(const QSqlQuery& query)
{
    if (sqlite3_stmt* statement = statementHandle(query)) {
        QStringList names;
        const int count = sqlite3_bind_parameter_count(statement);
        for (int i = 1; i <= count; ++i) {
            if (const char* name = sqlite3_bind_parameter_name(statement, i))
                names << QString::fromUtf8(name);
        }
        return names;
    }
    const QString sql = query.lastQuery();
    if (!sql.contains(u':'))
        return {};
    thread_local QHash<QString, QStringList> known;
    auto found = known.constFind(sql);
    if (found != known.cend())
        return *found;
    if (known.size() >= 512)
        known.clear();
    return *known.insert(sql, statementParameters(sql));
}

// The statements the server's PREPARE takes.
bool isServerPreparable(const QString& sql)
{
    const qsizetype start = skipBlanks(sql, 0);
    qsizetype end = start;
    while (end < sql.size() && isSqlWordChar(sql.at(end)))
        ++end;
    const QString word = sql.mid(start, end - start).toUpper();
    return word == QLatin1String("SELECT") || word == QLatin1String("INSERT") || word == QLatin1String("UPDATE")
        || word == QLatin1String("DELETE") || word == QLatin1String("VALUES") || word == QLatin1String("WITH");
}

} // namespace

QString engineSql(const QString& sql)
{
    if (!sql.contains(QLatin1String("left"), Qt::CaseInsensitive)
        && !sql.contains(QLatin1String("right"), Qt::CaseInsensitive))
        return sql;
    QString out;
    out.reserve(sql.size() + 8);
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype end = sql.indexOf(close, i + 1);
            end = end < 0 ? sql.size() : end + 1;
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            qsizetype end = sql.indexOf(u'\n', i);
            end = end < 0 ? sql.size() : end;
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (isSqlWordChar(c)) {
            qsizetype end = i;
            while (end < sql.size() && isSqlWordChar(sql.at(end)))
                ++end;
            const QStringView word = QStringView(sql).mid(i, end - i);
            const bool call = skipBlanks(sql, end) < sql.size()
                && sql.at(skipBlanks(sql, end)) == u'(';
            if (call
                && (word.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0
                    || word.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0))
                out += u'"' + word.toString().toLower() + u'"';
            else
                out += word;
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString failureMessage(const QString& what, const QString& engineMessage, const QString& sql)
{
    const QString head = engineMessage.isEmpty() ? what : what + QStringLiteral(": ") + engineMessage;
    return head + u'\n' + sql.trimmed();
}

bool isTransient(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    // The server's codes are SQLSTATEs of five characters; SQLite's are numbers, whose extended
    // forms (a busy recovery, a locked shared cache) keep the primary code in the low byte.
    if (code.size() == 5)
        return code == QLatin1String("40001") || code == QLatin1String("40P01") || code == QLatin1String("55P03");
    bool number = false;
    const int primary = code.toInt(&number) & 0xff;
    return number && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
}

QString engineSql(const QSqlDatabase& db, const QString& sql)
{
    return isServer(db) ? serverSql(sql, serverSchema(db)) : engineSql(sql);
}

QStringList columnNames(const QSqlDatabase& db, const QString& sql, const QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    QStringList names;
    names.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return isServer(db) ? writtenColumnNames(sql, names) : names;
}

QSqlQuery prepare(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query = isServer(db) ? serverStatement(db) : QSqlQuery(db);
    // The server's forward-only results stream row by row and are lost when the connection runs
    // another statement before they are read; the whole result is fetched at once instead.
    query.setForwardOnly(!isServer(db));
    if (!query.prepare(engineSql(db, sql)))
        throw DbError(failureMessage(QStringLiteral("No se pudo preparar la consulta"),
                                     engineMessage(query.lastError()), sql),
                      isTransient(query.lastError()), violationOf(query.lastError()));
    return query;
}

void run(QSqlQuery& query, const QVariantMap& params)
{
    const QStringList expected = parametersOf(query);
    QStringList given;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString name = it.key().startsWith(u':') ? it.key() : u':' + it.key();
        if (!expected.contains(name))
            throw DbError(failureMessage(QStringLiteral("La consulta no tiene el parámetro %1")
                                             .arg(name),
                                         QString(), query.lastQuery()));
        query.bindValue(name, toDbValue(it.value()));
        given << name;
    }
    // Neither left NULL (the server's way) nor kept from the statement's previous run (a cached
    // statement's way): a value left out is refused on both engines.
    for (const QString& name : expected) {
        if (!given.contains(name))
            throw DbError(failureMessage(QStringLiteral("Falta el valor del parámetro %1 de la consulta")
                                             .arg(name),
                                         QString(), query.lastQuery()));
    }
    if (!query.exec())
        throw DbError(failureMessage(QStringLiteral("No se pudo ejecutar la consulta"),
                                     engineMessage(query.lastError()), query.lastQuery()),
                      isTransient(query.lastError()), violationOf(query.lastError()));
}

QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    return readReopening(db, sql, [&] { return execOnce(db, sql, params); });
}

QSqlQuery execOnce(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    // The server prepares only queries and row changes; a schema statement (which takes no
    // parameters) runs as it stands.
    if (params.isEmpty() && isServer(db) && !isServerPreparable(sql)) {
        QSqlQuery query(db);
        if (!query.exec(engineSql(db, sql)))
            throw DbError(failureMessage(QStringLiteral("No se pudo ejecutar la consulta"),
                                         engineMessage(query.lastError()), sql),
                          isTransient(query.lastError()), violationOf(query.lastError()));
        return query;
    }
    QSqlQuery query = prepare(db, sql);
    run(query, params);
    return query;
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    QSqlQuery query = exec(db, sql, params);
    return query.next() ? query.value(0) : QVariant();
}

} // namespace zant::db
