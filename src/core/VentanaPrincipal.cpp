/*
 * Holds one pointer, not owned, for the whole process; installing overwrites it, and removal by a
 * window already replaced changes nothing.
 */
#include "core/VentanaPrincipal.h"

namespace zant::core {

namespace {
TVentanaPrincipal* ventanaPrincipal = nullptr;
}

void InstalarVentanaPrincipal(TVentanaPrincipal* ventana)
{
    ventanaPrincipal = ventana;
}

void QuitarVentanaPrincipal(TVentanaPrincipal* ventana)
{
    if (ventanaPrincipal == ventana)
        ventanaPrincipal = nullptr;
}

TVentanaPrincipal* VentanaPrincipal()
{
    return ventanaPrincipal;
}

} // namespace zant::core
