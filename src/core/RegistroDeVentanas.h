#pragma once

// What each shop folder brings to the main program. A folder's one registration unit
// (products/RegistroProductos.cpp, reports/RegistroReportes.cpp, ...) registers here its window
// classes, dialogs, special actions, single-screen flags, windows created at start-up and the
// steps the core runs on its behalf; the program's main calls the registrars before the main
// window exists. The core never includes a shop folder. An action whose window or handler has no
// registration stays disabled, so nothing half-built can be run.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace zant::report {
class Report;
}

namespace zant::core {

// Creates a new instance of an MDI screen, without a parent: the main window puts it into a
// sub-window. The screen calls MdiChildCreado(this) as the last step of its constructor and
// MdiChildDestruido(this) from its destructor.
using FabricaDePantalla = std::function<QWidget*()>;
// The one instance created at start-up (null while it does not exist).
using DialogoDelSistema = std::function<QDialog*()>;
using AccionEspecial = std::function<void()>;

// A screen with closing rules of its own (work not saved, a sale in progress) also derives from
// this: the main window asks every open screen before it closes, and a screen that refuses has
// shown its own message.
class TConsultaDeCierre
{
public:
    virtual ~TConsultaDeCierre() = default;
    virtual bool PuedeCerrar() = 0;
};

// Window classes, by the class name of the action table. An empty function removes the
// registration.
void RegistrarPantalla(const QString& clase, FabricaDePantalla fabrica);
void RegistrarDialogo(const QString& clase, DialogoDelSistema dialogo);
// Empty when the class is not registered.
FabricaDePantalla PantallaRegistrada(const QString& clase);
DialogoDelSistema DialogoRegistrado(const QString& clase);
// The registered class names, sorted.
QStringList PantallasRegistradas();
QStringList DialogosRegistrados();

// The handler of an action of kind Especial, by the action's name (AcReimpresionVentas, ...).
void RegistrarAccionEspecial(const QString& accion, AccionEspecial ejecutar);
AccionEspecial AccionEspecialRegistrada(const QString& accion);

// An action of kind PantallaUnica keeps one copy of its screen: while the session's flag of that
// name (the system's ConfOpen, FamiliasOpen, ...) is set it brings the open screen forward, else
// it opens one and sets the flag. The screen clears it when it closes
// (core::PantallaUnicaCerrada(bandera)). An empty name removes the registration.
void RegistrarPantallaUnica(const QString& accion, const QString& bandera);
// Empty when the action has no flag.
QString BanderaDePantallaUnica(const QString& accion);

// A window created hidden at start-up, one global instance, in the order of the system's
// start-up table (1 = TFrmLogin, 2 = TFrmMenu, ...; see FormulariosDelSistema).
struct TVentanaPrecreada
{
    int Orden = 0;
    QString Clase;
    // Creates the window, sets its global pointer and returns it. `principal` is the main window,
    // the parent of the windows kept over it.
    std::function<QWidget*(QWidget* principal)> Crear;
    // Clears the global pointer just before the window is freed; may be empty.
    std::function<void()> Olvidar;
    // The main window is its parent and frees it.
    bool HijaDelPrincipal = false;
};

// Replaces the registration of the same class.
void RegistrarVentanaPrecreada(TVentanaPrecreada ventana);
void QuitarVentanaPrecreada(const QString& clase);
// In creation order.
std::vector<TVentanaPrecreada> VentanasPrecreadas();

// The common cases: a window of its own held by the global pointer of the system's name, and a
// window kept over the main window (its child, freed with it).
template <typename Ventana>
void RegistrarVentanaPrecreada(int orden, Ventana*& global)
{
    RegistrarVentanaPrecreada({orden, QString::fromLatin1(Ventana::staticMetaObject.className()),
                               [&global](QWidget*) { return global = new Ventana; },
                               [&global] { global = nullptr; }, false});
}

// A window of its own published through a function instead (setFrmPrevisualizacion).
template <typename Ventana>
void RegistrarVentanaPrecreada(int orden, void (*publicar)(Ventana*))
{
    RegistrarVentanaPrecreada({orden, QString::fromLatin1(Ventana::staticMetaObject.className()),
                               [publicar](QWidget*) {
                                   auto* ventana = new Ventana;
                                   publicar(ventana);
                                   return ventana;
                               },
                               [publicar] { publicar(nullptr); }, false});
}

template <typename Ventana>
void RegistrarVentanaHijaPrecreada(int orden, Ventana*& global)
{
    RegistrarVentanaPrecreada({orden, QString::fromLatin1(Ventana::staticMetaObject.className()),
                               [&global](QWidget* principal) { return global = new Ventana(principal); },
                               {}, true});
}

// Steps of the main window's creation that a folder owns (the daily stock notice), run in the
// order of registration after the cloud notices. A database error is shown and start-up goes on.
void RegistrarPasoDelArranque(const QString& nombre, std::function<void()> paso);
void EjecutarPasosDelArranque();

// Steps run each time the overlay menu opens, before it reads the new notices (the incoming
// documents announced as notices).
void RegistrarPasoAlAbrirMenu(const QString& nombre, std::function<void()> paso);
void EjecutarPasosAlAbrirMenu();

// The accept button of the menu's bar for a notice kind (3 transfer, 4 purchase): accepts the
// document the notice names; false, after its own message, when it was accepted already.
using AutorizacionDeAviso = std::function<bool(int documento)>;
void RegistrarAutorizacionDeAviso(int tipoDeAviso, AutorizacionDeAviso autorizar);
AutorizacionDeAviso AutorizacionDeAvisoRegistrada(int tipoDeAviso);

// The shared preview window, which the reports folder registers for the folders below it: the
// report is prepared into it and the window shown modally. Without a registration nothing is shown.
using Previsualizacion = std::function<void(report::Report& reporte, const QString& impresora)>;
void RegistrarPrevisualizacion(Previsualizacion mostrar);
void MostrarEnPrevisualizacion(report::Report& reporte, const QString& impresora = {});

// The stock notice's "Ver Producto(s)": once the catalogue's action has run, shows the notice's
// products (their Ids separated by commas) in the catalogue just opened.
using VerProductosDeAviso = std::function<void(const QString& ids)>;
void RegistrarVerProductosDeAviso(VerProductosDeAviso ver);
VerProductosDeAviso VerProductosDeAvisoRegistrado();

} // namespace zant::core
