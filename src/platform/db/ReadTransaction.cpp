/*
 * Opens a transaction in the constructor and rolls it back in the destructor; when the connection
 * already has one, own_ stays false and that transaction is left untouched.
 */
#include "platform/db/ReadTransaction.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Server.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

#include <sqlite3.h>

namespace zant::db {

ReadTransaction::ReadTransaction(const QSqlDatabase& db) : db_(db)
{
    if (!db_.isOpen())
        throw DbError(QStringLiteral("La conexión %1 no está abierta.").arg(db_.connectionName()));
    if (openWriteTransactions().contains(db_.connectionName()))
        return;
    if (isServer(db_)) {
        executeScript(db_, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY",
                      QStringLiteral("La lectura de la base de datos %1 no pudo comenzar").arg(db_.connectionName()));
    } else {
        // Zero means autocommit is off, so a transaction is open, and SQLite refuses a BEGIN
        // inside another.
        if (sqlite3_get_autocommit(nativeHandle(db_)) == 0)
            return; // a transaction of someone else's on the connection
        executeScript(db_, "BEGIN DEFERRED",
                      QStringLiteral("La lectura de la base de datos %1 no pudo comenzar").arg(db_.connectionName()));
    }
    own_ = true;
}

ReadTransaction::~ReadTransaction()
{
    // exec reports a failure through its result, so a lost connection does not throw out of the
    // destructor.
    if (own_)
        QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
}

} // namespace zant::db
