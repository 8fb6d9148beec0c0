#include "platform/chart/Chart.h"

#include "platform/ui/Dialogs.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QLegendMarker>
#include <QResizeEvent>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace zant::chart {

void Series::add(double value, const QString& label, const QColor& color)
{
    points_.append({double(points_.size()), value, label, color, {}});
}

void Series::addXY(double x, double y, const QString& label, const QColor& color, const QString& slot)
{
    points_.append({x, y, label, color, slot});
}

QColor paletteColor(int index)
{
    static const QColor palette[] = {
        QColor(0xff, 0x00, 0x00), QColor(0x00, 0x80, 0x00), QColor(0xff, 0xff, 0x00),
        QColor(0x00, 0x00, 0xff), QColor(0xff, 0xff, 0xff), QColor(0x80, 0x80, 0x80),
        QColor(0xff, 0x00, 0xff), QColor(0x00, 0x80, 0x80), QColor(0x00, 0x00, 0x80),
        QColor(0x80, 0x00, 0x00), QColor(0x00, 0xff, 0x00), QColor(0x80, 0x80, 0x00),
        QColor(0x80, 0x00, 0x80), QColor(0xc0, 0xc0, 0xc0), QColor(0x00, 0xff, 0xff)};
    // White and light grey vanish on the white wall: the palette skips them for points.
    static const int usable[] = {0, 1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 2};
    const int n = int(std::size(usable));
    return palette[usable[((index % n) + n) % n]];
}

struct Chart::Impl
{
    QChart* chart = nullptr;
    QChartView* view = nullptr;
    qreal titlePointSize = 0; // the title's own size, shrunk only to fit a narrow chart
};

Chart::Chart(const QString& title, QWidget* parent) : QWidget(parent), impl_(std::make_unique<Impl>())
{
    impl_->chart = new QChart;
    impl_->chart->setTitle(title);
    QFont font = impl_->chart->titleFont();
    font.setBold(true);
    impl_->chart->setTitleFont(font);
    impl_->titlePointSize = QFontInfo(font).pointSizeF();
    impl_->chart->setAnimationOptions(QChart::NoAnimation);
    impl_->chart->setBackgroundRoundness(0);
    impl_->view = new QChartView(impl_->chart, this);
    impl_->view->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(impl_->view);
}

Chart::~Chart() = default;

QString Chart::title() const { return impl_->chart->title(); }
void Chart::setTitle(const QString& title)
{
    impl_->chart->setTitle(title);
    fitTitle();
}

void Chart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTitle();
}

void Chart::fitTitle()
{
    // A long title in a narrow chart takes a smaller type before it is cut.
    QFont font = impl_->chart->titleFont();
    // The chart keeps its margins and a little more on both sides of the title.
    const int room = width() - 64;
    qreal size = impl_->titlePointSize;
    font.setPointSizeF(size);
    while (size > 7 && room > 0 && QFontMetricsF(font).horizontalAdvance(impl_->chart->title()) > room) {
        size -= 0.5;
        font.setPointSizeF(size);
    }
    impl_->chart->setTitleFont(font);
}
void Chart::setLegendVisible(bool visible) { impl_->chart->legend()->setVisible(visible); }
void Chart::setLegendAlignment(Qt::Alignment alignment) { impl_->chart->legend()->setAlignment(alignment); }

Series* Chart::addSeries(const QString& title, SeriesKind kind)
{
    series_.push_back(std::make_unique<Series>(title, kind));
    Series* added = series_.back().get();
    added->setColor(paletteColor(int(series_.size()) - 1));
    return added;
}

Series* Chart::series(int index) const
{
    return index >= 0 && index < int(series_.size()) ? series_[std::size_t(index)].get() : nullptr;
}

int Chart::seriesCount() const { return int(series_.size()); }

