/*
 * Keeps a report template under edit and records its changes as undo steps. A change is bracketed
 * by two serialized snapshots of the whole template; when they differ, both go into a step on the
 * undo stack, and undo or redo parses one of them back. The rest flattens a page's tree of bands
 * into a list in print order and gives the display names of band and object kinds.
 */
#include "platform/report/TemplateDocument.h"

#include <QUndoCommand>

namespace zant::report {

namespace {

// The template before and after the step, as its file holds it: a step restores exactly.
class TemplateStep : public QUndoCommand
{
public:
    TemplateStep(TemplateDocument& document, const QString& text, QByteArray before, QByteArray after)
        : QUndoCommand(text), document_(document), before_(std::move(before)), after_(std::move(after))
    {
    }

    void undo() override { document_.restore(before_); }
    // QUndoStack::push() calls redo() itself, so the first call must do nothing.
    void redo() override
    {
        // The change is already made when the step is pushed.
        if (first_) first_ = false;
        else document_.restore(after_);
    }

private:
    TemplateDocument& document_;
    QByteArray before_;
    QByteArray after_;
    bool first_ = true;
};

// Declared ahead because addDataBand needs it; the default arguments may stand only here.
void addBand(std::vector<BandEntry>& list, Band* band, int depth, Band* owner = nullptr, int group = -1);

void addDataBand(std::vector<BandEntry>& list, Band& band, int depth, Band* owner)
{
    for (std::size_t g = 0; g < band.groups.size(); ++g)
        addBand(list, band.groups[g].header.get(), depth + 1, &band, int(g));
    addBand(list, &band, depth, owner);
    for (Band& detail : band.details) addDataBand(list, detail, depth + 1, &band);
    addBand(list, band.footer.get(), depth + 1, &band);
    // Footers run from the innermost group outwards, mirroring the headers: with groups 0 and 1
    // the order is header 0, header 1, data, footer 1, footer 0.
    for (std::size_t g = band.groups.size(); g-- > 0;)
        addBand(list, band.groups[g].footer.get(), depth + 1, &band, int(g));
}

void addBand(std::vector<BandEntry>& list, Band* band, int depth, Band* owner, int group)
{
    // Optional bands arrive here as null, so callers need no check.
    if (!band) return;
    list.push_back({band, depth, owner, group});
    // A chain of children is listed flat: each gets the same depth and the first band as owner.
    for (Band* child = band->child.get(); child; child = child->child.get())
        list.push_back({child, depth + 1, band, -1});
}

} // namespace

std::vector<BandEntry> pageBands(ReportPage& page)
{
    std::vector<BandEntry> list;
    addBand(list, page.reportTitle.get(), 0);
    addBand(list, page.pageHeader.get(), 0);
    for (Band& band : page.data) addDataBand(list, band, 0, nullptr);
    addBand(list, page.reportSummary.get(), 0);
    addBand(list, page.pageFooter.get(), 0);
    return list;
}

QString bandKindName(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle: return QStringLiteral("Título del Reporte");
    case BandKind::PageHeader: return QStringLiteral("Encabezado de Página");
    case BandKind::PageFooter: return QStringLiteral("Pie de Página");
    case BandKind::ReportSummary: return QStringLiteral("Resumen del Reporte");
    case BandKind::MasterData: return QStringLiteral("Datos Maestros");
    case BandKind::DetailData: return QStringLiteral("Datos de Detalle");
    case BandKind::GroupHeader: return QStringLiteral("Encabezado de Grupo");
    case BandKind::GroupFooter: return QStringLiteral("Pie de Grupo");
    case BandKind::Child: return QStringLiteral("Banda Hija");
    }
    return {};
}

QString objectKindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text: return QStringLiteral("Texto");
    case ObjectKind::Line: return QStringLiteral("Línea");
    case ObjectKind::Frame: return QStringLiteral("Marco");
    case ObjectKind::Picture: return QStringLiteral("Imagen");
    case ObjectKind::Barcode: return QStringLiteral("Código de Barras");
    case ObjectKind::QRCode: return QStringLiteral("Código QR");
    case ObjectKind::Chart: return QStringLiteral("Gráfica");
    }
    return {};
}

TemplateDocument::TemplateDocument(ReportTemplate tpl, QObject* parent)
    : QObject(parent), template_(std::move(tpl))
{
}

void TemplateDocument::edit(const QString& text, const std::function<void(ReportTemplate&)>& change)
{
    beginLive();
    change(template_);
    endLive(text);
}

void TemplateDocument::beginLive() { liveBefore_ = content(); }

void TemplateDocument::endLive(const QString& text)
{
    // Taken out and cleared before the push, so live() is already false when the stack and
    // changed() notify listeners.
    QByteArray before = std::move(liveBefore_);
    liveBefore_.clear();
    QByteArray after = content();
    // Equal snapshots add no step, but changed() is still emitted. The stack owns the step.
    if (after != before) undo_.push(new TemplateStep(*this, text, std::move(before), std::move(after)));
    emit changed();
}

void TemplateDocument::restore(const QByteArray& content)
{
    // The whole template is replaced, so Band pointers obtained earlier, as from pageBands(), must
    // be fetched again.
    template_ = parseTemplate(content);
    emit changed();
}

} // namespace zant::report
