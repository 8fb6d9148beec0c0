/*
 * Stores what happens to a layaway after it is made: part payments, the pay-off that turns it into
 * a sale note, and the cancellation of the layaway, of one line or of one payment. Each operation
 * runs inside core::GuardarDocumento, reads the current rows, refuses by throwing, and then
 * writes, so that its rows are kept together or not at all. Paso names the stage under way for the
 * error message. existenciaAlPagar_ decides when stock moves: if true the pay-off takes it, if
 * false the cancellations of a layaway or line give it back. CancelarPago undoes the other two
 * payment paths and relies on the marks they leave: Nota, ExAct and the payment's number on the
 * wallet charge.
 */
#include "cashdesk/GuardadoApartados.h"

#include "cashdesk/MovimientosDeCorteCerrado.h"
#include "cashdesk/NotaDeVenta.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/ColaNube.h"
#include "products/ConvencionesCatalogo.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"
#include "sales/Apartados.h"

#include <QDateTime>

namespace zant::cashdesk {

namespace {

using namespace sales::mensajes_apartado;

// Reads the clock at every call, so rows of one operation may carry slightly different times.
QVariant Ahora()
{
    return db::dbDateTime(QDateTime::currentDateTime());
}

// The common save settings with a message of this operation's own: the text passed in starts the
// sentence, then come the stage that failed and the detail.
core::TGuardado Guardado(const char* operacion)
{
    core::TGuardado guardado = products::GuardadoDeDocumento();
    const QString que = text::u8(operacion);
    // The text is captured by value because the message is built later, when this function has
    // already returned.
    guardado.Mensaje = [que](const QString& paso, const QString& detalle) {
        return que + text::u8(" no se guardó y no quedó registrado nada de ella. Si el problema persiste, envía a soporte "
                       "técnico ZANT una impresión de pantalla sobre este error, Gracias! Error: ")
            + paso + text::u8("\n") + detalle;
    };
    return guardado;
}

// The payment row's column of each kind; the wallet has none, so the cut expects no cheque.
QString ColumnaDelAbono(TFormaDeAbono forma, bool liquidacion)
{
    switch (forma) {
    case TFormaDeAbono::Efectivo: return text::u8("Efectivo");
    case TFormaDeAbono::TarjetaDebito:
    case TFormaDeAbono::TarjetaCredito: return text::u8("Tarjeta");
    // The same kind lands in two columns: a part payment by transfer fills Transferencia, a
    // pay-off by transfer fills Cheque.
    case TFormaDeAbono::Transferencia: return liquidacion ? text::u8("Cheque") : text::u8("Transferencia");
    case TFormaDeAbono::Monedero: return {};
    }
    // Reached only with a value outside the enumeration; it is treated like the wallet, with no
    // column.
    return {};
}

// Writes one payment row, open for the next cut (Corte 0). A valid nota marks a pay-off, and
// Abonar passes an invalid one. The amount goes in Total and again in the column of its kind: 150
// in cash gives Total 150 and Efectivo 150, while 150 from the wallet gives Total 150 and no kind
// column.
void EscribirPago(const QSqlDatabase& cnn, int id, const sales::TApartado& a, double importe, TFormaDeAbono forma,
                  int usuario, const QVariant& tipo, const QVariant& cambio, const QVariant& nota)
{
    db::RowValues pago{{"Id", id},
                       {"Apartado", a.Id},
                       {"Cliente", a.Cliente},
                       {"Fecha", Ahora()},
                       {"Total", text::roundHalfEven4(importe)},
                       {"Tipo", tipo},
                       {"Cambio", cambio},
                       {"Nota", nota},
                       {"Usuario", usuario},
                       {"Cancelado", 0},
                       {"Credito", 0},
                       {"Corte", 0}};
    const QString columna = ColumnaDelAbono(forma, nota.isValid());
    if (!columna.isEmpty())
        pago.append(db::ColumnValue{columna, text::roundHalfEven4(importe)});
    db::InsertRow(cnn, text::u8("tbl_app_saldospagosapartados"), pago);
}

// The record of the stock a layaway's change moved.
void EscribirMovimiento(const QSqlDatabase& cnn, int codigo, const QString& nombre, double cantidad,
                        const QVariant& exAct, int apartado, int usuario)
{
    // The quantity is expected positive whichever way the stock went. PagarTotalmente writes its
    // withdrawals through here as well, under the same type text.
    db::InsertRow(cnn, text::u8("Tbl_App_KardexApartadosCanceladosInv"),
                  RegistroDeExistencia(codigo, nombre, cantidad, text::u8("Cancelación"), usuario, exAct,
                                       apartado, Ahora()));
}

// The stock given back or taken by the layaway window, with its record.
void MovimientoRegistrado(const QSqlDatabase& cnn, int codigo, const QString& nombre, double cantidad, int almacen,
                          int apartado, int usuario, bool registrar)
{
    // A positive quantity returns stock and a negative one takes it. An invalid result means there
    // is no stock figure to record, so no row is written. With registrar false the stock still
    // moves and only the record is left out.
    const QVariant exAct = RegresarExistencia(codigo, almacen, cantidad, apartado);
    if (!exAct.isValid() || !registrar)
        return;
    EscribirMovimiento(cnn, codigo, nombre, std::abs(cantidad), exAct, apartado, usuario);
}

// Product type 3 counts as a kit. A product that is not found reads as 0, hence not a kit.
bool EsKit(const QSqlDatabase& cnn, int codigo)
{
    return db::scalarCached(cnn, text::u8("SELECT TipoProducto FROM tbl_app_productos WHERE Id = :id"), {{text::u8("id"), codigo}})
               .toInt()
        == 3;
}

} // namespace

// The payment method text stored on the note of a pay-off. Transfer and wallet share 99, so the
// note alone does not tell them apart; a value outside the enumeration gives an empty string.
QString MetodoPagoDeAbono(TFormaDeAbono forma)
{
    switch (forma) {
    case TFormaDeAbono::Efectivo: return text::u8("01-Efectivo");
    case TFormaDeAbono::TarjetaDebito: return text::u8("28-Tarjeta de Débito");
    case TFormaDeAbono::TarjetaCredito: return text::u8("04-Tarjeta de Crédito");
    case TFormaDeAbono::Transferencia:
    case TFormaDeAbono::Monedero: return text::u8("99-Otros");
    }
    return {};
}

// Both values hold for the object's whole life. The stock setting should be the one the layaway
// was made under, since it is what tells Cancelar and EliminarProducto whether there is stock to
// give back.
GuardadoApartados::GuardadoApartados(int usuario, bool existenciaAlPagar)
    : usuario_(usuario)
    , existenciaAlPagar_(existenciaAlPagar)
{
}

int GuardadoApartados::Abonar(int apartado, double importe, TFormaDeAbono forma, const QString& monedero) const
{
    // Written as a negation so that NaN is refused too, along with zero and negative amounts; a
    // plain importe <= 0 would let NaN through.
    if (!(importe > 0))
        throw text::Refusal(text::u8(AbonoCero));
    // Checked before the save starts, so a missing wallet code opens no transaction.
    if (forma == TFormaDeAbono::Monedero && monedero.trimmed().isEmpty())
        throw text::Refusal(text::u8(SinMonedero));
    return core::GuardarDocumento(Guardado("El abono"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(text::u8("3451"));
        const sales::TApartado a = sales::ApartadoExistente(cnn, apartado);
        // A part payment must stay below what is owed; settling it is the work of PagarTotalmente,
        // which creates the note. With 200 remaining, 199.99 is accepted and 200 refused. Both
        // sides are rounded to 4 decimals so that binary residue cannot decide the comparison.
        if (text::roundHalfEven4(importe) >= text::roundHalfEven4(a.Restante()))
            throw text::Refusal(text::u8(AbonoMayor));
        documento.Paso(text::u8("3456"));
        // Cambio grows with each part payment just as Abonado does: at 100, a payment of 50 leaves
        // 150. The payment's row keeps this running figure as it stood after the payment.
        const double cambio = text::roundHalfEven4(a.Cambio + importe);
        db::execCached(cnn, text::u8("UPDATE tbl_app_saldosapartados SET Abonado = :a, Cambio = :c, Cancelado = 0 WHERE Id = :id"),
                       {{text::u8("a"), text::roundHalfEven4(a.Abonado + importe)}, {text::u8("c"), cambio}, {text::u8("id"), apartado}});
        const int id = sales::TomarNumero(cnn, sales::ConsecutivoPagosApartados);
        EscribirPago(cnn, id, a, importe, forma, usuario_, text::u8("Abono"), cambio, QVariant());
        // The wallet is charged after the payment has its number, which goes along with the
        // charge; CancelarPago later searches for the withdrawal by that number.
        if (forma == TFormaDeAbono::Monedero) {
            documento.Paso(text::u8("3312"));
            sales::MoverMonederoDeApartado(cnn, monedero, importe, id);
        }
        return id;
    });
}

TLiquidacion GuardadoApartados::PagarTotalmente(int apartado, TFormaDeAbono forma, const QString& monedero) const
{
    if (forma == TFormaDeAbono::Monedero && monedero.trimmed().isEmpty())
        throw text::Refusal(text::u8(SinMonedero));
    return core::GuardarDocumento(Guardado("La liquidación del apartado"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(text::u8("3340"));
        const sales::TApartado a = sales::ApartadoExistente(cnn, apartado);
        // Read again inside the save, so a layaway settled meanwhile from another window does not
        // get a second note.
        if (a.Liquidado())
            throw text::Refusal(text::u8(YaLiquidado));
        TLiquidacion r;
        // Taken before the update below sets Abonado to Total, after which nothing would remain.
        // The payment row, the wallet charge and the caller's result all use this figure.
        r.Restante = text::roundHalfEven4(a.Restante());
        documento.Paso(text::u8("3350"));
        // The note's number comes from the sale notes' counter, the payment's from the layaway
        // payments' own; the two are unrelated.
        r.Nota = static_cast<int>(products::TomarConsecutivo(cnn, products::TColumnaConsecutivo::Notas));
        // The note carries the layaway's whole value, not just what is paid now: for a layaway of
        // 1000 with 700 already paid, Total and Efectivo are both 1000, while the payment row
        // below holds 300. Apartado 1 marks the note as coming from a layaway, and a seller of 0
        // is stored as null.
        db::InsertRow(cnn, text::u8("tbl_app_saldos"),
                      {{"Id", r.Nota},
                       {"Total", text::roundHalfEven4(a.Total)},
                       {"Fecha", Ahora()},
                       {"Tipo", text::u8("Venta")},
                       {"Descuento", 0},
                       {"Efectivo", text::roundHalfEven4(a.Total)},
                       {"EfectivoPagado", 0},
                       {"Dolares", 0},
                       {"TipoDeCambio", 0},
                       {"Cambio", 0},
                       {"Tarjeta", 0},
                       {"Cheque", 0},
                       {"Factura", text::u8("0")},
                       {"Credito", 0},
                       {"Apartado", 1},
                       {"Cliente", a.Cliente},
                       {"Vendedor", a.Vendedor != 0 ? QVariant(a.Vendedor) : QVariant()},
                       {"Usuario", usuario_},
                       {"Corte", 0},
                       {"MetodoPago", MetodoPagoDeAbono(forma)}});
        documento.Paso(text::u8("3360"));
        // Queued on the same connection as the note, so a pay-off that fails leaves no entry for a
        // note that was not stored.
        products::EncolarNotaNueva(cnn, r.Nota);
        documento.Paso(text::u8("3364"));
        r.Pago = sales::TomarNumero(cnn, sales::ConsecutivoPagosApartados);
        // Tipo and Cambio stay null on a pay-off. The note's number is what makes it one: it
        // selects the transfer's column here, and CancelarPago reads it to know that there is a
        // note to undo.
        EscribirPago(cnn, r.Pago, a, r.Restante, forma, usuario_, QVariant(), QVariant(), r.Nota);
        // With nothing left to pay the payment row is still written, with Total 0, but the wallet
        // is not touched.
        if (forma == TFormaDeAbono::Monedero && r.Restante > 0)
            sales::MoverMonederoDeApartado(cnn, monedero, r.Restante, r.Pago);
        // Factura ties the layaway to its note; once it is above 0, EliminarProducto refuses to
        // take lines out.
        db::execCached(cnn, text::u8("UPDATE tbl_app_saldosapartados SET Abonado = Total, Cambio = 0, Factura = :n WHERE Id = :id"),
                       {{text::u8("n"), r.Nota}, {text::u8("id"), apartado}});
        documento.Paso(text::u8("3376"));
        struct TLinea
        {
            int Codigo;
            QString Nombre;
            double Cantidad;
            qint64 Id;
        };
        // Filled only when stock moves at the pay-off.
        QList<TLinea> movidas;
        // The layaway's lines become the note's, as the layaway priced them.
        db::InsertSelect(cnn, text::u8("tbl_app_kardex"),
                         {{"Saldo", text::u8(":nota")},
                          {"Codigo"},
                          {"Nombre", text::u8("SUBSTR(Nombre, 1, 255)")},
                          {"Cantidad"},
                          {"PrecioSIVA"},
                          {"Iva"},
                          {"Precio"},
                          {"TotalIVA"},
                          {"Subtotal"},
                          {"Total"},
                          {"PrecioEspecial"},
                          {"Vendedor"},
                          {"Costo"},
                          {"Proveedor"},
                          {"Comision"},
                          {"Unidad"},
                          {"IEPS"},
                          {"TotalIEPS"},
                          {"ISH"},
                          {"TotalISH"},
                          {"SubTotalIVA"},
                          {"Fecha", text::u8(":fecha")},
                          {"Tipo", text::u8("'Venta'")},
                          {"Usuario", text::u8(":usuario")},
                          {"Corte", text::u8("0")}},
                         text::u8("FROM tbl_app_kardexapartados WHERE Saldo = :id ORDER BY Id"),
                         {{text::u8("nota"), r.Nota},
                          {text::u8("fecha"), Ahora()},
                          {text::u8("usuario"), usuario_},
                          {text::u8("id"), apartado}});
        // When the stock left with the layaway, nothing moves now and this save sets no ExAct on
        // the note's lines. CancelarPago picks lines by ExAct, so it then returns no stock either.
        if (existenciaAlPagar_) {
            // Read back from the note and not from the layaway, because the update below needs the
            // Ids the copied lines have just received.
            QSqlQuery q = db::exec(cnn, text::u8("SELECT Id, Codigo, Nombre, Cantidad FROM tbl_app_kardex WHERE Saldo = :n ORDER BY Id"),
                                   {{text::u8("n"), r.Nota}});
            while (q.next())
                movidas.append({q.value(1).toInt(), q.value(2).toString(), q.value(3).toDouble(), q.value(0).toLongLong()});
            // The lines are held in the list and the query is closed before the loop starts
            // writing on the same connection.
            q.finish();
            for (const TLinea& l : movidas) {
                // The minus sign takes the stock out: a line of 3 moves -3 in the layaway's
                // warehouse.
                const QVariant exAct = RegresarExistencia(l.Codigo, a.Almacen, -l.Cantidad, apartado);
                // Without a stock figure the line keeps no ExAct and gets no record, and
                // cancelling the pay-off will pass over it as well.
                if (!exAct.isValid())
                    continue;
                // The note's line records the stock it moved, so that cancelling the pay-off
                // gives back exactly this.
                db::execCached(cnn, text::u8("UPDATE tbl_app_kardex SET ExAct = :e, Almacen = :a WHERE Id = :id"),
                               {{text::u8("e"), exAct}, {text::u8("a"), a.Almacen}, {text::u8("id"), l.Id}});
                EscribirMovimiento(cnn, l.Codigo, l.Nombre, l.Cantidad, exAct, apartado, usuario_);
            }
        }
        return r;
    });
}

void GuardadoApartados::Cancelar(int apartado) const
{
    core::GuardarDocumento(Guardado("La cancelación del apartado"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(text::u8("3469"));
        const sales::TApartado a = sales::ApartadoExistente(cnn, apartado);
        // A settled layaway already has its sale note, so it is refused here; CancelarPago is the
        // operation that handles that note.
        if (a.Liquidado())
            throw text::Refusal(text::u8(YaLiquidado));
        // Stock is given back only if it was taken when the layaway was made; with stock moved at
        // the pay-off, an unpaid layaway has taken none.
        if (!existenciaAlPagar_) {
            struct TLinea
            {
                int Codigo;
                QString Nombre;
                double Cantidad;
            };
            QList<TLinea> lineas;
            // The name comes from the catalogue as it is now. The inner join drops lines whose
            // product was deleted, so no stock is returned for them, though they are still copied
            // and deleted below.
            QSqlQuery q = db::exec(cnn,
                                   text::u8("SELECT k.Codigo, p.Nombre, k.Cantidad FROM tbl_app_kardexapartados k JOIN "
                                     "tbl_app_productos p ON p.Id = k.Codigo WHERE k.Saldo = :id ORDER BY k.Id"),
                                   {{text::u8("id"), apartado}});
            while (q.next())
                lineas.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble()});
            q.finish();
            documento.Paso(text::u8("3480"));
            // A kit's stock is returned like any other, but no record is written for the kit
            // itself.
            for (const TLinea& l : lineas)
                MovimientoRegistrado(cnn, l.Codigo, l.Nombre, l.Cantidad, a.Almacen, apartado, usuario_,
                                     !EsKit(cnn, l.Codigo));
        }
        documento.Paso(text::u8("3490"));
        const QVariantMap id{{text::u8("id"), apartado}};
        // The copy has to come before the delete, which removes the only other trace of the lines.
        CopiarRenglones(cnn, text::u8("tbl_app_kardexapartados"), text::u8("tbl_app_kardexApartadosCancelados"), text::u8("Saldo = :id"), id);
        db::exec(cnn, text::u8("DELETE FROM tbl_app_kardexapartados WHERE Saldo = :id"), id);
        // The payments are left in their table, so money already received stays on record and can
        // still be cancelled one by one; CancelarPago allows for a layaway that is gone.
        db::exec(cnn, text::u8("DELETE FROM tbl_app_saldosapartados WHERE Id = :id"), id);
    });
}

