/*
 * Turns a remembered preference into the start date of a report and formats date pairs as the text
 * bounds the queries bind. InicioDePeriodo compares Valor1 and Valor3 with the same literals that
 * TiposDePeriodo and UnidadesDePeriodo offer, so a renamed entry has to change in both places.
 */
#include "reports/PeriodoDeReporte.h"

const QStringList& TiposDePeriodo()
{
    static const QStringList tipos = {QStringLiteral("Hoy"),         QStringLiteral("Semana Actual"),
                                      QStringLiteral("Mes Actual"),  QStringLiteral("Año Actual"),
                                      QStringLiteral("Personalizado"), EnBlanco};
    return tipos;
}

const QStringList& UnidadesDePeriodo()
{
    static const QStringList unidades = {QStringLiteral("Días"), QStringLiteral("Semanas"),
                                         QStringLiteral("Meses"), QStringLiteral("Años")};
    return unidades;
}

int MaximoDeUnidad(const QString& unidad)
{
    // Parallel to UnidadesDePeriodo: "Meses" is index 2 and gives 1200. Reordering one list
    // without the other mixes up the limits.
    static const int maximos[] = {36500, 5200, 1200, 100};
    const qsizetype i = UnidadesDePeriodo().indexOf(unidad);
    return maximos[i < 0 ? 0 : i];
}

QDate InicioDePeriodo(const TPreferenciaReporte& preferencia, const QDateTime& ahora)
{
    const QDate hoy = ahora.date();
    const QString& tipo = preferencia.Valor1;
    if (tipo == u"Hoy") return hoy;
    // dayOfWeek runs from 1 on Monday to 7 on Sunday, so on a Wednesday this adds 1 - 3 = -2 days
    // and lands on Monday.
    if (tipo == u"Semana Actual") return hoy.addDays(1 - hoy.dayOfWeek());
    if (tipo == u"Año Actual") return QDate(hoy.year(), 1, 1);
    if (tipo == u"Personalizado") {
        bool ok = false;
        const int n = preferencia.Valor2.toInt(&ok);
        // An empty or non-numeric count becomes 0, which makes the start today for the four known
        // units.
        const int cantidad = ok ? n : 0;
        const QString& unidad = preferencia.Valor3;
        // QDate::addMonths keeps the day of month, or takes the month's last day.
        if (unidad == u"Días") return ahora.addSecs(-qint64(cantidad) * 24 * 3600).date();
        if (unidad == u"Semanas") return hoy.addDays(-7 * qint64(cantidad));
        if (unidad == u"Meses") return hoy.addMonths(-cantidad);
        if (unidad == u"Años") return hoy.addMonths(-12 * cantidad);
    }
    // "Mes Actual", "En Blanco", an empty kind and a custom period with an unknown unit end here.
    return QDate(hoy.year(), hoy.month(), 1);
}

QString TextoFecha1(const QDate& fecha) { return fecha.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }

QString TextoFecha2(const QDate& fecha) { return fecha.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"); }

QVariantMap ParametrosDePeriodo(const QDate& de, const QDate& a)
{
    return {{QStringLiteral("fecha1"), TextoFecha1(de)}, {QStringLiteral("fecha2"), TextoFecha2(a)}};
}
