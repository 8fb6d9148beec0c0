/*
 * Draws a prepared page item by item and tells how much room a text takes. Both paths send plain
 * text through the same font builder, long-word breaking, flags and padding, so a change to one of
 * these helpers alters measuring and painting together. Marked-up text parts from this: it is
 * measured as plain text but painted through a text document. Sizes enter in millimetres, are
 * turned into layout units on the way, and the painter's scale turns those into device pixels. The
 * one state kept between calls is the measuring image.
 */
#include "platform/report/ReportPainter.h"

#include "platform/report/HtmlText.h"
#include "platform/report/ReportTemplate.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <unordered_map>

namespace zant::report {

namespace {

// Painting works in tenths of a millimetre so that fonts are laid out at a comfortable size
// whatever the zoom; measuring uses a device of 254 dpi, where a tenth of a millimetre is a pixel.
constexpr double UnitsPerMm = 10;
constexpr double MeasureDpi = 254;

// Qt turns points into pixels with the device's own dpi, so the size is scaled the other way first
// and the letters come out equally large in layout units on each device. 10 pt at 96 dpi becomes
// 26.46 pt, which Qt lays out as 35.3 units, or 3.53 mm. The floor of 0.5 keeps the size positive,
// as setPointSizeF demands.
QFont fontFor(const TextStyle& style, double deviceDpi)
{
    QFont font(style.fontFamily);
    font.setPointSizeF(std::max(0.5, style.fontSize * MeasureDpi / deviceDpi));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The image is only there to carry a resolution for the font metrics. 254 dpi is 10000 dots per
// metre, and the added 0.5 rounds, so that a quotient just under that is not cut to 9999.
const QImage& measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(int(MeasureDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(MeasureDpi / 0.0254 + 0.5));
        return image;
    }();
    return device;
}

// A word wider than the line is broken by Qt's layout anywhere, at a cost that grows with the
// square of its length; here it is broken where the line is full, in one pass, before the
// layout sees it. Words that fit a line are left to the layout. `width` in layout units.
QString breakLongWords(const QString& text, const QFontMetricsF& metrics, double width)
{
    if (width <= 0)
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 16);
    // Width of the current word since its start or its last break, not the position in the line.
    // With a width of 100 and letters of 30, three letters reach 90 and the fourth would make 120,
    // so the break goes before it.
    double word = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            word = 0;
            out += c;
            continue;
        }
        // A character outside the basic plane is two code units; they are measured and copied as
        // one, or a break could fall between them and spoil both.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString glyph = pair ? text.mid(i, 2) : QString(c);
        const double advance = metrics.horizontalAdvance(glyph);
        // The test for a started word lets a single glyph wider than the line stand alone instead
        // of putting an empty line before it.
        if (word > 0 && word + advance > width) {
            out += u'\n';
            word = 0;
        }
        word += advance;
        out += glyph;
        i += pair ? 1 : 0;
    }
    return out;
}

// At the measuring resolution the factor in fontFor is 1, so the style's point size is used as it
// is.
QFontMetricsF measureMetrics(const TextStyle& style)
{
    return QFontMetricsF(fontFor(style, MeasureDpi), &measureDevice());
}

// The text as the layout is given it: long words broken when it wraps.
QString laidOutText(const TextStyle& style, const QString& text, double width)
{
    return style.wordWrap && width > 0 ? breakLongWords(text, measureMetrics(style), width) : text;
}

// The style's alignment already holds Qt alignment bits, so the wrap flag can be joined to it for
// both boundingRect and drawText.
int textFlags(const TextStyle& style)
{
    return style.alignment | (style.wordWrap ? int(Qt::TextWordWrap) : 0);
}

QRectF units(const QRectF& mm)
{
    return QRectF(mm.x() * UnitsPerMm, mm.y() * UnitsPerMm, mm.width() * UnitsPerMm,
                  mm.height() * UnitsPerMm);
}

// Each side is its own line, since any mix of sides can be set. The square cap runs half a pen
// width past each end, which closes the corners where two sides meet.
void paintFrame(QPainter& painter, const DisplayItem& item)
{
    if (!item.frame) return;
    painter.setPen(QPen(item.penColor, item.penWidth * UnitsPerMm, Qt::SolidLine, Qt::SquareCap));
    const QRectF r = units(item.rect);
    if (item.frame & FrameLeft) painter.drawLine(r.topLeft(), r.bottomLeft());
    if (item.frame & FrameTop) painter.drawLine(r.topLeft(), r.topRight());
    if (item.frame & FrameRight) painter.drawLine(r.topRight(), r.bottomRight());
    if (item.frame & FrameBottom) painter.drawLine(r.bottomLeft(), r.bottomRight());
}

