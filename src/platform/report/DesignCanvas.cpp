/*
 * Stacks the bands of the designer's current page, paints them and turns mouse, key and drop input
 * into edits of their objects. relayout() stores the pixel top of each band in tops_, and
 * painting, hit testing and coordinate conversion read it from there, so it has to run after the
 * bands or the zoom change. A left press chooses the kind of drag and records the starting values,
 * moves recompute the geometry from those values, and the release closes the live edit that the
 * press opened. The selection itself belongs to designer_ and is read from there each time.
 */
#include "platform/report/DesignCanvas.h"

#include "platform/report/ReportChart.h"
#include "platform/report/ReportDesignerWindow.h"
#include "platform/report/ReportPainter.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace zant::report {

namespace {

// Side of the painted handle. The area that reacts to a press is twice as wide, 12 pixels, centred
// on the same corner.
constexpr int HandlePixels = 6;
// Tolerance on both sides of a band's lower edge, shared by the cursor, the press and bandAt().
constexpr int EdgePixels = 3;

// Nearest grid multiple, halves away from zero: with a 1 mm grid 2.5 gives 3 and -2.5 gives -3.
double snap(double mm) { return std::round(mm / DesignCanvas::GridMm) * DesignCanvas::GridMm; }

// A chart drawn as it prints, over sample points: the designer has no rows to draw it with.
void paintChart(QPainter& painter, const ReportObject& object, const QRectF& at, double pixelsPerMm)
{
    ChartData chart;
    chart.type = object.chartType;
    chart.title = object.text;
    chart.legend = object.legend;
    chart.marks = object.marks;
    constexpr double Sample[] = {3, 5, 2, 4};
    std::vector<ChartSeries> series = object.series;
    // An object with no series yet still shows one, so the chart is not blank in the designer.
    if (series.empty()) series.push_back({QStringLiteral("Serie"), {}, {}, {}});
    for (std::size_t i = 0; i < series.size(); ++i) {
        ChartData::Series s{series[i].title, series[i].color, {}};
        // Each series starts one sample later so that they differ: the first reads 3, 5, 2, 4 and
        // the second 5, 2, 4, 3.
        for (int k = 0; k < 4; ++k) s.points.append({QString(QChar(u'A' + k)), Sample[(std::size_t(k) + i) % 4]});
        chart.series.push_back(std::move(s));
    }
    PreparedPage page;
    // The chart is laid out in mm from a corner at 0,0; its place in the widget comes only from
    // the translate below, which is in pixels.
    page.size = object.geometry.size();
    drawReportChart(chart, QRectF(QPointF(0, 0), page.size), page.items);
    painter.save();
    painter.translate(at.topLeft());
    paintPage(painter, page, pixelsPerMm);
    painter.restore();
}

} // namespace

