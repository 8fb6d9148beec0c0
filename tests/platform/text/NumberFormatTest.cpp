/*
 * Checks how numbers become text, how text becomes numbers, and how values are rounded in between.
 * Tables pin the results for patterns, general number text and the rounding rules, and single
 * tests cover signs, limits, errors and the patterns that are kept. Formatting rounds halves away
 * from zero on the 15-digit decimal, while Round goes to the even neighbour, so the two must not
 * be swapped. Separators come from the workstation profile, which is process-wide; the fixture
 * that changes it restores the default.
 */
#include <gtest/gtest.h>

#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "platform/text/Rounding.h"

#include <cmath>
#include <limits>

using namespace zant::text;

namespace {

struct FormatCase
{
    const char* pattern;
    double value;
    const char* expected;
};

// gtest finds this by its name and argument type, and uses it to show a failing case as a readable
// call instead of raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << "FormatFloat('" << c.pattern << "', " << c.value << ")";
}

class FormatFloatTable : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatFloatTable, GivesDelphiText)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected));
}

// Rounding may carry through the digits: 9.995 with two decimals gives 10.00, one digit longer
// than the value.
INSTANTIATE_TEST_SUITE_P(
    HalfWay, FormatFloatTable,
    ::testing::Values(
        // Halves of the 15-digit decimal go away from zero, whatever the binary value.
        FormatCase{"0.00", 0.125, "0.13"}, FormatCase{"0.00", 1.005, "1.01"},
        FormatCase{"0.00", 2.675, "2.68"}, FormatCase{"0.00", -0.125, "-0.13"},
        FormatCase{"0.00", 1.0049999, "1.00"}, FormatCase{"0", 0.5, "1"}, FormatCase{"0", 2.5, "3"},
        FormatCase{"0", -2.5, "-3"}, FormatCase{"0.00", 0.1 + 0.2, "0.30"},
        FormatCase{"0.00", 9.995, "10.00"}, FormatCase{"0.0000", 0.03125, "0.0313"},
        // A value that rounds to zero loses its sign.
        FormatCase{"0.00", -0.001, "0.00"}, FormatCase{"0.00", -0.0, "0.00"},
        FormatCase{"#,##0.00", -0.004, "0.00"}));

// Covers what a pattern does beyond rounding. A % is only printed, without multiplying by 100.
// Digits before the point are never cut, so "00.0" gives 123.5 for 123.45. Quoted text may hold #
// or ; without their special meaning. At 1e20 the pattern gives way to the general form, and E-
// differs from E+ in leaving out the plus sign.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatFloatTable,
    ::testing::Values(
        FormatCase{"#,##0.00", -1234.5, "-1,234.50"},
        FormatCase{"#,##0.00", 1234567.891, "1,234,567.89"}, FormatCase{"#,##0", 999.5, "1,000"},
        FormatCase{"#,##0.00", 0, "0.00"}, FormatCase{",0.00", 1234.5, "1,234.50"},
        FormatCase{"$,0.00", 1234.5, "$1,234.50"}, FormatCase{"$#,##0.00", -5, "-$5.00"},
        FormatCase{"0", 1234.4, "1234"}, FormatCase{"000", 7, "007"}, FormatCase{"#", 0, ""},
        FormatCase{"#.##", 0.5, ".5"}, FormatCase{"0.##", 2.5, "2.5"}, FormatCase{"0.##", 2, "2"},
        FormatCase{"0.0#", 2, "2.0"}, FormatCase{"0.", 5, "5"}, FormatCase{".00", 12.5, "12.50"},
        FormatCase{"00.0", 123.45, "123.5"}, FormatCase{"0.00 'kg'", 1.5, "1.50 kg"},
        FormatCase{"\"#\"0", 3, "#3"}, FormatCase{"'a;b' 0", 3, "a;b 3"},
        FormatCase{"0.00%", 12.345, "12.35%"}, FormatCase{"", 0.1 + 0.2, "0.3"},
        FormatCase{"0.00", 1e20, "1E20"}, FormatCase{"0.00E+00", 12345, "1.23E+04"},
        FormatCase{"0.00E-00", 12345, "1.23E04"}, FormatCase{"0.00E-00", 0.00012345, "1.23E-04"},
        FormatCase{"0.0e+0", 0, "0.0e+0"}, FormatCase{"0.00E+00", -12345, "-1.23E+04"}));

