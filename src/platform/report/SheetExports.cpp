// The table formats: Excel 2007 (libxlsxwriter), Excel 97-2003 (our own BIFF8 in a compound
// file) and dBase (shapelib): the text lines of the pages as rows, their texts as cells.

#include "platform/report/ExportSupport.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportOutput.h"
#include "platform/text/Cp1252.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <shapefil.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <cmath>

namespace zant::report {

namespace {

// Turns prepared pages into spreadsheet and dBase files. writeXlsx and writeDbf let a library fill
// a temporary file beside the target, and replaceWith is reached only after that file is closed
// and no error was seen. writeXls and writeXlsSheets build everything in memory instead: Records
// collects the typed records, the workbook's globals come first, the sheets follow, each sheet's
// offset is patched back into the globals, and compoundFile wraps the stream for writeFile.
// Failures detected here leave as a ReportError, and no state is kept between calls.
[[noreturn]] void cannotWrite(const QString& path)
{
    throw ReportError(QStringLiteral("No es posible escribir el archivo %1.").arg(path));
}

// 15 points are 15/72 of an inch, so this comes to about 5.29 mm; pageGrid gets it when pictures
// are wanted and 0 when they are not.
constexpr double XlsxRowMm = 15 * 25.4 / 72; // the default row of 15 points

} // namespace

// Walks the pages once, laying each one's grid below the previous page's or on a sheet of its own.
// The workbook reaches the disk in workbook_close, so the target path is left alone until that has
// succeeded.
void writeXlsx(const PreparedReport& report, const QString& path, const ExportOptions& options, const ExportProgress& progress)
{
    const QString temporary = temporaryBeside(path);
    const QByteArray file = QFile::encodeName(temporary);
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook) {
        QFile::remove(temporary);
        cannotWrite(path);
    }
    // A format for each boldness and number format met.
    std::map<std::pair<bool, QString>, lxw_format*> formats;
    // The lambda below hands out pointers into these arrays. Growing the vector moves the
    // QByteArray objects but not the characters they hold, so pointers given out earlier stay
    // valid.
    std::vector<QByteArray> numberFormats; // kept until the workbook closes
    const auto formatOf = [&](const GridCell& cell) -> lxw_format* {
        const bool bold = cell.item->style && cell.item->style->bold;
        const QString number = cell.number ? sheetNumberFormat(cell.numberPattern) : QString();
        // A null format means the library's default cell, so plain text adds nothing to the
        // workbook.
        if (!bold && number.isEmpty()) return nullptr;
        // operator[] creates a null slot for a new pair, and the reference lets the code below
        // fill that same slot. Ten bold cells with the same number format thus share one
        // lxw_format.
        lxw_format*& format = formats[{bold, number}];
        if (!format) {
            format = workbook_add_format(workbook);
            if (bold) format_set_bold(format);
            if (!number.isEmpty()) {
                numberFormats.push_back(number.toUtf8());
                format_set_num_format(format, numberFormats.back().constData());
            }
        }
        return format;
    };
    std::vector<QByteArray> pictures; // libxlsxwriter reads them when the workbook closes
    lxw_worksheet* sheet = nullptr;
    lxw_row_t row = 0;
    for (int index = 0; index < report.pageCount(); ++index) {
        // Without sheetPerPage this holds only for the first page, and later pages go on in the
        // same sheet from the running row. With it, each page opens a sheet and starts again at
        // row 0.
        if (!sheet || options.sheetPerPage) {
            const QByteArray name = (options.sheetPerPage ? QStringLiteral("Página %1").arg(index + 1) : QStringLiteral("Hoja1")).toUtf8();
            sheet = workbook_add_worksheet(workbook, name.constData());
            row = 0;
        }
        const PageGrid grid = pageGrid(report.pages[std::size_t(index)], options.pictures ? XlsxRowMm : 0);
        for (std::size_t l = 0; l < grid.lines.size(); ++l) {
            const lxw_row_t at = row + lxw_row_t(grid.rows[l]);
            for (const GridCell& cell : grid.lines[l]) {
                lxw_format* format = formatOf(cell);
                const lxw_col_t column = lxw_col_t(cell.column);
                if (cell.span > 1) {
                    const QByteArray text = cell.number ? QByteArray() : cell.text.toUtf8();
                    // Merging writes its text into the range's first cell, so a number is merged
                    // with empty text and written afterwards over that cell. In the other order
                    // the empty text would replace the number.
                    worksheet_merge_range(sheet, at, column, at, lxw_col_t(cell.column + cell.span - 1), text.constData(), format);
                    if (cell.number) worksheet_write_number(sheet, at, column, *cell.number, format);
                } else if (cell.number) {
                    worksheet_write_number(sheet, at, column, *cell.number, format);
                } else {
                    worksheet_write_string(sheet, at, column, cell.text.toUtf8().constData(), format);
                }
            }
        }
        for (const GridPicture& placed : grid.pictures) {
            const PagePicture& picture = placed.picture;
            pictures.push_back(pngBytes(picture.image));
            // At its size on the page: the writer sizes a picture by its pixels and their density.
            const double dpiX = picture.image.dotsPerMeterX() > 0 ? picture.image.dotsPerMeterX() * 0.0254 : 96;
            const double dpiY = picture.image.dotsPerMeterY() > 0 ? picture.image.dotsPerMeterY() * 0.0254 : 96;
            lxw_image_options size{};
            // The scale is the pixels wanted over the pixels present. A picture 50.8 mm wide at 96
            // dpi should take 2 * 96 = 192 pixels, so an image of 384 pixels gets 0.5. The max
            // keeps an empty image from dividing by zero.
            size.x_scale = picture.rect.width() / 25.4 * dpiX / std::max(1, picture.image.width());
            size.y_scale = picture.rect.height() / 25.4 * dpiY / std::max(1, picture.image.height());
            worksheet_insert_image_buffer_opt(sheet, row + lxw_row_t(placed.row), lxw_col_t(placed.column),
                                              reinterpret_cast<const unsigned char*>(pictures.back().constData()),
                                              std::size_t(pictures.back().size()), &size);
        }
        // Advances by the grid's full row count rather than by the last line's row, so rows below
        // the last text, such as those a picture takes, are not overwritten by the next page.
        row += lxw_row_t(grid.rowCount);
        pageDone(progress, index, report);
    }
    // A report without pages still needs one sheet, because a workbook must have at least one.
    if (!sheet) workbook_add_worksheet(workbook, "Hoja1");
    // File errors surface here, since closing is what assembles the file. The call also frees the
    // workbook, so neither it nor its formats may be used afterwards.
    if (workbook_close(workbook) != LXW_NO_ERROR) {
        QFile::remove(temporary);
        cannotWrite(path);
    }
    replaceWith(temporary, path);
}

