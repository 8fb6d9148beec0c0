/*
 * Holds the fixed table of report screens and answers look-ups by class name. The table is written
 * as compact rows of UTF-16 literals, which construir turns into TMiembroReporte records with Qt
 * strings. MiembrosDeReportes builds that list on its first call and keeps it, and
 * MiembroDeReporte searches the same list. Both hand out access to the shared records and not
 * copies, so callers see one constant table for the life of the program.
 */
#include "reports/MiembrosDeReportes.h"

#include <algorithm>

namespace {

// One row of the table in construir. The rows are filled by position, so the order of these fields
// is part of the table: moving or inserting one here means changing each row. Several neighbours
// share a type, and the compiler would not notice two of them swapped.
struct TFila
{
    // The look-up key, distinct in each row. It has no fixed prefix: most begin with TFrmRep, but
    // the sales by supplier screen is TRepVentasProveedor.
    const char16_t* Pantalla;
    // Separate from NombreReporte because the two can differ: the first row shows "Reporte de
    // Ventas" but is mailed as "Reporte de Ventas por Día".
    const char16_t* Titulo;
    // Names follow no single pattern (AcVentasDia, ActDetalleNotas, ReporteClientes), so an action
    // can't be worked out from the screen's name and has to be spelled out.
    const char16_t* Accion;
    // Can't be built by adding "Conf" to Pantalla: TFrmRepTraspasos goes with TFrmTraspasosConf,
    // and TFrmRepDetalleNotas with TFrmRepDetallesNotasConf.
    const char16_t* Configuracion;
    const char16_t* TituloConfiguracion;
    // Not the row's position. The numbers in use run from 1 to 28 and skip 3, 5 and 11; apart from
    // 0, none appears twice, so a new row needs a number of its own or 0.
    int Opcion;
    // Goes together with Opcion in this table: the rows with option 0 are exactly those with
    // Ninguno. Options 25 and 26 use Fecha, options 1, 8 and 19 use BlancoMes, and the rest use
    // BlancoHoy.
    TTipoPeriodo Periodo;
    const char16_t* NombreReporte;
    // From one to four file names. Their order matters, because it is kept in the finished record,
    // where the first one has a special role.
    std::initializer_list<const char16_t*> Plantillas;
};

// Converts the rows into records in the order they are written, which is also the order callers
// see when they walk the list. The rows are static, so the lists of template names inside them
// stay alive while they are read.
std::vector<TMiembroReporte> construir()
{
    // The texts are the system's own, misspellings included ("resepecto", "Fujo"): mails go out
    // under them.
    static const TFila filas[] = {
        {u"TFrmRepVentas", u"Reporte de Ventas", u"AcVentasDia", u"TFrmRepVentasConf", u"Configuración Reporte de Ventas", 1, TTipoPeriodo::BlancoMes, u"Reporte de Ventas por Día", {u"Ventas.fr3", u"DesgloseIVA.fr3", u"DesgloseIVAPorProducto.fr3"}},
        {u"TFrmRepVentasXFamilia", u"Reporte de Ganancias", u"AcVentasFamilia", u"TFrmRepVentasXFamiliaConf", u"Configuración Reporte de Ganancias", 2, TTipoPeriodo::BlancoHoy, u"Reporte de Ganancias", {u"VentasXFamilia.fr3", u"GananciasXProveedor.fr3", u"GananciasXVendedor.fr3"}},
        {u"TFrmRepVentasPorCliente", u"Reporte de Ventas por Cliente", u"AcVentasCliente", u"TFrmRepVentasPorClienteConf", u"Configuración Reporte de Ventas por Cliente", 4, TTipoPeriodo::BlancoHoy, u"Reporte de Ventas por Cliente", {u"VentasXCliente.fr3", u"VentasxClienteDetallado.fr3", u"VentasxClientexFamilia.fr3", u"VentasxClientexMes.fr3"}},
        {u"TFrmRepVentasXVendedor", u"Reporte de Ventas por Vendedor", u"AcVentasVendedor", u"TFrmRepVentasXVendedorConf", u"Conf. Reporte de Ventas por Vendedor", 6, TTipoPeriodo::BlancoHoy, u"Reporte de Ventas por Vendedor", {u"VentasXVendedor.fr3", u"VentasXVendedorOrden2.fr3"}},
        {u"TFrmRepCorteCajaSimplificado", u"Reporte de Corte de Caja Simplificado", u"AcCorteSimplificado", u"TFrmRepCorteCajaSimplificadoConf", u"Conf. Corte de Caja Simplificado", 7, TTipoPeriodo::BlancoHoy, u"Reporte de Corte de Caja Simplificado", {u"CorteDeCajaSimplificado.fr3"}},
        {u"TRepVentasProveedor", u"Reporte de Ventas/Cotizaciones por Proveedor", u"AcVentasxProveedor", u"TFrmVentasProveedorConf", u"Configuración Reporte Ventas por Proveedor", 8, TTipoPeriodo::BlancoMes, u"Reporte de Ventas por Proveedor", {u"VentasXProveedor.fr3"}},
        {u"TFrmRepComVendedores", u"Reporte de Comisiones por Vendedor", u"ActRepComisionesVendedores", u"TFrmRepComVendedoresConf", u"Configuración Reporte de Comisiones Vendedores", 9, TTipoPeriodo::BlancoHoy, u"Reporte de Comisiones por Vendedor", {u"ComVendedores.fr3"}},
        {u"TFrmRepDetalleNotas", u"Reporte de Detalle de Notas y Facturas", u"ActDetalleNotas", u"TFrmRepDetallesNotasConf", u"Configuración Reporte Detalles Notas", 10, TTipoPeriodo::BlancoHoy, u"Reporte de Detalle de Notas", {u"DetallesNotas.fr3", u"DetallesNotasConProductos.fr3"}},
        {u"TFrmRepSeguimientoCot", u"Reporte de Seguimiento a Cotizaciones", u"AcSegCot", u"TFrmRepSeguimientoCotConf", u"Configuración Reporte Seguimiento Cotizaciones", 0, TTipoPeriodo::Ninguno, u"Reporte de Seguimiento a Cotizaciones", {u"SeguimientoCot.fr3"}},
        {u"TFrmRepCambios", u"Reporte de Cambios de Mercancía", u"AcRepCambiosMercancia", u"TFrmRepCambiosConf", u"Configuración Reporte de Cambios de Mercancía", 12, TTipoPeriodo::BlancoHoy, u"Reporte de Cambios de Mercancía", {u"CambiosMercancia.fr3"}},
        {u"TFrmRepRemisiones", u"Reporte de Remisiones", u"AcRepRemisiones", u"TFrmRepRemisionesConf", u"Configuración Reporte de Remisiones", 13, TTipoPeriodo::BlancoHoy, u"Reporte de Remisiones", {u"Remisiones.fr3"}},
        {u"TFrmRepDiario", u"Reporte Diario", u"AcRepDiario", u"TFrmRepDiarioConf", u"Configuración Reporte de Diario", 14, TTipoPeriodo::BlancoHoy, u"Reporte Diario", {u"Diario.fr3"}},
        {u"TFrmRepApartados", u"Reporte de Apartados", u"AcRepApartados", u"TFrmRepApartadosConf", u"Configuración Reporte de Apartados", 15, TTipoPeriodo::BlancoHoy, u"Reporte de Apartados", {u"Apartados.fr3"}},
        {u"TFrmRepTopVentas", u"Reporte de Top Ventas", u"AcRepTopVentas", u"TFrmRepTopVentasConf", u"Configuración Reporte Top Ventas", 16, TTipoPeriodo::BlancoHoy, u"Reporte de Top Ventas", {u"TopVentas.fr3"}},
        {u"TFrmRepVentasGananciasCobranza", u"Reporte de Ventas y Ganancias Respecto a Cobranza", u"AcRepVentasGananciasCob", u"TFrmRepVentasGananciasCobranzaConf", u"Configuración Reporte Ventas Ganancias Cobranza", 17, TTipoPeriodo::BlancoHoy, u"Reporte de Ventas y Ganancias resepecto Cobranza", {u"VentasCobranza.fr3"}},
        {u"TFrmRepDatosExtras", u"Reporte de Datos Extras", u"AcRepDatosExtras", u"TFrmRepDatosExtrasConf", u"Configuración Reporte de Datos Extras", 18, TTipoPeriodo::BlancoHoy, u"Reporte de Datos Extras", {u"DatosExtras.fr3"}},
        {u"TFrmRepCompras", u"Reporte de Compras", u"AcRepCompras", u"TFrmRepComprasConf", u"Configuración Reporte de Compras", 19, TTipoPeriodo::BlancoMes, u"Reporte de Compras", {u"Compras.fr3", u"ComprasDetallado.fr3"}},
        {u"TFrmRepTraspasos", u"Reporte de Traspasos", u"AcReporteTraspasos", u"TFrmTraspasosConf", u"Configuración Reporte de Traspasos", 20, TTipoPeriodo::BlancoHoy, u"Reporte de Traspasos", {u"Traspasos.fr3", u"TraspasosAlmacenes.fr3"}},
        {u"TFrmRepMermas", u"Reporte de Mermas", u"AcRepMermas", u"TFrmRepMermasConf", u"Configuración Reporte de Mermas", 21, TTipoPeriodo::BlancoHoy, u"Reporte de Mermas", {u"Mermas.fr3"}},
        {u"TFrmRepCaducidades", u"Reporte de Caducidades", u"AcRepCaducidades", u"TFrmRepCaducidadesConf", u"Configuración Reporte de Caducidades", 22, TTipoPeriodo::BlancoHoy, u"Reporte de Caducidades", {u"Caducidades.fr3"}},
        {u"TFrmRepAjustesPorFecha", u"Reporte de Ajustes por Fecha", u"AcRepAjustesPorFecha", u"TFrmRepAjustesPorFechaConf", u"Configuración Reporte de Ajustes por Fecha", 23, TTipoPeriodo::BlancoHoy, u"Reporte de Ajustes por Fecha", {u"AjustesPorFecha.fr3"}},
        {u"TFrmRepFlujoEfectivo", u"Reporte de Flujo de Efectivo", u"AcFlujoDeEfectivo", u"TFrmRepFlujoDeEfectivoConf", u"Configuración Reporte Flujo de Efectivo", 24, TTipoPeriodo::BlancoHoy, u"Reporte de Fujo de Efectivo", {u"FlujoDeEfectivo.fr3", u"EgrIngIVA.fr3"}},
        {u"TFrmRepBalanceGeneral", u"Reporte de Balance General", u"AcBalanceGeneral", u"TFrmRepBalanceGeneralConf", u"Configuración Balance General", 25, TTipoPeriodo::Fecha, u"Reporte de Balance General", {u"BalanceGeneral.fr3"}},
        {u"TFrmRepSaldosClientes", u"Reporte de Saldos de Clientes", u"AcSaldosClientes", u"TFrmRepSaldosClientesConf", u"Configuración Reporte de Saldos de Clientes", 26, TTipoPeriodo::Fecha, u"Reporte de Saldos de Clientes", {u"SaldosClientes.fr3"}},
        {u"TFrmRepPagosCreditos", u"Reporte de Pagos a Créditos", u"ReportePagosCreditos", u"TFrmRepPagosCreditosConf", u"Configuración Reporte de Pagos a Créditos", 27, TTipoPeriodo::BlancoHoy, u"Reporte de Pagos a Créditos", {u"PagosCreditos.fr3"}},
        {u"TFrmRepSeguimientoCreditos", u"Reporte de Seguimiento a Créditos", u"AcRepSeguimientoCred", u"TFrmRepSeguimientoCreditosConf", u"Configuración Reporte de Seguimiento a Créditos", 28, TTipoPeriodo::BlancoHoy, u"Reporte de Seguimiento a Créditos", {u"SeguimientoCredito.fr3"}},
        {u"TFrmRepVentasXProducto", u"Reporte de Movimientos Por Producto (KARDEX)", u"AcVentasProducto", u"TFrmRepVentasxProductoConf", u"Conf. Reporte de Movimientos por Producto", 0, TTipoPeriodo::Ninguno, u"Reporte de Movimientos por Producto", {u"VentasXProducto.fr3", u"KardexMovimientos.fr3", u"VentasProdxVendedor.fr3", u"CambiosPreciosyCostos.fr3"}},
        {u"TFrmRepCatalogoProductos", u"Reporte de Catálogo de Productos", u"AcCatProductos", u"TFrmRepCatalogoProductosConf", u"TFrmRepCatalogoProductosConf", 0, TTipoPeriodo::Ninguno, u"Reporte de Catálogo de Productos", {u"CatalogoDeProductos.fr3"}},
        {u"TFrmRepCatClientes", u"Reporte de Catálogo de Clientes", u"ReporteClientes", u"TFrmRepCatClientesConf", u"TFrmRepCatClientesConf", 0, TTipoPeriodo::Ninguno, u"Reporte de Catálogo de Clientes", {u"CatClientes.fr3"}},
        {u"TFrmRepCatCompletoProds", u"Reporte de Productos para Exportación", u"AcCompletoProds", u"TFrmRepCatCompletoProdsConf", u"Configuración Reporte de Catálogo para Exportación", 0, TTipoPeriodo::Ninguno, u"Reporte de Catálogo de Productos para Exportación", {u"CatCompletoProds.fr3"}},
        {u"TFrmRepInventarios", u"Reporte de Existencias", u"AcInventarios", u"TFrmRepInventariosConf", u"Configuración Reporte de Existencias", 0, TTipoPeriodo::Ninguno, u"Reporte de Existencias", {u"Inventarios.fr3", u"ExistenciasXProveedor.fr3"}},
        {u"TFrmRepResurtido", u"Reporte de Resurtido de Mercancía", u"AcResurtido", u"TFrmRepResurtidoConf", u"Configuración Reporte de Resurtido", 0, TTipoPeriodo::Ninguno, u"Reporte de Resurtido de Mercancía", {u"Resurtido.fr3"}},
    };
    std::vector<TMiembroReporte> miembros;
    for (const TFila& f : filas) {
        TMiembroReporte m;
        // fromUtf16 gets no length here and reads up to the terminating zero, so each text must be
        // a zero-terminated literal and never a null pointer. The result is a copy that no longer
        // depends on the row.
        m.Pantalla = QString::fromUtf16(f.Pantalla);
        m.Titulo = QString::fromUtf16(f.Titulo);
        m.Accion = QString::fromUtf16(f.Accion);
        m.Configuracion = QString::fromUtf16(f.Configuracion);
        m.TituloConfiguracion = QString::fromUtf16(f.TituloConfiguracion);
        m.Opcion = f.Opcion;
        m.Periodo = f.Periodo;
        m.NombreReporte = QString::fromUtf16(f.NombreReporte);
        // Appending one by one keeps the row's order, so for TFrmRepVentas the list starts with
        // Ventas.fr3, followed by the two DesgloseIVA templates.
        for (const char16_t* p : f.Plantillas) m.Plantillas.append(QString::fromUtf16(p));
        // The record is moved to avoid copying its strings and its list; m is not used again in
        // this turn of the loop.
        miembros.push_back(std::move(m));
    }
    return miembros;
}

} // namespace

const std::vector<TMiembroReporte>& MiembrosDeReportes()
{
    // Initialised once, on the first call, even if several threads arrive together. The vector is
    // constant and is not resized afterwards, so references and pointers to its records stay valid
    // until the program ends.
    static const std::vector<TMiembroReporte> miembros = construir();
    return miembros;
}

// Compares the whole class name, with upper and lower case distinct: "TFrmRepVentas" finds the
// first row, while "tfrmrepventas" or an empty text finds none. Callers must check for null before
// using the result.
const TMiembroReporte* MiembroDeReporte(const QString& pantalla)
{
    const auto& miembros = MiembrosDeReportes();
    // A linear search is enough for a table of a few dozen rows, and it stops at the first match.
    // A second row with the same Pantalla would therefore never be reached through this function.
    const auto m = std::find_if(miembros.begin(), miembros.end(),
                                [&](const TMiembroReporte& x) { return x.Pantalla == pantalla; });
    // Points into the shared list, so the caller must not delete it.
    return m == miembros.end() ? nullptr : &*m;
}
