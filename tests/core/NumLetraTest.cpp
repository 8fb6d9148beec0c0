/*
 * Checks the conversion of amounts to words, as used for the amount line of a document.
 * TextoNumLetra gives the words or an error text, NumLetra stops the operation on the same bad
 * arguments, and ImporteConLetra adds the pesos and cents.
 */
#include "core/NumLetra.h"

#include "platform/ui/Guard.h"

#include <gtest/gtest.h>

using zant::core::ImporteConLetra;
using zant::core::NumLetra;
using zant::core::TextoNumLetra;

namespace {

// One call and its expected text. idioma and modo accept 1 and 2: idioma picks the word set and
// modo the masculine or feminine forms.
struct CasoNumLetra
{
    double importe;
    int idioma;
    int modo;
    const char* texto;
};

} // namespace

TEST(NumLetra, WritesTheWholePartInWords)
{
    // The valid range runs from 0 up to, but not including, 1000000000000. The sign is tested
    // before the decimals are cut, so -0.01 is an error although its whole part is 0.
    const CasoNumLetra casos[] = {
        {0, 1, 1, "CERO"},
        {1, 1, 1, "UN"},
        {1.99, 1, 1, "UN"}, // cut, not rounded
        {0.5, 1, 1, "CERO"},
        {15, 1, 1, "QUINCE"},
        {20, 1, 1, "VEINTE"},
        {21, 1, 1, "VEINTIUN"},
        {31, 1, 1, "TREINTA Y UN"},
        {99, 1, 1, "NOVENTA Y NUEVE"},
        {100, 1, 1, "CIEN"},
        {101, 1, 1, "CIENTO UN"},
        {200, 1, 1, "DOSCIENTOS"},
        {999, 1, 1, "NOVECIENTOS NOVENTA Y NUEVE"},
        {1000, 1, 1, "MIL"},
        {1001, 1, 1, "MIL UN"},
        {1234.5, 1, 1, "MIL DOSCIENTOS TREINTA Y CUATRO"},
        {21000, 1, 1, "VEINTIUN MIL"},
        {100000, 1, 1, "CIEN MIL"},
        {101000, 1, 1, "CIENTO UN MIL"},
        {1000000, 1, 1, "UN MILLON"},
        {1500000, 1, 1, "UN MILLON QUINIENTOS MIL"},
        {2000000, 1, 1, "DOS MILLONES"},
        {21000000, 1, 1, "VEINTIUN MILLONES"},
        {1000000000, 1, 1, "MIL MILLONES"},
        {5000000000.0, 1, 1, "CINCO MIL MILLONES"},
        {999999999999.99, 1, 1,
         "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA "
         "Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE"},
        // The feminine forms: the millions keep the masculine hundreds.
        {1, 1, 2, "UNA"},
        {201, 1, 2, "DOSCIENTAS UNA"},
        {200000000, 1, 2, "DOSCIENTOS MILLONES"},
        // The second word set joins its compounds with hyphens.
        {21, 2, 1, "VINT-I-UN"},
        {32, 2, 1, "TRENTA-DOS"},
        {200, 2, 1, "DOS-CENTS"},
        {2000000, 2, 1, "DOS MILIONS"},
        {1.5, 2, 1, "UN AMB"},
        // Out of range and selectors outside 1 and 2.
        {-1, 1, 1, "ERROR EN ARGUMENTOS"},
        {-0.01, 1, 1, "ERROR EN ARGUMENTOS"},
        {1000000000000.0, 1, 1, "ERROR EN ARGUMENTOS"},
        {5, 3, 1, "ERROR EN ARGUMENTOS"},
        {5, 0, 1, "ERROR EN ARGUMENTOS"},
        {5, 1, 3, "ERROR EN ARGUMENTOS"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(TextoNumLetra(caso.importe, caso.idioma, caso.modo), QString::fromUtf8(caso.texto))
            << caso.importe << " " << caso.idioma << " " << caso.modo;
}

// The exception ends the operation without a result, so no caller can print the error text as an
// amount.
TEST(NumLetra, BadArgumentsStopTheOperationSilently)
{
    EXPECT_THROW(NumLetra(-5, 1, 1), zant::ui::SilentAbort);
    EXPECT_THROW(NumLetra(5, 1, 3), zant::ui::SilentAbort);
    EXPECT_THROW(ImporteConLetra(2e12), zant::ui::SilentAbort);
    EXPECT_EQ(NumLetra(5, 1, 1), "CINCO");
}

// Here the amount is rounded to cents first and the sign is dropped: -21.999 becomes 22.00 and
// reads VEINTIDOS PESOS 00/100. The cents keep two digits, so 0.07 gives 07.
TEST(NumLetra, TheAmountLineCarriesPesosAndCents)
{
    EXPECT_EQ(ImporteConLetra(1234.50), "MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.");
    EXPECT_EQ(ImporteConLetra(0.07), "CERO PESOS 07/100 M.N.");
    EXPECT_EQ(ImporteConLetra(-21.999), "VEINTIDOS PESOS 00/100 M.N."); // money text rounds first
    EXPECT_EQ(ImporteConLetra(1000000), "UN MILLON PESOS 00/100 M.N.");
}
