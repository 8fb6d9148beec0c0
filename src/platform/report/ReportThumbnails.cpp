/*
 * Shows the pages of a ReportPreview as a strip of small numbered pictures that doubles as a page
 * selector. The list model holds no pages of its own: it asks the preview for them and caches each
 * picture once drawn. New pages in the preview reset the model, a page change there moves the
 * selection, and a click sends the page number back.
 */
#include "platform/report/ReportThumbnails.h"

#include "platform/report/ReportPainter.h"
#include "platform/report/ReportPreview.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace zant::report {

namespace {

// Keeps a very long first page, such as one of a paper roll, from stretching every item of the
// strip.
constexpr int MaximumPictureHeight = 2 * ReportThumbnails::PictureWidth;

// Rows are counted from the preview at each call, so the preview must outlive the model and
// reset() must follow a change of its pages.
class ThumbnailModel : public QAbstractListModel
{
public:
    explicit ThumbnailModel(ReportPreview* preview, QObject* parent)
        : QAbstractListModel(parent), preview_(preview)
    {
    }

    void reset()
    {
        beginResetModel();
        // The cache is keyed by row alone; left as it is, new pages would appear with the old
        // pictures.
        pictures_.clear();
        endResetModel();
    }

    // Every picture takes the size of the first page's, so the strip lays out without drawing.
    QSize pictureSize() const
    {
        if (!preview_->pageCount()) return QSize(ReportThumbnails::PictureWidth, ReportThumbnails::PictureWidth);
        const QSizeF page = preview_->pages()->pages.front().size;
        const int height = qRound(ReportThumbnails::PictureWidth * page.height() / page.width());
        // A 210 x 297 mm page gets a height of 1.41 times the width; one of 80 x 600 mm would get
        // 7.5 times and is cut to 2. The lower bound keeps the pixmap from being empty.
        return QSize(ReportThumbnails::PictureWidth, std::clamp(height, 1, MaximumPictureHeight));
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : preview_->pageCount();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= preview_->pageCount()) return {};
        if (role == Qt::DisplayRole) return QString::number(index.row() + 1);
        if (role == Qt::DecorationRole) return picture(index.row());
        return {};
    }

private:
    QPixmap picture(int row) const
    {
        const auto found = pictures_.constFind(row);
        if (found != pictures_.cend()) return *found;
        const QSize size = pictureSize();
        const PreparedPage& page = preview_->pages()->pages[row];
        // The smaller of the two scales fits the whole page; a page shaped unlike the first leaves
        // white to the right or below.
        const double pixelsPerMm =
            std::min(size.width() / page.size.width(), size.height() / page.size.height());
        QPixmap pixmap(size);
        pixmap.fill(Qt::white);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPage(painter, page, pixelsPerMm);
        painter.setPen(Qt::gray);
        painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
        // Ends the painting before the pixmap is copied into the cache and returned.
        painter.end();
        pictures_.insert(row, pixmap);
        return pixmap;
    }

    ReportPreview* preview_;
    mutable QHash<int, QPixmap> pictures_;
};

} // namespace

ReportThumbnails::ReportThumbnails(ReportPreview* preview, QWidget* parent)
    : QListView(parent), preview_(preview)
{
    auto* model = new ThumbnailModel(preview, this);
    setModel(model);
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSpacing(6);
    setIconSize(model->pictureSize());
    setFixedWidth(PictureWidth + 40);

    connect(preview, &ReportPreview::pagesShown, this, [this, model] {
        // The reset comes first, because it drops the view's current index, which followPreview
        // then sets again.
        model->reset();
        setIconSize(model->pictureSize());
        followPreview(preview_->currentPage());
    });
    connect(preview, &ReportPreview::pageChanged, this, &ReportThumbnails::followPreview);
    // Listens to clicks and not to changes of the current item, so followPreview moving the
    // selection does not call back into the preview.
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { preview_->setCurrentPage(index.row() + 1); });
}

int ReportThumbnails::thumbnailCount() const { return model()->rowCount(); }

void ReportThumbnails::followPreview(int page)
{
    // Pages are 1-based and rows 0-based. Page 0, the preview's value before any is set, gives row
    // -1 and an invalid index, which clears the selection.
    const QModelIndex index = model()->index(page - 1, 0);
    if (!index.isValid()) {
        clearSelection();
        return;
    }
    setCurrentIndex(index);
    scrollTo(index);
}

} // namespace zant::report
