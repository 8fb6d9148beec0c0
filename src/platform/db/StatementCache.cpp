#include "platform/db/StatementCache.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Reconnect.h"
#include "platform/db/Server.h"
#include "platform/db/ServerStatement.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>

#include <vector>

namespace zant::db {

struct CachedQuery::Entry
{
    QSqlQuery query;
    bool inUse = false;
    bool retired = false; // the connection was closed or re-pointed: never handed out again
};

namespace {

using Entry = CachedQuery::Entry;

// Texts a connection keeps prepared. The hot paths use a few dozen; a caller that caches texts
// it builds anew each time must not make the cache grow without end.
constexpr qsizetype maxTexts = 256;

const QString cacheObjectName = QStringLiteral("zant::db::StatementCache");

// Lives as a child of the connection's driver, so it goes with the connection and belongs to
// the connection's thread.
class StatementCache : public QObject
{
public:
    explicit StatementCache(QSqlDriver* driver)
        : QObject(driver)
    {
        setObjectName(cacheObjectName);
    }

    ~StatementCache() override
    {
        for (const auto& copies : std::as_const(byText))
            for (const auto& entry : copies)
                entry->retired = true;
    }

    std::shared_ptr<Entry> take(const QSqlDatabase& db, const QString& sql)
    {
        auto found = byText.find(sql);
        if (found != byText.end()) {
            for (const auto& entry : *found) {
                if (!entry->inUse) {
                    entry->inUse = true;
                    return entry;
                }
            }
        } else if (byText.size() >= maxTexts) {
            dropUnused();
        }
        auto entry = std::make_shared<Entry>();
        entry->query = prepare(db, sql);
        entry->inUse = true;
        byText[sql].push_back(entry);
        return entry;
    }

    // The table's columns (in lower case) as the engine declares them now, kept for the next call.
    const QSet<QString>& readColumns(const QSqlDatabase& db, const QString& table)
    {
        // The server keeps plain names in lower case.
        const QSqlRecord record = db.record(isServer(db) ? table.toLower() : table);
        if (record.isEmpty())
            throw DbError(QStringLiteral("No existe la tabla %1.").arg(table));
        QSet<QString>& columns = columnsByTable[table.toLower()];
        columns.clear();
        for (int i = 0; i < record.count(); ++i)
            columns.insert(record.fieldName(i).toLower());
        return columns;
    }

    bool hasColumn(const QSqlDatabase& db, const QString& table, const QString& column)
    {
        const QString folded = column.toLower();
        const auto found = columnsByTable.constFind(table.toLower());
        if (found != columnsByTable.cend() && found->contains(folded))
            return true;
        return readColumns(db, table).contains(folded);
    }

private:
    void dropUnused()
    {
        for (auto it = byText.begin(); it != byText.end();) {
            std::erase_if(*it, [](const std::shared_ptr<Entry>& entry) {
                if (entry->inUse)
                    return false;
                entry->retired = true;
                return true;
            });
            it = it->empty() ? byText.erase(it) : std::next(it);
        }
    }

    QHash<QString, std::vector<std::shared_ptr<Entry>>> byText;
    QHash<QString, QSet<QString>> columnsByTable; // by the table's name in lower case
};

StatementCache* cacheOf(const QSqlDatabase& db, bool create)
{
    QSqlDriver* driver = db.driver();
    if (!driver)
        return nullptr;
    auto* cache = static_cast<StatementCache*>(
        driver->findChild<QObject*>(cacheObjectName, Qt::FindDirectChildrenOnly));
    if (!cache && create)
        cache = new StatementCache(driver);
    return cache;
}

StatementCache& openCacheOf(const QSqlDatabase& db, bool mustBeOpen = false)
{
    StatementCache* cache = cacheOf(db, true);
    if (!cache || (mustBeOpen && !db.isOpen()))
        throw DbError(QStringLiteral("La conexión %1 no está abierta.").arg(db.connectionName()));
    return *cache;
}

} // namespace

CachedQuery::CachedQuery(std::shared_ptr<Entry> entry)
    : entry_(std::move(entry))
{
}

CachedQuery::CachedQuery(CachedQuery&& other) noexcept
    : entry_(std::move(other.entry_))
{
}

CachedQuery& CachedQuery::operator=(CachedQuery&& other) noexcept
{
    if (this != &other) {
        giveBack();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

CachedQuery::~CachedQuery()
{
    giveBack();
}

void CachedQuery::giveBack() noexcept
{
    if (!entry_)
        return;
    if (!entry_->retired) {
        // Reset: a statement left in the middle of its rows would hold a read lock on the file.
        entry_->query.finish();
        entry_->inUse = false;
    }
    entry_.reset();
}

QSqlQuery& CachedQuery::operator*() const
{
    return entry_->query;
}

QSqlQuery* CachedQuery::operator->() const
{
    return &entry_->query;
}

CachedQuery cached(const QSqlDatabase& db, const QString& sql)
{
    return CachedQuery(openCacheOf(db).take(db, sql));
}

namespace {

CachedQuery runCached(const QSqlDatabase& db, const QString& sql, const QVariantMap& params, bool planOnce)
{
    return readReopening(db, sql, [&] {
        CachedQuery query = cached(db, sql);
        if (planOnce)
            planOnceForAllValues(*query);
        run(*query, params);
        return query;
    });
}

} // namespace

CachedQuery execCached(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    return runCached(db, sql, params, false);
}

CachedQuery execPlannedOnce(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    return runCached(db, sql, params, true);
}

QVariant scalarCached(const QSqlDatabase& db, const QString& sql, const QVariantMap& params)
{
    CachedQuery query = execCached(db, sql, params);
    return query->next() ? query->value(0) : QVariant();
}

bool tableHasColumn(const QSqlDatabase& db, const QString& table, const QString& column)
{
    return openCacheOf(db, true).hasColumn(db, table, column);
}

void forgetStatements(const QSqlDatabase& db)
{
    delete cacheOf(db, false);
}

} // namespace zant::db
