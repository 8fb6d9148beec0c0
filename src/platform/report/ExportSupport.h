#pragma once

// What the exporters share: the file writes, the texts of a page as lines, the pictures, the zip
// packages of the office formats.

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportOutput.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>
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
// The texts of a page grouped into lines from the top, each line's texts from the left. A chart's
// labels are part of its picture, and of the lines only for the plain formats that hold none.
enum class ChartLabels { InPicture, AsText };
std::vector<std::vector<const DisplayItem*>> textLines(const PreparedPage& page, ChartLabels labels = ChartLabels::InPicture);

// The table formats' cells: each text in the column of its edge (the left one, the right one of
// a right-aligned text, the centre of a centred one), the distinct edges of the page's texts
// making its columns, so that a heading and the values under it share a column.
struct GridCell
{
    int column = 0;
    int span = 1; // a left-aligned text reaching over the next columns' edges takes them too
    QString text; // flat
    const DisplayItem* item = nullptr;
    std::optional<double> number; // the number the text shows, written as one
    QString numberPattern;        // FormatFloat pattern ("" for FloatToStr's)
};
// The pictures of a page (images, barcodes and each chart whole) with where they sit.
struct PagePicture
{
    QRectF rect; // mm
    QImage image;
};
std::vector<PagePicture> pagePictures(const PreparedPage& page);
// The page's chart number `chart` (DisplayItem::chart) as the preview draws it, on white.
QImage chartImage(const PreparedPage& page, int chart);

struct GridPicture
{
    PagePicture picture;
    int row = 0; // before the first line at or below its top; the lines below move down past it
    int column = 0;
};
struct PageGrid
{
    std::vector<std::vector<GridCell>> lines; // textLines' lines, cells by column
    std::vector<int> rows;                    // each line's row, from the page's first
    int rowCount = 0;                         // the rows the page takes, its pictures' room included
    int columnCount = 0;
    std::vector<GridPicture> pictures;
};
// rowMm > 0: with the page's pictures, each taking its height in rows of rowMm.
PageGrid pageGrid(const PreparedPage& page, double rowMm = 0);
// Per page, each line's cells by column (empty between): the rows of the plain table formats.
std::vector<std::vector<QStringList>> pageRows(const PreparedReport& report);
// The cell format of a FormatFloat pattern in the spreadsheets ("General" for FloatToStr's).
QString sheetNumberFormat(const QString& pattern);

QByteArray pngBytes(const QImage& image);
QString pngDataUri(const QImage& image);
QImage barsImage(const DisplayItem& item);
// A shape (a chart's slice) as a picture, for the formats that hold no drawing.
QImage shapeImage(const DisplayItem& item);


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
