/*
 * Exports one small two-page report to office, text, HTML and picture formats and checks what
 * lands on disk. The fixture prepares the report before each of its tests; expectedRows turns the
 * pages into plain cells, and readBack has a Python script turn an exported file into JSON cells,
 * so that the two can be compared. Both sides go through the same number normalising, because a
 * page may print 1.50 where a file holds 1.5. The later tests cover page ranges, the names of the
 * written files, and how texts with HTML tags are cleaned, drawn and flattened.
 */
#include "ReportTestSupport.h"

#include "platform/report/ExportSupport.h"
#include "platform/report/HtmlText.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportOutput.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zant::report;
using zant::test::reportXml;

namespace {

// Two pages of rows under a title with a barcode (a picture in every package).
class ExportFormats : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        report.loadFromData(reportXml(R"(
            <ReportTitle height="22"><Text left="0" top="0" width="80" height="6" bold="1" fill="#ffff00">Artículos de la Señora Ñúñez</Text>
              <Barcode left="100" top="0" width="50" height="15" type="Code128">750100</Barcode></ReportTitle>
            <MasterData dataset="FD" height="6">
              <Text left="0" top="0" width="60" height="5">[FD."Nombre"]</Text>
              <Text left="60" top="0" width="30" height="5" align="right">[FD."Cantidad"]</Text>
              <Text left="90" top="0" width="30" height="5" align="right">[FormatFloat('0.00', FD."Precio")]</Text>
            </MasterData>)",
                                      "width=\"210\" height=\"80\""));
        // Row 3 holds 3 and 4.5, and the template prints the latter as 4.50. The accented names
        // show whether a format loses characters on the way.
        for (int i = 1; i <= 12; ++i) rows.addRow({QStringLiteral("Piña número %1").arg(i), i, i * 1.5});
        report.setDataset("FD", &rows);
        report.prepare();
        // The twelve rows must spill onto a second page: the progress count, the page ids, the GIF
        // names and the page range in the tests all rely on two pages. A failed assert here keeps
        // the test body from running.
        ASSERT_EQ(report.prepared().pageCount(), 2);
    }

    // A number cell reads back as the number; the plain cells of the text formats as printed.
    static QString normal(const QString& cell)
    {
        // Up to 15 whole digits, which a double holds exactly, count as a number: "4.50" becomes
        // "4.5" and "6.00" becomes "6". A longer run of digits, or a cell with a thousands
        // separator, stays as the text it is.
        static const QRegularExpression number(QStringLiteral(R"(^-?\d{1,15}(\.\d+)?$)"));
        return number.match(cell).hasMatch() ? QString::number(cell.toDouble(), 'g', 15) : cell;
    }

    // With flattened set, each cell that is not empty becomes a row of its own, so {"A", "",
    // "1.50"} gives {"A"} and {"1.5"}. Otherwise the row stays whole, empty cells included, and a
    // shifted column makes the comparison fail.
    std::vector<QStringList> expectedRows(bool flattened) const
    {
        std::vector<QStringList> out;
        for (const auto& page : pageRows(report.prepared()))
            for (const QStringList& row : page) {
                QStringList cells;
                for (const QString& c : row) cells.append(normal(c));
                if (flattened) {
                    for (const QString& c : cells)
                        if (!c.isEmpty()) out.push_back({c});
                } else {
                    out.push_back(cells);
                }
            }
        return out;
    }

    // The script gets the format's short name and the file, and prints one JSON object with "rows"
    // and "pictures". Output that is not JSON gives an empty object, so the row comparison fails
    // as well. The checks are EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    QJsonObject readBack(const char* kind, const QString& file) const
    {
        QProcess reader;
        // Debian's interpreter, where scripts/setup installs the readers.
        reader.start("/usr/bin/python3", {ZANT_SOURCE_DIR "/tests/platform/report/data/leer_exportacion.py", kind, file});
        EXPECT_TRUE(reader.waitForFinished(60000));
        EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    }

    QTemporaryDir dir;
    Report report;
    MemoryDataset rows{{"Nombre", "Cantidad", "Precio"}};
};

TEST_F(ExportFormats, EachFileReadsBackWithTheTextExportsCellsAndItsPicture)
{
    const struct
    {
        ExportFormat format;
        const char* kind;
        bool flattened; // a reader that sees each text on its own
        bool picture;
    } cases[] = {
        {ExportFormat::Xlsx, "xlsx", false, true},   {ExportFormat::Xls, "xls", false, true},
        {ExportFormat::Ods, "ods", false, true},     {ExportFormat::Odt, "odt", true, true},
        {ExportFormat::Docx, "docx", true, true},    {ExportFormat::Pptx, "pptx", true, true},
        {ExportFormat::Dbf, "dbf", false, false},    {ExportFormat::Rtf, "rtf", true, true},
        {ExportFormat::ExcelXml, "excelxml", false, false}, {ExportFormat::Html, "html", false, true},
    };
    for (const auto& c : cases) {
        const QString file = dir.filePath(QStringLiteral("reporte.") + exportExtension(c.format));
        // Holds the last progress value, not the number of calls: 2 means that the final report
        // counted both pages.
        int pagesTold = 0;
        ExportOptions options = defaultExportOptions(c.format);
        exportReport(report.prepared(), c.format, file, "Ventas", [&](int done, int) { pagesTold = done; }, options);
        EXPECT_EQ(pagesTold, 2) << c.kind;
        const QJsonObject back = readBack(c.kind, file);
        std::vector<QStringList> actual;
        for (const QJsonValue& row : back.value("rows").toArray()) {
            QStringList cells;
            // The script must print its cells as JSON strings, since toString gives an empty
            // string for a JSON number. Trimming drops any padding around a cell before the
            // normalising that the expected side also gets.
            for (const QJsonValue& cell : row.toArray()) cells.append(normal(cell.toString().trimmed()));
            actual.push_back(cells);
        }
        EXPECT_EQ(actual, expectedRows(c.flattened)) << c.kind;
        if (c.picture) {
            EXPECT_GE(back.value("pictures").toInt(), 1) << c.kind;
        }
    }
    // dBase keeps the ANSI code page: "Ñ" is the byte 0xD1, and the header names LDID 87.
    QFile dbf(dir.filePath("reporte.dbf"));
    ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
    const QByteArray bytes = dbf.readAll();
    EXPECT_EQ(quint8(bytes.at(29)), 87);
    // The literal is split before "ez" because a hex escape takes every hex digit that follows it,
    // and the e would become part of \xf1.
    EXPECT_TRUE(bytes.contains("Se\xf1ora \xd1\xfa\xf1" "ez"));
}