namespace {

// --- BIFF8 ---------------------------------------------------------------------------------

class Records
{
public:
    // A record longer than BIFF8's 8224 bytes goes on in CONTINUE records.
    void add(quint16 type, const QByteArray& data)
    {
        constexpr qsizetype Most = 8224;
        // The loop tests its condition last, so an empty record such as the closing 0x000A still
        // gets its four-byte header. With 10000 bytes of data the first pass writes 8224 under the
        // given type and the second writes 1776 under 0x003C.
        qsizetype at = 0;
        do {
            const QByteArray part = data.mid(at, Most);
            put16(out_, at == 0 ? type : quint16(0x003C));
            put16(out_, quint16(part.size()));
            out_ += part;
            at += Most;
        } while (at < data.size());
    }
    // Open to callers because they need more than add: they read the size as the offset of the
    // next record, and append the finished records of another Records as they are.
    QByteArray& bytes() { return out_; }

    // Low byte first, whatever the host's order: 0x0809 is stored as 09 08. put32 builds on this
    // by writing the low half first.
    static void put16(QByteArray& b, quint16 v) { b += char(v & 0xff), b += char(v >> 8); }
    static void put32(QByteArray& b, quint32 v) { put16(b, quint16(v & 0xffff)), put16(b, quint16(v >> 16)); }

private:
    QByteArray out_;
};

using R = Records;

// A BIFF8 unicode string: the character count (8 or 16 bits), the flag of 16-bit characters,
// the characters.
QByteArray biffString(const QString& text, bool longCount)
{
    QByteArray b;
    // The count is in UTF-16 units, so a character outside the basic plane counts as two. The
    // short form keeps only 8 bits, so its text must not exceed 255 units.
    if (longCount) R::put16(b, quint16(text.size()));
    else b += char(text.size());
    b += char(1);
    for (QChar c : text) R::put16(b, c.unicode());
    return b;
}

// The record that opens each substream: kind is 0x0005 for the workbook's globals and 0x0010 for a
// worksheet.
QByteArray bof(quint16 kind)
{
    QByteArray b;
    R::put16(b, 0x0600);
    R::put16(b, kind);
    R::put16(b, 0x0DBB);
    R::put16(b, 0x07CC);
    R::put32(b, 0);
    R::put32(b, 0x06);
    return b;
}

QByteArray font(bool bold)
{
    QByteArray b;
    R::put16(b, 200); // 10 points in twentieths
    R::put16(b, 0);
    R::put16(b, 0x7FFF);
    R::put16(b, bold ? 700 : 400);
    R::put16(b, 0);
    b += char(0), b += char(0), b += char(0), b += char(0);
    b += biffString(QStringLiteral("Arial"), false);
    return b;
}

// Builds the 20 bytes of a BIFF8 cell format. The order of the records matters more than their
// content, because a cell names its format by position: both writers emit fifteen style formats
// first, so the first real cell format is number 15.
QByteArray xf(quint16 fontIndex, bool style, int fillColour = -1, quint16 numberFormat = 0)
{
    QByteArray b;
    R::put16(b, fontIndex);
    R::put16(b, numberFormat);
    R::put16(b, style ? 0xFFF5 : 0x0001);
    b += char(0x20), b += char(0), b += char(0);
    b += char(style ? 0 : 0xF8); // a cell's own attributes, not its style's
    R::put32(b, 0);
    // Bit 26 selects the solid pattern; without it the fill colour below would not show.
    R::put32(b, fillColour >= 0 ? (1u << 26) : 0);
    // Two 7-bit palette indexes share this word, the pattern's colour in the low bits and its
    // background above. Palette colour 8 gives 8 | 0x2080 = 0x2088; without a fill the system
    // colour 0x40 is used.
    R::put16(b, quint16((fillColour >= 0 ? fillColour : 0x40) | (0x41 << 7)));
    return b;
}

// The workbook's first records: its start, UTF-16 text, the window and the four plain fonts.
Records workbookStart()
{
    Records globals;
    globals.add(0x0809, bof(0x0005));
    QByteArray codepage;
    R::put16(codepage, 1200);
    globals.add(0x0042, codepage);
    QByteArray window1;
    for (quint16 v : {0, 0, 0x3000, 0x2000, 0x0038, 0, 0, 1, 0x0258}) R::put16(window1, v);
    globals.add(0x003D, window1);
    for (int i = 0; i < 4; ++i) globals.add(0x0031, font(false));
    return globals;
}

// The normal style, after the cell formats.
void addNormalStyle(Records& globals)
{
    QByteArray style;
    R::put16(style, 0x8000);
    style += char(0), style += char(char(0xFF));
    globals.add(0x0293, style);
}

// --- pictures: the Office drawing records of BIFF8 ----------------------------------------

QByteArray art(quint16 version, quint16 instance, quint16 type, const QByteArray& body)
{
    // The eight-byte header packs the version into the low 4 bits and the instance into the other
    // 12: version 2 with instance 6 gives 0x62. Version 0xF marks a container, whose body is made
    // of further such records. The length leaves out the header itself.
    QByteArray b;
    R::put16(b, quint16(version | (instance << 4)));
    R::put16(b, type);
    R::put32(b, quint32(body.size()));
    return b + body;
}

struct SheetPicture
{
    // Only the width and height of rect shape the drawing; where the picture stands comes from row
    // and column.
    QByteArray png;
    QRectF rect; // mm on its page
    int row = 0; // in the sheet
    int column = 0;
};

constexpr double ColumnMm = 17.0; // Excel's default column, 8.43 characters
constexpr double RowMm = 4.5;     // its default row, 12.75 points

// The workbook's pictures, in the order the sheets show them (blip i + 1 is pictures[i]).
QByteArray drawingGroup(const std::vector<std::vector<SheetPicture>>& sheets)
{
    // Gathers the image data of the whole workbook into one group. Images are numbered from 1
    // across all sheets and drawings from 1 across the sheets that have pictures, and writeXls
    // counts the same way when it calls writeDrawing. The two must change together, or shapes
    // would point at the wrong image.
    QByteArray store;
    int blips = 0, drawings = 0, shapes = 0;
    QByteArray clusters;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        if (sheets[s].empty()) continue;
        ++drawings;
        shapes += int(sheets[s].size()) + 1;
        R::put32(clusters, quint32(drawings));
        R::put32(clusters, quint32(sheets[s].size() + 2));
        for (const SheetPicture& picture : sheets[s]) {
            ++blips;
            // The digest identifies the image and stands both in the store entry and in the image
            // record. An image shown twice is stored twice, each copy with a reference count of 1.
            const QByteArray uid = QCryptographicHash::hash(picture.png, QCryptographicHash::Md5);
            const QByteArray blip = art(0, 0x6E0, 0xF01E, uid + char(0xFF) + picture.png);
            QByteArray bse;
            bse += char(6), bse += char(6); // PNG for Windows and Mac
            bse += uid;
            R::put16(bse, 0xFF);
            R::put32(bse, quint32(blip.size()));
            R::put32(bse, 1);
            R::put32(bse, 0);
            bse += QByteArray(4, '\0');
            store += art(2, 6, 0xF007, bse + blip);
        }
    }
    QByteArray dgg;
    // Each drawing owns a block of 1024 shape ids starting at its number times 1024, so this is
    // the first id past the last block. With two drawings the ids start at 1024 and 2048, and the
    // limit is 3072.
    R::put32(dgg, quint32((drawings + 1) * 1024));
    R::put32(dgg, quint32(drawings + 1));
    R::put32(dgg, quint32(shapes));
    R::put32(dgg, quint32(drawings));
    return art(0xF, 0, 0xF000, art(0, 0, 0xF006, dgg + clusters) + art(0xF, quint16(blips), 0xF001, store));
}

