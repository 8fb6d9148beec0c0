// A 5,000-row tabular report (grouped, with totals) prepared into pages and written as PDF by our
// engine, against the same table laid out and printed to PDF with QTextDocument. Reports the time
// per page of each and their ratio. Then 50 of its pages exported to Excel 2007 and Word 2007,
// each against the PDF export of the same pages.

#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/text/Delphi.h"

#include "Humo.h"
#include "Proporcion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

// Families take 250 rows each, so 5000 rows make 20 groups and 100 rows make a single one.
const int Rows = Medida(5000, 100);

// The report is a Letter page in millimetres, the paper TextDocumentPdf also uses. The name
// FDVentas must match the one given to setDataset, and the quoted fields must match the columns of
// salesRows. The group breaks when Familia changes, so the rows have to arrive sorted by it.
const QByteArray groupedTemplate = R"(<ZantReport version="1"><Page width="215.9" height="279.4">
  <PageHeader height="8"><Text left="0" top="0" width="195" height="6" size="12" bold="1">Ventas por familia</Text></PageHeader>
  <MasterData dataset="FDVentas" height="5" name="Renglones">
    <Group condition='FDVentas."Familia"'>
      <GroupHeader height="6"><Text left="0" top="0" width="120" height="5" bold="1">[FDVentas."Familia"]</Text></GroupHeader>
      <GroupFooter height="6"><Text left="100" top="0" width="95" height="5" align="right" format="#,##0.00">Total familia: [SUM(FDVentas."Total")]</Text></GroupFooter>
    </Group>
    <Text left="0" top="0" width="30" height="5">[FDVentas."Codigo"]</Text>
    <Text left="30" top="0" width="90" height="5">[FDVentas."Producto"]</Text>
    <Text left="120" top="0" width="25" height="5" align="right" format="0.00">[FDVentas."Cantidad"]</Text>
    <Text left="145" top="0" width="50" height="5" align="right" format="#,##0.00">[FDVentas."Total"]</Text>
  </MasterData>
  <ReportSummary height="8"><Text left="100" top="1" width="95" height="5" align="right" bold="1" format="#,##0.00">Total: [SUM(FDVentas."Total")]</Text></ReportSummary>
  <PageFooter height="6"><Text left="0" top="0" width="195" height="5" align="center">[Page#] De [TotalPages#]</Text></PageFooter>
</Page></ZantReport>)";

// Builds the rows on the first call and keeps them for the whole program. The engine and the
// QTextDocument table read this same object, so both print identical data.
zant::report::MemoryDataset& salesRows()
{
    static zant::report::MemoryDataset rows = [] {
        zant::report::MemoryDataset d({"Familia", "Codigo", "Producto", "Cantidad", "Total"});
        // Dividing by 250 keeps the families in order, and the remainders vary the figures without
        // random numbers. Row 250 gets "Familia 01", code 7501000250, quantity 250 % 7 + 1 = 6 and
        // total 56 * 13.25 = 742.
        for (int i = 0; i < Rows; ++i)
            d.addRow({QStringLiteral("Familia %1").arg(i / 250, 2, 10, QLatin1Char('0')),
                      QStringLiteral("75010%1").arg(i, 5, 10, QLatin1Char('0')),
                      QStringLiteral("Producto de prueba número %1").arg(i), double(i % 7 + 1),
                      (i % 97) * 13.25});
        return d;
    }();
    return rows;
}

