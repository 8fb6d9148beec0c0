// A unit of the products folder that calls its own folder and core below it.
#include "core/ZantVersion.h"
#include "products/RegistroProductos.h"

void PlantadaEnProductos()
{
    zant::products::RegistrarProductos();
    (void)zant::versionText();
}
