#pragma once

// What the exporters share: the file writes, the texts of a page as lines, the pictures, the zip
// packages of the office formats.

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportOutput.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace zant::report {

// Written aside and renamed over path; throws ReportError.
void writeFile(const QString& path, const QByteArray& content);
// For writers that need a file name of their own: a new empty file in path's folder, and its
// rename over path (the temporary goes on failure). Both throw ReportError.
QString temporaryBeside(const QString& path);
void replaceWith(const QString& temporary, const QString& path);

QImage pageImage(const PreparedPage& page, double dpi);
// path for the first page, "_2", "_3"... before the extension for the next ones.
QString numberedPath(const QString& path, int page);

// The text as it reads without styles (the html switch's tags taken out).
QString plainText(const DisplayItem& item);
// Line breaks become blanks, blanks at the ends go.
QString flat(const QString& text);
// The texts of a page grouped into lines from the top, each line's texts from the left.
std::vector<std::vector<const DisplayItem*>> textLines(const PreparedPage& page);
// Per page, each line's cells (the flat texts): the rows of the table formats.
std::vector<std::vector<QStringList>> pageRows(const PreparedReport& report);
// A cell that the table formats write as a number: digits with an optional sign and decimals.
bool isPlainNumber(const QString& text, double* value = nullptr);

QByteArray pngBytes(const QImage& image);
QString pngDataUri(const QImage& image);
QImage barsImage(const DisplayItem& item);
// A shape (a chart's slice) as a picture, for the formats that hold no drawing.
QImage shapeImage(const DisplayItem& item);

// The pictures of a page (images, and barcodes as pictures) with where they sit.
struct PagePicture
{
    QRectF rect; // mm
    QImage image;
};
std::vector<PagePicture> pagePictures(const PreparedPage& page);

void pageDone(const ExportProgress& progress, int index, const PreparedReport& report);

// A zip archive written at once; `stored` entries are not compressed (ODF's mimetype).
class ZipPackage
{
public:
    void add(const QString& name, const QByteArray& content, bool stored = false);
    // Throws ReportError; a failed write leaves no file behind.
    void write(const QString& path) const;

private:
    struct Entry
    {
        QString name;
        QByteArray content;
        bool stored;
    };
    std::vector<Entry> entries_;
};

} // namespace zant::report
