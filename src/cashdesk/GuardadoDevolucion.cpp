/*
 * Takes back some or all of one line of a sale note. Devolver reads the note again inside the
 * save, makes its checks, and then lowers points, amounts, stock and the line itself in that
 * order. The figures come from a copy of the line taken before the first write, so later steps
 * don't depend on what earlier ones stored. The line's row is also the source of its record in the
 * returns table, so it is copied before it is deleted or reduced. The header's taxes come last
 * because they are summed from the lines that remain.
 */
#include "cashdesk/GuardadoDevolucion.h"

#include "cashdesk/GuardadoCancelacion.h"
#include "cashdesk/MovimientosDeCorteCerrado.h"
#include "cashdesk/NotaDeVenta.h"
#include "cashdesk/RecargasDeLaNota.h"
#include "cashdesk/ReglasDevolucion.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/ColaNube.h"
#include "products/Documento.h"
#include "products/ZANT_Producto.h"

#include <QDateTime>
#include <QSqlQuery>

namespace zant::cashdesk {

namespace {

// The credit row a return lowers: a note with more than one (instalments) is refused, as is a
// refund above the row's balance.
int CreditoDeLaNota(const QSqlDatabase& cnn, int nota, double reembolso)
{
    // This only reads: the Id goes back to Devolver, which lowers the row later, once the other
    // checks have passed.
    QSqlQuery q = db::exec(cnn, text::u8("SELECT Id, saldo FROM Tbl_App_Credito WHERE Documento = :n ORDER BY Id"), {{text::u8("n"), nota}});
    QList<std::pair<int, double>> filas;
    while (q.next())
        filas.append({q.value(0).toInt(), q.value(1).toDouble()});
    if (filas.size() > 1)
        throw text::Refusal(text::u8(MensajeVentaAPlazos));
    // A credit note without a credit row is refused with the same message. A refund equal to the
    // balance passes: 100 against a balance of 100 leaves 0.
    if (filas.isEmpty() || filas.first().second < reembolso)
        throw text::Refusal(text::u8(MensajeExcedeCredito));
    return filas.first().first;
}

// The header's tax sums are those of the lines left.
void SumarImpuestosDeLaNota(const QSqlDatabase& cnn, int nota)
{
    // In tbl_app_kardex the column Saldo holds the note's Id, not an amount.
    QSqlQuery q = db::exec(cnn,
                           text::u8("SELECT COALESCE(SUM(SubTotalIVA), 0), COALESCE(SUM(TotalIVA), 0), COALESCE(SUM(TotalIEPS), 0), "
                             "COALESCE(SUM(TotalISH), 0) FROM tbl_app_kardex WHERE Saldo = :n"),
                           {{text::u8("n"), nota}});
    q.next();
    // Lines keep four decimals but the header two, and a half goes away from zero: a sum of 0.125
    // is stored as 0.13, where half-even would give 0.12. Rounding the sum, not each line, keeps
    // the small remainders from adding up.
    const db::RowValues sumas{{"SubTotal", text::roundHalfAway2(q.value(0).toDouble())},
                              {"TotalIVA", text::roundHalfAway2(q.value(1).toDouble())},
                              {"TotalIEPS", text::roundHalfAway2(q.value(2).toDouble())},
                              {"TotalISH", text::roundHalfAway2(q.value(3).toDouble())}};
    // The four values are already in sumas, so the read can be closed before the update.
    q.finish();
    db::UpdateRow(cnn, text::u8("tbl_app_saldos"), sumas, text::u8("Id = :n"), {{text::u8("n"), nota}});
}

// The taxes of what is left of the line, priced as the sale priced it (an IEPS per unit stays one);
// by its stored rates when its product is no longer in the catalogue.
db::RowValues ImpuestosDeLoQueQueda(const TRenglonDeNota& l, double cantidad)
{
    TProducto producto;
    if (producto.SelProducto(QString::number(l.Codigo), TTipoSeleccion::ZTT_Id,
                             TPerfilesDeCampos::ZTP_AgregarProductoVenta)) {
        // The stored price is already discounted.
        const TPartida t = producto.CalcularPartida(cantidad, l.PrecioSIVA, l.Iva, 0);
        return {{"SubTotalIVA", t.Subtotal},
                {"TotalIVA", text::roundHalfEven4(t.IVACantidad)},
                {"TotalIEPS", text::roundHalfEven4(t.IEPSCantidad)},
                {"TotalISH", text::roundHalfEven4(t.ISHCantidad)}};
    }
    const TImpuestosDeRenglon t = ImpuestosDelRenglon(l.PrecioSIVA, cantidad, l.Iva, l.IEPS);
    return {{"SubTotalIVA", t.SubTotalIVA}, {"TotalIVA", t.TotalIVA}, {"TotalIEPS", t.TotalIEPS}};
}

} // namespace

GuardadoDevolucion::GuardadoDevolucion(int usuario)
    : usuario_(usuario)
{
}

TDevolucionGuardada GuardadoDevolucion::Devolver(const TDevolucion& d) const
{
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return text::u8("La devolución no se guardó y no cambió nada de la nota. Error: ") + paso + u'\n' + detalle;
    };
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // The quantity goes through CantidadDeRenglon before it is compared, and what remains of
        // the line goes through it again below. An entry that this turns into 0 is refused as
        // well.
        const double q = CantidadDeRenglon(d.Cantidad);
        if (q <= 0)
            throw text::Refusal(text::u8(MensajeDevolucionSinCantidad));
        // Read again inside: another till may have returned or cancelled meanwhile.
        const std::optional<TNotaDeVenta> leida = LeerNota(cnn, d.Nota);
        if (!leida)
            throw text::Refusal(text::u8(MensajeNotaInexistente));
        const TNotaDeVenta& n = *leida;
        const TRenglonDeNota* encontrado = n.Renglon(d.Renglon);
        if (!encontrado)
            throw text::Refusal(text::u8(MensajeRenglonInexistente));
        // A copy with the values from before the return. The points, the remaining quantity, the
        // subtotal and the taxes are worked out from it after the tables have begun to change.
        const TRenglonDeNota l = *encontrado;
        if (RecargaAplicada(cnn, l.Movimiento))
            throw text::Refusal(text::u8(MensajeRecargaDelRenglon));
        if (q > l.Cantidad)
            throw text::Refusal(text::u8(MensajeDevolucionExcedida));
        const bool todoElRenglon = q == l.Cantidad;
        // Returning the last line whole would leave a note without lines, so the user is told to
        // cancel the sale instead. With a single line of 3 pieces, returning 1 or 2 goes on and
        // returning 3 is refused.
        if (n.Renglones.size() == 1 && todoElRenglon)
            throw text::Refusal(text::u8(MensajeCancelaTodaLaVenta));
        const double r = Reembolso(l.Precio, q);
        // Called here, ahead of the writes, because it can refuse. The 0 of a cash note is not
        // used, since the credit row is only touched in the n.Credito branch.
        const int credito = n.Credito ? CreditoDeLaNota(cnn, d.Nota, r) : 0;