void GuardadoApartados::EliminarProducto(int apartado, int linea) const
{
    core::GuardarDocumento(Guardado("La cancelación del producto"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(text::u8("3440"));
        const sales::TApartado a = sales::ApartadoExistente(cnn, apartado);
        // Lines of a layaway that has become a note are fixed, since the note holds its own copy
        // of them.
        if (a.Factura > 0)
            throw text::Refusal(text::u8(YaCobradoEliminar));
        // Asking for the layaway as well as the line keeps a line number of another layaway from
        // being deleted under this one.
        QSqlQuery q = db::exec(cnn, text::u8("SELECT Codigo, Nombre, Cantidad FROM tbl_app_kardexapartados WHERE Id = :l AND Saldo = :a"),
                               {{text::u8("l"), linea}, {text::u8("a"), apartado}});
        // The window may show a line that has been removed since; nothing has been written at this
        // point.
        if (!q.next())
            throw text::Refusal(text::u8("El producto ya no está en el apartado, por favor verifícalo. Gracias!"));
        const int codigo = q.value(0).toInt();
        const QString nombre = q.value(1).toString();
        const double cantidad = q.value(2).toDouble();
        // The three values are already copied, so the query can close before the writes.
        q.finish();
        if (!existenciaAlPagar_) {
            documento.Paso(text::u8("3444"));
            MovimientoRegistrado(cnn, codigo, nombre, cantidad, a.Almacen, apartado, usuario_, true);
        }
        documento.Paso(text::u8("3450"));
        db::exec(cnn, text::u8("DELETE FROM tbl_app_kardexapartados WHERE Id = :l"), {{text::u8("l"), linea}});
        // Runs after the delete, so the removed line no longer counts in the layaway's totals.
        sales::TotalizarApartado(cnn, apartado);
    });
}

