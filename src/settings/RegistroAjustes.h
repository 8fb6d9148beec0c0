/*
 * Declares the single call that registers the settings windows.
 */
#pragma once

namespace zant::settings {
void RegistrarAjustes();
}