// Sections stand for positive, negative and zero. The value is rounded with its section's decimals
// before zero is decided: 0.004 becomes 0.00 and so takes "cero", while -0.001 keeps its section
// when that one has four decimals. An empty negative section falls back to the first, with a minus
// sign.
INSTANTIATE_TEST_SUITE_P(Sections, FormatFloatTable,
                         ::testing::Values(FormatCase{"0.00;(0.00);cero", 1.5, "1.50"},
                                           FormatCase{"0.00;(0.00);cero", -1.5, "(1.50)"},
                                           FormatCase{"0.00;(0.00);cero", 0, "cero"},
                                           FormatCase{"0.00;(0.00);cero", 0.004, "cero"},
                                           FormatCase{"0.00;(0.00);cero", -0.004, "cero"},
                                           FormatCase{"0.00;;cero", -1.5, "-1.50"},
                                           FormatCase{"0.00;(0.00)", 0, "0.00"},
                                           FormatCase{"0.00;(0.0000)", -0.001, "(0.0010)"},
                                           FormatCase{"0.00;-0.00;", -0.001, "0.00"}));

struct GeneralCase
{
    double value;
    const char* expected;
};

class FloatToStrTable : public ::testing::TestWithParam<GeneralCase>
{
};

TEST_P(FloatToStrTable, GivesShortestFifteenDigits)
{
    EXPECT_EQ(FloatToStr(GetParam().value), QString::fromUtf8(GetParam().expected));
}

// Plain digits are used up to 15 places before the point and down to 0.0001; 1e15 and 1e-5 already
// switch to the exponent form. Trailing zeros are dropped, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    General, FloatToStrTable,
    ::testing::Values(GeneralCase{0.1 + 0.2, "0.3"}, GeneralCase{1e20, "1E20"},
                      GeneralCase{1e-5, "1E-5"}, GeneralCase{1.5e-7, "1.5E-7"},
                      GeneralCase{0.0001, "0.0001"},
                      GeneralCase{123456789012345.0, "123456789012345"}, GeneralCase{1e15, "1E15"},
                      GeneralCase{-2.5, "-2.5"}, GeneralCase{0, "0"}, GeneralCase{-0.0, "0"},
                      GeneralCase{100, "100"}, GeneralCase{1.0 / 3, "0.333333333333333"},
                      GeneralCase{2.0 / 3, "0.666666666666667"},
                      GeneralCase{1234.5678, "1234.5678"},
                      GeneralCase{std::numeric_limits<double>::quiet_NaN(), "NAN"},
                      GeneralCase{-std::numeric_limits<double>::infinity(), "-INF"}));

// One value with its expected result under each rule; the digit in a field's name is the number of
// decimals.
struct RoundingCase
{
    double value;
    double halfAway2;
    double halfEven2;
    double halfEven4;
};

class RoundingTable : public ::testing::TestWithParam<RoundingCase>
{
};

// Compares exactly, not within a tolerance: a result must be the very double that the decimal
// literal stands for.
TEST_P(RoundingTable, PinsHalfWayBehaviour)
{
    const RoundingCase& c = GetParam();
    EXPECT_EQ(roundHalfAway2(c.value), c.halfAway2) << c.value;
    EXPECT_EQ(roundHalfEven2(c.value), c.halfEven2) << c.value;
    EXPECT_EQ(roundHalfEven4(c.value), c.halfEven4) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    HalfWay, RoundingTable,
    ::testing::Values(
        // 0.125 is an exact binary half: away gives .13, even gives .12.
        RoundingCase{0.125, 0.13, 0.12, 0.125}, RoundingCase{-0.125, -0.13, -0.12, -0.125},
        RoundingCase{0.375, 0.38, 0.38, 0.375},
        // 1.005 and 2.675 are stored just below the half.
        RoundingCase{1.005, 1.01, 1.0, 1.005}, RoundingCase{2.675, 2.68, 2.67, 2.675},
        RoundingCase{1.015, 1.02, 1.01, 1.015},
        // 8.345 is stored just above the half.
        RoundingCase{8.345, 8.35, 8.35, 8.345}, RoundingCase{0.03125, 0.03, 0.03, 0.0312},
        RoundingCase{0.09375, 0.09, 0.09, 0.0938}, RoundingCase{-0.001, 0.0, 0.0, -0.001},
        RoundingCase{0.1 + 0.2, 0.3, 0.3, 0.3},
        RoundingCase{1234567.125, 1234567.13, 1234567.12, 1234567.125}, RoundingCase{0, 0, 0, 0}));

// The table can't see this, because -0.0 and 0.0 compare as equal. The sign would show up later as
// a minus in the text.
TEST(Rounding, ZeroResultsCarryNoSign)
{
    EXPECT_FALSE(std::signbit(roundHalfAway2(-0.001)));
    EXPECT_FALSE(std::signbit(roundHalfEven2(-0.001)));
}

TEST(Rounding, WholeNumberAndDecimalsVariants)
{
    EXPECT_EQ(roundHalfAway(2.0005, 3), 2.001);
    EXPECT_EQ(roundHalfEven(2.5, 0), 2.0);
    EXPECT_EQ(roundHalfEven(3.5, 0), 4.0);
    // A number this large has no fraction to round and must come back unchanged.
    EXPECT_EQ(roundHalfEven(1e300, 2), 1e300);
}

