#pragma once

#include <string>

namespace zant::text {

// A non-negative decimal number 0.d1d2d3... x 10^exponent, the way Delphi's FloatToDecimal hands
// a value to its formatting routines. `digits` has neither leading nor trailing zeros; an empty
// `digits` is zero.
struct DecimalDigits
{
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
    // The digit at a position counted from the decimal point: 1 is the first decimal, 0 the units,
    // -1 the tens; '0' outside the stored digits.
    char digitAt(int decimalPlace) const;
};

// The value with 15 significant digits (nearest, on the exact binary value). Finite values only.
DecimalDigits toDecimal15(double value);

// Rounds half away from zero, keeping `decimals` digits after the point / `count` significant
// digits. A result of zero keeps no sign.
void roundToDecimals(DecimalDigits& number, int decimals);
void roundToSignificant(DecimalDigits& number, int count);

double toDouble(const DecimalDigits& number);

} // namespace zant::text
