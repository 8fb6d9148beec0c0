/*
 * Builds the table descriptors for the finance and finance history steps; nothing is read or
 * copied here. Both public functions pass label, table, caption and field names to
 * TablaDeFinanzas, which fills a TDescripcionDeTabla for the step to carry out. The kind of source
 * changes just two things: whether a label is present and whether the movements carry two more
 * columns.
 */
#include "legacyimport/PasoFinanzas.h"

#include "products/ConvencionesCatalogo.h"

namespace zant::legacyimport {

namespace paso_finanzas {

using products::TConsecutivo;

// An auto-parts source writes no log: its tables have no label.
TDescripcionDeTabla TablaDeFinanzas(TTipoDeFuente tipo, const char* etiqueta, const char* tabla,
                                    const char* caption, const QStringList& campos,
                                    TConsecutivo contador = {})
{
    // The values fill the descriptor by position, so their order must follow its members. Captions
    // hold accented letters, hence fromUtf8. When no counter is passed, contador is the enum's
    // zero value and the counter kind becomes 0.
    return {tipo == TTipoDeFuente::Motora ? QString() : QString::fromUtf8(etiqueta),
            QString::fromUtf8(tabla),
            QString::fromUtf8(caption),
            MismosCampos(campos),
            {},
            false,
            {static_cast<int>(contador)}};
}

} // namespace paso_finanzas

// The four tables whose field list includes Id are the same four that pass a counter. Keep the two
// together: a copied Id without its counter could later be handed out again to a new record.
QList<TDescripcionDeTabla> TablasDeFinanzas(TTipoDeFuente tipo)
{
    using paso_finanzas::TablaDeFinanzas;
    using products::TConsecutivo;
    // Six fields serve both kinds of source; version 6 ends up with eight.
    QStringList movimientos = {"Titulo", "Categoria", "Cantidad", "Tipo", "Descripcion", "Fecha"};
    // The auto-parts edition's movements are copied without their VAT and subtotal.
    if (tipo == TTipoDeFuente::Version6)
        movimientos << QStringLiteral("IVA") << QStringLiteral("SubTotal");
    // A liability with Id 7 is still 7 after the copy, so a movement whose Pasivo is 7 keeps its
    // owner without any translation.
    return {
        TablaDeFinanzas(tipo, "--------movimientosfinanzas", "Tbl_App_MovimientosFinanzas",
                        "Importación de movimientos finanzas", movimientos),
        TablaDeFinanzas(tipo, "--------pasivos", "Tbl_App_Pasivos", "Importación de pasivos",
                        {"Id", "Nombre", "Cantidad", "Fecha", "Saldo"},
                        TConsecutivo::ConsecutivoPasivos),
        TablaDeFinanzas(tipo, "--------movimientospasivos", "Tbl_App_MovimientosPasivos",
                        "Importación de movimientos pasivos",
                        {"Pasivo", "Cantidad", "Fecha", "Tipo", "Saldo"}),
        TablaDeFinanzas(tipo, "--------categorias finanzas", "Tbl_App_CategoriasFinanzas",
                        "Importación de categorias finanzas", {"Id", "Categoria"},
                        TConsecutivo::ConsecutivoCategoriasFinanzas),
        TablaDeFinanzas(tipo, "--------activos", "Tbl_App_Activos", "Importación de activos",
                        {"Nombre", "Precio", "PrecioReVenta", "TiempoVida", "Fecha"}),
        TablaDeFinanzas(tipo, "--------bancos", "Tbl_App_Bancos", "Importación de bancos",
                        {"Cuenta", "Cantidad", "Concepto", "Fecha", "Saldo", "Tipo"}),
        TablaDeFinanzas(tipo, "--------cheques", "Tbl_App_Cheques", "Importación de cheques",
                        {"NoCheque", "Cuenta", "Cantidad", "Proveedor", "FechaEmision",
                         "FechaVencimiento", "Status"}),
        TablaDeFinanzas(tipo, "--------cuentas bancos", "Tbl_App_CuentasBancos",
                        "Importación de cuentas de banco", {"Id", "Cuenta", "Banco", "Saldo"},
                        TConsecutivo::ConsecutivoCuentasBancos),
        TablaDeFinanzas(tipo, "--------cuentas por pagar", "TblCtrl_CuentasxPagar",
                        "Importación de cuentas por pagar",
                        {"Id", "Proveedor", "Cantidad", "Documento", "Fecha", "Pagado",
                         "FechaVencimiento", "Saldo", "Status", "Compra"},
                        TConsecutivo::ConsecutivoCuentasPorPagar),
        TablaDeFinanzas(tipo, "--------kardex cuentas por pagar", "TblCtrl_KardexCuentasxPagar",
                        "Importación de detalle cuentas por pagar",
                        {"Cuenta", "Cantidad", "Fecha", "Proveedor", "ProveedorNom"}),
    };
}

// Here the kind of source decides the label alone; tables, captions and fields are the same for
// both.
QList<TDescripcionDeTabla> TablasDeHistorialFinanzas(TTipoDeFuente tipo)
{
    using paso_finanzas::TablaDeFinanzas;
    // Cuenta and Pasivo are copied as they stand, so these snapshots rely on the finance step
    // having kept the Ids of accounts and liabilities. No Id is listed, and so no counter is
    // passed.
    return {
        TablaDeFinanzas(tipo, "--------Hist_Bancos", "Tbl_Hist_Bancos",
                        "Importación de historial de bancos", {"Cuenta", "Saldo", "Fecha"}),
        TablaDeFinanzas(tipo, "--------Hist Mercancias", "Tbl_Hist_Mercancias",
                        "Importación de historial de mercancías", {"Familia", "Total", "Fecha"}),
        TablaDeFinanzas(tipo, "--------Hist Pasivos", "Tbl_Hist_Pasivos",
                        "Importación de historial de pasivos", {"Pasivo", "Saldo", "Fecha"}),
        TablaDeFinanzas(tipo, "--------Hist_CuentasXpagarxcobrar", "Tbl_Hist_CuentasXPagarXCobrar",
                        "Importación de historial de cuentas por pagar y cobrar",
                        {"Fecha", "SaldoXPagar", "SaldoXCobrar"}),
    };
}

} // namespace zant::legacyimport