QByteArray shapeRecord(quint16 shapeType, quint32 id, quint32 flags)
{
    QByteArray fsp;
    R::put32(fsp, id);
    R::put32(fsp, flags);
    return art(2, shapeType, 0xF00A, fsp);
}

QByteArray pictureObject(int id)
{
    QByteArray obj;
    for (quint16 v : {0x15, 0x12, 0x08}) R::put16(obj, v); // ftCmo: a picture
    R::put16(obj, quint16(id));
    R::put16(obj, 0x6011);
    obj += QByteArray(12, '\0');
    for (quint16 v : {0x07, 0x02, 0xFFFF}) R::put16(obj, v); // ftCf
    for (quint16 v : {0x08, 0x02, 0x0000}) R::put16(obj, v); // ftPioGrbit
    R::put32(obj, 0);                                       // ftEnd
    return obj;
}

// The sheet's drawing: its records after the cells, one MSODRAWING and one OBJ per picture.
void writeDrawing(Records& body, const std::vector<SheetPicture>& pictures, int drawing, int firstBlip)
{
    if (pictures.empty()) return;
    // The sheet's group shape takes this id and its pictures the ones after it. Drawing 2 with
    // three pictures uses 2048 for the group and 2049 to 2051 for the pictures.
    const quint32 base = quint32(drawing) * 1024;
    std::vector<QByteArray> containers;
    QByteArray group;
    group += art(1, 0, 0xF009, QByteArray(16, '\0'));
    group += shapeRecord(0, base, 0x0005);
    // The group goes in at index 0, so picture i is containers[i + 1]; the splitting further down
    // relies on this.
    containers.push_back(art(0xF, 0, 0xF004, group));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const SheetPicture& p = pictures[i];
        QByteArray options;
        R::put16(options, 0x4104); // pib: the picture's blip
        R::put32(options, quint32(firstBlip + int(i)));
        QByteArray anchor;
        // Turns a distance from the left edge of a column into a column and a fraction of it in
        // 1023rds. 42.5 mm from column 3 is 2.5 columns of 17 mm, which gives column 5 and 511.
        const auto cell = [](double mm, double size, quint16 first) {
            const double units = mm / size;
            return std::pair<quint16, quint16>{quint16(first + int(units)), quint16((units - int(units)) * 1023)};
        };
        const auto [colL, dxL] = cell(0, ColumnMm, quint16(p.column));
        const auto [colR, dxR] = cell(p.rect.width(), ColumnMm, quint16(p.column));
        // Heights are rounded up to whole rows, at least one: 10 mm is 2.2 rows of 4.5 mm and
        // takes 3. The vertical offsets in the anchor can therefore stay 0.
        const int rowsHigh = std::max(1, int(std::ceil(p.rect.height() / RowMm)));
        R::put16(anchor, 0x0002);
        for (quint16 v : {colL, dxL, quint16(p.row), quint16(0), colR, dxR, quint16(p.row + rowsHigh), quint16(0)})
            R::put16(anchor, v);
        containers.push_back(art(0xF, 0, 0xF004,
                                 shapeRecord(75, base + 1 + quint32(i), 0x0A00) + art(3, 1, 0xF00B, options) +
                                     art(0, 0, 0xF010, anchor) + art(0, 0, 0xF011, {})));
    }
    QByteArray tree;
    for (const QByteArray& c : containers) tree += c;
    QByteArray fdg;
    R::put32(fdg, quint32(pictures.size() + 1));
    R::put32(fdg, base + quint32(pictures.size()));
    // The tree is built whole before it is cut, because the lengths in its container headers must
    // cover all the pictures, including those that go out in later records.
    QByteArray all = art(0xF, 0, 0xF002, art(0, quint16(drawing), 0xF008, fdg) + art(0xF, 0, 0xF003, tree));
    // The first record runs to the end of the first picture's container; each next one holds one.
    qsizetype cut = all.size();
    // Takes off every container after the first picture's. The condition tests before it
    // decrements, so four containers remove numbers 3 and 2 and leave the group and the first
    // picture.
    for (std::size_t i = containers.size(); i-- > 2;) cut -= containers[i].size();
    body.add(0x00EC, all.left(cut));
    body.add(0x005D, pictureObject(1));
    qsizetype at = cut;
    for (std::size_t i = 2; i < containers.size(); ++i) {
        // Each drawing piece must be followed at once by its OBJ record, which ties the shape to
        // an object of the sheet. Object ids run from 1 in picture order.
        body.add(0x00EC, all.mid(at, containers[i].size()));
        at += containers[i].size();
        body.add(0x005D, pictureObject(int(i)));
    }
}

