#pragma once

#include <QListView>

namespace zant::report {

class ReportPreview;

// The strip of small pictures of the prepared pages beside a preview: clicking one goes to its
// page, and the strip follows the preview's current page. Pictures are drawn when first shown, so
// a long report costs nothing until it is scrolled through.
class ReportThumbnails : public QListView
{
    Q_OBJECT

public:
    static constexpr int PictureWidth = 96; // pixels

    explicit ReportThumbnails(ReportPreview* preview, QWidget* parent = nullptr);

    int thumbnailCount() const;

private:
    void followPreview(int page);

    ReportPreview* preview_;
};

} // namespace zant::report