namespace {

QColor pointColor(const Series& series, const ChartPoint& point, int index)
{
    if (point.color.isValid()) return point.color;
    return series.colorEachPoint() ? paletteColor(index) : series.color();
}

// The bars of every bar series over the slots of all of them, in the order of their X values: a
// slot one series lacks is a bar of nothing there. A slot shows the label of its first point.
void drawBars(QChart* chart, const std::vector<const Series*>& bars)
{
    struct Lugar { double x; QString slot; QString label; };
    std::vector<Lugar> lugares;
    const auto slotOf = [](const ChartPoint& p) { return p.slot.isEmpty() ? p.label : p.slot; };
    for (const Series* s : bars)
        for (const ChartPoint& p : s->points()) {
            const QString slot = slotOf(p);
            const auto found = std::find_if(lugares.begin(), lugares.end(), [&](const Lugar& l) { return l.slot == slot; });
            if (found == lugares.end()) lugares.push_back({p.x, slot, p.label});
            else found->x = std::min(found->x, p.x);
        }
    std::stable_sort(lugares.begin(), lugares.end(), [](const Lugar& a, const Lugar& b) { return a.x < b.x; });
    QStringList categories;
    for (const Lugar& l : lugares) categories << l.label;

    auto* barSeries = new QBarSeries;
    double top = 0;
    bool marks = false;
    for (const Series* s : bars) {
        auto* set = new QBarSet(s->title());
        set->setColor(s->color());
        set->setLabelColor(Qt::black);
        for (const Lugar& l : lugares) {
            double value = 0;
            for (const ChartPoint& p : s->points())
                if (slotOf(p) == l.slot) value += p.y;
            set->append(value);
            top = std::max(top, value);
        }
        marks = marks || s->marksVisible();
        barSeries->append(set);
    }
    barSeries->setLabelsVisible(marks);
    barSeries->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    barSeries->setLabelsFormat(QStringLiteral("@value"));
    chart->addSeries(barSeries);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(categories);
    auto* axisY = new QValueAxis;
    axisY->setRange(0, top > 0 ? top * 1.15 : 1);
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    // Nothing to show: the axis reads 0 and 1, not five rounded fractions of one.
    if (top <= 0)
        axisY->setTickCount(2);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    barSeries->attachAxis(axisX);
    barSeries->attachAxis(axisY);
}

// The value marks of points a line series draws with dots of a marker size. The line series sets
// its marks just above the point's centre, so its own dot covers their lower half; an invisible
// scatter series of the same dots sets them above the dot's edge. A line's marker size is the
// dot's radius, a scatter's its diameter.
QScatterSeries* addValueMarks(QChart* chart, const QList<ChartPoint>& points, const QString& format, qreal markerSize)
{
    auto* marks = new QScatterSeries;
    for (const ChartPoint& p : points) marks->append(p.x, p.y);
    marks->setMarkerSize(2 * markerSize);
    marks->setColor(Qt::transparent);
    marks->setBorderColor(Qt::transparent);
    marks->setPointLabelsFormat(format);
    marks->setPointLabelsColor(Qt::black);
    marks->setPointLabelsVisible(true);
    marks->setPointLabelsClipping(false);
    chart->addSeries(marks);
    for (QLegendMarker* marker : chart->legend()->markers(marks)) marker->setVisible(false);
    return marks;
}

void drawLine(QChart* chart, const Series& s)
{
    auto* line = new QLineSeries;
    line->setName(s.title());
    line->setColor(s.color());
    double low = 0, high = 0;
    const QList<ChartPoint>& points = s.points();
    for (int i = 0; i < points.size(); ++i) {
        line->append(points[i].x, points[i].y);
        low = std::min(low, points[i].y);
        high = std::max(high, points[i].y);
    }
    line->setPointsVisible(true);
    line->setMarkerSize(8);
    for (int i = 0; i < points.size(); ++i)
        line->setPointConfiguration(i, {{QXYSeries::PointConfiguration::Color, pointColor(s, points[i], i)}});
    chart->addSeries(line);
    QScatterSeries* marks = s.marksVisible() ? addValueMarks(chart, points, QStringLiteral("@yPoint"), 8) : nullptr;

    // The labels of the points along the horizontal axis, at their positions. The axis wants
    // each label once: a repeated one gets invisible marks after it.
    auto* axisX = new QCategoryAxis;
    axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (const ChartPoint& p : points)
        if (!p.label.isEmpty()) axisX->append(p.label + QString(QChar(0x200b)).repeated(int(axisX->count())), p.x);
    axisX->setRange(points.isEmpty() ? 0 : points.front().x - 0.5, points.isEmpty() ? 1 : points.back().x + 0.5);
    axisX->setLabelsAngle(points.size() > 8 ? -60 : 0);
    auto* axisY = new QValueAxis;
    axisY->setRange(low, high > low ? high * 1.15 : low + 1);
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    if (!(high > low))
        axisY->setTickCount(2);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    for (QAbstractSeries* serie : {static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(marks)}) {
        if (!serie) continue;
        serie->attachAxis(axisX);
        serie->attachAxis(axisY);
    }
}

// The round step at or above `paso`: 1, 2 or 5 times a power of ten.
double pasoRedondo(double paso)
{
    const double potencia = std::pow(10, std::floor(std::log10(paso)));
    const double cifra = paso / potencia;
    return (cifra <= 1 ? 1 : cifra <= 2 ? 2 : cifra <= 5 ? 5 : 10) * potencia;
}

void drawHorizontalArea(QChart* chart, const Series& s)
{
    QList<ChartPoint> points = s.points();
    if (s.sortByY())
        std::stable_sort(points.begin(), points.end(), [](const ChartPoint& a, const ChartPoint& b) { return a.y < b.y; });
    // The area runs along the vertical axis: its edge at the values, its base on the axis.
    auto* edge = new QLineSeries;
    auto* base = new QLineSeries;
    double high = 0, low = 0, top = 0;
    for (int i = 0; i < points.size(); ++i) {
        edge->append(points[i].x, points[i].y);
        base->append(0, points[i].y);
        high = std::max(high, points[i].x);
        top = i == 0 ? points[i].y : std::max(top, points[i].y);
        low = i == 0 ? points[i].y : std::min(low, points[i].y);
    }
    auto* area = new QAreaSeries(edge, base);
    // The area does not own its boundary lines; as its children they go with it.
    edge->setParent(area);
    base->setParent(area);
    area->setName(s.title());
    QColor fill = s.color();
    fill.setAlpha(170);
    area->setBrush(fill);
    area->setPen(s.areaLinesVisible() ? QPen(s.color().darker(), 1) : QPen(Qt::NoPen));
    chart->addSeries(area);
    // The points' colours on a copy of the edge without a line, and the marks on their own: the
    // area's own marks would label its base too.
    auto* puntos = new QLineSeries;
    puntos->setPen(Qt::NoPen);
    for (int i = 0; i < points.size(); ++i) puntos->append(points[i].x, points[i].y);
    puntos->setPointsVisible(s.colorEachPoint());
    puntos->setMarkerSize(7);
    for (int i = 0; i < points.size(); ++i)
        puntos->setPointConfiguration(i, {{QXYSeries::PointConfiguration::Color, pointColor(s, points[i], i)}});
    chart->addSeries(puntos);
    for (QLegendMarker* marker : chart->legend()->markers(puntos)) marker->setVisible(false);
    QScatterSeries* marcas = s.marksVisible() ? addValueMarks(chart, points, QStringLiteral("@xPoint"), 7) : nullptr;
    // Room past the longest for its mark; the ticks on round lengths within it.
    auto* axisX = new QValueAxis;
    const double largo = high > 0 ? high * 1.3 : 1;
    axisX->setRange(0, largo);
    axisX->setTickType(QValueAxis::TicksDynamic);
    axisX->setTickAnchor(0);
    axisX->setTickInterval(std::max(1.0, pasoRedondo(largo / 3)));
    axisX->setLabelFormat(QStringLiteral("%.0f"));
    // The positions are whole (the hours of a day): a tick on each one, or on every second or third
    // when there are many, never between two.
    auto* axisY = new QValueAxis;
    const double desde = points.isEmpty() ? 0 : low - 0.5;
    const double hasta = points.isEmpty() ? 23 : top + 0.5;
    axisY->setRange(desde, hasta);
    axisY->setTickType(QValueAxis::TicksDynamic);
    axisY->setTickAnchor(0);
    axisY->setTickInterval(std::max(1.0, std::ceil((hasta - desde) / 16)));
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    for (QAbstractSeries* serie : {static_cast<QAbstractSeries*>(area), static_cast<QAbstractSeries*>(puntos),
                                   static_cast<QAbstractSeries*>(marcas)}) {
        if (!serie) continue;
        serie->attachAxis(axisX);
        serie->attachAxis(axisY);
    }
}

} // namespace

