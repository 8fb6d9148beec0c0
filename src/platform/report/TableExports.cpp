// The text formats that write the pages as tables or flowing text: HTML tables, SpreadsheetML
// 2003, RTF, and the GIF pictures.

#include "platform/report/ExportSupport.h"
#include "platform/report/HtmlText.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportOutput.h"
#include "platform/text/Cp1252.h"

#include <QFile>
#include <QXmlStreamWriter>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace zant::report {

namespace {

constexpr double LineMm = 4.5; // a gap taller than this between two lines is an empty line

// The rows of a page's grid, and the empty lines its vertical gaps make.
std::vector<const std::vector<GridCell>*> rowsOf(const PageGrid& grid, bool emptyLines)
{
    // The entries point into the grid's own lines, so the grid has to outlive the list; both
    // callers keep it in a named variable while they walk the rows.
    std::vector<const std::vector<GridCell>*> rows; // null: an empty line
    double lastTop = -1;
    for (const auto& line : grid.lines) {
        // The first cell's top stands for the whole line, so a line must hold at least one cell:
        // front() on an empty one is undefined.
        const double top = line.front().item->rect.top();
        // The gap runs from top to top. Tops at 10 and 25 mm give a gap of 15, then 10.5, then 6:
        // two empty lines, while a gap of 9 gives none. The start value of -1 keeps the first line
        // from getting any.
        if (emptyLines && lastTop >= 0)
            for (double gap = top - lastTop; gap > 2 * LineMm; gap -= LineMm) rows.push_back(nullptr);
        rows.push_back(&line);
        lastTop = top;
    }
    return rows;
}

QString htmlText(const DisplayItem& item)
{
    // Text styled as HTML keeps its markup and goes through the sanitizer; escaping it would show
    // the tags as text.
    if (item.style && item.style->html) return sanitizedHtml(item.text);
    // Escaping comes before the line breaks are put in, or the break tags would be escaped too.
    QString text = item.text.toHtmlEscaped();
    return text.replace(u'\n', QLatin1String("<br>"));
}

} // namespace

QByteArray htmlTableExport(const PreparedReport& report, const QString& title, const ExportOptions& options,
                           const ExportProgress& progress)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") + title.toHtmlEscaped() +
                   QStringLiteral("</title>\n<style>\ntable{table-layout:fixed;border-collapse:collapse;margin:0 0 5mm 0}\n"
                                  "td{padding:0 1mm;vertical-align:top;font-family:'DejaVu Sans';font-size:8pt}\n"
                                  "</style>\n</head>\n<body>\n");
    for (int index = 0; index < report.pageCount(); ++index) {
        const PreparedPage& page = report.pages[std::size_t(index)];
        html += QStringLiteral("<table style=\"width:%1mm\">\n").arg(page.size.width(), 0, 'f', 1);
        const PageGrid grid = pageGrid(page);
        for (const std::vector<GridCell>* row : rowsOf(grid, options.emptyLines)) {
            html += QLatin1String("<tr>");
            // A null row still gets a cell with a non-breaking space, since a row without content
            // would collapse.
            if (!row) html += QLatin1String("<td>&nbsp;</td>");
            // The next grid column not yet written. With it at 1, a cell at column 3 that spans 2
            // gets two empty cells before it and leaves it at 5. This relies on the cells of a row
            // coming in ascending column order.
            int column = 0;
            // The conditional copies the row, because its other branch is a temporary vector; the
            // loop keeps the copy alive, and the copied cells still point at the same items.
            for (const GridCell& cell : row ? *row : std::vector<GridCell>{}) {
                for (; column < cell.column; ++column) html += QLatin1String("<td></td>");
                const DisplayItem* item = cell.item;
                QString css;
                if (item->style) {
                    if (item->style->bold) css += QLatin1String("font-weight:bold;");
                    if (item->style->italic) css += QLatin1String("font-style:italic;");
                    if (item->style->alignment & Qt::AlignRight) css += QLatin1String("text-align:right;");
                    else if (item->style->alignment & Qt::AlignHCenter) css += QLatin1String("text-align:center;");
                }
                const QString span = cell.span > 1 ? QStringLiteral(" colspan=\"%1\"").arg(cell.span) : QString();
                // The three-argument form fills the places in one pass, so a "%1" inside the
                // report's text is not taken for a place marker, as it would be with chained arg()
                // calls.
                html += QStringLiteral("<td%1 style=\"%2\">%3</td>").arg(span, css, htmlText(*item));
                column = cell.column + cell.span;
            }
            html += QLatin1String("</tr>\n");
        }
        html += QLatin1String("</table>\n");
        // Pictures follow the page's table in the flow: they keep their size in millimetres but
        // not their position.
        if (options.pictures)
            for (const PagePicture& picture : pagePictures(page))
                html += QStringLiteral("<p><img src=\"%1\" style=\"width:%2mm;height:%3mm\" alt=\"\"></p>\n")
                            .arg(pngDataUri(picture.image))
                            .arg(picture.rect.width(), 0, 'f', 1)
                            .arg(picture.rect.height(), 0, 'f', 1);
        pageDone(progress, index, report);
    }
    html += QLatin1String("</body>\n</html>\n");
    // The encoding has to match the charset declared in the head.
    return html.toUtf8();
}

