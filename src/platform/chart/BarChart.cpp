/*
 * Draws labelled values as vertical bars with QtCharts inside a plain widget. setBars keeps the
 * list and calls rebuild, which takes the old series and axes off the chart and creates new ones;
 * the title is held by the chart itself and survives this.
 */
#include "platform/chart/BarChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>
#include <QVBoxLayout>

namespace zant::chart {

// Plain pointers that own nothing: the view is a child of the widget and owns the chart.
struct BarChart::Parts
{
    QChart* chart = nullptr;
    QChartView* view = nullptr;
};

BarChart::BarChart(QWidget* parent)
    : QWidget(parent), parts_(std::make_unique<Parts>())
{
    parts_->chart = new QChart;
    parts_->chart->legend()->hide();
    parts_->chart->setAnimationOptions(QChart::NoAnimation);
    parts_->chart->setMargins(QMargins(4, 4, 4, 4));
    parts_->view = new QChartView(parts_->chart, this);
    parts_->view->setRenderHint(QPainter::Antialiasing);
    parts_->view->setObjectName(QStringLiteral("VistaGrafica"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(parts_->view);
    setMinimumSize(160, 140);
}

// Defined here because unique_ptr needs the complete Parts to delete it.
BarChart::~BarChart() = default;

void BarChart::setTitle(const QString& title)
{
    parts_->chart->setTitle(title);
}

QString BarChart::title() const
{
    return parts_->chart->title();
}

void BarChart::setBars(const QList<Bar>& bars)
{
    bars_ = bars;
    rebuild();
}

void BarChart::rebuild()
{
    QChart* chart = parts_->chart;
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    // An empty list leaves just the title, without axes.
    if (bars_.isEmpty())
        return;
    auto* set = new QBarSet(QString());
    QStringList labels;
    // Starting both at 0 keeps the base line of the bars in the range.
    double low = 0;
    double high = 0;
    for (const Bar& bar : bars_) {
        *set << bar.value;
        labels << bar.label;
        low = qMin(low, bar.value);
        high = qMax(high, bar.value);
    }
    // Equal only when all values are 0; the axis then needs some height.
    if (low == high)
        high = low + 1;
    auto* series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(12);
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    // Leaves 15% above for the labels: values 10 and 40 give 0 to 46, before applyNiceNumbers
    // rounds the ends.
    values->setRange(low, high + (high - low) * 0.15);
    values->setLabelFormat(QStringLiteral("%g"));
    values->applyNiceNumbers();
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    set->setLabelColor(palette().color(QPalette::WindowText));
}

} // namespace zant::chart
