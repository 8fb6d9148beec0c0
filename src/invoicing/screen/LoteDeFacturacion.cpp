/*
 * Reads the unbilled sale notes of a period, either summed up per customer for the list or as note
 * numbers for the run. The queries share one condition and one set of date parameters, so both
 * choose notes by the same rule. They are separate reads, and the notes may have changed between
 * them.
 */
#include "invoicing/screen/LoteDeFacturacion.h"

#include "core/Conexiones.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>

namespace zant::invoicing {

namespace {

QVariantMap Parametros(const TPeriodo& p)
{
    return {{QStringLiteral("desde"), p.Desde.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")},
            {QStringLiteral("hasta"), p.Hasta.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59")}};
}

// Needs the table under the alias S and the parameters that Parametros supplies.
const QString SinFactura = QStringLiteral("S.Factura = '0' AND S.Fecha >= :desde AND S.Fecha <= :hasta");

// `condicion` is appended to a WHERE, so it must start with " AND". The LEFT JOIN keeps customers
// without a record in tbl_app_clientes, with an empty name, and MAX allows the name to be read
// while grouping by number alone.
QList<TResumenCliente> Resumen(const QString& condicion, const QVariantMap& params)
{
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT S.Cliente, MAX(C.Nombre), COUNT(S.Id), SUM(S.Total) FROM tbl_app_saldos AS S "
                                     "LEFT JOIN tbl_app_clientes AS C ON S.Cliente = C.Id WHERE ")
                          + SinFactura + condicion + QStringLiteral(" GROUP BY S.Cliente ORDER BY S.Cliente"),
                      params);
    QList<TResumenCliente> r;
    while (q.next())
        r << TResumenCliente{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toDouble()};
    return r;
}

} // namespace

std::optional<TResumenCliente> ResumenDelCliente(const TPeriodo& periodo, int cliente)
{
    QVariantMap params = Parametros(periodo);
    params.insert(QStringLiteral("cliente"), cliente);
    const QList<TResumenCliente> r = Resumen(QStringLiteral(" AND S.Cliente = :cliente"), params);
    if (r.isEmpty())
        return std::nullopt;
    return r.first();
}

QList<TResumenCliente> ResumenDeClientes(const TPeriodo& periodo)
{
    return Resumen(QStringLiteral(" AND S.Cliente > 0"), Parametros(periodo));
}

QList<TNotasDelCliente> NotasDelLote(const TPeriodo& periodo, const QList<int>& clientes)
{
    QList<TNotasDelCliente> lote;
    // An empty list would produce "IN ()", which is not valid SQL.
    if (clientes.isEmpty())
        return lote;
    QVariantMap params = Parametros(periodo);
    QStringList nombres;
    // One placeholder per customer: for 12 and 7 the text becomes ":c0,:c1", with c0 = 12 and c1 =
    // 7.
    for (int i = 0; i < clientes.size(); ++i) {
        nombres << QStringLiteral(":c%1").arg(i);
        params.insert(QStringLiteral("c%1").arg(i), clientes[i]);
    }
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT S.Cliente, S.Id FROM tbl_app_saldos AS S WHERE ") + SinFactura
                          + QStringLiteral(" AND S.Cliente IN (") + nombres.join(u',') + QStringLiteral(") ORDER BY S.Cliente, S.Id"),
                      params);
    // The query sorts by customer, but the result must follow the caller's order, so the notes are
    // grouped first and then picked up: asked for 12 and 7, it gives 12 first. A customer without
    // notes is left out.
    QHash<int, QList<int>> porCliente;
    while (q.next())
        porCliente[q.value(0).toInt()] << q.value(1).toInt();
    for (int cliente : clientes)
        if (porCliente.contains(cliente))
            lote << TNotasDelCliente{cliente, porCliente.value(cliente)};
    return lote;
}

} // namespace zant::invoicing