void GuardadoApartados::CancelarPago(int pago) const
{
    core::GuardarDocumento(Guardado("La cancelación del pago"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        documento.Paso(text::u8("3519"));
        // Everything the undoing needs is read at once, before any write. A null Nota reads as 0,
        // which means a part payment.
        QSqlQuery q = db::exec(cnn,
                               text::u8("SELECT Apartado, Total, Nota, Cancelado, Efectivo, Corte FROM tbl_app_saldospagosapartados "
                                 "WHERE Id = :id"),
                               {{text::u8("id"), pago}});
        if (!q.next())
            throw text::Refusal(text::u8("El pago no existe, por favor verifícalo. Gracias!"));
        const int apartado = q.value(0).toInt();
        const double total = q.value(1).toDouble();
        const int nota = q.value(2).toInt();
        const bool cancelado = db::readBool(q.value(3));
        const double efectivo = q.value(4).toDouble();
        const bool cerrado = db::readBool(q.value(5));
        q.finish();
        // Without this a second cancellation would subtract the amount from the layaway again.
        if (cancelado)
            throw text::Refusal(text::u8(PagoYaCancelado));
        // Passes only the cash share, with its sign reversed: a 150 cash payment gives -150, while
        // one by card gives 0. It runs before the payment is marked, with the closed state just
        // read.
        RegistrarMovimientoDeCorteCerrado(cnn, cerrado, usuario_, MovimientoPagoApartado, pago, -efectivo);
        // Empty when Cancelar has already deleted the layaway; the payment can still be cancelled,
        // and only the update of the balance is skipped.
        const std::optional<sales::TApartado> a = sales::LeerApartado(cnn, apartado);
        if (nota > 0) {
            documento.Paso(text::u8("3529"));
            const QVariantMap n{{text::u8("n"), nota}};
            // The stock the pay-off took (its lines that moved it) goes back to the layaway's warehouse.
            struct TLinea
            {
                int Codigo;
                double Cantidad;
                int Almacen;
            };
            QList<TLinea> movidas;
            // ExAct is set by PagarTotalmente only on lines that moved stock, so those that moved
            // none are left alone.
            QSqlQuery k = db::exec(cnn, text::u8("SELECT Codigo, Cantidad, Almacen FROM tbl_app_kardex WHERE Saldo = :n AND ExAct IS NOT "
                                          "NULL ORDER BY Id"),
                                   n);
            while (k.next())
                movidas.append({k.value(0).toInt(), k.value(1).toDouble(), k.value(2).toInt()});
            k.finish();
            // The positive quantity reverses the negative one of the pay-off: a line that took 3
            // gives 3 back, to the warehouse stored on that line.
            for (const TLinea& l : movidas)
                RegresarExistencia(l.Codigo, l.Almacen, l.Cantidad, apartado);
            // A note cancelled before keeps its copy as that cancellation wrote it.
            if (db::scalar(cnn, text::u8("SELECT Id FROM tbl_app_saldos WHERE Id = :n"), n).isValid()) {
                // Lines and header are copied before either is deleted.
                CopiarRenglones(cnn, text::u8("tbl_app_kardex"), text::u8("Tbl_App_KardexCanceladas"), text::u8("Saldo = :n"), n);
                CopiarRenglones(cnn, text::u8("tbl_app_saldos"), text::u8("tbl_app_saldoscanceladas"), text::u8("Id = :n"), n);
                // The cancellation's date and user are written on the copy, after it exists.
                // Usuario is overwritten too, so the copy names who cancelled and not who charged.
                db::exec(cnn,
                         text::u8("UPDATE tbl_app_saldoscanceladas SET FechaCancelacion = :f, Usuario = :u, "
                           "UsuarioCancelacion = :u WHERE Id = :n"),
                         {{text::u8("f"), Ahora()}, {text::u8("u"), usuario_}, {text::u8("n"), nota}});
                db::exec(cnn, text::u8("DELETE FROM tbl_app_kardex WHERE Saldo = :n"), n);
                db::exec(cnn, text::u8("DELETE FROM tbl_app_saldos WHERE Id = :n"), n);
            }
        }
        documento.Paso(text::u8("3538"));
        // A part payment of 200 on a layaway with 700 in both Abonado and Cambio leaves 500 in
        // both.
        if (a)
            db::execCached(cnn, text::u8("UPDATE tbl_app_saldosapartados SET Cambio = :c, Abonado = :a WHERE Id = :id"),
                           {{text::u8("c"), text::roundHalfEven4(a->Cambio - total)},
                            {text::u8("a"), text::roundHalfEven4(a->Abonado - total)},
                            {text::u8("id"), apartado}});
        // The wallet charge is found by its text, which ends in the payment's number: payment 87
        // looks for "Abono Apartado 87". No row means there is no wallet charge to return.
        QSqlQuery m = db::exec(cnn,
                               text::u8("SELECT CodigoMonedero, CantidadAbonada FROM tbl_app_KardexMonedero WHERE Producto = :p AND "
                                 "Tipo = 'Retiro'"),
                               {{text::u8("p"), text::u8("Abono Apartado ") + QString::number(pago)}});
        if (m.next()) {
            const QString codigo = m.value(0).toString();
            // The withdrawal is stored as a negative amount, so -150 becomes 150 charged. The call
            // below then passes -150, the opposite of what the payment passed, and the wallet gets
            // its money back.
            const double cargado = -m.value(1).toDouble();
            m.finish();
            sales::MoverMonederoDeApartado(cnn, codigo, -cargado, pago);
        }
        // The row is marked and not deleted, which keeps the payment on record and lets the check
        // above refuse a second cancellation.
        db::exec(cnn, text::u8("UPDATE tbl_app_saldospagosapartados SET Cancelado = 1 WHERE Id = :id"), {{text::u8("id"), pago}});
    });
}

} // namespace zant::cashdesk
