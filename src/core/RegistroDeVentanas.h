#pragma once

// The windows the main window's actions open, by class name. A screen or dialog unit registers
// its class in RegistrarVentanasDelSistema(); an action whose class has no registration stays
// disabled, so nothing half-built can be run.

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace zant::core {

// Creates a new instance of an MDI screen, without a parent: the main window puts it into a
// sub-window. The screen calls MdiChildCreado(this) as the last step of its constructor and
// MdiChildDestruido(this) from its destructor.
using FabricaDePantalla = std::function<QWidget*()>;
// The one instance created at start-up (null while it does not exist).
using DialogoDelSistema = std::function<QDialog*()>;

// A screen with closing rules of its own (work not saved, a sale in progress) also derives from
// this: the main window asks every open screen before it closes, and a screen that refuses has
// shown its own message.
class TConsultaDeCierre
{
public:
    virtual ~TConsultaDeCierre() = default;
    virtual bool PuedeCerrar() = 0;
};

// An empty function removes the registration.
void RegistrarPantalla(const QString& clase, FabricaDePantalla fabrica);
void RegistrarDialogo(const QString& clase, DialogoDelSistema dialogo);

// Empty when the class is not registered.
FabricaDePantalla PantallaRegistrada(const QString& clase);
DialogoDelSistema DialogoRegistrado(const QString& clase);

// The registered classes, sorted by name (the screen gallery shows each one).
QStringList PantallasRegistradas();
QStringList DialogosRegistrados();

// The registrations of every screen and dialog class that exists; the main window calls it
// once when it is created.
void RegistrarVentanasDelSistema();

} // namespace zant::core
