#include "platform/report/ReportDataset.h"

#include "platform/report/ReportError.h"

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

#include <QSqlRecord>

namespace zant::report {

namespace {

constexpr int DatasetRowsPerBlock = 1024;

QVariant cell(const QList<QVariantList>& rows, int row, int field)
{
    if (row < 0 || row >= rows.size() || field < 0 || field >= rows[row].size()) return {};
    return rows[row][field];
}

} // namespace

int ReportDataset::fieldIndex(const QString& name) const
{
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

MemoryDataset::MemoryDataset(QStringList fields, QList<QVariantList> rows)
    : fields_(std::move(fields)), rows_(std::move(rows))
{
}

QVariant MemoryDataset::value(int row, int field) const
{
    return cell(rows_, row, field);
}

SqlDataset::SqlDataset(QString connectionName, QString statement, QVariantMap parameters)
    : connectionName_(std::move(connectionName)), statement_(std::move(statement)),
      parameters_(std::move(parameters))
{
}

void SqlDataset::setStatement(const QString& statement, const QVariantMap& parameters)
{
    close();
    statement_ = statement;
    parameters_ = parameters;
}

void SqlDataset::declareFieldsOf(const QString& statement)
{
    const QSqlDatabase connection = QSqlDatabase::database(connectionName_, false);
    declareFields(db::selectedColumnNames(statement, [&](const QString& table) {
        try {
            // The name comes from the screen's own statement, never from what a user typed.
            QSqlQuery query = db::exec(connection, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
            return db::columnNames(connection, QStringLiteral("SELECT * FROM %1").arg(table), query);
        } catch (const db::DbError&) {
            return QStringList{}; // no connection yet: the star's columns come with the run
        }
    }));
}

void SqlDataset::close()
{
    open_ = false;
    fields_.clear();
    blocks_ = {};
    columns_ = 0;
    rows_ = 0;
}

void SqlDataset::open()
{
    close();
    QSqlQuery query;
    try {
        query = db::exec(QSqlDatabase::database(connectionName_, false), statement_, parameters_);
    } catch (const db::DbError& e) {
        throw ReportError(e.message());
    }
    fields_ = db::columnNames(QSqlDatabase::database(connectionName_, false), statement_, query);
    columns_ = int(query.record().count());
    while (query.next()) {
        if (rows_ % DatasetRowsPerBlock == 0) {
            // The first block grows with the rows, so that a small result takes little room; the
            // later ones are taken whole.
            blocks_.emplace_back();
            if (rows_ > 0) blocks_.back().reserve(std::size_t(DatasetRowsPerBlock) * std::size_t(columns_));
        }
        std::vector<QVariant>& block = blocks_.back();
        for (int i = 0; i < columns_; ++i) {
            QVariant value = query.value(i);
            // An empty value is empty on both engines: the drivers hand a typed null that would
            // print as 0.
            if (value.isNull()) value = QVariant();
            block.push_back(std::move(value));
        }
        ++rows_;
    }
    open_ = true;
}

QVariant SqlDataset::value(int row, int field) const
{
    if (row < 0 || row >= rows_ || field < 0 || field >= columns_) return {};
    return blocks_[std::size_t(row / DatasetRowsPerBlock)][std::size_t(row % DatasetRowsPerBlock) * std::size_t(columns_) + std::size_t(field)];
}

} // namespace zant::report
