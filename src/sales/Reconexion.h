#pragma once

// Reconnecting the sale's databases after a lost connection: the bounded attempts of every
// connection (db::reopenWithRetries), each opening the main connection and then the companion
// one; after failed attempt n the caller's pause runs with n (the screen waits n seconds, painting).

#include "platform/db/Reconnect.h"

#include <functional>

namespace zant::sales {

inline constexpr int IntentosDeReconexion = db::ReopenTries;

// True at the first attempt in which both connections open again. `pausa` also follows the last
// failed attempt.
bool ReconectarBases(const std::function<void(int intento)>& pausa);

} // namespace zant::sales
