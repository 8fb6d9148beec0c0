/*
 * Undoes sale notes, delivery notes and cash withdrawals, each in its own transaction, and keeps
 * the record of card reversals. Cancelling a note or a delivery note follows one pattern: read it
 * again, refuse if it can't be cancelled, copy it to the cancelled tables, and delete the original
 * last. Card reversals link two calls: GuardarReverso must have stored a row for each terminal
 * transaction of a note before Cancelar accepts it. The user given to the constructor is stamped
 * on the cancelled headers, stock records and reversals.
 */
#include "cashdesk/GuardadoCancelacion.h"

#include "cards/CobroConTarjeta.h"
#include "cashdesk/MovimientosDeCorteCerrado.h"
#include "cashdesk/NotaDeVenta.h"
#include "cashdesk/RecargasDeLaNota.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"
#include "products/ColaNube.h"
#include "products/Documento.h"
#include "products/EntornoProductos.h"

#include <QDateTime>
#include <QSqlQuery>

namespace zant::cashdesk {

namespace {

QVariant ahora()
{
    return db::dbDateTime(QDateTime::currentDateTime());
}

// The lambda keeps the pointer, not a copy of the text, so `documento` must outlive it; the
// callers here pass string literals. With "La cancelación" and the step "Existencias" the message
// reads "La cancelación no se guardó y no cambió nada. Error: Existencias", with the detail on the
// next line.
std::function<QString(const QString&, const QString&)> MensajeDe(const char* documento)
{
    return [documento](const QString& paso, const QString& detalle) {
        return text::u8(documento) + text::u8(" no se guardó y no cambió nada. Error: ") + paso + u'\n' + detalle;
    };
}

// Settings for the writes that go to the main connection. Cancelar takes its own from
// products::GuardadoDeDocumento and shares only the message.
core::TGuardado GuardadoPrincipal(const char* documento)
{
    core::TGuardado guardado{products::ConexionPrincipal()};
    guardado.Mensaje = MensajeDe(documento);
    return guardado;
}

// Turns a missing note into a refusal, so callers work with a note that is there. They call it
// inside their transaction, before writing.
TNotaDeVenta NotaQueExiste(const QSqlDatabase& cnn, int nota)
{
    std::optional<TNotaDeVenta> leida = LeerNota(cnn, nota);
    if (!leida)
        throw text::Refusal(text::u8(MensajeNotaInexistente));
    return std::move(*leida);
}

void RechazarRecargaAplicada(const QSqlDatabase& cnn, const TNotaDeVenta& nota)
{
    if (TieneRecargaAplicada(cnn, nota))
        throw text::Refusal(text::u8(MensajeRecargaGenerada));
}

} // namespace

// Credito is tested first, so the payments are counted only for credit notes.
void RechazarCancelacionDeNota(const QSqlDatabase& cnn, const TNotaDeVenta& nota)
{
    if (nota.Apartado)
        throw text::Refusal(text::u8(MensajeNotaDeApartado));
    if (nota.Credito && TienePagosDeCredito(cnn, nota.Id))
        throw text::Refusal(text::u8(MensajeCreditoConPagos));
}

// A payment row points to the Id of a credit row, not to the note's number, hence the subquery
// through Documento.
bool TienePagosDeCredito(const QSqlDatabase& cnn, int nota)
{
    // Every credit row of the note: an instalment note paid on a later instalment has them too.
    return db::scalar(cnn,
                      text::u8("SELECT COUNT(*) FROM tbl_app_kardexcredito WHERE Credito IN "
                        "(SELECT Id FROM Tbl_App_Credito WHERE Documento = :n)"),
                      {{text::u8("n"), nota}})
               .toInt()
        > 0;
}

bool TieneRecargaAplicada(const QSqlDatabase& cnn, const TNotaDeVenta& nota)
{
    for (const TRenglonDeNota& r : nota.Renglones)
        if (RecargaAplicada(cnn, r.Movimiento))
            return true;
    return false;
}

// Returned in the order they were stored, which is also the order of the vouchers on the ticket. A
// null amount becomes an empty optional and not 0, because Cancelar must tell "unknown" from
// "nothing given back".
QList<TReversoGuardado> ReversosDeLaNota(const QSqlDatabase& cnn, int nota)
{
    QList<TReversoGuardado> reversos;
    QSqlQuery q = db::exec(cnn, text::u8("SELECT TrnId, Voucher, Importe FROM Tbl_App_CancelacionesEVO WHERE Saldo = :n ORDER BY Id"),
                           {{text::u8("n"), nota}});
    while (q.next())
        reversos.append({q.value(0).toString(), q.value(1).toString(),
                         q.value(2).isNull() ? std::nullopt : std::optional<double>(q.value(2).toDouble())});
    return reversos;
}

GuardadoCancelacion::GuardadoCancelacion(int usuario)
    : usuario_(usuario)
{
}

// Every check runs before the first write, and the originals are deleted after all the steps that
// copy from them. Moving a delete earlier would leave the cancelled tables without the note.
TCancelacionGuardada GuardadoCancelacion::Cancelar(int nota, const QString& motivo) const
{
    core::TGuardado guardado = products::GuardadoDeDocumento();
    guardado.Mensaje = MensajeDe("La cancelación");
    return core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        // Read again inside: another till may have cancelled, returned or paid meanwhile.
        const TNotaDeVenta n = NotaQueExiste(cnn, nota);
        RechazarCancelacionDeNota(cnn, n);
        RechazarRecargaAplicada(cnn, n);
        const QList<TReversoGuardado> reversos = ReversosDeLaNota(cnn, nota);
        // Each terminal transaction of the note needs a stored reversal with the same TrnId. With
        // transactions A and B and only A stored, the cancellation is refused and the reversal of
        // A stays on record for the next try.
        for (const QString& trn : cards::TCobroConTarjeta::TransaccionesDeLaNota(cnn, nota, n.DatosEVO)) {
            const bool revertida = std::any_of(reversos.begin(), reversos.end(),
                                               [&](const TReversoGuardado& r) { return r.TrnId == trn; });
            if (!revertida)
                throw text::Refusal(text::u8(MensajePagoSinReverso));
        }

        // Taken once, so the stock records and the cancelled header carry the same moment.
        const QVariant fecha = ahora();
        for (const TRenglonDeNota& r : n.Renglones) {
            documento.Paso(text::u8("Existencias"));
            // The goods return to the warehouse of the note, not to a fixed one. The value
            // returned goes into the stock record written next, so this call must come first.
            const QVariant exAct = RegresarExistencia(r.Codigo, n.Almacen, r.Cantidad, nota);
            documento.Paso(text::u8("KardexCanceladasInv"));
            db::InsertRow(cnn, text::u8("Tbl_App_KardexCanceladasInv"),
                          RegistroDeExistencia(r.Codigo, r.Nombre, r.Cantidad, text::u8("Cancelación"),
                                               usuario_, exAct, nota, fecha) +
                              db::RowValues{{"Corte", 0}});
            // Points belong to a line and are settled here one by one. A payment made with the
            // wallet belongs to the whole note and is given back once, after the loop.
            if (r.Monedero > 0) {
                documento.Paso(text::u8("Monedero"));
                DevolverPuntos(cnn, nota, r, r.Monedero);
            }
            // Only top-ups that were not applied can reach this point, since a note with an
            // applied one was refused above.
            if (r.Movimiento > 0)
                DesligarRecarga(cnn, r.Movimiento);
        }
        documento.Paso(text::u8("Monedero"));
        DevolverPagoConMonedero(cnn, nota);
        documento.Paso(text::u8("KardexCanceladas"));
        CopiarRenglones(cnn, text::u8("tbl_app_kardex"), text::u8("Tbl_App_KardexCanceladas"), text::u8("Saldo = :n"), {{text::u8("n"), nota}});
        // Adjusts the copy, not the original line: an ExAct of 7 with a Cantidad of 3 becomes 10.
        // A null ExAct stays null.
        db::exec(cnn, text::u8("UPDATE Tbl_App_KardexCanceladas SET ExAct = ExAct + Cantidad WHERE Saldo = :n"), {{text::u8("n"), nota}});
        documento.Paso(text::u8("SaldosCanceladas"));
        CopiarRenglones(cnn, text::u8("tbl_app_saldos"), text::u8("tbl_app_saldoscanceladas"), text::u8("Id = :n"), {{text::u8("n"), nota}});
        db::exec(cnn,
                 text::u8("UPDATE tbl_app_saldoscanceladas SET FechaCancelacion = :fecha, UsuarioCancelacion = :usuario, "
                   "Motivo = :motivo WHERE Id = :n"),
                 {{text::u8("fecha"), fecha}, {text::u8("usuario"), usuario_}, {text::u8("motivo"), motivo.isNull() ? QStringLiteral("") : motivo}, {text::u8("n"), nota}});
        documento.Paso(text::u8("Corte cerrado"));
        // Negative because the cash paid for the note goes back out: a note with 150 in
        // EfectivoPagado is passed as -150. CancelarRetiro passes its amount as positive for the
        // opposite reason.
        RegistrarMovimientoDeCorteCerrado(cnn, n.Corte, usuario_, MovimientoNotaCancelada, nota, -n.EfectivoPagado);
        documento.Paso(text::u8("Web"));
        products::EncolarNotaCancelada(cnn, nota);
        documento.Paso(text::u8("Borrado"));
        db::exec(cnn, text::u8("DELETE FROM tbl_app_kardex WHERE Saldo = :n"), {{text::u8("n"), nota}});
        db::exec(cnn, text::u8("DELETE FROM tbl_app_saldos WHERE Id = :n"), {{text::u8("n"), nota}});
        // Only a credit note owns credit rows by its number: an opening balance may carry any
        // document number the user typed.
        if (n.Credito)
            db::exec(cnn, text::u8("DELETE FROM Tbl_App_Credito WHERE Documento = :n"), {{text::u8("n"), nota}});

        TCancelacionGuardada cancelada;
        cancelada.Nota = nota;
        QStringList vouchers;
        double revertido = 0;
        bool importesConocidos = true;
        // One reversal without an amount makes the sum unreliable, so the flag stays false from
        // then on, even if the later ones have theirs.
        for (const TReversoGuardado& r : reversos) {
            vouchers << r.Voucher;
            importesConocidos = importesConocidos && r.Importe.has_value();
            revertido += r.Importe.value_or(0);
        }
        cancelada.VoucherEVO = vouchers.join(text::u8("\r\n\r\n"));
        // A card total of 500 with reversals of 200 and 150 leaves 150 to refund by hand;
        // reversals above the total give 0. Without any reversal the flag is still true and the
        // whole card amount is reported. If an amount is unknown the field keeps its 0.
        if (importesConocidos)
            cancelada.TarjetaSinReverso = std::max(0.0, text::roundHalfAway2(n.Tarjeta - revertido));
        return cancelada;
    });
}

