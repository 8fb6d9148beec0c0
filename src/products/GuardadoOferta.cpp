/*
 * Writes and deletes offers and builds the SQL that picks those in force. Each condition function
 * has a matching parameter function, and a caller that puts one in its query must bind the other's
 * map. OfertasVigentes does so for the whole offers table, with no alias.
 */
#include "products/GuardadoOferta.h"

#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "products/ConvencionesCatalogo.h"

namespace zant::products {

namespace {

// The alias lets the same condition serve a query that joins several tables; without one the bare
// column name is used.
QString columna(const QString& alias, const char* nombre)
{
    return alias.isEmpty() ? QLatin1String(nombre) : alias + u'.' + QLatin1String(nombre);
}

} // namespace

GuardadoOferta::GuardadoOferta(QSqlDatabase cnn)
    : cnn_(std::move(cnn))
{
}

int GuardadoOferta::Guardar(const TOferta& oferta)
{
    return core::GuardarDocumento(core::TGuardado{cnn_}, [&](core::TDocumentoAbierto&) {
        // The number is taken inside the transaction because the header and each line's Saldo need
        // it.
        const int id = NumeroDeRegistro(cnn_, TConsecutivo::ConsecutivoOfertas);
        db::InsertRow(cnn_, QStringLiteral("Tbl_App_SaldosOfertas"),
                      {{"Id", id},
                       {"FechaInicio", db::dbDateTime(oferta.FechaInicio.startOfDay())},
                       {"FechaFinal", db::dbDateTime(oferta.FechaFinal.startOfDay())},
                       {"Descuento", db::dbMoney(oferta.Descuento)},
                       {"Cantidad", oferta.Cantidad},
                       {"Prioridad", oferta.Prioridad}});
        for (const TLineaDeOferta& l : oferta.Lineas)
            db::InsertRow(cnn_, QStringLiteral("tbl_app_kardexofertas"),
                          {{"Saldo", id}, {"Producto", l.Producto}, {"Cantidad", l.Cantidad}});
        return id;
    });
}

void GuardadoOferta::Borrar(int oferta)
{
    core::GuardarDocumento(core::TGuardado{cnn_}, [&](core::TDocumentoAbierto&) {
        const QVariantMap clave{{QStringLiteral("id"), oferta}};
        // The lines go first, so that no line is left naming a header already gone.
        db::exec(cnn_, QStringLiteral("DELETE FROM tbl_app_kardexofertas WHERE Saldo = :id"), clave);
        db::exec(cnn_, QStringLiteral("DELETE FROM Tbl_App_SaldosOfertas WHERE Id = :id"), clave);
    });
}

QString CondicionOfertaNoVencida(const QString& alias)
{
    // A stored date text that begins with today's date is not earlier than it.
    return columna(alias, "FechaFinal") + QStringLiteral(" >= :hoy");
}

// Needs :ahora as well as :hoy, so bind it with ParametrosOfertaVigente; the smaller map lacks
// :ahora.
QString CondicionOfertaVigente(const QString& alias)
{
    return columna(alias, "FechaInicio") + QStringLiteral(" <= :ahora AND ") + CondicionOfertaNoVencida(alias);
}

QVariantMap ParametrosOfertaNoVencida(const QDateTime& ahora)
{
    // Only the date is bound. An offer ending on the 10th is stored at 00:00:00 of that day; at
    // 18:00 on the 10th it still passes against the 10th, where the full moment would already
    // reject it. On the 11th it fails.
    return {{QStringLiteral("hoy"), db::dbDate(ahora.date())}};
}

QVariantMap ParametrosOfertaVigente(const QDateTime& ahora)
{
    QVariantMap parametros = ParametrosOfertaNoVencida(ahora);
    parametros.insert(QStringLiteral("ahora"), db::dbDateTime(ahora));
    return parametros;
}

QList<int> OfertasVigentes(const QSqlDatabase& cnn, const QDateTime& ahora)
{
    // Id settles equal priorities: offers 5, 8 and 6 with priorities 2, 1 and 1 come back as 6, 8,
    // 5.
    QSqlQuery q = db::exec(cnn,
                           QStringLiteral("SELECT Id FROM Tbl_App_SaldosOfertas WHERE ") + CondicionOfertaVigente()
                               + QStringLiteral(" ORDER BY Prioridad, Id"),
                           ParametrosOfertaVigente(ahora));
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

} // namespace zant::products
