/*
 * Saves a sale as a layaway: Nuevo creates one with its header, first payment and lines, and
 * Agregar appends lines to one that is still open. Both take a snapshot of the sale and check it
 * first, then write inside the function given to core::GuardarDocumento, which may run it again
 * from the start when the database is busy. RepartirPagos condenses the payments into the sums
 * that the header and the payment row share. TLineasDeApartado writes the lines and, depending on
 * existenciaAlPagar_, moves their stock.
 */
#include "sales/GuardadoApartado.h"

#include "platform/db/DbValues.h"
#include "platform/db/Rows.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"
#include "sales/Apartados.h"
#include "sales/RenglonDeKardex.h"
#include "sales/VentaEnCurso.h"

namespace zant::sales {

namespace {

// Set as TGuardado::Mensaje by both Nuevo and Agregar; paso ends the fixed text and detalle starts
// on a line of its own.
QString MensajeApartadoNoGuardado(const QString& paso, const QString& detalle)
{
    return text::u8("Error ocurrido en el proceso, por favor, reinicia la ventana de ventas, recaptura la venta y si el "
             "problema persiste, envía a soporte técnico ZANT una impresión de pantalla sobre este error, Gracias! "
             "El apartado no se guardó y no quedó registrado nada de él. Error: ")
        + paso + text::u8("\n") + detalle;
}

// The first payment split as the header and its payment row keep it. Transfers go with cheques;
// "No Identificado", "No Aplica" and the wallet count in the paid total only.
struct TPrimerPago
{
    // Amounts are in pesos and not yet rounded. Monedero is kept apart because Nuevo needs it for
    // the wallet movement, not for a column of the header.
    double Abonado = 0, Efectivo = 0, Tarjeta = 0, Cheque = 0, Monedero = 0;
};

// Adds up the payments by kind. With a rate of 18, 500 in cash and 20 dollars give Efectivo 500 +
// 20 * 18 = 860; another 140 by card gives Tarjeta 140 and Abonado 1000.
TPrimerPago RepartirPagos(const QList<TPago>& pagos, double tipoDeCambio)
{
    TPrimerPago r;
    for (const TPago& pago : pagos) {
        const double cantidad = pago.Cantidad();
        // One amount of zero or less refuses the whole list, even if the rest would make a valid
        // payment. The check stands before the switch, so it also covers the kinds that get no
        // column.
        if (cantidad <= 0)
            throw text::Refusal(text::u8(mensajes_apartado::AbonoCero));
        switch (pago.Tipo) {
        case TMetodoPago::ZTEfectivo: r.Efectivo += cantidad; r.Abonado += cantidad; break;
        case TMetodoPago::ZTDolares: r.Efectivo += cantidad * tipoDeCambio; r.Abonado += cantidad * tipoDeCambio; break;
        case TMetodoPago::ZTTarjetaDebito:
        case TMetodoPago::ZTTarjetaCredito: r.Tarjeta += cantidad; r.Abonado += cantidad; break;
        case TMetodoPago::ZTCheque:
        case TMetodoPago::ZTTransferencia: r.Cheque += cantidad; r.Abonado += cantidad; break;
        case TMetodoPago::ZTMonedero: r.Monedero += cantidad; r.Abonado += cantidad; break;
        case TMetodoPago::ZTNoIdentificado:
        case TMetodoPago::ZTNoAplica: r.Abonado += cantidad; break;
        case TMetodoPago::ZTNil: break;
        }
    }
    return r;
}

// Writes the layaway lines of the sale under layaway `numero`, moving their stock from `almacen`
// unless it leaves at the pay-off.
class TLineasDeApartado
{
public:
    // Holds the open document by reference, so the object must not outlive the save; both callers
    // use it as a temporary inside the function they pass to GuardarDocumento.
    TLineasDeApartado(core::TDocumentoAbierto& documento, int usuario, bool existenciaAlPagar)
        : doc_(documento)
        , cnn_(documento.Conexion())
        , usuario_(usuario)
        , existenciaAlPagar_(existenciaAlPagar)
    {
    }

