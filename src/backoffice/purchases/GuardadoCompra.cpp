/*
 * Writes a captured purchase to the database as one unit of work. Guardar settles what needs no
 * connection first, then runs the rest in the function it passes to core::GuardarDocumento:
 * duplicate check, header, lines, payable or expense, and lots. The purchase number is taken early
 * because later rows refer to it. Costs and totals are not worked out again here: the purchase
 * must arrive already costed, since CostoReal and Totales are stored as they come.
 */
#include "backoffice/purchases/GuardadoCompra.h"

#include "backoffice/purchases/CostoCompra.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/ConvencionesCatalogo.h"
#include "products/Documento.h"
#include "products/EntornoProductos.h"
#include "products/ZANT_Producto.h"

#include <QSqlQuery>

#include <array>
#include <optional>

namespace zant::backoffice {

namespace {

// Accepts a decimal whole number with blanks around it: " 0123 " gives 123, while "A-15" or an
// empty text gives no value. The payable stores this number; the header keeps the document as
// typed.
std::optional<qint64> DocumentoEntero(const QString& documento)
{
    bool ok = false;
    const qint64 n = documento.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString NombreDeProveedor(const QSqlDatabase& cnn, int proveedor)
{
    return db::scalar(cnn, QStringLiteral("SELECT Nombre FROM tbl_app_proveedores WHERE Id = :id"),
                      {{QStringLiteral("id"), proveedor}})
        .toString();
}

// `ahora` comes from the caller so that the history rows of one save share the same time. `valor`
// is the new cost or price, not the one it replaces.
void Historia(const QSqlDatabase& cnn, int producto, const QVariant& ahora, const QString& tipo, double valor, int usuario)
{
    db::InsertRow(cnn, QStringLiteral("Tbl_Hist_PreciosyCostos"),
                  {{"Producto", producto},
                   {"Fecha", ahora},
                   {"Tipo", tipo},
                   {"Valor", valor},
                   {"Usuario", usuario},
                   {"Modulo", text::u8(ModuloCapturaDeCompras)}});
}

} // namespace

// Without a series the condition is left out of the SQL altogether, so one stored purchase of any
// series is enough to answer true. With one, COALESCE lets rows whose Serie is NULL take part in
// the comparison.
bool CompraExistente(const QSqlDatabase& cnn, int proveedor, const QString& documento,
                     const std::optional<QString>& serie)
{
    QVariantMap params{{QStringLiteral("p"), proveedor}, {QStringLiteral("d"), documento}};
    QString sql = QStringLiteral("SELECT COUNT(*) FROM tbl_app_saldosCompras WHERE Proveedor = :p AND Documento = :d");
    if (serie) {
        sql += QStringLiteral(" AND COALESCE(Serie, '') = :s");
        // An empty series is a text, never NULL, so that it matches the empty series stored.
        params.insert(QStringLiteral("s"), serie->isNull() ? QStringLiteral("") : *serie);
    }
    return db::scalar(cnn, sql, params).toInt() > 0;
}

GuardadoCompra::GuardadoCompra(int usuario)
    : usuario_(usuario)
{
}

// Runs in two stages: the credit check and the total come before the transaction, and the rest
// happens inside the function given to GuardarDocumento, where an exception leaves by way of that
// call. The order of the steps matters, because the lines need the header's number and each line
// must read the product's old values before replacing them.
int GuardadoCompra::Guardar(const TCompra& compra) const
{
    const std::optional<qint64> documentoEntero = DocumentoEntero(compra.Encabezado.Documento);
    if (compra.Encabezado.Credito && !documentoEntero)
        throw text::Refusal(text::u8(MensajeDocumentoNoEntero));
    const int decimales = compra.Decimales();
    // Taken once, so that the header, the kardex lines, the payable and the expense carry the same
    // amount.
    const double total = compra.TotalGuardado();
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return text::u8("La compra no se guardó, por favor inténtalo de nuevo. Error: ") + paso + u'\n' + detalle;
    };
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // Two dates are in play: `ahora`, the moment of saving, goes to the histories and the
        // kardex, while `fecha`, the date of the purchase, goes to the header and to the payable
        // or expense.
        const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
        const QVariant fecha = db::dbDateTime(compra.Encabezado.Fecha);
        // Supplier 0 skips the check, so purchases without a supplier may repeat a document. The
        // header's series arrives as a filled optional, so the series is compared here even when
        // none was typed.
        if (compra.Encabezado.Proveedor != 0 && CompraExistente(cnn, compra.Encabezado.Proveedor, compra.Encabezado.Documento, compra.Encabezado.Serie))
            throw text::Refusal(text::u8(MensajeCompraExistente));

