#pragma once

// The template model: what a template file holds, in millimetres. Files are XML of our own format
// (root element `ZantReport`, attribute `version`); templates carry no script, only expressions
// in `[...]` and declarative rules (visibleIf, autoWidth, stretch, hideZeros).

#include <QColor>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

namespace zant::report {

inline constexpr const char* TemplateRootElement = "ZantReport";
inline constexpr int TemplateFormatVersion = 1;

enum class ObjectKind { Text, Line, Frame, Picture, Barcode, QRCode, Chart };

// Sides of a frame around a text or picture.
enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8,
                 FrameAll = 15 };

// One series of a chart object: a point per row of the chart's dataset.
struct ChartSeries
{
    QString title;
    QString category; // text with [expressions]: the point's label
    QString value;    // an expression: the point's value
    QColor color;     // invalid: the palette's colour of the series (or of each slice)
};

enum class ChartType { Bar, Line, Pie };
enum class ChartSort { None, Ascending, Descending };

struct ReportObject
{
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF geometry; // relative to the band's top left; a line runs from topLeft to bottomRight
    // Text: literal text with [expressions]. Barcode and QR code: the text to encode, with
    // [expressions]. Picture: an expression whose value is the picture (blob) or its file.
    QString text;
    QString visibleIf; // an expression; empty: always shown
    QString format;    // display format of the values of the text's expressions

    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 8; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    QColor fill; // invalid: transparent
    int hAlign = Qt::AlignLeft;
    int vAlign = Qt::AlignTop;
    bool wordWrap = true;
    bool stretch = false;   // the height grows to the text, and the band with it
    bool autoWidth = false; // the width follows the text (the aligned edge stays)
    bool hideZeros = false; // a value that is numerically zero prints as nothing
    bool html = false;      // the text's tags b, i, u, br and font color shape it (HtmlText.h)

    int frame = FrameNone;
    double frameWidth = 0.2; // mm, also the width of lines
    QColor frameColor = Qt::black;

    QString file;          // Picture: file relative to the template's folder
    bool keepAspect = true; // Picture
    QString barcodeType = QStringLiteral("Code128"); // Barcode: see Codes.h
    bool showText = true;  // Barcode: human-readable text below the bars

    // Chart: the title is `text`; every series reads the rows of `dataset`.
    ChartType chartType = ChartType::Bar;
    QString dataset;
    std::vector<ChartSeries> series;
    bool legend = true;
    bool marks = true; // the value above each bar or point, beside each slice
    // The points by value: none keeps the rows' order. topN > 0 keeps the topN largest points of
    // each series and gathers the rest into one point labelled `others`.
    ChartSort sort = ChartSort::None;
    int topN = 0;
    QString others;
};

enum class BandKind {
    ReportTitle,
    PageHeader,
    PageFooter,
    ReportSummary,
    MasterData,
    DetailData,
    GroupHeader,
    GroupFooter,
    Child
};

struct Band;

// A group of a data band: its header and footer print when the condition's value changes.
struct Group
{
    QString condition;
    bool newPage = false; // each group after the first starts a page
    std::unique_ptr<Band> header;
    std::unique_ptr<Band> footer;
};

struct Band
{
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 5;
    bool stretch = false; // grows to its tallest stretching object
    QString visibleIf;
    std::vector<ReportObject> objects;
    std::unique_ptr<Band> child; // printed right after this band

    // Data bands.
    QString dataset;
    QString masterField; // detail rows whose detailField equals the master row's masterField
    QString detailField;
    int columns = 1; // labels: rows side by side
    double columnWidth = 0;
    double columnGap = 0;
    std::vector<Group> groups; // outermost first
    std::vector<Band> details;
    std::unique_ptr<Band> footer; // after the last row of the band's rows
};

enum class Orientation { Portrait, Landscape };

struct ReportPage
{
    QString name;
    double width = 210; // mm, as given for portrait
    double height = 297;
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    int columns = 1;
    double columnWidth = 0; // 0: the printable width divided by the columns
    double columnGap = 0;
    // A paper roll (ticket printers): each page ends below its last band instead of at its
    // height, which is then only the longest a page may grow.
    bool roll = false;

    std::unique_ptr<Band> reportTitle;
    std::unique_ptr<Band> pageHeader;
    std::unique_ptr<Band> pageFooter;
    std::unique_ptr<Band> reportSummary;
    std::vector<Band> data; // master data bands in order

    double paperWidth() const { return orientation == Orientation::Portrait ? width : height; }
    double paperHeight() const { return orientation == Orientation::Portrait ? height : width; }
};

struct ReportTemplate
{
    QString title;
    QList<QPair<QString, QString>> variables; // default values, overridden by the code's
    std::vector<ReportPage> pages;

    bool isEmpty() const { return pages.empty(); }
};

// The first object of that name in any band of any page; null when there is none.
ReportObject* findObject(ReportTemplate& tpl, const QString& name);

// Throws ReportError with a message naming what is wrong; a file of another format is refused.
ReportTemplate parseTemplate(const QByteArray& xml);
QByteArray writeTemplate(const ReportTemplate& tpl);

} // namespace zant::report