// Builds by hand what the template describes: a heading per family, its rows, its total and the
// grand total. Columns are read by position, 0 to 4 in the order of salesRows, so reordering them
// there changes this table too.
QString textDocumentHtml()
{
    zant::report::MemoryDataset& rows = salesRows();
    QString html = QStringLiteral("<h3>Ventas por familia</h3><table width=\"100%\" cellspacing=\"0\">");
    QString family;
    double familyTotal = 0, total = 0;
    // Captures by reference and so prints the total as it stands when called. It must run before
    // familyTotal goes back to 0 for the next family.
    const auto closeFamily = [&] {
        html += QStringLiteral("<tr><td colspan=\"4\" align=\"right\">Total familia: %1</td></tr>")
                    .arg(zant::text::FormatFloat(QStringLiteral("#,##0.00"), familyTotal));
    };
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString f = rows.value(r, 0).toString();
        if (f != family) {
            // The first row also counts as a change of family, but `family` is still empty then
            // and there is no total to close.
            if (!family.isEmpty()) closeFamily();
            family = f;
            familyTotal = 0;
            html += QStringLiteral("<tr><td colspan=\"4\"><b>%1</b></td></tr>").arg(f);
        }
        const double amount = rows.value(r, 4).toDouble();
        familyTotal += amount;
        total += amount;
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td align=\"right\">%3</td><td align=\"right\">%4</td></tr>")
                    .arg(rows.value(r, 1).toString(), rows.value(r, 2).toString(),
                         zant::text::FormatFloat(QStringLiteral("0.00"), rows.value(r, 3).toDouble()),
                         zant::text::FormatFloat(QStringLiteral("#,##0.00"), amount));
    }
    // No change of family follows the last row, so its total has to be written after the loop.
    closeFamily();
    html += QStringLiteral("<tr><td colspan=\"4\" align=\"right\"><b>Total: %1</b></td></tr></table>")
                .arg(zant::text::FormatFloat(QStringLiteral("#,##0.00"), total));
    return html;
}

// print() lays out a copy of the document, so the pages are counted in the file it wrote.
int pdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray pdf = file.readAll();
    // "/Type /Page" is also the beginning of "/Type /Pages", the nodes of the page tree, so those
    // are taken away: 101 matches with 1 tree node leave 100 pages. It relies on the writer
    // leaving these objects uncompressed and spaced this way.
    return int(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
}

// Filled by the benchmark functions and read by main at the end. A figure still at 0 means its
// benchmark didn't run, for instance because a filter excluded it.
struct Figures
{
    double engineMsPerPage = 0;
    double textDocumentMsPerPage = 0;
};

Figures figures;

void EnginePrepareAndPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    int pages = 0;
    QElapsedTimer clock;
    qint64 elapsed = 0;
    for (auto _ : state) {
        // The clock covers the whole path: loading the template, laying out the pages and writing
        // the PDF. The report is created anew in each iteration so that no earlier preparation is
        // reused.
        clock.start();
        zant::report::Report report;
        report.loadFromData(groupedTemplate);
        report.setDataset("FDVentas", &salesRows());
        report.prepare();
        zant::report::exportReport(report.prepared(), zant::report::ExportFormat::Pdf,
                                   dir.filePath("engine.pdf"));
        elapsed += clock.nsecsElapsed();
        pages = report.prepared().pageCount();
    }
    state.counters["pages"] = pages;
    // Nanoseconds become milliseconds, then a mean per iteration and per page: 600,000,000 ns in 3
    // iterations of 100 pages give 600 / 3 / 100 = 2 ms.
    figures.engineMsPerPage = elapsed / 1e6 / double(state.iterations()) / pages;
    state.counters["ms_per_page"] = figures.engineMsPerPage;
}

void TextDocumentPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    int pages = 0;
    QElapsedTimer clock;
    qint64 elapsed = 0;
    for (auto _ : state) {
        clock.start();
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        // Composing the HTML is timed as well, since formatting the values and adding the totals
        // is work the engine also does within its own time.
        document.setHtml(textDocumentHtml());
        QPdfWriter writer(dir.filePath("textdocument.pdf"));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setResolution(600);
        document.print(&writer);
        elapsed += clock.nsecsElapsed();
    }
    // Counted after the loop, when the last writer has been destroyed and its file is complete.
    // Each iteration overwrites the same file, so this is the page count of one run.
    pages = pdfPageCount(dir.filePath("textdocument.pdf"));
    state.counters["pages"] = pages;
    figures.textDocumentMsPerPage = elapsed / 1e6 / double(state.iterations()) / pages;
    state.counters["ms_per_page"] = figures.textDocumentMsPerPage;
}

