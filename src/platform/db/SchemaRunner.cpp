/*
 * Turns .sql scripts into statements and runs them, on SQLite through the native handle and on
 * PostgreSQL after translation, and builds whole databases from a list of scripts. splitSqlScript
 * gives every statement its starting line, which both runners put in their error messages.
 * runSqlScript wraps one script in a transaction. createDatabaseFile gets its all-or-nothing
 * result differently on each engine: a partial file that replaces the old one at the end, or a
 * single server transaction around all the scripts.
 */
#include "platform/db/SchemaRunner.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Server.h"
#include "platform/db/Transaction.h"
#include "platform/files/FileContent.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

#include <sqlite3.h>

namespace zant::db {

namespace {

// The file is opened without text translation, so Windows line ends stay in the script;
// splitSqlScript counts only the line feeds, and the line numbers agree either way.
QString readScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("No se pudo leer el script %1: %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

// Prepares and steps whatever the text holds, moving on by the tail SQLite returns, until the
// bytes run out. The pointers run through `utf8`, which must outlive the loop, and lengths are
// bytes, not characters.
void runStatement(sqlite3* native, const ScriptStatement& statement, const QString& scriptPath)
{
    const QByteArray utf8 = statement.sql.toUtf8();
    const char* rest = utf8.constData();
    const char* end = rest + utf8.size();
    while (rest < end) {
        sqlite3_stmt* prepared = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(native, rest, static_cast<int>(end - rest), &prepared, &tail);
        // SQLite returns success with no statement when only blanks or comments are left; there is
        // nothing to step then.
        if (rc == SQLITE_OK && prepared) {
            while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
            }
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        // The message is copied before the finalize, because SQLite may overwrite its text on the
        // next call. Finalizing before the throw keeps a failed statement from leaking.
        const QString message = QString::fromUtf8(sqlite3_errmsg(native));
        sqlite3_finalize(prepared);
        if (rc != SQLITE_OK)
            throw DbError(failureMessage(QStringLiteral("Error en el script %1, línea %2")
                                             .arg(QFileInfo(scriptPath).fileName())
                                             .arg(statement.line),
                                         message, statement.sql));
        if (!tail || tail == rest)
            break;
        rest = tail;
    }
}

// The script's statements on the server, translated. The triggers that keep a full-text table
// in step are left out: on the server that table is a view of its content.
void runOnServer(const QSqlDatabase& db, const QList<ScriptStatement>& statements, const QString& scriptPath)
{
    const QString schema = serverSchema(db);
    QStringList fullText;
    QSqlQuery query(db);
    // The list of full-text tables is filled as the script goes by, so a table must be declared
    // before its triggers in the same script. The trigger test relies on splitSqlScript having
    // trimmed the text and removed leading comments. A trigger that mentions one of those tables
    // anywhere in its text is left out.
    for (const ScriptStatement& statement : statements) {
        if (const QString declared = fullTextTableDeclared(statement.sql); !declared.isEmpty())
            fullText << declared;
        if (statement.sql.startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive)) {
            const bool keepsFullText = std::any_of(fullText.cbegin(), fullText.cend(), [&](const QString& table) {
                return statement.sql.contains(table, Qt::CaseInsensitive);
            });
            if (keepsFullText)
                continue;
        }
        const QString sql = serverSql(statement.sql, schema);
        // The line reported is the script's, while the statement shown is the translated one the
        // server received.
        if (!query.exec(sql))
            throw DbError(failureMessage(QStringLiteral("Error en el script %1, línea %2")
                                             .arg(QFileInfo(scriptPath).fileName())
                                             .arg(statement.line),
                                         query.lastError().databaseText(), sql));
    }
}

} // namespace

// Walks the script in pieces: a quoted text, a comment or a single character. Comments are
// dropped, but their line feeds still count. A doubled quote needs no case of its own: 'it''s' is
// read as two quoted pieces side by side, and both are kept. An unclosed quote or comment runs to
// the end of the script.
QList<ScriptStatement> splitSqlScript(const QString& script)
{
    QList<ScriptStatement> statements;
    QString current;
    int line = 1;
    int startLine = 0;
    // A startLine of 0 means no statement has begun, and blanks are discarded until one does. For
    // "\n\nCREATE TABLE t(a);" the two line feeds bring `line` to 3, and the C then sets startLine
    // to 3.
    auto add = [&](QStringView text) {
        if (startLine == 0) {
            for (const QChar c : text) {
                if (!c.isSpace()) {
                    startLine = line;
                    break;
                }
            }
        }
        if (startLine != 0)
            current += text;
    };
    for (qsizetype i = 0; i < script.size();) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < script.size() ? script.at(i + 1) : QChar();
        qsizetype end = i + 1;
        bool keep = true;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            end = script.indexOf(close, i + 1);
            end = end < 0 ? script.size() : end + 1;
        } else if (c == u'-' && next == u'-') {
            // The line feed stays outside the comment, so it still separates the words before and
            // after it.
            end = script.indexOf(u'\n', i);
            end = end < 0 ? script.size() : end;
            keep = false;
        } else if (c == u'/' && next == u'*') {
            end = script.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? script.size() : end + 2;
            keep = false;
        }
        const QStringView piece = QStringView(script).mid(i, end - i);
        if (keep)
            add(piece);
        // Counted after the piece is added, so that startLine is the line where the piece begins,
        // not where it ends.
        line += static_cast<int>(piece.count(u'\n'));
        i = end;
        // sqlite3_complete knows where a trigger body ends.
        if (c == u';' && startLine != 0 && sqlite3_complete(current.toUtf8().constData())) {
            // A lone ";" starts a statement by itself but has nothing to run, so it is left out.
            if (current.trimmed() != QLatin1String(";"))
                statements.append({current.trimmed(), startLine});
            current.clear();
            startLine = 0;
        }
    }
    // The last statement may lack its semicolon.
    if (startLine != 0 && !current.trimmed().isEmpty())
        statements.append({current.trimmed(), startLine});
    return statements;
}