// What number text keeps of a value: the same as writing it with FloatToStr and reading it back.
TEST(Rounding, SignificantFifteenIsTheNumberTextsValue)
{
    // Mixes results of divisions, which carry noise in the last digits, with a value of more than
    // 15 digits and both zeros.
    for (double v : {116 / 1.16 / 1.08, 0.1 + 0.2, -58 / 1.16, 104.4, 1e-5 / 3, 123456789012345678.0, 0.0, -0.0})
        EXPECT_EQ(roundSignificant15(v), StrToFloat(FloatToStr(v))) << v;
    EXPECT_EQ(roundSignificant15(0.1 + 0.2), 0.3);
}

// Halves go to the even whole number, on either side of zero.
TEST(Round, IsBankers)
{
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Round(-3.5), -4);
    EXPECT_EQ(Round(0.5), 0);
    // The nearest double above 2.5 is no longer a tie and goes up. The next case is the largest
    // double below 0.5: adding 0.5 and cutting the fraction would wrongly give 1.
    EXPECT_EQ(Round(2.5000000000000004), 3);
    EXPECT_EQ(Round(0.49999999999999994), 0);
    EXPECT_EQ(Round(-0.4), 0);
    // This is 2^52 + 1, where doubles have no fraction left. Adding 0.5 would land on the next
    // even number, so whole values must pass through untouched.
    EXPECT_EQ(Round(4503599627370497.0), 4503599627370497LL);
    EXPECT_THROW(Round(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
    // Above the largest 64-bit integer, about 9.22e18, so it must throw instead of wrapping. NaN
    // is refused the same way.
    EXPECT_THROW(Round(1e19), EInvalidOp);
}

// A pattern is read once and kept: its sections stay apart, and the patterns kept are forgotten
// when a run of ever new ones fills them, without changing a text.
TEST(FormatFloat, KeptPatternsGiveTheSameTexts)
{
    const QString sections = QStringLiteral("0.00;(0.00);cero");
    // The second round asks for the sections pattern again after 300 other patterns have gone by,
    // so it must work whether it was kept or has to be read anew.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(FormatFloat(sections, 1.5), "1.50");
        EXPECT_EQ(FormatFloat(sections, -1.5), "(1.50)");
        EXPECT_EQ(FormatFloat(sections, 0.004), "cero");
        EXPECT_EQ(FormatFloat(sections, 2), "2.00");
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(FormatFloat(QStringLiteral("0.0 '%1'").arg(i), 2.25), QStringLiteral("2.3 %1").arg(i));
    }
    // The number of decimals changes from call to call and returns to 0, so a pattern kept for one
    // count must not serve another.
    for (int decimals : {0, 4, 2, 0})
        EXPECT_EQ(FormatMoney(1234.56789, decimals), decimals == 0 ? "$1,235" : decimals == 2 ? "$1,234.57" : "$1,234.5679");
}

// The minus goes before the currency symbol, and two decimals are the default. An amount that
// rounds to zero shows no sign.
TEST(FormatMoney, SignFirstThousandsAndDecimals)
{
    EXPECT_EQ(FormatMoney(1234.5), "$1,234.50");
    EXPECT_EQ(FormatMoney(-1234.5), "-$1,234.50");
    EXPECT_EQ(FormatMoney(0), "$0.00");
    EXPECT_EQ(FormatMoney(-0.001), "$0.00");
    EXPECT_EQ(FormatMoney(1.005), "$1.01");
    EXPECT_EQ(FormatMoney(1234567.12345, 4), "$1,234,567.1235");
    EXPECT_EQ(FormatMoney(0.5, 0), "$1");
    EXPECT_EQ(FormatMoney(999.999), "$1,000.00");
}

// The workstation profile, not the C library locale, gives the separators.
class OtherLocale : public ::testing::Test
{
protected:
    // Swaps the roles of point and comma, so code that ignores the profile gives a visibly
    // different text.
    void SetUp() override
    {
        LocaleProfile profile;
        profile.decimalSeparator = ',';
        profile.thousandSeparator = '.';
        profile.currencySymbol = QStringLiteral("€");
        setWorkstationLocale(profile);
    }
    // Runs even when the test body fails, so the changed profile doesn't reach the tests that
    // follow.
    void TearDown() override { setWorkstationLocale(LocaleProfile()); }
};

