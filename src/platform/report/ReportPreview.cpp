/*
 * Shows prepared pages in one scrolling column, with zoom, page tracking and text search. Page
 * boxes are computed in unscrolled content pixels whenever the pages, zoom or window size change;
 * scrolling, painting and search all read those boxes. Scroll bar changes come back through
 * scrollContentsBy, which repaints and works out the current page, so setting a bar's value can
 * also emit pageChanged. Pages are numbered from 1 towards callers and from 0 in the boxes, and a
 * current page of 0 means none is set yet.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/ReportPainter.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace zant::report {

namespace {
constexpr int PageGap = 10; // pixels around and between pages
}

ReportPreview::ReportPreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

// Keeps the pointer and makes no copy, so the report must stay alive while it is shown. The
// current page is reset to 0 so that the first page counts as a change and is announced even if
// page 1 was current before.
void ReportPreview::showPages(const PreparedReport* pages)
{
    pages_ = pages;
    matchPage_ = -1;
    matchRect_ = {};
    currentPage_ = 0;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    updateCurrentPage();
    viewport()->update();
    emit pagesShown();
}

// At zoom 1 and 96 dpi this is 3.78, which makes a page 210 mm wide 794 pixels wide.
double ReportPreview::pixelsPerMm() const { return zoom_ * logicalDpiY() / 25.4; }

// Stacks the boxes downwards with x left at 0, since centring needs the widest page, known only
// after the loop. Pages 1123 pixels high get tops at 10 and 1143.
void ReportPreview::layOutPages()
{
    pageBoxes_.clear();
    widestPage_ = 0;
    const double scale = pixelsPerMm();
    int top = PageGap;
    for (int i = 0; i < pageCount(); ++i) {
        const QSizeF size = pages_->pages[i].size * scale;
        pageBoxes_.emplace_back(0, top, qRound(size.width()), qRound(size.height()));
        top += pageBoxes_.back().height() + PageGap;
        widestPage_ = std::max(widestPage_, pageBoxes_.back().width());
    }
}

QRect ReportPreview::pageRect(int index) const
{
    // Pages replaced without a new showing are laid out at the next one.
    if (index < 0 || index >= int(pageBoxes_.size())) return {};
    const QRect& box = pageBoxes_[std::size_t(index)];
    // Centres the page in the viewport or, if that is wider, on the widest page. A page of 794
    // pixels in a viewport of 1000 starts at 10 + (980 - 794) / 2 = 103.
    const int left = PageGap + (std::max(widestPage_, viewport()->width() - 2 * PageGap) - box.width()) / 2;
    return box.translated(left, 0);
}

void ReportPreview::setZoom(double zoom)
{
    // Remembered first, because new scroll ranges can move the bar and with it currentPage_. The
    // view then returns to the top of this page.
    const int page = currentPage_;
    zoom_ = std::max(MinimumZoom, zoom);
    updateScrollBars();
    if (page > 0) setCurrentPage(page);
    viewport()->update();
    emit zoomChanged(zoom_);
}

void ReportPreview::fitPageWidth()
{
    if (!pageCount()) return;
    const int index = std::max(0, currentPage_ - 1);
    const double widthMm = pages_->pages[index].size.width();
    // The scroll bar's width is taken off as well. With a viewport of 830 and a bar of 16, 794
    // pixels remain, which is zoom 1 for a page 210 mm wide at 96 dpi.
    const int available = viewport()->width() - 2 * PageGap - verticalScrollBar()->sizeHint().width();
    setZoom(available / (widthMm * logicalDpiY() / 25.4));
}

void ReportPreview::fitWholePage()
{
    if (!pageCount()) return;
    const QSizeF size = pages_->pages[std::max(0, currentPage_ - 1)].size * (logicalDpiY() / 25.4);
    const double byWidth = (viewport()->width() - 2 * PageGap) / size.width();
    const double byHeight = (viewport()->height() - 2 * PageGap) / size.height();
    // The smaller factor makes both sides fit: 1.23 by width and 0.69 by height gives 0.69.
    setZoom(std::min(byWidth, byHeight));
}

void ReportPreview::setCurrentPage(int page)
{
    if (!pageCount()) return;
    page = std::clamp(page, 1, pageCount());
    verticalScrollBar()->setValue(pageRect(page - 1).top() - PageGap);
    // The last pages may be unable to reach the top of the view, and scrolling then settles on an
    // earlier page. This check makes the requested page current all the same, and stays quiet if
    // scrolling has already announced it.
    if (page != currentPage_) {
        currentPage_ = page;
        emit pageChanged(page);
    }
}

// Continues with the item after the last match, or from the current page if there is none. The
// search does not wrap: at the end it clears the match and returns false, so the next call starts
// at the current page again.
bool ReportPreview::findNext(const QString& text)
{
    if (!pageCount() || text.isEmpty()) return false;
    int page = matchPage_ >= 0 ? matchPage_ : std::max(0, currentPage_ - 1);
    std::size_t item = matchPage_ >= 0 ? matchItem_ + 1 : 0;
    for (; page < pageCount(); ++page, item = 0) {
        const auto& items = pages_->pages[page].items;
        for (; item < items.size(); ++item) {
            if (items[item].kind != DisplayItem::Kind::Text ||
                !items[item].text.contains(text, Qt::CaseInsensitive))
                continue;
            matchPage_ = page;
            matchItem_ = item;
            matchRect_ = items[item].rect;
            // This scrolls to the page's top, so it must come before the finer scroll to the
            // match, which it would otherwise undo.
            setCurrentPage(page + 1);
            const QRect area = pageRect(page);
            ensureVisibleTop(area.top() + int(matchRect_.top() * pixelsPerMm()));
            viewport()->update();
            return true;
        }
    }
    matchPage_ = -1;
    matchRect_ = {};
    viewport()->update();
    return false;
}

// Leaves the view alone if the position is already visible and not in the bottom 40 pixels.
// Otherwise it goes a third of the way down: in a viewport of 600, position 580 scrolls to 380.
void ReportPreview::ensureVisibleTop(int contentY)
{
    QScrollBar* bar = verticalScrollBar();
    if (contentY < bar->value() || contentY > bar->value() + viewport()->height() - 40)
        bar->setValue(contentY - viewport()->height() / 3);
}

void ReportPreview::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    if (!pageCount()) return;
    const QPoint offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    for (int i = 0; i < pageCount(); ++i) {
        const QRect r = pageRect(i).translated(offset);
        if (!r.intersects(event->rect())) continue;
        painter.fillRect(r, Qt::white);
        painter.setPen(Qt::black);
        // A pen one pixel wide draws one pixel beyond the given width and height, so the border is
        // shrunk to stay inside the page.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.save();
        painter.translate(r.topLeft());
        // Keeps items that run over the page's edge out of the gap and the next page; the restore
        // below lifts the clip again.
        painter.setClipRect(QRect(QPoint(0, 0), r.size()));
        paintPage(painter, pages_->pages[i], pixelsPerMm(), i == matchPage_ ? matchRect_ : QRectF());
        painter.restore();
    }
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportPreview::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 for one notch of a common wheel, positive when turned away from the user,
    // hence the subtraction to scroll up.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * WheelStepPixels);
    event->accept();
}

void ReportPreview::scrollContentsBy(int, int)
{
    viewport()->update();
    updateCurrentPage();
}

void ReportPreview::updateScrollBars()
{
    // Must come first: pageRect reads the boxes, and setRange below can trigger scrollContentsBy,
    // which reads them too.
    layOutPages();
    int width = 0, height = PageGap;
    if (pageCount()) {
        const QRect last = pageRect(pageCount() - 1);
        height = last.bottom() + PageGap;
        for (int i = 0; i < pageCount(); ++i) width = std::max(width, pageRect(i).right() + PageGap);
    }
    // The range ends where the last page's gap meets the bottom of the view: content of 2275
    // pixels in a viewport of 800 gives 0 to 1475.
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(WheelStepPixels);
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

// Takes the last page whose top lies at most 20 pixels below the scroll position. With a second
// page at 1143, position 1125 gives page 2 and 1120 still page 1.
void ReportPreview::updateCurrentPage()
{
    if (!pageCount()) return;
    const int y = verticalScrollBar()->value() + PageGap;
    int page = 1;
    for (int i = 0; i < pageCount(); ++i)
        if (pageRect(i).top() <= y + PageGap) page = i + 1;
    if (page != currentPage_) {
        currentPage_ = page;
        emit pageChanged(page);
    }
}

} // namespace zant::report
