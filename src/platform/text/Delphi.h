#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <stdexcept>

// Delphi's run-time conversions with Delphi's semantics, so that rules written against them give
// the same texts and numbers. Separators, currency and formats come from workstationLocale(), never
// from the C library locale.
namespace zant::text {

// Raised for text that is not a number; the message is Delphi's, e.g.
// "'abc' is not a valid floating point value".
class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raised by Round for values without an integer result (NaN, infinities, beyond 64 bits).
class EInvalidOp : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Patterns of up to three sections "positive;negative;zero" with 0 # . , E+ E- and quoted
// literals. The value is taken with 15 significant digits and rounded half away from zero to the
// pattern's decimals; a value that rounds to zero uses the zero section (or the first, unsigned).
QString FormatFloat(const QString& pattern, double value);

// Shortest text with up to 15 significant digits; exponent form below 1E-4 and from 1E15 on.
QString FloatToStr(double value);

// The workstation's decimal separator, an optional sign and exponent; blanks around are allowed.
double StrToFloat(const QString& text);
// The same with the separator given (Delphi's overload with its own format settings): numbers
// an outside file writes in its own way, whatever the workstation's.
double StrToFloat(const QString& text, QChar decimalSeparator);
bool TryStrToFloat(const QString& text, double& out);
double StrToFloatDef(const QString& text, double defaultValue);

// Decimal or hexadecimal ("$1F", "0x1F"); leading blanks are allowed, trailing ones are not.
int StrToInt(const QString& text);
qint64 StrToInt64(const QString& text);
bool TryStrToInt(const QString& text, int& out);
bool TryStrToInt64(const QString& text, qint64& out);
int StrToIntDef(const QString& text, int defaultValue);

// Format('%m') / Format('%.4m'): "-$1,234.50" - sign, currency symbol, thousands, decimals.
// Without decimals named, the process-wide currency decimals: 2, or 4 while the purchase screen's
// "4 Decimales" is on, for every screen until it is switched again.
QString FormatMoney(double value);
QString FormatMoney(double value, int decimals);
void SetMoneyDecimals(int decimals);
int MoneyDecimals();

// Delphi's date and time specifiers with Spanish (Mexico) month and day names. An invalid
// QDateTime is Delphi's zero date, 30/12/1899 00:00.
QString FormatDateTime(const QString& pattern, const QDateTime& value);
// The same for a valid day and clock given apart, in no time zone.
QString FormatDateTime(const QString& pattern, const QDate& date, const QTime& time);

// Remove characters up to ' ' (blanks and control characters) at the ends.
QString Trim(const QString& text);
QString TrimLeft(const QString& text);
QString TrimRight(const QString& text);

// Banker's rounding: an exact half goes to the even neighbour (Round(2.5) = 2).
qint64 Round(double value);

} // namespace zant::text
