/*
 * Turns a search result, a kind and a key, into an opened screen. AbrirResultado splits two paths:
 * a function's Id is looked up in the fixed name table and run as a menu action, while the other
 * kinds call whatever was registered for them in one shared map. Registration has to come before
 * the opening; until then a result of that kind does nothing.
 */
#include "core/busqueda/AperturasDeBusqueda.h"

#include "core/Escritorio.h"

#include <QHash>

namespace zant::core {

namespace {

// The map is built on first use, so a registration made while other static objects are still being
// set up finds it ready.
QHash<int, AperturaDeResultado>& aperturas()
{
    static QHash<int, AperturaDeResultado> registradas;
    return registradas;
}

// Tbl_App_Funciones' Id selects the action; the table's rows are shipped in the databases.
constexpr const char* AccionesDeFunciones[] = {
    "AcVentas", "AcEntregaMercancia", "AcOrdenesDeTrabajo", "Cambios", "AcCorteCaja", "AcHistTraspasos",
    "AcFacturacion", "AcControlDeCredito", "AcApartados", "Plazos", "AcClientes", "Action1", "AcProductos",
    "AcCompras", "ActOrdenCompra", "AcInventarioFisico", "AcTraspasoAlmacenes", "AcDevoluciones", "AcProveedores",
    "AcEgresos", "AcMovimientosCuentas", "AcChequesPre", "AcCuentas", "AcPasivos", "AcCuentasXPagar",
    "AcOrdenProduccion", "AcAsignacionMateriales", "AcMateriales", "AcVentasDia", "AcVentasFamilia",
    "AcGraficaVentas", "AcVentasCliente", "AcReporteVentasCobranza", "AcVentasVendedor", "AcCorteSimplificado",
    "AcVentasxProveedor", "ActRepComisionesVendedores", "ActDetalleNotas", "AcSegCot", "AcRepCambiosMercancia",
    "AcRepRemisiones", "AcRepDiario", "AcRepApartados", "AcRepTopVentas", "AcRepVentasGananciasCob",
    "AcRepDatosExtras", "AcInventarios", "AcVentasProducto", "AcEtCodigosBarras", "AcResurtido", "AcRepCompras",
    "AcReporteTraspasos", "AcRepMermas", "AcRepCaducidades", "AcFlujoDeEfectivo", "AcBalanceGeneral",
    "AcSaldosClientes", "ReportePagosCreditos", "AcRepSeguimientoCred", "AcCatProductos", "ReporteClientes",
    "AcCompletoProds", "AcCorreoMasivo", "AcOfertas", "PreciosMasivos", "AcImportarDatosExcel", "ImpDB",
    "AcReinicializar", "AcExportarVentas", "AcConfigGeneral", "AcConfFacturacion", "AcConfRecargasyServicios",
    "AcSucursales", "AcMultiempresa", "AcMonedero", "AcMercadotecnia", "AcTipoDeCambio", "AcCamposOrdenes",
    "AcConfDatosExtras", "AcAlmacenes", "AcConfAvisos", "AcConfPagosTarjetas", "AcAyudaysoporte", "AcMSClientes",
    "AcFamiliasyCategorias"};

// An Id is a position in the list, so a name added or dropped in the middle shifts those after it.
// This catches a changed count, not a changed order.
static_assert(std::size(AccionesDeFunciones) == 85);

} // namespace

void RegistrarAperturaDeResultado(TTipoDeResultado tipo, AperturaDeResultado abrir)
{
    if (abrir)
        aperturas().insert(int(tipo), std::move(abrir));
    else
        aperturas().remove(int(tipo));
}

AperturaDeResultado AperturaDeResultadoRegistrada(TTipoDeResultado tipo)
{
    return aperturas().value(int(tipo));
}

// Id 1 reads entry 0 and Id 85 entry 84; 0 and 86 give an empty text, which AbrirResultado takes
// as nothing to run.
QString AccionDeFuncion(int id)
{
    if (id < 1 || id > int(std::size(AccionesDeFunciones)))
        return {};
    return QString::fromLatin1(AccionesDeFunciones[id - 1]);
}

void AbrirResultado(TTipoDeResultado tipo, int clave)
{
    if (tipo == TTipoDeResultado::Funcion) {
        if (const QString accion = AccionDeFuncion(clave); !accion.isEmpty())
            EjecutarAccionDelMenu(accion);
        return;
    }
    // The hand-off is a copy, so it may replace or remove its own registration while it runs.
    if (const AperturaDeResultado abrir = AperturaDeResultadoRegistrada(tipo))
        abrir(clave);
}

} // namespace zant::core
