#pragma once

// What a screen of a shop folder asks of the main window without reading it: its tab in the tab
// bar, and the current user's single rights.

class QString;
class QWidget;

namespace zant::core {

// An MDI screen calls PantallaCreada(this) as the last step of its constructor (its caption set)
// and PantallaDestruida(this) from its destructor. Without a main window (a screen tested on its
// own) they do nothing.
void PantallaCreada(QWidget* pantalla);
void PantallaDestruida(QWidget* pantalla);

// The screen is shown maximised in its sub-window when it first appears.
void PantallaMaximizada(QWidget* pantalla);

// A new instance of a registered screen, opened as its action opens one (the client area's
// painting suspended while it is created). Without a main window it is shown on its own. Null
// when the class is not registered.
QWidget* AbrirPantalla(const QString& clase);

// Whether the session's user holds the module (tbl_app_permisos of `cnn`).
bool Activado(int Modulo);

// A screen whose activation reads the user's rights derives from this, so that a change of user
// runs it again on the active screen.
class TActivacionDePantalla
{
public:
    virtual ~TActivacionDePantalla() = default;
    virtual void FormActivate() = 0;
};

// After the session's user changed: the menu's notices are loaded for the new user, the shortcut
// bar is loaded again, the actions take the new user's rights and the active screen runs its
// activation (its errors ignored). Without a main window it does nothing.
void UsuarioCambiado();

} // namespace zant::core
