/*
 * Pairs the class names of the sales reports and charts with factories in the window registry.
 * Nothing here builds a screen directly: a factory makes a new one, with no parent given, on each
 * call.
 */
#include "reports/ventas/RegistroVentasReportes.h"

#include "core/RegistroDeVentanas.h"
#include "reports/ventas/GraficaVentas.h"
#include "reports/ventas/RepComVendedores.h"
#include "reports/ventas/RepTopVentas.h"
#include "reports/ventas/RepVentas.h"
#include "reports/ventas/RepVentasPorCliente.h"
#include "reports/ventas/RepVentasProveedor.h"
#include "reports/ventas/RepVentasXProducto.h"
#include "reports/ventas/RepVentasXFamilia.h"
#include "reports/ventas/RepVentasXVendedor.h"

namespace zant::reports {

void RegistrarReportesDeVentas()
{
    // The text is the key, so it has to match the class name letter by letter. The constructors of
    // TFrmRepComVendedores, TFrmRepTopVentas and TFrmRepVentas pass the same text to
    // MiembroDeReporte.
    core::RegistrarPantalla(QStringLiteral("TFrmRepVentasXFamilia"), [] { return new TFrmRepVentasXFamilia; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepComVendedores"), [] { return new TFrmRepComVendedores; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepVentasXVendedor"), [] { return new TFrmRepVentasXVendedor; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepTopVentas"), [] { return new TFrmRepTopVentas; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepVentas"), [] { return new TFrmRepVentas; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepVentasPorCliente"), [] { return new TFrmRepVentasPorCliente; });
    // This key has no "Frm", following its class name as it stands.
    core::RegistrarPantalla(QStringLiteral("TRepVentasProveedor"), [] { return new TRepVentasProveedor; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepVentasXProducto"), [] { return new TFrmRepVentasXProducto; });
    RegistrarEntregaMovimientos();
    core::RegistrarPantalla(QStringLiteral("TFrmGrafica"), [] { return new TFrmGrafica; });
    core::RegistrarPantalla(QStringLiteral("TFrmVentasVsCobranza"), [] { return new TFrmVentasVsCobranza; });
}

} // namespace zant::reports
