/*
 * Checks charts from template to drawn page: parsing and writing the chart's attributes, laying
 * out bars and pie slices from a dataset, and editing a chart in the designer. chartXml builds the
 * template and ventas gives the rows. The series is pure red, so filled can pick its bars out of a
 * prepared page by colour, and their sizes are then compared with the values. The designer test
 * works through a scripted dialog and checks the file it saves.
 */
#include "ReportTestSupport.h"

#include "support/DialogScript.h"

#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportDesignerWindow.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportTemplate.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace zant::report;

// Both places are filled by one arg call, so a percent sign inside series is not taken for a place
// to fill. The bracketed Titulo in the title is a report variable that the bar test sets.
QByteArray chartXml(const QString& type, const QString& series)
{
    return zant::test::reportXml(QStringLiteral(
        "<ReportTitle height=\"80\"><Chart name=\"G\" left=\"0\" top=\"0\" width=\"120\" height=\"70\" type=\"%1\" "
        "dataset=\"DS\" title=\"Ventas [Titulo]\">%2</Chart></ReportTitle>").arg(type, series));
}

// The category is a text with its expression in brackets, while the value is a bare expression.
// The quotes are written as &quot; because both stand inside XML attributes.
const QString unaSerie = QStringLiteral(
    "<Series title=\"Venta\" category=\"[DS.&quot;dia&quot;]\" value=\"DS.&quot;venta&quot;\" color=\"#ff0000\"/>");

// The third row has a value of 0 on purpose: it must still give a bar, of no height, but no pie
// slice.
MemoryDataset ventas()
{
    return MemoryDataset({"dia", "venta", "clientes"}, {{"1", 100.5, 3}, {"2", 250, 5}, {"3", 0, 0}});
}

std::vector<const DisplayItem*> filled(const PreparedPage& page, const QColor& color)
{
    std::vector<const DisplayItem*> found;
    for (const auto& item : page.items)
        if (item.fill == color && item.kind == DisplayItem::Kind::Text) found.push_back(&item);
    return found;
}

TEST(ReportChart, TheTemplateRoundTripsItsSeries)
{
    const ReportTemplate tpl = parseTemplate(chartXml("line", unaSerie + QStringLiteral(
        "<Series title=\"Clientes\" category=\"[DS.&quot;dia&quot;]\" value=\"DS.&quot;clientes&quot;\"/>")));
    // Parsing, writing and parsing again shows an attribute that the writer drops, which a single
    // parse would not.
    const ReportTemplate again = parseTemplate(writeTemplate(tpl));
    const ReportObject& chart = again.pages[0].reportTitle->objects[0];
    EXPECT_EQ(chart.kind, ObjectKind::Chart);
    EXPECT_EQ(chart.chartType, ChartType::Line);
    EXPECT_EQ(chart.dataset, QStringLiteral("DS"));
    EXPECT_EQ(chart.text, QStringLiteral("Ventas [Titulo]"));
    ASSERT_EQ(chart.series.size(), 2u);
    EXPECT_EQ(chart.series[0].color, QColor(0xff, 0, 0));
    EXPECT_EQ(chart.series[1].value, QStringLiteral("DS.\"clientes\""));
    // A series without a colour must come back without one; a default written into the file would
    // fix the colour for good.
    EXPECT_FALSE(chart.series[1].color.isValid());

    EXPECT_THROW(parseTemplate(chartXml("radar", unaSerie)), ReportError);
    EXPECT_THROW(parseTemplate(zant::test::reportXml(QStringLiteral(
                     "<ReportTitle height=\"10\"><Chart left=\"0\" top=\"0\" width=\"9\" height=\"9\">%1</Chart></ReportTitle>")
                                                         .arg(unaSerie))),
                 ReportError); // no dataset
}

