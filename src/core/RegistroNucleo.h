#pragma once

namespace zant::core {

// The core's own dialogs and windows created at start-up. The main window calls it when it is
// created, so that every main window, the program's and a test's, finds them.
void RegistrarNucleo();

} // namespace zant::core
