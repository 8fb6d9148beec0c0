/*
 * Gives SQLite statements Access-style date, formatting and text functions, written as callbacks
 * that a connection calls while it runs a query. Arguments arrive as SQLite values, are turned
 * into an interval and a Moment (a calendar day plus seconds), go through plain date arithmetic
 * and leave as text or an integer. Callbacks that take arguments run their work inside one
 * wrapper, which answers NULL when an argument is NULL and turns C++ exceptions into statement
 * errors. Formatting first decides from the pattern whether the value is a date or a number, then
 * hands a translated pattern to the Delphi-style formatters. No state is kept between calls.
 */
#include "platform/db/SqlFunctions.h"

#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/text/Delphi.h"

#include <QDateTime>
#include <QString>

#include <cstring>
#include <exception>
#include <sqlite3.h>

namespace zant::db {

namespace {

// A date as the statements store it: the calendar day, the seconds into it, and whether the text
// carried a time at all (a date alone stays a date in results).
struct Moment
{
    QDate date;
    qint64 seconds = 0;
    bool hasTime = false;

    // Puts day and time on one scale of seconds, so that adding hours or minutes carries into the
    // day without special cases.
    qint64 absoluteSeconds() const { return date.toJulianDay() * 86400 + seconds; }

    static Moment fromAbsoluteSeconds(qint64 total, bool hasTime)
    {
        // Rounds down for negative totals as well, so the seconds left over stay within 0..86399:
        // a total of -1 gives day -1 and second 86399, where plain division would give day 0 and
        // second -1.
        const qint64 day = total >= 0 ? total / 86400 : (total - 86399) / 86400;
        return {QDate::fromJulianDay(day), total - day * 86400, hasTime};
    }

    QString toText() const
    {
        // A date alone gains a time only when the arithmetic gave it one: adding 3 hours to a bare
        // date prints the time, adding 24 prints just the next day. A moment that came with a time
        // keeps it even at midnight.
        if (!hasTime && seconds == 0)
            return date.toString(QLatin1String(dateFormat));
        return QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(seconds)))
            .toString(QLatin1String(dateTimeFormat));
    }
};

// Day, DayOfYear and Weekday all add plain days in dateAdd, but they must stay apart because
// datePart gives a different number for each, and dateDiff counts Weekday in sevens.
enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

// Thrown inside a function body; the wrapper turns it into the statement's error.
struct FunctionError
{
    QString message;
};

QString argText(sqlite3_value* value)
{
    // The text must be asked for before the byte count: this call may convert the value (a number,
    // say) to UTF-8, and the count then describes the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    }
    return false;
}

Interval intervalOf(sqlite3_value* value)
{
    static const struct
    {
        const char* name;
        Interval interval;
    } names[] = {
        {"yyyy", Interval::Year},   {"q", Interval::Quarter},    {"m", Interval::Month},
        {"y", Interval::DayOfYear}, {"d", Interval::Day},        {"w", Interval::Weekday},
        {"ww", Interval::Week},     {"h", Interval::Hour},       {"n", Interval::Minute},
        {"s", Interval::Second},
    };
    // The whole name must match, apart from case and outer spaces, so "w" and "ww" cannot be taken
    // for each other.
    const QString name = argText(value).trimmed();
    for (const auto& entry : names) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.interval;
    }
    throw FunctionError{QStringLiteral("Intervalo de fecha no válido: '%1'.").arg(name)};
}

// Reads an argument as a date and time, dropping fractions of a second. It throws FunctionError on
// unreadable text, so it has to be called inside guarded().
Moment momentOf(sqlite3_value* value)
{
    const QString text = argText(value).trimmed();
    const QDateTime parsed = readDateTime(text);
    if (!parsed.isValid())
        throw FunctionError{QStringLiteral("Fecha no válida: '%1'.").arg(text)};
    // Ten characters is the length of a date such as 2024-03-05; longer text is taken to carry a
    // time, even if that time is midnight.
    return {parsed.date(), parsed.time().msecsSinceStartOfDay() / 1000, text.size() > 10};
}

