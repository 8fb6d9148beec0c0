/*
 * Checks the chart component through its point data, its axis labels and the pixels it paints. The
 * drawing tests add series and points, refresh, then read the labels or scan an image, counting
 * colours instead of comparing whole pictures. The last test scripts the file dialog to follow the
 * name the save dialog remembers between calls. Setting ZANT_CHART_PICTURES also writes the
 * scanned images to /tmp for viewing by eye.
 */
#include "platform/chart/Chart.h"

#include "support/DialogScript.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using zant::chart::Chart;
using zant::chart::SeriesKind;

TEST(Chart, PointsKeepTheirOrderAndTheRunningIndex)
{
    Chart chart(QStringLiteral("Gráfica de Ventas"));
    auto* ventas = chart.addSeries(QStringLiteral("Ventas"), SeriesKind::Line);
    ventas->add(10, QStringLiteral("ene/2024"));
    ventas->add(30, QStringLiteral("feb/2024"));
    // add() takes the running index as x, giving 0 and 1 to the first two points, while addXY
    // keeps the x it is given, here 7 instead of 2.
    ventas->addXY(7, 2, QStringLiteral("otro"));
    ASSERT_EQ(ventas->points().size(), 3);
    EXPECT_EQ(ventas->points()[0].x, 0);
    EXPECT_EQ(ventas->points()[1].x, 1);
    EXPECT_EQ(ventas->points()[1].label, QStringLiteral("feb/2024"));
    EXPECT_EQ(ventas->points()[2].x, 7);
    ventas->clear();
    EXPECT_TRUE(ventas->points().isEmpty());
    // Clearing removes the points but leaves the series in the chart at the same address; an index
    // past the last series gives null.
    EXPECT_EQ(chart.series(0), ventas);
    EXPECT_EQ(chart.series(1), nullptr);
}

