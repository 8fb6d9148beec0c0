/*
 * Runs the setup under an application object and exits with its result.
 */
#include "deploy/Setup.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv)
{
    zant::ui::Application aplicacion(argc, argv);
    return zant::deploy::EjecutarSetup();
}
