#include "customers/BusquedaDeOrdenes.h"

#include "customers/DatosOrdenDeTrabajo.h"
#include "platform/db/DbValues.h"
#include "platform/text/Delphi.h"

namespace zant::customers {

namespace {

QString u(const char* texto)
{
    return QString::fromUtf8(texto);
}

QString Columnas()
{
    QString datos;
    for (int n = 1; n <= DatosDeOrden; ++n)
        datos += u("O.Dato") + QString::number(n) + u(", ");
    return u("SELECT O.Id, C.Nombre, O.Fecha, O.FechaVencimiento, O.Status, "
             "COALESCE((SELECT SUM(K.Subtotal) FROM tbl_app_OrdenesDeTrabajo_Conceptos AS K WHERE K.Saldo = O.Id), 0) "
             "AS TotalOrden, ")
        + datos
        + u("O.Cliente, O.Nota, O.Usuario, C.Id AS ClienteId, C.Correo, C.Telefono, C.RazonSocial, C.RFC, "
            "C.Direccion, C.Colonia, C.Ciudad, C.Estado, C.CP, C.Credito, C.LimiteCredito, C.DiasCredito, C.Numeroext, "
            "C.Numeroint, C.Localidad, C.Referencia, C.TipoDePagoPlazos, C.Descuento, C.Categoria, C.Vendedor, "
            "C.Monedero, C.Precio, C.Correo2, C.CodigoContable, C.IdNomina, C.CodigoSegmentoNegocio "
            "FROM tbl_app_OrdenesDeTrabajo AS O LEFT JOIN tbl_app_clientes AS C ON C.Id = O.Cliente");
}

TConsultaDeOrdenes Con(const QString& condicion, QVariantMap parametros = {}, const QString& orden = {})
{
    QString sql = Columnas();
    if (!condicion.isEmpty())
        sql += u(" WHERE ") + condicion;
    if (!orden.isEmpty())
        sql += u(" ORDER BY ") + orden;
    return {sql, std::move(parametros)};
}

} // namespace

TConsultaDeOrdenes OrdenesDelPeriodo(std::optional<int> dias, const QDateTime& ahora)
{
    if (!dias)
        return Con({}, {}, u("O.Fecha DESC, O.Id DESC"));
    return Con(u("O.Fecha >= :desde"), {{u("desde"), db::dbDateTime(ahora.addDays(-*dias))}}, u("O.Fecha DESC, O.Id DESC"));
}

TConsultaDeOrdenes OrdenesPorNumero(const QString& numero)
{
    int id = 0;
    if (!text::TryStrToInt(numero.trimmed(), id))
        return Con(u("1 = 0"));
    return Con(u("O.Id = :id"), {{u("id"), id}});
}

TConsultaDeOrdenes OrdenesPorCliente(const QString& texto)
{
    return Con(u("UPPER(C.Nombre) LIKE UPPER(:nombre)") + QString::fromLatin1(db::likeEscape),
               {{u("nombre"), db::likeContains(texto)}});
}

TConsultaDeOrdenes OrdenesPorStatus(const QString& status)
{
    return Con(u("O.Status = :status"), {{u("status"), status}});
}

TConsultaDeOrdenes OrdenesPorFechas(bool vencimiento, const QDate& desde, const QDate& hasta)
{
    const QString columna = vencimiento ? u("O.FechaVencimiento") : u("O.Fecha");
    return Con(columna + u(" BETWEEN :fecha1 AND :fecha2"),
               {{u("fecha1"), db::periodStart(desde)}, {u("fecha2"), db::periodEnd(hasta)}});
}

std::optional<TConsultaDeOrdenes> OrdenesPorCampos(const QStringList& filtros)
{
    QStringList condiciones;
    QVariantMap parametros;
    for (int k = 0; k < filtros.size() && k < DatosDeOrden; ++k) {
        if (filtros[k].isEmpty())
            continue;
        const QString nombre = u("dato") + QString::number(k + 1);
        condiciones << u("UPPER(O.Dato") + QString::number(k + 1) + u(") LIKE UPPER(:") + nombre + u(")")
                           + QString::fromLatin1(db::likeEscape);
        parametros.insert(nombre, db::likeContains(filtros[k]));
    }
    if (condiciones.isEmpty())
        return std::nullopt;
    return Con(condiciones.join(u(" AND ")), parametros);
}

} // namespace zant::customers
