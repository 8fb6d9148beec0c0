#pragma once

#include <QSqlDatabase>

namespace zant::db {

// Makes on a server database what every statement may use there, in the schema `zant` (which
// every connection searches before the server's own functions): the case-blind text type and
// collation, the AutoNumber counters, and the functions the SQLite connections register, with
// the same names and meaning: now(), dateadd, datediff, datepart (Access interval names),
// format for the date and number patterns, and the full-text match. Safe to run again.
void installServerFunctions(const QSqlDatabase& db);

} // namespace zant::db