// Every kind draws, with and without points, and the picture is the chart, not a blank.
TEST(Chart, EachKindDrawsAndSavesAsBitmap)
{
    QTemporaryDir dir;
    for (SeriesKind kind : {SeriesKind::Line, SeriesKind::HorizontalArea, SeriesKind::Bar}) {
        Chart chart(QStringLiteral("Prueba"));
        chart.resize(500, 400);
        auto* s = chart.addSeries(QStringLiteral("Uno"), kind);
        // Refreshing before a point exists makes the axes cope with a series that has no range.
        chart.refresh(); // empty
        s->setColorEachPoint(true);
        s->addXY(100, 9, QStringLiteral("a"));
        s->addXY(250, 13, QStringLiteral("b"));
        // Bars also get a second series with an x of its own, so the drawing has to place two
        // series side by side in one chart.
        if (kind == SeriesKind::Bar) chart.addSeries(QStringLiteral("Dos"), kind)->addXY(300, 20, QStringLiteral("c"));
        chart.refresh();
        const QString path = dir.filePath(QStringLiteral("g%1.bmp").arg(int(kind)));
        ASSERT_TRUE(chart.saveBitmap(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A bitmap file begins with the letters BM, which shows the format without relying on the
        // file's extension.
        EXPECT_EQ(file.read(2), QByteArray("BM"));
        const QImage image(path);
        ASSERT_EQ(image.size(), QSize(500, 400));
        // Sampling every fourth pixel of 500 x 400 gives 12,500 samples. White, grey and black
        // have saturation 0, so a count above 5 means that series colour was painted, not just
        // axes and text.
        int colored = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4) {
                const QColor c = image.pixelColor(x, y);
                if (c.saturation() > 80) ++colored;
            }
        EXPECT_GT(colored, 5) << int(kind);
        if (qEnvironmentVariableIsSet("ZANT_CHART_PICTURES")) image.save(QStringLiteral("/tmp/chart%1.png").arg(int(kind)));
    }
}

// The sales by hour: the hours on the vertical axis, each tick a whole hour (every second one over
// a whole day), the amounts on the horizontal one at round values.
TEST(Chart, AHorizontalAreaTicksWholePositionsAndRoundLengths)
{
    // In the first case hours 9 to 18 give ten ticks one apart, and amounts up to 3400 end at the
    // round 4000. In the second, hours 0 to 23 step by two, so the last label is 22 and the point
    // at 23 has none; 310 rounds up to 400 in steps of 200.
    const struct
    {
        std::vector<std::pair<double, double>> puntos; // amount, hour
        QStringList horas;
        QStringList importes;
    } casos[] = {
        {{{1250.5, 9}, {3400, 13}, {815.25, 18}},
         {"9", "10", "11", "12", "13", "14", "15", "16", "17", "18"},
         {"0", "2000", "4000"}},
        {{{120, 0}, {99.9, 12}, {310, 23}},
         {"0", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "22"},
         {"0", "200", "400"}},
    };
    for (const auto& caso : casos) {
        Chart chart(QStringLiteral("Ventas por Hora"));
        chart.resize(256, 500);
        auto* horas = chart.addSeries(QStringLiteral("Horas"), SeriesKind::HorizontalArea);
        // For this kind the first argument is the length along the horizontal axis and the second
        // is the position on the vertical one.
        for (const auto& [importe, hora] : caso.puntos)
            horas->addXY(importe, hora);
        chart.refresh();
        EXPECT_EQ(chart.axisLabels(Qt::Vertical), caso.horas);
        EXPECT_EQ(chart.axisLabels(Qt::Horizontal), caso.importes);
    }
}

// A value mark stands clear above its point's dot: the dot once covered its lower half.
TEST(Chart, AValueMarkStandsAboveItsDot)
{
    for (SeriesKind kind : {SeriesKind::Line, SeriesKind::HorizontalArea}) {
        Chart chart(QStringLiteral("Prueba"));
        chart.resize(500, 400);
        chart.setLegendVisible(false);
        auto* s = chart.addSeries(QStringLiteral("Uno"), kind);
        // The series is blue and its points are red, so the pixel scan can tell a dot from the
        // line or area it sits on.
        s->setColor(QColor(0, 0, 255));
        s->setColorEachPoint(true);
        const QColor dot(255, 0, 0);
        s->addXY(40, 8, QStringLiteral("a"), dot);
        s->addXY(80, 20, QStringLiteral("b"), dot);
        chart.refresh();
        const QImage image = chart.picture(QSize(500, 400));
        // The dot of the second point: the red pixels in the right part of the picture.
        QRect dotBox;
        // The scan starts at x = 300 of 500, which leaves the first point's red dot on the left
        // out of the box.
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() * 6 / 10; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Uniting with a null rectangle gives the other one, so the box starts at the
                // first red pixel and grows around the rest.
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) dotBox |= QRect(x, y, 1, 1);
            }
        // Without a dot the band scanned below would have no meaning, so the test stops here.
        ASSERT_FALSE(dotBox.isEmpty()) << int(kind);
        // The mark's dark pixels in the band above and over the dot.
        int lowestInk = -1, ink = 0;
        // The band reaches 30 pixels above the dot and 12 to each side, cut off at the top edge of
        // the picture, and includes the dot's own rows so that an overlapping mark is seen.
        for (int y = std::max(0, dotBox.top() - 30); y <= dotBox.bottom(); ++y)
            for (int x = dotBox.left() - 12; x <= dotBox.right() + 12; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() < 90 && c.green() < 90 && c.blue() < 90) {
                    // y grows downwards, so the largest y is the lowest dark pixel.
                    lowestInk = std::max(lowestInk, y);
                    ++ink;
                }
            }
        // Needed beside the next check: with no mark drawn, lowestInk would stay at -1 and pass as
        // "above the dot".
        EXPECT_GT(ink, 5) << int(kind);
        // With a dot whose top is at y = 100, ink down to 99 passes and ink at 100 fails.
        EXPECT_LT(lowestInk, dotBox.top()) << int(kind);
        if (qEnvironmentVariableIsSet("ZANT_CHART_PICTURES")) image.save(QStringLiteral("/tmp/marca%1.png").arg(int(kind)));
    }
}

TEST(Chart, TheSaveDialogProposesTheLastNameAndACancelSavesNothing)
{
    QTemporaryDir dir;
    Chart chart(QStringLiteral("Prueba"));
    chart.resize(300, 200);
    zant::chart::PictureSaveDialog dialogo(QStringLiteral("GraficaDeVentas.bmp"));
    zant::test::DialogScript script;
    const QString elegido = dir.filePath(QStringLiteral("mia.bmp"));
    // The answer must be queued before save() opens the dialog, since the call returns only after
    // it is answered.
    script.expectFile(zant::ui::DialogKind::SaveFile).answerPath(elegido);
    EXPECT_TRUE(dialogo.save(chart));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].defaultValue, QStringLiteral("GraficaDeVentas.bmp"));
    EXPECT_EQ(script.shown()[0].filter, QStringLiteral("Bitmaps (*.bmp)"));
    EXPECT_TRUE(QFile::exists(elegido));
    // The second dialog proposes the full path accepted the first time, not the initial bare name,
    // and cancelling it makes save() return false.
    script.expectFile(zant::ui::DialogKind::SaveFile).cancel();
    EXPECT_FALSE(dialogo.save(chart));
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].defaultValue, elegido);
}

} // namespace