        const QVariant fecha = db::dbDateTime(QDateTime::currentDateTime());
        const QVariantMap nota{{text::u8("n"), d.Nota}};
        if (l.Movimiento > 0)
            DesligarRecarga(cnn, l.Movimiento);
        if (l.Monedero > 0) {
            documento.Paso(text::u8("Monedero"));
            // The line keeps the points that were not taken back, so a second return of it starts
            // from the reduced points and the reduced quantity together.
            const double puntos = PuntosDevueltos(l.Monedero, l.Cantidad, q);
            DevolverPuntos(cnn, d.Nota, l, puntos);
            db::exec(cnn, text::u8("UPDATE tbl_app_kardex SET Monedero = :m WHERE Id = :id"),
                     {{text::u8("m"), text::roundHalfEven4(l.Monedero - puntos)}, {text::u8("id"), l.Id}});
        }

        documento.Paso(text::u8("Importes"));
        const double total = text::roundHalfEven4(n.Total - r);
        if (n.Credito) {
            // The amount and the balance fall by the same refund, so what the customer has already
            // paid stays the same: 500 with 300 owed and a refund of 100 becomes 400 with 200
            // owed, and 200 is paid in both cases.
            db::exec(cnn, text::u8("UPDATE Tbl_App_Credito SET Cantidad = Cantidad - :r, saldo = saldo - :r WHERE Id = :id"),
                     {{text::u8("r"), r}, {text::u8("id"), credito}});
            db::exec(cnn, text::u8("UPDATE tbl_app_saldos SET Total = :t, Sincronizado = 0 WHERE Id = :n"),
                     {{text::u8("t"), total}, {text::u8("n"), d.Nota}});
        } else {
            // The refund is passed as a negative amount, since the money leaves the till.
            RegistrarMovimientoDeCorteCerrado(cnn, n.Corte, usuario_, MovimientoDevolucion, d.Nota, -r);
            // A note paid by card gives its refund from the cash columns too, as it always did.
            const double efectivo = text::roundHalfEven4(n.Efectivo - r);
            const double pagado = text::roundHalfEven4(n.EfectivoPagado - r);
            // Cash received and cash paid fall by the same refund, so the change comes out as it
            // was: 500 received for 430 gave 70, and after a refund of 100 it is 400 less 330,
            // again 70.
            db::UpdateRow(cnn, text::u8("tbl_app_saldos"),
                          {{"Total", total},
                           {"EfectivoPagado", pagado},
                           {"Efectivo", efectivo},
                           {"Cambio", text::roundHalfEven4(efectivo - pagado)},
                           {"Sincronizado", 0}},
                          text::u8("Id = :n"), {{text::u8("n"), d.Nota}});
        }
        // Every line repeats the note's total.
        db::exec(cnn, text::u8("UPDATE tbl_app_kardex SET Total = :t, Sincronizado = 0 WHERE Saldo = :n"),
                 {{text::u8("t"), total}, {text::u8("n"), d.Nota}});

