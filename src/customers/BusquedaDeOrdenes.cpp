/*
 * Builds the statements of the work-order listings without running them. Each public function
 * supplies a condition, its parameters and sometimes an order; Con puts them behind the shared
 * column list from Columnas, so the listings have the same columns in the same places. Values
 * typed or chosen by the user travel in Parametros and never in the SQL text.
 */
#include "customers/BusquedaDeOrdenes.h"

#include "customers/DatosOrdenDeTrabajo.h"
#include "platform/db/DbValues.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"

namespace zant::customers {

namespace {

// The loop writes O.Dato1, O.Dato2 and so on up to DatosDeOrden, each with its trailing comma,
// which is why O.Cliente can follow directly. The total is 0 for an order without lines, and the
// LEFT JOIN keeps orders whose customer no longer exists.
QString Columnas()
{
    QString datos;
    for (int n = 1; n <= DatosDeOrden; ++n)
        datos += text::u8("O.Dato") + QString::number(n) + text::u8(", ");
    return text::u8("SELECT O.Id, C.Nombre, O.Fecha, O.FechaVencimiento, O.Status, "
             "COALESCE((SELECT SUM(K.Subtotal) FROM tbl_app_OrdenesDeTrabajo_Conceptos AS K WHERE K.Saldo = O.Id), 0) "
             "AS TotalOrden, ")
        + datos
        + text::u8("O.Cliente, O.Nota, O.Usuario, C.Id AS ClienteId, C.Correo, C.Telefono, C.RazonSocial, C.RFC, "
            "C.Direccion, C.Colonia, C.Ciudad, C.Estado, C.CP, C.Credito, C.LimiteCredito, C.DiasCredito, C.Numeroext, "
            "C.Numeroint, C.Localidad, C.Referencia, C.TipoDePagoPlazos, C.Descuento, C.Categoria, C.Vendedor, "
            "C.Monedero, C.Precio, C.Correo2, C.CodigoContable, C.IdNomina, C.CodigoSegmentoNegocio "
            "FROM tbl_app_OrdenesDeTrabajo AS O LEFT JOIN tbl_app_clientes AS C ON C.Id = O.Cliente");
}

// An empty condition or order leaves out its whole clause, so WHERE or ORDER BY never stands
// without text after it.
TConsultaDeOrdenes Con(const QString& condicion, QVariantMap parametros = {}, const QString& orden = {})
{
    QString sql = Columnas();
    if (!condicion.isEmpty())
        sql += text::u8(" WHERE ") + condicion;
    if (!orden.isEmpty())
        sql += text::u8(" ORDER BY ") + orden;
    return {sql, std::move(parametros)};
}

} // namespace

TConsultaDeOrdenes OrdenesDelPeriodo(std::optional<int> dias, const QDateTime& ahora)
{
    if (!dias)
        return Con({}, {}, text::u8("O.Fecha DESC, O.Id DESC"));
    // The limit counts back from the moment itself, not from midnight: 7 days at 15:00 on the 10th
    // starts at 15:00 on the 3rd.
    return Con(text::u8("O.Fecha >= :desde"), {{text::u8("desde"), db::dbDateTime(ahora.addDays(-*dias))}}, text::u8("O.Fecha DESC, O.Id DESC"));
}

TConsultaDeOrdenes OrdenesPorNumero(const QString& numero)
{
    int id = 0;
    // A condition that is never true gives an empty list with the usual columns, so the caller
    // needs no special case for text that is no number.
    if (!text::TryStrToInt(numero.trimmed(), id))
        return Con(text::u8("1 = 0"));
    return Con(text::u8("O.Id = :id"), {{text::u8("id"), id}});
}

TConsultaDeOrdenes OrdenesPorCliente(const QString& texto)
{
    // An order without a customer row has a NULL name here, fails the comparison and drops out
    // despite the LEFT JOIN.
    return Con(text::u8("UPPER(C.Nombre) LIKE UPPER(:nombre)") + QString::fromLatin1(db::likeEscape),
               {{text::u8("nombre"), db::likeContains(texto)}});
}

TConsultaDeOrdenes OrdenesPorStatus(const QString& status)
{
    return Con(text::u8("O.Status = :status"), {{text::u8("status"), status}});
}

TConsultaDeOrdenes OrdenesPorFechas(bool vencimiento, const QDate& desde, const QDate& hasta)
{
    // The column is one of two fixed names, as a column cannot be bound as a parameter. BETWEEN
    // includes both ends.
    const QString columna = vencimiento ? text::u8("O.FechaVencimiento") : text::u8("O.Fecha");
    return Con(columna + text::u8(" BETWEEN :fecha1 AND :fecha2"),
               {{text::u8("fecha1"), db::periodStart(desde)}, {text::u8("fecha2"), db::periodEnd(hasta)}});
}

std::optional<TConsultaDeOrdenes> OrdenesPorCampos(const QStringList& filtros)
{
    QStringList condiciones;
    QVariantMap parametros;
    // The position decides the column: filter index 2 tests O.Dato3 with parameter dato3. An empty
    // filter is skipped without shifting the numbers of those after it, and filters beyond
    // DatosDeOrden are ignored.
    for (int k = 0; k < filtros.size() && k < DatosDeOrden; ++k) {
        if (filtros[k].isEmpty())
            continue;
        const QString nombre = text::u8("dato") + QString::number(k + 1);
        condiciones << text::u8("UPPER(O.Dato") + QString::number(k + 1) + text::u8(") LIKE UPPER(:") + nombre + text::u8(")")
                           + QString::fromLatin1(db::likeEscape);
        parametros.insert(nombre, db::likeContains(filtros[k]));
    }
    // Without this, an empty condition would make Con list every order.
    if (condiciones.isEmpty())
        return std::nullopt;
    return Con(condiciones.join(text::u8(" AND ")), parametros);
}

} // namespace zant::customers