DesignCanvas::DesignCanvas(ReportDesignerWindow& designer, QWidget* parent)
    : QWidget(parent), designer_(designer)
{
    setObjectName(QStringLiteral("Lienzo"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // Without tracking, moves arrive only while a button is down, and mouseMoveEvent could not
    // show the resize cursor over a band edge.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(0xd8, 0xd8, 0xd8));
    setPalette(fondo);
}

void DesignCanvas::setZoom(double zoom)
{
    // The default zoom of 1.5 gives about 5.67 pixels per mm. The positions in tops_ depend on the
    // zoom, hence the relayout.
    zoom_ = std::clamp(zoom, 0.5, 4.0);
    relayout();
}

// Object x counts from the page margin, not from the paper's edge, which stands at 20 pixels. A 10
// mm margin at zoom 1.5 gives about 76.7.
double DesignCanvas::left() const { return 20 + designer_.page().marginLeft * pixelsPerMm(); }

void DesignCanvas::relayout()
{
    tops_.clear();
    int y = 10;
    for (const BandEntry& entry : designer_.bands()) {
        // The strip comes before the area, so the first top is 10 + 16 = 26. A 10 mm band at zoom
        // 1.5 takes 57 pixels plus a gap of 4, which puts the next top at 26 + 61 + 16 = 103.
        y += StripPixels;
        tops_.push_back(y);
        y += int(std::ceil(entry.band->height * pixelsPerMm())) + 4;
    }
    // sizeHint() reads tops_, so it is asked only once the list is full. The larger height wins:
    // 200 pixels below the last top, or 20 below the end of the last band.
    setFixedSize(sizeHint().expandedTo(QSize(int(40 + designer_.page().paperWidth() * pixelsPerMm()), y + 20)));
    update();
}

QSize DesignCanvas::sizeHint() const
{
    return {int(40 + designer_.page().paperWidth() * pixelsPerMm()), tops_.empty() ? 200 : tops_.back() + 200};
}

// An index outside the list gives 0 instead of reading past its end.
int DesignCanvas::bandTop(int band) const { return band >= 0 && band < int(tops_.size()) ? tops_[band] : 0; }

QPoint DesignCanvas::pointAt(int band, const QPointF& mm) const
{
    return QPoint(int(std::lround(left() + mm.x() * pixelsPerMm())), int(std::lround(bandTop(band) + mm.y() * pixelsPerMm())));
}

int DesignCanvas::bandAt(const QPoint& point, QPointF* mm) const
{
    const auto bands = designer_.bands();
    // Going from the bottom up, the first band whose strip begins at or above the point is the
    // only candidate. tops_ has to match the bands here, as its indexes are used on both.
    for (int i = int(tops_.size()) - 1; i >= 0; --i) {
        if (point.y() < tops_[i] - StripPixels) continue;
        const double bottom = tops_[i] + bands[i].band->height * pixelsPerMm();
        // Past the edge tolerance the point lies in the gap below the band, and mm is left
        // untouched.
        if (point.y() > bottom + EdgePixels) return -1;
        // A point on the strip counts as the band's and gives a negative y. x is not checked, so
        // it can lie outside the paper.
        if (mm) *mm = QPointF((point.x() - left()) / pixelsPerMm(), (point.y() - tops_[i]) / pixelsPerMm());
        return i;
    }
    return -1;
}

QRectF DesignCanvas::objectRect(int band, const QRectF& g) const
{
    const double p = pixelsPerMm();
    // A geometry with negative width or height comes back with its corners in order, as the hit
    // tests with contains() and the handle position need.
    return QRectF(left() + g.left() * p, bandTop(band) + g.top() * p, g.width() * p, g.height() * p).normalized();
}

void DesignCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ReportPage& page = designer_.page();
    const double p = pixelsPerMm();
    const double pageLeft = 20;
    const double width = page.paperWidth() * p;
    const double printable = (page.paperWidth() - page.marginLeft - page.marginRight) * p;
    const auto bands = designer_.bands();
    // Stops at the shorter list, so a band that has no top yet is left out until the next
    // relayout().
    for (int i = 0; i < int(bands.size()) && i < int(tops_.size()); ++i) {
        const Band& band = *bands[i].band;
        const QRectF strip(pageLeft, tops_[i] - StripPixels, width, StripPixels);
        painter.fillRect(strip, i == designer_.currentBand() ? QColor(0x9c, 0xc3, 0xe6) : QColor(0xe8, 0xe8, 0xe8));
        painter.setPen(Qt::black);
        QString title = bandKindName(band.kind);
        if (!band.name.isEmpty()) title += QStringLiteral(": ") + band.name;
        if (!band.dataset.isEmpty()) title += QStringLiteral(" (") + band.dataset + u')';
        painter.drawText(strip.adjusted(4 + bands[i].depth * 10, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
        const QRectF area(pageLeft, tops_[i], width, band.height * p);
        painter.fillRect(area, Qt::white);
        painter.setPen(QColor(0xee, 0xee, 0xf4));
        // Guide lines stand five grid steps apart and are dropped when closer than 8 pixels; the
        // lowest zoom, 0.5, gives about 9.4.
        if (p * GridMm * 5 >= 8)
            for (double x = 0; x < printable; x += p * GridMm * 5)
                painter.drawLine(QPointF(left() + x, area.top()), QPointF(left() + x, area.bottom()));
        painter.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1, Qt::DashLine));
        painter.drawRect(area);
        for (int o = 0; o < int(band.objects.size()); ++o) {
            const ReportObject& object = band.objects[o];
            const QRectF r = objectRect(i, object.geometry);
            painter.setPen(QPen(object.kind == ObjectKind::Line ? object.frameColor : QColor(0x70, 0x70, 0x70), 1));
            if (object.kind == ObjectKind::Line) {
                // Drawn from the raw geometry and not from r, whose normalizing would lose the
                // direction of the slope.
                painter.drawLine(QPointF(left() + object.geometry.left() * p, tops_[i] + object.geometry.top() * p),
                                 QPointF(left() + object.geometry.right() * p, tops_[i] + object.geometry.bottom() * p));
            } else {
                if (object.fill.isValid()) painter.fillRect(r, object.fill);
                // An unframed object gets a pale dotted outline, so that it can be seen and
                // grabbed even when it has no text.
                painter.setPen(QPen(object.frame || object.kind == ObjectKind::Frame ? object.frameColor : QColor(0xc0, 0xc0, 0xc0),
                                    1, object.frame || object.kind == ObjectKind::Frame ? Qt::SolidLine : Qt::DotLine));
                painter.drawRect(r);
                QFont font(object.fontFamily);
                // Only the zoom is applied, since the paint device turns points into pixels
                // itself. Qt wants a size above zero, hence the floor.
                font.setPointSizeF(std::max(1.0, object.fontSize * zoom_));
                font.setBold(object.bold);
                font.setItalic(object.italic);
                font.setUnderline(object.underline);
                painter.setFont(font);
                painter.setPen(object.color);
                QString shown = object.text;
                if (object.kind == ObjectKind::Picture) shown = QStringLiteral("[Imagen] ") + (object.file.isEmpty() ? object.text : object.file);
                else if (object.kind == ObjectKind::Barcode) shown = QStringLiteral("|||| ") + object.text;
                else if (object.kind == ObjectKind::QRCode) shown = QStringLiteral("[QR] ") + object.text;
                if (object.kind == ObjectKind::Chart) paintChart(painter, object, r, p);
                else painter.drawText(r.adjusted(2, 0, -2, 0), object.hAlign | object.vAlign | Qt::TextWordWrap, shown);
                // Without this reset the title of the next band would be drawn in the object's
                // font.
                painter.setFont(QFont());
            }
            if (std::find(designer_.selection().begin(), designer_.selection().end(), ObjectRef{i, o}) !=
                designer_.selection().end()) {
                painter.setPen(QPen(QColor(0x20, 0x60, 0xd0), 1, Qt::DashLine));
                painter.drawRect(r.adjusted(-1, -1, 1, 1));
                painter.fillRect(QRectF(r.right() - HandlePixels / 2.0, r.bottom() - HandlePixels / 2.0, HandlePixels, HandlePixels),
                                 QColor(0x20, 0x60, 0xd0));
            }
        }
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent* event)
{
    // Any button takes the focus, so that the arrow keys and Delete work afterwards; only the left
    // one selects or drags.
    setFocus();
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    QPointF mm;
    const int band = bandAt(at, &mm);
    drag_ = Drag::None;
    if (band < 0) {
        designer_.select({}, -1);
        return;
    }
    const auto bands = designer_.bands();
    Band& b = *bands[band].band;
    pressAt_ = at;
    dragBand_ = band;
    // A selected object's handle resizes it.
    for (const ObjectRef& ref : designer_.selection()) {
        if (ref.band != band) continue;
        const QRectF r = objectRect(band, b.objects[ref.object].geometry);
        // Handles are tried before the objects' bodies, so a selected object can be resized even
        // where another one covers its corner.
        if (QRectF(r.right() - HandlePixels, r.bottom() - HandlePixels, 2 * HandlePixels, 2 * HandlePixels).contains(at)) {
            drag_ = Drag::Resize;
            break;
        }
    }
    if (drag_ == Drag::None) {
        int hit = -1;
        // Objects are painted in list order, so the search from the last one finds the topmost.
        // The 2 pixel margin makes a line of zero height possible to hit.
        for (int o = int(b.objects.size()) - 1; o >= 0 && hit < 0; --o)
            if (objectRect(band, b.objects[o].geometry).adjusted(-2, -2, 2, 2).contains(at)) hit = o;
        if (hit >= 0) {
            std::vector<ObjectRef> chosen = designer_.selection();
            const ObjectRef ref{band, hit};
            const bool already = std::find(chosen.begin(), chosen.end(), ref) != chosen.end();
            // Shift toggles the object. Without Shift, pressing one that is already selected keeps
            // the whole selection, so that a group can be dragged.
            if (event->modifiers() & Qt::ShiftModifier) {
                if (already) chosen.erase(std::find(chosen.begin(), chosen.end(), ref));
                else chosen.push_back(ref);
            } else if (!already) {
                chosen = {ref};
            }
            designer_.select(chosen, band);
            drag_ = Drag::Move;
        } else if (std::abs(at.y() - (bandTop(band) + b.height * pixelsPerMm())) <= EdgePixels) {
            // Reached only when no object was hit: an object lying on the band's lower edge takes
            // the press before the edge does.
            designer_.select({}, band);
            drag_ = Drag::BandHeight;
            startHeight_ = b.height;
        } else {
            designer_.select({}, band);
        }
    }
    // Taken after select(), because mouseMoveEvent pairs these rectangles with the selection by
    // index.
    startGeometry_.clear();
    for (const ObjectRef& ref : designer_.selection())
        startGeometry_.push_back(designer_.object(ref)->geometry);
    // Opened only for a real drag; mouseReleaseEvent closes it under the same condition.
    if (drag_ != Drag::None) designer_.document().beginLive();
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (drag_ == Drag::None) {
        QPointF mm;
        const int band = bandAt(at, &mm);
        const bool edge = band >= 0 && std::abs(at.y() - (bandTop(band) + designer_.bands()[band].band->height * pixelsPerMm())) <= EdgePixels;
        setCursor(edge ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    // The distance is snapped, not the position: 20 pixels at zoom 1.5 are 3.53 mm and move by 4,
    // and an object off the grid keeps its offset.
    const double dx = snap((at.x() - pressAt_.x()) / pixelsPerMm());
    const double dy = snap((at.y() - pressAt_.y()) / pixelsPerMm());
    if (drag_ == Drag::BandHeight) {
        // Here the resulting height is snapped as well: 12.4 mm dragged by 2 becomes 14. One grid
        // step is the least.
        designer_.bands()[dragBand_].band->height = std::max(GridMm, snap(startHeight_ + dy));
        // The bands below shift with the height, so their tops have to be computed again; dragging
        // objects needs only a repaint.
        relayout();
        return;
    }
    const auto& selection = designer_.selection();
    for (std::size_t i = 0; i < selection.size() && i < startGeometry_.size(); ++i) {
        // Starting from the geometry at the press keeps the rounding of successive moves from
        // adding up.
        QRectF g = startGeometry_[i];
        // A resize keeps at least one grid step of width, while the height may fall to zero, as a
        // horizontal line needs.
        if (drag_ == Drag::Move) g.translate(dx, dy);
        else g.setSize(QSizeF(std::max(GridMm, g.width() + dx), std::max(0.0, g.height() + dy)));
        designer_.object(selection[i])->geometry = g;
    }
    update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (drag_ == Drag::None) return;
    // Applies the final position while drag_ is still set; with Drag::None the call would only
    // change the cursor.
    mouseMoveEvent(event);
    const Drag was = drag_;
    drag_ = Drag::None;
    designer_.document().endLive(was == Drag::Move ? QStringLiteral("Mover") : was == Drag::Resize
                                                                                 ? QStringLiteral("Cambiar tamaño")
                                                                                 : QStringLiteral("Altura de banda"));
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent*)
{
    // The first press of the double click has already updated the selection through
    // mousePressEvent.
    if (designer_.selection().size() == 1) designer_.editExpression();
}

void DesignCanvas::keyPressEvent(QKeyEvent* event)
{
    double dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -GridMm; break;
    case Qt::Key_Right: dx = GridMm; break;
    case Qt::Key_Up: dy = -GridMm; break;
    case Qt::Key_Down: dy = GridMm; break;
    case Qt::Key_Delete:
        designer_.deleteSelection();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (designer_.selection().empty()) return;
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    // One edit covers the whole selection, so a key press makes a single labelled change however
    // many objects it moves.
    designer_.document().edit(resize ? QStringLiteral("Cambiar tamaño") : QStringLiteral("Mover"), [&](ReportTemplate&) {
        for (const ObjectRef& ref : designer_.selection()) {
            QRectF& g = designer_.object(ref)->geometry;
            // Same lower limits as in a mouse resize. The step is added without snapping, so an
            // object off the grid stays off it.
            if (resize) g.setSize(QSizeF(std::max(GridMm, g.width() + dx), std::max(0.0, g.height() + dy)));
            else g.translate(dx, dy);
        }
    });
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the content is judged here; dragMoveEvent refuses the places outside the bands.
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    if (bandAt(event->position().toPoint()) >= 0) event->acceptProposedAction();
    else event->ignore();
}

void DesignCanvas::dropEvent(QDropEvent* event)
{
    QPointF mm;
    const int band = bandAt(event->position().toPoint(), &mm);
    if (band < 0 || !event->mimeData()->hasText()) return;
    // A drop on the strip has a negative y and lands at the top of the band's area.
    designer_.dropText(band, QPointF(snap(mm.x()), snap(std::max(0.0, mm.y()))), event->mimeData()->text());
    event->acceptProposedAction();
}

} // namespace zant::report
