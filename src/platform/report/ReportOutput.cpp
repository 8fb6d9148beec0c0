#include "platform/report/ReportOutput.h"

#include "platform/text/Cp1252.h"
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

constexpr double PictureDpi = 150;
constexpr double PageGapMm = 5; // between the pages of one-file exports
constexpr double TextColumnMm = 2.54; // one character of the text export
constexpr double SameLineMm = 1.0;

void writeFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw ReportError(QStringLiteral("No es posible escribir el archivo %1: %2")
                              .arg(path, file.errorString()));
}

QImage pageImage(const PreparedPage& page, double dpi)
{
    const double pixelsPerMm = dpi / 25.4;
    QImage image(QSize(qRound(page.size.width() * pixelsPerMm), qRound(page.size.height() * pixelsPerMm)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, pixelsPerMm);
    return image;
}

QString numberedPath(const QString& path, int page)
{
    if (page == 0) return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.path() + u'/' + info.completeBaseName() + u'_' + QString::number(page + 1) + suffix;
}

// Texts of a page grouped into lines, each line's texts left to right.
std::vector<std::vector<const DisplayItem*>> textLines(const PreparedPage& page)
{
    std::vector<const DisplayItem*> texts;
    for (const DisplayItem& item : page.items)
        if (item.kind == DisplayItem::Kind::Text && !item.text.trimmed().isEmpty()) texts.push_back(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const DisplayItem* a, const DisplayItem* b) {
        return a->rect.top() < b->rect.top();
    });
    std::vector<std::vector<const DisplayItem*>> lines;
    double lineTop = -1e9;
    for (const DisplayItem* item : texts) {
        if (lines.empty() || item->rect.top() - lineTop > SameLineMm) {
            lines.emplace_back();
            lineTop = item->rect.top();
        }
        lines.back().push_back(item);
    }
    for (auto& line : lines)
        std::stable_sort(line.begin(), line.end(), [](const DisplayItem* a, const DisplayItem* b) {
            return a->rect.left() < b->rect.left();
        });
    return lines;
}

QString flat(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(u'\n', u' ');
    out.replace(u'\r', u' ');
    return out.trimmed();
}

// Runs of columns that are blank on every line shrink to one blank; at the left they go.
QStringList squeezeBlankColumns(const QStringList& lines)
{
    qsizetype width = 0;
    for (const QString& line : lines) width = std::max(width, line.size());
    std::vector<bool> blank(width, true);
    for (const QString& line : lines)
        for (qsizetype i = 0; i < line.size(); ++i)
            if (line[i] != u' ') blank[i] = false;
    QStringList out;
    for (const QString& line : lines) {
        QString squeezed;
        for (qsizetype i = 0; i < line.size(); ++i)
            if (!(blank[i] && (i == 0 || blank[i - 1]))) squeezed += line[i];
        out.append(squeezed);
    }
    return out;
}

QString cssColor(const QColor& c) { return c.name(QColor::HexRgb); }

QString pngDataUri(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QImage barsImage(const DisplayItem& item)
{
    constexpr double pixelsPerMm = 12;
    QImage image(QSize(std::max(1, qRound(item.rect.width() * pixelsPerMm)),
                       std::max(1, qRound(item.rect.height() * pixelsPerMm))),
                 QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const QRectF& bar : item.bars)
        painter.fillRect(QRectF(bar.x() * pixelsPerMm, bar.y() * pixelsPerMm,
                                bar.width() * pixelsPerMm, bar.height() * pixelsPerMm),
                         item.penColor);
    return image;
}

QString mm(double value) { return QString::number(value, 'f', 2) + QLatin1String("mm"); }

void pageDone(const ExportProgress& progress, int index, const PreparedReport& report)
{
    if (progress) progress(index + 1, report.pageCount());
}

} // namespace

void PreparedPageSource::paintPage(int page, QPainter& painter, double pixelsPerMm) const
{
    report::paintPage(painter, report_.pages[page], pixelsPerMm);
    pageDone(progress_, page, report_);
}

void printReport(const PreparedReport& report, const devices::PrintJob& job)
{
    devices::print(job, PreparedPageSource(report));
}

QString exportExtension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf: return QStringLiteral("pdf");
    case ExportFormat::Jpeg: return QStringLiteral("jpg");
    case ExportFormat::Bmp: return QStringLiteral("bmp");
    case ExportFormat::Tiff: return QStringLiteral("tif");
    case ExportFormat::Svg: return QStringLiteral("svg");
    case ExportFormat::Html: return QStringLiteral("html");
    case ExportFormat::Text: return QStringLiteral("txt");
    case ExportFormat::Csv: return QStringLiteral("csv");
    }
    return {};
}

