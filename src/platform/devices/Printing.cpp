/*
 * Paints the pages of a PageSource onto a printer or, while a capture folder is set, into numbered
 * PDF files. Both ways go through paintPages(), so a captured file is laid out by the same code as
 * a printed job. print() chooses between them under a mutex that also guards the folder and the
 * list of captured jobs.
 */
#include "platform/devices/Printing.h"

#include <QDir>
#include <QMutex>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace zant::devices {

namespace {

// Guards the two variables below. print() holds it while it paints a captured job, and the mutex
// is not recursive, so a PageSource must not call the capture functions while painting.
QMutex captureMutex;
QString captureFolder;
std::vector<CapturedJob> captured;

QPageLayout layoutFor(const QSizeF& mm)
{
    // The size is handed over upright and the turn is left to the orientation: 279.4 x 215.9
    // becomes 215.9 x 279.4 plus Landscape.
    const bool landscape = mm.width() > mm.height();
    const QSizeF portrait = landscape ? mm.transposed() : mm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter, QMarginsF());
}

} // namespace

bool paintPages(QPagedPaintDevice& device, const PageSource& pages)
{
    if (pages.pageCount() == 0) return true;
    // The first page begins with the painter, so its layout has to be set before begin().
    device.setPageLayout(layoutFor(pages.pageSizeMm(0)));
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // An inch is 25.4 mm: at 300 dpi this gives about 11.81 pixels per mm.
    const double pixelsPerMm = device.logicalDpiX() / 25.4;
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0) {
            // The layout applies to the page that newPage() starts, so it comes first.
            device.setPageLayout(layoutFor(pages.pageSizeMm(i)));
            device.newPage();
        }
        pages.paintPage(i, painter, pixelsPerMm);
    }
    return painter.end();
}

bool printerExists(const QString& name)
{
    return name.isEmpty() ? !QPrinterInfo::defaultPrinter().isNull()
                          : !QPrinterInfo::printerInfo(name).isNull();
}

QStringList printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

void print(const PrintJob& job, const PageSource& pages)
{
    // Returns before the capture and printer checks: such a job is not recorded, and an unknown
    // printer raises no error.
    if (job.copies < 1) return;
    {
        // Held until the job is recorded, because the file number comes from the length of the
        // list: after two captured jobs the next is job_003.pdf. A failed job is not added, so its
        // number is used again.
        QMutexLocker lock(&captureMutex);
        if (!captureFolder.isEmpty()) {
            const QString path = QDir(captureFolder).filePath(
                QStringLiteral("job_%1.pdf").arg(captured.size() + 1, 3, 10, QLatin1Char('0')));
            QPdfWriter writer(path);
            writer.setResolution(300);
            writer.setTitle(job.documentName);
            if (!paintPages(writer, pages))
                throw DeviceError(QStringLiteral("No es posible escribir %1.").arg(path));
            captured.push_back({job, path, pages.pageCount()});
            return;
        }
    }
    if (!printerExists(job.printerName))
        throw DeviceError(
            QStringLiteral("La impresora \"%1\" no existe, por favor revisa la configuración de "
                           "impresoras, gracias.")
                .arg(job.printerName));
    QPrinter printer(QPrinter::HighResolution);
    if (!job.printerName.isEmpty()) printer.setPrinterName(job.printerName);
    printer.setCopyCount(job.copies);
    printer.setDocName(job.documentName);
    // Puts the origin at the corner of the paper instead of the printable area, as PageSource
    // expects.
    printer.setFullPage(true);
    if (!paintPages(printer, pages) || printer.printerState() == QPrinter::Error)
        throw DeviceError(QStringLiteral("La impresora \"%1\" no aceptó el trabajo de impresión.")
                              .arg(job.printerName));
}

void setPrintCaptureFolder(const QString& folder)
{
    QMutexLocker lock(&captureMutex);
    captureFolder = folder;
}

bool printingCaptured()
{
    QMutexLocker lock(&captureMutex);
    return !captureFolder.isEmpty();
}

std::vector<CapturedJob> capturedJobs()
{
    QMutexLocker lock(&captureMutex);
    return captured;
}

void clearCapturedJobs()
{
    QMutexLocker lock(&captureMutex);
    // Numbering starts again at 001; the PDF files stay in the folder.
    captured.clear();
}

ImagePage::ImagePage(QImage image) : image_(std::move(image)) {}

QSizeF ImagePage::pageSizeMm(int) const
{
    const QSizeF carta(215.9, 279.4);
    return image_.width() > image_.height() ? carta.transposed() : carta;
}

void ImagePage::paintPage(int page, QPainter& painter, double pixelsPerMm) const
{
    constexpr double MargenMm = 10;
    const QSizeF hoja = pageSizeMm(page) * pixelsPerMm;
    const QRectF area(MargenMm * pixelsPerMm, MargenMm * pixelsPerMm, hoja.width() - 2 * MargenMm * pixelsPerMm,
                      hoja.height() - 2 * MargenMm * pixelsPerMm);
    // Fills the area in one direction and keeps the proportions, enlarging small pictures too: 800
    // x 400 on a landscape page (259.4 x 195.9 mm inside the margins) becomes 259.4 x 129.7 mm,
    // placed at the top left.
    const QSizeF medida = QSizeF(image_.size()).scaled(area.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(area.topLeft(), medida), image_);
}

} // namespace zant::devices
