#pragma once

#include <functional>

namespace zant::db {

// Runs step until it reports success, at most `tries` times: the first try at once, a pause of
// delayMs only between failed tries (pending events are handled on the user-interface thread
// meanwhile, unless a write transaction is open). True when a try succeeded. Exceptions from
// step are not caught.
bool retry(int tries, int delayMs, const std::function<bool()>& step);

} // namespace zant::db
