/*
 * Writes the SQL for the two movement lists, their sort clauses, and the colour of a post-dated
 * cheque. Each query starts from a fixed select ending in "where 1=1", and TCondiciones appends
 * one "and" condition per filter in use, putting the value in Parametros under the placeholder's
 * name. Column names come from this code and what the user typed travels as a bound value. The
 * sort clause is returned separately for the caller to add after the conditions.
 */
#include "backoffice/finance/FiltrosFinanzas.h"

#include "platform/db/DbValues.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"

#include <QStringList>

namespace zant::backoffice {

namespace {

// The conditions both lists share, appended in their order, each value bound.
class TCondiciones
{
public:
    // Keeps a reference, so the query must outlive this object and its text must already end in a
    // where clause that an "and" can follow.
    explicit TCondiciones(TConsulta& consulta)
        : consulta_(consulta)
    {
    }

    // For column a.id, name id and value 7 it adds " and a.id = :id" and stores 7 under id. A name
    // can serve only one condition per query.
    void Igual(const QString& columna, const QString& nombre, const QVariant& valor)
    {
        consulta_.Sql += QStringLiteral(" and %1 = :%2").arg(columna, nombre);
        consulta_.Parametros.insert(nombre, valor);
    }
    void Contiene(const QString& columna, const QString& nombre, const QString& texto)
    {
        consulta_.Sql += QStringLiteral(" and %1 like :%2").arg(columna, nombre);
        // Wrapped in wildcards so that the text is found anywhere: "luz" becomes "%luz%".
        consulta_.Parametros.insert(nombre, u'%' + texto + u'%');
    }
    // Both ends count, since between is inclusive. The placeholder names are fixed, so a query can
    // have only one date range.
    void Dias(const QString& columna, const QDate& del, const QDate& al)
    {
        consulta_.Sql += QStringLiteral(" and %1 between :fecha1 and :fecha2").arg(columna);
        consulta_.Parametros.insert(QStringLiteral("fecha1"), db::periodStart(del));
        consulta_.Parametros.insert(QStringLiteral("fecha2"), db::periodEnd(al));
    }
    void Cantidades(const QString& columna, const QString& de, const QString& a)
    {
        // The range needs both ends; with only one filled in, the amount is not filtered at all.
        if (de.isEmpty() || a.isEmpty())
            return;
        // The sign is ignored, so a stored -150 falls within 100 to 200 just as 150 does.
        consulta_.Sql += QStringLiteral(" and abs(%1) between :cantidadde and :cantidada").arg(columna);
        consulta_.Parametros.insert(QStringLiteral("cantidadde"), text::StrToFloat(de));
        consulta_.Parametros.insert(QStringLiteral("cantidada"), text::StrToFloat(a));
    }
    void Tipo(const QString& columna, TTipoFiltrado tipo)
    {
        if (tipo != TTipoFiltrado::Todos)
            Igual(columna, QStringLiteral("tipo"), tipo == TTipoFiltrado::Egreso ? 1 : 2);
    }
    void Texto(const QString& columna, const QString& nombre, const QString& texto)
    {
        if (!texto.isEmpty())
            Contiene(columna, nombre, texto);
    }

private:
    TConsulta& consulta_;
};

// Gives the direction for this sort and leaves orden ready for the next. With 1 it returns
// nothing, meaning ascending, and sets 0; with 0 it returns " desc" and sets 1, so repeated sorts
// alternate.
QString Direccion(int& orden)
{
    const bool ascendente = orden == 1;
    orden = ascendente ? 0 : 1;
    return ascendente ? QString() : QStringLiteral(" desc");
}

// Looks the column up without regard to case and uses the expression listed for it, so no column
// name from outside enters the SQL. "Fecha" with orden at 1 gives " order by a.fecha". An unknown
// column gives an empty text and leaves orden unchanged.
QString Orden(const QList<std::pair<const char*, const char*>>& columnas, const QString& columna, int& orden)
{
    for (const auto& [campo, expresion] : columnas)
        if (columna.compare(text::u8(campo), Qt::CaseInsensitive) == 0)
            return QStringLiteral(" order by ") + text::u8(expresion) + Direccion(orden);
    return {};
}

} // namespace

// The left join keeps movements whose category is missing, with the category fields null. Filters
// left empty add nothing.
TConsulta ConsultaEgresos(const TFiltroFinanzas& filtro)
{
    TConsulta consulta{text::u8("select a.id, a.titulo, a.fecha, b.id as cateid, b.categoria, a.cantidad, a.descripcion, "
                                "a.tipo, a.subtotal, a.iva from tbl_app_movimientosfinanzas A left join "
                                "tbl_app_categoriasfinanzas B on a.categoria = b.id where 1=1"),
                       {}};
    TCondiciones condiciones(consulta);
    if (!filtro.Id.isEmpty())
        condiciones.Igual(QStringLiteral("a.id"), QStringLiteral("id"), text::StrToInt64(filtro.Id));
    condiciones.Texto(QStringLiteral("a.titulo"), QStringLiteral("titulo"), filtro.Titulo);
    // Del decides whether dates are filtered; Al is not looked at without it.
    if (filtro.Del)
        condiciones.Dias(QStringLiteral("a.fecha"), *filtro.Del, filtro.Al);
    if (filtro.Categorias) {
        QStringList nombres;
        QList<qint64> valores(filtro.Categorias->begin(), filtro.Categorias->end());
        // The extra value keeps the list from being empty, which would leave "in ()" in the SQL.
        // Categories 3 and 8 become :v0 = 3, :v1 = 8 and :v2 = the fixed value. With none marked
        // only the fixed value remains, and no movement matches.
        valores.append(CategoriaQueNoExiste);
        for (int i = 0; i < valores.size(); ++i) {
            nombres.append(QStringLiteral(":v%1").arg(i));
            consulta.Parametros.insert(QStringLiteral("v%1").arg(i), valores[i]);
        }
        // Compared as a wide number: the fixed value does not fit the column's own type on the server.
        consulta.Sql += QStringLiteral(" and CAST(a.categoria AS REAL) in (%1)").arg(nombres.join(QStringLiteral(", ")));
    }
    condiciones.Cantidades(QStringLiteral("a.cantidad"), filtro.CantidadDe, filtro.CantidadA);
    condiciones.Texto(QStringLiteral("a.descripcion"), QStringLiteral("descripcion"), filtro.Descripcion);
    condiciones.Tipo(QStringLiteral("a.tipo"), filtro.Tipo);
    return consulta;
}

// Built like ConsultaEgresos, but the description filter searches a.concepto. The account's text
// joins bank and number for display, while cuentaid carries the plain account id.
TConsulta ConsultaMovimientosCuentas(const TFiltroFinanzas& filtro)
{
    TConsulta consulta{text::u8("select a.tipo, a.id, (b.banco || ' - ' || b.cuenta) as Cuenta, a.cantidad, a.concepto, "
                                "a.fecha, a.cuenta as cuentaid from tbl_app_bancos A left join tbl_app_cuentasbancos B "
                                "on a.cuenta = b.id where 1=1"),
                       {}};
    TCondiciones condiciones(consulta);
    if (!filtro.Id.isEmpty())
        condiciones.Igual(QStringLiteral("a.id"), QStringLiteral("id"), text::StrToInt64(filtro.Id));
    if (filtro.Del)
        condiciones.Dias(QStringLiteral("a.fecha"), *filtro.Del, filtro.Al);
    // Compares the joined account, so movements whose account no longer exists drop out once an
    // account is chosen; without this filter the left join keeps them.
    if (filtro.Cuenta)
        condiciones.Igual(QStringLiteral("b.id"), QStringLiteral("cuenta"), *filtro.Cuenta);
    condiciones.Cantidades(QStringLiteral("a.cantidad"), filtro.CantidadDe, filtro.CantidadA);
    condiciones.Texto(QStringLiteral("a.concepto"), QStringLiteral("concepto"), filtro.Descripcion);
    condiciones.Tipo(QStringLiteral("a.tipo"), filtro.Tipo);
    return consulta;
}

QString OrdenDeEgresos(const QString& columna, int& orden)
{
    return Orden({{"id", "a.Id"},
                  {"titulo", "a.titulo"},
                  {"fecha", "a.fecha"},
                  {"categoria", "b.categoria"},
                  {"cantidad", "a.cantidad"},
                  {"descripcion", "a.descripcion"}},
                 columna, orden);
}

QString OrdenDeMovimientosCuentas(const QString& columna, int& orden)
{
    // The bank always ascending; the direction applies to the account number.
    return Orden({{"id", "a.Id"},
                  {"fecha", "a.fecha"},
                  {"Cuenta", "b.banco, b.cuenta"},
                  {"cantidad", "a.cantidad"},
                  {"concepto", "a.concepto"}},
                 columna, orden);
}

// The colour tells whether the account's balance covers the cheque; no value means the row stays
// uncoloured.
std::optional<QColor> ColorDeCheque(const QDateTime& vencimiento, double saldoCuenta, double cantidad,
                                    const QDateTime& ahora)
{
    // 120 hours are five days of grace after the due time: a cheque due four days ago is still
    // coloured, one due six days ago is not.
    if (vencimiento < ahora.addSecs(-120 * 3600))
        return std::nullopt;
    // A balance equal to the amount covers it: 500 against 500 gives ColorIngreso, 499.99 gives
    // ColorEgreso.
    return saldoCuenta < cantidad ? ColorEgreso : ColorIngreso;
}

} // namespace zant::backoffice