// An OLE2 compound file with one stream, "Workbook", in 512-byte sectors.
QByteArray compoundFile(QByteArray stream)
{
    constexpr quint32 End = 0xFFFFFFFE, Free = 0xFFFFFFFF, FatSector = 0xFFFFFFFD;
    // Streams under 4096 bytes would go to the mini stream; padding keeps it in sectors.
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    // Taken after the padding to 4096 but before the padding to a full sector, so the directory
    // entry does not count the sector's filler.
    const quint32 size = quint32(stream.size());
    stream.append(QByteArray((512 - stream.size() % 512) % 512, '\0'));
    const quint32 streamSectors = quint32(stream.size() / 512);
    // A table sector holds 128 entries, and the table must also describe the directory and itself.
    // 126 stream sectors need 126 + 1 + 1 = 128 entries and fit in one; 127 need a second, which
    // adds an entry of its own.
    quint32 fatSectors = 1;
    while ((streamSectors + 1 + fatSectors) > fatSectors * 128) ++fatSectors;
    // The header has room for 109 table sector numbers, and no further list of them is written.
    // That limits the file to 109 * 128 sectors, just under 7 MB.
    if (fatSectors > 109) throw ReportError(QStringLiteral("El reporte es demasiado grande para un archivo de Excel 97."));
    const quint32 directory = streamSectors;
    QByteArray header;
    header += QByteArray::fromHex("D0CF11E0A1B11AE1");
    header += QByteArray(16, '\0');
    R::put16(header, 0x003E);
    R::put16(header, 0x0003);
    R::put16(header, 0xFFFE);
    R::put16(header, 9);
    R::put16(header, 6);
    header += QByteArray(6, '\0');
    R::put32(header, 0);
    R::put32(header, fatSectors);
    R::put32(header, directory);
    R::put32(header, 0);
    R::put32(header, 4096);
    R::put32(header, End);
    R::put32(header, 0);
    R::put32(header, End);
    R::put32(header, 0);
    for (quint32 i = 0; i < 109; ++i) R::put32(header, i < fatSectors ? directory + 1 + i : Free);

    // Makes one directory entry of 128 bytes, so the four below fill exactly one sector. The
    // name's length is in bytes and includes the closing zero: "Workbook" gives (8 + 1) * 2 = 18,
    // and an unused entry gives 0.
    const auto entry = [](const QString& name, quint8 type, quint32 child, quint32 start, quint32 length) {
        QByteArray e;
        for (QChar c : name) R::put16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        R::put16(e, quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2));
        e += char(type);
        e += char(1); // black
        R::put32(e, 0xFFFFFFFF);
        R::put32(e, 0xFFFFFFFF);
        R::put32(e, child);
        e += QByteArray(16 + 4 + 16, '\0');
        R::put32(e, start);
        R::put32(e, length);
        R::put32(e, 0);
        return e;
    };
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, End, 0) + entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 0, size) +
                     entry({}, 0, 0xFFFFFFFF, 0, 0) + entry({}, 0, 0xFFFFFFFF, 0, 0);

    QByteArray fat;
    // Each sector's entry names the next one and the last holds End. Since the stream starts at
    // sector 0 and is contiguous, entry i is simply i + 1.
    for (quint32 i = 0; i < streamSectors; ++i) R::put32(fat, i + 1 < streamSectors ? i + 1 : End);
    R::put32(fat, End); // the directory
    for (quint32 i = 0; i < fatSectors; ++i) R::put32(fat, FatSector);
    while (quint32(fat.size()) < fatSectors * 512) R::put32(fat, Free);
    return header + stream + dir + fat;
}

} // namespace

