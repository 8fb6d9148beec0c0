/*
 * Takes a list of entries to the database in one transaction, opened by core::GuardarDocumento
 * around the lambda in Devolver. The purchase is read there first; then each entry is checked
 * against what its line still holds, lowers that figure for the entries after it, and is written
 * as a line update and a stock movement. The purchase's new total is summed from the rows just
 * written, so the totals and the payable must come after the loop. A refusal at any entry leaves
 * the lambda as an exception, and the entries before it are not kept.
 */
#include "backoffice/purchasereturns/GuardadoDevolucionCompra.h"

#include "backoffice/purchasereturns/CompraDevolvible.h"
#include "backoffice/purchasereturns/GuardadoCancelacionCompra.h"
#include "cashdesk/NotaDeVenta.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/Documento.h"

#include <QDateTime>
#include <QHash>

namespace zant::backoffice {

void RevisarCantidadDevuelta(double cantidad, double listado, double cantidadDelRenglon)
{
    // The negated test also refuses NaN, which compares false with everything and would pass a
    // plain `cantidad <= 0`.
    if (!(cantidad > 0))
        throw text::Refusal(text::u8(MensajeCantidadMayorACero));
    // Compared as stock is kept, to four decimals, so that 0.1 + 0.2 of a line of 0.3 fits.
    if (text::roundHalfEven4(listado + cantidad) > text::roundHalfEven4(cantidadDelRenglon))
        throw text::Refusal(text::u8(MensajeDevolucionExcedeLaCompra));
}

GuardadoDevolucionCompra::GuardadoDevolucionCompra(int usuario)
    : usuario_(usuario)
{
}

TDevolucionCompraGuardada GuardadoDevolucionCompra::Devolver(const TDevolucionCompra& d) const
{
    // No transaction is opened for an empty list; the caller gets zeros in both figures, so this
    // Total is not the purchase's.
    if (d.Entradas.isEmpty())
        return {};
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = [](const QString& paso, const QString& detalle) {
        return text::u8("La devolución no se guardó y no cambió nada de la compra. Error: ") + paso + u'\n' + detalle;
    };
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // Read again inside: another workstation may have cancelled it, or returned from it.
        const std::optional<TCompraDevolvible> leida = LeerCompraDevolvible(cnn, d.Compra);
        if (!leida)
            throw text::Refusal(text::u8(MensajeCompraInexistente));
        // What each line holds as the entries lower it.
        QHash<int, double> quedan;
        for (const TRenglonDevolvible& r : leida->Renglones)
            quedan.insert(r.Id, r.Cantidad);
        // One moment for the whole return, so its stock records all carry the same date.
        const QVariant fecha = db::dbDateTime(QDateTime::currentDateTime());
        double devuelto = 0;
        for (const TEntradaDevolucion& e : d.Entradas) {
            const TRenglonDevolvible* r = leida->Renglon(e.Renglon);
            if (!r)
                throw text::Refusal(text::u8(MensajeCompraInexistente));
            // `listado` is 0 because `quedan` has already gone down with the earlier entries of
            // the line: of 10 held, an entry of 6 leaves 4, and a second one of 5 is refused.
            RevisarCantidadDevuelta(e.Cantidad, 0, quedan.value(r->Id));
            devuelto += r->Precio * e.Cantidad;
            // Rounded at each step so that binary residue does not pile up: 0.3 - 0.1 would
            // otherwise stay at 0.19999999999999998.
            const double cantidad = text::roundHalfEven4(quedan.value(r->Id) - e.Cantidad);
            quedan.insert(r->Id, cantidad);

            documento.Paso(text::u8("Renglón ") + QString::number(r->Codigo));
            const QVariantMap renglon{{QStringLiteral("id"), r->Id}};
            db::UpdateRow(cnn, QStringLiteral("tbl_app_kardexCompras"), {{"Cantidad", cantidad}}, QStringLiteral("Id = :id"),
                          renglon);
            // The subtotal is worked out again from what remains, not lowered by what left: 10 at
            // 12.50 with 4 returned keeps 6, and 75.00.
            db::UpdateRow(cnn, QStringLiteral("tbl_app_kardexCompras"),
                          {{"Subtotal", text::roundHalfEven4(cantidad * r->Precio)}}, QStringLiteral("Id = :id"), renglon);

            documento.Paso(text::u8("Existencias ") + QString::number(r->Codigo));
            // The quantity goes in negative so that the goods leave the warehouse, while the stock
            // record below carries it as a positive figure.
            const QVariant exAct = cashdesk::RegresarExistencia(r->Codigo, leida->Almacen, -e.Cantidad, d.Compra);
            db::InsertRow(cnn, QStringLiteral("Tbl_App_KardexComprasCanceladasInv"),
                          cashdesk::RegistroDeExistencia(r->Codigo, r->Nombre, e.Cantidad, text::u8(TipoCancelacionDeCompra),
                                                         usuario_, exAct, d.Compra, fecha)
                              + db::RowValues{{"Corte", 0}});
        }

        documento.Paso(QStringLiteral("Total"));
        const QVariantMap saldo{{QStringLiteral("s"), d.Compra}};
        TDevolucionCompraGuardada guardada;
        guardada.Devuelto = text::roundHalfEven4(devuelto);
        // Read on the transaction's own connection, so it sees the subtotals updated above along
        // with those of the lines that were not returned.
        guardada.Total = text::roundHalfEven4(
            db::scalar(cnn, QStringLiteral("SELECT COALESCE(SUM(Subtotal), 0) FROM tbl_app_kardexCompras WHERE Saldo = :s"), saldo)
                .toDouble());
        db::UpdateRow(cnn, QStringLiteral("tbl_app_kardexCompras"), {{"Total", guardada.Total}}, QStringLiteral("Saldo = :s"), saldo);
        db::UpdateRow(cnn, QStringLiteral("tbl_app_saldosCompras"), {{"Total", guardada.Total}}, QStringLiteral("Id = :s"), saldo);
        if (leida->Credito) {
            documento.Paso(QStringLiteral("CuentasxPagar"));
            // The balance is lowered, not set to the total, so that payments already made still
            // count: with 1000 bought, 300 paid and 200 returned, the amount becomes 800 and the
            // balance goes from 700 to 500.
            db::exec(cnn, QStringLiteral("UPDATE TblCtrl_CuentasxPagar SET Cantidad = :t, saldo = ROUND(saldo - :r, 4) WHERE Compra = :s"),
                     {{QStringLiteral("t"), guardada.Total}, {QStringLiteral("r"), guardada.Devuelto}, {QStringLiteral("s"), d.Compra}});
        }
        return guardada;
    });
}

} // namespace zant::backoffice