// The first 50 pages of the report, prepared once.
const zant::report::PreparedReport& fiftyPages()
{
    static const zant::report::PreparedReport pages = [] {
        zant::report::Report report;
        report.loadFromData(groupedTemplate);
        report.setDataset("FDVentas", &salesRows());
        report.prepare();
        // A copy, because `report` ends with this lambda while the pages stay for the rest of the
        // program.
        zant::report::PreparedReport prepared = report.prepared();
        // Only ever shortens. A report with fewer than 50 pages, as with the small row count, is
        // kept whole instead of being padded with empty pages.
        if (prepared.pages.size() > 50) prepared.pages.resize(50);
        return prepared;
    }();
    return pages;
}

// Milliseconds of one whole export by format, left here by ExportFiftyPages for the ratios main
// prints.
std::map<zant::report::ExportFormat, double> exportMs;

void ExportFiftyPages(benchmark::State& state, zant::report::ExportFormat format)
{
    QTemporaryDir dir;
    // Asked for before the loop, so the preparation on the first call is not charged to whichever
    // format runs first.
    const zant::report::PreparedReport& pages = fiftyPages();
    const QString file = dir.filePath(QStringLiteral("cincuenta.") + zant::report::exportExtension(format));
    QElapsedTimer clock;
    qint64 elapsed = 0;
    for (auto _ : state) {
        clock.start();
        // Each format receives the same pages and its own default options, so the times differ
        // only by the exporter's work.
        zant::report::exportReport(pages, format, file, QStringLiteral("Ventas"), {}, zant::report::defaultExportOptions(format));
        elapsed += clock.nsecsElapsed();
    }
    state.counters["pages"] = pages.pageCount();
    exportMs[format] = elapsed / 1e6 / double(state.iterations());
}

// The number of iterations is fixed, so the library doesn't repeat these long cases until it
// reaches its minimum time. Registration happens before main, during static initialisation.
BENCHMARK(EnginePrepareAndPdf)->Unit(benchmark::kMillisecond)->Iterations(Medida(3, 1));
BENCHMARK_CAPTURE(ExportFiftyPages, pdf, zant::report::ExportFormat::Pdf)->Unit(benchmark::kMillisecond)->Iterations(Medida(3, 1));
BENCHMARK_CAPTURE(ExportFiftyPages, xlsx, zant::report::ExportFormat::Xlsx)->Unit(benchmark::kMillisecond)->Iterations(Medida(3, 1));
BENCHMARK_CAPTURE(ExportFiftyPages, docx, zant::report::ExportFormat::Docx)->Unit(benchmark::kMillisecond)->Iterations(Medida(3, 1));
BENCHMARK(TextDocumentPdf)->Unit(benchmark::kMillisecond)->Iterations(Medida(3, 1));

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which chooses its platform plugin when constructed. With
    // "offscreen" the benchmark runs on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The ratio is QTextDocument over the engine, so a larger number favours the engine: 6 ms
    // against 2 ms per page prints 3.0x.
    if (figures.engineMsPerPage > 0 && figures.textDocumentMsPerPage > 0)
        std::printf("engine %.3f ms/page, QTextDocument %.3f ms/page, ratio %.1fx\n",
                    figures.engineMsPerPage, figures.textDocumentMsPerPage,
                    figures.textDocumentMsPerPage / figures.engineMsPerPage);
    using zant::report::ExportFormat;
    // The PDF time is the divisor of both ratios. Indexing the map adds a 0 for a format that has
    // no figure, so this test also covers a run where the PDF case was filtered out.
    if (exportMs[ExportFormat::Pdf] > 0) {
        ImprimirProporcion("exportación xlsx / pdf (50 páginas)", exportMs[ExportFormat::Xlsx] / exportMs[ExportFormat::Pdf], 3);
        ImprimirProporcion("exportación docx / pdf (50 páginas)", exportMs[ExportFormat::Docx] / exportMs[ExportFormat::Pdf], 3);
    }
    return 0;
}
