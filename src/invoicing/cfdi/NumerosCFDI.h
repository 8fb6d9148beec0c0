#pragma once

// The numeric forms of the CFDI writers. A number is brought to 2, 3 or 6 decimals as formatting
// it and reading it back would (half away from zero); amounts are written with two or six
// decimals, or in the shortest form. The decimal separator of a CFDI is always a point, whatever
// the workstation uses.

#include <QString>

namespace zant::invoicing {

double dec2(double valor);
double dec3(double valor);
double dec6(double valor);

// "0.00"
QString TextoDosDecimales(double valor);
// "0.000000"
QString TextoSeisDecimales(double valor);
// The shortest general form: no trailing zeros, no thousands separator, up to 15 significant
// digits.
QString TextoSimple(double valor);

} // namespace zant::invoicing
