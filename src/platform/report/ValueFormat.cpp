#include "platform/report/ValueFormat.h"

#include "platform/db/DbValues.h"
#include "platform/report/Expression.h"
#include "platform/text/Delphi.h"

#include <QDateTime>
#include <QRegularExpression>

namespace zant::report {

namespace {

// Dates come from the databases as text "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss".
std::optional<QDateTime> dateTimeOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    case QMetaType::QString: {
        // Only the exact stored forms: other texts that merely start with a date stay texts.
        static const QRegularExpression stored(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"));
        if (!stored.match(value.toString()).hasMatch()) return std::nullopt;
        const QDateTime parsed = db::readDateTime(value);
        if (!parsed.isValid()) return std::nullopt;
        return parsed;
    }
    default:
        return std::nullopt;
    }
}

bool isNumberPattern(const QString& format)
{
    return format.contains(u'0') || format.contains(u'#');
}

} // namespace

QString formatDateTime(const QString& pattern, const QVariant& value)
{
    const auto when = dateTimeOf(value);
    return text::FormatDateTime(pattern, when ? *when : QDateTime());
}

QString formatPercent(const QString& pattern, const QVariant& value)
{
    // '%[width][.decimals](m|n|f|d|s)'
    static const QRegularExpression spec(QStringLiteral("%-?\\d*(?:\\.(\\d+))?([mnfdsMNFDS])"));
    const auto match = spec.match(pattern);
    if (!match.hasMatch()) return pattern;
    double number = 0;
    isNumeric(value, &number);
    const int decimals = match.captured(1).isEmpty() ? 2 : match.captured(1).toInt();
    QString text;
    switch (match.captured(2).at(0).toLower().unicode()) {
    case 'm':
        text = text::FormatMoney(number, decimals);
        break;
    case 'n':
        text = text::FormatFloat(QStringLiteral("#,##0.") + QString(decimals, u'0'), number);
        break;
    case 'f':
        text = text::FormatFloat(QStringLiteral("0.") + QString(decimals, u'0'), number);
        break;
    case 'd':
        text = QString::number(qint64(number));
        break;
    default:
        text = value.toString();
    }
    QString out = pattern;
    return out.replace(match.capturedStart(), match.capturedLength(), text);
}

QString formatValue(const QVariant& value, const QString& format)
{
    if (value.isNull()) return {};
    if (format.contains(u'%')) return formatPercent(format, value);
    const auto when = dateTimeOf(value);
    if (when && (format.isEmpty() || !isNumberPattern(format))) {
        if (!format.isEmpty()) return text::FormatDateTime(format, *when);
        if (value.typeId() == QMetaType::QString) return value.toString();
        if (value.typeId() == QMetaType::QTime) return text::FormatDateTime(QStringLiteral("hh:nn:ss"), *when);
        return text::FormatDateTime(when->time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                                                 : QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                    *when);
    }
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray) {
        double number = 0;
        if (isNumeric(value, &number)) {
            if (!format.isEmpty()) return text::FormatFloat(format, number);
            return text::FloatToStr(number);
        }
    } else if (!format.isEmpty() && isNumberPattern(format)) {
        double number = 0;
        if (isNumeric(value, &number)) return text::FormatFloat(format, number);
    }
    return value.toString();
}

} // namespace zant::report
