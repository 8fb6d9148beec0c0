/*
 * Checks the date, format and text functions that can be called inside SQL, by evaluating one
 * expression at a time and comparing the result as text. The fixture opens the main database. Each
 * table of cases pairs an expression with its expected text, and expectCases passes them one by
 * one through eval, which wraps the expression in a SELECT. Bad arguments and the current time
 * need their own tests, since the first must throw DbError and the second has no fixed answer.
 */
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "support/InstallationFixture.h"

#include <QDateTime>
#include <QSqlDatabase>

#include <gtest/gtest.h>

using namespace zant;
using namespace zant::db;

namespace {

class Functions : public test::InstallationFixture {
protected:
    // The base SetUp runs first because installation() is used right after it to open the
    // connection that eval reads through.
    void SetUp() override
    {
        InstallationFixture::SetUp();
        cnn = installation().openMain();
    }

    // The result as text, "NULL" for NULL.
    QString eval(const char* expression)
    {
        // The expression is pasted into the statement unchanged, so text arguments carry their own
        // SQL quotes. An empty text stays "" and does not turn into "NULL": left('abc', 0) expects
        // "".
        const QVariant value = scalar(cnn, QStringLiteral("SELECT ") + QString::fromUtf8(expression));
        return value.isNull() ? QStringLiteral("NULL") : value.toString();
    }

    // Compares as text, so an expected "1" does not tell a number from a text. EXPECT_EQ lets the
    // remaining cases run after a mismatch, and the expression is printed to show which one
    // failed.
    void expectCases(std::initializer_list<std::pair<const char*, const char*>> cases)
    {
        for (const auto& [expression, expected] : cases)
            EXPECT_EQ(eval(expression), QString::fromUtf8(expected)) << expression;
    }

