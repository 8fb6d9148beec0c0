#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace zant::report {

// The text of a value under a display format of a template:
//  - a format with '%' is Delphi's Format money or number ('%2.2m', '%2.2n');
//  - dates and times (also texts stored as "yyyy-MM-dd HH:mm:ss") take FormatDateTime patterns
//    with Spanish names ('dd/mmm/yyyy');
//  - numbers take FormatFloat patterns ('0.00', '#,##0.00');
//  - without a format, numbers show as FloatToStr, dates as dd/mm/yyyy (with the time when it
//    is not midnight) and times as hh:nn:ss; texts stay as they are.
QString formatValue(const QVariant& value, const QString& format);

QString formatDateTime(const QString& pattern, const QVariant& value);
// Format('%m'/'%n') for one argument.
QString formatPercent(const QString& pattern, const QVariant& value);
// The FormatFloat pattern that shows a number as Format's pattern does, when the pattern is one
// number and nothing around it.
std::optional<QString> percentNumberPattern(const QString& pattern);
// The FormatFloat pattern ("" for FloatToStr's) under which formatValue shows value as a number;
// none for texts, dates and other values.
std::optional<QString> numberPatternOf(const QVariant& value, const QString& format);

} // namespace zant::report
