#pragma once

namespace zant::test {

// Every shop folder's registrar, as the program's main calls them, for tests that run the main
// program's start-up or need a folder's windows and steps.
void RegistrarCarpetas();

} // namespace zant::test
