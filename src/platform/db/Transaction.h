#pragma once

#include "platform/db/Schemas.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zant::db {

// A database file that a document writes besides its connection's own, and the schema name its
// statements reach it by (companionSchema, annexSchema).
struct Attachment
{
    QString schema;
    QString file;
};

// The file that the connection `other` is pointed at, attached under `schema`.
Attachment attachmentOf(const QString& schema, const QSqlDatabase& other);

// One document written whole or not at all. Construction begins an immediate transaction (the
// write lock is taken at once, so two workstations never read the same counter); commit() makes
// it last; leaving the scope without commit() rolls it back.
//
// A document that writes several files names them: they are attached to the connection before
// the transaction begins and detached after it ends, so that its one commit covers every file
// (in DELETE journal mode SQLite commits attached files atomically: after a crash all of them
// are rolled back, or none). Statements reach them through schema():
//     TransactionGuard documento(cnn, {attachmentOf(companionSchema, cnnCom)});
//     const Schema com = documento.schema(companionSchema);
//     exec(com.connection(), "UPDATE " + com.table("Tbl_App_Compras") + " SET ...");
//
// A guard made while another is active on the same connection joins it: only the outermost one
// commits or rolls back. An inner guard left without commit() spoils the whole transaction, and
// the outer commit() then rolls back and throws DbError. An inner guard may name files too, but
// a transaction cannot attach a file once it has begun: the outermost guard must have attached
// them, or the inner one throws DbError.
class TransactionGuard
{
public:
    explicit TransactionGuard(const QSqlDatabase& db, const QList<Attachment>& attached = {});
    ~TransactionGuard();

    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Throws DbError when the engine refuses the commit (the transaction is then rolled back
    // when the guard goes) or when an inner guard failed.
    void commit();

    // The tables of a file attached to this transaction, on its connection; an empty name gives
    // the connection's own file. Throws DbError when no such file is attached.
    Schema schema(const QString& name) const;

private:
    // The outermost guard's end of the transaction: rolled back unless committed, files detached.
    void end() noexcept;

    QSqlDatabase db_;
    bool outermost_ = false;
    bool committed_ = false;
};

// The connections on which the calling thread holds a write transaction open through a guard,
// in the order they began. While there is one no box may be shown: a box waits for the user,
// and the open transaction would keep its files locked for every other workstation meanwhile.
QStringList openWriteTransactions();

// Whether a document could begin writing on the connection at once (no other connection holds
// its write lock), without waiting; nothing is written.
bool canBeginWriteNow(const QSqlDatabase& db);

} // namespace zant::db
