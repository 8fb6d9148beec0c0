#pragma once

// What a screen of a shop folder asks of the main window without reading it: its tab in the tab
// bar, and the current user's single rights.

class QWidget;

namespace zant::core {

// An MDI screen calls PantallaCreada(this) as the last step of its constructor (its caption set)
// and PantallaDestruida(this) from its destructor. Without a main window (a screen tested on its
// own) they do nothing.
void PantallaCreada(QWidget* pantalla);
void PantallaDestruida(QWidget* pantalla);

// The screen is shown maximised in its sub-window when it first appears.
void PantallaMaximizada(QWidget* pantalla);

// Whether the session's user holds the module (tbl_app_permisos of `cnn`).
bool Activado(int Modulo);

} // namespace zant::core