// Goes over the same grids twice: the first pass registers the styles, because the Styles element
// stands before the sheets, and the second writes the cells and looks the same styles up.
QByteArray excelXmlExport(const PreparedReport& report, const ExportOptions& options, const ExportProgress& progress)
{
    std::vector<PageGrid> grids;
    for (const PreparedPage& page : report.pages) grids.push_back(pageGrid(page));
    // One style for each fill, boldness and number format met together.
    struct Style
    {
        QString fill; // empty: none
        bool bold = false;
        // Being optional, it keeps a cell without a number apart from a number whose format is
        // empty.
        std::optional<QString> numberFormat;
        bool operator==(const Style&) const = default;
    };
    std::vector<Style> styles;
    const auto styleOf = [&](const GridCell& cell) {
        Style style;
        if (options.background && cell.item->fill.isValid()) style.fill = cell.item->fill.name();
        style.bold = cell.item->style && cell.item->style->bold;
        if (cell.number) style.numberFormat = sheetNumberFormat(cell.numberPattern);
        if (style == Style{}) return -1;
        // The position of an equal style is also the number in its ID, so entries must not be
        // reordered or removed once handed out.
        const auto found = std::find(styles.begin(), styles.end(), style);
        if (found != styles.end()) return int(found - styles.begin());
        styles.push_back(style);
        return int(styles.size()) - 1;
    };
    // Run only to fill the styles; the results are dropped. The calls in the writing pass then
    // find their entry and add none, so each StyleID written has its Style element.
    for (const PageGrid& grid : grids)
        for (const auto& line : grid.lines)
            for (const GridCell& cell : line) styleOf(cell);

    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    // Declared before the first element, the prefix lands on Workbook. XML gives attributes no
    // default namespace, so they need the prefix even though the elements have the default one.
    xml.writeNamespace(ss, QStringLiteral("ss"));
    xml.writeStartElement(QStringLiteral("Workbook"));
    xml.writeDefaultNamespace(ss);
    xml.writeStartElement(ss, QStringLiteral("Styles"));
    for (std::size_t i = 0; i < styles.size(); ++i) {
        xml.writeStartElement(ss, QStringLiteral("Style"));
        xml.writeAttribute(ss, QStringLiteral("ID"), QStringLiteral("s%1").arg(i));
        if (styles[i].bold) {
            // Attributes written after writeEmptyElement still go to that element, until the next
            // one starts.
            xml.writeEmptyElement(ss, QStringLiteral("Font"));
            xml.writeAttribute(ss, QStringLiteral("Bold"), QStringLiteral("1"));
        }
        if (!styles[i].fill.isEmpty()) {
            xml.writeEmptyElement(ss, QStringLiteral("Interior"));
            xml.writeAttribute(ss, QStringLiteral("Color"), styles[i].fill);
            xml.writeAttribute(ss, QStringLiteral("Pattern"), QStringLiteral("Solid"));
        }
        if (styles[i].numberFormat) {
            xml.writeEmptyElement(ss, QStringLiteral("NumberFormat"));
            xml.writeAttribute(ss, QStringLiteral("Format"), *styles[i].numberFormat);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    const auto startSheet = [&](const QString& name) {
        xml.writeStartElement(ss, QStringLiteral("Worksheet"));
        xml.writeAttribute(ss, QStringLiteral("Name"), name);
        xml.writeStartElement(ss, QStringLiteral("Table"));
    };
    const auto endSheet = [&] {
        xml.writeEndElement();
        xml.writeEndElement();
    };
    if (!options.sheetPerPage) startSheet(QStringLiteral("Hoja1"));
    for (int index = 0; index < report.pageCount(); ++index) {
        if (options.sheetPerPage) startSheet(QStringLiteral("Página %1").arg(index + 1));
        for (const std::vector<GridCell>* row : rowsOf(grids[std::size_t(index)], options.emptyLines)) {
            // A null row becomes a Row without cells, which still takes up one line of the sheet.
            xml.writeStartElement(ss, QStringLiteral("Row"));
            int column = 0;
            for (const GridCell& cell : row ? *row : std::vector<GridCell>{}) {
                xml.writeStartElement(ss, QStringLiteral("Cell"));
                // Index counts from 1 and is needed only where columns are skipped: a cell at grid
                // column 3, with column at 1, gets Index 4.
                if (cell.column != column) xml.writeAttribute(ss, QStringLiteral("Index"), QString::number(cell.column + 1));
                // MergeAcross counts the further columns, so a span of 3 is written as 2. The next
                // cell continues after the merged ones, which is the position column then holds.
                if (cell.span > 1) xml.writeAttribute(ss, QStringLiteral("MergeAcross"), QString::number(cell.span - 1));
                column = cell.column + cell.span;
                if (const int style = styleOf(cell); style >= 0)
                    xml.writeAttribute(ss, QStringLiteral("StyleID"), QStringLiteral("s%1").arg(style));
                xml.writeStartElement(ss, QStringLiteral("Data"));
                xml.writeAttribute(ss, QStringLiteral("Type"), cell.number ? QStringLiteral("Number") : QStringLiteral("String"));
                // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
                // QString::number writes a decimal point whatever the locale.
                xml.writeCharacters(cell.number ? QString::number(*cell.number, 'g', 15) : cell.text);
                xml.writeEndElement();
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        if (options.sheetPerPage) endSheet();
        pageDone(progress, index, report);
    }
    if (!options.sheetPerPage) endSheet();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

namespace {

// RTF text: the control characters escaped, the rest of the ANSI code page as \'xx, anything
// beyond it as \uN with a '?' for readers that do not know it.
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(u);
        } else if (c == u'\n') {
            // The space ends the control word and is swallowed by the reader; without it a letter
            // that follows would join the word.
            out += "\\line ";
        } else if (c == u'\r') {
            // Dropped, so "\r\n" gives a single break, from its "\n".
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else if (const QByteArray ansi = text::encodeCp1252(QString(c)); ansi.size() == 1 && ansi != "?") {
            // An "é" is E9 in the code page and becomes \'e9. A result of "?" is refused here; a
            // real question mark was already written as ASCII.
            out += "\\'" + ansi.toHex();
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

// A twip is 1/1440 inch: 210 mm gives 11905.5, rounded to 11906.
int twips(double mm) { return int(std::lround(mm * 1440 / 25.4)); }

} // namespace

// Works from the page's items and not from its grid: each text becomes a paragraph placed by
// absolute position, so no columns or empty lines are worked out.
QByteArray rtfExport(const PreparedReport& report, const ExportOptions& options, const ExportProgress& progress)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\n";
    // The colour table: index 0 is the default, then each colour met.
    QStringList colors;
    for (const PreparedPage& page : report.pages)
        for (const DisplayItem& item : page.items) {
            // A colour looked up further down has to be gathered here first: indexOf gives -1 for
            // a missing one, and the 1 added there would turn it into 0, the default.
            if (item.style && !colors.contains(item.style->color.name())) colors.append(item.style->color.name());
            if (options.background && item.kind == DisplayItem::Kind::Text && item.fill.isValid() && !colors.contains(item.fill.name()))
                colors.append(item.fill.name());
        }
    rtf += "{\\colortbl;";
    for (const QString& name : colors) {
        const QColor c(name);
        rtf += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ';';
    }
    rtf += "}\n";
    if (!report.pages.empty()) {
        const QSizeF size = report.pages.front().size;
        rtf += "\\paperw" + QByteArray::number(twips(size.width())) + "\\paperh" + QByteArray::number(twips(size.height())) +
               "\\margl0\\margr0\\margt0\\margb0\n";
    }
    for (int index = 0; index < report.pageCount(); ++index) {
        const PreparedPage& page = report.pages[std::size_t(index)];
        // Each text in a frame placed on the page, as it is laid out; a chart's in its picture.
        for (const DisplayItem& item : page.items) {
            if (item.kind != DisplayItem::Kind::Text || item.chart) continue;
            const QString text = plainText(item);
            if (text.trimmed().isEmpty()) continue;
            // Positions count from the page's edges. The minus after absh makes the height exact
            // instead of a minimum, and the floor of 1 mm, 57 twips, avoids a zero, which would
            // mean automatic size.
            QByteArray frame = "{\\pard\\pvpg\\phpg\\posx" + QByteArray::number(twips(item.rect.left())) + "\\posy" +
                               QByteArray::number(twips(item.rect.top())) + "\\absw" +
                               QByteArray::number(twips(std::max(1.0, item.rect.width()))) + "\\absh-" +
                               QByteArray::number(twips(std::max(1.0, item.rect.height())));
            if (item.style) {
                const int align = item.style->alignment;
                frame += align & Qt::AlignRight ? "\\qr" : align & Qt::AlignHCenter ? "\\qc" : "\\ql";
                // Font sizes are in half points: 8.5 pt is written as 17.
                frame += "\\f0\\fs" + QByteArray::number(int(std::lround(item.style->fontSize * 2)));
                frame += "\\cf" + QByteArray::number(colors.indexOf(item.style->color.name()) + 1);
                if (item.style->bold) frame += "\\b";
                if (item.style->italic) frame += "\\i";
                if (item.style->underline) frame += "\\ul";
            }
            if (options.background && item.fill.isValid())
                frame += "\\cbpat" + QByteArray::number(colors.indexOf(item.fill.name()) + 1);
            // The space ends the last control word, so a text that starts with digits cannot run
            // into its number. The braces keep the formatting inside this frame.
            rtf += frame + ' ' + rtfText(text) + "\\par}\n";
        }
        if (options.pictures)
            for (const PagePicture& picture : pagePictures(page)) {
                // The picw and pich values are pixels, the goal values the size on paper in twips;
                // the PNG bytes follow as hex digits.
                rtf += "{\\pard\\pvpg\\phpg\\posx" + QByteArray::number(twips(picture.rect.left())) + "\\posy" +
                       QByteArray::number(twips(picture.rect.top())) + "\\absw" + QByteArray::number(twips(picture.rect.width())) +
                       " {\\pict\\pngblip\\picw" + QByteArray::number(picture.image.width()) + "\\pich" +
                       QByteArray::number(picture.image.height()) + "\\picwgoal" + QByteArray::number(twips(picture.rect.width())) +
                       "\\pichgoal" + QByteArray::number(twips(picture.rect.height())) + '\n' + pngBytes(picture.image).toHex() +
                       "}\\par}\n";
            }
        // Frames stand on the plain paragraph after them; each page has its own, which starts
        // the page: without it a reader sets the frames of a page that has no flowing text of its
        // own over the page before.
        rtf += QByteArray("{\\pard\\plain") + (index > 0 && options.pageBreaks ? "\\pagebb" : "") + "\\sb0\\sa0\\fs2\\par}\n";
        pageDone(progress, index, report);
    }
    rtf += "}\n";
    return rtf;
}

// Writes one file for each page and returns their paths in page order. A failure throws at once,
// and the files of earlier pages stay in place.
QStringList writeGif(const PreparedReport& report, const QString& path, const ExportProgress& progress)
{
    constexpr double Dpi = 150;
    QStringList written;
    for (int index = 0; index < report.pageCount(); ++index) {
        const QImage image = pageImage(report.pages[std::size_t(index)], Dpi).convertToFormat(QImage::Format_RGB888);
        const int width = image.width(), height = image.height();
        std::vector<GifByteType> red(std::size_t(width) * height), green(red.size()), blue(red.size());
        for (int y = 0; y < height; ++y) {
            // Rows are read through constScanLine because QImage pads them to a multiple of four
            // bytes, so pixel data is not contiguous across rows.
            const uchar* line = image.constScanLine(y);
            for (int x = 0; x < width; ++x) {
                const std::size_t at = std::size_t(y) * width + x;
                red[at] = line[3 * x], green[at] = line[3 * x + 1], blue[at] = line[3 * x + 2];
            }
        }
        // Goes in as the most colours allowed and comes back as the number the quantizer used.
        int colors = 256;
        GifColorType palette[256];
        std::vector<GifByteType> pixels(red.size());
        if (GifQuantizeBuffer(unsigned(width), unsigned(height), &colors, red.data(), green.data(), blue.data(), pixels.data(),
                              palette) == GIF_ERROR)
            throw ReportError(QStringLiteral("No es posible convertir la página %1 a GIF.").arg(index + 1));
        // The quantizer gives each colour the middle of its bucket (white comes out 248, 248, 248):
        // each colour becomes the mean of the pixels it stands for.
        std::vector<std::array<quint64, 4>> sums(256, {0, 0, 0, 0});
        for (std::size_t at = 0; at < pixels.size(); ++at) {
            auto& sum = sums[pixels[at]];
            // The fourth sum counts the pixels.
            sum[0] += red[at], sum[1] += green[at], sum[2] += blue[at], ++sum[3];
        }
        // Adding n / 2 rounds to the nearest: a sum of 1018 over 4 pixels gives 1020 / 4 = 255
        // instead of 254. An entry without pixels is left alone, which also avoids dividing by
        // zero.
        for (int c = 0; c < colors; ++c)
            if (const quint64 n = sums[std::size_t(c)][3]; n > 0)
                palette[c] = {GifByteType((sums[std::size_t(c)][0] + n / 2) / n), GifByteType((sums[std::size_t(c)][1] + n / 2) / n),
                              GifByteType((sums[std::size_t(c)][2] + n / 2) / n)};
        const QString file = numberedPath(path, index);
        const QString temporary = temporaryBeside(file);
        int error = 0;
        GifFileType* gif = EGifOpenFileName(QFile::encodeName(temporary).constData(), false, &error);
        // GifMakeMapObject accepts only powers of two, so the full 256 are passed whatever colors
        // holds.
        ColorMapObject* map = GifMakeMapObject(256, palette);
        bool ok = gif && map;
        if (ok) {
            EGifSetGifVersion(gif, true);
            // The map goes in as the global one; the null in the image descriptor makes the
            // picture use it.
            ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_ERROR &&
                 EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_ERROR;
            for (int y = 0; ok && y < height; ++y)
                ok = EGifPutLine(gif, pixels.data() + std::size_t(y) * width, width) != GIF_ERROR;
        }
        // Closed after a failed write too, to release the handle, and before the file is removed
        // or renamed. Closing writes the end of the file, so its error counts as a failed write.
        if (gif && EGifCloseFile(gif, &error) == GIF_ERROR) ok = false;
        // The screen descriptor made its own copy of the map, so this one is freed here.
        if (map) GifFreeMapObject(map);
        if (!ok) {
            QFile::remove(temporary);
            throw ReportError(QStringLiteral("No es posible escribir el archivo %1.").arg(file));
        }
        // Only a completely written file takes the final name; until then a file already there is
        // untouched.
        replaceWith(temporary, file);
        written.append(file);
        pageDone(progress, index, report);
    }
    return written;
}

} // namespace zant::report
