#pragma once

#include "platform/devices/Printing.h"
#include "platform/report/PreparedReport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <QImage>

#include <functional>
#include <vector>

namespace zant::report {

// Told after each page an exporter has written: the pages done so far and the pages in all.
using ExportProgress = std::function<void(int done, int total)>;

// The prepared pages as the printing layer takes them; progress hears of each page painted.
class PreparedPageSource : public devices::PageSource
{
public:
    explicit PreparedPageSource(const PreparedReport& report, ExportProgress progress = {})
        : report_(report), progress_(std::move(progress))
    {
    }
    int pageCount() const override { return report_.pageCount(); }
    QSizeF pageSizeMm(int page) const override { return report_.pages[page].size; }
    void paintPage(int page, QPainter& painter, double pixelsPerMm) const override;

private:
    const PreparedReport& report_;
    ExportProgress progress_;
};

// Prints to the printer by name with the copies; throws devices::DeviceError.
void printReport(const PreparedReport& report, const devices::PrintJob& job);

enum class ExportFormat {
    Pdf, Jpeg, Bmp, Tiff, Svg,
    Html,         // a table per page
    Html5Layered, // positioned blocks, style sheet and pictures inside, an anchor per page
    Html4Layered, // positioned blocks, PNG pictures in files beside it
    Text, Csv,
    Xlsx, Docx, Pptx, Ods, Odt,
    Xls,          // Excel 97-2003 (BIFF8 in a compound file)
    ExcelXml,     // SpreadsheetML 2003
    Rtf, Gif, Dbf
};

// The file extension of a format, without the dot ("pdf").
QString exportExtension(ExportFormat format);

// What shapes an export beyond its format; each format reads the switches that concern it.
struct ExportOptions
{
    QString pageRange;       // "" all pages; "1-3, 5": those pages
    bool pictures = true;    // pictures and barcodes go into the file
    bool background = true;  // fills of texts
    bool emptyLines = true;  // vertical gaps become empty rows or lines
    bool pageBreaks = true;  // a break between pages (.xls, .docx, .odt, .rtf)
    bool sheetPerPage = false; // one sheet per page (.ods, .xlsx, .xls, Excel XML)
    bool fitPages = false;   // a sheet laid out to fit one printed page (.xls)
};

// The settings the system ships for each format.
ExportOptions defaultExportOptions(ExportFormat format);

// The pages a range names, in order; throws ReportError naming a range that does not read.
std::vector<int> pagesInRange(const QString& range, int pageCount);

// Writes the pages to path, silently. Pictures write one file per page: the first at path, the
// next ones with "_2", "_3"... before the extension. progress hears of every page once, in order.
// Returns the files written; throws ReportError when a file cannot be written.
QStringList exportReport(const PreparedReport& report, ExportFormat format, const QString& path,
                         const QString& title = {}, const ExportProgress& progress = {},
                         const ExportOptions& options = {});

// Plain text: the texts in reading order, no frames, no empty lines, cp1252, CR LF.
QByteArray textExport(const PreparedReport& report, const ExportProgress& progress = {});
// CSV: one row per line of texts, cells separated by ",", quoted only when they need it, cp1252.
QByteArray csvExport(const PreparedReport& report, const ExportProgress& progress = {});
// Positioned blocks; pictureFiles: where each picture goes ("" embeds them), by picture number.
QByteArray layeredHtmlExport(const PreparedReport& report, const QString& title, bool anchors,
                             const std::function<QString(const QImage&)>& pictureSource = {},
                             const ExportProgress& progress = {});
QByteArray htmlTableExport(const PreparedReport& report, const QString& title, const ExportOptions& options,
                           const ExportProgress& progress = {});
QByteArray excelXmlExport(const PreparedReport& report, const ExportOptions& options,
                          const ExportProgress& progress = {});
QByteArray rtfExport(const PreparedReport& report, const ExportOptions& options,
                     const ExportProgress& progress = {});

// The writers of the other formats (one file each; GIF one per page), in their own units.
void writeXlsx(const PreparedReport& report, const QString& path, const ExportOptions& options, const ExportProgress& progress);
void writeXls(const PreparedReport& report, const QString& path, const ExportOptions& options, const ExportProgress& progress);
void writeDbf(const PreparedReport& report, const QString& path, const ExportProgress& progress);

// A named sheet of an Excel 97-2003 workbook, row by row: a number is a number cell, a text a
// text cell, a null value no cell at all.
struct XlsSheet
{
    QString name;
    QList<QVariantList> rows;
};
void writeXlsSheets(const QList<XlsSheet>& sheets, const QString& path);
void writeDocx(const PreparedReport& report, const QString& path, const QString& title, const ExportOptions& options, const ExportProgress& progress);
void writePptx(const PreparedReport& report, const QString& path, const QString& title, const ExportOptions& options, const ExportProgress& progress);
void writeOds(const PreparedReport& report, const QString& path, const ExportOptions& options, const ExportProgress& progress);
void writeOdt(const PreparedReport& report, const QString& path, const ExportOptions& options, const ExportProgress& progress);
QStringList writeGif(const PreparedReport& report, const QString& path, const ExportProgress& progress);

} // namespace zant::report