// Day number of the Sunday that starts the week of a date.
qint64 weekStart(const QDate& date)
{
    // Qt numbers Monday 1 to Sunday 7, so the remainder makes Sunday 0 and Saturday 6, the number
    // of days to step back.
    return date.toJulianDay() - date.dayOfWeek() % 7;
}

// Division rounding down, for a positive divisor: floorDiv(-1, 60) is -1, not 0. Without it the
// hour or minute on each side of zero would count as one.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

void resultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because the byte array dies
    // when this function returns.
    sqlite3_result_text(context, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// Intervals of a day or longer move only the date and leave the time of day as it was; shorter
// ones go through absolute seconds and may change the day. Qt shortens a day the target month
// lacks: 31 January 2024 plus one month is 29 February. The result may fall outside the accepted
// years, which fnDateAdd checks.
Moment dateAdd(Interval interval, qint64 n, const Moment& from)
{
    Moment result = from;
    switch (interval) {
    case Interval::Year:
        result.date = from.date.addYears(static_cast<int>(n));
        break;
    case Interval::Quarter:
        result.date = from.date.addMonths(static_cast<int>(n * 3));
        break;
    case Interval::Month:
        result.date = from.date.addMonths(static_cast<int>(n));
        break;
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday:
        result.date = from.date.addDays(n);
        break;
    case Interval::Week:
        result.date = from.date.addDays(n * 7);
        break;
    case Interval::Hour:
        return Moment::fromAbsoluteSeconds(from.absoluteSeconds() + n * 3600, from.hasTime);
    case Interval::Minute:
        return Moment::fromAbsoluteSeconds(from.absoluteSeconds() + n * 60, from.hasTime);
    case Interval::Second:
        return Moment::fromAbsoluteSeconds(from.absoluteSeconds() + n, from.hasTime);
    }
    return result;
}

// Access counts the boundaries crossed between the two moments, not whole periods.
qint64 dateDiff(Interval interval, const Moment& a, const Moment& b)
{
    const QDate& d1 = a.date;
    const QDate& d2 = b.date;
    switch (interval) {
    case Interval::Year:
        // Only the year numbers matter: 31 December to 1 January of the next year counts as 1.
        return d2.year() - d1.year();
    case Interval::Quarter:
        // Numbers the quarters consecutively across years: December 2023 is 2023*4+3 = 8095 and
        // January 2024 is 2024*4+0 = 8096, a difference of 1.
        return (d2.year() * 4 + (d2.month() - 1) / 3) - (d1.year() * 4 + (d1.month() - 1) / 3);
    case Interval::Month:
        return (d2.year() * 12 + d2.month()) - (d1.year() * 12 + d1.month());
    case Interval::DayOfYear:
    case Interval::Day:
        return d2.toJulianDay() - d1.toJulianDay();
    case Interval::Weekday:
        // Counts full spans of seven days, unlike Week below: Saturday to the following Sunday is
        // 0 here and 1 there.
        return (d2.toJulianDay() - d1.toJulianDay()) / 7;
    case Interval::Week:
        return (weekStart(d2) - weekStart(d1)) / 7;
    case Interval::Hour:
        // Each side is rounded down to its hour before subtracting, so 10:59 to 11:01 is 1 hour
        // although two minutes passed.
        return floorDiv(b.absoluteSeconds(), 3600) - floorDiv(a.absoluteSeconds(), 3600);
    case Interval::Minute:
        return floorDiv(b.absoluteSeconds(), 60) - floorDiv(a.absoluteSeconds(), 60);
    case Interval::Second:
        return b.absoluteSeconds() - a.absoluteSeconds();
    }
    return 0;
}

// Weeks start on Sunday and the week holding 1 January is week 1, as Access does by default.
qint64 datePart(Interval interval, const Moment& m)
{
    const QDate& d = m.date;
    switch (interval) {
    case Interval::Year:
        return d.year();
    case Interval::Quarter:
        return (d.month() - 1) / 3 + 1;
    case Interval::Month:
        return d.month();
    case Interval::DayOfYear:
        return d.dayOfYear();
    case Interval::Day:
        return d.day();
    case Interval::Weekday:
        // Turns Qt's Monday-first numbering into Sunday 1 to Saturday 7.
        return d.dayOfWeek() % 7 + 1;
    case Interval::Week:
        // Shifts the day of the year by the weekday of 1 January (Sunday 0). In 2024 that day is a
        // Monday, so 6 January gives (5+1)/7+1 = 1 and Sunday 7 January gives (6+1)/7+1 = 2.
        return (d.dayOfYear() - 1 + QDate(d.year(), 1, 1).dayOfWeek() % 7) / 7 + 1;
    case Interval::Hour:
        return m.seconds / 3600;
    case Interval::Minute:
        return m.seconds / 60 % 60;
    case Interval::Second:
        return m.seconds % 60;
    }
    return 0;
}

// One date letter outside quotes and escapes makes the whole pattern a date pattern: "dd/mm" is
// one, while "0.00" is not.
bool isDatePattern(const QString& pattern)
{
    // A null character means that the scan is outside quotes; otherwise this holds the mark that
    // will close them, so the other kind of quote inside is plain text.
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'\\') {
            // Steps over the escaped character, so that \d does not count as a date code.
            ++i;
        } else if (QStringLiteral("ymdhnsqwYMDHNSQW").contains(c)) {
            return true;
        }
    }
    return false;
}

