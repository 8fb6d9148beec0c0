#include "core/Inicio.h"
#include "platform/ui/Application.h"
#include "programa/RegistroDeCarpetas.h"

int main(int argc, char** argv)
{
    zant::ui::Application aplicacion(argc, argv);
    // Each shop folder brings its windows and steps before the main window exists.
    zant::programa::RegistrarCarpetas();
    return EjecutarZantCaja(aplicacion);
}