TEST_F(OtherLocale, FormatsAndParsesWithProfileSeparators)
{
    // In the pattern the comma and the point keep their fixed meaning; only the output takes the
    // profile's characters.
    EXPECT_EQ(FormatFloat("#,##0.00", -1234.5), "-1.234,50");
    EXPECT_EQ(FloatToStr(2.5), "2,5");
    EXPECT_EQ(FormatMoney(-1234.5), QString::fromUtf8("-€1.234,50"));
    EXPECT_EQ(StrToFloat("2,5"), 2.5);
    // Here the point is the thousand separator, and grouped numbers are refused on reading, so 2.5
    // must not pass as 25.
    EXPECT_THROW(StrToFloat("2.5"), EConvertError);
    // A file's own separator, whatever the workstation's; the message is the same.
    EXPECT_EQ(StrToFloat("2.5", u'.'), 2.5);
    // Caught by hand because the message is checked too, which EXPECT_THROW would not do.
    try {
        StrToFloat("2,5", u'.');
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'2,5' is not a valid floating point value");
    }
}

TEST(StrToFloat, AcceptsDelphiNumbers)
{
    // Blanks on both sides are accepted, and digits may be missing on one side of the point.
    const std::pair<const char*, double> cases[] = {
        {"12.5", 12.5}, {"  -12.5  ", -12.5}, {"+3", 3}, {".5", 0.5}, {"5.", 5},
        {"1e3", 1000},  {"1.5E-2", 0.015},    {"-0", 0}, {"0001", 1}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StrToFloat(QString::fromUtf8(text)), expected) << text;
}

TEST(StrToFloat, RefusesOtherTextWithDelphiMessage)
{
    // Refused are thousand separators, a lone point or sign, an unfinished exponent, a tab, a
    // number too large for a double, the words inf and nan, and digits of other scripts.
    const char* cases[] = {"",  " ",   "abc", "1,5",   "1,234.5", "12a", "1e", "1e+", ".",
                           "-", "1 2", "\t1", "1e400", "inf",     "nan", "$1", "١٢"};
    for (const char* text : cases) {
        // A value no case would give, to show that a failed try leaves the caller's variable as it
        // was.
        double out = -7;
        EXPECT_FALSE(TryStrToFloat(QString::fromUtf8(text), out)) << text;
        EXPECT_EQ(out, -7) << text;
        EXPECT_EQ(StrToFloatDef(QString::fromUtf8(text), 9.5), 9.5) << text;
    }
    try {
        StrToFloat("abc");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
}

TEST(StrToInt, AcceptsDecimalAndHexadecimal)
{
    // Hexadecimal may fill 32 bits, so $FFFFFFFF reads as -1. The smallest int is written as a
    // subtraction because 2147483648 alone doesn't fit an int.
    const std::pair<const char*, int> cases[] = {{"42", 42},
                                                 {"  -42", -42},
                                                 {"+7", 7},
                                                 {"$1F", 31},
                                                 {"0x1f", 31},
                                                 {"-$10", -16},
                                                 {"$FFFFFFFF", -1},
                                                 {"2147483647", 2147483647},
                                                 {"-2147483648", -2147483647 - 1},
                                                 {"007", 7}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StrToInt(QString::fromUtf8(text)), expected) << text;
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(StrToInt64("4294967296"), 4294967296LL);
}

TEST(StrToInt, RefusesOtherTextWithDelphiMessage)
{
    // Unlike StrToFloat, a blank after the number is refused. The limits are passed by one on each
    // side, and $100000000 needs a 33rd bit.
    const char* cases[] = {"",  " ",          "abc", "12 ", "1.5", "2147483648", "-2147483649",
                           "$", "$100000000", "0x",  "+",   "1e3", "٣"};
    for (const char* text : cases) {
        int out = -7;
        EXPECT_FALSE(TryStrToInt(QString::fromUtf8(text), out)) << text;
        EXPECT_EQ(out, -7) << text;
        EXPECT_EQ(StrToIntDef(QString::fromUtf8(text), 5), 5) << text;
    }
    qint64 big = 0;
    // One above the largest 64-bit value must be refused, not wrapped to a negative number.
    EXPECT_FALSE(TryStrToInt64("9223372036854775808", big));
    try {
        StrToInt("abc");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
    EXPECT_THROW(StrToInt64("x"), EConvertError);
}

TEST(Trim, RemovesBlanksAndControlCharacters)
{
    // Everything up to and including the blank is cut from both ends. From the right the cut stops
    // at 0x7F, which lies above the blank, and so the 0x1F before it stays as well.
    EXPECT_EQ(Trim(QString::fromUtf8(" \t\r\n\x01 abc d\x1f\x7f \n")),
              QString::fromUtf8("abc d\x1f\x7f"));
    EXPECT_EQ(TrimLeft(" \tabc \t"), "abc \t");
    EXPECT_EQ(TrimRight(" \tabc \t"), " \tabc");
    EXPECT_EQ(Trim(" \t\n"), "");
    // A no-break space is not a control character.
    EXPECT_EQ(Trim(QString::fromUtf8("\u00a0x\u00a0")), QString::fromUtf8("\u00a0x\u00a0"));
}

} // namespace
