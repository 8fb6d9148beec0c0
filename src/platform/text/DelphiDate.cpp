/*
 * Converts between QDateTime and signed day counts, going through Julian day numbers and
 * milliseconds of the day. The sign belongs to the day part alone, so both directions treat the
 * clock part as a distance from midnight.
 */
#include "platform/text/DelphiDate.h"

#include <cmath>

namespace zant::text {

namespace {
constexpr qint64 kMillisecondsPerDay = 86400000;

qint64 delphiEpochJulianDay()
{
    return QDate(1899, 12, 30).toJulianDay();
}
} // namespace

double toDelphiDate(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0.0;
    const double days = double(dateTime.date().toJulianDay() - delphiEpochJulianDay());
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / kMillisecondsPerDay;
    // 28/12/1899 18:00 is day -2 with fraction 0.75 and gives -2.75; adding the fraction would
    // give -1.25, another day.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime fromDelphiDate(double days)
{
    if (!std::isfinite(days))
        return {};
    // Rounding the whole number to milliseconds lets 0.99999999999 become the next midnight.
    const qint64 total = std::llround(std::fabs(days) * kMillisecondsPerDay);
    const qint64 wholeDays = total / kMillisecondsPerDay;
    const int milliseconds = int(total % kMillisecondsPerDay);
    // The sign returns only here: -2.75 is 237600000 ms, so 2 whole days back and 64800000 ms,
    // 18:00.
    const QDate date =
        QDate::fromJulianDay(delphiEpochJulianDay() + (days < 0 ? -wholeDays : wholeDays));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(milliseconds));
}

} // namespace zant::text
