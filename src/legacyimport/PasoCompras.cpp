/*
 * Describes the purchasing tables to import, for two kinds of source, and hands the chosen list to
 * the shared table copier. Each description pairs a source table with a target table, its fields
 * and, for some document headers, the counter class that numbers them. Version 6 tables are copied
 * field by field under the same names. The auto-parts source has its own table names and fewer
 * columns, and its purchase and transfer lines replace the product's text code with its catalogue
 * number. Those look-ups need a context whose source supplies the numbered products, so the
 * numbering must exist before this step runs.
 */
#include "legacyimport/PasoCompras.h"

#include "legacyimport/NumeracionDeProductos.h"
#include "products/ConvencionesCatalogo.h"

namespace zant::legacyimport {

namespace paso_compras {

using products::TConsecutivo;

// Wraps a document class of the catalogue as the counter of a table, by its enum value. The tables
// given one here all copy an Id column; line tables take the default, empty counter.
TContadorDeTabla ContadorDeCompras(TConsecutivo clase)
{
    return {static_cast<int>(clase)};
}

// Builds a description whose fields keep their names from source to target. The source table name,
// the fifth member, stays empty because only one table name is given; TablaDeComprasMotora fills
// it where the two may differ. The members are set by position, so a change in their order in
// TDescripcionDeTabla must be carried into both builders. The texts are UTF-8 literals, hence
// fromUtf8 for the accented captions.
TDescripcionDeTabla TablaDeCompras(const char* etiqueta, const char* tabla, const char* caption,
                                   const QStringList& campos, TContadorDeTabla contador = {})
{
    return {QString::fromUtf8(etiqueta),
            QString::fromUtf8(tabla),
            QString::fromUtf8(caption),
            MismosCampos(campos),
            {},
            false,
            contador};
}

// Shared by the purchase lines and both tables of cancelled lines. The order matters: CostoFactura
// must stay last, at index 12, because the inventory lines take mid(0, 12), that is Codigo to
// ExAct. A column inserted before it would push ExAct out of that slice and a column added after
// it would be left out there too.
const QStringList CamposDeLineaDeCompra = {
    "Codigo", "Nombre", "Precio",  "Cantidad", "Subtotal", "Total",       "Fecha",
    "Tipo",   "Saldo",  "Usuario", "Corte",    "ExAct",    "CostoFactura"};

// The header columns of a purchase order, used for both kinds of source. A name added here is
// requested from version 6 and auto-parts files alike, so it has to exist in both.
const QStringList CamposDeOrdenDeCompra = {
    "Id",           "Total",        "Fecha",           "Tipo",
    "Descuento",    "Efectivo",     "Cambio",          "Factura",
    "Iva",          "Credito",      "TipoIva",         "Cliente",
    "Vendedor",     "Tarjeta",      "Cheque",          "EfectivoPagado",
    "FechaPedido",  "FechaEntrega", "TerminosEntrega", "TerminosPago",
    "LugarEntrega", "CostosExtras"};

// The line columns of a purchase order, also common to both kinds of source. The product's codes
// are plain columns here, CodigoInterno, CodigoDeBarras and CodigoDeProveedor, and are copied as
// they stand with no product look-up.
const QStringList CamposDeLineaDeOrdenDeCompra = {
    "Cantidad", "CodigoInterno", "CodigoDeBarras", "CodigoDeProveedor", "Nombre", "Costo", "Saldo"};

// Where a document has both a header and a detail table, the header is listed first: purchases
// before their lines, physical inventories before kardexInventarioFisico. Keep that order when
// adding a pair, so the details do not precede the documents they belong to. Five headers carry a
// counter: purchases, branch transfers, warehouse transfers, physical inventories and purchase
// orders. The others are copied without one, including saved purchases, although those do have an
// Id.
QList<TDescripcionDeTabla> TablasDeComprasVersion6()
{
    return {
        TablaDeCompras("--------compras", "Tbl_App_SaldosCompras", "Importación de compras",
                       {"Id", "Total", "Fecha", "Tipo", "Proveedor", "Documento", "TipoPago",
                        "Almacen", "Usuario", "Flete", "OtrosGastos", "Descuento", "IVA", "IVATot",
                        "Subtotal", "IEPS"},
                       ContadorDeCompras(TConsecutivo::ConsecutivoCompras)),
        TablaDeCompras("--------kardex compras", "Tbl_App_KardexCompras",
                       "Importación de detalle de compras", CamposDeLineaDeCompra),
        TablaDeCompras("--------kardex compras canceladas", "Tbl_App_KardexComprasCanceladas",
                       "Importación de detalle de compras canceladas", CamposDeLineaDeCompra),
        // The stock lines have no invoiced cost.
        TablaDeCompras("--------kardex compras canceladas inv",
                       "Tbl_App_KardexComprasCanceladasInv",
                       "Importación de detalle de inventarios de compras canceladas",
                       CamposDeLineaDeCompra.mid(0, 12)),
        TablaDeCompras("--------caducidades", "Tbl_App_Caducidades", "Importación de caducidades",
                       {"Producto", "Lote", "Caducidad"}),
        TablaDeCompras("--------saldos traspasos", "Tbl_App_SaldosTraspasos",
                       "Importación de traspasos",
                       {"Id", "Total", "Fecha", "Tipo", "Descuento", "Efectivo", "Cambio",
                        "Factura", "Iva", "Credito", "TipoIva", "Cliente", "Vendedor", "Tarjeta",
                        "Cheque", "EfectivoPagado", "InfoDescuento"},
                       ContadorDeCompras(TConsecutivo::ConsecutivoTraspasosSucursales)),
        TablaDeCompras("--------kardextraspasos", "Tbl_App_KardexTraspasos",
                       "Importación de detalle de traspasos",
                       {"Codigo", "Nombre", "Precio", "Cantidad", "Subtotal", "Total", "Fecha",
                        "Tipo", "Saldo", "Costo", "PrecioEspecial", "Vendedor", "Proveedor", "Iva",
                        "PrecioSIVA", "TotalIVA", "Usuario", "ExAct"}),
        TablaDeCompras("--------saldos traspasos almacenes", "Tbl_App_SaldosTraspasosAlmacenes",
                       "Importación de traspasos almacenes",
                       {"Id", "AlmacenOrigen", "AlmacenDestino", "AlmacenOrigenNom",
                        "AlmacenDestinoNom", "Fecha", "Usuario"},
                       ContadorDeCompras(TConsecutivo::ConsecutivoTraspasosAlmacenes)),
        TablaDeCompras("--------kardextraspasosalmacenes", "Tbl_App_KardexTraspasosAlmacenes",
                       "Importación de detalle de traspasos almacenes",
                       {"AlmacenOrigen", "AlmacenDestino", "Codigo", "Cantidad", "Producto",
                        "Fecha", "Saldo", "ExAct", "Usuario"}),
        // A saved purchase keeps its Id: its lines find it by `Saldo`, as the saved-purchases
        // screen reads them. No counter numbers it; the table does.
        TablaDeCompras("--------compras guardadas", "Tbl_App_ComprasGuardadas",
                       "Importación de compras guardadas",
                       {"Id", "Nombre", "Fecha", "Flete", "OtrosGastos", "Descuento", "IVA",
                        "Proveedor", "Documento", "Credito", "FechaCompra", "Almacen",
                        "CategoriaEgresos", "PreciosConImpuestos", "Utilizar4decimales"}),
        TablaDeCompras("--------compras guardadas detalle", "Tbl_App_ComprasGuardadasDetalle",
                       "Importación de detalle de compras guardadas",
                       {"Saldo", "Codigo", "Producto", "Cantidad", "CostoFactura", "TotalFactura",
                        "CostoReal", "Precio1", "Precio1Sugerido", "Precio2", "Precio3", "Precio4",
                        "Precio5"}),
        TablaDeCompras("--------inventario fisico", "Tbl_App_SaldosInventarioFisico",
                       "Importación de inventarios físicos",
                       {"Id", "Fecha", "Usuario", "Total", "Almacen"},
                       ContadorDeCompras(TConsecutivo::ConsecutivoInventariosFisicos)),
        TablaDeCompras("--------inventario fisico guardado", "Tbl_App_InvFisGuardado",
                       "Importación de inventarios físicos guardados",
                       {"Nombre", "Almacen", "Codigo", "Cantidad", "Motivo"}),
        TablaDeCompras("--------Ordenes de Compra", "Tbl_App_Saldos_OrdenesDeCompra",
                       "Importación de ordenes de compra", CamposDeOrdenDeCompra,
                       ContadorDeCompras(TConsecutivo::ConsecutivoOrdenesDeCompra)),
        TablaDeCompras("--------Detalle Ordenes de compra", "Tbl_App_Kardex_OrdenesDeCompra",
                       "Importación de detalle de ordenes de compra", CamposDeLineaDeOrdenDeCompra),
        TablaDeCompras("--------Detalle kardex ajustes", "Tbl_App_KardexAjustes",
                       "Importación de detalle de ajustes",
                       {"Codigo",         "Nombre",   "Precio",    "Cantidad", "Subtotal",
                        "Total",          "Fecha",    "Tipo",      "Saldo",    "Costo",
                        "PrecioEspecial", "Vendedor", "Proveedor", "Iva",      "PrecioSIVA",
                        "TotalIVA",       "Usuario",  "Corte",     "Comision", "Unidad",
                        "ExAct"}),
        TablaDeCompras("--------kardexInventarioFisico", "Tbl_App_KardexInventarioFisico",
                       "Importación de detalle de inventario fisico",
                       {"Saldo", "Codigo", "CBarras", "CProveedor", "Nombre", "Cantidad",
                        "Existencia", "Diferencia", "Costo", "Total", "Motivo", "Fecha"}),
        TablaDeCompras("--------HIstorial precios y costos", "Tbl_Hist_PreciosyCostos",
                       "Importación de historial de precios y costos",
                       {"Producto", "Fecha", "Tipo", "Valor", "Usuario", "Modulo"}),
    };
}

// An auto-parts table: read from the edition's own table, nothing logged.
TDescripcionDeTabla TablaDeComprasMotora(const char* origen, const char* destino,
                                         const char* caption, QList<TCampoCopiado> campos,
                                         TContadorDeTabla contador = {})
{
    // The empty first member is the log label, which is why these tables log nothing. Origin and
    // destination are both given, even when equal: TblCtrl_SaldosCompras is read into
    // Tbl_App_SaldosCompras, while the purchase order tables have the same name on both sides.
    TDescripcionDeTabla tabla{{},
                              QString::fromUtf8(destino),
                              QString::fromUtf8(caption),
                              std::move(campos),
                              QString::fromUtf8(origen),
                              false,
                              contador};
    return tabla;
}

// An auto-parts line table: its product looked up by the code in `Codigo`, then `campos`.
TDescripcionDeTabla RenglonesDeComprasMotora(const char* origen, const char* destino, const char* caption,
                                             const QList<TCampoCopiado>& campos)
{
    // The fields are passed empty because the next call assigns the whole list; any given here
    // would be overwritten. That call also installs the hook that loads the products before the
    // rows.
    TDescripcionDeTabla tabla = TablaDeComprasMotora(origen, destino, caption, {});
    // For purchase lines the result is Codigo, Nombre, Precio, Cantidad, Fecha and Saldo. The
    // source's Codigo is the text code used to search, while the target's Codigo receives the
    // product's number, so Codigo must not be repeated in the fields passed in: it would name the
    // same target column twice.
    BuscarProductosDeRenglones(tabla, QStringLiteral("Codigo"), campos);
    return tabla;
}

// Three pairs of header and lines: purchases, branch transfers and purchase orders. They write to
// the same target tables as the version 6 list and use the same counter classes, so both kinds of
// source share one numbering per document. Purchase and transfer lines go through the product
// look-up; purchase order lines do not, since their column list has no Codigo to translate.
QList<TDescripcionDeTabla> TablasDeComprasMotora()
{
    return {
        TablaDeComprasMotora("TblCtrl_SaldosCompras", "Tbl_App_SaldosCompras",
                             "Importación de compras",
                             MismosCampos({"Id", "Total", "Fecha", "Tipo", "Usuario", "Descuento",
                                           "IVA", "Subtotal"}),
                             ContadorDeCompras(TConsecutivo::ConsecutivoCompras)),
        RenglonesDeComprasMotora("TblCtrl_KardexCompras", "Tbl_App_KardexCompras",
                                 "Importación de detalle de compras",
                                 MismosCampos({"Precio", "Cantidad", "Fecha", "Saldo"})),
        TablaDeComprasMotora("TblCtrl_SaldosTraspasos", "Tbl_App_SaldosTraspasos",
                             "Importación de traspasos",
                             MismosCampos({"Id", "Total", "Fecha", "Tipo", "Factura", "Cliente"}),
                             ContadorDeCompras(TConsecutivo::ConsecutivoTraspasosSucursales)),
        RenglonesDeComprasMotora("TblCtrl_KardexTraspasos", "Tbl_App_KardexTraspasos",
                                 "Importación de detalle de traspasos",
                                 MismosCampos({"Precio", "Cantidad", "Fecha", "Saldo", "Costo", "Vendedor", "Iva",
                                               "PrecioSIVA", "TotalIVA"})),
        TablaDeComprasMotora("Tbl_App_Saldos_OrdenesDeCompra", "Tbl_App_Saldos_OrdenesDeCompra",
                             "Importación de ordenes de compra",
                             MismosCampos(CamposDeOrdenDeCompra),
                             ContadorDeCompras(TConsecutivo::ConsecutivoOrdenesDeCompra)),
        TablaDeComprasMotora("Tbl_App_Kardex_OrdenesDeCompra", "Tbl_App_Kardex_OrdenesDeCompra",
                             "Importación de detalle de ordenes de compra",
                             MismosCampos(CamposDeLineaDeOrdenDeCompra)),
    };
}

} // namespace paso_compras

// Only Motora selects the auto-parts list; every other kind of source gets the version 6 tables. A
// new kind with different table names therefore needs its own branch here.
QList<TDescripcionDeTabla> TablasDeCompras(TTipoDeFuente tipo)
{
    return tipo == TTipoDeFuente::Motora ? paso_compras::TablasDeComprasMotora()
                                         : paso_compras::TablasDeComprasVersion6();
}

// Builds the descriptions anew for each call, so the products loaded for one import are not
// carried into the next. The result is the table copier's own, passed on unchanged.
bool ImportarCompras(const TContextoDeCopia& contexto, TTipoDeFuente tipo)
{
    return CopiarTablas(contexto, TablasDeCompras(tipo));
}

} // namespace zant::legacyimport
