/*
 * Formats numbers, money and dates and reads numbers from text by Delphi's rules, with separators
 * and default formats from workstationLocale(). A number becomes DecimalDigits, is rounded for one
 * pattern section and is then written through that section's tokens, so rounding has to come
 * before rendering. Parsed patterns are kept per thread. The two text parsers report failure as
 * false, and the public functions turn that into an exception, a bool or a default. Date patterns
 * are read directly on each call, with recursion for the locale's own formats.
 */
#include "platform/text/Delphi.h"

#include "platform/text/DecimalDigits.h"
#include "platform/text/Locale.h"
#include "platform/text/Rounding.h"

#include <QVarLengthArray>

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace zant::text {

namespace {

// ---- FormatFloat patterns -------------------------------------------------------------------

// Delphi formats values of 19 digits and more with FloatToStr, whatever the pattern.
constexpr int kMaxFormattedExponent = 18;

// One section of a FormatFloat pattern, as tokens in written order plus the totals that rounding
// and rendering need. '#,##0.00' gives thousands, integerPlaces 4, minIntegerDigits 1,
// decimalPlaces 2 and minDecimals 2.
struct FloatSection
{
    enum class Kind { Digit, Point, Literal, Exponent };
    struct Token
    {
        Kind kind;
        QString text; // literal text, or the 'E'/'e' of an exponent as written
        // True for 'E+', which shows a plus on exponents that are not negative; 'E-' shows a sign
        // on negative ones only.
        bool exponentAlwaysSigned = false;
        int exponentDigits = 0;
    };
    std::vector<Token> tokens;
    bool thousands = false;
    bool scientific = false;
    int integerPlaces = 0;
    int minIntegerDigits = 0;
    int decimalPlaces = 0;
    // Set by the last '0' after the point: 1 for '0.0#', but 2 for '0.#0'. Decimals beyond it are
    // dropped when they are zeros.
    int minDecimals = 0;
};

// Splits at ';' outside quoted literals; Delphi reads three sections at most.
QStringList splitSections(const QString& pattern)
{
    // Starts with one empty section, so index 0 exists even for an empty pattern.
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            // A third ';' ends the reading, and what follows it is dropped.
            if (sections.size() == 3)
                break;
            sections.append(QString());
            continue;
        }
        // Quotes stay in the section's text, because parseSection needs them to recognise the
        // literals.
        sections.last().append(c);
    }
    return sections;
}

