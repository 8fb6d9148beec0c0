#include "platform/report/ValueFormat.h"

#include "platform/db/DbValues.h"
#include "platform/report/Expression.h"
#include "platform/text/Delphi.h"

#include <QDateTime>
#include <QRegularExpression>

namespace zant::report {

namespace {

// The stored forms in ASCII digits, told without the regular expression: most values a report
// shows are asked here. Anything else is left to the regular expression.
bool hasStoredDateShape(const QString& text)
{
    static constexpr char16_t shape[] = u"9999-99-99 99:99:99";
    if (text.size() != 10 && text.size() != 19) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (shape[i] == u'9' ? (c < u'0' || c > u'9') : c != shape[i]) return false;
    }
    return true;
}

// What the regular expression needs at the least, whatever digits it takes (some take two
// UTF-16 units): the texts of names and amounts are turned away without it.
bool mayHaveStoredDateShape(const QString& text)
{
    return text.size() >= 10 && text.size() <= 40 && text.contains(u'-');
}

// Dates come from the databases as text "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss". Their day and
// clock as written: a shown date needs no time zone.
std::optional<db::DateAndTime> dateTimeOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime when = value.toDateTime();
        if (!when.isValid()) return db::DateAndTime{};
        return db::DateAndTime{when.date(), when.time()};
    }
    case QMetaType::QDate:
        if (!value.toDate().isValid()) return db::DateAndTime{};
        return db::DateAndTime{value.toDate(), QTime(0, 0)};
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        return db::DateAndTime{QDate(1899, 12, 30), time.isValid() ? time : QTime(0, 0)};
    }
    case QMetaType::QString: {
        // Only the exact stored forms: other texts that merely start with a date stay texts.
        static const QRegularExpression stored(
            QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"));
        const QString text = value.toString();
        if (!hasStoredDateShape(text) && (!mayHaveStoredDateShape(text) || !stored.match(text).hasMatch()))
            return std::nullopt;
        const db::DateAndTime read = db::readDateAndTime(value);
        if (!read.date.isValid()) return std::nullopt;
        return read;
    }
    default:
        return std::nullopt;
    }
}

// An invalid date or time value shows as Delphi's zero date.
QString formatShownDate(const QString& pattern, const db::DateAndTime& when)
{
    if (!when.date.isValid()) return text::FormatDateTime(pattern, QDateTime());
    return text::FormatDateTime(pattern, when.date, when.time);
}

bool isNumberPattern(const QString& format)
{
    return format.contains(u'0') || format.contains(u'#');
}

} // namespace

QString formatDateTime(const QString& pattern, const QVariant& value)
{
    const auto when = dateTimeOf(value);
    return formatShownDate(pattern, when ? *when : db::DateAndTime{});
}

namespace {

// '%[width][.decimals](m|n|f|d|s)'
QRegularExpressionMatch percentSpec(const QString& pattern)
{
    static const QRegularExpression spec(QStringLiteral("%-?\\d*(?:\\.(\\d+))?([mnfdsMNFDS])"));
    return spec.match(pattern);
}

int decimalsOf(const QRegularExpressionMatch& match)
{
    return match.captured(1).isEmpty() ? 2 : match.captured(1).toInt();
}

QString grouped(int decimals)
{
    return decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, u'0') : QStringLiteral("#,##0");
}

QString plain(int decimals)
{
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0");
}

} // namespace

QString formatPercent(const QString& pattern, const QVariant& value)
{
    const auto match = percentSpec(pattern);
    if (!match.hasMatch()) return pattern;
    double number = 0;
    isNumeric(value, &number);
    const int decimals = decimalsOf(match);
    QString text;
    switch (match.captured(2).at(0).toLower().unicode()) {
    case 'm':
        text = text::FormatMoney(number, decimals);
        break;
    case 'n':
        text = text::FormatFloat(grouped(decimals), number);
        break;
    case 'f':
        text = text::FormatFloat(plain(decimals), number);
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

std::optional<QString> percentNumberPattern(const QString& pattern)
{
    const auto match = percentSpec(pattern);
    if (!match.hasMatch() || match.capturedLength() != pattern.size()) return std::nullopt;
    const int decimals = decimalsOf(match);
    switch (match.captured(2).at(0).toLower().unicode()) {
    case 'm': {
        // The currency sign as FormatMoney puts it.
        const QString zero = text::FormatMoney(0, 0);
        return zero.left(zero.indexOf(u'0')) + grouped(decimals);
    }
    case 'n':
        return grouped(decimals);
    case 'f':
        return plain(decimals);
    case 'd':
        return QStringLiteral("0");
    default:
        return std::nullopt;
    }
}

std::optional<QString> numberPatternOf(const QVariant& value, const QString& format)
{
    // Texts stay texts, whatever digits they hold ("0015"); so do yes and no.
    const int type = value.typeId();
    if (type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::Bool || !isNumeric(value))
        return std::nullopt;
    if (format.contains(u'%')) return percentNumberPattern(format);
    if (format.isEmpty() || isNumberPattern(format)) return format;
    return std::nullopt;
}

QString formatValue(const QVariant& value, const QString& format)
{
    if (value.isNull()) return {};
    if (format.contains(u'%')) return formatPercent(format, value);
    const auto when = dateTimeOf(value);
    if (when && (format.isEmpty() || !isNumberPattern(format))) {
        if (!format.isEmpty()) return formatShownDate(format, *when);
        if (value.typeId() == QMetaType::QString) return value.toString();
        if (value.typeId() == QMetaType::QTime) return formatShownDate(QStringLiteral("hh:nn:ss"), *when);
        return formatShownDate(when->time == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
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
