#pragma once

#include <functional>

namespace zant::db {

// Runs step until it reports success, at most `tries` times: the first try at once, a pause of
// delayMs only between failed tries (pending events are handled on the user-interface thread
// meanwhile, unless a write transaction is open). True when a try succeeded. Exceptions from
// step are not caught.
bool retry(int tries, int delayMs, const std::function<bool()>& step);

// Runs a document's whole transaction (guard, statements, commit) again while the engine refuses
// it for a moment (DbError::transient(): SQLite's busy or locked file, the server's serialization
// failure, deadlock or lock not available), at most `tries` times with a growing pause; the last
// refusal, and every other error, is thrown. Call it with no transaction open: a retry inside one
// would repeat one step.
void retryTransaction(int tries, int delayMs, const std::function<void()>& document);

} // namespace zant::db
