#pragma once

#include <QDateTime>

namespace zant::text {

// Delphi's TDateTime: days since 30/12/1899, the fraction being the time of day. Before that day
// the number is negative and the fraction still counts forward from midnight: -1.25 is
// 29/12/1899 06:00. Times are kept to the millisecond, as Delphi decodes them.
double toDelphiDate(const QDateTime& dateTime);
// Local time; NaN and infinities give an invalid QDateTime.
QDateTime fromDelphiDate(double days);

} // namespace zant::text
