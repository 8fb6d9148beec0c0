#pragma once

// The product finder's caller kinds (FrmBuscaProductos->Buscar(kind, opener[, option])), by the
// screen that opens it. The hand-off of each kind is registered by the opener's folder
// (products/EntregasBuscador.h); the numbers are the system's.

namespace zant::products {

enum TLlamadorDelBuscador : int {
    LlamadorVentas = 1,           // the sales screen
    LlamadorComprasGlobal = 2,    // the purchase screen's global instance, no opener
    LlamadorCatalogo = 3,         // the product catalogue's "Buscar"
    LlamadorReportes = 4,         // labels and the report menu, by option 1 to 4
    LlamadorCompras = 5,          // the purchase screen's "Buscar"
    LlamadorComponente = 6,       // the catalogue's kit component
    LlamadorCambios = 7,          // exchanges: option 1 the product given back, other the one taken
    LlamadorSimilar = 8,          // the catalogue's "Producto Similar"
    LlamadorMateriales = 9,       // materials of a product
    LlamadorOrdenDeCompra = 10,   // purchase order
    LlamadorOrdenProduccion = 11, // production order
    LlamadorTraspasoAlmacenes = 12, // warehouse transfer
    LlamadorOfertas = 13,           // offers
    LlamadorInventarioFisico = 14,  // physical count
    LlamadorTraspasoProductos = 15, // product-to-product transfer, by option 1 or 2
    LlamadorClaveSAT = 16,          // the SAT key picker
};

} // namespace zant::products
