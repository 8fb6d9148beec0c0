#pragma once

namespace zant::programa {

// Every shop folder's registrar, in the layout's order: its windows, dialogs, special actions,
// single-screen flags, start-up windows and steps. The main program, the gallery and the tests
// call it before the main window exists; a new folder adds its registrar here.
void RegistrarCarpetas();

} // namespace zant::programa
