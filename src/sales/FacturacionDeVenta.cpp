/*
 * Keeps one process-wide invoicing callback, handed out by copy.
 */
#include "sales/FacturacionDeVenta.h"

namespace zant::sales {

namespace {

TFacturarVenta& Registrada()
{
    // Created on first use, so registering during static initialisation works.
    static TFacturarVenta facturar;
    return facturar;
}

} // namespace

void RegistrarFacturacionDeVenta(TFacturarVenta facturar)
{
    Registrada() = std::move(facturar);
}

TFacturarVenta FacturacionDeVentaRegistrada()
{
    return Registrada();
}

} // namespace zant::sales
