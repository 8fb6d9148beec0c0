// The stamping provider's stand-in, for trying invoicing without a provider: the tests' loopback
// fake as a program, over plain HTTP on this computer. It checks and stamps like the provider
// (SAT's transformation, the seal, a stamp of its own key), so a demo installation with SAT's test
// certificate can stamp. It prints the named settings to point the installation at it, and the
// account it accepts, and runs until it is stopped.
//
//     Timbrado_Simulador

#include "support/FakeTimbrado.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    zant::test::FakeTimbrado simulador;
    if (!simulador.startPlain()) {
        std::fprintf(stderr, "No se pudo abrir el puerto del simulador de timbrado.\n");
        return 1;
    }
    std::printf("UrlTimbradoCFDI33=%s\n", qPrintable(simulador.urlCFDI33()));
    std::printf("UrlTimbradoCFDI32=%s\n", qPrintable(simulador.urlCFDI32()));
    std::printf("UrlTimbradoZANT=%s\n", qPrintable(simulador.urlTimbradoZANT()));
    std::printf("UrlCreditosZANT=%s\n", qPrintable(simulador.urlCreditosZANT()));
    std::printf("Cuenta del proveedor: %s / %s\n", qPrintable(simulador.usuario), qPrintable(simulador.password));
    std::printf("AutorizacionTimbradoZANT=%s\n", qPrintable(simulador.token));
    std::fflush(stdout);
    return app.exec();
}