    // The total is repeated on the row of each line and is not computed from lineas: Nuevo passes
    // the rounded sale total, Agregar the total read from the layaway before these lines are
    // added.
    void Escribir(const QList<TLineaVenta>& lineas, double iva, int vendedor, int numero, int almacen, double total)
    {
        const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
        for (const TLineaVenta& linea : lineas) {
            doc_.Paso(text::u8("2000"));
            TProducto producto;
            producto.SelProducto(linea.Codigo, TTipoSeleccion::ZTT_Id, TPerfilesDeCampos::ZTP_AgregarProductoVenta);
            const TPartida partida = producto.CalcularPartida(linea.Cantidad, linea.PrecioBruto, iva, linea.Descuento);
            // The line's own values of an active product; a special line finds none and keeps zeros.
            const QVariant id = IdDeCodigo(linea.Codigo);
            auto q = db::execCached(cnn_,
                                    text::u8("SELECT Id, Costo, Proveedor, Unidad, ComisionTipo, ComisionCant, Precio1, TipoProducto "
                                      "FROM tbl_app_productos WHERE Id = :id AND Inactivo = 0"),
                                    {{text::u8("id"), id}});
            // A null id stops before next(), and a missing or inactive product returns no row. In
            // both cases columna yields 0, and the stock block below is skipped.
            const bool esProducto = !id.isNull() && q->next();
            const auto columna = [&](int c) { return esProducto ? q->value(c) : QVariant(0); };
            const double precio1 = columna(6).toDouble();
            const double listaConImpuestos =
                precio1 * (1 + (partida.IVAPorcentaje + partida.IEPSPorcentaje + partida.ISHPorcentaje) / 100);
            // A line charged at the list price, within 0.00005, stores that price with the three
            // taxes added; otherwise Precio1 is stored as it stands. With Precio1 100, 16 percent
            // IVA and no other tax, a PrecioBruto of 100 stores 116 and a PrecioBruto of 90 stores
            // 100.
            const double precioEspecial =
                std::abs(precio1 - partida.PrecioBruto) > 0.00005 ? precio1 : listaConImpuestos;
            double costo = columna(1).toDouble();
            const int proveedor = columna(2).toInt();
            const int idUnidad = columna(3).toInt();
            // ComisionTipo 1 makes ComisionCant a percentage of the net price, other values an
            // amount per unit. For 3 units at a net price of 200, a ComisionCant of 5 gives 5 /
            // 100 * 200 * 3 = 30 in the first case and 5 * 3 = 15 in the second.
            const double comision = columna(4).toInt() == 1
                ? columna(5).toDouble() / 100 * partida.PrecioNeto * linea.Cantidad
                : columna(5).toDouble() * linea.Cantidad;
            const bool kit = columna(7).toInt() == 3;
            // columna reads through q, so the product's values must be taken above this call,
            // which ends the result before further statements run.
            q->finish();
            // A product of type 3 takes its cost from its components instead of its own Costo: 2
            // of a part costing 10 and 1 of a part costing 5 give 25. COALESCE makes the cost 0
            // when there are no components.
            if (kit)
                costo = db::scalarCached(cnn_,
                                         text::u8("SELECT COALESCE(SUM(c.Cantidad * p.Costo), 0) FROM tbl_app_componentes c "
                                           "JOIN tbl_app_productos p ON p.Id = c.Componente WHERE c.Producto = :id"),
                                         {{text::u8("id"), id}})
                            .toDouble();
            // Stays null, and is stored so, when the line moves no stock.
            QVariant exAct;
            if (!existenciaAlPagar_ && esProducto) {
                doc_.Paso(text::u8("2021"));
                TProducto stock;
                stock.SelProductoParaGuardarVenta(QString::number(id.toInt()));
                // The sign follows the net price: 3 units normally move -3, but with a negative
                // net price they move +3, so the stock goes up instead of down.
                const double cantidad = partida.PrecioNeto < 0 ? linea.Cantidad : -linea.Cantidad;
                exAct = stock.ModExistencia(TTipoMovimiento::ZTVenta, almacen, cantidad, numero);
            }
            doc_.Paso(text::u8("2030"));
            db::RowValues renglon =
                RenglonDeKardex(numero, linea, partida, text::roundHalfEven4(total), ahora);
            renglon += db::RowValues{{"PrecioEspecial", text::roundHalfEven4(precioEspecial)},
                                     {"Costo", text::roundHalfEven4(costo)},
                                     {"Proveedor", proveedor},
                                     {"Vendedor", SiNoCero(vendedor)},
                                     {"Comision", text::roundHalfEven4(comision)},
                                     {"Unidad", unidad(idUnidad)},
                                     {"ExAct", exAct},
                                     {"Tipo", text::u8("Apartado")},
                                     {"Usuario", usuario_}};
            db::InsertRow(cnn_, text::u8("tbl_app_kardexapartados"), renglon);
        }
    }

private:
    // Id 0 means no unit and skips the query. An unknown Id or an empty abbreviation falls back to
    // "Pza" as well, so the row does not go without a unit text.
    QString unidad(int id)
    {
        const QVariant abreviatura =
            id == 0 ? QVariant()
                    : db::scalarCached(cnn_, text::u8("SELECT Abreviatura FROM tbl_app_unidades WHERE Id = :u"), {{text::u8("u"), id}});
        const QString texto = abreviatura.toString();
        return texto.isEmpty() ? text::u8("Pza") : texto;
    }

