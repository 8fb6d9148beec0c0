#include "sales/Apartados.h"

#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Rows.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Refusal.h"
#include "platform/text/Rounding.h"

namespace zant::sales {

namespace {
QString p(const char* texto)
{
    return QString::fromUtf8(texto);
}
} // namespace

std::optional<TApartado> LeerApartado(const QSqlDatabase& cnn, int id)
{
    auto q = db::execCached(cnn,
                            p("SELECT Id, Cliente, Vendedor, Almacen, Factura, Total, Abonado, Cambio, FechaVencimiento, "
                              "InfoExtra FROM tbl_app_saldosapartados WHERE Id = :id"),
                            {{p("id"), id}});
    if (!q->next())
        return std::nullopt;
    TApartado a;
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

TApartado ApartadoExistente(const QSqlDatabase& cnn, int id)
{
    const auto a = LeerApartado(cnn, id);
    if (!a)
        throw text::Refusal(p(mensajes_apartado::NoExiste));
    return *a;
}

int TomarNumero(const QSqlDatabase& cnn, int consecutivo)
{
    const QVariantMap k{{p("k"), consecutivo}};
    const QVariant n = db::scalarCached(cnn, p("SELECT Consecutivo FROM Tbl_app_Consecutivos2 WHERE Id = :k"), k);
    if (!n.isValid())
        throw db::DbError(p("Falta el consecutivo ") + QString::number(consecutivo));
    db::execCached(cnn, p("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = Consecutivo + 1 WHERE Id = :k"), k);
    return n.toInt();
}

double TotalizarApartado(const QSqlDatabase& cnn, int id)
{
    const QVariantMap a{{p("id"), id}};
    const double total = text::roundHalfEven4(
        db::scalarCached(cnn, p("SELECT COALESCE(SUM(Subtotal), 0) FROM tbl_app_kardexapartados WHERE Saldo = :id"), a)
            .toDouble());
    const double abonado =
        db::scalarCached(cnn, p("SELECT Abonado FROM tbl_app_saldosapartados WHERE Id = :id"), a).toDouble();
    db::execCached(cnn, p("UPDATE tbl_app_saldosapartados SET Total = :t, Cambio = :c, Efectivo = Abonado WHERE Id = :id"),
                   {{p("t"), total}, {p("c"), text::roundHalfEven4(abonado - total)}, {p("id"), id}});
    db::execCached(cnn, p("UPDATE tbl_app_kardexapartados SET Total = :t WHERE Saldo = :id"), {{p("t"), total}, {p("id"), id}});
    return total;
}

double MoverMonederoDeApartado(const QSqlDatabase& cnn, const QString& codigo, double cantidad, int pago)
{
    if (codigo.trimmed().isEmpty())
        throw text::Refusal(p(mensajes_apartado::SinMonedero));
    const QVariant saldo =
        db::scalarCached(cnn, p("SELECT Cantidad FROM Tbl_App_Monedero WHERE CodigoMonedero = :c"), {{p("c"), codigo}});
    if (!saldo.isValid())
        throw text::Refusal(p(mensajes_apartado::MonederoNoExiste));
    if (cantidad > 0 && cantidad > saldo.toDouble() + 0.00005)
        throw text::Refusal(p(mensajes_apartado::MonederoMenor));
    const double nuevo = text::roundHalfEven4(saldo.toDouble() - cantidad);
    db::execCached(cnn, p("UPDATE Tbl_App_Monedero SET Cantidad = :s WHERE CodigoMonedero = :c"),
                   {{p("s"), nuevo}, {p("c"), codigo}});
    db::InsertRow(cnn, p("tbl_app_KardexMonedero"),
                  {{"CodigoMonedero", codigo},
                   {"Nota", 0},
                   {"Familia", p("NA")},
                   {"CantidadProducto", 0},
                   {"Producto", p("Abono Apartado ") + QString::number(pago)},
                   {"CantidadAbonada", text::roundHalfEven4(-cantidad)},
                   {"Tipo", cantidad >= 0 ? p("Retiro") : p("Cancelación")},
                   {"Saldo", nuevo},
                   {"PrecioProducto", 0}});
    return nuevo;
}

} // namespace zant::sales