// Works in passes because the globals come first in the file, yet depend on all the cells: fills,
// grids and cell formats are gathered first, then the globals are written, then the sheets' cells
// and pictures are laid out, and last the sheets are appended and their offsets patched.
void writeXls(const PreparedReport& report, const QString& path, const ExportOptions& options, const ExportProgress& progress)
{
    // The fills met become the palette's first colours.
    QList<QRgb> fills;
    // The palette has 56 places. A colour met after they are taken is not added, so styleOf later
    // gets -1 from indexOf and leaves that cell unfilled.
    if (options.background)
        for (const PreparedPage& page : report.pages)
            for (const DisplayItem& item : page.items)
                if (item.kind == DisplayItem::Kind::Text && item.fill.isValid() && !fills.contains(item.fill.rgb()) && fills.size() < 56)
                    fills.append(item.fill.rgb());

    // The page indexes of each sheet: one list per page with sheetPerPage, otherwise a single
    // list. A report without pages yields one empty list, so the workbook still has a sheet.
    const auto sheetsOf = [&] {
        std::vector<std::vector<int>> sheets;
        for (int i = 0; i < report.pageCount(); ++i) {
            if (sheets.empty() || options.sheetPerPage) sheets.emplace_back();
            sheets.back().push_back(i);
        }
        if (sheets.empty()) sheets.emplace_back();
        return sheets;
    }();

    // The pages' grids, with room for their pictures where the sheet shows them.
    std::vector<PageGrid> grids;
    for (const PreparedPage& page : report.pages) grids.push_back(pageGrid(page, options.pictures ? RowMm : 0));
    std::vector<std::vector<SheetPicture>> pictures(sheetsOf.size()); // their rows are set below

    // A cell format (XF) for each font, fill and number format met together; the number
    // formats are the workbook's own from 164 on.
    struct CellStyle
    {
        bool bold = false;
        int fill = -1;
        int numberFormat = -1;
        bool operator==(const CellStyle&) const = default;
    };
    QStringList numberFormats;
    std::vector<CellStyle> cellStyles;
    // Returns the cell's format number, registering the combination if it is new. It runs over all
    // the cells before the formats are written and again for each cell record; the second run must
    // find only known styles, since a number added then would have no format record behind it.
    const auto styleOf = [&](const GridCell& cell) {
        CellStyle style;
        if (!cell.item) return quint16(15);
        style.bold = cell.item->style && cell.item->style->bold;
        if (options.background && cell.item->fill.isValid()) style.fill = int(fills.indexOf(cell.item->fill.rgb()));
        if (cell.number) {
            const QString format = sheetNumberFormat(cell.numberPattern);
            if (!numberFormats.contains(format)) numberFormats.append(format);
            style.numberFormat = int(numberFormats.indexOf(format));
        }
        const auto found = std::find(cellStyles.begin(), cellStyles.end(), style);
        if (found != cellStyles.end()) return quint16(15 + (found - cellStyles.begin()));
        cellStyles.push_back(style);
        return quint16(15 + cellStyles.size() - 1);
    };
    cellStyles.push_back({}); // 15: plain
    for (const PageGrid& grid : grids)
        for (const auto& line : grid.lines)
            for (const GridCell& cell : line) styleOf(cell);

    Records globals = workbookStart();
    // The four plain fonts are numbers 0 to 3, and as number 4 is never used this fifth record is
    // known as 5, which is the number bold formats name.
    globals.add(0x0031, font(true)); // index 5: Excel skips font 4
    for (qsizetype i = 0; i < numberFormats.size(); ++i) {
        QByteArray format;
        R::put16(format, quint16(164 + i));
        format += biffString(numberFormats[i], true);
        globals.add(0x041E, format);
    }
    for (int i = 0; i < 15; ++i) globals.add(0x00E0, xf(0, true));
    // Must keep the order of cellStyles, whose positions the cells use. Fills are shifted by 8
    // because the custom palette begins at that index, and number formats by 164 to match the
    // records above.
    for (const CellStyle& style : cellStyles)
        globals.add(0x00E0, xf(style.bold ? 5 : 0, false, style.fill >= 0 ? 8 + style.fill : -1,
                               style.numberFormat >= 0 ? quint16(164 + style.numberFormat) : 0));
    addNormalStyle(globals);
    if (!fills.isEmpty()) {
        QByteArray palette;
        R::put16(palette, 56);
        for (int i = 0; i < 56; ++i) {
            const QRgb c = i < fills.size() ? fills[i] : qRgb(0, 0, 0);
            palette += char(qRed(c)), palette += char(qGreen(c)), palette += char(qBlue(c)), palette += char(0);
        }
        globals.add(0x0092, palette);
    }
    std::vector<qsizetype> sheetOffsets;
    for (std::size_t s = 0; s < sheetsOf.size(); ++s) {
        // Skips the record's own type and length to reach the four-byte offset written as 0 just
        // below. The position stays valid because later records are only appended.
        sheetOffsets.push_back(globals.bytes().size() + 4); // patched below
        QByteArray sheet;
        R::put32(sheet, 0);
        sheet += char(0), sheet += char(0);
        sheet += biffString(options.sheetPerPage ? QStringLiteral("Página %1").arg(s + 1) : QStringLiteral("Hoja1"), false);
        globals.add(0x0085, sheet);
    }

    // Each sheet's cells, and where its pictures stand.
    struct SheetCells
    {
        Records body;
        Records merged; // after the window, where Excel reads them
        quint16 rows = 0, maxColumn = 0;
        std::vector<quint16> breaks;
    };
    std::vector<SheetCells> sheetCells(sheetsOf.size());
    int pageIndex = 0;
    for (std::size_t s = 0; s < sheetsOf.size(); ++s) {
        SheetCells& out = sheetCells[s];
        Records& body = out.body;
        QByteArray merged;
        int row = 0;
        for (int page : sheetsOf[s]) {
            // A break names the first row of the new page, so none is set while the sheet is still
            // at row 0.
            if (row > 0 && options.pageBreaks) out.breaks.push_back(quint16(row));
            const PageGrid& grid = grids[std::size_t(page)];
            const int base = row;
            int extra = 0; // the empty lines' rows
            std::size_t nextPicture = 0;
            const auto placePictures = [&](int upTo) {
                // Stops at the first picture beyond upTo, so the grid's pictures must come in row
                // order. Being called before each line, it places a picture with the empty rows
                // added so far, which keeps it level with the text around it.
                for (; nextPicture < grid.pictures.size() && grid.pictures[nextPicture].row <= upTo; ++nextPicture) {
                    const GridPicture& p = grid.pictures[nextPicture];
                    pictures[s].push_back({pngBytes(p.picture.image), p.picture.rect, base + extra + p.row, p.column});
                }
            };
            const auto& lines = grid.lines;
            for (std::size_t l = 0; l < lines.size(); ++l) {
                placePictures(grid.rows[l]);
                row = base + extra + grid.rows[l];
                if (row > 65535) throw ReportError(QStringLiteral("El reporte tiene más renglones de los que caben en una hoja de Excel 97."));
                for (const GridCell& cell : lines[l]) {
                    // The sheet has 256 columns. Leaving the line here rather than skipping one
                    // cell assumes that its cells run from left to right.
                    if (cell.column >= 256) break;
                    QByteArray record;
                    R::put16(record, quint16(row));
                    R::put16(record, quint16(cell.column));
                    R::put16(record, styleOf(cell));
                    if (cell.number) {
                        const double number = *cell.number;
                        record.append(reinterpret_cast<const char*>(&number), 8);
                        body.add(0x0203, record);
                    } else {
                        record += biffString(cell.text.left(255), true);
                        body.add(0x0204, record);
                    }
                    // A span is cut at the last column: a cell at 250 spanning 10 ends at 255
                    // instead of 259. A range is recorded only if more than one column remains.
                    const int last = std::min(255, cell.column + cell.span - 1);
                    if (last > cell.column) {
                        for (int v : {row, row, cell.column, last}) R::put16(merged, quint16(v));
                    }
                    out.maxColumn = std::max<quint16>(out.maxColumn, quint16(last + 1));
                }
                if (options.emptyLines && l + 1 < lines.size()) {
                    const double gap = lines[l + 1].front().item->rect.top() - lines[l].front().item->rect.top();
                    // Adds a row for each 4.5 mm, RowMm's height, while more than 9 mm remain. A
                    // gap of 20 mm passes 20, 15.5 and 11 and stops at 6.5, so it adds three rows.
                    for (double g = gap; g > 9; g -= 4.5) ++extra;
                }
            }
            placePictures(grid.rowCount);
            row = base + extra + grid.rowCount;
            // Checked again because empty rows and pictures can carry the page past its last line;
            // the count also has to fit the 16 bits of rows.
            if (row > 65535) throw ReportError(QStringLiteral("El reporte tiene más renglones de los que caben en una hoja de Excel 97."));
            if (progress) progress(++pageIndex, report.pageCount());
        }
        out.rows = quint16(row);
        // MERGEDCELLS holds up to 1026 ranges.
        for (qsizetype at = 0; at < merged.size(); at += 1026 * 8) {
            // A full part is 1026 * 8 + 2 = 8210 bytes, under the limit at which Records::add
            // would split it into a CONTINUE record.
            const QByteArray part = merged.mid(at, 1026 * 8);
            QByteArray record;
            R::put16(record, quint16(part.size() / 8));
            out.merged.add(0x00E5, record + part);
        }
    }
    const bool anyPicture = std::any_of(pictures.begin(), pictures.end(), [](const auto& p) { return !p.empty(); });
    // Possible only now, as the pictures were collected while the cells were laid out. It must
    // still precede the end record of the globals and the first sheet.
    if (anyPicture) globals.add(0x00EB, drawingGroup(pictures));
    globals.add(0x000A, {});

    QByteArray stream = globals.bytes();
    for (std::size_t s = 0; s < sheetsOf.size(); ++s) {
        const quint32 at = quint32(stream.size());
        // The globals open the stream, so a position noted in them is the same position here.
        qToLittleEndian(at, stream.data() + sheetOffsets[s]);
        Records sheet;
        sheet.add(0x0809, bof(0x0010));
        Records& body = sheetCells[s].body;
        const quint16 row = sheetCells[s].rows, maxColumn = sheetCells[s].maxColumn;
        const std::vector<quint16>& breaks = sheetCells[s].breaks;
        QByteArray dimensions;
        R::put32(dimensions, 0);
        R::put32(dimensions, row);
        R::put16(dimensions, 0);
        R::put16(dimensions, maxColumn);
        R::put16(dimensions, 0);
        sheet.add(0x0200, dimensions);
        if (options.fitPages) {
            QByteArray wsbool;
            R::put16(wsbool, 0x04C1 | 0x0100);
            sheet.add(0x0081, wsbool);
        }
        if (!breaks.empty()) {
            QByteArray b;
            R::put16(b, quint16(breaks.size()));
            for (quint16 r : breaks) R::put16(b, r), R::put16(b, 0), R::put16(b, 255);
            sheet.add(0x001B, b);
        }
        // Counts the pictures and the drawings of the earlier sheets, as drawingGroup numbered
        // them. With 2, 0 and 3 pictures on three sheets, the third starts at image 3 and is
        // drawing 2.
        int firstBlip = 1, drawing = 0;
        for (std::size_t before = 0; before < s; ++before) {
            firstBlip += int(pictures[before].size());
            drawing += pictures[before].empty() ? 0 : 1;
        }
        writeDrawing(body, pictures[s], drawing + 1, firstBlip);
        sheet.bytes() += body.bytes();
        QByteArray window2;
        for (quint16 v : {0x06B6, 0, 0, 0x40, 0, 0, 0, 0, 0}) R::put16(window2, v);
        sheet.add(0x023E, window2);
        sheet.bytes() += sheetCells[s].merged.bytes();
        sheet.add(0x000A, {});
        stream += sheet.bytes();
    }
    writeFile(path, compoundFile(stream));
}

