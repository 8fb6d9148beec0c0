/*
 * Turns prepared pages into the forms that export formats need, and puts finished files in place.
 * A page's texts go from textLines() to columnsOf() and on to pageGrid(), which adds spans, rows
 * and pictures; pageRows() reduces that grid to plain strings. Lines and cells point into the
 * page's items, so the page has to outlive them. ZipPackage::write() builds its archive under a
 * name from temporaryBeside() and hands it to replaceWith(), so the target changes only once the
 * archive is complete.
 */
#include "platform/report/ExportSupport.h"

#include "platform/report/HtmlText.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPainter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace zant::report {

namespace {
constexpr double SameLineMm = 1.0;
constexpr double SameEdgeMm = 1.5; // edges of one column, as a designer lines them up by eye
}

void writeFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    // Until commit() succeeds path keeps its old content. A short write counts as a failure, which
    // is why the sizes are compared.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw ReportError(QStringLiteral("No es posible escribir el archivo %1: %2")
                              .arg(path, file.errorString()));
}

QImage pageImage(const PreparedPage& page, double dpi)
{
    const double pixelsPerMm = dpi / 25.4;
    // A page of 210 by 297 mm at 96 dpi gives 794 by 1123 pixels.
    QImage image(QSize(qRound(page.size.width() * pixelsPerMm), qRound(page.size.height() * pixelsPerMm)),
                 QImage::Format_RGB32);
    // Dots per metre: 96 dpi gives 3780. Programs that honour it show the image at the paper's
    // size.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage holds undefined pixels, so it has to be filled before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, pixelsPerMm);
    return image;
}

QString numberedPath(const QString& path, int page)
{
    // page counts from zero, so index 2 of "out/a.b.pdf" gives "out/a.b_3.pdf"; only the last
    // suffix is set apart.
    if (page == 0) return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.path() + u'/' + info.completeBaseName() + u'_' + QString::number(page + 1) + suffix;
}

QString plainText(const DisplayItem& item)
{
    return item.style && item.style->html ? plainFromHtml(item.text) : item.text;
}

// Texts of a page grouped into lines, each line's texts left to right.
std::vector<std::vector<const DisplayItem*>> textLines(const PreparedPage& page, ChartLabels labels)
{
    // Pointers into page.items, valid as long as the page is neither changed nor destroyed.
    std::vector<const DisplayItem*> texts;
    for (const DisplayItem& item : page.items)
        if (item.kind == DisplayItem::Kind::Text && (!item.chart || labels == ChartLabels::AsText) &&
            !plainText(item).trimmed().isEmpty())
            texts.push_back(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const DisplayItem* a, const DisplayItem* b) {
        return a->rect.top() < b->rect.top();
    });
    std::vector<std::vector<const DisplayItem*>> lines;
    double lineTop = -1e9;
    for (const DisplayItem* item : texts) {
        // Measured from the first text of the line, not from the previous one, so small steps
        // cannot chain: tops at 10.0, 10.8 and 11.6 give two lines, the third text opening the
        // second.
        if (lines.empty() || item->rect.top() - lineTop > SameLineMm) {
            lines.emplace_back();
            lineTop = item->rect.top();
        }
        lines.back().push_back(item);
    }
    // Within a line the texts were in order of their tops until here. From now on front() is the
    // leftmost text, which need not be the highest.
    for (auto& line : lines)
        std::stable_sort(line.begin(), line.end(), [](const DisplayItem* a, const DisplayItem* b) {
            return a->rect.left() < b->rect.left();
        });
    return lines;
}

QString flat(const QString& text)
{
    QString out = text;
    // The pair goes first; otherwise a Windows line break would become two blanks.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(u'\n', u' ');
    out.replace(u'\r', u' ');
    return out.trimmed();
}

