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

#include <algorithm>
#include <cstdio>

namespace zant::report {

namespace {
constexpr double SameLineMm = 1.0;
}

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

QString plainText(const DisplayItem& item)
{
    return item.style && item.style->html ? plainFromHtml(item.text) : item.text;
}

// Texts of a page grouped into lines, each line's texts left to right.
std::vector<std::vector<const DisplayItem*>> textLines(const PreparedPage& page)
{
    std::vector<const DisplayItem*> texts;
    for (const DisplayItem& item : page.items)
        if (item.kind == DisplayItem::Kind::Text && !plainText(item).trimmed().isEmpty()) texts.push_back(&item);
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

QImage shapeImage(const DisplayItem& item)
{
    constexpr double pixelsPerMm = 12;
    QImage image(QSize(std::max(1, qRound(item.rect.width() * pixelsPerMm)),
                       std::max(1, qRound(item.rect.height() * pixelsPerMm))),
                 QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF shape;
    for (const QPointF& p : item.shape) shape << p * pixelsPerMm;
    painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
    painter.setPen(item.penWidth > 0 ? QPen(item.penColor, item.penWidth * pixelsPerMm) : QPen(Qt::NoPen));
    painter.drawPolygon(shape);
    return image;
}

void pageDone(const ExportProgress& progress, int index, const PreparedReport& report)
{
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

std::vector<PagePicture> pagePictures(const PreparedPage& page)
{
    std::vector<PagePicture> pictures;
    for (const DisplayItem& item : page.items) {
        if (item.kind == DisplayItem::Kind::Image && !item.image.isNull())
            pictures.push_back({item.rect, item.image});
        else if (item.kind == DisplayItem::Kind::Bars)
            pictures.push_back({item.rect, barsImage(item)});
        else if (item.kind == DisplayItem::Kind::Shape)
            pictures.push_back({item.rect, shapeImage(item)});
    }
    return pictures;
}

std::vector<std::vector<QStringList>> pageRows(const PreparedReport& report)
{
    std::vector<std::vector<QStringList>> pages;
    for (const PreparedPage& page : report.pages) {
        auto& rows = pages.emplace_back();
        for (const auto& line : textLines(page)) {
            QStringList cells;
            for (const DisplayItem* item : line) cells.append(flat(plainText(*item)));
            rows.push_back(cells);
        }
    }
    return pages;
}

bool isPlainNumber(const QString& text, double* value)
{
    static const QRegularExpression number(QStringLiteral(R"(^-?\d{1,15}(\.\d+)?$)"));
    if (!number.match(text).hasMatch()) return false;
    if (value) *value = text.toDouble();
    return true;
}

QString temporaryBeside(const QString& path)
{
    const QFileInfo info(path);
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        throw ReportError(QStringLiteral("No es posible escribir en la carpeta %1: %2")
                              .arg(QDir::toNativeSeparators(info.absolutePath()), file.errorString()));
    return file.fileName();
}

void replaceWith(const QString& temporary, const QString& path)
{
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        throw ReportError(QStringLiteral("No es posible escribir el archivo %1.").arg(path));
    }
}

void ZipPackage::add(const QString& name, const QByteArray& content, bool stored)
{
    entries_.push_back({name, content, stored});
}

void ZipPackage::write(const QString& path) const
{
    const QString temporary = temporaryBeside(path);
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(temporary).constData(), ZIP_TRUNCATE | ZIP_CREATE, &error);
    bool ok = zip != nullptr;
    for (const Entry& entry : entries_) {
        if (!ok) break;
        // libzip reads the buffer when the archive is closed; the entries outlive that.
        zip_source_t* source = zip_source_buffer(zip, entry.content.constData(), zip_uint64_t(entry.content.size()), 0);
        const zip_int64_t index = source ? zip_file_add(zip, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            ok = false;
            break;
        }
        zip_set_file_compression(zip, zip_uint64_t(index), entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip) {
        if (ok && zip_close(zip) != 0) ok = false;
        if (!ok) zip_discard(zip);
    }
    if (!ok) {
        QFile::remove(temporary);
        throw ReportError(QStringLiteral("No es posible escribir el archivo %1.").arg(path));
    }
    replaceWith(temporary, path);
}

} // namespace zant::report
