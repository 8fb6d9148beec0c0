#pragma once

// A small bar chart widget over QtCharts: a title, one bar per labelled value. Only this unit sees
// QtCharts' headers, so the screens that show charts compile without them.

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

namespace zant::chart {

struct Bar
{
    QString label;
    double value = 0;
};

class BarChart : public QWidget
{
    Q_OBJECT

public:
    explicit BarChart(QWidget* parent = nullptr);
    ~BarChart() override;

    void setTitle(const QString& title);
    QString title() const;
    // The bars, left to right; the value axis spans them and zero.
    void setBars(const QList<Bar>& bars);
    const QList<Bar>& bars() const { return bars_; }

private:
    void rebuild();

    struct Parts;
    std::unique_ptr<Parts> parts_;
    QList<Bar> bars_;
};

} // namespace zant::chart
