// A unit of the products folder that calls the sales folder above it.
#include "sales/RegistroVentas.h"

void PlantadaEnProductos()
{
    zant::sales::RegistrarVentas();
}