// Rich text in the box, aligned as the object says; the tags come through sanitizedHtml only.
void paintHtml(QPainter& painter, const QFont& font, const TextStyle& style, const QRectF& box,
               const QString& text)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    // The document must resolve point sizes with the dpi of the device painted on, because the
    // font was scaled for that dpi.
    document.documentLayout()->setPaintDevice(painter.device());
    document.setDefaultFont(font);
    // The style sheet has to be set before setHtml, which applies it while parsing; set later it
    // would not colour this text.
    document.setDefaultStyleSheet(QStringLiteral("body{color:%1}").arg(style.color.name()));
    QTextOption option(Qt::Alignment(style.alignment & Qt::AlignHorizontal_Mask));
    option.setWrapMode(style.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setHtml(QStringLiteral("<body>") + sanitizedHtml(text) + QStringLiteral("</body>"));
    document.setTextWidth(box.width());
    // The text option aligns only sideways, so the vertical place is worked out here, once the
    // text width is set and the height is known. In a box 100 units high a text of 40 starts 60
    // down when bottom aligned and 30 down when centred.
    double top = box.top();
    const double height = document.size().height();
    if (style.alignment & Qt::AlignBottom) top = box.bottom() - height;
    else if (style.alignment & Qt::AlignVCenter) top = box.center().y() - height / 2;
    painter.save();
    painter.translate(box.left(), top);
    // The clip ends at the bottom edge of the box, so a top-aligned text that is too tall is cut
    // there.
    document.drawContents(&painter, QRectF(0, 0, box.width(), box.bottom() - top));
    painter.restore();
}

} // namespace

// Padding is taken off the width before the layout and added back to the result: 51 mm leaves 500
// units for the letters. Height gets no padding. Without wrapping the text is measured in a box of
// 1e6 units, wide enough not to matter, and only the size of the result is used.
QSizeF measureText(const TextStyle& style, const QString& markedText, double widthMm)
{
    const QFontMetricsF metrics = measureMetrics(style);
    const double width = std::max(0.0, widthMm - 2 * TextPadding) * UnitsPerMm;
    const QString text = laidOutText(style, style.html ? plainFromHtml(markedText) : markedText, width);
    const QRectF box = style.wordWrap && width > 0
                           ? metrics.boundingRect(QRectF(0, 0, width, 1e6), textFlags(style), text)
                           : metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), style.alignment, text);
    return QSizeF(box.width() / UnitsPerMm + 2 * TextPadding, box.height() / UnitsPerMm);
}

void paintPage(QPainter& painter, const PreparedPage& page, double pixelsPerMm,
               const QRectF& highlight)
{
    painter.save();
    // From here one painter unit is a tenth of a millimetre; at 3.78 pixels per millimetre the
    // scale is 0.378.
    painter.scale(pixelsPerMm / UnitsPerMm, pixelsPerMm / UnitsPerMm);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // Items that share a style object share its font. The key is the style's address, which holds
    // because the page keeps its styles alive during this call.
    std::unordered_map<const TextStyle*, QFont> fonts;
    // Items are painted in their stored order, so a later one covers an earlier one.
    for (const DisplayItem& item : page.items) {
        switch (item.kind) {
        case DisplayItem::Kind::Text: {
            if (item.fill.isValid()) painter.fillRect(units(item.rect), item.fill);
            paintFrame(painter, item);
            // Fill and frame are already drawn at this point, so an empty text still shows its
            // box.
            if (item.text.isEmpty() || !item.style) break;
            auto found = fonts.find(item.style.get());
            if (found == fonts.end())
                found = fonts.emplace(item.style.get(), fontFor(*item.style, dpi)).first;
            painter.setFont(found->second);
            painter.setPen(item.style->color);
            const QRectF box = units(item.rect.adjusted(TextPadding, 0, -TextPadding, 0));
            if (item.style->html) paintHtml(painter, found->second, *item.style, box, item.text);
            else painter.drawText(box, textFlags(*item.style), laidOutText(*item.style, item.text, box.width()));
            break;
        }
        // The rectangle's corners are the ends of the line: a height of 0 gives a horizontal line,
        // a width of 0 a vertical one.
        case DisplayItem::Kind::Line:
            painter.setPen(QPen(item.penColor, item.penWidth * UnitsPerMm));
            painter.drawLine(units(item.rect).topLeft(), units(item.rect).bottomRight());
            break;
        case DisplayItem::Kind::Bars: {
            const QRectF r = units(item.rect);
            // Bars are placed relative to the item: a bar at 2 mm in an item at 30 mm starts at
            // 320 units.
            for (const QRectF& bar : item.bars)
                painter.fillRect(units(bar).translated(r.topLeft()), item.penColor);
            break;
        }
        case DisplayItem::Kind::Image:
            // The picture is stretched to fill the rectangle, and the frame follows so that the
            // picture does not cover it.
            painter.drawImage(units(item.rect), item.image);
            paintFrame(painter, item);
            break;
        case DisplayItem::Kind::Shape: {
            QPolygonF shape;
            for (const QPointF& p : item.shape) shape << (p + item.rect.topLeft()) * UnitsPerMm;
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            // A pen of width 0 would still draw a line one pixel wide in Qt, so a shape without an
            // outline needs NoPen.
            painter.setPen(item.penWidth > 0 ? QPen(item.penColor, item.penWidth * UnitsPerMm) : QPen(Qt::NoPen));
            painter.drawPolygon(shape);
            painter.restore();
            break;
        }
        }
    }
    // An alpha of 110 out of 255 lets the text under the highlight show through.
    if (!highlight.isNull()) painter.fillRect(units(highlight), QColor(255, 200, 0, 110));
    painter.restore();
}

} // namespace zant::report
