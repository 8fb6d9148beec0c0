/*
 * Checks the conversions between Unicode and CP1252 bytes, and between colours and their integer
 * form. Most tests go there and back, because a value that is read and written again must not
 * change. The rest pin the cases with no exact counterpart: characters without a byte, system
 * colours and invalid colours.
 */
#include <gtest/gtest.h>

#include "platform/text/Color.h"
#include "platform/text/Cp1252.h"

#include <QGuiApplication>
#include <QPalette>

using namespace zant::text;

namespace {

TEST(Cp1252, SpanishTextRoundTrips)
{
    const QString text = QString::fromUtf8("áéíóúñÑ€ ¿Qué? ü");
    const QByteArray bytes = encodeCp1252(text);
    EXPECT_EQ(bytes, QByteArray("\xE1\xE9\xED\xF3\xFA\xF1\xD1\x80 \xBFQu\xE9? \xFC"));
    EXPECT_EQ(decodeCp1252(bytes), text);
}

// Holds even for bytes to which CP1252 gives no character: the next test shows 0x81 and 0x8D
// decoding to the control characters of the same number.
TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(encodeCp1252(decodeCp1252(all)), all);
}

TEST(Cp1252, HighControlRangeFollowsWindows)
{
    const QString decoded = decodeCp1252(QByteArray("\x80\x81\x85\x8A\x8D\x91\x93\x96\x99\x9F"));
    EXPECT_EQ(decoded, QString::fromUtf8("€\u0081…Š\u008D‘“–™Ÿ"));
}

TEST(Cp1252, UnmappableCharactersBecomeQuestionMarks)
{
    // U+0080 and U+0085 have no byte (0x80 is the euro sign, 0x85 the ellipsis).
    EXPECT_EQ(encodeCp1252(QString::fromUtf8("a\u0080b\u0085c")), QByteArray("a?b?c"));
    // One '?' per character, also for a character outside the BMP.
    EXPECT_EQ(encodeCp1252(QString::fromUtf8("x😀y中")), QByteArray("x?y?"));
    // A null string gives an empty result, not a question mark.
    EXPECT_EQ(encodeCp1252(QString()), QByteArray());
}

TEST(Color, BgrIntegersConvertBothWays)
{
    // Red sits in the lowest byte: 33023 is 0x0080FF, so red is 255, green 128 and blue 0.
    const std::pair<int, QColor> cases[] = {{8026111, QColor(255, 119, 122)},
                                            {33023, QColor(255, 128, 0)},
                                            {8453888, QColor(0, 255, 128)},
                                            {1754779, QColor(155, 198, 26)},
                                            {0, QColor(0, 0, 0)},
                                            {0xFFFFFF, QColor(255, 255, 255)}};
    for (const auto& [bgr, color] : cases) {
        EXPECT_EQ(colorFromBgr(bgr), color) << bgr;
        EXPECT_EQ(bgrFromColor(color), bgr) << bgr;
    }
}

// The text colour is either black or white, whichever suits the background; the mid grey 192 still
// takes black.
TEST(Color, TextReadsOnTheBackground)
{
    const std::pair<QColor, QColor> cases[] = {{QColor(0, 0, 128), Qt::white},     {QColor(128, 0, 0), Qt::white},
                                               {QColor(255, 255, 0), Qt::black},   {QColor(255, 119, 122), Qt::black},
                                               {QColor(192, 192, 192), Qt::black}, {QColor(0, 0, 0), Qt::white}};
    for (const auto& [background, text] : cases)
        EXPECT_EQ(textColorOn(background), text) << background.name().toStdString();
}

TEST(Color, SystemAndSpecialColours)
{
    // The cast is needed because the value doesn't fit a positive int. Such a number names a
    // system colour and is looked up in the application's palette.
    const int btnFace = int(0xFF00000Fu);
    EXPECT_EQ(colorFromBgr(btnFace), QGuiApplication::palette().color(QPalette::Button));
    EXPECT_FALSE(colorFromBgr(0x1FFFFFFF).isValid());
    EXPECT_FALSE(colorFromBgr(0x20000000).isValid());
    // An invalid colour has a number of its own, which reads back as invalid above.
    EXPECT_EQ(bgrFromColor(QColor()), 0x1FFFFFFF);
    // A colour given as hue and saturation must be turned into RGB first; pure red fills the low
    // byte.
    EXPECT_EQ(bgrFromColor(QColor::fromHsv(0, 255, 255)), 0x0000FF);
}

} // namespace
