#pragma once

#include "platform/db/Server.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zant::db {

struct ScriptStatement
{
    QString sql;
    int line = 0; // line of the script where the statement starts, from 1
};

// The statements of a .sql script: ';' ends one outside quotes and comments, except inside a
// CREATE TRIGGER body, which runs to its END;.
QList<ScriptStatement> splitSqlScript(const QString& script);

// Runs a script's statements in one transaction. A failing statement rolls all of them back and
// throws DbError with the engine's message, the script's name and line, and the statement.
void runSqlScript(const QSqlDatabase& db, const QString& scriptPath);

// A fresh database file made from the scripts, in order. An existing file is replaced only once
// the new one is complete. On the database server (Server.h) the file's schema is made afresh,
// its database first when there is none. Throws DbError.
void createDatabaseFile(const QString& path, const QStringList& scripts,
                        Placement placement = Placement::Installation);

} // namespace zant::db