QString quotedLiteral(const QString& text)
{
    return u'"' + text + u'"';
}

// Access date codes to Delphi's: most read the same; the ones Delphi lacks (q quarter, y day of
// the year, w weekday, ww week) become literals of their value, and \x escapes become quoted text.
QString delphiDatePattern(const QString& pattern, const Moment& m)
{
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        const QChar lower = c.toLower();
        if (c == u'"' || c == u'\'') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            // A quote left open runs to the end of the pattern. Setting i to stop leaves it on the
            // closing mark, which the loop then steps past.
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += quotedLiteral(pattern.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            out += quotedLiteral(pattern.at(++i));
        } else if (lower == u'y' || lower == u'w' || lower == u'q') {
            qsizetype run = 1;
            while (i + run < pattern.size() && pattern.at(i + run).toLower() == lower)
                ++run;
            // Two or more y's are a year code and pass through unchanged; a single y is the day of
            // the year and is worked out below.
            if (lower == u'y' && run >= 2) {
                out += pattern.mid(i, run);
            } else {
                const Interval interval = lower == u'q' ? Interval::Quarter
                    : lower == u'y'                     ? Interval::DayOfYear
                    : run >= 2                          ? Interval::Week
                                                        : Interval::Weekday;
                // The value is computed now and quoted so that the formatter copies it as it is: q
                // for a date in May becomes "2" in quotes.
                out += quotedLiteral(QString::number(datePart(interval, m)));
            }
            i += run - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// The pattern, not the type of the value, chooses between date and number. With a date pattern an
// unreadable value is an error; with a number pattern, text that is not a number comes back
// unchanged, outer spaces included.
QString accessFormat(sqlite3_value* value, const QString& pattern)
{
    if (isDatePattern(pattern)) {
        const Moment m = momentOf(value);
        const QDateTime when(m.date, QTime(0, 0).addSecs(static_cast<int>(m.seconds)));
        return text::FormatDateTime(delphiDatePattern(pattern, m), when);
    }
    double number = 0;
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        number = sqlite3_value_double(value);
    } else {
        bool ok = false;
        number = argText(value).trimmed().toDouble(&ok);
        if (!ok)
            return argText(value);
    }
    return text::FormatFloat(pattern, number);
}

// Runs a function body under the rules shared by the callbacks. The NULL test comes first, so
// bodies may read their arguments without checking. Exceptions are caught here because they must
// not travel through SQLite's C code, which called the function.
template <typename Body>
void guarded(sqlite3_context* context, int argc, sqlite3_value** argv, Body body)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    try {
        body();
    } catch (const FunctionError& e) {
        sqlite3_result_error(context, e.message.toUtf8().constData(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

void fnNow(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, QDateTime::currentDateTime().toString(QLatin1String(dateTimeFormat)));
}

void fnDateAdd(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, argc, argv, [&] {
        const Moment result
            = dateAdd(intervalOf(argv[0]), sqlite3_value_int64(argv[1]), momentOf(argv[2]));
        // The date is checked before it becomes text, so an impossible result stops the statement
        // with an error instead of being returned.
        if (!result.date.isValid() || result.date.year() < 100 || result.date.year() > 9999)
            throw FunctionError{QStringLiteral("La fecha resultante está fuera del intervalo válido.")};
        resultText(context, result.toText());
    });
}

void fnDateDiff(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, argc, argv, [&] {
        // The second date is measured from the first: the result is positive when the later date
        // comes last.
        sqlite3_result_int64(context,
                             dateDiff(intervalOf(argv[0]), momentOf(argv[1]), momentOf(argv[2])));
    });
}

void fnDatePart(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, argc, argv, [&] {
        sqlite3_result_int64(context, datePart(intervalOf(argv[0]), momentOf(argv[1])));
    });
}