// A bar per row, as tall as its value, labelled by its category and marked with its value; the
// datasets the chart reads are the template's.
TEST(ReportChart, BarsFollowTheRowsOfTheDataset)
{
    MemoryDataset ds = ventas();
    Report report;
    report.loadFromData(chartXml("bar", unaSerie));
    report.setDataset("DS", &ds);
    report.setVariable("Titulo", "por Día");
    EXPECT_EQ(report.usedDatasets(), QStringList{"DS"});
    report.prepare();
    ASSERT_EQ(report.prepared().pageCount(), 1);
    const PreparedPage& page = report.prepared().pages[0];
    const auto bars = filled(page, QColor(0xff, 0, 0));
    ASSERT_EQ(bars.size(), 4u); // three bars and the legend's swatch
    // The ratio of heights, 250 / 100.5 or about 2.49, does not depend on the scale the chart
    // chose for its axis.
    EXPECT_NEAR(bars[1]->rect.height() / bars[0]->rect.height(), 250 / 100.5, 0.01);
    EXPECT_NEAR(bars[2]->rect.height(), 0, 1e-9);
    EXPECT_LT(bars[0]->rect.left(), bars[1]->rect.left());
    const QStringList texts = zant::test::pageTexts(page);
    EXPECT_TRUE(texts.contains("Ventas por Día"));
    // A value with a fraction is marked with two decimals, and the whole number 250 with none.
    EXPECT_TRUE(texts.contains("100.50"));
    EXPECT_TRUE(texts.contains("250"));
    EXPECT_TRUE(texts.contains("2"));
    EXPECT_TRUE(texts.contains("Venta"));

    // No rows: the axes and the title, no bars.
    MemoryDataset vacio({"dia", "venta"});
    report.setDataset("DS", &vacio);
    report.prepare();
    // The one red item left is the legend's swatch, which does not depend on rows.
    EXPECT_EQ(filled(report.prepared().pages[0], QColor(0xff, 0, 0)).size(), 1u);
}

// Twelve categories, the ten largest kept and the two smallest gathered, ascending by value.
TEST(ReportChart, TheLargestPointsAscendingWithTheRestGathered)
{
    MemoryDataset ds({"dia", "venta"});
    // Since 13 is prime, i * 7 % 13 gives each of 1 to 12 once, so no two values tie: C1 is 75, C2
    // is 15, C3 is 85, C4 is 25. The two smallest are therefore C2 and C4.
    for (int i = 1; i <= 12; ++i) ds.addRow({QStringLiteral("C%1").arg(i), double((i * 7) % 13) * 10 + 5}); // 15 to 125, shuffled
    const QString xml = QStringLiteral(
        "<ReportTitle height=\"80\"><Chart left=\"0\" top=\"0\" width=\"190\" height=\"70\" type=\"bar\" dataset=\"DS\" legend=\"0\" "
        "sort=\"asc\" largest=\"10\" others=\"Otros\">%1</Chart></ReportTitle>").arg(unaSerie);
    const ReportTemplate again = parseTemplate(writeTemplate(parseTemplate(zant::test::reportXml(xml))));
    const ReportObject& chart = again.pages[0].reportTitle->objects[0];
    EXPECT_EQ(chart.sort, ChartSort::Ascending);
    EXPECT_EQ(chart.topN, 10);
    EXPECT_EQ(chart.others, QStringLiteral("Otros"));
    // The replacement is made on a copy because replace changes the string in place, and xml is
    // loaded again below.
    EXPECT_THROW(parseTemplate(zant::test::reportXml(QString(xml).replace("\"asc\"", "\"al revés\""))), ReportError);

    Report report;
    report.loadFromData(zant::test::reportXml(xml));
    report.setDataset("DS", &ds);
    report.prepare();
    const PreparedPage& page = report.prepared().pages[0];
    auto bars = filled(page, QColor(0xff, 0, 0));
    // Items come in the order they were drawn, so they are sorted by position before the heights
    // are compared from left to right.
    std::sort(bars.begin(), bars.end(), [](const DisplayItem* a, const DisplayItem* b) { return a->rect.left() < b->rect.left(); });
    // Ten kept bars and the gathered one; legend="0" leaves no swatch to count. The gathered bar
    // is sorted like the others, so its 40 stands between 35 and 45.
    ASSERT_EQ(bars.size(), 11u);
    for (std::size_t i = 1; i < bars.size(); ++i) EXPECT_LE(bars[i - 1]->rect.height(), bars[i]->rect.height() + 1e-9);
    // 15 and 25 gather as 40.
    const QStringList texts = zant::test::pageTexts(page);
    EXPECT_TRUE(texts.contains("Otros"));
    EXPECT_TRUE(texts.contains("40"));
    EXPECT_FALSE(texts.contains("15"));
    EXPECT_FALSE(texts.contains("25"));
    EXPECT_TRUE(texts.contains("35"));
}

