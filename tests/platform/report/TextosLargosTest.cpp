// Long texts from outside (a product's description, a customer's note) in a stretching band: a
// word wider than the line is broken where the line is full, in one pass, and the band grows
// with it line for line. Also run under the sanitizers (scripts/test --sanitize).

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportPainter.h"

#include <gtest/gtest.h>

using namespace zant::report;

namespace {

TEST(LongTexts, AWordWiderThanTheLineBreaksWhereTheLineIsFull)
{
    TextStyle style;
    style.fontFamily = QStringLiteral("DejaVu Sans");
    const double width = 50;
    const double line = measureText(style, QStringLiteral("X"), width).height();
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"30,000 characters of one letter", QString(30000, u'X')},
        {"120,000 characters of one letter", QString(120000, u'X')},
        {"digits and accents", QStringLiteral("1234567890ñÁé").repeated(5000)},
        {"long words between short ones", (QStringLiteral("un ") + QString(4000, u'W') + u' ').repeated(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QSizeF whole = measureText(style, c.text, width);
        const QSizeF half = measureText(style, c.text.left(c.text.size() / 2), width);
        EXPECT_LE(whole.width(), width + 1e-6) << "no line passes the object's width";
        EXPECT_GT(whole.height(), 100 * line);
        // Each half takes as many full lines as the other, give or take the one they share.
        EXPECT_NEAR(whole.height(), 2 * half.height(), 2 * line);
    }
    EXPECT_DOUBLE_EQ(measureText(style, QStringLiteral("Refresco de cola"), width).height(), line)
        << "words that fit are left to the layout";
}

} // namespace
