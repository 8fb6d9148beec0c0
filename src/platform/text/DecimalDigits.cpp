/*
 * Turns a double into decimal digits and an exponent, rounds those digits as text, and turns them
 * back into a double. Rounding works on the 15 digits already taken, not on the binary value, and
 * ends in stripTrailingZeros, so results keep the struct's normal form.
 */
#include "platform/text/DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zant::text {

namespace {

void stripTrailingZeros(DecimalDigits& number)
{
    const auto last = number.digits.find_last_not_of('0');
    number.digits.erase(last == std::string::npos ? 0 : last + 1);
    if (number.digits.empty()) {
        number.exponent = 0;
        number.negative = false;
    }
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void roundKeeping(DecimalDigits& number, int keep)
{
    if (keep >= static_cast<int>(number.digits.size()))
        return;
    // The first digit lies more than one place below the last one kept, so the result is zero.
    if (keep < 0) {
        number.digits.clear();
        stripTrailingZeros(number);
        return;
    }
    const bool up = number.digits[static_cast<std::size_t>(keep)] >= '5';
    number.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // The carry runs left over nines. 9.996 to two decimals keeps "999", turns it into "000",
        // gains a leading '1' and exponent 2, and is stripped to "1", which is 10.
        int i = keep - 1;
        while (i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9') {
            number.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++number.digits[static_cast<std::size_t>(i)];
        } else {
            number.digits.insert(number.digits.begin(), '1');
            ++number.exponent;
        }
    }
    stripTrailingZeros(number);
}

} // namespace

char DecimalDigits::digitAt(int decimalPlace) const
{
    // For 123.45 (digits "12345", exponent 3), place 1 gives index 3, the '4'.
    const int index = exponent + decimalPlace - 1;
    if (index < 0 || index >= static_cast<int>(digits.size()))
        return '0';
    return digits[static_cast<std::size_t>(index)];
}

DecimalDigits toDecimal15(double value)
{
    // to_chars is exact and ignores the C library locale, unlike printf.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, 14);
    *result.ptr = '\0';
    // "d.ddddddddddddddde±x", read in place: every shown number comes through here.
    const char* e = std::find(buffer, result.ptr, 'e');
    DecimalDigits number;
    number.negative = value < 0;
    number.digits.reserve(15);
    number.digits.assign(buffer, 1);
    number.digits.append(buffer + 2, std::size_t(e - (buffer + 2)));
    // The stored form has its point before the first digit, hence one more: 123.45 prints as
    // 1.2345e+02 and gets exponent 3.
    number.exponent = std::atoi(e + 1) + 1;
    stripTrailingZeros(number);
    return number;
}

void roundToDecimals(DecimalDigits& number, int decimals)
{
    roundKeeping(number, number.exponent + decimals);
}

void roundToSignificant(DecimalDigits& number, int count)
{
    roundKeeping(number, count);
}

double toDouble(const DecimalDigits& number)
{
    if (number.isZero())
        return 0.0;
    const std::string text =
        (number.negative ? "-0." : "0.") + number.digits + "e" + std::to_string(number.exponent);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace zant::text
