/*
 * Checks dates as text and as day numbers. Tables of cases feed the formatting and conversion
 * tests, and single tests cover the separators, the rounding and invalid input. The names of days
 * and months are expected in Spanish, as the default profile gives them. The profile is shared
 * state, so a test that changes it must put the default back.
 */
#include <gtest/gtest.h>

#include "platform/text/Delphi.h"
#include "platform/text/DelphiDate.h"
#include "platform/text/Locale.h"

using namespace zant::text;

namespace {

// Time parts default to zero, so a bare date means midnight.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// An invalid QDateTime is allowed as a value: the last case of the table formats it as day zero,
// 30/12/1899.
struct DateCase
{
    const char* pattern;
    QDateTime value;
    const char* expected;
};

class FormatDateTimeTable : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(FormatDateTimeTable, GivesDelphiText)
{
    const DateCase& c = GetParam();
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected))
        << c.pattern;
}

// 5 January 2026 is a Monday, 8 March 2026 a Sunday, 3 June 2026 a Wednesday.
INSTANTIATE_TEST_SUITE_P(
    Specifiers, FormatDateTimeTable,
    ::testing::Values(
        DateCase{"dd/mmm/yyyy", at(2026, 1, 5), "05/ene/2026"},
        DateCase{"dddd d 'de' mmmm", at(2026, 1, 5), "lunes 5 de enero"},
        DateCase{"ddd dd/mm/yy", at(2026, 3, 8), "dom 08/03/26"},
        DateCase{"dddd", at(2026, 6, 3), "miércoles"}, DateCase{"ddd", at(2026, 6, 6), "sáb"},
        DateCase{"mmmm mmm", at(2026, 9, 1), "septiembre sep"},
        DateCase{"m/d/y", at(2026, 9, 1), "9/1/26"},
        DateCase{"yyyy-mm-dd hh:nn:ss", at(2026, 12, 31, 23, 59, 7), "2026-12-31 23:59:07"},
        DateCase{"yyyymmddhhnnsszzz", at(2026, 2, 3, 4, 5, 6, 7), "20260203040506007"},
        DateCase{"h:n:s.z", at(2026, 2, 3, 4, 5, 6, 7), "4:5:6.7"},
        // m after an hour is minutes; after anything else the month.
        DateCase{"hh:mm", at(2026, 2, 3, 14, 35), "14:35"},
        DateCase{"hh dd mm", at(2026, 2, 3, 14, 35), "14 03 02"},
        DateCase{"h:mm am/pm", at(2026, 2, 3, 14, 5), "2:05 pm"},
        DateCase{"h:mm AM/PM", at(2026, 2, 3, 0, 5), "12:05 AM"},
        DateCase{"hh:nn a/p", at(2026, 2, 3, 12, 0), "12:00 p"},
        DateCase{"hh:nn ampm", at(2026, 2, 3, 9, 30), "09:30 a.m."},
        DateCase{"hh 'am/pm'", at(2026, 2, 3, 15, 0), "15 am/pm"},
        DateCase{"ddddd", at(2026, 1, 5), "05/01/2026"},
        DateCase{"dddddd", at(2026, 1, 5), "lunes, 5 de enero de 2026"},
        DateCase{"c", at(2026, 1, 5), "05/01/2026"},
        DateCase{"c", at(2026, 1, 5, 8, 9, 10), "05/01/2026 08:09:10"},
        DateCase{"", at(2026, 1, 5, 8, 9, 10), "05/01/2026 08:09:10"},
        DateCase{"t", at(2026, 1, 5, 8, 9, 10), "08:09"},
        DateCase{"tt", at(2026, 1, 5, 8, 9, 10), "08:09:10"},
        DateCase{"\"Fecha:\" dd-mm", at(2026, 1, 5), "Fecha: 05-01"},
        DateCase{"dd/mm/yyyy", QDateTime(), "30/12/1899"}));

TEST(FormatDateTime, SeparatorsComeFromTheProfile)
{
    LocaleProfile profile;
    profile.dateSeparator = '-';
    profile.timeSeparator = '.';
    // Applies to later calls in the whole process, not just this test. The / and : in a pattern
    // stand for the profile's separators, so the same pattern now gives - and a point.
    setWorkstationLocale(profile);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", at(2026, 1, 5, 7, 8)), "05-01-2026 07.08");
    setWorkstationLocale(LocaleProfile());
}

struct DelphiDateCase
{
    double days;
    QDateTime value;
};

class DelphiDateTable : public ::testing::TestWithParam<DelphiDateCase>
{
};

// Each pair must hold in both directions, so the table can only list numbers that are the one form
// of their date.
TEST_P(DelphiDateTable, ConvertsBothWays)
{
    const DelphiDateCase& c = GetParam();
    EXPECT_EQ(fromDelphiDate(c.days), c.value) << c.days;
    EXPECT_DOUBLE_EQ(toDelphiDate(c.value), c.days) << c.days;
}

// Day 0 is 30 December 1899, which makes 2 the first of January 1900. The fraction is the part of
// the day: .75 is 18:00.
INSTANTIATE_TEST_SUITE_P(
    Days, DelphiDateTable,
    ::testing::Values(DelphiDateCase{0, at(1899, 12, 30)}, DelphiDateCase{45292, at(2024, 1, 1)},
                      DelphiDateCase{45292.5, at(2024, 1, 1, 12)},
                      DelphiDateCase{45292.75, at(2024, 1, 1, 18)},
                      DelphiDateCase{2, at(1900, 1, 1)}, DelphiDateCase{-1, at(1899, 12, 29)},
                      // Before the epoch the fraction still counts from midnight.
                      DelphiDateCase{-1.25, at(1899, 12, 29, 6)},
                      DelphiDateCase{-693593, at(1, 1, 1)}));

TEST(DelphiDate, RoundsToTheMillisecond)
{
    // The value is about a microsecond short of midnight, so rounding must carry into the next
    // day.
    EXPECT_EQ(fromDelphiDate(45292.99999999999), at(2024, 1, 2));
    EXPECT_EQ(fromDelphiDate(45292 + 1.0 / 86400000 * 1.4), at(2024, 1, 1, 0, 0, 0, 1));
    // The whole part is zero, so the half day counts forward to noon. It isn't in the table above
    // because noon of day zero converts back to 0.5.
    EXPECT_EQ(fromDelphiDate(-0.5), at(1899, 12, 30, 12));
    EXPECT_EQ(fromDelphiDate(toDelphiDate(at(2026, 7, 15, 13, 14, 15, 16))),
              at(2026, 7, 15, 13, 14, 15, 16));
    EXPECT_FALSE(fromDelphiDate(std::numeric_limits<double>::quiet_NaN()).isValid());
    // An invalid date becomes 0, while NaN gives an invalid date.
    EXPECT_EQ(toDelphiDate(QDateTime()), 0.0);
}

} // namespace