// Reads one section from left to right. Digit placeholders count as integer places until the first
// '.', and as decimals after it. Characters without a meaning become literals, so no pattern is
// refused.
FloatSection parseSection(const QString& text)
{
    FloatSection section;
    bool afterPoint = false;
    int firstIntegerZero = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '0' || c == '#') {
            if (afterPoint) {
                ++section.decimalPlaces;
                if (c == '0')
                    section.minDecimals = section.decimalPlaces;
            } else {
                if (c == '0' && firstIntegerZero < 0)
                    firstIntegerZero = section.integerPlaces;
                ++section.integerPlaces;
            }
            section.tokens.push_back({FloatSection::Kind::Digit, {}});
        } else if (c == '.') {
            // Further points are ignored, and the digits after them still count as decimals.
            if (!afterPoint)
                section.tokens.push_back({FloatSection::Kind::Point, {}});
            afterPoint = true;
        } else if (c == ',') {
            // A comma writes nothing where it stands: anywhere in the section it turns on grouping
            // for the whole integer part.
            section.thousands = true;
        } else if (c == '"' || c == '\'') {
            const qsizetype end = text.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the section. Leaving i on the closing quote lets
            // the loop's own step pass over it.
            const qsizetype stop = end < 0 ? text.size() : end;
            section.tokens.push_back({FloatSection::Kind::Literal, text.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if ((c == 'E' || c == 'e') && !section.scientific && i + 1 < text.size() &&
                   (text[i + 1] == '+' || text[i + 1] == '-')) {
            // Only the first 'E' followed by a sign gets here; others are kept as literals.
            section.scientific = true;
            FloatSection::Token token{FloatSection::Kind::Exponent, QString(c)};
            token.exponentAlwaysSigned = text[i + 1] == '+';
            i += 2;
            int zeros = 0;
            while (i < text.size() && text[i] == '0') {
                ++zeros;
                ++i;
            }
            // i stands on the first character after the zeros, and the loop will advance once
            // more; without this step that character would be lost.
            --i;
            // 'E+' without zeros still shows one exponent digit, and a run of more than four zeros
            // counts as four.
            token.exponentDigits = std::clamp(zeros, 1, 4);
            section.tokens.push_back(token);
        } else {
            section.tokens.push_back({FloatSection::Kind::Literal, QString(c)});
        }
    }
    // From the first '0' on, every integer place is compulsory: '0##' has its first zero at 0 and
    // needs three digits, '##0' has it at 2 and needs one.
    section.minIntegerDigits = firstIntegerZero < 0 ? 0 : section.integerPlaces - firstIntegerZero;
    return section;
}

// A pattern's sections read once: a report formats every cell of a column with the same
// pattern, and reading it again for each value cost more than the formatting.
struct FloatPattern
{
    std::vector<FloatSection> sections;
    std::vector<bool> written; // a section left empty takes the first one's place

    // For '0.00;;-' the negative section is empty, so index 1 gives 0, while index 2 gives the '-'
    // section for zero. A section missing at the end also gives 0.
    int sectionOrFirst(int index) const
    {
        return index < int(sections.size()) && written[std::size_t(index)] ? index : 0;
    }
};

// Returns the parsed pattern, reading it on first use. The reference points into this thread's
// map, so it must not be held across a call with another pattern, which may clear the map.
const FloatPattern& floatPattern(const QString& pattern)
{
    // Per thread, and forgotten whole when a run of ever new patterns fills it.
    constexpr std::size_t kMaxKeptPatterns = 256;
    thread_local std::unordered_map<QString, FloatPattern> kept;
    const auto found = kept.find(pattern);
    if (found != kept.end())
        return found->second;
    if (kept.size() >= kMaxKeptPatterns)
        kept.clear();
    FloatPattern parsed;
    for (const QString& section : splitSections(pattern)) {
        parsed.sections.push_back(parseSection(section));
        parsed.written.push_back(!section.isEmpty());
    }
    return kept.emplace(pattern, std::move(parsed)).first->second;
}

// FormatMoney's pattern for each number of decimals it allows, read once.
const FloatSection& moneySection(int decimals)
{
    // Built once per thread for 0 to 18 decimals. The argument indexes the array directly, so
    // callers must bring it into that range first.
    thread_local const std::array<FloatSection, kMaxFormattedExponent + 1> sections = [] {
        std::array<FloatSection, kMaxFormattedExponent + 1> all;
        for (int d = 0; d <= kMaxFormattedExponent; ++d)
            all[std::size_t(d)] = parseSection(d > 0 ? QStringLiteral("#,##0.") + QString(d, QLatin1Char('0'))
                                                     : QStringLiteral("#,##0"));
        return all;
    }();
    return sections[std::size_t(decimals)];
}

// Leaves in number just the digits the section can show. '0.00E+00' has three places, so 12345 is
// cut to "123" and later shown as 1.23E+04. A scientific section without placeholders still keeps
// one digit.
void roundForSection(const FloatSection& section, DecimalDigits& number)
{
    if (section.scientific)
        roundToSignificant(number, std::max(1, section.integerPlaces + section.decimalPlaces));
    else
        roundToDecimals(number, section.decimalPlaces);
}

// Writes an already rounded, unsigned number through the section's placeholders. Built on the
// stack and copied into the text once: every amount a report shows comes through here.
QString renderSection(const FloatSection& section, const DecimalDigits& number)
{
    const LocaleProfile& locale = workstationLocale();
    std::string integerDigits;
    std::string decimalDigits;
    int exponent = 0;
    if (section.scientific) {
        // Moving integerPlaces digits before the point lowers the exponent by as many. 12345 has
        // exponent 5, and with one integer place it shows 4. Zero always shows exponent 0.
        exponent = number.isZero() ? 0 : number.exponent - section.integerPlaces;
        for (int k = 0; k < section.integerPlaces; ++k) {
            const std::size_t index = static_cast<std::size_t>(k);
            integerDigits.push_back(index < number.digits.size() ? number.digits[index] : '0');
        }
        for (int k = 0; k < section.decimalPlaces; ++k) {
            const std::size_t index = static_cast<std::size_t>(section.integerPlaces + k);
            decimalDigits.push_back(index < number.digits.size() ? number.digits[index] : '0');
        }
    } else {
        // A number below 1 has no integer digits at this point; the padding below supplies the '0'
        // of '0.00', while '#.00' leaves that side empty.
        for (int place = number.exponent - 1; place >= 0; --place)
            integerDigits.push_back(number.digitAt(-place));
        for (int place = 1; place <= section.decimalPlaces; ++place)
            decimalDigits.push_back(number.digitAt(place));
    }
    if (int(integerDigits.size()) < section.minIntegerDigits)
        integerDigits.insert(0, std::size_t(section.minIntegerDigits) - integerDigits.size(), '0');
    // Only zeros past the compulsory decimals go: 1.5 under '0.0#' loses its second decimal, but
    // under '0.00' it keeps it.
    while (int(decimalDigits.size()) > section.minDecimals && decimalDigits.back() == '0')
        decimalDigits.pop_back();

    const bool thousands = section.thousands && !section.scientific;
    const int integerCount = static_cast<int>(integerDigits.size());
    QVarLengthArray<QChar, 64> out;
    // place counts integer digits from the units (1) leftwards.
    auto writeIntegerDigit = [&](int place) {
        out.append(QLatin1Char(integerDigits[std::size_t(integerCount - place)]));
        // A separator follows a digit that has a multiple of three digits to its right, such as
        // places 4 and 7. The units never get one.
        if (thousands && place > 1 && (place - 1) % 3 == 0)
            out.append(locale.thousandSeparator);
    };
    const auto appendText = [&](const QString& text) { out.append(text.constData(), text.size()); };
    int integerSeen = 0;
    int decimalSeen = 0;
    for (const FloatSection::Token& token : section.tokens) {
        switch (token.kind) {
        case FloatSection::Kind::Digit:
            if (integerSeen < section.integerPlaces) {
                const int place = section.integerPlaces - integerSeen;
                // The first placeholder takes the digits the pattern has no room for.
                if (integerSeen++ == 0) {
                    // 12345 under '0.00' has a single integer placeholder, which writes places 5
                    // to 2 here and the units below.
                    for (int p = integerCount; p > place; --p)
                        writeIntegerDigit(p);
                }
                // Placeholders beyond the number's length write nothing, so 5 under '#,##0' is
                // just "5", without separators.
                if (place <= integerCount)
                    writeIntegerDigit(place);
            } else {
                // A pattern such as '.00' has no placeholder for the integer part, so its digits
                // go before the first decimal: 12.5 keeps its 12.
                if (decimalSeen == 0 && section.integerPlaces == 0) {
                    for (int p = integerCount; p >= 1; --p)
                        writeIntegerDigit(p);
                }
                if (decimalSeen < int(decimalDigits.size())) {
                    // The separator waits for a first decimal to show. Thus 3 under '0.##' ends
                    // without a dangling separator, and the Point token itself writes nothing.
                    if (decimalSeen == 0)
                        out.append(locale.decimalSeparator);
                    out.append(QLatin1Char(decimalDigits[std::size_t(decimalSeen)]));
                }
                ++decimalSeen;
            }
            break;
        case FloatSection::Kind::Point:
            break;
        case FloatSection::Kind::Literal:
            appendText(token.text);
            break;
        case FloatSection::Kind::Exponent:
            appendText(token.text);
            if (exponent < 0)
                out.append(QLatin1Char('-'));
            else if (token.exponentAlwaysSigned)
                out.append(QLatin1Char('+'));
            // The sign is already written, hence the absolute value. Padding only widens: exponent
            // 120 under 'E+00' keeps its three digits.
            appendText(QString::number(std::abs(exponent)).rightJustified(token.exponentDigits, QLatin1Char('0')));
            break;
        }
    }
    return QString(out.constData(), out.size());
}

// ---- Numbers from text ----------------------------------------------------------------------

bool isAsciiDigit(QChar c)
{
    return c >= '0' && c <= '9';
}

int hexValue(QChar c)
{
    if (isAsciiDigit(c))
        return c.unicode() - '0';
    if (c >= 'a' && c <= 'f')
        return c.unicode() - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

// Copies the number into plain ASCII with '.' as its point, then lets from_chars convert it, so
// the C locale plays no part. Spaces around the number are allowed, thousand separators are not.
// On failure out keeps its value.
bool parseFloatWith(const QString& text, QChar separator, double& out)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text[i] == ' ')
        ++i;
    while (end > i && text[end - 1] == ' ')
        --end;
    std::string ascii;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        // A plus is accepted but not copied, because from_chars does not take a leading one.
        if (text[i] == '-')
            ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    auto takeDigits = [&](int& count) {
        while (i < end && isAsciiDigit(text[i])) {
            ascii += static_cast<char>(text[i].unicode());
            ++count;
            ++i;
        }
    };
    takeDigits(mantissaDigits);
    if (i < end && text[i] == separator) {
        ascii += '.';
        ++i;
        takeDigits(mantissaDigits);
    }
    // Digits on both sides of the separator share one count, so with ',' the texts ",5" and "5,"
    // pass, but "," alone does not.
    if (mantissaDigits == 0)
        return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ascii += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            ascii += static_cast<char>(text[i].unicode());
            ++i;
        }
        int exponentDigits = 0;
        takeDigits(exponentDigits);
        if (exponentDigits == 0)
            return false;
    }
    // Anything left over refuses the text: with ',' as separator, "1.234,5" stops at the point.
    if (i != end)
        return false;
    double value = 0.0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A number too large for a double, such as "1e999", is reported as a range error and refused,
    // not turned into infinity.
    if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size() ||
        !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool parseFloat(const QString& text, double& out)
{
    return parseFloatWith(text, workstationLocale().decimalSeparator, out);
}

