/*
 * Joins schema and table with a dot, neither checked nor quoted.
 */
#include "platform/db/Schemas.h"

namespace zant::db {

QString qualifiedName(const QString& schema, const QString& table)
{
    return schema.isEmpty() ? table : schema + u'.' + table;
}

} // namespace zant::db