    core::TDocumentoAbierto& doc_;
    const QSqlDatabase& cnn_;
    int usuario_;
    bool existenciaAlPagar_;
};

} // namespace

GuardadoApartado::GuardadoApartado(int usuario, bool existenciaAlPagar)
    : usuario_(usuario)
    , existenciaAlPagar_(existenciaAlPagar)
{
}

// The checks and the payment split run before the document opens, so a refusal there takes no
// number and a repeated attempt works from the same sale and sums. The numbers and the date are
// taken inside, afresh at each run of the function.
int GuardadoApartado::Nuevo(const TVentaEnCurso& venta, const TDatosDeApartado& datos) const
{
    TDatosDelCobro cobro;
    cobro.InfoExtra = datos.InfoExtra;
    const TVenta v = venta.Venta(cobro);
    if (v.Lineas.isEmpty())
        throw text::Refusal(text::u8("No hay productos capturados"));
    if (v.Pagos.isEmpty() || v.Cliente == 0)
        throw text::Refusal(text::u8("Por favor introduce la cantidad en efectivo o tarjeta a depositar y selecciona el "
                              "cliente. Gracias!"));
    const TPrimerPago pago = RepartirPagos(v.Pagos, datos.TipoDeCambio);
    // A wallet payment needs the card that MoverMonederoDeApartado is given further down.
    if (pago.Monedero > 0 && v.Monedero.isEmpty())
        throw text::Refusal(text::u8(mensajes_apartado::SinMonedero));

    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = MensajeApartadoNoGuardado;
    // Names the table and column where the header insert below stores documento.Clave(), so the
    // two places must agree. Agregar sets no such key, as it inserts no header row.
    guardado.Clave = core::TClaveDeGuardado{text::u8("tbl_app_saldosapartados"), text::u8("ClaveDeGuardado")};
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const QVariant ahora = db::dbDateTime(QDateTime::currentDateTime());
        const double total = text::roundHalfAway2(v.Total);
        const double abonado = text::roundHalfEven4(pago.Abonado);
        // Both sums are rounded before they are subtracted, so the result agrees with the stored
        // Total and Abonado. It is negative while money is still owed: 300 paid on 1000 gives
        // -700.
        const double cambio = text::roundHalfEven4(abonado - total);
        documento.Paso(text::u8("1930"));
        const int numero = TomarNumero(cnn, ConsecutivoApartados);
        // Stays null unless a discount is both chosen and greater than zero, so a DescuentoId left
        // without an amount is not recorded.
        QVariant descuento;
        if (v.DescuentoId > 0 && v.DescuentoGeneralCantidad > 0)
            descuento = db::scalarCached(cnn, text::u8("SELECT Descuento FROM tbl_app_descuentos WHERE Id = :d"),
                                         {{text::u8("d"), v.DescuentoId}});
        // An expiry that was not given is stored as midnight of 30 December 1899, the zero of
        // Delphi's TDateTime, rather than as null.
        const QDateTime vencimiento =
            datos.FechaVencimiento.isValid() ? datos.FechaVencimiento : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        documento.Paso(text::u8("1944"));
        db::InsertRow(cnn, text::u8("tbl_app_saldosapartados"),
                      {{"Id", numero},
                       {"Total", total},
                       {"Abonado", abonado},
                       {"Cambio", cambio},
                       {"Efectivo", text::roundHalfEven4(pago.Efectivo)},
                       {"Tarjeta", text::roundHalfEven4(pago.Tarjeta)},
                       {"Cheque", text::roundHalfEven4(pago.Cheque)},
                       {"Fecha", ahora},
                       {"Tipo", text::u8("Apartado")},
                       {"Descuento", descuento},
                       {"InfoDescuento", datos.InfoDescuento},
                       {"InfoExtra", v.InfoExtra.left(250)},
                       {"FechaVencimiento", db::dbDateTime(vencimiento)},
                       {"Cliente", v.Cliente},
                       {"Vendedor", SiNoCero(v.Vendedor)},
                       {"Usuario", usuario_},
                       {"Almacen", v.Almacen},
                       {"Credito", 0},
                       {"Corte", 0},
                       {"Cancelado", 0},
                       {"ClaveDeGuardado", documento.Clave()}});
        documento.Paso(text::u8("1978"));
        // The payment has a counter of its own, separate from the layaway's. Its row repeats the
        // header's sums, but its Total is the amount paid, not the price of the goods.
        const int idPago = TomarNumero(cnn, ConsecutivoPagosApartados);
        db::InsertRow(cnn, text::u8("tbl_app_saldospagosapartados"),
                      {{"Id", idPago},
                       {"Apartado", numero},
                       {"Cliente", v.Cliente},
                       {"Fecha", ahora},
                       {"Total", abonado},
                       {"Efectivo", text::roundHalfEven4(pago.Efectivo)},
                       {"Tarjeta", text::roundHalfEven4(pago.Tarjeta)},
                       {"Cheque", text::roundHalfEven4(pago.Cheque)},
                       {"Cambio", cambio},
                       {"Usuario", usuario_},
                       {"Cancelado", 0},
                       {"Credito", 0},
                       {"Corte", 0}});
        if (pago.Monedero > 0) {
            documento.Paso(text::u8("1990"));
            // The movement is given the payment number idPago, not the layaway number. It belongs
            // to the same save, so a refusal here leaves neither header nor payment behind.
            MoverMonederoDeApartado(cnn, v.Monedero, pago.Monedero, idPago);
        }
        TLineasDeApartado(documento, usuario_, existenciaAlPagar_)
            .Escribir(v.Lineas, v.Iva, v.Vendedor, numero, v.Almacen, total);
        return numero;
    });
}

