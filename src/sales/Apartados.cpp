/*
 * Reads apartados, takes numbers from stored counters, recomputes an apartado's totals and moves
 * the balance of a monedero. Several functions read a value and then write one derived from it,
 * and none opens a transaction, so the steps stand or fall together only inside one the caller
 * holds on the same connection. Computed amounts are rounded to four decimals, half to even.
 * Conditions the user can be told about throw Refusal, while a missing counter throws DbError.
 */
#include "sales/Apartados.h"

#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Rows.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"
#include "platform/text/Utf8.h"

namespace zant::sales {

std::optional<TApartado> LeerApartado(const QSqlDatabase& cnn, int id)
{
    auto q = db::execCached(cnn,
                            text::u8("SELECT Id, Cliente, Vendedor, Almacen, Factura, Total, Abonado, Cambio, FechaVencimiento, "
                              "InfoExtra FROM tbl_app_saldosapartados WHERE Id = :id"),
                            {{text::u8("id"), id}});
    if (!q->next())
        return std::nullopt;
    TApartado a;
    // Values are read by position, so the indexes must follow the SELECT list: a column inserted
    // in the middle shifts all those after it. A null number reads as 0.
    a.Id = q->value(0).toInt();
    a.Cliente = q->value(1).toInt();
    a.Vendedor = q->value(2).toInt();
    a.Almacen = q->value(3).toInt();
    a.Factura = q->value(4).toInt();
    a.Total = q->value(5).toDouble();
    a.Abonado = q->value(6).toDouble();
    a.Cambio = q->value(7).toDouble();
    a.FechaVencimiento = db::readDateTime(q->value(8));
    a.InfoExtra = q->value(9).toString();
    return a;
}

// For callers that cannot go on without the apartado: absence becomes a Refusal instead of an
// empty optional.
TApartado ApartadoExistente(const QSqlDatabase& cnn, int id)
{
    const auto a = LeerApartado(cnn, id);
    if (!a)
        throw text::Refusal(text::u8(mensajes_apartado::NoExiste));
    return *a;
}

// Returns the counter as it stood before the increment: a stored 57 is handed out and 58 is left
// for the next call.
int TomarNumero(const QSqlDatabase& cnn, int consecutivo)
{
    const QVariantMap k{{text::u8("k"), consecutivo}};
    const QVariant n = db::scalarCached(cnn, text::u8("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = :k"), k);
    // Without its row a counter has no starting point, and carrying on would hand out 0.
    if (!n.isValid())
        throw db::DbError(text::u8("Falta el consecutivo ") + QString::number(consecutivo));
    db::execCached(cnn, text::u8("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = Consecutivo + 1 WHERE Id = :k"), k);
    return n.toInt();
}

double TotalizarApartado(const QSqlDatabase& cnn, int id)
{
    const QVariantMap a{{text::u8("id"), id}};
    // An apartado without lines totals 0 instead of null.
    const double total = text::roundHalfEven4(
        db::scalarCached(cnn, text::u8("SELECT COALESCE(SUM(Subtotal), 0) FROM tbl_app_kardexapartados WHERE Saldo = :id"), a)
            .toDouble());
    const double abonado =
        db::scalarCached(cnn, text::u8("SELECT Abonado FROM tbl_app_saldosapartados WHERE Id = :id"), a).toDouble();
    // Cambio is what was paid minus the total: 200 paid on 150 stores 50, and 100 paid stores -50,
    // the amount still owed.
    db::execCached(cnn, text::u8("UPDATE tbl_app_saldosapartados SET Total = :t, Cambio = :c, Efectivo = Abonado WHERE Id = :id"),
                   {{text::u8("t"), total}, {text::u8("c"), text::roundHalfEven4(abonado - total)}, {text::u8("id"), id}});
    // Every line repeats the total of its apartado, so it has to be rewritten whenever the total
    // changes.
    db::execCached(cnn, text::u8("UPDATE tbl_app_kardexapartados SET Total = :t WHERE Saldo = :id"), {{text::u8("t"), total}, {text::u8("id"), id}});
    return total;
}

// The sign of `cantidad` gives the direction: positive takes money out of the monedero, negative
// puts it back. From a balance of 100, 30 leaves 70 and -30 leaves 130.
double MoverMonederoDeApartado(const QSqlDatabase& cnn, const QString& codigo, double cantidad, int pago)
{
    if (codigo.trimmed().isEmpty())
        throw text::Refusal(text::u8(mensajes_apartado::SinMonedero));
    const QVariant saldo =
        db::scalarCached(cnn, text::u8("SELECT Cantidad FROM Tbl_App_Monedero WHERE CodigoMonedero = :c"), {{text::u8("c"), codigo}});
    if (!saldo.isValid())
        throw text::Refusal(text::u8(mensajes_apartado::MonederoNoExiste));
    // The margin is half of the fourth decimal, so floating-point noise does not refuse a
    // withdrawal of the whole balance. Deposits skip the check.
    if (cantidad > 0 && cantidad > saldo.toDouble() + 0.00005)
        throw text::Refusal(text::u8(mensajes_apartado::MonederoMenor));
    const double nuevo = text::roundHalfEven4(saldo.toDouble() - cantidad);
    db::execCached(cnn, text::u8("UPDATE Tbl_App_Monedero SET Cantidad = :s WHERE CodigoMonedero = :c"),
                   {{text::u8("s"), nuevo}, {text::u8("c"), codigo}});
    // The movement is logged from the monedero's side, hence the reversed sign: a withdrawal of 30
    // is stored as -30, next to the balance it leaves. A `cantidad` of 0 is logged as "Retiro".
    db::InsertRow(cnn, text::u8("tbl_app_KardexMonedero"),
                  {{"CodigoMonedero", codigo},
                   {"Nota", 0},
                   {"Familia", text::u8("NA")},
                   {"CantidadProducto", 0},
                   {"Producto", text::u8("Abono Apartado ") + QString::number(pago)},
                   {"CantidadAbonada", text::roundHalfEven4(-cantidad)},
                   {"Tipo", cantidad >= 0 ? text::u8("Retiro") : text::u8("Cancelación")},
                   {"Saldo", nuevo},
                   {"PrecioProducto", 0}});
    return nuevo;
}

} // namespace zant::sales
