#include "platform/text/Rounding.h"

#include "platform/text/DecimalDigits.h"

#include <cmath>

namespace zant::text {

double roundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    DecimalDigits number = toDecimal15(value);
    roundToDecimals(number, decimals);
    return toDouble(number);
}

double roundSignificant15(double value)
{
    if (!std::isfinite(value))
        return value;
    return toDouble(toDecimal15(value));
}

double roundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // 2^52: from here on every double is a whole number.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
        return value;
    // scaled + error is the exact product (scale is exact up to 10^22).
    const double error = std::fma(value, scale, -scaled);
    const double whole = std::floor(scaled);
    const double aboveHalf = (scaled - whole) - 0.5;
    double rounded = whole;
    if (aboveHalf > -error)
        rounded = whole + 1;
    else if (aboveHalf == -error && std::fmod(whole, 2.0) != 0)
        rounded = whole + 1;
    return rounded / scale + 0.0;
}

} // namespace zant::text
