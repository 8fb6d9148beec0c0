#pragma once

// Extension points of a screen: the side-menu actions and hand-offs a lower screen offers to the
// folders above it, by the screen's class and the action's name. The lower screen publishes the
// point (its button stays disabled while nothing is attached) and runs it with itself; an upper
// folder attaches to it from its own registration unit, through the small interface the lower
// folder publishes for its open document (sales/VentaAbierta.h, customers/ClienteAbierto.h),
// never through the screen's header:
//
//     // credit/RegistroCredito.cpp
//     core::RegistrarAccionDePantalla<sales::IVentaAbierta>(
//         sales::PantallaVentas, sales::AccionDescuentos,
//         [](sales::IVentaAbierta& venta) { ... });
//
//     // the sales screen's "Descuentos"
//     core::EjecutarAccionDePantalla(*this, sales::AccionDescuentos);

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

namespace zant::core {

// `pantalla` is the screen that runs the point: itself.
using AccionDePantalla = std::function<void(QWidget& pantalla)>;

// One handler per class and action; registering again replaces it, an empty function removes it.
void RegistrarAccionDePantalla(const QString& clase, const QString& accion,
                               AccionDePantalla ejecutar);
// Empty when nothing is attached.
AccionDePantalla AccionDePantallaRegistrada(const QString& clase, const QString& accion);
bool HayAccionDePantalla(const QString& clase, const QString& accion);
// Runs the point attached for the screen's own class; false when nothing is attached.
bool EjecutarAccionDePantalla(QWidget& pantalla, const QString& accion);

// The typed form: the handler runs with the screen's published interface; a screen that does not
// offer it runs nothing.
template <typename Interfaz>
void RegistrarAccionDePantalla(const QString& clase, const QString& accion,
                               std::function<void(Interfaz&)> ejecutar)
{
    if (!ejecutar) {
        RegistrarAccionDePantalla(clase, accion, AccionDePantalla{});
        return;
    }
    RegistrarAccionDePantalla(clase, accion, [ejecutar = std::move(ejecutar)](QWidget& pantalla) {
        if (auto* interfaz = dynamic_cast<Interfaz*>(&pantalla))
            ejecutar(*interfaz);
    });
}

} // namespace zant::core