void Chart::refresh()
{
    QChart* chart = impl_->chart;
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    std::vector<const Series*> bars;
    for (const auto& s : series_) {
        switch (s->kind()) {
        case SeriesKind::Bar: bars.push_back(s.get()); break;
        case SeriesKind::Line: drawLine(chart, *s); break;
        case SeriesKind::HorizontalArea: drawHorizontalArea(chart, *s); break;
        }
    }
    if (!bars.empty()) drawBars(chart, bars);
}

QStringList Chart::axisLabels(Qt::Orientation orientation) const
{
    const QList<QAbstractAxis*> axes = impl_->chart->axes(orientation);
    if (axes.isEmpty())
        return {};
    if (auto* categorias = qobject_cast<QCategoryAxis*>(axes.first()))
        return categorias->categoriesLabels();
    if (auto* barras = qobject_cast<QBarCategoryAxis*>(axes.first()))
        return barras->categories();
    auto* valores = qobject_cast<QValueAxis*>(axes.first());
    if (!valores)
        return {};
    QList<double> ticks;
    if (valores->tickType() == QValueAxis::TicksDynamic) {
        const double paso = valores->tickInterval();
        double t = valores->tickAnchor() + std::ceil((valores->min() - valores->tickAnchor()) / paso) * paso;
        for (; t <= valores->max() + 1e-9; t += paso)
            ticks << t;
    } else {
        const int n = valores->tickCount();
        for (int i = 0; i < n; ++i)
            ticks << valores->min() + i * (valores->max() - valores->min()) / (n - 1);
    }
    QStringList labels;
    const QByteArray formato = valores->labelFormat().toLatin1();
    for (double t : ticks)
        labels << QString::asprintf(formato.constData(), t);
    return labels;
}

