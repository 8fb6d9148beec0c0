#include "core/Inicio.h"
#include "customers/RegistroClientes.h"
#include "products/RegistroProductos.h"
#include "reports/RegistroReportes.h"
#include "sales/RegistroVentas.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    // Each shop folder brings its windows and steps before the main window exists.
    zant::products::RegistrarProductos();
    zant::customers::RegistrarClientes();
    zant::sales::RegistrarVentas();
    zant::reports::RegistrarReportes();
    return EjecutarZantCaja(aplicacion);
}