QByteArray textExport(const PreparedReport& report, const ExportProgress& progress)
{
    QStringList lines;
    for (int index = 0; index < report.pageCount(); ++index) {
        for (const auto& line : textLines(report.pages[index])) {
            QString text;
            for (const DisplayItem* item : line) {
                const QString value = flat(item->text);
                const int align = item->style ? item->style->alignment : Qt::AlignLeft;
                qsizetype column = qRound(item->rect.left() / TextColumnMm);
                if (align & Qt::AlignRight)
                    column = qRound(item->rect.right() / TextColumnMm) - value.size();
                else if (align & Qt::AlignHCenter)
                    column = qRound(item->rect.center().x() / TextColumnMm) - value.size() / 2;
                column = std::max(column, text.isEmpty() ? qsizetype(0) : text.size() + 1);
                text = text.leftJustified(column, u' ') + value;
            }
            if (!text.trimmed().isEmpty()) lines.append(text);
        }
        pageDone(progress, index, report);
    }
    const QString joined = squeezeBlankColumns(lines).join(QLatin1String("\r\n"));
    return text::encodeCp1252(lines.isEmpty() ? QString() : joined + QLatin1String("\r\n"));
}

QByteArray csvExport(const PreparedReport& report, const ExportProgress& progress)
{
    QString out;
    for (int index = 0; index < report.pageCount(); ++index) {
        for (const auto& line : textLines(report.pages[index])) {
            QStringList cells;
            for (const DisplayItem* item : line) {
                QString cell = flat(item->text);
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

QByteArray htmlExport(const PreparedReport& report, const QString& title,
                      const ExportProgress& progress)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
                   title.toHtmlEscaped() +
                   QStringLiteral("</title>\n<style>\n.page{position:relative;overflow:hidden;"
                                  "margin-bottom:5mm;border:1px solid #ccc}\n"
                                  ".page>*{position:absolute;box-sizing:border-box;margin:0}\n"
                                  "</style>\n</head>\n<body>\n");
    for (int index = 0; index < report.pageCount(); ++index) {
        const PreparedPage& page = report.pages[index];
        html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                    .arg(mm(page.size.width()), mm(page.size.height()));
        for (const DisplayItem& item : page.items) {
            const QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                                    .arg(mm(item.rect.left()), mm(item.rect.top()),
                                         mm(item.rect.width()), mm(item.rect.height()));
            switch (item.kind) {
            case DisplayItem::Kind::Text: {
                QString css = box;
                if (item.fill.isValid()) css += QStringLiteral("background:%1;").arg(cssColor(item.fill));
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
                QString text = item.text.toHtmlEscaped();
                text.replace(u'\n', QLatin1String("<br>"));
                html += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(css, text);
                break;
            }
            case DisplayItem::Kind::Line: {
                const QRectF& r = item.rect;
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
                html += QStringLiteral("<img style=\"%1\" src=\"%2\" alt=\"\">\n")
                            .arg(box, pngDataUri(item.kind == DisplayItem::Kind::Bars ? barsImage(item)
                                                                                      : item.image));
                break;
            }
        }
        html += QLatin1String("</div>\n");
        pageDone(progress, index, report);
    }
    html += QLatin1String("</body>\n</html>\n");
    return html.toUtf8();
}

QStringList exportReport(const PreparedReport& report, ExportFormat format, const QString& path,
                         const QString& title, const ExportProgress& progress)
{
    switch (format) {
    case ExportFormat::Pdf: {
        {
            QPdfWriter writer(path);
            writer.setResolution(600);
            writer.setTitle(title);
            writer.setCreator(QStringLiteral("ZANT Caja"));
            if (!devices::paintPages(writer, PreparedPageSource(report, progress)))
                throw ReportError(QStringLiteral("No es posible escribir el archivo %1.").arg(path));
        }
        if (QFileInfo(path).size() == 0)
            throw ReportError(QStringLiteral("No es posible escribir el archivo %1.").arg(path));
        return {path};
    }
    case ExportFormat::Jpeg:
    case ExportFormat::Bmp:
    case ExportFormat::Tiff: {
        const char* kind = format == ExportFormat::Jpeg ? "JPEG" : format == ExportFormat::Bmp ? "BMP" : "TIFF";
        QStringList written;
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
        constexpr double pixelsPerMm = 10;
        double width = 0, height = 0;
        for (const PreparedPage& page : report.pages) {
            width = std::max(width, page.size.width());
            height += page.size.height() + (height > 0 ? PageGapMm : 0);
        }
        QByteArray svg;
        QBuffer buffer(&svg);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setTitle(title);
        generator.setResolution(qRound(pixelsPerMm * 25.4));
        generator.setSize(QSize(qRound(width * pixelsPerMm), qRound(height * pixelsPerMm)));
        generator.setViewBox(QRectF(0, 0, width * pixelsPerMm, height * pixelsPerMm));
        QPainter painter(&generator);
        double top = 0;
        for (int index = 0; index < report.pageCount(); ++index) {
            const PreparedPage& page = report.pages[index];
            painter.save();
            painter.translate(0, top * pixelsPerMm);
            painter.fillRect(QRectF(QPointF(0, 0), page.size * pixelsPerMm), Qt::white);
            paintPage(painter, page, pixelsPerMm);
            painter.restore();
            top += page.size.height() + PageGapMm;
            pageDone(progress, index, report);
        }
        painter.end();
        writeFile(path, svg);
        return {path};
    }
    case ExportFormat::Html:
        writeFile(path, htmlExport(report, title, progress));
        return {path};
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
