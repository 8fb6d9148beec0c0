/*
 * Stores an exchange of goods as one transaction that writes two linked documents: the exchange
 * itself and a sale note for the difference. Guardar refuses an empty exchange, takes the exchange
 * number, moves the stock line by line while writing the exchange's lines, then writes the note,
 * its cloud row and its descriptive lines. The voucher number comes last. The sign of Dif() steers
 * the cash amounts and the voucher, so it must mean the same in every step.
 */
#include "cashdesk/GuardadoCambio.h"

#include "cashdesk/NotaDeVenta.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "products/ConvencionesCatalogo.h"
#include "products/Documento.h"

#include <QDateTime>

namespace zant::cashdesk {

namespace {

// A line of the sale note that an exchange writes: no tax, no supplier and no cost of its own.
void RenglonDeNota(const QSqlDatabase& cnn, int nota, int codigo, const QString& nombre,
                   double cantidad, double importe, const QVariant& fecha, int usuario)
{
    // Precio, Subtotal and Total all take the same importe, which holds only because the callers
    // pass a quantity of 1 or 0. A line with quantity 2 would need its unit price apart from its
    // total.
    db::InsertRow(cnn, text::u8("tbl_app_kardex"),
                  {{"Saldo", nota},
                   {"Codigo", codigo},
                   {"Nombre", nombre},
                   {"Cantidad", cantidad},
                   {"Precio", importe},
                   {"Subtotal", importe},
                   {"Total", importe},
                   {"Fecha", fecha},
                   {"Tipo", text::u8("Venta")},
                   {"Costo", 0},
                   {"Proveedor", 0},
                   {"Usuario", usuario},
                   {"Corte", 0}});
}

// The sale note's line that only names a product or a group: no quantity, no amounts.
void RenglonDeNombre(const QSqlDatabase& cnn, int nota, int codigo, const QString& nombre, const QVariant& fecha, int usuario)
{
    RenglonDeNota(cnn, nota, codigo, nombre, 0, 0, fecha, usuario);
}

} // namespace

GuardadoCambio::GuardadoCambio(int usuario, double tipoDeCambio, bool nubeVentas, bool valeCambio)
    : usuario_(usuario)
    , tipoDeCambio_(tipoDeCambio)
    , nubeVentas_(nubeVentas)
    , valeCambio_(valeCambio)
{
}

// Both documents share one timestamp and one connection, so a failure in any step leaves neither
// of them. The numbers returned are for the caller to print from once the commit is done.
TCambioGuardado GuardadoCambio::Guardar(const TCambioDeMercancia& cambio) const
{
    // Refused before the transaction opens, so an empty exchange uses up no number.
    if (cambio.Vacio())
        throw text::Refusal(text::u8(MensajeCambioVacio));
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return text::u8("El cambio no se guardó y no cambió nada. Error: ") + paso + u'\n' + detalle;
    };
    // Positive when the shop owes the customer, negative when the customer pays. A Dif() of 30
    // therefore becomes a sale note of -30, and one of -30 a note of 30.
    const double dif = cambio.Dif();
    // A voucher settles what the shop owes: no cash leaves the drawer, so the cut expects none out.
    const bool conVale = valeCambio_ && dif > 0;
    // The result is built inside the lambda, where its name hides the settings object outside.
    // Each run of the lambda so starts with fresh numbers and a Vale of 0.
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const QVariant fecha = db::dbDateTime(QDateTime::currentDateTime());
        TCambioGuardado guardado;
        documento.Paso(text::u8("Consecutivo"));
        guardado.Id = products::NumeroDeRegistro(cnn, products::TConsecutivo::ConsecutivoCambios);
        documento.Paso(text::u8("Cambio"));
        db::InsertRow(cnn, text::u8("tbl_app_saldoscambios"),
                      {{"Id", guardado.Id},
                       {"Total", dif},
                       {"Fecha", fecha},
                       {"Usuario", usuario_},
                       {"Credito", 0},
                       {"Corte", 0}});

