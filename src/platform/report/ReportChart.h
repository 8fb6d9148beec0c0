#pragma once

// The chart object of a template drawn as page items: bars, lines and slices as shapes and
// lines, labels as texts, so that every output keeps it as a drawing (vector in PDF and SVG).

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTemplate.h"

#include <QList>
#include <QPair>

#include <vector>

namespace zant::report {

struct ChartData
{
    struct Series
    {
        QString title;
        QColor color; // invalid: the palette's
        QList<QPair<QString, double>> points; // label and value, in row order
    };
    ChartType type = ChartType::Bar;
    QString title;
    bool legend = true;
    bool marks = true;
    std::vector<Series> series;
};

// The palette of the report charts, in order.
QColor reportChartColor(int index);

// The chart's items in `box` (band coordinates), appended to items.
void drawReportChart(const ChartData& chart, const QRectF& box, std::vector<DisplayItem>& items);

} // namespace zant::report
