#pragma once

// The user rights. A user may do what a module allows when tbl_app_permisos grants him the
// module's number. The numbers are stored data (grants, permission profiles, and the catalogue
// tbl_app_modulos that the settings screen lists) and never change; every place that tests a
// right or lists one names it here. Grouped as the catalogue groups them: a module, then the
// options that hang from it.

namespace zant::core {

// Whether the installed session's user holds the module, asked of the main connection afresh
// each time. Needs a session, not a main window; a database error reaches the caller.
bool Activado(int Modulo);

// ---- Sales screen and till ----
inline constexpr int ModPantallaDeVentas = 1;
inline constexpr int ModReimpresion = 2;
inline constexpr int ModCancelaciones = 3;
inline constexpr int ModDescuentos = 4; // also a credit payment's early-payment discount
inline constexpr int ModPrecioEspecial = 5; // any line's price may be typed
inline constexpr int ModCorteDeCaja = 6;
inline constexpr int ModDesbloquearCorte = 7;
inline constexpr int ModVenderACredito = 8;
inline constexpr int ModCotizaciones = 9;
inline constexpr int ModRetiroDeEfectivo = 10;
inline constexpr int ModApartados = 78;
inline constexpr int ModCambiosDeMercancia = 79;
inline constexpr int ModTraspasoSucursales = 84;
inline constexpr int ModCobrar = 91;
inline constexpr int ModCobroEnEfectivo = 98; // cash and dollars
inline constexpr int ModCobroConTarjeta = 99;
inline constexpr int ModCobroConChequeYTransferencia = 100;
inline constexpr int ModVenderAbajoDelPrecio1 = 101;
inline constexpr int ModVenderAbajoDelCosto = 102;
inline constexpr int ModCambiarNivelDePrecio = 103;
inline constexpr int ModVenderDeOtroAlmacen = 104;
inline constexpr int ModCobrarVentasEnCero = 137;
inline constexpr int ModCorteDeTodosLosUsuarios = 140;
inline constexpr int ModRemisiones = 141;
inline constexpr int ModSeleccionarCliente = 142;
inline constexpr int ModQuitarProductoDeVenta = 143;
inline constexpr int ModVentaSinNota = 158;
inline constexpr int ModVerExistencias = 159; // the stock column of the sale and of the finder
inline constexpr int ModCambiarImpuestos = 161;
inline constexpr int ModMonederoSinCosto = 195; // a wallet top-up without charge ("000s")
inline constexpr int ModBuscarProductos = 196;
inline constexpr int ModCancelarVentaEnCurso = 197;
inline constexpr int ModCerrarConProductosCapturados = 198;
inline constexpr int ModSeleccionarVendedor = 199;
inline constexpr int ModVentaPorPrecio = 319;
inline constexpr int ModRecargasYServicios = 334;
inline constexpr int ModAsignarOrdenDeTrabajoEnVentas = 349;
inline constexpr int ModAbrirOrdenDeTrabajoEnVentas = 350;
inline constexpr int ModCambiarCantidad = 358;
inline constexpr int ModSinProductoGenerico = 402; // held, it refuses the generic codes "0" and "00"
inline constexpr int ModCobroPorDefinir = 403;
inline constexpr int ModPagoEnParcialidades = 408;

// The warehouse of the sale. Warehouse rights go by the warehouse's position, counted from 1, in
// the name-ordered list of tbl_app_almacenes; positions past AlmacenesConPermiso need none.
inline constexpr int AlmacenesConPermiso = 20;
inline constexpr int ModRestringirAlmacenDeVenta = 166;
inline constexpr int ModVenderDelAlmacenPrincipal = 187;
// Selling from the warehouse at `posicion` (1 to AlmacenesConPermiso).
constexpr int ModVenderDelAlmacen(int posicion)
{
    return ModRestringirAlmacenDeVenta + posicion;
}
// Selling at price level `nivel` (1 to 5, "Precio 1" to "Precio 5") from the principal warehouse,
// and from the warehouse at `posicion` (1 to AlmacenesConPermiso). 223 belongs to no level.
constexpr int ModPrecioEnAlmacenPrincipal(int nivel)
{
    constexpr int principal[] = {222, 244, 265, 286, 307};
    return principal[nivel - 1];
}
constexpr int ModPrecioEnAlmacen(int nivel, int posicion)
{
    constexpr int antesDelPrimero[] = {201, 223, 244, 265, 286};
    return antesDelPrimero[nivel - 1] + posicion;
}

// Cash desk windows: cancellations, returns, reprints, layaways.
inline constexpr int ModDevolverProductos = 139;
inline constexpr int ModAbonarApartado = 150;
inline constexpr int ModPagarApartadoTotalmente = 151;
inline constexpr int ModCancelarApartado = 152;
inline constexpr int ModCancelarPagoDeApartado = 153;
inline constexpr int ModQuitarProductoDeApartado = 193;
inline constexpr int ModReasignarClienteDeNota = 154;
inline constexpr int ModReasignarFormaDePago = 155;
inline constexpr int ModReimprimirRemisiones = 405;
inline constexpr int ModReimprimirTraspasos = 406;
inline constexpr int ModReimprimirRetiros = 407;
inline constexpr int ModCancelarNota = 191; // the whole sale of a stored note
inline constexpr int ModCancelarRemision = 192;
inline constexpr int ModBorrarNota = 339;
// The number of ModConfiguracionAvisos: a grant of either allows both.
inline constexpr int ModCancelarRetiro = 356;

// ---- Invoicing ----
inline constexpr int ModFacturacion = 11;
inline constexpr int ModGenerarYReimprimirFacturas = 12;
inline constexpr int ModCancelarFacturas = 13;

// ---- Credit ----
inline constexpr int ModControlDeCredito = 14;
inline constexpr int ModEstadosDeCuenta = 15;
inline constexpr int ModHistorialDePagos = 16;
inline constexpr int ModPagarPorCantidad = 17;
inline constexpr int ModPagarPorNota = 18;
inline constexpr int ModCancelacionDePagos = 19; // also the credit window's payment history
inline constexpr int ModCatalogoDePlazos = 85;
inline constexpr int ModCambiarFechaDePago = 355;

// ---- Customers, quotations, deliveries, work orders ----
inline constexpr int ModCatalogoDeClientes = 20;
inline constexpr int ModAltaDeClientes = 21;
inline constexpr int ModModificarClientes = 22;
inline constexpr int ModBorrarClientes = 23;
inline constexpr int ModAsignarMonedero = 194;
inline constexpr int ModCatalogoDeVendedores = 80;
inline constexpr int ModSeguimientoDeCotizaciones = 93;
inline constexpr int ModCambiarStatusDeCotizacion = 94;
inline constexpr int ModModificarComentariosDeCotizacion = 95;
inline constexpr int ModBorrarComentarioDeCotizacion = 96;
inline constexpr int ModAgregarComentarioDeCotizacion = 97;
inline constexpr int ModReporteSeguimientoACotizaciones = 120;
inline constexpr int ModCorreoMasivo = 313;
inline constexpr int ModEntregaDeMercancia = 335;
inline constexpr int ModAceptarEntrega = 336;
inline constexpr int ModHistorialDeEntregas = 337;
inline constexpr int ModReimprimirEntregas = 338;
inline constexpr int ModOrdenesDeTrabajo = 340;
inline constexpr int ModCamposDeOrdenesDeTrabajo = 341;
inline constexpr int ModNuevaOrdenDeTrabajo = 342;
inline constexpr int ModAbrirOrdenDeTrabajo = 343;
inline constexpr int ModImprimirOrdenDeTrabajo = 344;
inline constexpr int ModCambiarStatusDeOrdenDeTrabajo = 345;
inline constexpr int ModGuardarOrdenDeTrabajo = 346;
inline constexpr int ModComentarOrdenDeTrabajo = 347;
inline constexpr int ModBorrarConceptoDeOrdenDeTrabajo = 348;

// ---- Reports ----
inline constexpr int ModReportesDeVentas = 24;
inline constexpr int ModReporteDeVentas = 25;
inline constexpr int ModReporteDeGanancias = 26;
inline constexpr int ModReporteGraficaDeVentas = 27;
inline constexpr int ModReporteVentasPorCliente = 28;
inline constexpr int ModReporteVentasVsCobranza = 29;
inline constexpr int ModReporteVentasPorVendedor = 30;
inline constexpr int ModReporteKardexPorProducto = 31;
inline constexpr int ModReporteCorteSimplificado = 32;
inline constexpr int ModReportePagosACreditos = 86;
inline constexpr int ModReporteDetalleDeNotas = 88;
inline constexpr int ModReporteComisionesPorVendedor = 119;
inline constexpr int ModReporteVentasPorProveedor = 121;
inline constexpr int ModReporteDeRemisiones = 189;
inline constexpr int ModReporteDiario = 190;
inline constexpr int ModReporteTopVentas = 201;
inline constexpr int ModReporteGananciasPorCobranza = 308;
inline constexpr int ModReporteDatosExtras = 315;
inline constexpr int ModReporteSeguimientoACreditos = 318;
inline constexpr int ModExportarVentas = 353;
inline constexpr int ModReporteDeApartados = 354;

inline constexpr int ModReportesDeInventarios = 115;
inline constexpr int ModReporteDeExistencias = 34;
inline constexpr int ModReporteDeResurtido = 35;
inline constexpr int ModReporteDeCompras = 36;
inline constexpr int ModReporteDeTraspasos = 89;
inline constexpr int ModHistorialDeTraspasos = 92;
inline constexpr int ModReporteDeCambios = 144;
inline constexpr int ModReporteDeMermas = 164;
inline constexpr int ModReporteAjustesPorFecha = 351;
inline constexpr int ModReporteDeCaducidades = 352;

inline constexpr int ModReportesDeFinanzas = 116;
inline constexpr int ModReporteDiagnostico = 37;
inline constexpr int ModReporteFlujoDeEfectivo = 38;
inline constexpr int ModReporteSaldosDeClientes = 39;
inline constexpr int ModReporteBalanceGeneral = 40;

inline constexpr int ModReportesDeProduccion = 117;

inline constexpr int ModReportesDeCatalogos = 118;
inline constexpr int ModReporteCatalogoDeProductos = 33;
inline constexpr int ModReporteCatalogoDeClientes = 87;
inline constexpr int ModReporteProductosParaExportacion = 122;

// ---- Purchasing and inventory ----
inline constexpr int ModCompras = 41;
inline constexpr int ModReimpresionDeCompras = 42;
inline constexpr int ModCancelacionDeCompras = 43;
inline constexpr int ModAjustes = 44;
// The templates of reports and printed documents, opened in the designer.
inline constexpr int ModModificarComprobante = 90;
inline constexpr int ModTraspasosEntreAlmacenes = 107;
inline constexpr int ModOrdenesDeCompra = 108;
inline constexpr int ModDevolucionesACompras = 145;
inline constexpr int ModInventarioFisico = 163;
// The physical count: its stock, difference, cost and total columns; storing it; saving and
// reopening a capture; its history.
inline constexpr int ModDiferenciasDeInventario = 309;
inline constexpr int ModAceptarInventarioFisico = 310;
inline constexpr int ModGuardarCapturaDeInventario = 311;
inline constexpr int ModAbrirCapturaDeInventario = 312;
inline constexpr int ModHistorialInventariosFisicos = 314;
inline constexpr int ModMotivosDeMermas = 165;
inline constexpr int ModTraspasoEntreProductos = 200;
// Transfers between warehouses, by side: out of and into the principal warehouse, and out of and
// into the warehouse at `posicion` (1 to AlmacenesConPermiso); cancelling them.
inline constexpr int ModTraspasoDesdePrincipal = 379;
inline constexpr int ModTraspasoAPrincipal = 400;
constexpr int ModTraspasoDesdeAlmacen(int posicion)
{
    return 358 + posicion;
}
constexpr int ModTraspasoAAlmacen(int posicion)
{
    return ModTraspasoDesdePrincipal + posicion;
}
inline constexpr int ModCancelarTraspasosAlmacenes = 401;

// ---- Products ----
inline constexpr int ModCatalogoDeProductos = 45;
inline constexpr int ModAgregarProductos = 46;
inline constexpr int ModBorrarProductos = 47;
inline constexpr int ModModificarProductos = 48;
// Editing the product list in its grid goes with the stock adjustments' grant.
inline constexpr int ModEditarListaDeProductos = ModAjustes;
inline constexpr int ModCatalogoDeFamilias = 49;
inline constexpr int ModCatalogoDeProveedores = 50;
inline constexpr int ModEtiquetasDeCodigoDeBarras = 68;
inline constexpr int ModCambioMasivoDePrecios = 109;
inline constexpr int ModVerPrecio2 = 146;
inline constexpr int ModVerPrecio3 = 147;
inline constexpr int ModVerPrecio4 = 148;
inline constexpr int ModVerPrecio5 = 149;
inline constexpr int ModModificarExistencia = 157;
inline constexpr int ModOfertas = 160;

// ---- Finance ----
inline constexpr int ModFinanzas = 51;
inline constexpr int ModEgresosYOtrosIngresos = 52;
inline constexpr int ModCategoriasDeFinanzas = 53;
inline constexpr int ModCatalogoDeCuentas = 54;
inline constexpr int ModMovimientosEnCuentas = 55;
inline constexpr int ModCatalogoDeActivos = 56;
inline constexpr int ModPasivos = 57;
inline constexpr int ModControlDePasivos = 58;
inline constexpr int ModCuentasPorPagar = 59;
inline constexpr int ModEstadoDeCuentaPorPagar = 60;
inline constexpr int ModAbonarCuentaPorPagar = 61;
inline constexpr int ModPagarTotalmenteCuentaPorPagar = 62;
inline constexpr int ModHistorialCuentasPorPagar = 63;
inline constexpr int ModChequesPrefechados = 105;

// ---- Settings and tools ----
inline constexpr int ModConfiguraciones = 64;
inline constexpr int ModConfiguracionDeFacturacion = 65;
inline constexpr int ModConfiguracionGeneral = 66;
inline constexpr int ModHerramientas = 67;
inline constexpr int ModConfiguracionSucursales = 69;
inline constexpr int ModRestaurarBaseDeDatos = 70;
inline constexpr int ModImportarDatosDeExcel = 71;
inline constexpr int ModConfiguracionAlmacenes = 76;
inline constexpr int ModConfiguracionMultiempresa = 77;
inline constexpr int ModConfiguracionMonedero = 106;
inline constexpr int ModConfiguracionTipoDeCambio = 138;
inline constexpr int ModReinicializarDatos = 156;
inline constexpr int ModConfiguracionMercadotecnia = 162;
inline constexpr int ModConfiguracionDatosExtras = 188;
inline constexpr int ModConfiguracionRecargas = 321;
// The top-up account settings' tabs and commands.
inline constexpr int ModRecargasGeneral = 322;
inline constexpr int ModRecargasActivar = 323;
inline constexpr int ModRecargasGuardarYValidar = 324;
inline constexpr int ModRecargasCambiarCodigo = 325;
inline constexpr int ModRecargasCargarProductos = 326;
inline constexpr int ModRecargasSaldosYPagos = 327;
inline constexpr int ModRecargasObtenerSaldos = 328;
inline constexpr int ModRecargasEnviarPago = 329;
inline constexpr int ModRecargasHistorial = 330;
inline constexpr int ModRecargasReintentar = 331;
inline constexpr int ModRecargasConsultas = 332;
inline constexpr int ModRecargasConfiguracionesExtras = 333;
inline constexpr int ModConfiguracionAvisos = 356;
inline constexpr int ModConfiguracionPagoTarjetas = 357;

inline constexpr int ModEstilos = 72;
inline constexpr int ModApariencia = 73;
inline constexpr int ModSeleccionarFondo = 74;

inline constexpr int ModAyudaYSoporte = 75;

// Sharing the product catalogue between branches.
inline constexpr int ModIntercambioDeCatalogos = 81;
inline constexpr int ModActualizarCatalogo = 82;
inline constexpr int ModExportarCatalogo = 83;

// ---- Production ----
inline constexpr int ModProduccion = 110;
inline constexpr int ModOrdenesDeProduccion = 111;
inline constexpr int ModAsignacionDeMateriales = 112;
inline constexpr int ModCatalogoDeMateriales = 113;
inline constexpr int ModCategoriasDeMateriales = 114;

} // namespace zant::core
