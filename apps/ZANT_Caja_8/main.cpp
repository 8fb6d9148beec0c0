#include "core/Inicio.h"
#include "programa/RegistroDeCarpetas.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    // Each shop folder brings its windows and steps before the main window exists.
    zant::programa::RegistrarCarpetas();
    return EjecutarZantCaja(aplicacion);
}
