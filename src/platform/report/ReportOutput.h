#pragma once

#include "platform/devices/Printing.h"
#include "platform/report/PreparedReport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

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

enum class ExportFormat { Pdf, Jpeg, Bmp, Tiff, Svg, Html, Text, Csv };

// The file extension of a format, without the dot ("pdf").
QString exportExtension(ExportFormat format);

// Writes the pages to path, silently. Pictures write one file per page: the first at path, the
// next ones with "_2", "_3"... before the extension. progress hears of every page once, in order.
// Returns the files written; throws ReportError when a file cannot be written.
QStringList exportReport(const PreparedReport& report, ExportFormat format, const QString& path,
                         const QString& title = {}, const ExportProgress& progress = {});

// Plain text: the texts in reading order, no frames, no empty lines, cp1252, CR LF.
QByteArray textExport(const PreparedReport& report, const ExportProgress& progress = {});
// CSV: one row per line of texts, cells separated by ",", quoted only when they need it, cp1252.
QByteArray csvExport(const PreparedReport& report, const ExportProgress& progress = {});
QByteArray htmlExport(const PreparedReport& report, const QString& title,
                      const ExportProgress& progress = {});

} // namespace zant::report
