#pragma once

// Printing prepared pages to printers by name (CUPS through QPrinter). Tests divert every job to
// PDF files in a folder (setPrintCaptureFolder) and look at what would have been printed.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace zant::devices {

class DeviceError : public std::runtime_error
{
public:
    explicit DeviceError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Pages to put on paper, each in its own size.
class PageSource
{
public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    virtual QSizeF pageSizeMm(int page) const = 0;
    // The page's top left at the painter's origin.
    virtual void paintPage(int page, QPainter& painter, double pixelsPerMm) const = 0;
};

struct PrintJob
{
    QString printerName; // empty: the default printer
    int copies = 1;
    QString documentName;
};

// Puts the pages on a paged device (printer, PDF writer), each page in its own size, no margins.
// False when the device could not be started.
bool paintPages(QPagedPaintDevice& device, const PageSource& pages);

bool printerExists(const QString& name);

// The names of the printers (CUPS queues) this computer can print to, as CUPS lists them.
QStringList printerNames();

// Prints the job; nothing for copies below 1. Throws DeviceError for a printer that does not
// exist or a job the system refused.
void print(const PrintJob& job, const PageSource& pages);

// A picture (a window's image, as the platform's print-form facility printed it) on one letter
// page, fitted inside margins of 10 mm and turned to landscape when wider than tall.
class ImagePage : public PageSource
{
public:
    explicit ImagePage(QImage image);
    int pageCount() const override { return 1; }
    QSizeF pageSizeMm(int page) const override;
    void paintPage(int page, QPainter& painter, double pixelsPerMm) const override;

private:
    QImage image_;
};

struct CapturedJob
{
    PrintJob job;
    QString pdfPath;
    int pageCount = 0;
};

// An empty folder prints to the printers again.
void setPrintCaptureFolder(const QString& folder);
// Whether jobs go to the capture folder instead of the printers.
bool printingCaptured();
std::vector<CapturedJob> capturedJobs();
void clearCapturedJobs();

} // namespace zant::devices
