#pragma once

#include <QSqlDatabase>

namespace zant::db {

// One document written whole or not at all. Construction begins an immediate transaction (the
// write lock is taken at once, so two workstations never read the same counter); commit() makes
// it last; leaving the scope without commit() rolls it back.
//
// A guard made while another is active on the same connection joins it: only the outermost one
// commits or rolls back. An inner guard left without commit() spoils the whole transaction, and
// the outer commit() then rolls back and throws DbError.
class TransactionGuard
{
public:
    explicit TransactionGuard(const QSqlDatabase& db);
    ~TransactionGuard();

    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Throws DbError when the engine refuses the commit (the transaction is then rolled back
    // when the guard goes) or when an inner guard failed.
    void commit();

private:
    QSqlDatabase db_;
    bool outermost_ = false;
    bool committed_ = false;
};

} // namespace zant::db