// Delphi's Val: leading blanks, a sign, decimal digits or "$"/"0x" hexadecimal. Hexadecimal
// takes the full unsigned width and reads it as two's complement ("$FFFFFFFF" is -1).
template <typename Int> bool parseInteger(const QString& text, Int& out)
{
    using Unsigned = std::make_unsigned_t<Int>;
    qsizetype i = 0;
    const qsizetype end = text.size();
    while (i < end && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < end && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < end && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Refuses empty or blank text, a lone sign, and "$" or "0x" without digits.
    if (i == end)
        return false;
    // Decimal negatives reach one further than positives: for int, 2147483648 is allowed after a
    // minus and 2147483647 without it.
    const Unsigned maxMagnitude = hex        ? std::numeric_limits<Unsigned>::max()
                                  : negative ? Unsigned(std::numeric_limits<Int>::max()) + 1
                                             : Unsigned(std::numeric_limits<Int>::max());
    const Unsigned base = hex ? 16 : 10;
    Unsigned magnitude = 0;
    for (; i < end; ++i) {
        // Spaces have no digit value, so unlike parseFloatWith this parser refuses trailing ones.
        const int digit =
            hex ? hexValue(text[i]) : (isAsciiDigit(text[i]) ? text[i].unicode() - '0' : -1);
        if (digit < 0)
            return false;
        // Checked before multiplying, since the product itself could wrap. For int, after
        // 214748364 an '8' gives the limit 214748363 and is refused, while a '7' gives 214748364
        // and fits.
        if (magnitude > (maxMagnitude - Unsigned(digit)) / base)
            return false;
        magnitude = magnitude * base + Unsigned(digit);
    }
    // Negating in the unsigned type is well defined even for the lowest value, whose magnitude has
    // no positive counterpart in Int.
    const Unsigned bits = negative ? Unsigned(0) - magnitude : magnitude;
    out = static_cast<Int>(bits);
    return true;
}

// kind is Delphi's word in the message: "floating point" or "integer".
[[noreturn]] void throwConvertError(const QString& text, const char* kind)
{
    // Both arguments go in one arg() call, so a "%2" inside the user's text is not taken for a
    // placeholder.
    throw EConvertError(QStringLiteral("'%1' is not a valid %2 value")
                            .arg(text, QLatin1StringView(kind))
                            .toStdString());
}

// Turns a parser's false into EConvertError. The message quotes the text as received, with its
// blanks.
template <typename Number>
Number parsedOrThrow(const QString& text, bool (*parse)(const QString&, Number&), const char* kind)
{
    Number value{};
    if (!parse(text, value))
        throwConvertError(text, kind);
    return value;
}

// The same parsers for callers with a fallback: it replaces any text they refuse, numbers out of
// range included.
template <typename Number>
Number parsedOr(const QString& text, bool (*parse)(const QString&, Number&), Number defaultValue)
{
    Number value{};
    return parse(text, value) ? value : defaultValue;
}

// ---- Dates ----------------------------------------------------------------------------------

const std::array<QString, 12> kMonthNames = {
    QStringLiteral("enero"),   QStringLiteral("febrero"),   QStringLiteral("marzo"),
    QStringLiteral("abril"),   QStringLiteral("mayo"),      QStringLiteral("junio"),
    QStringLiteral("julio"),   QStringLiteral("agosto"),    QStringLiteral("septiembre"),
    QStringLiteral("octubre"), QStringLiteral("noviembre"), QStringLiteral("diciembre")};
const std::array<QString, 12> kShortMonthNames = {
    QStringLiteral("ene"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("abr"),
    QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
    QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dic")};
// Sunday first, as Delphi's DayOfWeek.
const std::array<QString, 7> kDayNames = {QStringLiteral("domingo"), QStringLiteral("lunes"),
                                          QStringLiteral("martes"),  QStringLiteral("miércoles"),
                                          QStringLiteral("jueves"),  QStringLiteral("viernes"),
                                          QStringLiteral("sábado")};
const std::array<QString, 7> kShortDayNames = {
    QStringLiteral("dom"), QStringLiteral("lun"), QStringLiteral("mar"), QStringLiteral("mié"),
    QStringLiteral("jue"), QStringLiteral("vie"), QStringLiteral("sáb")};

// Delphi expands ddddd, c, t and tt through nested formats two levels deep at most.
constexpr int kMaxFormatNesting = 2;

// The number with zeros before it up to `digits`, written straight into the text.
void appendZeroPadded(QString& out, int number, int digits)
{
    if (number < 0) {
        out.append(QString::number(number).rightJustified(digits, QLatin1Char('0')));
        return;
    }
    char reversed[12];
    int count = 0;
    // Digits come out units first and are copied back in reverse. The loop runs at least once, so
    // 0 writes a "0".
    do {
        reversed[count++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0);
    for (int i = count; i < digits; ++i)
        out.append(QLatin1Char('0'));
    while (count > 0)
        out.append(QLatin1Char(reversed[--count]));
}

bool startsWithNoCase(const QString& text, qsizetype at, QLatin1StringView what)
{
    return QStringView(text).mid(at).startsWith(what, Qt::CaseInsensitive);
}

// Delphi shows a 12-hour clock when an am/pm specifier follows the hour before the next hour.
bool usesTwelveHourClock(const QString& format, qsizetype from)
{
    bool quoted = false;
    for (qsizetype i = from; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == '\'' || c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == 'a' || c == 'A')) {
            // The first unquoted 'a' settles the matter: if it starts no am/pm specifier the clock
            // stays at 24 hours, even if a real one comes later.
            return startsWithNoCase(format, i, QLatin1StringView("am/pm")) ||
                   startsWithNoCase(format, i, QLatin1StringView("a/p")) ||
                   startsWithNoCase(format, i, QLatin1StringView("ampm"));
        } else if (!quoted && (c == 'h' || c == 'H')) {
            return false;
        }
    }
    return false;
}

// Walks the pattern by runs of one repeated character, whose length selects the width or form of
// the field. Results are appended to out, so nested formats continue the same text. The date must
// be valid, because its month indexes the name tables.
void appendDateTime(QString& out, const QString& format, const QDate& date, const QTime& time,
                    int nesting)
{
    const LocaleProfile& locale = workstationLocale();
    // Locale formats may contain 'c', 'ddddd' or 't' themselves; past the limit they add nothing,
    // which ends a format that refers to itself.
    auto nested = [&](const QString& inner) {
        if (nesting < kMaxFormatNesting)
            appendDateTime(out, inner, date, time, nesting + 1);
    };
    QChar lastToken;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar starter = format[i];
        qsizetype count = 1;
        while (i + count < format.size() && format[i + count] == starter)
            ++count;
        QChar token = starter.toUpper();
        const bool letter = token >= 'A' && token <= 'Z';
        if (letter) {
            // In 'hh:mm' the 'm' means minutes, because the last letter read was an hour; the ':'
            // between them does not count. In 'dd/mm' it stays the month.
            if (token == 'M' && lastToken == 'H')
                token = 'N';
            lastToken = token;
        }
        // Fields use up their whole run. Cases that handle single characters set this again, so
        // '//' writes two separators.
        qsizetype consumed = count;
        switch (token.unicode()) {
        case 'Y':
            // For 2024, 'yy' gives 24, and so does a single 'y'; three or more letters give 2024.
            if (count <= 2)
                appendZeroPadded(out, date.year() % 100, 2);
            else
                appendZeroPadded(out, date.year(), 4);
            break;
        case 'M':
            if (count <= 2)
                appendZeroPadded(out, date.month(), int(count));
            else
                out.append(count == 3 ? kShortMonthNames[date.month() - 1]
                                      : kMonthNames[date.month() - 1]);
            break;
        case 'D':
            // Qt numbers the days from Monday 1 to Sunday 7, so the remainder by 7 puts Sunday at
            // 0, where the name tables begin.
            if (count <= 2)
                appendZeroPadded(out, date.day(), int(count));
            else if (count == 3)
                out.append(kShortDayNames[date.dayOfWeek() % 7]);
            else if (count == 4)
                out.append(kDayNames[date.dayOfWeek() % 7]);
            else
                nested(count == 5 ? locale.shortDateFormat : locale.longDateFormat);
            break;
        case 'H': {
            int hour = time.hour();
            if (usesTwelveHourClock(format, i + count)) {
                // Hour 0 becomes 12 and 13 becomes 1, while noon stays 12.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            appendZeroPadded(out, hour, int(std::min<qsizetype>(count, 2)));
            break;
        }
        case 'N':
            appendZeroPadded(out, time.minute(), int(std::min<qsizetype>(count, 2)));
            break;
        case 'S':
            appendZeroPadded(out, time.second(), int(std::min<qsizetype>(count, 2)));
            break;
        case 'Z':
            // 7 milliseconds show as "7" under 'z' and "007" under 'zzz'.
            appendZeroPadded(out, time.msec(), int(std::min<qsizetype>(count, 3)));
            break;
        case 'T':
            nested(count == 1 ? locale.shortTimeFormat : locale.longTimeFormat);
            break;
        case 'C':
            nested(locale.shortDateFormat);
            // Midnight stands for a date without a time, so 'c' then shows the date alone.
            if (time != QTime(0, 0)) {
                out.append(' ');
                nested(locale.longTimeFormat);
            }
            break;
        case 'A': {
            const bool pm = time.hour() >= 12;
            if (startsWithNoCase(format, i, QLatin1StringView("am/pm"))) {
                // Copied from the pattern itself, so the case is kept: 'AM/PM' gives "PM" and
                // 'am/pm' gives "pm". 'a/p' does the same with one letter, while 'ampm' takes the
                // locale's words.
                out.append(format.mid(pm ? i + 3 : i, 2));
                consumed = 5;
            } else if (startsWithNoCase(format, i, QLatin1StringView("a/p"))) {
                out.append(format[pm ? i + 2 : i]);
                consumed = 3;
            } else if (startsWithNoCase(format, i, QLatin1StringView("ampm"))) {
                out.append(pm ? locale.timePmString : locale.timeAmString);
                consumed = 4;
            } else {
                out.append(starter);
                consumed = 1;
            }
            break;
        }
        case '/':
            out.append(locale.dateSeparator);
            consumed = 1;
            break;
        case ':':
            out.append(locale.timeSeparator);
            consumed = 1;
            break;
        case '\'':
        case '"': {
            const qsizetype close = format.indexOf(starter, i + 1);
            // Without a closing quote the rest of the pattern is literal. consumed then passes the
            // end by one, which simply stops the loop. Two quotes together give an empty literal.
            const qsizetype stop = close < 0 ? format.size() : close;
            out.append(QStringView(format).mid(i + 1, stop - i - 1));
            consumed = stop - i + 1;
            break;
        }
        default:
            // Writes the character as it stood in the pattern, not the capital used for the
            // comparison.
            out.append(starter);
            consumed = 1;
            break;
        }
        i += consumed;
    }
}

// Index of the first character above the space. Control characters such as tabs and line breaks
// count as blanks; a wholly blank text gives its size.
qsizetype firstKept(const QString& text)
{
    qsizetype begin = 0;
    while (begin < text.size() && text[begin].unicode() <= ' ')
        ++begin;
    return begin;
}

// Never goes below begin, so a wholly blank text yields an empty range, not a negative length.
qsizetype endKept(const QString& text, qsizetype begin)
{
    qsizetype end = text.size();
    while (end > begin && text[end - 1].unicode() <= ' ')
        --end;
    return end;
}

} // namespace

QString FormatFloat(const QString& pattern, double value)
{
    // Infinities and NaN must leave here, because toDecimal15 takes finite values only.
    if (pattern.isEmpty() || !std::isfinite(value))
        return FloatToStr(value);
    DecimalDigits number = toDecimal15(value);
    if (number.exponent > kMaxFormattedExponent)
        return FloatToStr(value);

    const FloatPattern& parsed = floatPattern(pattern);
    // Sections stand for positive, negative and zero, in that order; one that is empty or absent
    // falls back to the first.
    const int zeroIndex = parsed.sectionOrFirst(2);
    int index = number.isZero() ? zeroIndex : number.negative ? parsed.sectionOrFirst(1) : 0;
    roundForSection(parsed.sections[index], number);
    // Rounding can turn a small number into zero: -0.004 under '0.00;(0.00);-' starts in the
    // negative section and ends as "-", from the zero one.
    if (number.isZero() && index != zeroIndex)
        index = zeroIndex;
    const QString text = renderSection(parsed.sections[index], number);
    // A negative section brings its own marks, so -5 under '0;(0)' is "(5)". Only the first
    // section needs the minus added, as in "-5" under '0'.
    return number.negative && index == 0 ? QLatin1Char('-') + text : text;
}

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const DecimalDigits number = toDecimal15(value);
    if (number.isZero())
        return QStringLiteral("0");
    const QChar separator = workstationLocale().decimalSeparator;
    const QString digits =
        QString::fromLatin1(number.digits.data(), qsizetype(number.digits.size()));
    const qsizetype count = digits.size();
    QString out = number.negative ? QStringLiteral("-") : QString();
    // Plain notation covers exponents -3 to 15: 0.0001 is written out, but 0.00001 becomes 1E-5
    // and 10^15 becomes 1E15.
    if (number.exponent > 15 || number.exponent < -3) {
        out.append(digits[0]);
        if (count > 1)
            out.append(separator).append(QStringView(digits).mid(1));
        // One digit now stands before the point, so the exponent shown is one less than the stored
        // one.
        out.append(QLatin1Char('E')).append(QString::number(number.exponent - 1));
    } else if (number.exponent <= 0) {
        out.append(QLatin1Char('0')).append(separator);
        // 0.0012 has digits "12" and exponent -2, so two zeros go between the separator and the
        // digits.
        out.append(QString(-number.exponent, QLatin1Char('0'))).append(digits);
    } else {
        out.append(QStringView(digits).left(number.exponent));
        // Stripped zeros come back here: 1200 is stored as "12" with exponent 4 and needs two
        // more.
        if (count < number.exponent)
            out.append(QString(number.exponent - count, QLatin1Char('0')));
        else if (count > number.exponent)
            out.append(separator).append(QStringView(digits).mid(number.exponent));
    }
    return out;
}