QString pngDataUri(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so it is named.
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

namespace {

// About 305 dpi, for the pictures drawn from bars, shapes and charts.
constexpr double PicturePixelsPerMm = 12;

// A transparent picture of the item's size.
QImage blankPicture(const DisplayItem& item)
{
    // At least one pixel each way: an item with no width or height would otherwise give a null
    // image, which cannot be painted on.
    QImage image(QSize(std::max(1, qRound(item.rect.width() * PicturePixelsPerMm)),
                       std::max(1, qRound(item.rect.height() * PicturePixelsPerMm))),
                 QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage barsImage(const DisplayItem& item)
{
    constexpr double pixelsPerMm = PicturePixelsPerMm;
    QImage image = blankPicture(item);
    QPainter painter(&image);
    // Bars are in mm from the item's own corner, so the item's place on the page plays no part.
    for (const QRectF& bar : item.bars)
        painter.fillRect(QRectF(bar.x() * pixelsPerMm, bar.y() * pixelsPerMm,
                                bar.width() * pixelsPerMm, bar.height() * pixelsPerMm),
                         item.penColor);
    return image;
}

QImage shapeImage(const DisplayItem& item)
{
    constexpr double pixelsPerMm = PicturePixelsPerMm;
    QImage image = blankPicture(item);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF shape;
    for (const QPointF& p : item.shape) shape << p * pixelsPerMm;
    painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
    // Qt draws a pen of width 0 one pixel wide, so an outline without width needs NoPen to
    // disappear.
    painter.setPen(item.penWidth > 0 ? QPen(item.penColor, item.penWidth * pixelsPerMm) : QPen(Qt::NoPen));
    painter.drawPolygon(shape);
    return image;
}

void pageDone(const ExportProgress& progress, int index, const PreparedReport& report)
{
    // index counts from zero and is reported as the number of pages done: the first page of five
    // gives 1 of 5. An empty callback is skipped.
    if (progress) progress(index + 1, report.pageCount());
}


QByteArray pngBytes(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QImage chartImage(const PreparedPage& page, int chart)
{
    // Charts are numbered from 1, as 0 marks an item outside any chart. The number is not checked
    // and must lie within page.charts.
    const QRectF area = page.charts[std::size_t(chart - 1)];
    PreparedPage alone;
    alone.size = area.size();
    for (const DisplayItem& item : page.items)
        if (item.chart == chart) {
            alone.items.push_back(item);
            // The copy is moved so that the chart's corner falls on 0,0. Shifting rect is enough
            // for bars and shapes, whose points count from it.
            alone.items.back().rect.translate(-area.topLeft());
        }
    QImage image(QSize(std::max(1, qRound(area.width() * PicturePixelsPerMm)),
                       std::max(1, qRound(area.height() * PicturePixelsPerMm))),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(PicturePixelsPerMm * 1000));
    image.setDotsPerMeterY(qRound(PicturePixelsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, alone, PicturePixelsPerMm);
    return image;
}

std::vector<PagePicture> pagePictures(const PreparedPage& page)
{
    std::vector<PagePicture> pictures;
    for (const DisplayItem& item : page.items) {
        // The parts of a chart are skipped here, as the loop over page.charts adds each chart as
        // one picture.
        if (item.chart) continue;
        if (item.kind == DisplayItem::Kind::Image && !item.image.isNull())
            pictures.push_back({item.rect, item.image});
        else if (item.kind == DisplayItem::Kind::Bars)
            pictures.push_back({item.rect, barsImage(item)});
        else if (item.kind == DisplayItem::Kind::Shape)
            pictures.push_back({item.rect, shapeImage(item)});
    }
    for (std::size_t c = 0; c < page.charts.size(); ++c)
        pictures.push_back({page.charts[c], chartImage(page, int(c) + 1)});
    // Pictures with equal tops keep the order they were added in, charts after the others.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const PagePicture& a, const PagePicture& b) { return a.rect.top() < b.rect.top(); });
    return pictures;
}

namespace {

enum class Edge { Right, Centre, Left }; // in this order where columns meet at one position

// A vertical line on the page, in mm, at which texts of one alignment meet.
struct Column
{
    double at;
    Edge edge;
};

Edge edgeOf(const DisplayItem& item)
{
    // A text without a style counts as left-aligned, and so does a justified one.
    const int alignment = item.style ? item.style->alignment : int(Qt::AlignLeft);
    if (alignment & Qt::AlignRight) return Edge::Right;
    if (alignment & Qt::AlignHCenter) return Edge::Centre;
    return Edge::Left;
}

double edgeAt(const DisplayItem& item, Edge edge)
{
    switch (edge) {
    case Edge::Right: return item.rect.right();
    case Edge::Centre: return item.rect.center().x();
    case Edge::Left: break;
    }
    return item.rect.left();
}

// The page's columns: the distinct edges of its texts, merged within SameEdgeMm.
std::vector<Column> columnsOf(const std::vector<std::vector<const DisplayItem*>>& lines)
{
    std::vector<Column> edges;
    for (const auto& line : lines)
        for (const DisplayItem* item : line) edges.push_back({edgeAt(*item, edgeOf(*item)), edgeOf(*item)});
    // Grouped by kind of edge first, so that the merge below compares only edges of the same kind.
    std::sort(edges.begin(), edges.end(), [](const Column& a, const Column& b) {
        return a.edge != b.edge ? a.edge < b.edge : a.at < b.at;
    });
    std::vector<Column> columns;
    // The distance is taken from the first edge of the column, which also stays its position:
    // edges at 20, 21 and 22 give columns at 20 and 22.
    for (const Column& e : edges)
        if (columns.empty() || columns.back().edge != e.edge || e.at - columns.back().at > SameEdgeMm)
            columns.push_back(e);
    // Now in page order. Where positions are equal the order of Edge decides, so a right-aligned
    // column comes before the left-aligned one that starts there.
    std::sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) {
        return a.at != b.at ? a.at < b.at : a.edge < b.edge;
    });
    return columns;
}

int columnOf(const std::vector<Column>& columns, const DisplayItem& item)
{
    const Edge edge = edgeOf(item);
    const double at = edgeAt(item, edge);
    int best = 0;
    double distance = 1e9;
    // The nearest column of the same kind wins, and the first one on a tie. With columns at 20 and
    // 22, an edge at 21.4 goes to 22 although the merge had absorbed it into 20.
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].edge == edge && std::abs(columns[c].at - at) < distance) {
            distance = std::abs(columns[c].at - at);
            best = int(c);
        }
    return best;
}

} // namespace

PageGrid pageGrid(const PreparedPage& page, double rowMm)
{
    PageGrid grid;
    const auto lines = textLines(page);
    const std::vector<Column> columns = columnsOf(lines);
    grid.columnCount = int(columns.size());
    for (const auto& line : lines) {
        auto& cells = grid.lines.emplace_back();
        for (const DisplayItem* item : line) {
            const int column = columnOf(columns, *item);
            const auto taken = std::find_if(cells.begin(), cells.end(), [&](const GridCell& c) { return c.column == column; });
            const QString text = flat(plainText(*item));
            if (taken != cells.end()) {
                // Two texts at one edge of one line: one cell reads them both.
                taken->text += u' ' + text;
                // The joined text no longer shows one number, so the cell has to be written as
                // text. item remains that of the text further left.
                taken->number.reset();
                continue;
            }
            cells.push_back({column, 1, text, item, item->number, item->numberPattern});
        }
        // The texts came by their left side, but a column follows the aligned edge: a wide
        // right-aligned text can start first and still belong further right. The spans below and
        // pageRows() need column order.
        std::sort(cells.begin(), cells.end(), [](const GridCell& a, const GridCell& b) { return a.column < b.column; });
        for (std::size_t i = 0; i < cells.size(); ++i) {
            GridCell& cell = cells[i];
            if (edgeOf(*cell.item) != Edge::Left) continue;
            // The span may grow up to the next occupied column, or to the end of the grid for the
            // last cell.
            const int free = i + 1 < cells.size() ? cells[i + 1].column : grid.columnCount;
            // Edges within 1.5 mm of the text's right end are not counted as covered. A text from
            // 10 to 50 with free columns at 30 and 49 takes a span of 2: 30 lies before 48.5, 49
            // does not.
            while (cell.column + cell.span < free &&
                   columns[std::size_t(cell.column + cell.span)].at < cell.item->rect.right() - SameEdgeMm)
                ++cell.span;
        }
    }

    std::vector<PagePicture> pictures;
    // Without a row height no pictures are drawn, and the division by rowMm below is not reached.
    if (rowMm > 0) pictures = pagePictures(page);
    std::vector<std::size_t> lineOfPicture;
    for (const PagePicture& picture : pictures) {
        // Finds the first line that starts no more than 0.5 mm above the picture's top; a picture
        // below all lines gets lines.size().
        std::size_t l = 0;
        while (l < lines.size() && lines[l].front()->rect.top() < picture.rect.top() - 0.5) ++l;
        lineOfPicture.push_back(l);
    }
    int row = 0;
    // One turn more than there are lines, for the pictures that follow the last one.
    for (std::size_t l = 0; l <= lines.size(); ++l) {
        int room = 0;
        for (std::size_t p = 0; p < pictures.size(); ++p)
            if (lineOfPicture[p] == l) {
                // The last column whose texts start left of it.
                int column = 0;
                // Only left edges are considered; when none qualifies the picture stays in column
                // 0.
                for (int c = 0; c < grid.columnCount; ++c)
                    if (columns[std::size_t(c)].edge == Edge::Left && columns[std::size_t(c)].at <= pictures[p].rect.left() + SameEdgeMm)
                        column = c;
                grid.pictures.push_back({pictures[p], row, column});
                // Pictures before the same line start on the same row, so the tallest sets the
                // room. With rows of 5 mm, a 22 mm picture takes 5 rows: placed at row 1, it puts
                // its line on row 6.
                room = std::max(room, int(std::ceil(pictures[p].rect.height() / rowMm)));
            }
        row += room;
        if (l < lines.size()) grid.rows.push_back(row++);
    }
    grid.rowCount = row;
    return grid;
}

std::vector<std::vector<QStringList>> pageRows(const PreparedReport& report)
{
    std::vector<std::vector<QStringList>> pages;
    for (const PreparedPage& page : report.pages) {
        auto& rows = pages.emplace_back();
        for (const auto& line : pageGrid(page).lines) {
            QStringList cells;
            // Cells in columns 0 and 3 give four strings, the middle two empty. Columns covered by
            // a span stay empty too, and a row ends at its last text, so rows may differ in
            // length.
            for (const GridCell& cell : line) {
                while (cells.size() < cell.column) cells.append(QString());
                cells.append(cell.text);
            }
            rows.push_back(cells);
        }
    }
    return pages;
}

QString sheetNumberFormat(const QString& pattern)
{
    if (pattern.isEmpty()) return QStringLiteral("General");
    // FormatFloat quotes its literal texts in either quote; the sheets in double ones.
    QString out;
    // Null outside a literal, otherwise the quote that opened it and has to close it: 0.00' kg'
    // becomes 0.00" kg".
    QChar quote;
    for (QChar c : pattern) {
        if (quote.isNull() && (c == u'\'' || c == u'"')) {
            quote = c;
            out += u'"';
        } else if (!quote.isNull() && c == quote) {
            quote = QChar();
            out += u'"';
        } else {
            out += c;
        }
    }
    return out;
}

QString temporaryBeside(const QString& path)
{
    const QFileInfo info(path);
    // In the target's own folder, so that the later rename stays within one file system.
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    // The file has to survive this object; from here on the caller must pass it to replaceWith()
    // or remove it.
    file.setAutoRemove(false);
    if (!file.open())
        throw ReportError(QStringLiteral("No es posible escribir en la carpeta %1: %2")
                              .arg(QDir::toNativeSeparators(info.absolutePath()), file.errorString()));
    return file.fileName();
}

void replaceWith(const QString& temporary, const QString& path)
{
    // A temporary may be the user's alone; the export gets the mode of the file it replaces, or
    // the one any new file gets under the umask.
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(path).constData(), &existing) == 0) {
        // Keeps the permission bits and drops the file type that st_mode also carries.
        mode = existing.st_mode & 07777;
    } else {
        // The umask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // the mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(QFile::encodeName(temporary).constData(), mode);
    // Comes after chmod, so the file appears under path with its final mode. std::rename replaces
    // an existing file, which QFile::rename refuses to do.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        throw ReportError(QStringLiteral("No es posible escribir el archivo %1.").arg(path));
    }
}

