/*
 * Turns chart data into a flat list of drawing items: filled boxes, lines, polygons and texts
 * placed inside a given rectangle. The entry point takes the title off the top and the legend off
 * the bottom, then hands what remains to the pie code or to the shared bar and line code. The
 * latter settles a rounded value scale first, since axes, grid and data must all use the same low
 * and high. Items are only appended to the caller's list. Legend and drawing take their colours by
 * the same index, which keeps them matched.
 */
#include "platform/report/ReportChart.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zant::report {

namespace {

// Layout sizes in the units of the chart's rectangle. drawReportChart reserves the room and the
// helpers draw into it with the same constants, so a change here moves both together.
constexpr double TitleHeight = 6;
constexpr double LegendRow = 4;
constexpr double AxisLabelWidth = 14;
constexpr double CategoryLabelHeight = 5;
constexpr double MarkHeight = 3.2;

// The style is shared and const: one object serves all the labels of a helper instead of a copy
// per item.
std::shared_ptr<const TextStyle> style(double size, int alignment, bool bold = false)
{
    auto s = std::make_shared<TextStyle>();
    s->fontFamily = QStringLiteral("DejaVu Sans");
    s->fontSize = size;
    s->bold = bold;
    s->alignment = alignment;
    s->wordWrap = false;
    return s;
}

DisplayItem text(const QRectF& rect, const QString& value, std::shared_ptr<const TextStyle> s)
{
    DisplayItem item;
    item.rect = rect;
    item.text = value;
    item.style = std::move(s);
    return item;
}

DisplayItem box(const QRectF& rect, const QColor& fill)
{
    DisplayItem item;
    item.rect = rect;
    item.fill = fill;
    return item;
}

DisplayItem line(const QPointF& from, const QPointF& to, const QColor& color, double width)
{
    DisplayItem item;
    item.kind = DisplayItem::Kind::Line;
    // The rectangle carries the two end points, so a rising segment has a negative height.
    // Normalizing it would turn the segment into a falling one.
    item.rect = QRectF(from, to);
    item.penColor = color;
    item.penWidth = width;
    return item;
}

// Formats a value with comma thousands and two decimals, or none when it lies within 0.005 of a
// whole number. The sign is put on last so that it isn't counted as a digit: -1234567.5 gives
// "1234567.50", then "-1,234,567.50".
QString mark(double value)
{
    const bool whole = std::fabs(value - std::round(value)) < 0.005;
    QString digits = QString::number(std::fabs(value), 'f', whole ? 0 : 2);
    const int point = digits.indexOf(u'.');
    // Works leftwards from the decimal point, so an inserted comma doesn't shift the positions
    // still to come.
    for (int i = (point < 0 ? int(digits.size()) : point) - 3; i > 0; i -= 3) digits.insert(i, u',');
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

// A round step for about four grid lines up to `top`.
double gridStep(double top)
{
    if (top <= 0) return 1;
    const double raw = top / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // The factors must stay in ascending order, as the first one that reaches raw wins. For a top
    // of 110, raw is 27.5 and magnitude 10, so 2.5 falls short and the step is 50.
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= f * magnitude) return f * magnitude;
    return 10 * magnitude;
}

// Used for both the legend and the bars or lines, so a series without a valid colour gets the same
// palette entry in each.
QColor seriesColor(const ChartData::Series& s, int index)
{
    return s.color.isValid() ? s.color : reportChartColor(index);
}

void drawLegend(const QList<QPair<QString, QColor>>& entries, const QRectF& area, std::vector<DisplayItem>& items)
{
    if (entries.isEmpty()) return;
    const auto s = style(6, Qt::AlignLeft | Qt::AlignVCenter);
    // Up to four entries share a row: two entries in an area 100 wide get 50 each, and no column
    // is narrower than 20.
    const double width = std::max(20.0, area.width() / std::max<qsizetype>(1, std::min<qsizetype>(entries.size(), 4)));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const double x = area.left() + double(i % 4) * width;
        const double y = area.top() + double(i / 4) * LegendRow;
        items.push_back(box(QRectF(x, y + 0.8, 2.6, 2.6), entries[i].second));
        items.push_back(text(QRectF(x + 3.2, y, width - 3.6, LegendRow), entries[i].first, s));
    }
}

// Labels in row order, each once, over every series.
QStringList categoriesOf(const ChartData& chart)
{
    QStringList categories;
    for (const auto& s : chart.series)
        for (const auto& p : s.points)
            if (!categories.contains(p.first)) categories << p.first;
    return categories;
}