        // Returned goods go first, so a product present on both sides enters the stock before it
        // leaves it. Returning 2 and taking 1 moves it by +2 and then by -1, with one line for
        // each movement.
        for (const TLadoDelCambio lado : {TLadoDelCambio::Devuelto, TLadoDelCambio::Llevado}) {
            const bool entrada = lado == TLadoDelCambio::Devuelto;
            for (const TRenglonCambio& r : cambio.Renglones(lado)) {
                documento.Paso(text::u8("Existencias"));
                // Exchanges move the principal warehouse, whatever warehouse sold the goods.
                const QVariant exAct = RegresarExistencia(r.Producto, 0, entrada ? r.Cantidad : -r.Cantidad, guardado.Id);
                documento.Paso(text::u8("Renglones del cambio"));
                // The cost is copied into the line as it stands now, so later changes to the
                // product don't alter the exchange. A product without a row gives an invalid
                // value, stored below as a typed null instead of a cost of 0.
                const QVariant costo = db::scalarCached(
                    cnn, text::u8("SELECT Costo FROM tbl_app_productos WHERE Id = :codigo"),
                    {{text::u8("codigo"), r.Producto}});
                // Cantidad carries the direction as its sign, in step with Tipo. Total repeats the
                // difference of the whole exchange on each line, so adding it up over the lines
                // would count it several times; Subtotal is the line's own amount.
                db::InsertRow(
                    cnn, text::u8("Tbl_App_KardexCambios"),
                    {{"Codigo", r.Producto},
                     {"Nombre", r.Nombre},
                     {"Precio", r.Precio},
                     {"Cantidad", entrada ? r.Cantidad : -r.Cantidad},
                     {"Subtotal", r.Total()},
                     {"Total", dif},
                     {"Fecha", fecha},
                     {"Tipo", entrada ? text::u8("Entrada") : text::u8("Salida")},
                     {"Saldo", guardado.Id},
                     {"Costo", costo.isValid() ? costo : QVariant(QMetaType::fromType<double>())},
                     {"Usuario", usuario_},
                     {"ExAct", exAct.isValid() ? exAct : QVariant(QMetaType::fromType<double>())},
                     {"Corte", 0}});
            }
        }

        documento.Paso(text::u8("Nota"));
        // The note has its own counter. Saldo in Tbl_App_KardexCambios holds the exchange's Id,
        // while Saldo in tbl_app_kardex holds this number; the two must not be mixed.
        guardado.Nota = int(products::TomarConsecutivo(cnn, products::TColumnaConsecutivo::Notas));
        db::InsertRow(cnn, text::u8("tbl_app_saldos"),
                      {{"Id", guardado.Nota},
                       {"Total", -dif},
                       {"Efectivo", -dif},
                       {"EfectivoPagado", conVale ? 0.0 : -dif},
                       {"Cambio", 0},
                       {"Fecha", fecha},
                       {"Tipo", text::u8("Venta")},
                       {"Descuento", 0},
                       {"Tarjeta", 0},
                       {"Cheque", 0},
                       {"Dolares", 0},
                       {"TipoDeCambio", tipoDeCambio_},
                       {"Factura", text::u8("0")},
                       {"Credito", 0},
                       {"Usuario", usuario_},
                       {"Corte", 0},
                       {"Apartado", 0}});
        // Queued in the same transaction as the note, so the queue can't name a note that was
        // rolled back.
        if (nubeVentas_)
            db::exec(cnn, text::u8("INSERT INTO Tbl_Web_Acciones (Id, Tabla, Accion, Status) VALUES (:id, 'Tbl_App_Saldos', 'N', 'N')"),
                     {{text::u8("id"), guardado.Nota}});
        documento.Paso(text::u8("Renglones de la nota"));
        // The only line of this note with a quantity and an amount. The lines after it carry
        // zeros, so the goods are listed on the ticket without being charged or counted again.
        RenglonDeNota(cnn, guardado.Nota, 888888, text::u8("Cambios de Mercancía"), 1, dif, fecha,
                      usuario_);
        RenglonDeNombre(cnn, guardado.Nota, 0, text::u8("Productos a Cambiar"), fecha, usuario_);
        for (const TRenglonCambio& r : cambio.Renglones(TLadoDelCambio::Devuelto))
            RenglonDeNombre(cnn, guardado.Nota, r.Producto, r.Nombre, fecha, usuario_);
        RenglonDeNombre(cnn, guardado.Nota, 0, text::u8("Productos que se llevo el cliente"), fecha, usuario_);
        for (const TRenglonCambio& r : cambio.Renglones(TLadoDelCambio::Llevado))
            RenglonDeNombre(cnn, guardado.Nota, r.Producto, r.Nombre, fecha, usuario_);

        // The counter advances only when a voucher is due; otherwise Vale stays 0, which tells the
        // caller there is none.
        if (conVale) {
            documento.Paso(text::u8("Vale"));
            guardado.Vale = int(products::TomarConsecutivo(cnn, products::TColumnaConsecutivo::Vales)) + 1;
        }
        return guardado;
    });
}

} // namespace zant::cashdesk
