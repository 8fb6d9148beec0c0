/*
 * Formats numbers, amounts and dates as display text and encodes text as Windows-1252 bytes, in
 * free functions that share no state.
 */
#pragma once

// Stand-in until platform/text lands: the same names, plain Qt formatting. Removed then.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace zant::text {

inline QString FormatFloat(const QString& pattern, double value)
{
    // The pattern only gives the decimals and whether to group thousands: "#,##0.00" has two
    // characters after the dot and a comma, so 1234.5 becomes "1,234.50".
    const int dot = pattern.indexOf(u'.');
    const int decimals = dot < 0 ? 0 : int(pattern.size() - dot - 1);
    if (pattern.contains(u','))
        return QLocale(QLocale::English).toString(value, 'f', decimals);
    return QString::number(value, 'f', decimals);
}

inline QString FloatToStr(double value) { return QString::number(value, 'g', 15); }

inline QString FormatMoney(double value, int decimals = 2)
{
    const QString digits = QLocale(QLocale::English).toString(qAbs(value), 'f', decimals);
    return (value < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + digits;
}

inline QString FormatDateTime(const QString& pattern, const QDateTime& value)
{
    QString qt = pattern;
    qt.replace(QLatin1String("nn"), QLatin1String("mm"));
    qt.replace(QLatin1String("mmm"), QLatin1String("MMM"));
    return QLocale(QLocale::Spanish, QLocale::Mexico).toString(value, qt);
}

} // namespace zant::text

#include <QStringEncoder>

namespace zant::text {

inline QByteArray encodeCp1252(QStringView text)
{
    QStringEncoder encoder("windows-1252");
    // A Qt build without this converter falls back to Latin-1, which lacks characters such as the
    // euro sign.
    if (!encoder.isValid()) return text.toLatin1();
    return encoder.encode(text);
}

} // namespace zant::text
