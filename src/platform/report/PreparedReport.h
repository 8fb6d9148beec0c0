#pragma once

// Prepared pages: a display list in millimetres that the preview paints, the printer prints and
// the exporters write.

#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace zant::report {

struct TextStyle
{
    QString fontFamily;
    double fontSize = 8; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    int alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool html = false; // the text carries the tags of HtmlText.h
};

struct DisplayItem
{
    enum class Kind { Text, Line, Bars, Image, Shape };
    Kind kind = Kind::Text;
    QRectF rect; // page coordinates; a line runs from topLeft to bottomRight
    QString text;
    std::shared_ptr<const TextStyle> style; // Text
    QColor fill;                            // invalid: none
    int frame = 0;                          // FrameSide bits
    double penWidth = 0.2;
    QColor penColor = Qt::black;
    std::vector<QRectF> bars; // Bars: dark modules, relative to rect's top left
    QImage image;             // Image
    QPolygonF shape;          // Shape: filled with fill, outlined with the pen; relative to rect's top left
    // Text: the number the text shows, when the layout formatted it from one (the sheets write it
    // as a number), with the FormatFloat pattern that shows it as printed ("" for FloatToStr's).
    std::optional<double> number;
    QString numberPattern;
    int chart = 0; // nonzero: one of the pieces of the page's chart charts[chart - 1]
};

struct PreparedPage
{
    QSizeF size; // mm
    std::vector<DisplayItem> items;
    std::vector<QRectF> charts; // the areas of the page's charts (their pieces are items)
};

struct PreparedReport
{
    std::vector<PreparedPage> pages;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.empty(); }
};

} // namespace zant::report
