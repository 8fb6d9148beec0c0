#pragma once

// The places of the system's start-up table: the windows created hidden at start-up, one global
// instance each, in this order (core::RegistrarVentanaPrecreada takes the place). Named after
// the window's class, without its "TFrm".

namespace zant::core {

enum TLugarDelArranque : int {
    LugarLogin = 1,                   // login and company choice
    LugarMenu = 2,                    // overlay menu
    LugarSplashRecargas = 3,          // wait splash of top-ups
    LugarConfPagoTarjetas = 4,        // card-payment settings
    LugarEstilo = 5,                  // style chooser
    LugarImportarBaseZANT = 6,        // import from the previous version's database
    LugarComplementoINE = 7,          // INE complement capture
    LugarSeleccionUnidad = 8,         // unit picker
    LugarSeleccionClaveSAT = 9,       // SAT key picker
    LugarBarra = 10,                  // progress window "Calculando..."
    LugarCargarXMLCompras = 11,       // loading a supplier's CFDI into a purchase
    LugarAcercaDe = 12,               // about box
    LugarHistorialEntregas = 13,      // delivery history
    LugarComprasGuardadas = 14,       // saved purchases
    LugarCalculadora = 15,            // calculator
    LugarBuscarOrdenDeTrabajo = 16,   // work-order finder
    LugarBuscar = 17,                 // global search window
    LugarPrevisualizacion = 18,       // report preview
    LugarEnviarCorreo = 19,           // e-mail dialog
    LugarReimpresionCompras = 20,     // purchase reprint
    LugarModMovimientos = 21,         // finance movements
    LugarDescuentos = 22,             // discounts
    LugarCancelCompras2 = 23,         // purchase cancellation
    LugarAddBancos = 24,              // bank movements
    LugarModActivos = 25,             // asset movements
    LugarModPasivos = 26,             // liability changes
    LugarMovPasivos = 27,             // liability movements
    LugarManualesMultimedia = 28,     // multimedia manuals
    LugarAyuda = 29,                  // help window
    LugarBuscaClientes = 30,          // customer finder
    LugarBuscaProductos = 31,         // product finder
    LugarConfigFactura = 32,          // invoicing settings
    LugarCancelacionesCredito = 33,   // credit cancellations
    LugarCotizaciones = 34,           // quotations
    LugarCancelaCuentasxpagar = 35,   // cancelling payments of payables
    LugarAgregarSaldos = 36,          // adding customer balances
    LugarBuscaVendedores = 37,        // salesperson finder
    LugarEsperaSubiendoDatos = 38,    // wait window "Subiendo Datos"
    LugarHistorialOrdenesCompra = 39, // purchase-order history
    LugarMultiEmpresa = 40,           // multi-company settings
    LugarSelSucursal = 41,            // branch picker
    LugarBuscaMateriales = 42,        // materials finder
    LugarCambiaUsuario = 43,          // change of user
    LugarBuscaOrdenesProd = 44,       // production-order finder
    LugarCancelacionTraspasos = 45,   // transfer history and cancellation
    LugarMovCheques = 46,             // cheque movements
    LugarHistorialPagosApar = 47,     // layaway payment history
    LugarReiniciacion = 48,           // data reset
    LugarRetiros = 49,                // cash withdrawal
    LugarFacturacionAutomatica = 50,  // automatic invoicing
    LugarHistorialInvFisicos = 51,    // physical-count history
    LugarLotesyCaducidades = 52,      // capture of batches and expiry dates
    LugarConfDatosExtras = 53,        // sale extra-data settings
    LugarCapturaDatosExtras = 54,     // sale extra-data capture
    LugarMostrarDatosExtras = 55,     // showing a sale's extra data
    LugarHistCostos = 56,             // cost history
    LugarCodigosDeBarraExtras = 57,   // extra barcodes
    LugarTimbrado = 58,               // stamping window, also the shared wait window
    LugarCorreosCorreoMasivo = 59,    // addresses for mass e-mail
    LugarVencimiento = 60,            // layaway due date
    LugarHistorialCambios = 61,       // exchange history
    LugarSeguimientoNota = 62,        // note follow-up
    LugarRecargasyServicios = 63,     // top-ups and service payments
    LugarTraspasoProductos = 64,      // transfer between products
    LugarMotivosMermas = 65,          // shrinkage reasons
    LugarCategoriasFinanzas = 66,     // finance categories
    LugarCategoriasClientes = 67,     // customer categories
    LugarCategMateriales = 68,        // material categories
    LugarTipoDeCambio = 69,           // exchange rate
    LugarCamposOrdenDeTrabajo = 70,   // work-order field captions
    LugarExistenciasAlmacenes = 71,   // stock per warehouse
    LugarConfAvisos = 72,             // notice settings
    LugarHistorialPagos = 73,         // payment history
    LugarDatosExtrasClientes = 74,    // customer extra data
    LugarEtiquetasRapidas = 75,       // quick labels
};

} // namespace zant::core