double GuardadoApartado::Agregar(int apartado, const TVentaEnCurso& venta) const
{
    // An empty TDatosDelCobro is enough because nothing is charged here; a sale that carries
    // payments is refused below rather than having them dropped silently.
    const TVenta v = venta.Venta({});
    if (!v.Pagos.isEmpty())
        throw text::Refusal(text::u8("En agregados a apartados, no puedes capturar cantidades de pago, para hacer abonos, "
                              "favor de dirigirse al módulo de apartados, gracias!"));
    if (v.Lineas.isEmpty())
        throw text::Refusal(text::u8("No hay productos capturados"));
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = MensajeApartadoNoGuardado;
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(text::u8("2010"));
        // Read inside the save, so a layaway paid off in the meantime is noticed; a Factura other
        // than 0 marks it as paid.
        const TApartado a = ApartadoExistente(cnn, apartado);
        if (a.Factura != 0)
            throw text::Refusal(text::u8(mensajes_apartado::YaCobradoAgregar));
        // The layaway's Almacen takes the place of the sale's: goods added to a layaway of
        // warehouse 2 leave warehouse 2 even if the sale on the screen is set to warehouse 1.
        TLineasDeApartado(documento, usuario_, existenciaAlPagar_)
            .Escribir(v.Lineas, v.Iva, v.Vendedor, apartado, a.Almacen, a.Total);
        documento.Paso(text::u8("2044"));
        // Must follow the writing of the lines, since the new total has to include them.
        return TotalizarApartado(cnn, apartado);
    });
}

} // namespace zant::sales
