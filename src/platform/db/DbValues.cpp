/*
 * Converts Qt values to the forms the database stores, dates as text and booleans as 0 or 1, and
 * reads them back; it also builds list, LIKE and quoted phrase texts. toDbValue picks the
 * conversion by the variant's type. Dates read as text go through textDateAndTime, which tries the
 * quick reader of the stored forms before Qt's parser. inList and bindList work as a pair and need
 * the same prefix and number of values.
 */
#include "platform/db/DbValues.h"

#include "platform/text/Rounding.h"

#include <optional>

namespace zant::db {

// An invalid date becomes a null variant of string type, which is bound as SQL NULL.
QVariant dbDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return value.toString(QLatin1String(dateTimeFormat));
}

QVariant dbDate(const QDate& value)
{
    if (!value.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return value.toString(QLatin1String(dateFormat));
}

// First second of the day, in the stored text form, whose alphabetical order is also its time
// order. The day must be valid: an invalid one leaves just the clock part.
QString periodStart(const QDate& day)
{
    return day.toString(QLatin1String(dateFormat)) + QStringLiteral(" 00:00:00");
}

// Last whole second of the day, so compare with <= and not <.
QString periodEnd(const QDate& day)
{
    return day.toString(QLatin1String(dateFormat)) + QStringLiteral(" 23:59:59");
}

int dbBool(bool value)
{
    return value ? 1 : 0;
}

double dbMoney(double value)
{
    return text::roundHalfEven4(value);
}

QVariant toDbValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return dbDateTime(value.toDateTime());
    case QMetaType::QDate:
        return dbDate(value.toDate());
    case QMetaType::Bool:
        return dbBool(value.toBool());
    default:
        return value;
    }
}

// Prefix "id" and count 3 give ":id0, :id1, :id2".
QString inList(const QString& prefix, qsizetype count)
{
    // IN () isn't standard SQL, while IN (NULL) is valid and matches no row. NOT IN (NULL) matches
    // none either, so a negated list needs its own handling of the empty case.
    if (count == 0)
        return QStringLiteral("NULL");
    QString list;
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            list += QStringLiteral(", ");
        list += u':' + prefix + QString::number(i);
    }
    return list;
}

// Prefixes in one statement must not run into each other: "a" with index 10 and "a1" with index 0
// both make ":a10", and the later value would replace the earlier.
void bindList(QVariantMap& params, const QString& prefix, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        params.insert(u':' + prefix + QString::number(i), values[i]);
}

// Text counts as a number first, so "0" is false and "2" is true; of other texts, "true" in any
// case is true and the rest are false.
bool readBool(const QVariant& value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return number != 0;
        return value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return value.toDouble() != 0;
}

namespace {

// The digits at [from, from + count) of an all-ASCII-digit run, or -1.
int asciiDigits(const QString& text, qsizetype from, int count)
{
    // The caller makes sure the range lies inside the text, as at() needs a valid index.
    int number = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c - u'0');
    }
    return number;
}

// The stored forms "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" read without Qt's format parser, which
// costs microseconds a value and reports read thousands; anything else, or a day or hour that
// does not exist, is left to the full reading so that its answer stays the same.
std::optional<DateAndTime> storedDateAndTime(const QString& text)
{
    // The length is checked first so that the fixed positions read below exist.
    if ((text.size() != 10 && text.size() != 19) || text.at(4) != u'-' || text.at(7) != u'-')
        return std::nullopt;
    const QDate date(asciiDigits(text, 0, 4), asciiDigits(text, 5, 2), asciiDigits(text, 8, 2));
    // A -1 for month or day already makes the date invalid, but QDate accepts the year -1, so the
    // year needs its own check.
    if (!date.isValid() || asciiDigits(text, 0, 4) < 0)
        return std::nullopt;
    if (text.size() == 10)
        return DateAndTime{date, QTime(0, 0)};
    if (text.at(10) != u' ' || text.at(13) != u':' || text.at(16) != u':')
        return std::nullopt;
    const QTime time(asciiDigits(text, 11, 2), asciiDigits(text, 14, 2), asciiDigits(text, 17, 2));
    if (!time.isValid())
        return std::nullopt;
    return DateAndTime{date, time};
}

// A text's day and clock; an invalid date when it reads as neither stored form.
DateAndTime textDateAndTime(const QString& text)
{
    if (const auto stored = storedDateAndTime(text))
        return *stored;
    const QDate date = QDate::fromString(text.left(10), QLatin1String(dateFormat));
    if (!date.isValid())
        return {};
    if (text.size() == 10)
        return {date, QTime(0, 0)};
    // Accepts a 'T' (QtSql's own writing) and drops fractions of a second.
    const QChar separator = text.size() > 10 ? text.at(10) : QChar();
    if (separator != u' ' && separator != u'T')
        return {};
    const QString clock = text.mid(11, 8);
    // Seconds are optional: "2024-03-05T14:30" leaves "14:30", which the second format reads. A
    // clock that neither format reads makes the whole value invalid instead of midnight.
    QTime time = QTime::fromString(clock, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(clock, QStringLiteral("HH:mm"));
    if (!time.isValid())
        return {};
    return {date, time};
}

} // namespace

QDateTime readDateTime(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    // startOfDay gives the first moment that exists, which matters where a clock change skips
    // midnight.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const DateAndTime read = textDateAndTime(value.toString().trimmed());
    if (!read.date.isValid())
        return {};
    return QDateTime(read.date, read.time);
}

// Text is kept as separate day and clock, without building a local QDateTime, so a clock time
// skipped by a daylight saving change stays as written.
DateAndTime readDateAndTime(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime when = value.toDateTime();
        if (!when.isValid())
            return {};
        return {when.date(), when.time()};
    }
    if (value.typeId() == QMetaType::QDate)
        return {value.toDate(), QTime(0, 0)};
    return textDateAndTime(value.toString().trimmed());
}

// Text with a good day but an unreadable clock gives an invalid date here too.
QDate readDate(const QVariant& value)
{
    return readDateAndTime(value).date;
}

// Wildcards typed by the user are matched literally: 50% becomes %50\%%. SQLite has no default
// escape character, so the LIKE there needs ESCAPE '\'. Empty text gives %%, which matches any
// text but not NULL.
QString likeContains(const QString& userText)
{
    QString escaped;
    escaped.reserve(userText.size() + 2);
    escaped += u'%';
    for (const QChar c : userText) {
        if (c == u'%' || c == u'_' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    escaped += u'%';
    return escaped;
}

// Inner quotes are doubled so they don't end the phrase: a "b" becomes "a ""b""".
QString trigramPhrase(const QString& text)
{
    QString phrase = text;
    phrase.replace(u'"', QStringLiteral("\"\""));
    return u'"' + phrase + u'"';
}

} // namespace zant::db
