/*
 * Exports a prepared sales report to many formats and checks the files by reading them back with
 * other programs. The fixture fills six datasets, prepares the report once for each test, writes a
 * file into a temporary folder and has a Python script turn it into JSON with rows, pictures and
 * anchors. The tests then look for values by the headings above them, measure the colours of the
 * chart pictures, count pages through LibreOffice, and check file modes and the GIF background.
 * The last test leaves the fixture aside and prepares one small report per case, to see which
 * texts keep a number and its pattern for the exporters.
 */
#include "ReportTestSupport.h"

#include "platform/report/Report.h"
#include "platform/report/ReportChart.h"
#include "platform/report/ReportOutput.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

using namespace zant::report;
using zant::test::reportXml;

namespace {

// The shipped sales report over a small shop: three pages, its tables and four charts.
class ExportFidelity : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on a
        // loaded report of three pages.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(report.loadFromFile(ZANT_SOURCE_DIR "/templates/Ventas.fr3"));
        for (const auto& [day, customers, sale] : days)
            ventasDia.addRow({QStringLiteral("%1").arg(day, 2, 10, QChar(u'0')), QStringLiteral("12"), QStringLiteral("2026"),
                              customers, sale});
        // The codes are given as strings; as a number, 0015 would lose its zeros.
        top20.addRow({QStringLiteral("0015"), QStringLiteral("Refresco de cola 600 ml"), 31.0});
        top20.addRow({QStringLiteral("7501000000017"), QStringLiteral("Pan blanco"), 12.5});
        promedio.addRow({62.75});
        familias.addRow({QStringLiteral("Abarrotes"), 2100.0});
        familias.addRow({QStringLiteral("Bebidas"), 1200.0});
        familias.addRow({QStringLiteral("Panadería"), 700.0});
        for (auto* medios : {&clientesPorMedio, &ventasPorMedio}) {
            medios->addRow({QStringLiteral("Volante"), 12.0});
            medios->addRow({QStringLiteral("Radio"), 7.0});
        }
        report.setDataset("FDVVentasDia", &ventasDia);
        report.setDataset("FDTop20", &top20);
        report.setDataset("FDPromedioCliente", &promedio);
        report.setDataset("FDVentas", &familias);
        report.setDataset("FDMercadotecnia", &clientesPorMedio);
        report.setDataset("FDMercadotecniaxcantidad", &ventasPorMedio);
        // The datasets have to be filled and attached before this call, since the exports work
        // from the pages it prepares.
        report.prepare();
        ASSERT_EQ(report.prepared().pageCount(), 3);
    }

    // The name depends on the format alone, so a second call with the same format replaces the
    // first file; the test of file modes relies on that.
    QString exported(ExportFormat format) const
    {
        const QString file = dir.filePath(QStringLiteral("ventas.") + exportExtension(format));
        exportReport(report.prepared(), format, file, "Ventas", {}, defaultExportOptions(format));
        return file;
    }

    // The kind tells the script how to read the file and also names the folder for the pictures it
    // extracts, so those of one format cannot pass for another's. A failed run is recorded without
    // stopping: output that is not JSON becomes an empty object, and the callers find no rows or
    // pictures in it.
    QJsonObject readBack(const char* kind, const QString& file) const
    {
        const QString pictures = dir.filePath(QStringLiteral("imagenes_") + QLatin1String(kind));
        QDir().mkpath(pictures);
        QProcess reader;
        // Debian's interpreter, where scripts/setup installs the readers.
        reader.start("/usr/bin/python3", {ZANT_SOURCE_DIR "/tests/platform/report/data/leer_celdas.py", kind, file, pictures});
        EXPECT_TRUE(reader.waitForFinished(60000));
        EXPECT_EQ(reader.exitCode(), 0) << kind << ": " << reader.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    }

    struct Day
    {
        int day;
        int customers;
        double sale;
    };
    // The sales add up to 1250.5 + 980.25 + 1769.25 = 4000 exactly, with no rounding in binary,
    // which is the total the table test expects.
    const std::vector<Day> days{{1, 4, 1250.5}, {2, 7, 980.25}, {3, 3, 1769.25}};

    QTemporaryDir dir;
    Report report;
    MemoryDataset ventasDia{{"dia", "mes", "ano", "numeroclientes", "venta"}};
    MemoryDataset top20{{"codigo", "producto", "total"}};
    MemoryDataset promedio{{"promedio"}};
    MemoryDataset familias{{"nombre", "total"}};
    MemoryDataset clientesPorMedio{{"mercadotecnia", "totalventas"}};
    MemoryDataset ventasPorMedio{{"mercadotecnia", "totalventas"}};
};