    QSqlDatabase cnn;
};

TEST_F(Functions, DateDiffCountsBoundariesCrossed)
{
    // The count is of calendar limits passed, not of time elapsed: one second over midnight is 1
    // day, and 2023-11-15 to 2024-02-14 is 3 months (November to February) though the third is not
    // complete. 'w' differs, as it counts whole spans of seven days: 13 days give 1 and 14 days
    // give 2. Going backwards gives a negative count.
    expectCases({
        {"datediff('yyyy', '2024-12-31', '2025-01-01')", "1"},
        {"datediff('yyyy', '2024-01-01', '2024-12-31')", "0"},
        {"datediff('yyyy', '2025-01-01', '2024-12-31')", "-1"},
        {"datediff('q', '2024-03-31', '2024-04-01')", "1"},
        {"datediff('q', '2024-01-01', '2024-03-31')", "0"},
        {"datediff('m', '2024-01-31', '2024-02-01')", "1"},
        {"datediff('m', '2023-11-15', '2024-02-14')", "3"},
        {"datediff('d', '2024-01-01 23:59:59', '2024-01-02 00:00:00')", "1"},
        {"datediff('d', '2024-01-01', '2024-03-01')", "60"},
        {"datediff('y', '2024-01-01', '2024-01-11')", "10"},
        {"datediff('w', '2024-01-01', '2024-01-14')", "1"},
        {"datediff('w', '2024-01-01', '2024-01-15')", "2"},
        // 'ww' counts Sundays after the first date up to and including the second.
        {"datediff('ww', '2024-01-06', '2024-01-07')", "1"},
        {"datediff('ww', '2024-01-07', '2024-01-13')", "0"},
        {"datediff('ww', '2024-01-07', '2024-01-14')", "1"},
        {"datediff('ww', '2024-01-14', '2024-01-06')", "-2"},
        {"datediff('h', '2024-01-01 10:59:59', '2024-01-01 11:00:00')", "1"},
        {"datediff('h', '2024-01-01 10:00:00', '2024-01-01 10:59:59')", "0"},
        {"datediff('n', '2024-01-01 10:00:59', '2024-01-01 10:01:00')", "1"},
        {"datediff('s', '2024-01-01 23:59:59', '2024-01-02 00:00:01')", "2"},
        {"datediff('D', '2024-01-01', '2024-01-03')", "2"},
    });
}

TEST_F(Functions, DateAddKeepsMonthEndsAndTheInputsForm)
{
    // A day that the target month lacks is cut to its last day: 2024-11-30 plus one quarter lands
    // in February 2025 and gives the 28th. A date without a clock gets one only when the result is
    // not midnight, so 30 seconds add " 00:00:30" while 24 hours give plain 2024-01-02. Here 'w'
    // adds single days, unlike the seven-day spans it counts in datediff.
    expectCases({
        {"dateadd('m', 1, '2024-01-31')", "2024-02-29"},
        {"dateadd('m', 1, '2023-01-31')", "2023-02-28"},
        {"dateadd('m', -1, '2024-03-31')", "2024-02-29"},
        {"dateadd('q', 1, '2024-11-30')", "2025-02-28"},
        {"dateadd('yyyy', 1, '2024-02-29')", "2025-02-28"},
        {"dateadd('d', 1, '2024-12-31')", "2025-01-01"},
        {"dateadd('w', 3, '2024-01-01')", "2024-01-04"},
        {"dateadd('ww', 2, '2024-01-01')", "2024-01-15"},
        {"dateadd('d', 1, '2024-12-31 08:30:00')", "2025-01-01 08:30:00"},
        {"dateadd('h', 2, '2024-12-31 23:00:00')", "2025-01-01 01:00:00"},
        {"dateadd('n', -1, '2024-01-01 00:00:00')", "2023-12-31 23:59:00"},
        {"dateadd('s', 30, '2024-01-01')", "2024-01-01 00:00:30"},
        {"dateadd('h', 24, '2024-01-01')", "2024-01-02"},
    });
}

TEST_F(Functions, DatePartUsesSundayAsDayOne)
{
    // Week 1 is the one holding January 1, however short, and a new week starts on Sunday. 2024
    // begins on a Monday, so Sunday the 7th already opens week 2. 2023 begins on a Sunday, so
    // December 31, 364 days later, opens week 53.
    expectCases({
        {"datepart('yyyy', '2024-07-15')", "2024"},
        {"datepart('q', '2024-03-31')", "1"},
        {"datepart('q', '2024-04-01')", "2"},
        {"datepart('q', '2024-12-01')", "4"},
        {"datepart('m', '2024-07-15')", "7"},
        {"datepart('y', '2024-12-31')", "366"},
        {"datepart('d', '2024-07-15')", "15"},
        {"datepart('w', '2024-01-07')", "1"}, // Sunday
        {"datepart('w', '2024-01-06')", "7"}, // Saturday
        {"datepart('w', '2024-01-01')", "2"}, // Monday
        {"datepart('ww', '2024-01-01')", "1"},
        {"datepart('ww', '2024-01-06')", "1"},
        {"datepart('ww', '2024-01-07')", "2"},
        {"datepart('ww', '2023-01-01')", "1"}, // a Sunday
        {"datepart('ww', '2023-12-31')", "53"},
        {"datepart('h', '2024-01-01 17:45:09')", "17"},
        {"datepart('n', '2024-01-01 17:45:09')", "45"},
        {"datepart('s', '2024-01-01 17:45:09')", "9"},
    });
}

TEST_F(Functions, FormatNumbersAndDatesWithSpanishNames)
{
    // The pattern decides how the value is read: '12.5' is a number under '0.00', and a date text
    // is a date under 'yyyy'. 'mm' is the month and 'nn' the minutes. A negative number that
    // rounds to zero loses its sign, and quoted text inside a date pattern is copied as it is.
    expectCases({
        {"format(1234.5, '#,##0.00')", "1,234.50"},
        {"format(2.345, '0.00')", "2.35"},
        {"format(-0.001, '0.00')", "0.00"},
        {"format(7, '000')", "007"},
        {"format('12.5', '0.00')", "12.50"},
        {"format('2024-03-05 14:07:09', 'yyyy-mm-dd')", "2024-03-05"},
        {"format('2024-03-05', 'dd/mm/yyyy')", "05/03/2024"},
        {"format('2024-01-05', 'mmmm')", "enero"},
        {"format('2024-12-05', 'mmm')", "dic"},
        {"format('2024-03-05', 'yyyy')", "2024"},
        {"format('2024-03-05', 'mm')", "03"},
        {"format('2024-03-05', 'dd')", "05"},
        {"format('2024-03-05 14:07:09', 'hh:nn')", "14:07"},
        {"format('2024-08-05', 'q')", "3"},
        {"format('2024-08-05', 'mmmm \"de\" yyyy')", "agosto de 2024"},
    });
}

TEST_F(Functions, LeftRightAndUnicodeCase)
{
    // Lengths count characters, not UTF-8 bytes: 'ñ' takes two bytes but left('ñandú', 2) still
    // gives two letters. Upper case may lengthen the text (ß gives SS) or leave Latin-1 (ÿ gives
    // Ÿ), while × and ÷ have no case. NOCASE folds ASCII letters alone, hence the 0; comparing
    // accented text without case needs upper() on both sides.
    expectCases({
        {"left('ñandú', 2)", "ña"},
        {"left('abc', 0)", ""},
        {"left('abc', 10)", "abc"},
        {"right('ñandú', 2)", "dú"},
        {"right('abc', 10)", "abc"},
        {"RIGHT(12345, 2)", "45"},
        {"upper('ñandú')", "ÑANDÚ"},
        {"lower('ÑANDÚ Ñu')", "ñandú ñu"},
        {"upper('abc-XYZ')", "ABC-XYZ"},
        {"upper('José Peña Ibáñez, Güemes')", "JOSÉ PEÑA IBÁÑEZ, GÜEMES"},
        {"lower('ÁÉÍÓÚÜ Ñ ÀÇ')", "áéíóúü ñ àç"},
        {"upper('× ÷ þ ÿ ß')", "× ÷ Þ Ÿ SS"},
        {"lower('× ÷ Þ Ÿ')", "× ÷ þ ÿ"},
        {"upper('ñandú €')", "ÑANDÚ €"},
        {"'ñandú' = 'ÑANDÚ' COLLATE NOCASE", "0"},
        {"upper('ñandú') = upper('ÑANDÚ')", "1"},
    });
}

TEST_F(Functions, NullInGivesNullOut)
{
    // The NULL is tried in different positions, including the interval and the count, because a
    // function that checked just its main value would fail on the others.
    expectCases({
        {"dateadd('d', 1, NULL)", "NULL"},
        {"dateadd('d', NULL, '2024-01-01')", "NULL"},
        {"datediff('d', NULL, '2024-01-01')", "NULL"},
        {"datepart(NULL, '2024-01-01')", "NULL"},
        {"format(NULL, '0.00')", "NULL"},
        {"left(NULL, 2)", "NULL"},
        {"right('abc', NULL)", "NULL"},
        {"upper(NULL)", "NULL"},
        {"lower(NULL)", "NULL"},
    });
}

TEST_F(Functions, BadArgumentsFailTheStatementWithAMessage)
{
    // The message is a fragment looked for inside the full error text, so the wording around it
    // may change without breaking the case.
    const struct {
        const char* expression;
        const char* message;
    } cases[] = {
        {"dateadd('x', 1, '2024-01-01')", "Intervalo de fecha no válido: 'x'"},
        {"datediff('d', 'mañana', '2024-01-01')", "Fecha no válida: 'mañana'"},
        {"left('abc', -1)", "negativo"},
    };
    for (const auto& c : cases) {
        try {
            eval(c.expression);
            // ADD_FAILURE rather than FAIL, which would return from the test and leave the
            // remaining cases untried.
            ADD_FAILURE() << c.expression << " did not fail";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
        }
    }
}

TEST_F(Functions, NowIsLocalTimeAsText)
{
    // now() gives whole seconds, so the lower limit is moved back one second and then stripped of
    // its milliseconds below. Started at 10:00:05.700, it becomes 10:00:04.700 and then
    // 10:00:04.000, which a result of 10:00:05 passes.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The parsed value is taken as local time. A UTC result would fall outside one of the two
    // limits wherever the local zone is hours away from UTC.
    const QDateTime now = QDateTime::fromString(eval("now()"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(now.isValid());
    EXPECT_GE(now, before.addMSecs(-before.time().msec()));
    EXPECT_LE(now, QDateTime::currentDateTime());
}

} // namespace