TEST(ReportChart, APieHasASliceForEachPositiveValueAndStaysVectorInSvg)
{
    MemoryDataset ds = ventas();
    Report report;
    report.loadFromData(chartXml("pie", unaSerie));
    report.setDataset("DS", &ds);
    report.prepare();
    const PreparedPage& page = report.prepared().pages[0];
    int slices = 0;
    for (const auto& item : page.items)
        if (item.kind == DisplayItem::Kind::Shape) {
            ++slices;
            EXPECT_GT(item.shape.size(), 3);
        }
    // Only 100.5 and 250 give slices.
    EXPECT_EQ(slices, 2);

    QTemporaryDir dir;
    const QString path = dir.filePath("g.svg");
    exportReport(report.prepared(), ExportFormat::Svg, path, "g");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    EXPECT_TRUE(svg.contains("<path") || svg.contains("<polygon")) << svg.left(400).constData();
    // An embedded image would mean that the pie had been turned into pixels instead of staying an
    // outline.
    EXPECT_FALSE(svg.contains("<image"));
}

// Inserted in the designer, a chart takes the report's first dataset and one series; its type and
// series are edited as properties and saved with the template.
TEST(ReportChart, TheDesignerEditsTheChartsTypeAndSeries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Grafica.fr3");
    MemoryDataset ds = ventas();
    Report report;
    report.setDataset("DS", &ds);
    zant::test::DialogScript script;
    // The steps must be set up before designReport opens the dialog, because they run while that
    // call waits for the dialog to close.
    script.expectModal(DesignerObjectName).acceptModal([&](QDialog* dialog) {
        auto& w = *static_cast<ReportDesignerWindow*>(dialog);
        w.insertObject(ObjectKind::Chart);
        w.select({{0, 0}}, 0);
        EXPECT_TRUE(w.setProperty("Tipo de gráfica", "Pastel"));
        // A value given to the new series adds it after the one the chart was inserted with.
        // Emptying the first one's value then removes it, so the added series moves up and is
        // "Serie 1" in the next step.
        EXPECT_TRUE(w.setProperty("Serie nueva: valor", "DS.\"clientes\""));
        EXPECT_TRUE(w.setProperty("Serie 1: valor", "")); // the first series goes
        EXPECT_TRUE(w.setProperty("Serie 1: categoría", "[DS.\"dia\"]"));
        // The message has to be announced before the edit that raises it. The refused type leaves
        // the chart a pie, as the saved file shows.
        script.expectMessage("Escribe Barras, Líneas o Pastel, por favor.");
        w.setProperty("Tipo de gráfica", "Radar");
        w.save();
    });
    designReport(report, path, nullptr);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ReportTemplate saved = parseTemplate(file.readAll());
    const ReportObject& chart = saved.pages.at(0).reportTitle->objects.at(0);
    EXPECT_EQ(chart.kind, ObjectKind::Chart);
    EXPECT_EQ(chart.chartType, ChartType::Pie);
    EXPECT_EQ(chart.dataset, "DS");
    ASSERT_EQ(chart.series.size(), 1u);
    EXPECT_EQ(chart.series[0].value, "DS.\"clientes\"");
    EXPECT_EQ(chart.series[0].category, "[DS.\"dia\"]");
}

} // namespace
