#pragma once

// The designer's page: the bands of the current page one below the other, each under a strip
// with its name, and their objects. Objects are selected by click (Shift adds), moved by drag
// and by the arrow keys, resized by their corner handle (Shift with the arrows); a band's height
// follows a drag of its lower edge. Every move snaps to the millimetre grid. Fields dropped on a
// band become text objects.

#include <QPointF>
#include <QWidget>

namespace zant::report {

class ReportDesignerWindow;

class DesignCanvas : public QWidget
{
    Q_OBJECT

public:
    static constexpr int StripPixels = 16;
    static constexpr double GridMm = 1.0;

    explicit DesignCanvas(ReportDesignerWindow& designer, QWidget* parent = nullptr);

    double pixelsPerMm() const { return zoom_ * 96 / 25.4; }
    void setZoom(double zoom);

    // The widget point of a spot of the band, in mm from the band's top left.
    QPoint pointAt(int band, const QPointF& mm) const;
    // The band under the point and the spot inside it, in mm; -1 when none.
    int bandAt(const QPoint& point, QPointF* mm = nullptr) const;
    // The top of the band's area (below its strip) in pixels.
    int bandTop(int band) const;

    void relayout();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    double left() const; // page margin in pixels
    QRectF objectRect(int band, const QRectF& geometry) const;

    ReportDesignerWindow& designer_;
    double zoom_ = 1.5;
    std::vector<int> tops_; // area top per band
    Drag drag_ = Drag::None;
    QPoint pressAt_;
    int dragBand_ = -1;
    std::vector<QRectF> startGeometry_;
    double startHeight_ = 0;
};

} // namespace zant::report
