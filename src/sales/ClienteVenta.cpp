/*
 * Reads a customer for a sale, in two separate parts: the data that shape the sale and its labels,
 * and the credit standing. Both look the customer up by Id in tbl_app_clientes; a missing one
 * gives an empty optional in the first case and a result without a customer in the second.
 */
#include "sales/ClienteVenta.h"

#include "core/Conexiones.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"

#include <QSqlQuery>

namespace zant::sales {

QString TClienteVenta::Domicilio() const
{
    // Calle 5, 12, 3 and Centro give "Calle 5 #12-3 Col. Centro". The marks are fixed text and
    // stay when a part is empty.
    return Direccion + QStringLiteral(" #") + Numeroext + QLatin1Char('-') + Numeroint + QStringLiteral(" Col. ") + Colonia;
}

QString TClienteVenta::ColoniaTelefono() const
{
    return Colonia + QStringLiteral(" Tel.") + Telefono;
}

std::optional<TClienteVenta> LeerClienteVenta(const QString& id)
{
    int numero = 0;
    // " 12 " is read as 12; text that is not a number returns here without a query.
    if (!text::TryStrToInt(id.trimmed(), numero))
        return std::nullopt;
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           QStringLiteral("SELECT Id, Nombre, Direccion, Numeroext, Numeroint, Colonia, Telefono, "
                                          "TipoDePagoPlazos, Descuento, Precio, DescuentoCosto, DescuentoCostoPorcentaje, "
                                          "Monedero, Vendedor FROM tbl_app_clientes WHERE Id = :cliente"),
                           {{QStringLiteral("cliente"), numero}});
    if (!q.next())
        return std::nullopt;
    TClienteVenta c;
    // The values are read by position, so the order here must follow the SELECT's column list. A
    // NULL text becomes empty and a NULL number 0, the same as the struct's defaults.
    c.Id = q.value(0).toInt();
    c.Nombre = q.value(1).toString();
    c.Direccion = q.value(2).toString();
    c.Numeroext = q.value(3).toString();
    c.Numeroint = q.value(4).toString();
    c.Colonia = q.value(5).toString();
    c.Telefono = q.value(6).toString();
    c.TipoDePagoPlazos = q.value(7).toString();
    c.Descuento = q.value(8).toInt();
    c.Precio = q.value(9).toInt();
    c.DescuentoCosto = db::readBool(q.value(10));
    c.DescuentoCostoPorcentaje = q.value(11).toDouble();
    c.Monedero = q.value(12).toString();
    c.Vendedor = q.value(13).toInt();
    return c;
}

TCreditoDelCliente LeerCreditoDelCliente(int cliente, bool permiso)
{
    TCreditoDelCliente c;
    // Set before the early returns, so the right is reported even with no customer.
    c.PermisoCredito = permiso;
    if (cliente == 0)
        return c;
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    const QVariantMap id{{QStringLiteral("cliente"), cliente}};
    QSqlQuery q = db::exec(cnn, QStringLiteral("SELECT Credito, LimiteCredito FROM tbl_app_clientes WHERE Id = :cliente"), id);
    if (!q.next())
        return c;
    // Filled in only once the row is found; until then the result keeps its default customer.
    c.Cliente = cliente;
    c.TieneCredito = q.value(0).toInt() != 0;
    c.LimiteCredito = q.value(1).toDouble();
    // SUM over no rows is NULL, which COALESCE turns into 0. Balances of 100, 0 and 50.5 give
    // 150.5.
    c.SaldoAbierto = db::scalar(cnn,
                                QStringLiteral("SELECT COALESCE(SUM(saldo), 0) FROM tbl_app_credito "
                                               "WHERE saldo > 0 AND cliente = :cliente"),
                                id)
                         .toDouble();
    const QVariant vence = db::scalar(cnn,
                                      QStringLiteral("SELECT FechaVencimiento FROM tbl_app_credito WHERE pagado = 0 "
                                                     "AND cliente = :cliente ORDER BY FechaVencimiento LIMIT 1"),
                                      id);
    const QDateTime fecha = db::readDateTime(vence);
    // Without an unpaid entry there is no valid date and PrimeraSinPagar keeps its default.
    if (fecha.isValid())
        c.PrimeraSinPagar = fecha;
    return c;
}

} // namespace zant::sales
