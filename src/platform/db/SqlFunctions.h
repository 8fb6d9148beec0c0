#pragma once

struct sqlite3;

namespace zant::db {

// Registers on one SQLite connection the functions every statement may use, with the meaning the
// original engine gave them: now(), dateadd, datediff, datepart (Access interval names), format,
// left, right, and upper/lower that fold every letter, not only ASCII. NULL in gives NULL out.
void registerFunctions(sqlite3* db);

} // namespace zant::db
