#pragma once

// What a screen asks of the main window's desktop, without knowing the main window: its tab in the
// tab bar, opening another screen, its own activation and the actions that follow the user's
// rights (a right itself is asked of core/Modulos.h). The main window installs itself as the
// desktop for its lifetime; with none installed (a test of one screen) the tab calls do nothing
// and a screen opens as a window of its own.

#include <QString>

#include <functional>

class QWidget;

namespace zant::core {

class TEscritorio
{
public:
    virtual ~TEscritorio() = default;
    virtual void MdiChildCreado(QWidget* pantalla) = 0;
    virtual void MdiChildDestruido(QWidget* pantalla) = 0;
    // A new instance of the registered class, shown; null when the class is not registered.
    virtual QWidget* AbrirPantallaDeClase(const QString& clase) = 0;
    // The open instance brought forward while the session's flag is set, else a new one (the
    // flag is set then). Null when the class is not registered.
    virtual QWidget* AbrirPantallaUnica(const QString& clase, const QString& bandera) = 0;
    // The session's user changed: the desktop takes the new user's rights.
    virtual void UsuarioCambiado() = 0;
    // The actions take the session user's rights as the permissions table holds them now.
    virtual void AplicarPermisos() = 0;
    // Shows or hides the on-screen numeric keypad.
    virtual void MostrarTeclado(bool visible) = 0;
    // One of the main window's actions, by its name (AcFamiliasyCategorias, ...), as its menu
    // runs it; and whether it may run now (the user's rights, its window there).
    virtual void EjecutarAccionDelMenu(const QString& /*accion*/) {}
    virtual bool AccionDelMenuDisponible(const QString& /*accion*/) const { return false; }
};

void InstalarEscritorio(TEscritorio* escritorio);
// Only the installed one is removed.
void QuitarEscritorio(TEscritorio* escritorio);

// Every MDI screen calls the first as the last step of its constructor (its caption set) and the
// second from its destructor.
void MdiChildCreado(QWidget* pantalla);
void MdiChildDestruido(QWidget* pantalla);

// The screen is shown maximised in its sub-window when it first appears.
void PantallaMaximizada(QWidget* pantalla);

QWidget* AbrirPantallaDeClase(const QString& clase);
QWidget* AbrirPantallaUnica(const QString& clase, const QString& bandera);

// Runs `activacion` each time the screen becomes the active one: as an MDI child when its
// sub-window is activated, as a window of its own when the window is, and on the active screen
// after a change of user (core::UsuarioCambiado), so that it reads the new user's rights. Call it
// from the constructor.
void AlActivarPantalla(QWidget* pantalla, std::function<void()> activacion);
// Runs the activation the screen gave AlActivarPantalla; false when it gave none.
bool ActivarPantalla(QWidget* pantalla);

// The main window's on-screen numeric keypad (the tool panel "Herramientas"), shown while a box
// that takes amounts has the focus on a touch counter. Without a desktop it does nothing.
void MostrarTeclado(bool visible);

// A screen that carries one of the main window's actions runs it through these; without a
// desktop the action is not available.
void EjecutarAccionDelMenu(const QString& accion);
bool AccionDelMenuDisponible(const QString& accion);

// After the session's user changed: the menu's notices are loaded for the new user, the shortcut
// bar is loaded again, the actions take the new user's rights and the active screen runs its
// activation. Without a desktop it does nothing.
void UsuarioCambiado();

// After a right of a user changed: the main window's actions follow the session user's rights.
// Without a desktop it does nothing.
void AplicarPermisos();

} // namespace zant::core
