/*
 * Applies movements to the balances of liabilities and keeps their rows in
 * Tbl_App_MovimientosPasivos. The row's sign is the opposite of its effect on the debt, so
 * applying subtracts the stored amount and Deshacer adds it back, whatever the type. Saving
 * handles new and changed movements in one path, and both saving and deleting finish with a
 * snapshot of the settled balances.
 */
#include "products/MovimientoPasivo.h"

#include "core/HistorialDeSaldos.h"
#include "platform/db/DbValues.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"

#include <QSqlQuery>

namespace zant::products {

namespace {

// The stored movement's amount added back to its stored liability, which undoes it. False when
// there is no such movement.
bool Deshacer(const QSqlDatabase& cnn, qint64 id)
{
    QSqlQuery q = db::exec(cnn, text::u8("SELECT Pasivo, Cantidad FROM Tbl_App_MovimientosPasivos WHERE Id = :id"), {{text::u8("id"), id}});
    if (!q.next())
        return false;
    const int pasivo = q.value(0).toInt();
    const double cantidad = q.value(1).toDouble();
    q.finish();
    core::SumarASaldo(cnn, core::THistorialDeSaldos::Pasivos, pasivo, cantidad);
    return true;
}

} // namespace

qint64 GuardarMovimientoPasivo(const QSqlDatabase& cnn, qint64 id, const TMovimientoPasivo& movimiento,
                               const QDateTime& momento)
{
    const bool aumento = movimiento.Tipo == TTipoMovimientoPasivo::Aumento;
    // An "Aumento" of 500 is stored as -500 and raises the balance by 500; a "Pago" of 200 is
    // stored as 200 and lowers it by 200. Rounding happens once, so the balance and the row
    // receive the same number.
    const double guardada = text::roundHalfEven4(aumento ? -movimiento.Cantidad : movimiento.Cantidad);
    // Deshacer has to read the old row before UpdateRow replaces its liability and amount. An id
    // of 0 skips it, and an id without a row leaves this false, so the movement is inserted and
    // gets a new Id.
    const bool cambio = id != 0 && Deshacer(cnn, id);
    core::SumarASaldo(cnn, core::THistorialDeSaldos::Pasivos, movimiento.Pasivo, -guardada);
    const db::RowValues fila{{"Pasivo", movimiento.Pasivo},
                             {"Tipo", aumento ? text::u8("Aumento") : text::u8("Pago")},
                             {"Cantidad", guardada},
                             {"Fecha", db::dbDateTime(movimiento.Fecha)}};
    if (cambio) {
        db::UpdateRow(cnn, text::u8("Tbl_App_MovimientosPasivos"), fila, text::u8("Id = :id"), {{text::u8("id"), id}});
    } else {
        db::InsertRow(cnn, text::u8("Tbl_App_MovimientosPasivos"), fila);
        id = db::lastInsertId(cnn);
    }
    core::TomarFotoDeSaldos(cnn, core::THistorialDeSaldos::Pasivos, momento);
    return id;
}

void BorrarMovimientoPasivo(const QSqlDatabase& cnn, qint64 id, const QDateTime& momento)
{
    if (!Deshacer(cnn, id))
        return;
    db::exec(cnn, text::u8("DELETE FROM Tbl_App_MovimientosPasivos WHERE Id = :id"), {{text::u8("id"), id}});
    core::TomarFotoDeSaldos(cnn, core::THistorialDeSaldos::Pasivos, momento);
}

} // namespace zant::products
