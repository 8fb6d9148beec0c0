/*
 * Hands the screen registry a name and a small factory function for each of fifteen report
 * screens, so that a screen can be asked for by its name without the asker knowing its class. The
 * factories are captureless lambdas and hold no state. Building a screen waits until its lambda is
 * called, which matters because constructors such as that of TFrmRepApartados already use the main
 * database connection.
 */
#include "reports/inventario/RegistroInventarioReportes.h"

#include "core/RegistroDeVentanas.h"
#include "reports/inventario/RepAjustesPorFecha.h"
#include "reports/inventario/RepApartados.h"
#include "reports/inventario/RepCaducidades.h"
#include "reports/inventario/RepCambios.h"
#include "reports/inventario/RepCatClientes.h"
#include "reports/inventario/RepCatCompletoProds.h"
#include "reports/inventario/RepCatalogoProductos.h"
#include "reports/inventario/RepDatosExtras.h"
#include "reports/inventario/RepSeguimientoCot.h"
#include "reports/inventario/RepTraspasos.h"
#include "reports/inventario/RepVentasGananciasCobranza.h"
#include "reports/inventario/RepInventarios.h"
#include "reports/inventario/RepMermas.h"
#include "reports/inventario/RepRemisiones.h"
#include "reports/inventario/RepResurtido.h"

namespace zant::reports {

// A new report of this group needs its header included above and a line here; the order of the
// lines carries no dependency between them.
void RegistrarReportesDeInventario()
{
    // The name is a plain string that the compiler does not compare with the class, so a misspelt
    // one builds without complaint and files the screen under the wrong key. The screen is created
    // without a parent, so whoever calls the lambda takes over the returned pointer.
    core::RegistrarPantalla(QStringLiteral("TFrmRepCatalogoProductos"), [] { return new TFrmRepCatalogoProductos; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepInventarios"), [] { return new TFrmRepInventarios; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepResurtido"), [] { return new TFrmRepResurtido; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepCatCompletoProds"), [] { return new TFrmRepCatCompletoProds; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepCatClientes"), [] { return new TFrmRepCatClientes; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepSeguimientoCot"), [] { return new TFrmRepSeguimientoCot; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepDatosExtras"), [] { return new TFrmRepDatosExtras; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepCambios"), [] { return new TFrmRepCambios; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepRemisiones"), [] { return new TFrmRepRemisiones; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepApartados"), [] { return new TFrmRepApartados; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepVentasGananciasCobranza"), [] { return new TFrmRepVentasGananciasCobranza; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepTraspasos"), [] { return new TFrmRepTraspasos; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepMermas"), [] { return new TFrmRepMermas; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepCaducidades"), [] { return new TFrmRepCaducidades; });
    core::RegistrarPantalla(QStringLiteral("TFrmRepAjustesPorFecha"), [] { return new TFrmRepAjustesPorFecha; });
}

} // namespace zant::reports
