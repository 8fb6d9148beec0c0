/*
 * Turns the texts of the customer picker into one parameterised SELECT and runs it into a list in
 * memory. SentenciaDeBusqueda goes through the boxes in a fixed order and the first one with text
 * builds the statement; BuscarClientes executes it and copies the rows out. The column list, the
 * titles and the reading loop depend on one shared column order, with the Id first, because the
 * values are read by position.
 */
#include "customers/BusquedaDeClientes.h"

#include "platform/db/DbValues.h"
#include "platform/db/Query.h"

namespace zant::customers {

namespace {

// The position of each column counts: BuscarClientes takes column 0 as the Id and reads as many
// columns as TitulosDeBusqueda has titles. A column added here needs its title at the same place
// there.
const QString ColumnasDelCliente = QStringLiteral(
    "C.Id, C.Nombre, C.Direccion, C.Numeroext, C.Numeroint, C.Colonia, C.RFC, C.RazonSocial, C.Correo");
// The Id settles the order of customers with the same name, so repeated searches list them alike.
// The extra-data search appends E.Id to this text, so the clause must stay last and open-ended.
const QString orden = QStringLiteral(" ORDER BY C.Nombre, C.Id");

// The parameter's name comes without its colon, which the pattern adds: "C.RFC" and "texto" give
// UPPER(C.RFC) LIKE UPPER(:texto), followed by the escape clause. The column goes into the SQL as
// it stands, so pass fixed names, not typed text.
QString contiene(const QString& columna, const QString& parametro)
{
    return QStringLiteral("UPPER(%1) LIKE UPPER(:%2)").arg(columna, parametro) + QLatin1String(db::likeEscape);
}

// The condition names the customer's columns as C. A scan for the condition finds the rows first
// and only those are sorted: read in the order of the name index, every one of 100,000 customers
// would be looked up in the table to test it.
TSentenciaDeBusqueda sobreClientes(const QString& condicion, const QVariantMap& parametros)
{
    // The inner SELECT has its own C, which hides the outer one, so the condition tests the inner
    // row. Its closing parenthesis also keeps an OR in the condition away from the ORDER BY and
    // the outer query.
    return {QStringLiteral("SELECT ") + ColumnasDelCliente
                + QStringLiteral(" FROM tbl_app_clientes AS C WHERE C.Id IN (SELECT C.Id FROM tbl_app_clientes AS C WHERE ")
                + condicion + QStringLiteral(")") + orden,
            parametros};
}

} // namespace

TSentenciaDeBusqueda SentenciaDeBusqueda(const TCriteriosDeBusqueda& c)
{
    const auto patron = [](const QString& texto) { return db::likeContains(texto); };
    // One bound value serves both columns. A customer whose RazonSocial is NULL is still found by
    // name, since true OR NULL is true in SQL.
    if (!c.Nombre.isEmpty())
        return sobreClientes(contiene(QStringLiteral("C.Nombre"), QStringLiteral("texto")) + QStringLiteral(" OR ")
                                 + contiene(QStringLiteral("C.RazonSocial"), QStringLiteral("texto")),
                             {{QStringLiteral("texto"), patron(c.Nombre)}});
    if (!c.Rfc.isEmpty())
        return sobreClientes(contiene(QStringLiteral("C.RFC"), QStringLiteral("texto")),
                             {{QStringLiteral("texto"), patron(c.Rfc)}});
    // Tested before the street alone, so that a street typed together with a number narrows by
    // both. Both are "contains" matches: number 12 also finds 120 and 312.
    if (!c.Numero.isEmpty())
        // An empty street matches every customer whose street is set.
        return sobreClientes(contiene(QStringLiteral("C.Direccion"), QStringLiteral("calle")) + QStringLiteral(" AND ")
                                 + contiene(QStringLiteral("C.Numeroext"), QStringLiteral("numero")),
                             {{QStringLiteral("calle"), patron(c.Domicilio)}, {QStringLiteral("numero"), patron(c.Numero)}});
    if (!c.Domicilio.isEmpty())
        return sobreClientes(contiene(QStringLiteral("C.Direccion"), QStringLiteral("calle")),
                             {{QStringLiteral("calle"), patron(c.Domicilio)}});
    if (!c.Correo.isEmpty())
        return sobreClientes(contiene(QStringLiteral("C.Correo"), QStringLiteral("texto")),
                             {{QStringLiteral("texto"), patron(c.Correo)}});
    if (!c.Id.isEmpty()) {
        // Text such as 99999999999999999999 does not fit, the conversion reports false and -1 is
        // bound, so the statement still runs and simply returns no row.
        bool numero = false;
        const qint64 id = c.Id.toLongLong(&numero);
        // Digits beyond a 64-bit number name no customer.
        return {QStringLiteral("SELECT ") + ColumnasDelCliente + QStringLiteral(" FROM tbl_app_clientes AS C WHERE C.Id = :id"),
                {{QStringLiteral("id"), numero ? id : -1}}};
    }
    if (!c.Extras.isEmpty())
        // One row per matching extra value, as the list shows them.
        return {QStringLiteral("SELECT ") + ColumnasDelCliente
                    + QStringLiteral(" FROM Tbl_App_ClientesDatosExtras AS E JOIN tbl_app_clientes AS C ON C.Id = E.Cliente "
                                     "WHERE ")
                    + contiene(QStringLiteral("E.Dato"), QStringLiteral("texto")) + orden + QStringLiteral(", E.Id"),
                {{QStringLiteral("texto"), patron(c.Extras)}}};
    // Reached with every box empty; without a condition the inner SELECT is not needed.
    return {QStringLiteral("SELECT ") + ColumnasDelCliente + QStringLiteral(" FROM tbl_app_clientes AS C") + orden, {}};
}

QStringList TitulosDeBusqueda()
{
    // The length of this list is also the number of columns BuscarClientes reads, nine at present.
    return {QStringLiteral("Id"),      QStringLiteral("Nombre"), QStringLiteral("Calle"),
            QStringLiteral("Número"),  QStringLiteral("Interior"), QStringLiteral("Colonia"),
            QStringLiteral("RFC"),     QStringLiteral("RazonSocial"), QStringLiteral("Correo")};
}

QList<TClienteEncontrado> BuscarClientes(const QSqlDatabase& cnn, const TCriteriosDeBusqueda& criterios)
{
    const TSentenciaDeBusqueda sentencia = SentenciaDeBusqueda(criterios);
    QSqlQuery consulta = db::exec(cnn, sentencia.Sql, sentencia.Parametros);
    QList<TClienteEncontrado> encontrados;
    const int cuantas = static_cast<int>(TitulosDeBusqueda().size());
    // Values are copied while the query stands on the row. The Id is kept twice, as a number for
    // the caller and as the first text of Columnas; a NULL column becomes an empty text.
    while (consulta.next()) {
        TClienteEncontrado cliente;
        cliente.Id = consulta.value(0).toInt();
        cliente.Columnas.reserve(cuantas);
        for (int c = 0; c < cuantas; ++c)
            cliente.Columnas << consulta.value(c).toString();
        encontrados.append(std::move(cliente));
    }
    return encontrados;
}

} // namespace zant::customers