double StrToFloat(const QString& text)
{
    return parsedOrThrow<double>(text, parseFloat, "floating point");
}

// Uses the caller's separator in place of the workstation's; the text is otherwise read and
// refused in the same way.
double StrToFloat(const QString& text, QChar decimalSeparator)
{
    double value = 0;
    if (!parseFloatWith(text, decimalSeparator, value))
        throwConvertError(text, "floating point");
    return value;
}

// When it returns false, out still holds what the caller put there; the integer versions behave
// the same.
bool TryStrToFloat(const QString& text, double& out)
{
    return parseFloat(text, out);
}

double StrToFloatDef(const QString& text, double defaultValue)
{
    return parsedOr(text, parseFloat, defaultValue);
}

int StrToInt(const QString& text)
{
    return parsedOrThrow<int>(text, parseInteger<int>, "integer");
}

qint64 StrToInt64(const QString& text)
{
    return parsedOrThrow<qint64>(text, parseInteger<qint64>, "integer");
}

bool TryStrToInt(const QString& text, int& out)
{
    return parseInteger(text, out);
}

bool TryStrToInt64(const QString& text, qint64& out)
{
    return parseInteger(text, out);
}

int StrToIntDef(const QString& text, int defaultValue)
{
    return parsedOr(text, parseInteger<int>, defaultValue);
}