// Only deletes: stock, wallet and closed cuts keep what the sale did to them, and no copy is made.
// Use Cancelar when those must be undone.
void GuardadoCancelacion::Borrar(int nota) const
{
    core::GuardarDocumento(GuardadoPrincipal("El borrado de la nota"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        RechazarRecargaAplicada(cnn, NotaQueExiste(cnn, nota));
        db::exec(cnn, text::u8("DELETE FROM tbl_app_kardex WHERE Saldo = :n"), {{text::u8("n"), nota}});
        db::exec(cnn, text::u8("DELETE FROM tbl_app_saldos WHERE Id = :n"), {{text::u8("n"), nota}});
        db::exec(cnn, text::u8("DELETE FROM Tbl_App_Credito WHERE Documento = :n"), {{text::u8("n"), nota}});
    });
}

void GuardadoCancelacion::CancelarRemision(int remision) const
{
    core::GuardarDocumento(GuardadoPrincipal("La cancelación de la remisión"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        const QVariantMap r{{text::u8("r"), remision}};
        // Selects a constant, so a valid value means just that an active delivery note with this
        // number exists. An inactive one is refused as if it were gone.
        if (!db::scalar(cnn, text::u8("SELECT 1 FROM tbl_app_saldosremisiones WHERE Id = :r AND Activa = 1"), r).isValid())
            throw text::Refusal(text::u8(MensajeRemisionInexistente));
        // Lines and header are copied before the deletes below, and the date and user are then
        // stamped on the copied header. No stock is moved here.
        CopiarRenglones(cnn, text::u8("tbl_app_kardexremisiones"), text::u8("tbl_app_kardexRemisionesCanceladas"), text::u8("Saldo = :r"), r);
        CopiarRenglones(cnn, text::u8("tbl_app_saldosremisiones"), text::u8("Tbl_App_SaldosRemisionesCanceladas"), text::u8("Id = :r"), r);
        db::exec(cnn,
                 text::u8("UPDATE Tbl_App_SaldosRemisionesCanceladas SET FechaCancelacion = :fecha, UsuarioCancelacion = :usuario "
                   "WHERE Id = :r"),
                 {{text::u8("fecha"), ahora()}, {text::u8("usuario"), usuario_}, {text::u8("r"), remision}});
        db::exec(cnn, text::u8("DELETE FROM tbl_app_kardexremisiones WHERE Saldo = :r"), r);
        db::exec(cnn, text::u8("DELETE FROM tbl_app_saldosremisiones WHERE Id = :r"), r);
    });
}