// Writes plain values under a single cell format, so unlike writeXls it needs no pass over the
// cells before the globals.
void writeXlsSheets(const QList<XlsSheet>& sheets, const QString& path)
{
    Records globals = workbookStart();
    for (int i = 0; i < 15; ++i) globals.add(0x00E0, xf(0, true));
    globals.add(0x00E0, xf(0, false)); // 15: the cells'
    addNormalStyle(globals);
    std::vector<qsizetype> sheetOffsets;
    for (const XlsSheet& sheet : sheets) {
        sheetOffsets.push_back(globals.bytes().size() + 4); // patched below
        QByteArray entry;
        R::put32(entry, 0);
        entry += char(0), entry += char(0);
        // The name goes out as given, so the caller must keep to Excel's rules for sheet names,
        // such as 31 characters at most and no duplicates.
        entry += biffString(sheet.name, false);
        globals.add(0x0085, entry);
    }
    globals.add(0x000A, {});

    QByteArray stream = globals.bytes();
    for (qsizetype s = 0; s < sheets.size(); ++s) {
        const XlsSheet& cells = sheets[s];
        qToLittleEndian(quint32(stream.size()), stream.data() + sheetOffsets[std::size_t(s)]);
        Records sheet;
        sheet.add(0x0809, bof(0x0010));
        quint16 columns = 0;
        for (const QVariantList& row : cells.rows) columns = std::max(columns, quint16(std::min<qsizetype>(row.size(), 256)));
        QByteArray dimensions;
        R::put32(dimensions, 0);
        R::put32(dimensions, quint32(cells.rows.size()));
        R::put16(dimensions, 0);
        R::put16(dimensions, columns);
        R::put16(dimensions, 0);
        sheet.add(0x0200, dimensions);
        // Rows past 65536 and columns past 256 are left out without an error, whereas writeXls
        // throws when the rows do not fit.
        for (qsizetype r = 0; r < cells.rows.size() && r < 65536; ++r) {
            for (qsizetype c = 0; c < cells.rows[r].size() && c < 256; ++c) {
                const QVariant& value = cells.rows[r][c];
                // A null value leaves its cell empty; an empty string that is not null still gets
                // a text record.
                if (value.isNull()) continue;
                QByteArray record;
                R::put16(record, quint16(r));
                R::put16(record, quint16(c));
                R::put16(record, 15);
                const auto type = value.typeId();
                // Only these types become numeric cells, and the rest are written as the text
                // toString gives. Numbers are stored as doubles, so integers beyond 2^53 can lose
                // their last digits.
                if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong) {
                    const double number = value.toDouble();
                    record.append(reinterpret_cast<const char*>(&number), 8);
                    sheet.add(0x0203, record);
                } else {
                    record += biffString(value.toString().left(255), true);
                    sheet.add(0x0204, record);
                }
            }
        }
        QByteArray window2;
        for (int v : {s == 0 ? 0x06B6 : 0x00B6, 0, 0, 0x40, 0, 0, 0, 0, 0}) R::put16(window2, quint16(v));
        sheet.add(0x023E, window2);
        sheet.add(0x000A, {});
        stream += sheet.bytes();
    }
    writeFile(path, compoundFile(stream));
}

