#pragma once

// A template being designed: the model under the designer's views, with its undo stack. Every
// change is one step: edit() runs it at once; a change made over several events (a drag) opens
// with beginLive() and becomes one step at endLive().

#include "platform/report/ReportTemplate.h"

#include <QByteArray>
#include <QObject>
#include <QUndoStack>

#include <functional>
#include <vector>

namespace zant::report {

// A band of a page with where it sits: what the tree and the canvas list, in print order.
struct BandEntry
{
    Band* band = nullptr;
    int depth = 0;       // 0 for the page's own bands
    Band* owner = nullptr; // the data band a group, detail, child or footer band belongs to
    int group = -1;      // its group's index, for group headers and footers
};

// The bands of the page in the order they print: title, page header, each data band with its
// group headers, children, details and footers, summary, page footer.
std::vector<BandEntry> pageBands(ReportPage& page);

QString bandKindName(BandKind kind); // "Datos Maestros", ...
QString objectKindName(ObjectKind kind); // "Texto", ...

class TemplateDocument : public QObject
{
    Q_OBJECT

public:
    explicit TemplateDocument(ReportTemplate tpl, QObject* parent = nullptr);

    const ReportTemplate& tpl() const { return template_; }
    // Changes made here outside edit() or a live change are not recorded.
    ReportTemplate& tpl() { return template_; }
    QUndoStack* undoStack() { return &undo_; }

    void edit(const QString& text, const std::function<void(ReportTemplate&)>& change);
    void beginLive();
    // Records the live change when it changed anything.
    void endLive(const QString& text);
    bool live() const { return !liveBefore_.isEmpty(); }

    // What the file would hold now.
    QByteArray content() const { return writeTemplate(template_); }
    bool modified() const { return !undo_.isClean(); }
    void markSaved() { undo_.setClean(); }

    // Replaces the template as undo and redo do (the views re-read it).
    void restore(const QByteArray& content);

signals:
    void changed();

private:
    ReportTemplate template_;
    QUndoStack undo_;
    QByteArray liveBefore_;
};

} // namespace zant::report
