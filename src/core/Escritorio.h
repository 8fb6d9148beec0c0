#pragma once

// What a screen asks of the main window's desktop, without knowing the main window: its tab in the
// tab bar, opening another screen, its own activation and the user's rights. The main window
// installs itself as the desktop for its lifetime; with none installed (a test of one screen) the
// tab calls do nothing and a screen opens as a window of its own.

#include "core/Pestanas.h" // Activado: the user's single rights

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
};

void InstalarEscritorio(TEscritorio* escritorio);
// Only the installed one is removed.
void QuitarEscritorio(TEscritorio* escritorio);

// Every MDI screen calls the first as the last step of its constructor and the second from its
// destructor.
void MdiChildCreado(QWidget* pantalla);
void MdiChildDestruido(QWidget* pantalla);

QWidget* AbrirPantallaDeClase(const QString& clase);
QWidget* AbrirPantallaUnica(const QString& clase, const QString& bandera);

// Runs `activacion` each time the screen becomes the active one: as an MDI child when its
// sub-window is activated, as a window of its own when the window is. Call it from the constructor.
void AlActivarPantalla(QWidget* pantalla, std::function<void()> activacion);


} // namespace zant::core