void writeDbf(const PreparedReport& report, const QString& path, const ExportProgress& progress)
{
    const auto rows = pageRows(report);
    // Starts at 1 so that a report without text still gets a field. All rows share the fields of
    // the widest one, up to 255.
    qsizetype columns = 1;
    for (const auto& page : rows)
        for (const QStringList& row : page) columns = std::max(columns, row.size());
    columns = std::min<qsizetype>(columns, 255);
    // shapelib names the file itself from a base name ending in ".dbf".
    const QFileInfo info(path);
    const QString temporary = info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() + u'-' +
                              QString::number(QRandomGenerator::global()->generate(), 16) + QStringLiteral(".dbf");
    // LDID 87: the ANSI code page 1252.
    DBFHandle dbf = DBFCreateEx(QFile::encodeName(temporary).constData(), "LDID/87");
    if (!dbf) cannotWrite(path);
    bool ok = true;
    // dBase allows ten characters in a field name, and the longest here, CAMPO255, has eight. 254
    // is the width of each field, to which the texts are cut below.
    for (qsizetype c = 0; c < columns && ok; ++c)
        ok = DBFAddField(dbf, QStringLiteral("CAMPO%1").arg(c + 1).toLatin1().constData(), FTString, 254, 0) >= 0;
    int record = 0;
    for (int index = 0; ok && index < report.pageCount(); ++index) {
        for (const QStringList& row : rows[std::size_t(index)]) {
            // Rows may be shorter than the table: value(c) gives an empty text past a row's end,
            // and a failed write of an empty text does not count as an error.
            for (qsizetype c = 0; c < columns && ok; ++c)
                ok = DBFWriteStringAttribute(dbf, record, int(c), text::encodeCp1252(row.value(c).left(254)).constData()) != 0 ||
                     row.value(c).isEmpty();
            ++record;
        }
        pageDone(progress, index, report);
    }
    // Closed on failure as well, and before the file is removed or moved: closing writes out what
    // is pending, and Windows does not let go of a file that is still open.
    DBFClose(dbf);
    if (!ok) {
        QFile::remove(temporary);
        cannotWrite(path);
    }
    replaceWith(temporary, path);
}

} // namespace zant::report
