#pragma once

#include <QSqlDatabase>

namespace zant::db {

// Statements that must all see one state of the database while other workstations write (the
// several statements of one report). On the files a deferred transaction: its first read takes
// the shared lock and holds it to the end, so no other commit lands in between; on the server a
// repeatable-read, read-only transaction. Nothing is written through it; it ends when it goes.
// Made while a transaction is already open on the connection, it reads in that one.
class ReadTransaction
{
public:
    explicit ReadTransaction(const QSqlDatabase& db);
    ~ReadTransaction();

    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    QSqlDatabase db_;
    bool own_ = false;
};

} // namespace zant::db
