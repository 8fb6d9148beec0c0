#pragma once

#include "platform/report/PreparedReport.h"

#include <QSizeF>

class QPainter;

namespace zant::report {

// Padding between a text's frame and its letters, mm.
inline constexpr double TextPadding = 0.5;

// The size a text takes in mm; width 0 or no word wrap: one line per line break.
QSizeF measureText(const TextStyle& style, const QString& text, double widthMm);

// Paints the page with its top left at the painter's origin, pixelsPerMm device pixels to the
// millimetre. highlight (page coordinates) is drawn over the page, for the preview's find.
void paintPage(QPainter& painter, const PreparedPage& page, double pixelsPerMm,
               const QRectF& highlight = {});

} // namespace zant::report