void GuardadoCancelacion::CancelarRetiro(int retiro) const
{
    core::GuardarDocumento(GuardadoPrincipal("La cancelación del retiro"), [&](core::TDocumentoAbierto& documento) {
        const QSqlDatabase& cnn = documento.Conexion();
        QSqlQuery q = db::exec(cnn, text::u8("SELECT Cantidad, Corte FROM tbl_app_KardexRetiros WHERE Id = :id"),
                               {{text::u8("id"), retiro}});
        if (!q.next())
            throw text::Refusal(text::u8(MensajeRetiroInexistente));
        const double cantidad = q.value(0).toDouble();
        const bool cerrado = db::readBool(q.value(1));
        // Both values are already copied out, so the read is closed before the writes on the same
        // connection.
        q.finish();
        // The cash a closed cut saw leave comes back into the drawer of the user cancelling.
        RegistrarMovimientoDeCorteCerrado(cnn, cerrado, usuario_, MovimientoRetiro, retiro, cantidad);
        db::exec(cnn, text::u8("DELETE FROM tbl_app_KardexRetiros WHERE Id = :id"), {{text::u8("id"), retiro}});
    });
}

void GuardadoCancelacion::GuardarReverso(int nota, const QString& trnId, const QString& voucher,
                                         std::optional<double> importe) const
{
    core::TGuardado guardado = GuardadoPrincipal("El registro de la cancelación en la terminal");
    // The card went back already: this row must not be lost to a busy moment of the file.
    guardado.Intentos = 20;
    // A reversal that conflicts with a stored row is skipped without an error, so repeating the
    // call keeps the first row. A missing amount is stored as null, which ReversosDeLaNota reads
    // back as an empty optional.
    core::GuardarDocumento(guardado, [&](core::TDocumentoAbierto& documento) {
        db::exec(documento.Conexion(),
                 text::u8("INSERT INTO Tbl_App_CancelacionesEVO (Saldo, TrnId, Voucher, Importe, Usuario, Fecha) VALUES "
                   "(:n, :trn, :voucher, :importe, :usuario, :fecha) ON CONFLICT DO NOTHING"),
                 {{text::u8("n"), nota},
                  {text::u8("trn"), trnId},
                  {text::u8("voucher"), voucher},
                  {text::u8("importe"), importe ? QVariant(*importe) : QVariant(QMetaType::fromType<double>())},
                  {text::u8("usuario"), usuario_},
                  {text::u8("fecha"), ahora()}});
    });
}

} // namespace zant::cashdesk
