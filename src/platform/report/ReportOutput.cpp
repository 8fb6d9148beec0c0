/*
 * Turns a prepared report, whose pages already hold positioned display items, into printed pages
 * or export files. Export goes through exportReport, which first narrows the report to the chosen
 * page range and then picks a writer by format. Text, CSV and layered HTML are built here as byte
 * arrays, PDF and printing share PreparedPageSource, pixel images and SVG are painted from the
 * same pages, and the remaining formats are handed to other functions along with the report. Items
 * are measured in millimetres, and each branch converts them to its own unit. Writing problems
 * detected here are thrown as ReportError with a message for the user, and success gives the list
 * of files written.
 */
#include "platform/report/ReportOutput.h"

#include "platform/text/Cp1252.h"
#include "platform/report/ExportSupport.h"
#include "platform/report/HtmlText.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportTemplate.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>

namespace zant::report {

namespace {

// Resolution of the JPEG, BMP and TIFF pages: at 150 dots per inch a 210 mm wide page comes to
// about 1240 pixels.
constexpr double PictureDpi = 150;
constexpr double PageGapMm = 5; // between the pages of one-file exports
constexpr double TextColumnMm = 2.54; // one character of the text export

// Runs of columns that are blank on every line shrink to one blank; at the left they go.
QStringList squeezeBlankColumns(const QStringList& lines)
{
    // Lines differ in length, so the flags must span the longest one. Positions beyond the end of
    // a shorter line leave their flag alone and so count as blank for it.
    qsizetype width = 0;
    for (const QString& line : lines) width = std::max(width, line.size());
    // Each column starts as blank, and a single non-space character on any line clears it for the
    // whole text.
    std::vector<bool> blank(width, true);
    for (const QString& line : lines)
        for (qsizetype i = 0; i < line.size(); ++i)
            if (line[i] != u' ') blank[i] = false;
    QStringList out;
    for (const QString& line : lines) {
        QString squeezed;
        // A blank column goes when it is the first one or follows another blank one, so the first
        // blank after a filled column stays. With "A   B" and "C   D", columns 1 to 3 are blank, 1
        // is kept, 2 and 3 go, giving "A B" and "C D". The same columns leave every line, which
        // keeps the text aligned.
        for (qsizetype i = 0; i < line.size(); ++i)
            if (!(blank[i] && (i == 0 || blank[i - 1]))) squeezed += line[i];
        out.append(squeezed);
    }
    return out;
}

// Gives #rrggbb, so any transparency of the colour is lost.
QString cssColor(const QColor& c) { return c.name(QColor::HexRgb); }

// Two fixed decimals with a point whatever the user's locale, as CSS requires: 12.5 becomes
// 12.50mm.
QString mm(double value) { return QString::number(value, 'f', 2) + QLatin1String("mm"); }

} // namespace

void PreparedPageSource::paintPage(int page, QPainter& painter, double pixelsPerMm) const
{
    // The qualification is needed: inside this method a plain paintPage would find the member
    // itself, not the free function that draws the items.
    report::paintPage(painter, report_.pages[page], pixelsPerMm);
    pageDone(progress_, page, report_);
}

void printReport(const PreparedReport& report, const devices::PrintJob& job)
{
    // No progress callback is passed here, unlike in the PDF export. The temporary source lives
    // until print returns, so it must not be kept beyond that call.
    devices::print(job, PreparedPageSource(report));
}

QString exportExtension(ExportFormat format)
{
    // Without a default label, compilers can warn when a new format has no case. The empty result
    // after the switch serves only values outside the enumeration.
    switch (format) {
    case ExportFormat::Pdf: return QStringLiteral("pdf");
    case ExportFormat::Jpeg: return QStringLiteral("jpg");
    case ExportFormat::Bmp: return QStringLiteral("bmp");
    case ExportFormat::Tiff: return QStringLiteral("tif");
    case ExportFormat::Svg: return QStringLiteral("svg");
    case ExportFormat::Html:
    case ExportFormat::Html5Layered:
    case ExportFormat::Html4Layered: return QStringLiteral("html");
    case ExportFormat::Text: return QStringLiteral("txt");
    case ExportFormat::Csv: return QStringLiteral("csv");
    case ExportFormat::Xlsx: return QStringLiteral("xlsx");
    case ExportFormat::Docx: return QStringLiteral("docx");
    case ExportFormat::Pptx: return QStringLiteral("pptx");
    case ExportFormat::Ods: return QStringLiteral("ods");
    case ExportFormat::Odt: return QStringLiteral("odt");
    case ExportFormat::Xls: return QStringLiteral("xls");
    case ExportFormat::ExcelXml: return QStringLiteral("xml");
    case ExportFormat::Rtf: return QStringLiteral("rtf");
    case ExportFormat::Gif: return QStringLiteral("gif");
    case ExportFormat::Dbf: return QStringLiteral("dbf");
    }
    return {};
}

ExportOptions defaultExportOptions(ExportFormat format)
{
    // Formats without a case keep the defaults of ExportOptions; only the differences are set
    // here.
    ExportOptions options;
    switch (format) {
    case ExportFormat::Ods: options.sheetPerPage = true; break;
    case ExportFormat::Xlsx: options.background = false; break;
    default: break;
    }
    return options;
}

// Gives zero-based page indexes in the order written, each page once: "3, 1-3" gives 2, 0, 1. A
// blank range means all pages. Anything malformed throws, including an empty part as in "1,,2" or
// an open end as in "5-", because an empty string does not convert to a number.
std::vector<int> pagesInRange(const QString& range, int pageCount)
{
    std::vector<int> pages;
    if (range.trimmed().isEmpty()) {
        for (int i = 0; i < pageCount; ++i) pages.push_back(i);
        return pages;
    }
    const auto wrong = [&] {
        return ReportError(QStringLiteral("El rango de páginas \"%1\" no es válido, escríbelo como 1-3, 5 "
                                          "con páginas de la 1 a la %2, por favor.")
                               .arg(range)
                               .arg(pageCount));
    };
    for (const QString& part : range.split(u',')) {
        const QStringList ends = part.split(u'-');
        bool okFirst = false, okLast = false;
        const int first = ends.value(0).trimmed().toInt(&okFirst);
        const int last = ends.size() == 2 ? ends[1].trimmed().toInt(&okLast) : first;
        // A lone number reuses first as last without converting it again, so its success flag must
        // be copied too, or "5" would be rejected.
        if (ends.size() == 1) okLast = okFirst;
        // Together these tests give 1 <= first <= last <= pageCount, so callers can index the
        // pages without checking again.
        if (!okFirst || !okLast || ends.size() > 2 || first < 1 || last < first || last > pageCount) throw wrong();
        for (int p = first; p <= last; ++p)
            if (std::find(pages.begin(), pages.end(), p - 1) == pages.end()) pages.push_back(p - 1);
    }
    return pages;
}

// Places each value on a character grid by its position on the page, one column per 2.54 mm, and
// then squeezes the blank columns out.
QByteArray textExport(const PreparedReport& report, const ExportProgress& progress)
{
    QStringList lines;
    for (int index = 0; index < report.pageCount(); ++index) {
        for (const auto& line : textLines(report.pages[index], ChartLabels::AsText)) {
            QString text;
            for (const DisplayItem* item : line) {
                const QString value = flat(plainText(*item));
                const int align = item->style ? item->style->alignment : Qt::AlignLeft;
                // Left-aligned text starts at its left edge. For right alignment the end is fixed
                // instead: a right edge at 50.8 mm is column 20, so a value of 5 characters starts
                // at 15. Centred text starts half its length before the middle.
                qsizetype column = qRound(item->rect.left() / TextColumnMm);
                if (align & Qt::AlignRight)
                    column = qRound(item->rect.right() / TextColumnMm) - value.size();
                else if (align & Qt::AlignHCenter)
                    column = qRound(item->rect.center().x() / TextColumnMm) - value.size() / 2;
                // A value never overwrites what is already on the line: if its column is taken, it
                // moves right to leave one blank after the previous text. This also brings
                // negative columns up to 0.
                column = std::max(column, text.isEmpty() ? qsizetype(0) : text.size() + 1);
                text = text.leftJustified(column, u' ') + value;
            }
            if (!text.trimmed().isEmpty()) lines.append(text);
        }
        pageDone(progress, index, report);
    }
    // Squeezed once over the lines of all pages, not page by page, so that columns stay aligned
    // through the whole report.
    const QString joined = squeezeBlankColumns(lines).join(QLatin1String("\r\n"));
    return text::encodeCp1252(lines.isEmpty() ? QString() : joined + QLatin1String("\r\n"));
}

// One record per line of text, with its values as cells in the order found. Gaps on the page
// produce no empty cells, so the same cell number can stand for different columns on different
// lines.
QByteArray csvExport(const PreparedReport& report, const ExportProgress& progress)
{
    QString out;
    for (int index = 0; index < report.pageCount(); ++index) {
        for (const auto& line : textLines(report.pages[index], ChartLabels::AsText)) {
            QStringList cells;
            for (const DisplayItem* item : line) {
                // A cell holding a comma or a quote is put in quotes and its inner quotes are
                // doubled, so 5" tube, blue becomes "5"" tube, blue". Without this the comma would
                // split the cell in two.
                QString cell = flat(plainText(*item));
                if (cell.contains(u',') || cell.contains(u'"'))
                    cell = u'"' + cell.replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
                cells.append(cell);
            }
            out += cells.join(u',') + QLatin1String("\r\n");
        }
        pageDone(progress, index, report);
    }
    return text::encodeCp1252(out);
}

// Writes each page as a box with its items placed absolutely inside it. An empty pictureSource
// embeds the pictures as data URIs; otherwise it is called once per picture and must return the
// text for the src attribute.
QByteArray layeredHtmlExport(const PreparedReport& report, const QString& title, bool anchors,
                             const std::function<QString(const QImage&)>& pictureSource,
                             const ExportProgress& progress)
{
    // The page is position:relative so that its children are measured from its own corner, and
    // border-box keeps their borders and padding within the given width and height.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
                   title.toHtmlEscaped() +
                   QStringLiteral("</title>\n<style>\n.page{position:relative;overflow:hidden;"
                                  "margin-bottom:5mm;border:1px solid #ccc}\n"
                                  ".page>*{position:absolute;box-sizing:border-box;margin:0}\n"
                                  "</style>\n</head>\n<body>\n");
    for (int index = 0; index < report.pageCount(); ++index) {
        const PreparedPage& page = report.pages[index];
        // Numbered from 1 within the exported pages, so exporting only page 3 gives PageN1.
        if (anchors) html += QStringLiteral("<a id=\"PageN%1\"></a>\n").arg(index + 1);
        html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                    .arg(mm(page.size.width()), mm(page.size.height()));
        for (const DisplayItem& item : page.items) {
            // Painting these items here as well would show the chart's parts twice.
            if (item.chart) continue; // drawn whole below
            const QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                                    .arg(mm(item.rect.left()), mm(item.rect.top()),
                                         mm(item.rect.width()), mm(item.rect.height()));
            switch (item.kind) {
            case DisplayItem::Kind::Text: {
                QString css = box;
                if (item.fill.isValid()) css += QStringLiteral("background:%1;").arg(cssColor(item.fill));
                // Each side has its own bit in frame, so a text can have any combination of
                // borders.
                const auto side = [&](int bit, const char* name) {
                    if (item.frame & bit)
                        css += QStringLiteral("border-%1:%2 solid %3;")
                                   .arg(QLatin1String(name), mm(item.penWidth), cssColor(item.penColor));
                };
                side(FrameLeft, "left");
                side(FrameTop, "top");
                side(FrameRight, "right");
                side(FrameBottom, "bottom");
                if (item.style) {
                    const TextStyle& s = *item.style;
                    css += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;padding:0 %4;")
                               .arg(s.fontFamily)
                               .arg(s.fontSize)
                               .arg(cssColor(s.color), mm(TextPadding));
                    if (s.bold) css += QLatin1String("font-weight:bold;");
                    if (s.italic) css += QLatin1String("font-style:italic;");
                    if (s.underline) css += QLatin1String("text-decoration:underline;");
                    if (s.alignment & Qt::AlignRight) css += QLatin1String("text-align:right;");
                    else if (s.alignment & Qt::AlignHCenter) css += QLatin1String("text-align:center;");
                    if (!s.wordWrap) css += QLatin1String("white-space:nowrap;");
                }
                // Text marked as HTML keeps markup through sanitizedHtml; other text is escaped so
                // that characters such as < are shown literally.
                QString text = item.style && item.style->html ? sanitizedHtml(item.text) : item.text.toHtmlEscaped();
                // Must come after the escaping, which would otherwise turn the inserted tag into
                // visible text.
                text.replace(u'\n', QLatin1String("<br>"));
                html += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(css, text);
                break;
            }
            case DisplayItem::Kind::Line: {
                const QRectF& r = item.rect;
                // A line becomes a filled box. Its rectangle may run backwards, so the smaller
                // edge and the absolute size are used: from x 80 to 20 gives left 20 and width 60.
                // The pen width is the least size in both directions, since a horizontal line has
                // height 0 and would not show.
                html += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;"
                                       "background:%5\"></div>\n")
                            .arg(mm(std::min(r.left(), r.right())), mm(std::min(r.top(), r.bottom())),
                                 mm(std::max(std::abs(r.width()), item.penWidth)),
                                 mm(std::max(std::abs(r.height()), item.penWidth)),
                                 cssColor(item.penColor));
                break;
            }
            case DisplayItem::Kind::Bars:
            case DisplayItem::Kind::Image:
            case DisplayItem::Kind::Shape:
            {
                // Bars and shapes have no HTML counterpart here, so they are rendered to a picture
                // and share the image path.
                const QImage picture = item.kind == DisplayItem::Kind::Bars    ? barsImage(item)
                                       : item.kind == DisplayItem::Kind::Shape ? shapeImage(item)
                                                                               : item.image;
                html += QStringLiteral("<img style=\"%1\" src=\"%2\" alt=\"\">\n")
                            .arg(box, (pictureSource ? pictureSource(picture) : pngDataUri(picture)).toHtmlEscaped());
            }
                break;
            }
        }
        // Charts come after the other items of the page, so they lie on top where they overlap.
        // Their numbers start at 1, because 0 in an item means that it belongs to no chart.
        for (std::size_t c = 0; c < page.charts.size(); ++c) {
            const QRectF& r = page.charts[c];
            const QImage picture = chartImage(page, int(c) + 1);
            html += QStringLiteral("<img style=\"left:%1;top:%2;width:%3;height:%4;\" src=\"%5\" alt=\"\">\n")
                        .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()),
                             (pictureSource ? pictureSource(picture) : pngDataUri(picture)).toHtmlEscaped());
        }
        html += QLatin1String("</div>\n");
        pageDone(progress, index, report);
    }
    html += QLatin1String("</body>\n</html>\n");
    return html.toUtf8();
}