        documento.Paso(text::u8("Existencias"));
        // The goods return to the warehouse of the note. The value handed back goes into the stock
        // record below, so this call has to come first.
        const QVariant exAct = RegresarExistencia(l.Codigo, n.Almacen, q, d.Nota);
        documento.Paso(text::u8("KardexDevolucionesInv"));
        // With the price paid, so that the return ticket reads quantity x price = amount.
        db::InsertRow(cnn, text::u8("Tbl_App_KardexDevolucionesInv"),
                      RegistroDeExistencia(l.Codigo, l.Nombre, q, text::u8("Devolución"),
                                           usuario_, exAct, d.Nota, fecha) +
                          db::RowValues{{"Precio", l.Precio}, {"Subtotal", r}, {"Corte", 0}});
        // The new Id is read here because the inserts into tbl_app_kardexdevoluciones that follow
        // would replace the connection's last Id.
        TDevolucionGuardada guardada{int(db::lastInsertId(cnn)), l.Codigo, l.Nombre, q, d.Nota};

        documento.Paso(text::u8("KardexDevoluciones"));
        const QVariantMap renglon{{text::u8("id"), l.Id}};
        if (todoElRenglon) {
            CopiarRenglones(cnn, text::u8("tbl_app_kardex"), text::u8("tbl_app_kardexdevoluciones"), text::u8("Id = :id"), renglon);
            // Earlier partial returns of this line left rows with the same Id here, each with its
            // own date. The NULL test limits the update to the row just copied and keeps those
            // dates.
            db::exec(cnn, text::u8("UPDATE tbl_app_kardexdevoluciones SET FechaDevolucion = :f WHERE Id = :id AND FechaDevolucion IS NULL"),
                     {{text::u8("f"), fecha}, {text::u8("id"), l.Id}});
            // It receives only the line's Id, so it is called while the row can still be read.
            products::EncolarPartidaCancelada(cnn, l.Id);
            db::exec(cnn, text::u8("DELETE FROM tbl_app_kardex WHERE Id = :id"), renglon);
        } else {
            // The line as the note holds it, with the part returned.
            db::InsertSelect(cnn, text::u8("tbl_app_kardexdevoluciones"),
                             {{"Id"},
                              {"Codigo"},
                              {"Nombre"},
                              {"Precio"},
                              {"Total"},
                              {"Fecha"},
                              {"Tipo"},
                              {"Saldo"},
                              {"Costo"},
                              {"PrecioEspecial"},
                              {"Vendedor"},
                              {"Proveedor"},
                              {"Iva"},
                              {"PrecioSIVA"},
                              {"TotalIVA"},
                              {"Usuario"},
                              {"Corte"},
                              {"Comision"},
                              {"Unidad"},
                              {"ExAct"},
                              {"Cantidad", text::u8("CAST(:q AS REAL)")},
                              {"Subtotal", text::u8("CAST(:r AS REAL)")},
                              {"FechaDevolucion", text::u8("CAST(:f AS TEXT)")}},
                             text::u8("FROM tbl_app_kardex WHERE Id = :id"),
                             {{text::u8("q"), q}, {text::u8("r"), r}, {text::u8("f"), fecha}, {text::u8("id"), l.Id}});
            // With 5 sold and 2 returned, 3 stay on the line. The subtotal drops by the refund,
            // and the taxes are calculated again for those 3 instead of being reduced in
            // proportion.
            const double cantidad = CantidadDeRenglon(l.Cantidad - q);
            db::UpdateRow(cnn, text::u8("tbl_app_kardex"),
                          db::RowValues{{"Cantidad", cantidad},
                                        {"Subtotal", text::roundHalfEven4(l.Subtotal - r)},
                                        {"Sincronizado", 0}}
                              + ImpuestosDeLoQueQueda(l, cantidad),
                          text::u8("Id = :id"), {{text::u8("id"), l.Id}});
        }
        // Runs after the line was deleted or reduced; any earlier and the sums would still include
        // the returned goods.
        SumarImpuestosDeLaNota(cnn, d.Nota);
        return guardada;
    });
}

} // namespace zant::cashdesk