void drawAxes(const QRectF& plot, double low, double high, double step, std::vector<DisplayItem>& items)
{
    const auto s = style(5.5, Qt::AlignRight | Qt::AlignVCenter);
    const QColor grid(0xd0, 0xd0, 0xd0);
    // The small allowance keeps the top grid line when repeated addition of step ends slightly
    // above high.
    for (double v = low; v <= high + step / 1000; v += step) {
        const double y = plot.bottom() - (v - low) / (high - low) * plot.height();
        items.push_back(line(QPointF(plot.left(), y), QPointF(plot.right(), y), grid, 0.1));
        items.push_back(text(QRectF(plot.left() - AxisLabelWidth, y - 1.5, AxisLabelWidth - 1, 3), mark(v), s));
    }
    items.push_back(line(plot.bottomLeft(), plot.topLeft(), Qt::black, 0.2));
    // Needs low <= 0 <= high and low < high, which drawBarsAndLines ensures; the zero line then
    // falls inside the plot.
    const double zero = plot.bottom() - (0 - low) / (high - low) * plot.height();
    items.push_back(line(QPointF(plot.left(), zero), QPointF(plot.right(), zero), Qt::black, 0.2));
}

void drawCategoryLabels(const QStringList& categories, const QRectF& plot, std::vector<DisplayItem>& items)
{
    if (categories.isEmpty()) return;
    const double slot = plot.width() / double(categories.size());
    const auto s = style(5.5, Qt::AlignHCenter | Qt::AlignTop);
    // Crowded labels: every n-th one, so that none runs into the next.
    const int every = std::max(1, int(std::ceil(12.0 / std::max(slot, 0.1))));
    // Each label box spans the slots it stands for and is centred on its own: with slots 5 wide,
    // every is 3 and the box is 15 wide, starting one slot to the left.
    for (qsizetype i = 0; i < categories.size(); i += every)
        items.push_back(text(QRectF(plot.left() + double(i) * slot - slot * (every - 1) / 2.0, plot.bottom() + 0.6,
                                    slot * every, CategoryLabelHeight - 0.6),
                             categories[i], s));
}

void drawBarsAndLines(const ChartData& chart, const QRectF& plot, std::vector<DisplayItem>& items)
{
    const QStringList categories = categoriesOf(chart);
    double low = 0, high = 0;
    for (const auto& s : chart.series)
        for (const auto& p : s.points) low = std::min(low, p.second), high = std::max(high, p.second);
    const double step = gridStep(std::max(high - low, 1e-9) * 1.1);
    // Both ends are widened to multiples of step, so zero is itself a grid value. Values from -30
    // to 100 give step 50 and a scale from -50 to 150. The top is at least one step, which keeps
    // the divisor high - low above zero when all values are zero.
    low = low < 0 ? -std::ceil(-low / step) * step : 0;
    high = std::max(step, std::ceil(high * 1.1 / step) * step);
    drawAxes(plot, low, high, step, items);
    drawCategoryLabels(categories, plot, items);
    if (categories.isEmpty()) return;

    const double slot = plot.width() / double(categories.size());
    const auto y = [&](double v) { return plot.bottom() - (v - low) / (high - low) * plot.height(); };
    const auto markStyle = style(5, Qt::AlignHCenter | Qt::AlignBottom);
    const int count = int(chart.series.size());
    for (int si = 0; si < count; ++si) {
        const auto& s = chart.series[std::size_t(si)];
        const QColor color = seriesColor(s, si);
        QPointF previous;
        bool hasPrevious = false;
        for (const auto& p : s.points) {
            // Position comes from the label, not the row number, so series with missing or
            // differently ordered rows still line up. A label repeated within one series lands on
            // the same slot.
            const int index = int(categories.indexOf(p.first));
            const double top = y(p.second);
            const double base = y(0);
            if (chart.type == ChartType::Bar) {
                // The bars of a category fill the middle 80% of its slot: with a slot of 20 and
                // two series, each is 8 wide, starting at 2 and 10.
                const double width = slot * 0.8 / count;
                const double left = plot.left() + index * slot + slot * 0.1 + si * width;
                // y grows downwards, so a negative value has its top below the base; min and fabs
                // keep the box height positive.
                items.push_back(box(QRectF(left, std::min(top, base), width, std::fabs(base - top)), color));
                if (chart.marks)
                    items.push_back(text(QRectF(left - 4, std::min(top, base) - MarkHeight, width + 8, MarkHeight), mark(p.second), markStyle));
            } else {
                const QPointF point(plot.left() + (index + 0.5) * slot, top);
                if (hasPrevious) items.push_back(line(previous, point, color, 0.4));
                items.push_back(box(QRectF(point.x() - 0.7, point.y() - 0.7, 1.4, 1.4), color));
                if (chart.marks)
                    items.push_back(text(QRectF(point.x() - 8, point.y() - 1 - MarkHeight, 16, MarkHeight), mark(p.second), markStyle));
                previous = point;
                hasPrevious = true;
            }
        }
    }
}