// The rows a reader gave, each cell null, {"t": "n"|"s", "v": ...}.
using Rows = QJsonArray;

// Gives the cell's value as text whatever its type: the number 31.0 reads "31" and 980.25 reads
// "980.25". An empty cell gives an empty string, and so does a row or column out of range,
// including the -1 of a failed find, because QJsonArray::at returns an undefined value there.
QString textAt(const Rows& rows, int row, int column)
{
    const QJsonValue cell = rows.at(row).toArray().at(column);
    if (!cell.isObject()) return {};
    const QJsonValue v = cell.toObject().value("v");
    return v.isString() ? v.toString() : QString::number(v.toDouble(), 'g', 15);
}

bool isNumberAt(const Rows& rows, int row, int column)
{
    return rows.at(row).toArray().at(column).toObject().value("t") == QLatin1String("n");
}

// The first row holding `text`, and its column; -1, -1 when none does.
std::pair<int, int> find(const Rows& rows, const QString& text, int from = 0)
{
    // Goes row by row and left to right, and matches the whole text of a cell. Passing the row of
    // a heading as the start skips equal texts in earlier tables.
    for (int r = from; r < rows.size(); ++r) {
        const QJsonArray row = rows.at(r).toArray();
        for (int c = 0; c < row.size(); ++c)
            if (textAt(rows, r, c) == text) return {r, c};
    }
    return {-1, -1};
}