void fnFormat(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, argc, argv,
            [&] { resultText(context, accessFormat(argv[0], argText(argv[1]))); });
}

// Byte offset after the first `count` characters of UTF-8 text (or its end).
int utf8Offset(const unsigned char* text, int bytes, qint64 count)
{
    // Each turn passes one lead byte and the continuation bytes (10xxxxxx) after it, so a
    // character is never cut. For "año" (4 bytes) a count of 2 gives offset 3; a count beyond the
    // text stops at its end.
    int offset = 0;
    for (qint64 seen = 0; offset < bytes && seen < count; ++seen) {
        ++offset;
        while (offset < bytes && (text[offset] & 0xC0) == 0x80)
            ++offset;
    }
    return offset;
}

int utf8Length(const unsigned char* text, int bytes)
{
    int length = 0;
    for (int i = 0; i < bytes; ++i) {
        // Every character has exactly one byte that is not a continuation byte, so counting those
        // counts characters.
        if ((text[i] & 0xC0) != 0x80)
            ++length;
    }
    return length;
}

// left() and right() in one body. Counts are in characters, while SQLite is given bytes, hence the
// offsets.
template <bool fromRight>
void fnSide(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, argc, argv, [&] {
        const qint64 count = sqlite3_value_int64(argv[1]);
        if (count < 0)
            throw FunctionError{QStringLiteral("El número de caracteres no puede ser negativo.")};
        const unsigned char* text = sqlite3_value_text(argv[0]);
        const int bytes = sqlite3_value_bytes(argv[0]);
        if (fromRight) {
            // Right keeps the tail by skipping length minus count characters: "año" with 2 skips 1
            // and returns "ño". The lower bound of 0 returns the whole text when more is asked for
            // than it has.
            const qint64 skip = qMax<qint64>(0, utf8Length(text, bytes) - count);
            const int start = utf8Offset(text, bytes, skip);
            sqlite3_result_text(context, reinterpret_cast<const char*>(text) + start,
                                bytes - start, SQLITE_TRANSIENT);
        } else {
            sqlite3_result_text(context, reinterpret_cast<const char*>(text),
                                utf8Offset(text, bytes, count), SQLITE_TRANSIENT);
        }
    });
}

