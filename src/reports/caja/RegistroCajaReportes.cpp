/*
 * Ties the class name of each cash report screen to a function that creates it, so that a screen
 * can be opened by name without its caller including its header. The registration has to run
 * before the first of these names is looked up.
 */
#include "reports/caja/RegistroCajaReportes.h"

#include "core/RegistroDeVentanas.h"
#include "reports/caja/RepBalanceGeneral.h"
#include "reports/caja/RepCompras.h"
#include "reports/caja/RepCorteCajaSimplificado.h"
#include "reports/caja/RepDetalleNotas.h"
#include "reports/caja/RepDiario.h"
#include "reports/caja/RepFlujoEfectivo.h"
#include "reports/caja/RepPagosCreditos.h"
#include "reports/caja/RepSaldosClientes.h"
#include "reports/caja/RepSeguimientoCreditos.h"

namespace zant::reports {

void RegistrarReportesDeCaja()
{
    // The lambda runs only when the screen is asked for, so registering builds no window and runs
    // no query. Each call returns a new screen, and the text must match the name used to open it
    // exactly.
    core::RegistrarPantalla(QStringLiteral("TFrmRepCorteCajaSimplificado"), [] { return new TFrmRepCorteCajaSimplificado; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepFlujoEfectivo"), [] { return new TFrmRepFlujoEfectivo; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepSaldosClientes"), [] { return new TFrmRepSaldosClientes; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepPagosCreditos"), [] { return new TFrmRepPagosCreditos; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepSeguimientoCreditos"), [] { return new TFrmRepSeguimientoCreditos; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepDiario"), [] { return new TFrmRepDiario; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepDetalleNotas"), [] { return new TFrmRepDetalleNotas; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepCompras"), [] { return new TFrmRepCompras; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepBalanceGeneral"), [] { return new TFrmRepBalanceGeneral; });
}

} // namespace zant::reports
