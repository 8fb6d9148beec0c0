#include "sales/ClienteVenta.h"

#include "core/Conexiones.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"

#include <QSqlQuery>

namespace zant::sales {

QString TClienteVenta::Domicilio() const
{
    return Direccion + QStringLiteral(" #") + Numeroext + QLatin1Char('-') + Numeroint + QStringLiteral(" Col. ") + Colonia;
}

QString TClienteVenta::ColoniaTelefono() const
{
    return Colonia + QStringLiteral(" Tel.") + Telefono;
}

std::optional<TClienteVenta> LeerClienteVenta(const QString& id)
{
    int numero = 0;
    if (!text::TryStrToInt(id.trimmed(), numero))
        return std::nullopt;
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           QStringLiteral("SELECT Id, Nombre, Direccion, Numeroext, Numeroint, Colonia, Telefono, "
                                          "TipoDePagoPlazos, Descuento, Precio, DescuentoCosto, DescuentoCostoPorcentaje, "
                                          "Monedero FROM tbl_app_clientes WHERE Id = :cliente"),
                           {{QStringLiteral("cliente"), numero}});
    if (!q.next())
        return std::nullopt;
    TClienteVenta c;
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
    return c;
}

} // namespace zant::sales
