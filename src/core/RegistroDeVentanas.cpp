/*
 * Holds the functions, flags and windows that other parts of the program register by name or
 * number, so the core can find and run them without knowing who supplied them. Each register is a
 * static inside an accessor function, and the public functions add to it, look up in it or run it.
 * Lookups hand out copies, and an unknown key gives an empty function or text that the caller has
 * to test. Registration must come before the lookup or run that needs it.
 */
#include "core/RegistroDeVentanas.h"

#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"

#include <QHash>

#include <algorithm>

namespace zant::core {

namespace {

// A static inside a function is built on first use, so a registration works however early it
// comes; the same holds for the other accessors.
QHash<QString, FabricaDePantalla>& pantallas()
{
    static QHash<QString, FabricaDePantalla> porClase;
    return porClase;
}

QHash<QString, DialogoDelSistema>& dialogos()
{
    static QHash<QString, DialogoDelSistema> porClase;
    return porClase;
}

QHash<QString, AccionEspecial>& especiales()
{
    static QHash<QString, AccionEspecial> porAccion;
    return porAccion;
}

// Registering a key again replaces its function, and an empty function removes the key, so a
// stored function is never empty. The key type is a parameter because notices are registered by
// number.
template <typename Clave, typename Funcion>
void registrar(QHash<Clave, Funcion>& registro, const Clave& clave, Funcion funcion)
{
    if (funcion)
        registro.insert(clave, std::move(funcion));
    else
        registro.remove(clave);
}

// A hash has no fixed order; sorting gives the same list each time.
template <typename Funcion>
QStringList nombres(const QHash<QString, Funcion>& registro)
{
    QStringList lista = registro.keys();
    lista.sort();
    return lista;
}

QHash<QString, QString>& banderas()
{
    static QHash<QString, QString> porAccion;
    return porAccion;
}

std::vector<TVentanaPrecreada>& precreadas()
{
    static std::vector<TVentanaPrecreada> ventanas;
    return ventanas;
}

// A step keeps the place of its first registration; registering the name again replaces it.
struct Paso
{
    QString nombre;
    std::function<void()> ejecutar;
};

// With steps A and B, registering A again keeps A first with its new function. Removing A and then
// registering it puts it after B.
void registrarPaso(std::vector<Paso>& pasos, const QString& nombre, std::function<void()> ejecutar)
{
    auto it = std::find_if(pasos.begin(), pasos.end(), [&](const Paso& p) { return p.nombre == nombre; });
    if (!ejecutar) {
        if (it != pasos.end())
            pasos.erase(it);
    } else if (it != pasos.end()) {
        it->ejecutar = std::move(ejecutar);
    } else {
        pasos.push_back({nombre, std::move(ejecutar)});
    }
}

std::vector<Paso>& pasosDelArranque()
{
    static std::vector<Paso> pasos;
    return pasos;
}

std::vector<Paso>& pasosAlAbrirMenu()
{
    static std::vector<Paso> pasos;
    return pasos;
}

QHash<int, AutorizacionDeAviso>& autorizaciones()
{
    static QHash<int, AutorizacionDeAviso> porTipo;
    return porTipo;
}

VerProductosDeAviso& verProductos()
{
    static VerProductosDeAviso ver;
    return ver;
}

} // namespace

void RegistrarPantalla(const QString& clase, FabricaDePantalla fabrica)
{
    registrar(pantallas(), clase, std::move(fabrica));
}

void RegistrarDialogo(const QString& clase, DialogoDelSistema dialogo)
{
    registrar(dialogos(), clase, std::move(dialogo));
}

FabricaDePantalla PantallaRegistrada(const QString& clase)
{
    return pantallas().value(clase);
}

DialogoDelSistema DialogoRegistrado(const QString& clase)
{
    return dialogos().value(clase);
}

QStringList PantallasRegistradas()
{
    return nombres(pantallas());
}

QStringList DialogosRegistrados()
{
    return nombres(dialogos());
}

void RegistrarAccionEspecial(const QString& accion, AccionEspecial ejecutar)
{
    registrar(especiales(), accion, std::move(ejecutar));
}

AccionEspecial AccionEspecialRegistrada(const QString& accion)
{
    return especiales().value(accion);
}

void RegistrarPantallaUnica(const QString& accion, const QString& bandera)
{
    if (bandera.isEmpty())
        banderas().remove(accion);
    else
        banderas().insert(accion, bandera);
}

QString BanderaDePantallaUnica(const QString& accion)
{
    return banderas().value(accion);
}

// Keeps one entry per class and the list sorted by Orden. The old entry is removed first, so a
// window registered again with another Orden moves to its new place.
void RegistrarVentanaPrecreada(TVentanaPrecreada ventana)
{
    QuitarVentanaPrecreada(ventana.Clase);
    auto& ventanas = precreadas();
    // Equal places keep the order of registration.
    const auto despues = std::upper_bound(ventanas.begin(), ventanas.end(), ventana.Orden,
                                          [](int orden, const TVentanaPrecreada& v) { return orden < v.Orden; });
    // With places 1, 2, 2, 5, a new 2 goes in before the 5. The search relies on the list being
    // sorted, which inserting only here maintains.
    ventanas.insert(despues, std::move(ventana));
}

void QuitarVentanaPrecreada(const QString& clase)
{
    auto& ventanas = precreadas();
    ventanas.erase(std::remove_if(ventanas.begin(), ventanas.end(),
                                  [&](const TVentanaPrecreada& v) { return v.Clase == clase; }),
                   ventanas.end());
}

std::vector<TVentanaPrecreada> VentanasPrecreadas()
{
    return precreadas();
}

void RegistrarPasoDelArranque(const QString& nombre, std::function<void()> paso)
{
    registrarPaso(pasosDelArranque(), nombre, std::move(paso));
}

// Shows a database error and goes on with the next step; any other exception leaves the loop and
// the remaining steps do not run.
void EjecutarPasosDelArranque()
{
    // Runs over a copy, so a step may register or remove steps without upsetting the loop; the
    // change counts from the next run.
    for (const auto& paso : std::vector<Paso>(pasosDelArranque())) {
        try {
            paso.ejecutar();
        } catch (const db::DbError& e) {
            ui::ShowMessage(e.message());
        }
    }
}

void RegistrarPasoAlAbrirMenu(const QString& nombre, std::function<void()> paso)
{
    registrarPaso(pasosAlAbrirMenu(), nombre, std::move(paso));
}

// Unlike the start-up steps, nothing is caught here: an exception from one step skips the rest and
// reaches the caller.
void EjecutarPasosAlAbrirMenu()
{
    for (const auto& paso : std::vector<Paso>(pasosAlAbrirMenu()))
        paso.ejecutar();
}

void RegistrarAutorizacionDeAviso(int tipoDeAviso, AutorizacionDeAviso autorizar)
{
    registrar(autorizaciones(), tipoDeAviso, std::move(autorizar));
}

AutorizacionDeAviso AutorizacionDeAvisoRegistrada(int tipoDeAviso)
{
    return autorizaciones().value(tipoDeAviso);
}

namespace {

Previsualizacion& previsualizacion()
{
    static Previsualizacion registrada;
    return registrada;
}

} // namespace

// There is one preview at a time: a later registration replaces it, and an empty function takes it
// away.
void RegistrarPrevisualizacion(Previsualizacion mostrar)
{
    previsualizacion() = std::move(mostrar);
}

void MostrarEnPrevisualizacion(report::Report& reporte, const QString& impresora)
{
    // Calling an empty function would throw, so without a registration the report is simply not
    // shown.
    if (previsualizacion())
        previsualizacion()(reporte, impresora);
}

void RegistrarVerProductosDeAviso(VerProductosDeAviso ver)
{
    verProductos() = std::move(ver);
}

// Empty until something is registered, so the caller tests it before the call.
VerProductosDeAviso VerProductosDeAvisoRegistrado()
{
    return verProductos();
}

} // namespace zant::core