TEST_F(ExportFidelity, TableFormatsPutEachValueUnderItsHeadingAndWriteAmountsAsNumbers)
{
    const struct
    {
        ExportFormat format;
        const char* kind;
        bool typed; // the format has number cells
    } cases[] = {
        {ExportFormat::Xlsx, "xlsx", true},        {ExportFormat::Xls, "xls", true},    {ExportFormat::Ods, "ods", true},
        {ExportFormat::ExcelXml, "excelxml", true}, {ExportFormat::Html, "html", false}, {ExportFormat::Dbf, "dbf", false},
    };
    for (const auto& c : cases) {
        const Rows rows = readBack(c.kind, exported(c.format)).value("rows").toArray();
        const auto [header, fecha] = find(rows, "Fecha");
        ASSERT_GE(header, 0) << c.kind;
        // The search starts at the row of "Fecha", and the assertions below require the other two
        // headings on that same row; the column numbers found here are used for the rest of the
        // table.
        const int clientes = find(rows, "Clientes", header).second;
        const int ventas = find(rows, "Ventas", header).second;
        ASSERT_EQ(find(rows, "Clientes", header).first, header) << c.kind;
        ASSERT_EQ(find(rows, "Ventas", header).first, header) << c.kind;
        EXPECT_LT(fecha, clientes) << c.kind;
        EXPECT_LT(clientes, ventas) << c.kind;

        double sum = 0;
        int row = header + 1;
        // The days must come in order, but empty rows between them are allowed, since formats may
        // space the lines differently. The bound on the row keeps a missing day from running past
        // the end.
        for (const Day& day : days) {
            while (row < rows.size() && textAt(rows, row, fecha).isEmpty()) ++row; // empty lines
            ASSERT_LT(row, rows.size()) << c.kind;
            EXPECT_EQ(textAt(rows, row, fecha), QStringLiteral("%1/12/2026").arg(day.day, 2, 10, QChar(u'0'))) << c.kind;
            EXPECT_EQ(textAt(rows, row, clientes), QString::number(day.customers)) << c.kind;
            if (c.typed) {
                EXPECT_TRUE(isNumberAt(rows, row, ventas)) << c.kind << " row " << row;
                // Both sides are printed with 15 significant digits, so the comparison is of the
                // stored amount and not of its display format.
                EXPECT_EQ(textAt(rows, row, ventas), QString::number(day.sale, 'g', 15)) << c.kind;
                sum += textAt(rows, row, ventas).toDouble();
            } else {
                // Formats without number cells carry the text as printed, currency sign included.
                EXPECT_TRUE(textAt(rows, row, ventas).startsWith(u'$')) << c.kind << ": " << textAt(rows, row, ventas).toStdString();
            }
            ++row;
        }
        // The summary under the same headings: its label under "Clientes", its amount under "Ventas".
        const auto [total, totalColumn] = find(rows, "Total:", header);
        ASSERT_GE(total, 0) << c.kind;
        EXPECT_EQ(totalColumn, clientes) << c.kind;
        if (c.typed) {
            EXPECT_TRUE(isNumberAt(rows, total, ventas)) << c.kind;
            // The report's own total is compared with 4000, and so is the sum of the cells read
            // above: an amount lost from the rows shows even when the total is right.
            EXPECT_DOUBLE_EQ(textAt(rows, total, ventas).toDouble(), 4000.0) << c.kind;
            EXPECT_DOUBLE_EQ(sum, 4000.0) << c.kind;
        } else {
            EXPECT_EQ(textAt(rows, total, ventas), "$4,000.00") << c.kind;
        }
        EXPECT_EQ(find(rows, "Promedio de Ventas:", header).second, clientes) << c.kind;

        // Codes stay texts, in their own column; the quantities under "Cantidad".
        const auto [codes, codigo] = find(rows, "Código");
        ASSERT_GE(codes, 0) << c.kind;
        const int cantidad = find(rows, "Cantidad", codes).second;
        // Finding "0015" already proves that its zeros survived, because a number cell would read
        // "15".
        EXPECT_EQ(find(rows, "0015").second, codigo) << c.kind;
        const int first = find(rows, "0015").first;
        EXPECT_FALSE(isNumberAt(rows, first, codigo)) << c.kind;
        // Here the text alone proves less: a number cell would read the same 13 digits, so this
        // line checks just the column.
        EXPECT_EQ(find(rows, "7501000000017").second, codigo) << c.kind;
        EXPECT_EQ(find(rows, "Refresco de cola 600 ml").first, first) << c.kind;
        EXPECT_EQ(textAt(rows, first, cantidad), "31") << c.kind;
        if (c.typed) {
            EXPECT_TRUE(isNumberAt(rows, first, cantidad)) << c.kind;
        }
    }
}

// The share of a picture's pixels of exactly one colour.
double shareOf(const QImage& image, const QColor& color)
{
    // In this format a pixel is one 32-bit value, so lines can be read as QRgb; the mask drops the
    // alpha byte before comparing. The match is exact, so the blended pixels at smoothed edges
    // count for no colour.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) count += (line[x] & 0xffffff) == (color.rgb() & 0xffffff);
    }
    // A picture that failed to load has no pixels; dividing by at least 1 makes its share 0, which
    // fails the callers' minimums without a division by zero.
    return double(count) / double(std::max<qint64>(1, qint64(rgb.width()) * rgb.height()));
}

