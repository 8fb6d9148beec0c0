/*
 * Binds the action names AcExportarProds and AcActualizarProds to the two catalogue runs, so the
 * actions can be started by name.
 */
#include "products/intercambio/RegistroIntercambio.h"

#include "core/RegistroDeVentanas.h"
#include "products/intercambio/IntercambioCatalogo.h"

namespace zant::products {

void RegistrarIntercambioDeCatalogo()
{
    core::RegistrarAccionEspecial(QStringLiteral("AcExportarProds"), &ExportarCatalogo);
    core::RegistrarAccionEspecial(QStringLiteral("AcActualizarProds"), &ActualizarCatalogo);
}

} // namespace zant::products
