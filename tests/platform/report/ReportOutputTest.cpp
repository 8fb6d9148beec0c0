/*
 * Checks what a prepared report becomes once it leaves the engine: PDF, text, CSV, pictures, SVG,
 * HTML and captured print jobs. The fixture parses a small report, gives it two in-memory datasets
 * and prepares it before a test body runs, so the export tests share the same input and differ in
 * the writer they call. PDFs are read back with outside command line tools, and the other exports
 * are compared as bytes, text or image sizes. The SQL tests build their own SQLite file and follow
 * a query from its first opening to its cell values.
 */
#include "ReportTestSupport.h"

#include "platform/devices/Printing.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zant::report;
using zant::test::reportXml;

namespace {

// The members are built anew for each test, so the files one test writes go to a folder of its
// own. The datasets live in the fixture because the report is given their addresses.
class ReportOutput : public ::testing::Test
{
protected:
    // gtest runs this before each test body. A fatal failure here skips the body, so no test
    // writes to a folder that could not be made.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The bands cover the cases the exports must tell apart: a framed title, a row with a
        // ruled line under it, a band over an empty dataset, and a summary that mixes fixed text
        // with a formatted sum.
        report.loadFromData(reportXml(R"(
            <ReportTitle height="12"><Text left="0" top="0" width="120" height="8" size="14" bold="1" frame="all">Reporte de Ventas</Text></ReportTitle>
            <MasterData dataset="FD" height="6">
              <Text left="0" top="0" width="30" height="5">[FD."Codigo"]</Text>
              <Text left="30" top="0" width="60" height="5">[FD."Nombre"]</Text>
              <Text left="90" top="0" width="30" height="5" align="right" format="#,##0.00">[FD."Total"]</Text>
              <Line left="0" top="5.5" width="120" height="0"/>
            </MasterData>
            <MasterData dataset="Vacio" height="20"><Text left="0" top="0" width="50" height="5">[Vacio."X"]</Text></MasterData>
            <ReportSummary height="8"><Text left="60" top="2" width="60" height="5" align="right" format="#,##0.00">Total: [SUM(FD."Total")]</Text></ReportSummary>
        )"));
        // Names must match the dataset attributes and the [FD."..."] expressions in the XML. Both
        // are set before prepare(), which reads the rows.
        report.setDataset("FD", &rows);
        report.setDataset("Vacio", &empty);
        report.prepare();
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    Report report;
    // Field names come first, then the rows. The values are chosen for the writers: a comma inside
    // a name, quotes inside another, accents, and totals that add up to 1234.5 + 99 = 1333.5.
    MemoryDataset rows{{"Codigo", "Nombre", "Total"},
                       {{"750100", "Café de olla, 1 kg", 1234.5}, {"750200", "Piñata \"Estrella\"", 99.0}}};
    MemoryDataset empty{{"X"}};
};

// Reads a PDF back through the pdftotext program, which must be on the path. -layout keeps the
// words of a row on one line and the last "-" sends the text to standard output. If the program
// can't start, the result is empty and the caller's contains() checks fail.
QString pdfText(const QString& file)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

TEST_F(ReportOutput, PdfIsWrittenAndReadable)
{
    // The returned list names the files written. A PDF holds its pages in one file, so the list is
    // just the path asked for.
    const QStringList written = exportReport(report.prepared(), ExportFormat::Pdf, path("ventas.pdf"), "Ventas");
    ASSERT_EQ(written, QStringList{path("ventas.pdf")});
    const QString text = pdfText(path("ventas.pdf"));
    // The totals are expected as formatted by "#,##0.00", so this also shows that formatting was
    // done before the page was drawn.
    for (const char* expected : {"Reporte de Ventas", "750100", "Café de olla, 1 kg", "1,234.50",
                                 "Piñata \"Estrella\"", "Total: 1,333.50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

// The frame around the title must leave no mark, and neither the ruled lines nor the band over the
// empty dataset may add a line.
TEST_F(ReportOutput, TextExportDropsFramesAndEmptyLinesInCp1252)
{
    const QByteArray bytes = textExport(report.prepared());
    // Splitting at LF alone leaves the CR at the end of each line, which is why the expected texts
    // below end in \r.
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 5); // four lines and the end after the last CR LF
    EXPECT_EQ(lines[0], "Reporte de Ventas\r");
    EXPECT_TRUE(lines[1].startsWith("750100")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("Caf\xE9 de olla, 1 kg")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith("1,234.50\r"));
    // The literal is cut in two because a hex escape takes as many hex digits as follow: "\xF1ata"
    // would swallow the first a.
    EXPECT_TRUE(lines[2].contains("Pi\xF1" "ata")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].trimmed().endsWith("Total: 1,333.50"));
    EXPECT_EQ(lines[4], "");
    EXPECT_FALSE(bytes.contains("\r\n\r\n"));
    EXPECT_FALSE(bytes.contains('|'));
    // 0xC3 is the first byte of é and ñ in UTF-8. In CP1252 it would be Ã, which this report
    // doesn't contain.
    EXPECT_FALSE(bytes.contains("\xC3")); // no UTF-8
}

TEST_F(ReportOutput, CsvExportSeparatesWithCommasAndQuotesOnlyWhereNeeded)
{
    // Quoting looks at the formatted text: 1234.5 becomes 1,234.50 and needs quotes for its comma,
    // while 99.00 goes bare. Quotes inside a field are doubled. The summary starts at left 60, yet
    // no empty fields come before it, so a line holds just the texts it has.
    EXPECT_EQ(csvExport(report.prepared()).toStdString(),
              QByteArray("Reporte de Ventas\r\n"
                         "750100,\"Caf\xE9 de olla, 1 kg\",\"1,234.50\"\r\n"
                         "750200,\"Pi\xF1" "ata \"\"Estrella\"\"\",99.00\r\n"
                         "\"Total: 1,333.50\"\r\n").toStdString());
}

TEST_F(ReportOutput, PictureSvgAndHtmlExports)
{
    const QStringList jpegs = exportReport(report.prepared(), ExportFormat::Jpeg, path("v.jpg"));
    ASSERT_EQ(jpegs.size(), 1);
    const QImage page(jpegs[0]);
    // A page 210 mm wide at 150 dots per inch: 210 / 25.4 * 150 = 1240.2, rounded to 1240 pixels.
    EXPECT_EQ(page.width(), qRound(210 / 25.4 * 150));
    // BMP and TIFF must give the same pixel size as the JPEG. An unreadable file would load as a
    // null image of size 0 x 0 and fail here.
    EXPECT_EQ(QImage(exportReport(report.prepared(), ExportFormat::Bmp, path("v.bmp"))[0]).size(), page.size());
    EXPECT_EQ(QImage(exportReport(report.prepared(), ExportFormat::Tiff, path("v.tif"))[0]).size(), page.size());

    exportReport(report.prepared(), ExportFormat::Svg, path("v.svg"));
    QFile svg(path("v.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray svgText = svg.readAll();
    EXPECT_TRUE(svgText.contains("<svg"));
    // The title must be found as plain characters, so text drawn as outlines would not pass.
    EXPECT_TRUE(svgText.contains("Reporte de Ventas"));

    const QByteArray html = layeredHtmlExport(report.prepared(), "Ventas", false);
    EXPECT_TRUE(html.contains("<title>Ventas</title>"));
    // HTML is written in UTF-8, so ñ takes two bytes here, unlike the single byte of the text and
    // CSV exports. The quotes from the data must come out escaped.
    EXPECT_TRUE(html.contains("Pi\xC3\xB1" "ata &quot;Estrella&quot;"));
}

// Builds three pages by hand, without the engine, so the count of pages is fixed and only the
// writers are exercised.
TEST(ReportExportProgress, EveryFormatReportsEachPageOnceInOrder)
{
    QTemporaryDir dir;
    PreparedReport pages;
    for (int i = 1; i <= 3; ++i) {
        PreparedPage page;
        page.size = QSizeF(80, 100);
        DisplayItem text;
        text.rect = QRectF(5, 5, 50, 5);
        text.text = QStringLiteral("Página %1").arg(i);
        text.style = std::make_shared<TextStyle>();
        page.items.push_back(text);
        pages.pages.push_back(std::move(page));
    }
    // Pairs of pages done and total pages, counted from 1. Comparing the whole list catches a
    // missing call, a repeated one and a wrong order alike.
    const std::vector<std::pair<int, int>> everyPage{{1, 3}, {2, 3}, {3, 3}};
    for (const ExportFormat format : {ExportFormat::Pdf, ExportFormat::Jpeg, ExportFormat::Bmp,
                                      ExportFormat::Tiff, ExportFormat::Svg, ExportFormat::Html,
                                      ExportFormat::Text, ExportFormat::Csv}) {
        const QString extension = exportExtension(format);
        std::vector<std::pair<int, int>> heard;
        // Writes into the list declared anew for each format, so calls from one format can't be
        // counted for the next.
        const auto listen = [&](int done, int total) { heard.emplace_back(done, total); };
        exportReport(pages, format, dir.filePath("paginas." + extension), {}, listen);
        EXPECT_EQ(heard, everyPage) << extension.toStdString();
    }
}

// With a capture folder set, a print job is kept as a PDF together with its settings, so the test
// needs no printer.
TEST_F(ReportOutput, PrintJobsAreCapturedAsPdfWithPrinterAndCopies)
{
    // The list of captured jobs is not part of the fixture. It is emptied first so that the count
    // below holds only this test's jobs.
    zant::devices::clearCapturedJobs();
    zant::devices::setPrintCaptureFolder(dir.path());
    printReport(report.prepared(), {"EPSON TM-T20", 2, "NotaMini"});
    printReport(report.prepared(), {"EPSON TM-T20", 0, "NotaMini"}); // no copies: nothing
    // Ends the capture before the checks, so a failed ASSERT below can't leave the setting
    // pointing at a folder that goes away with the fixture.
    zant::devices::setPrintCaptureFolder({});

    const auto jobs = zant::devices::capturedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].job.printerName, "EPSON TM-T20");
    // Two copies are one job that carries the number 2, not two jobs.
    EXPECT_EQ(jobs[0].job.copies, 2);
    EXPECT_EQ(jobs[0].pageCount, 1);
    EXPECT_TRUE(pdfText(jobs[0].pdfPath).contains("Reporte de Ventas"));
}

TEST_F(ReportOutput, EightyMillimetreTicketPdfKeepsItsWidth)
{
    Report ticket;
    // The second argument replaces the default 210 x 297 page with a narrow ticket and small side
    // margins.
    ticket.loadFromData(reportXml(R"(<ReportTitle height="10"><Text left="0" top="0" width="70" height="5">Gracias por su compra</Text></ReportTitle>)",
                                  "width=\"80\" height=\"120\" marginLeft=\"2\" marginRight=\"2\""));
    ticket.prepare();
    exportReport(ticket.prepared(), ExportFormat::Pdf, path("ticket.pdf"));
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path("ticket.pdf")});
    pdfinfo.waitForFinished(30000);
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    // 80 / 25.4 * 72 = 226.8 and 120 / 25.4 * 72 = 340.2, which are 227 and 340 in whole points.
    EXPECT_TRUE(info.contains(QStringLiteral("227 x 340 pts"))) // 80 x 120 mm
        << info.toStdString();
}

TEST(ReportSqlDataset, NamedQueryRunsWithBoundParametersOnFirstUse)
{
    QTemporaryDir dir;
    {
        // The inner block ends the life of the connection, the query and the dataset before
        // removeDatabase() is called below. Qt requires that no copy of the connection is in use
        // by then.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "report_sql_test");
        db.setDatabaseName(dir.filePath("t.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("create table ventas (fecha text, total real)"));
        ASSERT_TRUE(q.exec("insert into ventas values ('2024-01-05 10:00:00', 10), "
                           "('2024-01-06 10:00:00', 20), ('2024-02-01 09:00:00', 40)"));
        // The dataset finds its connection by name. The dates are stored as text in year-first
        // order, so between compares them correctly as strings: both January rows fall inside and
        // the February row stays out.
        SqlDataset ventas("report_sql_test",
                          "select fecha, total from ventas where fecha between :fecha1 and :fecha2",
                          {{"fecha1", "2024-01-01 00:00:00"}, {"fecha2", "2024-01-31 23:59:59"}});
        Report report;
        report.loadFromData(reportXml(R"(
            <MasterData dataset="FDVentas" height="5"><Text left="0" top="0" width="50" height="5" format="dd/mmm/yyyy">[FDVentas."fecha"]</Text></MasterData>
            <ReportSummary height="5"><Text left="0" top="0" width="50" height="5" format="0.00">[SUM(FDVentas."total")]</Text></ReportSummary>)"));
        report.setDataset("FDVentas", &ventas);
        // Registering the dataset must not run the query; prepare() is what opens it.
        EXPECT_FALSE(ventas.isOpen());
        report.prepare();
        // The sum is 10 + 20 = 30.00, since the February 40 was filtered out by the bound
        // parameters.
        EXPECT_EQ(zant::test::allTexts(report.prepared()),
                  (QStringList{"05/ene/2024", "06/ene/2024", "30.00"}));
    }
    QSqlDatabase::removeDatabase("report_sql_test");
}

// Rows are kept in blocks of cells: every row reads back its own values across the blocks'
// edges, an empty value stays empty, and what lies outside the result reads as nothing.
TEST(ReportSqlDataset, RowsReadBackAcrossTheirBlocks)
{
    QTemporaryDir dir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "report_sql_blocks");
        db.setDatabaseName(dir.filePath("t.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("create table lineas (id integer, nombre text, total real)"));
        // Makes 2500 rows with ids 0 to 2499, where the id equals the row's position. Every
        // seventh total is null, the others are half the id.
        ASSERT_TRUE(q.exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 2499) "
                           "insert into lineas select i, 'L' || i, case when i % 7 = 0 then null else i * 0.5 end from n"));
        SqlDataset lineas("report_sql_blocks", "select id, nombre, total from lineas order by id");
        for (int vuelta = 0; vuelta < 2; ++vuelta) { // opened again after a close, as a second run does
            lineas.open();
            ASSERT_EQ(lineas.rowCount(), 2500);
            // The first and last rows and those on both sides of 1024 and 2048. Rows 0 and 2499
            // divide by 7, so they take the null branch below; the others check a number.
            for (const int row : {0, 1, 1023, 1024, 1025, 2047, 2048, 2499}) {
                EXPECT_EQ(lineas.value(row, 0).toInt(), row);
                EXPECT_EQ(lineas.value(row, 1).toString(), QStringLiteral("L%1").arg(row));
                if (row % 7 == 0) EXPECT_FALSE(lineas.value(row, 2).isValid()) << row;
                else EXPECT_DOUBLE_EQ(lineas.value(row, 2).toDouble(), row * 0.5);
            }
            // One step outside on each side: rows run from 0 to 2499 and fields from 0 to 2.
            for (const auto& [row, field] : {std::pair{-1, 0}, {2500, 0}, {0, -1}, {0, 3}})
                EXPECT_FALSE(lineas.value(row, field).isValid()) << row << "," << field;
            lineas.close();
            EXPECT_EQ(lineas.rowCount(), 0);
            EXPECT_FALSE(lineas.value(0, 0).isValid());
        }
    }
    QSqlDatabase::removeDatabase("report_sql_blocks");
}
