#pragma once

// The statements of the hot paths (product lookups, stock, counters) stay prepared on their
// connection: preparing a statement costs more than running an indexed lookup.
//
//     db::CachedQuery q = db::execCached(cnn, sql, {{"id", id}});
//     if (q->next()) ...
//
// A prepared copy serves one user at a time: a nested call of the same statement while the first
// is still being read gets a copy of its own. The handle gives its copy back when it goes, reset,
// so that a cached statement never holds a read lock. A connection's cache is emptied when the
// connection is closed or re-pointed; a handle that outlives that keeps a query that no longer
// runs. The cache belongs to the connection, so it is used on the connection's thread only.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace zant::db {

class CachedQuery
{
public:
    struct Entry;

    explicit CachedQuery(std::shared_ptr<Entry> entry);
    CachedQuery(CachedQuery&& other) noexcept;
    CachedQuery& operator=(CachedQuery&& other) noexcept;
    CachedQuery(const CachedQuery&) = delete;
    CachedQuery& operator=(const CachedQuery&) = delete;
    ~CachedQuery();

    QSqlQuery& operator*() const;
    QSqlQuery* operator->() const;

private:
    void giveBack() noexcept;

    std::shared_ptr<Entry> entry_;
};

// A prepared statement from the connection's cache, prepared now when no copy is free. Throws
// DbError as prepare() does.
CachedQuery cached(const QSqlDatabase& db, const QString& sql);

// cached() + run(). Every parameter of the statement must be given (run() refuses one left out,
// which a cached statement would otherwise take from its previous run). Throws DbError.
CachedQuery execCached(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});

// execCached() of a statement the server plans once for all its values (planOnceForAllValues,
// ServerStatement.h): for a read whose best plan does not change with the values, such as the
// rows of a period read in the order of the date's index. The same on SQLite.
CachedQuery execPlannedOnce(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});

// The first column of the first row; an invalid QVariant when there is no row.
QVariant scalarCached(const QSqlDatabase& db, const QString& sql, const QVariantMap& params = {});

// Whether the table has the column, named without regard to case. The table's columns are read
// once per connection and table and forgotten with its statements; a column not found among them
// is looked for once more in the table as the engine declares it now (it may have gained the
// column since). Throws DbError when there is no such table.
bool tableHasColumn(const QSqlDatabase& db, const QString& table, const QString& column);

// Drops the connection's prepared statements and the columns it read (the connection functions
// call it before closing or re-pointing a connection).
void forgetStatements(const QSqlDatabase& db);

} // namespace zant::db
