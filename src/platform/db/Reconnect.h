#pragma once

// Opening connections again after the link to their database was lost (the server restarted or
// ended the session, the network dropped, a file connection closed). The same bounded attempts
// serve a document's save and a plain read.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace zant::db {

inline constexpr int ReopenTries = 6;

// What runs after failed attempt n: the application's pause (n seconds by default, the
// user-interface thread painting but taking no input).
using ReopenPause = std::function<void(int attempt)>;

// Opens every named connection again (reopen(), Connection.h), at most ReopenTries attempts; after
// failed attempt n, `pause(n)` runs (none given: the default pause). True at the first attempt in
// which all of them opened.
bool reopenWithRetries(const QStringList& names, const ReopenPause& pause = {});

// The pause of the attempts that are given none: n seconds, events handled (no user input) when
// on the user-interface thread and no write transaction is open; or the one set here (an empty
// one brings that back).
void defaultReopenPause(int attempt);
void setDefaultReopenPause(ReopenPause pause);

// Runs `read` (a statement that changes nothing) and, when it fails because the connection was
// lost and no write transaction is open on it, opens the connection again with the bounded
// attempts and runs it once more. Anything else fails as it came.
template <typename Read> auto readReopening(const QSqlDatabase& db, const QString& sql, Read&& read);

// Whether a failed statement may be run once more after opening `db` again: it only reads, the
// connection is lost, no write transaction is open on it, and it opened again.
bool reopenedForRead(const QSqlDatabase& db, const QString& sql);

template <typename Read> auto readReopening(const QSqlDatabase& db, const QString& sql, Read&& read)
{
    try {
        return read();
    } catch (...) {
        if (!reopenedForRead(db, sql))
            throw;
    }
    return read();
}

} // namespace zant::db