template <bool toUpper>
void fnFoldCase(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    guarded(context, argc, argv, [&] {
        const unsigned char* text = sqlite3_value_text(argv[0]);
        const int bytes = sqlite3_value_bytes(argv[0]);
        // Most catalogue text is ASCII or Spanish (the letters of U+00C0..U+00FE, two bytes
        // led by 0xC3, whose cases lie 0x20 apart): fold it in place of a round trip through
        // UTF-16. A search scans every row, so this runs once per row and column.
        const auto latina = [](unsigned char segundo) {
            // Not ×, ÷, ß (upper "SS") and ÿ (upper Ÿ, of another length).
            return segundo != 0x97 && segundo != 0xB7 && segundo != 0x9F && segundo != 0xBF;
        };
        // The whole text is checked before anything is written: a single character outside ASCII
        // and the accepted pairs sends all of it to the Unicode path below.
        bool simple = true;
        for (int i = 0; i < bytes && simple; ++i) {
            if (text[i] < 0x80)
                continue;
            simple = text[i] == 0xC3 && i + 1 < bytes && text[i + 1] >= 0x80 && text[i + 1] <= 0xBF
                     && latina(text[i + 1]);
            ++i;
        }
        if (simple) {
            // Allocated with SQLite's own allocator because the buffer is handed over with
            // sqlite3_free as its destructor. Each accepted character keeps its byte length, so
            // the result needs the same size plus the terminator.
            auto* folded = static_cast<char*>(sqlite3_malloc(bytes + 1));
            if (!folded) {
                sqlite3_result_error_nomem(context);
                return;
            }
            for (int i = 0; i < bytes; ++i) {
                const unsigned char c = text[i];
                // Reading the next byte is within bounds, since the check above accepted 0xC3 only
                // with a valid second byte. É (C3 89) becomes é (C3 A9) by adding 0x20 to that
                // byte.
                if (c == 0xC3) {
                    // À..Þ are 0x80..0x9E, à..þ 0xA0..0xBE.
                    const unsigned char segundo = text[i + 1];
                    folded[i] = static_cast<char>(c);
                    folded[i + 1] = static_cast<char>(toUpper ? (segundo >= 0xA0 ? segundo - 0x20 : segundo)
                                                              : (segundo < 0xA0 ? segundo + 0x20 : segundo));
                    ++i;
                    continue;
                }
                folded[i] = static_cast<char>(toUpper ? (c >= 'a' && c <= 'z' ? c - 32 : c)
                                                      : (c >= 'A' && c <= 'Z' ? c + 32 : c));
            }
            folded[bytes] = '\0';
            // The buffer now belongs to SQLite, which frees it; the length leaves out the
            // terminator.
            sqlite3_result_text(context, folded, bytes, sqlite3_free);
            return;
        }
        // Handles text whose length may change with its case, such as ß, which becomes SS.
        const QString value = QString::fromUtf8(reinterpret_cast<const char*>(text), bytes);
        resultText(context, toUpper ? value.toUpper() : value.toLower());
    });
}

// Registers one callback under a name and argument count, replacing a built-in function with the
// same ones, as happens with upper and lower. The deterministic flag lets SQLite reuse a result
// for equal arguments, so it must be given only to functions whose result depends on nothing else.
void define(sqlite3* db, const char* name, int argc, bool deterministic,
            void (*function)(sqlite3_context*, int, sqlite3_value**))
{
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    if (sqlite3_create_function_v2(db, name, argc, flags, nullptr, function, nullptr, nullptr,
                                   nullptr)
        != SQLITE_OK)
        throw DbError(QStringLiteral("No se pudo registrar la función %1: %2")
                          .arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

void registerFunctions(sqlite3* db)
{
    // Not deterministic, since the clock moves between calls. A registration that fails throws and
    // leaves the ones before it in place.
    define(db, "now", 0, false, fnNow);
    define(db, "dateadd", 3, true, fnDateAdd);
    define(db, "datediff", 3, true, fnDateDiff);
    define(db, "datepart", 2, true, fnDatePart);
    // Month names and separators come from the workstation profile, not from the arguments.
    define(db, "format", 2, false, fnFormat);
    define(db, "left", 2, true, fnSide<false>);
    define(db, "right", 2, true, fnSide<true>);
    define(db, "upper", 1, true, fnFoldCase<true>);
    define(db, "lower", 1, true, fnFoldCase<false>);
}

} // namespace zant::db