TEST_F(ExportFormats, PageRangeLayeredHtmlAndGifPictures)
{
    const QString html5 = dir.filePath("capas.html");
    exportReport(report.prepared(), ExportFormat::Html5Layered, html5);
    QFile f5(html5);
    ASSERT_TRUE(f5.open(QIODevice::ReadOnly));
    const QByteArray layered = f5.readAll();
    EXPECT_TRUE(layered.contains("id=\"PageN1\"") && layered.contains("id=\"PageN2\""));
    EXPECT_TRUE(layered.contains("data:image/png;base64,"));

    const QString html4 = dir.filePath("capas4.html");
    // This layout writes its picture as a file of its own, so the returned list holds the page
    // file first and the PNG second. The picture takes the page file's base name, and the src is
    // relative, so the two can be moved together.
    const QStringList written = exportReport(report.prepared(), ExportFormat::Html4Layered, html4);
    ASSERT_EQ(written.size(), 2);
    EXPECT_FALSE(QImage(written[1]).isNull());
    QFile f4(html4);
    ASSERT_TRUE(f4.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f4.readAll().contains("src=\"capas4_imagen1.png\""));

    const QStringList gifs = exportReport(report.prepared(), ExportFormat::Gif, dir.filePath("pagina.gif"));
    // The first page keeps the name asked for, and page 2 gets its number before the extension.
    ASSERT_EQ(gifs, (QStringList{dir.filePath("pagina.gif"), dir.filePath("pagina_2.gif")}));
    const QImage first(gifs[0], "GIF");
    EXPECT_EQ(first.size(), pageImage(report.prepared().pages[0], 150).size());

    ExportOptions secondPage;
    secondPage.pageRange = "2";
    const QStringList one = exportReport(report.prepared(), ExportFormat::Gif, dir.filePath("solo.gif"), {}, {}, secondPage);
    EXPECT_EQ(one.size(), 1);
    // Ranges count pages from 1 and include both ends, while the result holds indexes from 0. Page
    // 2 is named twice here but comes out once.
    EXPECT_EQ(pagesInRange("1-2, 2", 2), (std::vector<int>{0, 1}));
    // In turn: below the first page, past the last of two, backwards, not a number, and a range
    // with two dashes.
    for (const char* wrong : {"0", "3", "2-1", "a", "1-2-3"})
        EXPECT_THROW(pagesInRange(wrong, 2), ReportError) << wrong;
}

TEST(HtmlText, OnlyTheAllowedTagsShapeTheText)
{
    // A tag that is not allowed is escaped rather than dropped, so its text stays visible. The
    // colour name becomes its hex form, an existing &amp; is not escaped a second time, and the
    // unclosed <i> stays unclosed.
    EXPECT_EQ(sanitizedHtml("<b>Total</b><br><font color=\"red\">-5</font> <script>x</script> &amp; <i>"),
              "<b>Total</b><br><font color=\"#ff0000\">-5</font> &lt;script&gt;x&lt;/script&gt; &amp; <i>");
    EXPECT_EQ(plainFromHtml("<b>Total</b><br>5 &lt;6&gt; <u>x</u>"), "Total\n5 <6> x");
}

} // namespace

namespace {

TEST(HtmlText, ATextsTagsShapeItInThePdfAndLeaveThePlainOutputs)
{
    Report report;
    // The tags are escaped in the attribute so that the XML parser hands them over as text;
    // html="1" then has them read as formatting.
    report.loadFromData(reportXml(
        R"(<ReportTitle height="10"><Text left="0" top="0" width="120" height="6" html="1">&lt;b&gt;Total&lt;/b&gt; a &lt;font color="red"&gt;pagar&lt;/font&gt;&lt;br&gt;hoy</Text></ReportTitle>)"));
    report.prepare();
    QTemporaryDir dir;
    exportReport(report.prepared(), ExportFormat::Pdf, dir.filePath("r.pdf"));
    QProcess pdftotext;
    pdftotext.start("pdftotext", {dir.filePath("r.pdf"), "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString pdf = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains("Total a pagar")) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("<b>") || pdf.contains("font")) << pdf.toStdString();
    const QString text = QString::fromLatin1(textExport(report.prepared()));
    // The line break becomes a space here, so the two drawn lines read as one.
    EXPECT_TRUE(text.startsWith("Total a pagar hoy")) << text.toStdString();
    EXPECT_FALSE(layeredHtmlExport(report.prepared(), {}, false).contains("&lt;b&gt;"));
}

} // namespace
