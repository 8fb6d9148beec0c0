/*
 * Hands the command line to EjecutarChecador and exits with its result.
 */
#include "checker/Checador.h"

int main(int argc, char** argv)
{
    return zant::checker::EjecutarChecador(argc, argv);
}