TEST_F(ExportFidelity, EachChartIsOnePictureOfTheChartAtItsSize)
{
    const struct
    {
        ExportFormat format;
        const char* kind;
    } cases[] = {
        {ExportFormat::Docx, "docx"}, {ExportFormat::Odt, "odt"}, {ExportFormat::Pptx, "pptx"}, {ExportFormat::Rtf, "rtf"},
        {ExportFormat::Xlsx, "xlsx"}, {ExportFormat::Ods, "ods"}, {ExportFormat::Xls, "xls"},   {ExportFormat::Html, "html"},
    };
    for (const auto& c : cases) {
        const QJsonObject back = readBack(c.kind, exported(c.format));
        const QJsonArray pictures = back.value("pictures").toArray();
        // The sales by day, the families' pie and the two marketing charts; nothing else is a picture.
        ASSERT_EQ(pictures.size(), 4) << c.kind;
        const QImage bars(pictures.at(0).toString());
        ASSERT_FALSE(bars.isNull()) << c.kind;
        // The chart measures 195.9 by 68 mm on the page, a ratio of about 2.88. The ratio is
        // compared because the pixel size depends on the resolution of each format.
        EXPECT_NEAR(double(bars.width()) / bars.height(), 195.9 / 68, 0.05) << c.kind;
        // The bars: the series' colour over a good part of the plot, on white.
        EXPECT_GT(shareOf(bars, reportChartColor(0)), 0.05) << c.kind;
        EXPECT_GT(shareOf(bars, Qt::white), 0.3) << c.kind;
        const QImage pie(pictures.at(1).toString());
        // Three slices for the three families of the fixture. An unreadable picture needs no check
        // of its own, since its shares are 0.
        for (int slice = 0; slice < 3; ++slice) EXPECT_GT(shareOf(pie, reportChartColor(slice)), 0.01) << c.kind << " slice " << slice;
    }
    // In Excel 2007 at its size on the page, anchored at the cell where the page has it.
    const QJsonArray anchors = readBack("xlsx", exported(ExportFormat::Xlsx)).value("anchors").toArray();
    ASSERT_EQ(anchors.size(), 4);
    const QJsonObject chart = anchors.at(0).toObject();
    // Drawing sizes in the file are in EMU, 36000 to the millimetre: 195.9 mm is 7052400 wide and
    // 68 mm is 2448000 high, with 2 % allowed for rounding.
    EXPECT_NEAR(chart.value("cx").toDouble() / (195.9 * 36000), 1.0, 0.02);
    EXPECT_NEAR(chart.value("cy").toDouble() / (68 * 36000), 1.0, 0.02);
    // Anchor columns and rows count from zero, so row 1 is the second row of the sheet.
    EXPECT_EQ(chart.value("col").toInt(), 0);
    EXPECT_EQ(chart.value("row").toInt(), 1); // under the title
}

TEST_F(ExportFidelity, FlowingFormatsKeepThePagesOfTheReport)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) GTEST_SKIP() << "soffice is not installed: the page count in LibreOffice is not checked";
    for (ExportFormat format : {ExportFormat::Rtf, ExportFormat::Docx, ExportFormat::Odt}) {
        const QString file = exported(format);
        QProcess convert;
        // LibreOffice names its output after the input, so the three formats all end up as
        // pdf/ventas.pdf.
        convert.start(soffice, {"--headless", "--convert-to", "pdf", "--outdir", dir.filePath("pdf"), file});
        ASSERT_TRUE(convert.waitForFinished(180000));
        QProcess info;
        info.start("pdfinfo", {dir.filePath("pdf/ventas.pdf")});
        ASSERT_TRUE(info.waitForFinished(60000));
        // The line break in the pattern ends the number, so 30 pages do not pass for 3.
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+3\\n")))
            << exportExtension(format).toStdString();
        // Without this, a conversion that wrote nothing would be judged by the PDF of the previous
        // format.
        QFile::remove(dir.filePath("pdf/ventas.pdf"));
    }
}

TEST_F(ExportFidelity, ExportedFilesTakeTheUmaskAndAReplacedFileKeepsItsMode)
{
    const ExportFormat formats[] = {ExportFormat::Xlsx, ExportFormat::Docx, ExportFormat::Pptx, ExportFormat::Ods,
                                    ExportFormat::Odt,  ExportFormat::Gif,  ExportFormat::Pdf,  ExportFormat::Dbf};
    const auto modeOf = [](const QString& file) {
        // The structure starts zeroed, so a file that is missing reads as mode 0 and fails the
        // comparison.
        struct stat s {};
        ::stat(QFile::encodeName(file).constData(), &s);
        return int(s.st_mode & 0777);
    };
    // The umask belongs to the whole process, so the old one is kept and put back at the end. The
    // checks in between are EXPECT and not ASSERT, because a return halfway would leave later
    // tests with the changed mask.
    const mode_t saved = ::umask(022);
    for (ExportFormat format : formats) {
        const QString file = exported(format);
        // A new file asks for 0666, and the mask 022 leaves 0644.
        EXPECT_EQ(modeOf(file), 0644) << exportExtension(format).toStdString();
        ::umask(077);
        ::chmod(QFile::encodeName(file).constData(), 0640);
        // The mask is now 077 and the file 0640, so the three outcomes can be told apart: 0640
        // means the mode was kept, 0600 that the file was made anew, 0644 that the earlier mode
        // came back.
        exported(format);
        EXPECT_EQ(modeOf(file), 0640) << exportExtension(format).toStdString() << " replaced";
        // With the file gone there is no mode to keep, and the mask 077 applies again: 0666
        // becomes 0600.
        QFile::remove(file);
        exported(format);
        EXPECT_EQ(modeOf(file), 0600) << exportExtension(format).toStdString() << " under 077";
        ::umask(022);
    }
    ::umask(saved);
}