        documento.Paso(text::u8("Encabezado"));
        // Taken before the first insert because the cost history, the stock movement, the kardex
        // lines and the payable all store it as their link to this purchase.
        const int numero = products::NumeroDeRegistro(cnn, products::TConsecutivo::ConsecutivoCompras);
        // Subtotal holds the amount after the discount and before taxes, as CalcTot adds it up.
        // The IVA rate is stored as 0 when costs carry no taxes, so that it agrees with an IVATot
        // of 0.
        db::InsertRow(cnn, QStringLiteral("tbl_app_saldosCompras"),
                      {{"Id", numero},
                       {"Total", total},
                       {"Fecha", fecha},
                       {"Tipo", QStringLiteral("Compra")},
                       {"Proveedor", compra.Encabezado.Proveedor},
                       {"Documento", compra.Encabezado.Documento},
                       {"Serie", compra.Encabezado.Serie.isNull() ? QStringLiteral("") : compra.Encabezado.Serie},
                       {"UUID", compra.Encabezado.UUID},
                       {"TipoPago", compra.Encabezado.Credito ? text::u8("Crédito") : QStringLiteral("Contado")},
                       {"Almacen", compra.Encabezado.Almacen},
                       {"Usuario", usuario_},
                       {"Flete", text::roundHalfEven4(compra.Opciones.Flete)},
                       {"OtrosGastos", text::roundHalfEven4(compra.Opciones.OtrosGastos)},
                       {"Descuento", compra.Opciones.Descuento},
                       {"IVA", compra.Opciones.CostosConImpuestos ? compra.Opciones.IVAConf : 0.0},
                       {"IVATot", compra.Totales.Iva},
                       {"Subtotal", compra.Totales.Total},
                       {"IEPS", text::roundHalfEven4(compra.Totales.IEPS)}});

        // Lines are handled one by one, not grouped by product. If a product appears twice, the
        // second line reads the cost and prices the first one has just written, and the values of
        // the last line are the ones that remain.
        for (const TRenglonCompra& r : compra.Renglones) {
            documento.Paso(text::u8("Renglón ") + QString::number(r.Producto.Id));
            // The product's cost and prices before this purchase.
            std::array<double, 6> anteriores{};
            {
                QSqlQuery q = db::exec(cnn,
                                       QStringLiteral("SELECT Costo, Precio1, Precio2, Precio3, Precio4, Precio5 "
                                                      "FROM tbl_app_productos WHERE Id = :id"),
                                       {{QStringLiteral("id"), r.Producto.Id}});
                // Index 0 is the cost and 1 to 5 are the prices, in the order of the SELECT.
                // Without a row, or with NULL columns, the values are 0, so a cost or price other
                // than 0 counts as a change.
                if (q.next())
                    for (int i = 0; i < 6; ++i)
                        anteriores[size_t(i)] = q.value(i).toDouble();
            }
            // The cost stored is the landed cost as the grid shows it.
            const double costo = ComoMoneda(r.CostoReal, decimales);
            std::array<double, 5> precios{};
            // The grid's prices may include taxes, so they are taken back to the stored form
            // before being written and compared: 116 at 16 % becomes 100. Comparing the shown
            // value with the stored one would log a change on every save.
            for (size_t i = 0; i < precios.size(); ++i)
                precios[i] = PrecioGuardado(r.Precios[i], r.Producto, compra.Opciones);
            db::UpdateRow(cnn, QStringLiteral("tbl_app_productos"),
                          {{"Precio1", precios[0]},
                           {"Precio2", precios[1]},
                           {"Precio3", precios[2]},
                           {"Precio4", precios[3]},
                           {"Precio5", precios[4]},
                           {"Costo", costo}},
                          QStringLiteral("Id = :id"), {{QStringLiteral("id"), r.Producto.Id}});
            // A changed cost goes to two tables: one row ties it to this purchase and supplier,
            // the other joins the common log of costs and prices. An unchanged cost leaves no
            // trace in either.
            if (anteriores[0] != costo) {
                db::InsertRow(cnn, QStringLiteral("Tbl_App_HistorialCostos"),
                              {{"Producto", r.Producto.Id},
                               {"Fecha", ahora},
                               {"Costo", costo},
                               {"Compra", numero},
                               {"Proveedor", compra.Encabezado.Proveedor}});
                Historia(cnn, r.Producto.Id, ahora, QStringLiteral("Costo"), costo, usuario_);
            }
            // The shift by one skips the cost held at index 0: i = 0 compares anteriores[1] with
            // price 1 and logs it as "Precio 1".
            for (size_t i = 0; i < precios.size(); ++i) {
                if (anteriores[i + 1] != precios[i])
                    Historia(cnn, r.Producto.Id, ahora, QStringLiteral("Precio %1").arg(i + 1), precios[i], usuario_);
            }
            TProducto producto;
            producto.SelProductoParaGuardarVenta(QString::number(r.Producto.Id));
            // The stock returned for this warehouse is kept in the line's ExAct below, so the
            // movement has to come before the kardex insert.
            const double existencia =
                producto.ModExistencia(TTipoMovimiento::ZTVenta, compra.Encabezado.Almacen, r.Cantidad, numero);
            // Precio is the landed cost as rounded above, and CostoFactura the unit cost invoiced.
            // Subtotal belongs to the line, but Total repeats the amount of the whole purchase on
            // each row, so adding up Total over the lines counts it several times.
            db::InsertRow(cnn, QStringLiteral("tbl_app_kardexCompras"),
                          {{"Codigo", r.Producto.Id},
                           {"Nombre", r.Producto.Nombre},
                           {"Precio", costo},
                           {"Cantidad", r.Cantidad},
                           {"Subtotal", text::roundHalfEven4(r.Cantidad * costo)},
                           {"Total", total},
                           {"Fecha", ahora},
                           {"Tipo", QStringLiteral("Compra")},
                           {"Saldo", numero},
                           {"Usuario", usuario_},
                           {"Corte", 0},
                           {"ExAct", existencia},
                           {"CostoFactura", r.CostoFactura}});
        }

