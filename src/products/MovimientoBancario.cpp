/*
 * Posts, rewrites and removes rows of tbl_app_bancos while keeping the balance of each account
 * they touch equal to the effect of its rows. Registering inserts the row and then adds its
 * amount. Changing and deleting first go through QuitarDeSuCuenta, which reads the old row, so it
 * has to run before that row is overwritten or deleted. Each successful path ends with one
 * snapshot, taken once the balances are final.
 */
#include "products/MovimientoBancario.h"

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

// The stored movement's amount taken off its stored account. False when there is no such movement.
bool QuitarDeSuCuenta(const QSqlDatabase& cnn, qint64 id)
{
    QSqlQuery q = db::exec(cnn, text::u8("SELECT Cuenta, Cantidad FROM tbl_app_bancos WHERE Id = :id"), {{text::u8("id"), id}});
    if (!q.next())
        return false;
    const int cuenta = q.value(0).toInt();
    const double cantidad = q.value(1).toDouble();
    // The select is released here, before the balance is written through the same connection.
    q.finish();
    // Negating the signed amount undoes either kind: a deposit of 100 takes 100 off, a withdrawal
    // stored as -40 gives 40 back.
    core::SumarASaldo(cnn, core::THistorialDeSaldos::Bancos, cuenta, -cantidad);
    return true;
}

double CantidadGuardada(const QSqlDatabase& cnn, qint64 id)
{
    return db::scalar(cnn, text::u8("SELECT Cantidad FROM tbl_app_bancos WHERE Id = :id"), {{text::u8("id"), id}}).toDouble();
}

} // namespace

qint64 RegistrarMovimientoBancario(const QSqlDatabase& cnn, const TMovimientoBancario& movimiento,
                                   const QDateTime& momento)
{
    db::InsertRow(cnn, text::u8("tbl_app_bancos"),
                  {{"Cuenta", movimiento.Cuenta},
                   {"Tipo", int(movimiento.Tipo)},
                   {"Cantidad", text::roundHalfEven4(movimiento.Cantidad)},
                   {"Concepto", movimiento.Concepto},
                   {"Fecha", db::dbDateTime(movimiento.Fecha)},
                   {"PagoCredito", movimiento.PagoCredito}});
    // Read straight after the insert, because a later insert on this connection could replace the
    // last Id.
    const qint64 id = db::lastInsertId(cnn);
    // The amount as the row holds it, so that the balance and the movement agree to the digit.
    core::SumarASaldo(cnn, core::THistorialDeSaldos::Bancos, movimiento.Cuenta, CantidadGuardada(cnn, id));
    core::TomarFotoDeSaldos(cnn, core::THistorialDeSaldos::Bancos, momento);
    return id;
}


bool CambiarMovimientoBancario(const QSqlDatabase& cnn, qint64 id, const TMovimientoBancario& movimiento,
                               const QDateTime& momento)
{
    // Moving a deposit of 100 on account 1 to 150 on account 2 takes 100 off account 1 here and
    // adds 150 to account 2 below.
    if (!QuitarDeSuCuenta(cnn, id))
        return false;
    // PagoCredito is not among the rewritten columns, so the row keeps the credit payment it was
    // registered with.
    db::UpdateRow(cnn, text::u8("tbl_app_bancos"),
                  {{"Cuenta", movimiento.Cuenta},
                   {"Tipo", int(movimiento.Tipo)},
                   {"Cantidad", text::roundHalfEven4(movimiento.Cantidad)},
                   {"Concepto", movimiento.Concepto},
                   {"Fecha", db::dbDateTime(movimiento.Fecha)}},
                  text::u8("Id = :id"), {{text::u8("id"), id}});
    core::SumarASaldo(cnn, core::THistorialDeSaldos::Bancos, movimiento.Cuenta, CantidadGuardada(cnn, id));
    core::TomarFotoDeSaldos(cnn, core::THistorialDeSaldos::Bancos, momento);
    return true;
}

void BorrarMovimientoBancario(const QSqlDatabase& cnn, qint64 id, const QDateTime& momento)
{
    // An unknown id ends here, with no snapshot taken.
    if (!QuitarDeSuCuenta(cnn, id))
        return;
    db::exec(cnn, text::u8("DELETE FROM tbl_app_bancos WHERE Id = :id"), {{text::u8("id"), id}});
    core::TomarFotoDeSaldos(cnn, core::THistorialDeSaldos::Bancos, momento);
}

} // namespace zant::products