TEST_F(ExportFidelity, GifPagesAreWhite)
{
    const QImage page(exported(ExportFormat::Gif));
    ASSERT_FALSE(page.isNull());
    // Two pixels in from opposite corners, where the page has no drawing, so what shows is the
    // background.
    EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(page.width() - 3, page.height() - 3), QColor(Qt::white));
}

TEST(ShownNumbers, ATextIsANumberWhenItsOneExpressionFormatsANumber)
{
    // The number is expected when the text is one expression that yields or formats a number;
    // words around it or inside the pattern turn it into plain text. Delphi-style formats are
    // translated to a spreadsheet pattern: "%2.4n" becomes "#,##0.0000", with four decimals, and
    // "m" adds the currency sign.
    const struct
    {
        const char* text;
        const char* format;
        std::optional<double> number;
        const char* pattern;
    } cases[] = {
        {"[FormatFloat('$#,##0.00', FD.\"Precio\")]", "", 1234.5, "$#,##0.00"},
        {"[IIF(Trim(FD.\"Precio\") = '', '', FormatFloat('#,##0.##', FD.\"Precio\"))]", "", 1234.5, "#,##0.##"},
        {"[Format('%2.2m', FD.\"Precio\")]", "", 1234.5, "$#,##0.00"},
        {"[FD.\"Precio\"]", "%2.4n", 1234.5, "#,##0.0000"},
        {"[FD.\"Precio\"]", "0.00", 1234.5, "0.00"},
        {"[FD.\"Cantidad\"]", "", 7, ""},
        {"[FD.\"Codigo\"]", "", std::nullopt, ""},                            // a code that looks like a number
        {"Total: [FD.\"Precio\"]", "", std::nullopt, ""},                    // words around it
        {"[Format('Total %2.2m', FD.\"Precio\")]", "", std::nullopt, ""},    // words inside the pattern
        {"[FormatDateTime('dd/mm/yyyy', FD.\"Fecha\")]", "", std::nullopt, ""},
        {"[FD.\"Fecha\"]", "", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        Report report;
        // Both values go into a single arg() call, which replaces the markers in one pass. Chained
        // calls would take the "%2" inside "%2.4n" or "%2.2m" for a marker. The escaping keeps the
        // double quotes of the expressions valid in the XML.
        report.loadFromData(reportXml(QStringLiteral("<MasterData dataset=\"FD\" height=\"6\"><Text left=\"0\" top=\"0\" width=\"60\" "
                                                     "height=\"5\" format=\"%1\">%2</Text></MasterData>")
                                          .arg(QLatin1String(c.format), QString(QLatin1String(c.text)).toHtmlEscaped())));
        MemoryDataset rows{{"Precio", "Cantidad", "Codigo", "Fecha"}};
        // The code and the date are strings, so a text that merely looks like a number must stay
        // without one, while the integer 7 gives a number with an empty pattern.
        rows.addRow({1234.5, 7, QStringLiteral("0015"), QStringLiteral("2026-12-01")});
        report.setDataset("FD", &rows);
        report.prepare();
        const DisplayItem& item = report.prepared().pages.at(0).items.at(0);
        // Two optionals are compared, so a number where none is expected fails as well as a wrong
        // one.
        EXPECT_EQ(item.number, c.number) << c.text << " " << c.format << " -> " << item.text.toStdString();
        // The pattern is compared just for the cases with a number; in the others the last column
        // is not used.
        if (c.number) {
            EXPECT_EQ(item.numberPattern, QLatin1String(c.pattern)) << c.text;
        }
    }
}

} // namespace