        if (compra.Encabezado.Credito) {
            documento.Paso(text::u8("Cuenta por pagar"));
            // A NULL in Dias_Credito reads as 0, which makes the payable due on the date of the
            // purchase itself.
            const int dias = db::scalar(cnn, QStringLiteral("SELECT Dias_Credito FROM tbl_app_proveedores WHERE Id = :id"),
                                        {{QStringLiteral("id"), compra.Encabezado.Proveedor}})
                                 .toInt();
            const int cuenta = products::NumeroDeRegistro(cnn, products::TConsecutivo::ConsecutivoCuentasPorPagar);
            // documentoEntero has a value here because a credit purchase without one was refused
            // at the start. The due date adds whole days in seconds, 30 days being 2,592,000, and
            // the product is computed in 64 bits so that a long term does not overflow an int.
            db::InsertRow(cnn, QStringLiteral("TblCtrl_CuentasxPagar"),
                          {{"Id", cuenta},
                           {"Proveedor", compra.Encabezado.Proveedor},
                           {"Cantidad", total},
                           {"Documento", *documentoEntero},
                           {"Fecha", fecha},
                           {"Pagado", 0},
                           {"FechaVencimiento", db::dbDateTime(compra.Encabezado.Fecha.addSecs(qint64(dias) * 24 * 3600))},
                           {"Saldo", total},
                           {"Status", QStringLiteral("Nota sin pago")},
                           {"Compra", numero}});
        } else {
            documento.Paso(text::u8("Egreso"));
            // An expense is stored with negative signs: a purchase of 116 with 16 of VAT gives
            // -116, -16 and -100. Without a category the column is left NULL.
            db::InsertRow(cnn, QStringLiteral("tbl_app_movimientosfinanzas"),
                          {{"Titulo", text::u8("Compra de Mercancía")},
                           {"Categoria", compra.Encabezado.Categoria ? QVariant(*compra.Encabezado.Categoria) : QVariant()},
                           {"Tipo", 1},
                           {"Cantidad", -total},
                           {"Descripcion", NombreDeProveedor(cnn, compra.Encabezado.Proveedor) + QStringLiteral(" - Documento: ") +
                                               compra.Encabezado.Documento},
                           {"Fecha", fecha},
                           {"IVA", -compra.Totales.Iva},
                           {"SubTotal", -compra.Totales.Total}});
        }

        documento.Paso(text::u8("Lotes"));
        for (const TLotesDeRenglon& lotes : compra.Lotes) {
            // lotes.Renglon is a position in compra.Renglones, not a product Id, so the lines must
            // keep their order between the capture of the lots and the save.
            const int producto = compra.Renglones.at(size_t(lotes.Renglon)).Producto.Id;
            for (const TLote& lote : lotes.Lotes)
                db::InsertRow(cnn, QStringLiteral("Tbl_App_Caducidades"),
                              {{"Producto", producto}, {"Lote", lote.Lote}, {"Caducidad", db::dbDateTime(lote.Caducidad.startOfDay())}});
        }
        return numero;
    });
}

} // namespace zant::backoffice
