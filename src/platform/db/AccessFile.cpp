#include "platform/db/AccessFile.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace zant::db {

AccessRow::AccessRow(std::shared_ptr<const QVector<AccessColumn>> columns, QVariantList values)
    : columns_(std::move(columns))
    , values_(std::move(values))
{
}

const QVariant& AccessRow::value(const QString& column) const
{
    for (int i = 0; i < columns_->size(); ++i) {
        if (columns_->at(i).name.compare(column, Qt::CaseInsensitive) == 0)
            return values_.at(i);
    }
    throw DbError(QStringLiteral("La columna %1 no existe en la tabla").arg(column));
}

struct AccessFile::Impl {
};

AccessFile::AccessFile(const QString&, const QString&)
{
    throw DbError(QStringLiteral("El lector de bases de datos Access aún no está disponible"));
}

AccessFile AccessFile::fromConnection(const QString& rule)
{
    return AccessFile(ruleDataSource(rule), ruleProperty(rule, QStringLiteral("Jet OLEDB:Database Password")));
}

AccessFile::AccessFile(AccessFile&&) noexcept = default;
AccessFile& AccessFile::operator=(AccessFile&&) noexcept = default;
AccessFile::~AccessFile() = default;

QString AccessFile::path() const { return {}; }
int AccessFile::jetVersion() const { return 0; }
QStringList AccessFile::tables() const { return {}; }
bool AccessFile::hasTable(const QString&) const { return false; }
QVector<AccessColumn> AccessFile::columns(const QString&) const { return {}; }
QVector<AccessRow> AccessFile::readTable(const QString&, const QString&, const AccessRowFilter&) const { return {}; }

} // namespace zant::db
