#pragma once

// A chart on screen: series of points kept as plain data (what the screens fill and the tests
// read) and drawn with Qt Charts. Line, horizontal area and bar series; clear a series, add points
// with a value and a label or with X and Y, show or hide the value marks, a print preview, and a
// save as bitmap. Only this folder's units see the Qt Charts classes.

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace zant::chart {

struct ChartPoint
{
    double x = 0;
    double y = 0;
    QString label;
    QColor color; // invalid: the chart's palette colour of the point
    // Bars: the points of the bar series that share a slot stand side by side there (a month,
    // say, whose points carry different labels or dates); empty: the label is the slot.
    QString slot;
};

enum class SeriesKind {
    Line,           // y over the running index or x, labelled on the horizontal axis
    HorizontalArea, // x is the length from the vertical axis, y the whole position along it
    Bar             // one bar per label; series side by side
};

class Series
{
public:
    Series(QString title, SeriesKind kind) : title_(std::move(title)), kind_(kind) {}

    const QString& title() const { return title_; }
    SeriesKind kind() const { return kind_; }

    void clear() { points_.clear(); }
    // At the next running index (0, 1, 2, ...).
    void add(double value, const QString& label = {}, const QColor& color = {});
    void addXY(double x, double y, const QString& label = {}, const QColor& color = {}, const QString& slot = {});
    const QList<ChartPoint>& points() const { return points_; }

    // Value marks above (or beside) each point.
    bool marksVisible() const { return marks_; }
    void setMarksVisible(bool visible) { marks_ = visible; }
    // Each point in its own colour of the palette instead of the series' one colour.
    bool colorEachPoint() const { return colorEach_; }
    void setColorEachPoint(bool each) { colorEach_ = each; }
    QColor color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }
    // The X values are dates and times (days since 1899-12-30, as the notes' dates count).
    bool xDateTime() const { return xDateTime_; }
    void setXDateTime(bool dateTime) { xDateTime_ = dateTime; }
    // The points drawn by ascending Y instead of in the order they were added.
    bool sortByY() const { return sortByY_; }
    void setSortByY(bool sort) { sortByY_ = sort; }
    // The outline of an area.
    bool areaLinesVisible() const { return areaLines_; }
    void setAreaLinesVisible(bool visible) { areaLines_ = visible; }

private:
    QString title_;
    SeriesKind kind_;
    QList<ChartPoint> points_;
    bool marks_ = true;
    bool colorEach_ = false;
    QColor color_;
    bool xDateTime_ = false;
    bool sortByY_ = false;
    bool areaLines_ = true;
};

// The palette a chart takes its colours from, in order.
QColor paletteColor(int index);

class Chart : public QWidget
{
    Q_OBJECT

public:
    explicit Chart(const QString& title, QWidget* parent = nullptr);
    ~Chart() override;

    QString title() const;
    void setTitle(const QString& title);
    void setLegendVisible(bool visible);
    // Where the legend stands: Qt::AlignTop, AlignBottom, AlignLeft or AlignRight.
    void setLegendAlignment(Qt::Alignment alignment);

    // The chart owns its series; their order is the drawing order.
    Series* addSeries(const QString& title, SeriesKind kind);
    Series* series(int index) const;
    int seriesCount() const;

    // Draws the series as they now stand. Call after filling or changing them.
    void refresh();
    // What an axis of the drawing reads, from the lowest tick up: Qt::Horizontal the bottom one,
    // Qt::Vertical the left one; empty before the first refresh.
    QStringList axisLabels(Qt::Orientation orientation) const;

    // The chart as a picture of the given size (the widget's own size when empty).
    QImage picture(const QSize& size = {}) const;
    // A Windows bitmap file; false when it cannot be written.
    bool saveBitmap(const QString& path) const;
    // The print preview of the chart, modal, owned by `owner`; the chart repaints afterwards.
    void printPreview(QWidget* owner);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitTo(const QSize& size) const;
    void fitTitle();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<Series>> series_;
};

// The save-picture dialog two or more charts of a screen share: it proposes the name last chosen.
class PictureSaveDialog
{
public:
    explicit PictureSaveDialog(QString initialName) : lastName_(std::move(initialName)) {}

    // Asks for the file ("Bitmaps (*.bmp)|*.bmp", a question before overwriting) and saves the
    // chart there. False when the user cancels or the file cannot be written (then a message says
    // so).
    bool save(const Chart& chart);
    const QString& lastName() const { return lastName_; }

private:
    QString lastName_;
};

} // namespace zant::chart