void ZipPackage::add(const QString& name, const QByteArray& content, bool stored)
{
    // Entries are written in the order they were added, so ODF's mimetype has to come first. Names
    // must be distinct: libzip refuses a second entry of the same name, and write() then throws.
    entries_.push_back({name, content, stored});
}

void ZipPackage::write(const QString& path) const
{
    const QString temporary = temporaryBeside(path);
    int error = 0;
    // The temporary already exists, empty; ZIP_TRUNCATE starts a new archive in it whatever it
    // holds.
    zip_t* zip = zip_open(QFile::encodeName(temporary).constData(), ZIP_TRUNCATE | ZIP_CREATE, &error);
    bool ok = zip != nullptr;
    for (const Entry& entry : entries_) {
        if (!ok) break;
        // libzip reads the buffer when the archive is closed; the entries outlive that.
        zip_source_t* source = zip_source_buffer(zip, entry.content.constData(), zip_uint64_t(entry.content.size()), 0);
        const zip_int64_t index = source ? zip_file_add(zip, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A successful zip_file_add takes over the source; after a failure it is still ours to
            // free.
            if (source) zip_source_free(source);
            ok = false;
            break;
        }
        zip_set_file_compression(zip, zip_uint64_t(index), entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip) {
        // The data is written only here, so a full disk shows up at this point. A failed zip_close
        // leaves the archive open, and zip_discard has to release it; after a successful one the
        // handle is gone.
        if (ok && zip_close(zip) != 0) ok = false;
        if (!ok) zip_discard(zip);
    }
    if (!ok) {
        // Whatever failed, only the temporary is removed, and a file already at path stays as it
        // was.
        QFile::remove(temporary);
        throw ReportError(QStringLiteral("No es posible escribir el archivo %1.").arg(path));
    }
    replaceWith(temporary, path);
}

} // namespace zant::report