// The script is read and split before the transaction opens, so an unreadable file fails without
// touching the database. The commit is the last step: an exception leaves through the guard
// without reaching it.
void runSqlScript(const QSqlDatabase& db, const QString& scriptPath)
{
    const QList<ScriptStatement> statements = splitSqlScript(readScript(scriptPath));
    if (isServer(db)) {
        TransactionGuard transaction(db);
        runOnServer(db, statements, scriptPath);
        transaction.commit();
        return;
    }
    // The native handle belongs to the same connection as `db`, so the statements run inside the
    // transaction the guard opens on it.
    sqlite3* native = nativeHandle(db);
    TransactionGuard transaction(db);
    for (const ScriptStatement& statement : statements)
        runStatement(native, statement, scriptPath);
    transaction.commit();
}

namespace {

// The file's schema made afresh on the server, in one transaction: an existing one is replaced
// only when the new one is complete.
void createOnServer(const QString& path, const QStringList& scripts)
{
    const ServerLocation where = serverLocation(path);
    const QString schema = serverIdentifier(where.schema);
    // PostgreSQL does not allow CREATE DATABASE inside a transaction, so this goes first and on
    // its own. If a script fails later, the new database stays and only the schema is rolled back.
    createServerDatabase(where.database);
    const QString name = QStringLiteral("creacion-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        QSqlDatabase db = openConnection(name, buildConnectionRule(path, QString()));
        {
            TransactionGuard transaction(db);
            // The numbering table lives in the zant schema, so dropping the file's schema does not
            // clear it. Without the DELETE, a table whose last key was 40 would start again at 41
            // instead of 1. SET LOCAL lifts the time limit for this transaction only.
            executeScript(db,
                          QStringLiteral("SET LOCAL statement_timeout TO 0; DROP SCHEMA IF EXISTS \"%1\" CASCADE; CREATE SCHEMA \"%1\";"
                                         "DELETE FROM zant.autonumeros WHERE tabla LIKE '%1.%%';")
                              .arg(schema)
                              .toUtf8(),
                          QStringLiteral("No se pudo crear la base de datos %1 en el servidor").arg(path));
            // runSqlScript is not used here because it would open a transaction for each script;
            // all of them must stand or fall with the DROP above.
            for (const QString& script : scripts)
                runOnServer(db, splitSqlScript(readScript(script)), script);
            transaction.commit();
        }
        // Qt wants no handle left on a connection when it is removed. On the failure path,
        // unwinding has already destroyed `db` before the catch block runs.
        db = QSqlDatabase();
        closeConnection(name);
    } catch (...) {
        closeConnection(name);
        throw;
    }
}

} // namespace

void createDatabaseFile(const QString& path, const QStringList& scripts, Placement placement)
{
    if (placement == Placement::Installation && server()) {
        createOnServer(path, scripts);
        return;
    }
    const QString partial = path + QStringLiteral(".nueva");
    // A file left by an interrupted run would be opened with its old tables, and the scripts would
    // run on top of them.
    QFile::remove(partial);
    sqlite3* created = nullptr;
    const int rc = sqlite3_open_v2(partial.toUtf8().constData(), &created,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite can return a handle even when the open fails, so it is closed before the result is
    // looked at.
    sqlite3_close(created);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("No se pudo crear la base de datos %1.").arg(path));

    const QString name = QStringLiteral("creacion-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        // Placement::Workstation keeps this connection on the partial file even when a server is
        // in use; the default placement would go to the server.
        QSqlDatabase db = openConnection(name, buildConnectionRule(partial, QString()), Placement::Workstation);
        for (const QString& script : scripts)
            runSqlScript(db, script);
        // The connection has to be closed before the file is moved: Windows refuses to replace a
        // file that is open.
        db = QSqlDatabase();
        closeConnection(name);
    } catch (...) {
        // Only the partial file is deleted; whatever was at `path` has not been touched yet.
        closeConnection(name);
        QFile::remove(partial);
        throw;
    }
    QString reason;
    if (!files::replaceFile(partial, path, &reason)) {
        QFile::remove(partial);
        throw DbError(QStringLiteral("No se pudo escribir la base de datos %1: %2.").arg(path, reason));
    }
}

} // namespace zant::db