namespace {
// Shared by all threads, hence atomic. It is read afresh by each FormatMoney call that names no
// decimals.
std::atomic<int> moneyDecimals{2};
}

// Stores the number as given; FormatMoney brings it into range when using it.
void SetMoneyDecimals(int decimals)
{
    moneyDecimals = decimals;
}

int MoneyDecimals()
{
    return moneyDecimals;
}

QString FormatMoney(double value)
{
    return FormatMoney(value, moneyDecimals);
}

QString FormatMoney(double value, int decimals)
{
    if (!std::isfinite(value))
        return FloatToStr(value);
    // Keeps the index into the money sections between 0 and 18, so -1 formats without decimals.
    decimals = std::clamp(decimals, 0, kMaxFormattedExponent);
    const FloatSection& section = moneySection(decimals);
    DecimalDigits number = toDecimal15(value);
    roundForSection(section, number);
    // The minus goes before the currency symbol. An amount that rounds to zero has already lost
    // its sign, so -0.001 with two decimals shows none.
    return (number.negative ? QStringLiteral("-") : QString()) +
           workstationLocale().currencySymbol + renderSection(section, number);
}

QString FormatDateTime(const QString& pattern, const QDateTime& value)
{
    // An invalid value is shown as Delphi's date zero, 30 December 1899 at midnight, so it still
    // yields text.
    if (!value.isValid())
        return FormatDateTime(pattern, QDate(1899, 12, 30), QTime(0, 0));
    return FormatDateTime(pattern, value.date(), value.time());
}

QString FormatDateTime(const QString& pattern, const QDate& date, const QTime& time)
{
    QString out;
    out.reserve(pattern.size() + 8);
    // An empty pattern means 'c', the short date with the time when it is not midnight. Nesting
    // starts at 0 here.
    appendDateTime(out, pattern.isEmpty() ? QStringLiteral("c") : pattern, date, time, 0);
    return out;
}

// The end is searched no further back than begin, so blank text gives an empty string.
QString Trim(const QString& text)
{
    const qsizetype begin = firstKept(text);
    return text.mid(begin, endKept(text, begin) - begin);
}

QString TrimLeft(const QString& text)
{
    return text.mid(firstKept(text));
}

QString TrimRight(const QString& text)
{
    return text.left(endKept(text, 0));
}

qint64 Round(double value)
{
    // 2^63: the first double outside qint64.
    if (!std::isfinite(value) || std::fabs(value) >= 9223372036854775808.0)
        throw EInvalidOp("Invalid floating point operation");
    // Doubles near the limit are whole numbers already, so rounding cannot push a value that
    // passed the check out of qint64.
    return static_cast<qint64>(roundHalfEven(value, 0));
}

} // namespace zant::text