// Returns the paths of the files written, which can be several for one call.
QStringList exportReport(const PreparedReport& all, ExportFormat format, const QString& path,
                         const QString& title, const ExportProgress& progress, const ExportOptions& options)
{
    // Filled only when a range is given, and with pages alone. It is declared at this level
    // because report may refer to it until the end of the function.
    PreparedReport chosen;
    const bool everyPage = options.pageRange.trimmed().isEmpty();
    if (!everyPage)
        for (int page : pagesInRange(options.pageRange, all.pageCount())) chosen.pages.push_back(all.pages[std::size_t(page)]);
    // Binds a reference, so exporting everything copies no pages. From here on page indexes and
    // counts are those of the selection, in progress reports too.
    const PreparedReport& report = everyPage ? all : chosen;
    switch (format) {
    case ExportFormat::Pdf: {
        {
            // The inner block destroys the writer before the size is checked, since the PDF is
            // completed and closed only then.
            QPdfWriter writer(path);
            writer.setResolution(600);
            writer.setTitle(title);
            writer.setCreator(QStringLiteral("ZANT Caja"));
            if (!devices::paintPages(writer, PreparedPageSource(report, progress)))
                throw ReportError(QStringLiteral("No es posible escribir el archivo %1.").arg(path));
        }
        // Catches what paintPages did not report: the size is 0 both for an empty file and for one
        // that does not exist.
        if (QFileInfo(path).size() == 0)
            throw ReportError(QStringLiteral("No es posible escribir el archivo %1.").arg(path));
        return {path};
    }
    case ExportFormat::Jpeg:
    case ExportFormat::Bmp:
    case ExportFormat::Tiff: {
        const char* kind = format == ExportFormat::Jpeg ? "JPEG" : format == ExportFormat::Bmp ? "BMP" : "TIFF";
        QStringList written;
        // These files hold one image each, so every page gets its own path. The first failure
        // throws, and pages written before it stay on disk.
        for (int i = 0; i < report.pageCount(); ++i) {
            const QString file = numberedPath(path, i);
            QImageWriter writer(file, kind);
            if (format == ExportFormat::Jpeg) writer.setQuality(90);
            if (!writer.write(pageImage(report.pages[i], PictureDpi)))
                throw ReportError(QStringLiteral("No es posible escribir el archivo %1: %2")
                                      .arg(file, writer.errorString()));
            written.append(file);
            pageDone(progress, i, report);
        }
        return written;
    }
    case ExportFormat::Svg: {
        // Ten drawing units per millimetre, which keeps fractions of a millimetre when sizes are
        // rounded to whole units.
        constexpr double pixelsPerMm = 10;
        double width = 0, height = 0;
        for (const PreparedPage& page : report.pages) {
            width = std::max(width, page.size.width());
            // The gap is added only before the second and later pages: two pages of 297 mm give
            // 297 + 5 + 297 = 599 mm, or 5990 units.
            height += page.size.height() + (height > 0 ? PageGapMm : 0);
        }
        QByteArray svg;
        QBuffer buffer(&svg);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setTitle(title);
        // 10 units per mm times 25.4 mm per inch is 254 dots per inch, which makes the physical
        // size of the drawing match the paper. Resolution, size and view box must be set before
        // the painter starts.
        generator.setResolution(qRound(pixelsPerMm * 25.4));
        generator.setSize(QSize(qRound(width * pixelsPerMm), qRound(height * pixelsPerMm)));
        generator.setViewBox(QRectF(0, 0, width * pixelsPerMm, height * pixelsPerMm));
        QPainter painter(&generator);
        double top = 0;
        for (int index = 0; index < report.pageCount(); ++index) {
            const PreparedPage& page = report.pages[index];
            // Save and restore confine the shift to this page; otherwise the offsets would add up
            // from page to page.
            painter.save();
            painter.translate(0, top * pixelsPerMm);
            // SVG has no background of its own, so the paper is painted first, under the items.
            painter.fillRect(QRectF(QPointF(0, 0), page.size * pixelsPerMm), Qt::white);
            paintPage(painter, page, pixelsPerMm);
            painter.restore();
            top += page.size.height() + PageGapMm;
            pageDone(progress, index, report);
        }
        // The generator completes the document when painting ends, so svg must not be written to
        // disk before this.
        painter.end();
        writeFile(path, svg);
        return {path};
    }
    case ExportFormat::Html:
        writeFile(path, htmlTableExport(report, title, options, progress));
        return {path};
    case ExportFormat::Html5Layered:
        writeFile(path, layeredHtmlExport(report, title, true, {}, progress));
        return {path};
    case ExportFormat::Html4Layered: {
        // The pictures go beside the page, named after it.
        const QFileInfo info(path);
        QStringList written;
        int number = 0;
        // Saves each picture as it is met and returns only its bare name, so the links are
        // relative and the files can be moved together. For venta.html the first one is
        // venta_imagen1.png.
        const auto source = [&](const QImage& picture) {
            const QString name = info.completeBaseName() + QStringLiteral("_imagen%1.png").arg(++number);
            writeFile(info.absolutePath() + u'/' + name, pngBytes(picture));
            written.append(info.absolutePath() + u'/' + name);
            return name;
        };
        // With options.pictures off, an empty function is passed and the pictures are embedded in
        // the page instead.
        writeFile(path, layeredHtmlExport(report, title, false, options.pictures ? source : std::function<QString(const QImage&)>(), progress));
        // The pictures were added to the list while the page was being built; the page itself goes
        // first.
        written.prepend(path);
        return written;
    }
    case ExportFormat::Xlsx: writeXlsx(report, path, options, progress); return {path};
    case ExportFormat::Xls: writeXls(report, path, options, progress); return {path};
    case ExportFormat::Dbf: writeDbf(report, path, progress); return {path};
    case ExportFormat::Docx: writeDocx(report, path, title, options, progress); return {path};
    case ExportFormat::Pptx: writePptx(report, path, title, options, progress); return {path};
    case ExportFormat::Ods: writeOds(report, path, options, progress); return {path};
    case ExportFormat::Odt: writeOdt(report, path, options, progress); return {path};
    case ExportFormat::ExcelXml: writeFile(path, excelXmlExport(report, options, progress)); return {path};
    case ExportFormat::Rtf: writeFile(path, rtfExport(report, options, progress)); return {path};
    // Unlike its neighbours, writeGif decides the list of files itself.
    case ExportFormat::Gif: return writeGif(report, path, progress);
    case ExportFormat::Text:
        writeFile(path, textExport(report, progress));
        return {path};
    case ExportFormat::Csv:
        writeFile(path, csvExport(report, progress));
        return {path};
    }
    return {};
}

} // namespace zant::report
