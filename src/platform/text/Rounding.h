#pragma once

// The rounding rules of the whole system. Money written with FormatoMoneda ("0.00") and read
// back is "R"; the sale-line subtotal and discount are "E"; stock is four decimals half to even.
namespace zant::text {

// Half away from zero on the value taken with 15 significant digits, exactly as
// StrToFloat(FormatFloat('0.00', v)): 1.005 -> 1.01, 0.125 -> 0.13, -0.001 -> 0.
double roundHalfAway(double value, int decimals);

// Half to even, the tie decided on the exact binary value of value * 10^decimals. This is
// Round(v * 100) / 100 as 32-bit Delphi computes it: in 80-bit extended precision, where the
// product with 100 is exact. 0.125 -> 0.12 (an exact half); 2.675 -> 2.67 (stored just below
// 2.675; a plain double product would round up to the half and give 2.68).
double roundHalfEven(double value, int decimals);

// The value as number text keeps it: 15 significant digits, what FloatToStr writes and StrToFloat
// reads back. A document that holds its amounts as numbers keeps them so, and its sums stay those
// of the text the system always wrote.
double roundSignificant15(double value);

inline double roundHalfAway2(double value)
{
    return roundHalfAway(value, 2);
}
inline double roundHalfEven2(double value)
{
    return roundHalfEven(value, 2);
}
inline double roundHalfEven4(double value)
{
    return roundHalfEven(value, 4);
}

} // namespace zant::text
