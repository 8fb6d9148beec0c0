#pragma once

// The opening period of a report screen, from the user's remembered preference (Valor1 to
// Valor3 of the screen's option record), and the text parameters the statements receive.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// How a member of the report family takes its period.
enum class TTipoPeriodo {
    BlancoHoy, // "En Blanco" opens with both dates today
    BlancoMes, // "En Blanco" keeps the first of the month to today
    Fecha,     // one date, "Hoy" or "En Blanco"
    Ninguno    // no period, no option record
};

struct TPreferenciaReporte
{
    QString Valor1; // the kind: "Hoy", "Semana Actual", ... (empty while never chosen)
    QString Valor2; // the count of "Personalizado"
    QString Valor3; // its unit
};

inline const QString EnBlanco = QStringLiteral("En Blanco");

// The six kinds in the dialog's order, and the four units of the count.
const QStringList& TiposDePeriodo();
const QStringList& UnidadesDePeriodo();
// 36500 days, 5200 weeks, 1200 months, 100 years; an unknown unit takes the days'.
int MaximoDeUnidad(const QString& unidad);

// The start date ("De:") the preference gives at `ahora`; the end is always today.
QDate InicioDePeriodo(const TPreferenciaReporte& preferencia, const QDateTime& ahora);

// "yyyy-mm-dd 00:00:00" and "yyyy-mm-dd 23:59:59": only the dates count.
QString TextoFecha1(const QDate& fecha);
QString TextoFecha2(const QDate& fecha);
// fecha1 and fecha2 as bound parameters.
QVariantMap ParametrosDePeriodo(const QDate& de, const QDate& a);