void drawPie(const ChartData& chart, const QRectF& area, std::vector<DisplayItem>& items)
{
    if (chart.series.empty()) return;
    const auto& s = chart.series.front();
    double total = 0;
    // Negative values count as zero here and are skipped below, so the sweeps of the drawn slices
    // add up to 360.
    for (const auto& p : s.points) total += std::max(0.0, p.second);
    const double radius = std::max(1.0, std::min(area.width(), area.height()) / 2 - MarkHeight);
    const QPointF center = area.center();
    if (total <= 0) return;
    const auto markStyle = style(5, Qt::AlignCenter);
    double start = -90; // from twelve o'clock, clockwise
    for (qsizetype i = 0; i < s.points.size(); ++i) {
        const double value = std::max(0.0, s.points[i].second);
        if (value <= 0) continue;
        const double sweep = value / total * 360;
        DisplayItem slice;
        slice.kind = DisplayItem::Kind::Shape;
        slice.rect = QRectF(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
        // Coloured by row index, skipped rows included, as in the legend: values 5, 0, 3 use
        // colours 0 and 2 in both.
        slice.fill = reportChartColor(int(i));
        slice.penColor = Qt::white;
        slice.penWidth = 0.2;
        const QPointF local(radius, radius);
        // Shape points are relative to the item's rectangle. The centre is left out for a full
        // circle, whose outline would otherwise show a cut to the middle.
        if (sweep < 359.99) slice.shape << local;
        // One segment per 3 degrees at most: a 90 degree slice gets 30 segments.
        const int steps = std::max(2, int(std::ceil(sweep / 3)));
        for (int k = 0; k <= steps; ++k) {
            const double angle = qDegreesToRadians(start + sweep * k / steps);
            slice.shape << local + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
        items.push_back(std::move(slice));
        if (chart.marks) {
            const double middle = qDegreesToRadians(start + sweep / 2);
            const QPointF at = center + QPointF((radius * 0.65) * std::cos(middle), (radius * 0.65) * std::sin(middle));
            items.push_back(text(QRectF(at.x() - 8, at.y() - MarkHeight / 2, 16, MarkHeight), mark(s.points[i].second), markStyle));
        }
        start += sweep;
    }
}

} // namespace

QColor reportChartColor(int index)
{
    static const QColor palette[] = {QColor(0x41, 0x69, 0xe1), QColor(0xe0, 0x40, 0x30), QColor(0x2e, 0x8b, 0x57),
                                     QColor(0xff, 0xa5, 0x00), QColor(0x8a, 0x2b, 0xe2), QColor(0x00, 0xa0, 0xb0),
                                     QColor(0xd2, 0x69, 0x1e), QColor(0x9a, 0xcd, 0x32), QColor(0xc7, 0x15, 0x85),
                                     QColor(0x70, 0x80, 0x90)};
    const int n = int(std::size(palette));
    // Wraps in both directions, as % keeps the sign of a negative index: with ten colours, 12
    // gives 2 and -1 gives 9.
    return palette[((index % n) + n) % n];
}

void drawReportChart(const ChartData& chart, const QRectF& area, std::vector<DisplayItem>& items)
{
    QRectF rest = area;
    if (!chart.title.isEmpty()) {
        items.push_back(text(QRectF(rest.left(), rest.top(), rest.width(), TitleHeight), chart.title,
                             style(8, Qt::AlignHCenter | Qt::AlignVCenter, true)));
        rest.setTop(rest.top() + TitleHeight);
    }
    QList<QPair<QString, QColor>> legend;
    if (chart.legend) {
        if (chart.type == ChartType::Pie && !chart.series.empty()) {
            const auto& points = chart.series.front().points;
            for (qsizetype i = 0; i < points.size(); ++i)
                if (points[i].second > 0) legend.append({points[i].first, reportChartColor(int(i))});
        } else {
            for (std::size_t i = 0; i < chart.series.size(); ++i)
                legend.append({chart.series[i].title, seriesColor(chart.series[i], int(i))});
        }
    }
    // The integer division rounds up to rows of four, matching drawLegend: five entries take two
    // rows, so 9 with the gap of 1 above them.
    const double legendHeight = legend.isEmpty() ? 0 : LegendRow * double((legend.size() + 3) / 4) + 1;
    const QRectF legendArea(rest.left() + 2, rest.bottom() - legendHeight + 1, rest.width() - 4, legendHeight - 1);
    rest.setBottom(rest.bottom() - legendHeight);
    if (chart.type == ChartType::Pie) {
        drawPie(chart, rest.adjusted(1, 1, -1, -1), items);
    } else {
        // The margins leave room for the value labels on the left, a mark above the tallest bar
        // and the category labels below.
        const QRectF plot = rest.adjusted(AxisLabelWidth, MarkHeight + 1, -2, -CategoryLabelHeight);
        // An area too small for a plot still gets its title and legend.
        if (plot.width() > 1 && plot.height() > 1) drawBarsAndLines(chart, plot, items);
    }
    drawLegend(legend, legendArea, items);
}

} // namespace zant::report
