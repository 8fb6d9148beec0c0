/*
 * Computes the diagnosis figures from sums over the main database. CalcularIndicadores first reads
 * the source figures for the period, whichever indicators were asked for, then walks the requested
 * list and appends one value per entry in the same order; the window relies on that to match
 * values with charts. MesesEntre and ValorDeActivo turn an asset's purchase date into its value at
 * the period's end. Averages without sales give 0, while a margin without sale amounts throws.
 */
#include "core/diagnostico/IndicadoresDiagnostico.h"

#include "core/HistorialDeSaldos.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"

#include <QDateTime>

#include <stdexcept>

namespace zant::core {

namespace {

double suma(const QSqlDatabase& cnn, const QString& sql, const QVariantMap& parametros)
{
    return db::scalar(cnn, sql, parametros).toDouble(); // an empty sum counts as 0
}

// The accounts' (liabilities') balances summed as they stood at the moment.
double saldosAl(const QSqlDatabase& cnn, THistorialDeSaldos historial, const QString& hasta)
{
    double total = 0;
    for (const double saldo : SaldosAl(cnn, historial, db::readDateTime(hasta)))
        total += saldo;
    return total;
}

} // namespace

// Days are ignored: from 31 January to 1 February counts 1. From November to February of the next
// year is 12 + 2 - 11 = 3.
int MesesEntre(const QDate& desde, const QDate& hasta)
{
    return (hasta.year() - desde.year()) * 12 + hasta.month() - desde.month();
}

QString NombreDeIndicador(TIndicador indicador)
{
    // Indexed by the enum's value, so the order here must follow TIndicador.
    static const char* const nombres[NumeroDeIndicadores] = {
        "Mercancias", "Compras", "Capital Contable Estimado", "Activos", "Ventas", "Promedio de Ventas Diario",
        "Promedio de Clientes por dia", "Promedio de Compra por cliente", "Margen de Ganancia", "Ganancia",
        "Utilidad"};
    return QString::fromUtf8(nombres[int(indicador)]);
}

double ValorDeActivo(double precio, double precioReventa, int tiempoVida, int meses)
{
    // Tested first, since the life is a divisor below.
    if (tiempoVida == 0)
        return precio;
    if (meses > tiempoVida)
        return precioReventa;
    // With price 1000, resale 400 and a life of 12, three months give 1000 - 50 * 3 = 850; at 12
    // months the formula itself reaches 400.
    return precio - ((precio - precioReventa) / tiempoVida) * meses;
}

// The stock figure takes, for each family, its latest snapshot up to `inicio`, the higher Id
// winning on equal dates, and leaves out families absent from tbl_app_familias.
QList<double> CalcularIndicadores(const QSqlDatabase& cnn, const QDate& inicio, const QDate& fin,
                                  const QList<TIndicador>& marcados)
{
    const QString desde = db::periodStart(inicio);
    const QString hasta = db::periodEnd(fin);
    const QVariantMap periodo{{QStringLiteral("desde"), desde}, {QStringLiteral("hasta"), hasta}};

    // The start date alone: a snapshot taken later that day is not counted.
    const double mercancias =
        suma(cnn,
             QStringLiteral("SELECT SUM(H.total) FROM tbl_hist_mercancias AS H WHERE H.Id = (SELECT H2.Id FROM "
                            "tbl_hist_mercancias AS H2 WHERE H2.familia = H.familia AND H2.fecha <= :inicio "
                            "ORDER BY H2.fecha DESC, H2.Id DESC LIMIT 1) AND H.familia IN (SELECT CAST(Id AS TEXT) "
                            "FROM tbl_app_familias)"),
             {{QStringLiteral("inicio"), db::dbDate(inicio)}});
    const double compras = suma(cnn,
                                QStringLiteral("SELECT SUM(total) FROM tbl_app_saldoscompras WHERE tipo = 'Compra' "
                                               "AND fecha BETWEEN :desde AND :hasta"),
                                periodo);
    double activos = 0;
    {
        // The limit is the present moment, not `fin`, so later purchases are read as well.
        QSqlQuery q = db::exec(cnn,
                               QStringLiteral("SELECT Precio, PrecioReVenta, TiempoVida, Fecha FROM tbl_app_activos "
                                              "WHERE Fecha <= :ahora"),
                               {{QStringLiteral("ahora"), db::dbDateTime(QDateTime::currentDateTime())}});
        while (q.next()) {
            // An asset bought after the period counts with negative months.
            const QDate comprado = db::readDate(q.value(3));
            activos += ValorDeActivo(q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toInt(),
                                     MesesEntre(comprado, fin));
        }
    }
    const double bancos = saldosAl(cnn, THistorialDeSaldos::Bancos, hasta);
    const double pasivos = saldosAl(cnn, THistorialDeSaldos::Pasivos, hasta);

    // An aggregate without GROUP BY returns one row even when nothing matches; its SUM is then
    // NULL, read as 0. The third column counts distinct days with a sale, taken from the date part
    // of the text, not the days of the period.
    QSqlQuery ventas = db::exec(cnn,
                                QStringLiteral("SELECT SUM(total), COUNT(*), COUNT(DISTINCT SUBSTR(fecha, 1, 10)) "
                                               "FROM tbl_app_saldos WHERE tipo = 'Venta' AND fecha BETWEEN :desde AND :hasta"),
                                periodo);
    ventas.next();
    const double totalVentas = ventas.value(0).toDouble();
    const int notas = ventas.value(1).toInt();
    const int dias = ventas.value(2).toInt();
    const double finanzas = suma(cnn,
                                 QStringLiteral("SELECT SUM(cantidad) FROM tbl_app_movimientosFinanzas WHERE fecha "
                                                "BETWEEN :desde AND :hasta"),
                                 periodo);
    QSqlQuery renglones = db::exec(cnn,
                                   QStringLiteral("SELECT SUM((precio - costo) * cantidad), SUM(subtotal) FROM "
                                                  "tbl_app_kardex WHERE tipo = 'Venta' AND fecha BETWEEN :desde AND :hasta"),
                                   periodo);
    renglones.next();
    const double ganancia = renglones.value(0).toDouble();
    const double subtotalRenglones = renglones.value(1).toDouble();

    QList<double> valores;
    for (const TIndicador indicador : marcados) {
        switch (indicador) {
        case TIndicador::Mercancias:
            valores << mercancias;
            break;
        case TIndicador::Compras:
            valores << compras;
            break;
        // Stock is as of the start date, while the bank and liability balances are as of the
        // period's end.
        case TIndicador::CapitalContable:
            valores << mercancias + activos + bancos - pasivos;
            break;
        case TIndicador::Activos:
            valores << activos;
            break;
        case TIndicador::Ventas:
            valores << totalVentas;
            break;
        // Sales of 3000 in 10 notes on 4 different days give 750 a day, 2.5 notes a day and 300 a
        // note.
        case TIndicador::PromedioVentasDiario:
            valores << (dias > 0 ? totalVentas / dias : 0);
            break;
        case TIndicador::ClientesPorDia:
            // The cast keeps the fraction, which a division of two integers would drop.
            valores << (dias > 0 ? double(notas) / dias : 0);
            break;
        case TIndicador::CompraPorCliente:
            valores << (notas > 0 ? totalVentas / notas : 0);
            break;
        // The exception abandons the whole list, including values already appended, but it arises
        // just when this indicator was asked for. A profit of 50 on subtotals of 200 gives 25.
        case TIndicador::MargenDeGanancia:
            if (subtotalRenglones == 0)
                throw std::domain_error("División de punto flotante entre cero.");
            valores << 100 * ganancia / subtotalRenglones;
            break;
        case TIndicador::Ganancia:
            valores << ganancia;
            break;
        case TIndicador::Utilidad:
            valores << totalVentas + finanzas;
            break;
        }
    }
    return valores;
}

} // namespace zant::core
