/*
 * Turns the sale on the screen into a transfer to another branch and stores it as one document.
 * TraspasoDeVenta copies the running sale into a plain struct, and GuardadoTraspaso::Guardar works
 * from that struct alone. Guardar checks the quantities first, then does its writing inside the
 * callback given to core::GuardarDocumento: the number, the header, and for each line its stock
 * movement followed by its row. The number is taken first because header, stock movements and
 * lines are tied together by it. Each call to Paso names the step under way, and the failure
 * message quotes that name.
 */
#include "sales/GuardadoTraspaso.h"

#include "platform/db/DbValues.h"
#include "platform/db/Rows.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/ConvencionesCatalogo.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"
#include "sales/ReglasVenta.h"
#include "sales/VentaEnCurso.h"

#include <QDateTime>

namespace zant::sales {

namespace {

// Has the shape that TGuardado's Mensaje expects, so Guardar assigns it directly. Its promise that
// nothing was stored holds because the writes happen inside the document's callback; a write moved
// outside it would make the text untrue.
QString MensajeTraspasoNoGuardado(const QString& paso, const QString& detalle)
{
    return text::u8("El traspaso no se guardó y no quedó registrado nada de él, ni salió mercancía del inventario. Si el "
             "problema persiste, envía a soporte técnico ZANT una impresión de pantalla sobre este error, Gracias! "
             "Error: ")
        + paso + text::u8("\n") + detalle;
}

// A negative quantity would put the goods into this store's stock instead of sending them.
void RevisarCantidades(const QList<TLineaTraspaso>& lineas)
{
    // Without this check an empty transfer would take a number and leave a header with no lines.
    if (lineas.isEmpty())
        throw text::Refusal(text::u8("No hay productos capturados"));
    // Stops at the first bad line and names it counting from 1, so index 0 is reported as "renglón
    // 1". A quantity of exactly 0 is refused as well.
    for (qsizetype i = 0; i < lineas.size(); ++i)
        if (lineas[i].Cantidad <= 0)
            throw text::Refusal(text::u8("El renglón ") + QString::number(i + 1) + text::u8(" (") + lineas[i].Nombre
                                + text::u8(") tiene una cantidad de ") + text::FloatToStr(lineas[i].Cantidad)
                                + text::u8("; para traspasarlo la cantidad debe ser mayor a 0, por favor corrígela. Gracias!"));
}

} // namespace

TTraspaso TraspasoDeVenta(const TVentaEnCurso& venta, int sucursal)
{
    // The result holds plain values, so the save does not depend on the sale once this returns.
    TTraspaso t;
    const TTotalesVenta totales = venta.Totales();
    t.Total = totales.Total;
    // The general discount counts only while the screen shows it.
    t.Descuento = totales.DescuentoCant > 0 ? venta.DescuentoGeneral() : 0;
    t.Sucursal = sucursal;
    // A negative warehouse becomes 0, the main one: -1 gives 0, while 3 stays 3.
    t.Almacen = std::max(0, venta.AlmacenDeVenta());
    for (const TRenglonVenta& renglon : venta.Renglones()) {
        TLineaTraspaso linea;
        linea.Codigo = renglon.Codigo;
        linea.Nombre = renglon.Nombre;
        linea.Cantidad = renglon.Cantidad;
        // The discount is a percent: a gross price of 200 with a discount of 10 gives 200 * (1 -
        // 0.1) = 180.
        linea.Precio = t.Descuento != 0 ? renglon.PrecioBruto * (1 - t.Descuento / 100) : renglon.PrecioBruto;
        // This total includes taxes while Precio does not, so quantity times price need not equal
        // it.
        linea.Subtotal = renglon.Partida.Total;
        t.Lineas.append(linea);
    }
    return t;
}

GuardadoTraspaso::GuardadoTraspaso(int usuario)
    : usuario_(usuario)
{
}

int GuardadoTraspaso::Guardar(const TTraspaso& t) const
{
    // Comes before the document is opened, so that a refused transfer uses up no number.
    RevisarCantidades(t.Lineas);
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = MensajeTraspasoNoGuardado;
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // Taken once, so that the header and its lines carry the same moment.
        const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
        documento.Paso(text::u8("2170"));
        const int numero = products::NumeroDeRegistro(cnn, products::TConsecutivo::ConsecutivoTraspasosSucursales);
        // The destination branch goes in the Cliente column, and the payment columns are 0 because
        // a transfer collects nothing.
        db::InsertRow(cnn, text::u8("tbl_app_saldosTraspasos"),
                      {{"Id", numero},
                       {"Total", text::roundHalfEven4(t.Total)},
                       {"Fecha", ahora},
                       {"Tipo", text::u8("Venta")},
                       {"Descuento", t.Descuento},
                       {"Efectivo", 0},
                       {"Cambio", 0},
                       {"Tarjeta", 0},
                       {"Cheque", 0},
                       {"Factura", 0},
                       {"Credito", 0},
                       {"Cliente", t.Sucursal}});
        for (const TLineaTraspaso& linea : t.Lineas) {
            TProducto producto;
            QVariant exAct;
            QVariant proveedor = 0;
            // A generic code skips this block: producto keeps its empty state, the supplier stays
            // 0 and ExAct is stored as null.
            if (!EsCodigoGenerico(linea.Codigo)) {
                documento.Paso(text::u8("2194"));
                producto.SelProductoParaGuardarVenta(linea.Codigo);
                // The sign is turned because goods leave: a line of 3 moves -3. This relies on
                // RevisarCantidades having refused quantities of 0 or less.
                producto.ModExistencia(TTipoMovimiento::ZTVenta, t.Almacen, -linea.Cantidad, numero);
                exAct = producto.Existencia();
                // The stock lookup reads no supplier.
                proveedor = db::scalarCached(cnn, text::u8("SELECT Proveedor FROM tbl_app_productos WHERE Id = :id"),
                                             {{text::u8("id"), producto.Id()}});
            }
            documento.Paso(text::u8("2200"));
            // A loaded product gives its own Id and name; otherwise the line's code is turned into
            // a number, where "00" and text that is no number both give 0. The branch goes in
            // Vendedor here, not in Cliente as in the header. Total repeats the whole transfer's
            // total on each line, so it must not be summed over the lines.
            db::InsertRow(cnn, text::u8("tbl_app_kardexTraspasos"),
                          {{"Codigo", producto.Id() != 0 ? producto.Id() : linea.Codigo.toInt()},
                           {"Nombre", producto.Id() != 0 ? producto.Nombre() : linea.Nombre},
                           {"Vendedor", t.Sucursal},
                           {"Cantidad", linea.Cantidad},
                           {"Precio", text::roundHalfEven4(linea.Precio)},
                           {"Subtotal", text::roundHalfEven4(linea.Subtotal)},
                           {"Total", text::roundHalfEven4(t.Total)},
                           {"Fecha", ahora},
                           {"Tipo", text::u8("Venta")},
                           {"Saldo", numero},
                           {"Costo", producto.Costo()},
                           {"Proveedor", proveedor},
                           {"Usuario", usuario_},
                           {"ExAct", exAct}});
        }
        return numero;
    });
}

} // namespace zant::sales
