#pragma once

// How the work-order finder hands the chosen order to the window that opened it. The sales screen
// lies in a folder above this one, so each caller kind is a hand-off that the caller's folder
// registers from its registration unit (the order window its kind 1, sales/RegistroVentas.cpp
// kinds 2 and 3); an opener calls BuscarOrdenDeTrabajo with its kind and itself.
//
//     customers::RegistrarEntregaDeOrden<TFrmVentas>(customers::VentanaCobrarOrden,
//         [](TFrmVentas& ventas, int orden) { ventas.CargarOrdenDeTrasbajo(orden); });
//     customers::BuscarOrdenDeTrabajo(customers::VentanaCobrarOrden, this);

#include <QWidget>

#include <functional>
#include <utility>

namespace zant::customers {

// The caller kinds (`ventana` of the finder).
enum TVentanaBuscarOrden : int {
    VentanaOrdenesTrabajo = 1, // the order window's "&Abrir": shows the order
    VentanaAsignarOrden = 2,   // the sales screen's lines go to an open order
    VentanaCobrarOrden = 3,    // the sales screen charges a finished, unpaid order
};

// Runs for the chosen order once the finder allowed it for the kind (kind 2 an order not
// "Terminada", kind 3 one "Terminada" and unpaid); the finder then closes.
using TEntregaDeOrden = std::function<void(QWidget* abridor, int orden)>;

// One hand-off per kind; registering again replaces it, an empty function removes it.
void RegistrarEntregaDeOrden(int ventana, TEntregaDeOrden entrega);
TEntregaDeOrden EntregaDeOrdenRegistrada(int ventana);

// The typed form: runs only when the opener is an `Abridor`.
template <typename Abridor>
void RegistrarEntregaDeOrden(int ventana, std::function<void(Abridor&, int)> entrega)
{
    RegistrarEntregaDeOrden(ventana, [entrega = std::move(entrega)](QWidget* abridor, int orden) {
        if (auto* tipado = qobject_cast<Abridor*>(abridor))
            entrega(*tipado, orden);
    });
}

// Shows the finder modally for the kind and the opener; returns when it closes.
void BuscarOrdenDeTrabajo(int ventana, QWidget* abridor);

} // namespace zant::customers
