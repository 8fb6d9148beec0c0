#pragma once

#include "platform/report/PreparedReport.h"

#include <QAbstractScrollArea>

namespace zant::report {

// The page preview: the prepared pages one below the other at a zoom, with page navigation, the
// page-width and whole-page fits and text search. The wheel scrolls 20 pixels a notch and never
// zooms.
class ReportPreview : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr double MinimumZoom = 0.25;
    static constexpr int WheelStepPixels = 20;

    explicit ReportPreview(QWidget* parent = nullptr);

    // The pages are not owned; they must outlive their showing. Null shows nothing.
    void showPages(const PreparedReport* pages);
    const PreparedReport* pages() const { return pages_; }
    int pageCount() const { return pages_ ? pages_->pageCount() : 0; }

    double zoom() const { return zoom_; }
    // Never below MinimumZoom.
    void setZoom(double zoom);
    void fitPageWidth();
    void fitWholePage();

    // 1-based; clamped to the pages there are.
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);

    // Finds the text after the last match, from the current page on; false when there is none.
    bool findNext(const QString& text);

signals:
    // After showPages: other pages, or none.
    void pagesShown();
    void pageChanged(int page);
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerMm() const;
    QRect pageRect(int index) const; // content coordinates
    // Page tops and sizes in pixels at the zoom, worked out once per showing, zoom or resize
    // instead of at every page of every paint and scroll.
    void layOutPages();
    void updateScrollBars();
    void updateCurrentPage();
    void ensureVisibleTop(int contentY);

    const PreparedReport* pages_ = nullptr;
    double zoom_ = 1.0;
    int currentPage_ = 0;
    int matchPage_ = -1;
    std::size_t matchItem_ = 0;
    QRectF matchRect_;
    std::vector<QRect> pageBoxes_; // left 0
    int widestPage_ = 0;
};

} // namespace zant::report