QImage Chart::picture(const QSize& size) const
{
    const QSize wanted = size.isValid() && !size.isEmpty() ? size : (this->size().isEmpty() ? QSize(800, 600) : this->size());
    QImage image(wanted, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    fitTo(wanted);
    impl_->view->render(&painter, QRectF(QPointF(0, 0), wanted), QRect(QPoint(0, 0), wanted));
    fitTo(impl_->view->size());
    return image;
}

// The chart laid out for a size, as the view does when it is resized on screen; a hidden view
// hears of no resize.
void Chart::fitTo(const QSize& size) const
{
    impl_->chart->resize(size);
    impl_->view->setSceneRect(QRectF(QPointF(0, 0), size));
}

bool Chart::saveBitmap(const QString& path) const { return picture().save(path, "BMP"); }

void Chart::printPreview(QWidget* owner)
{
    auto* preview = new QPrintPreviewDialog(owner);
    preview->setWindowTitle(QStringLiteral("Vista previa de impresión"));
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        QPainter painter(printer);
        const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
        const QSize size = this->size().isEmpty() ? QSize(800, 600) : this->size();
        fitTo(size);
        const double scale = std::min(page.width() / size.width(), page.height() / size.height());
        painter.scale(scale, scale);
        impl_->view->render(&painter, QRectF(QPointF(0, 0), size), QRect(QPoint(0, 0), size));
        fitTo(impl_->view->size());
    });
    ui::showModal(preview);
    delete preview;
    impl_->view->update();
}

bool PictureSaveDialog::save(const Chart& chart)
{
    const std::optional<QString> path =
        ui::saveFileDialog(QStringLiteral("Guardar como imagen"), QStringLiteral("Bitmaps (*.bmp)|*.bmp"), lastName_,
                           QStringLiteral("bmp"));
    if (!path) return false;
    lastName_ = *path;
    if (chart.saveBitmap(*path)) return true;
    ui::MessageDlg(QStringLiteral("No se pudo guardar la imagen en \"%1\".").arg(*path), ui::MessageKind::Error,
                   ui::Buttons::Ok);
    return false;
}

} // namespace zant::chart
