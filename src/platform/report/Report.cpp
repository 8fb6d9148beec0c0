/*
 * Turns a template and its datasets into prepared pages of display items. Report holds the
 * template, variables and datasets; prepare() hands them to a Layout, which walks the data bands
 * row by row, renders each band in its own coordinates and then places it at a cursor that moves
 * down the page, across columns and on to new pages. Expressions call back into the Layout for
 * fields, variables, page numbers and aggregates, so the current row, line and page must be set
 * before a band is rendered.
 */
#include "platform/report/Report.h"

#include "platform/files/WindowsPath.h"
#include "platform/report/Codes.h"
#include "platform/report/Expression.h"
#include "platform/report/ReportChart.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPainter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTime>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace zant::report {

namespace {

// Slack in millimetres for comparing positions, so that rounding in the summed heights does not
// push a band that exactly fills the page on to the next one.
constexpr double Epsilon = 0.001;

// Where an aggregate gathers its rows and when it starts again.
struct Accumulator
{
    // The data band whose visible rows feed the aggregate. It stays null when the page has no data
    // bands, and then nothing feeds it.
    const Band* source = nullptr;
    const ExpressionNode* argument = nullptr; // null: COUNT of rows
    double sum = 0;
    double min = 0;
    double max = 0;
    int count = 0;

    // Clears the running values but keeps source and argument, so the binding made for the page
    // survives each restart.
    void reset() { sum = min = max = 0, count = 0; }
};

// The layout's position in one dataset. Bands, details and charts that read the same dataset share
// this row, so code that moves it to look ahead has to put it back.
struct DatasetState
{
    ReportDataset* dataset = nullptr;
    QString name;
    int row = 0;
    // The column of each field name as the template writes it: looked up once, not per row.
    QHash<QString, int> fields;
};

// A band laid out with its own top left as origin, before its place on the page is known.
// emitBand() may throw it away and render it again when the band moves to another column or page.
struct RenderedBand
{
    double height = 0;
    std::vector<DisplayItem> items; // band coordinates
    std::vector<QRectF> charts;     // band coordinates; an item's chart numbers them from 1
    // Items that show [TotalPages#], written once the pages are counted: (item, object).
    std::vector<std::pair<std::size_t, const ReportObject*>> totals;
};

// A text that shows [TotalPages#], and where it stood when it was laid out.
struct PendingTotal
{
    // Page and item are indexes rather than pointers, because both vectors grow while the layout
    // runs.
    std::size_t page = 0;
    std::size_t item = 0;
    // Page number and line are kept because the same text may also show [Page#] or [Line#], which
    // have moved on by the time the total is written.
    int pageNumber = 0;
    int line = 0;
    const ReportObject* object = nullptr;
};

// Lays out one template into pages. Runs twice when the template shows [TotalPages#] where the
// number could move the layout; once, with the number written afterwards, where it cannot.
class Layout : public ExpressionContext
{
public:
    // pendingTotals: the objects whose [TotalPages#] is written by fillTotalPages() instead of
    // by a second run.
    Layout(const Report& report, const ReportTemplate& tpl, QString templateFolder, int totalPages,
           std::unordered_set<const ReportObject*> pendingTotals = {})
        : report_(report), template_(tpl), folder_(std::move(templateFolder)),
          totalPages_(totalPages), pendingObjects_(std::move(pendingTotals))
    {
    }

    // The texts that show the number of pages, as a second run would have written them: they
    // read no data, and neither their size nor the layout around them depends on what they say.
    void fillTotalPages(PreparedReport& prepared)
    {
        // Must follow run() on the same Layout. A text "[Page#]/[TotalPages#]" placed on page 2
        // was laid out with a total of 0; with seven pages prepared, it is evaluated again here as
        // 2 and 7.
        totalPages_ = prepared.pageCount();
        for (const PendingTotal& pending : pendingTotals_) {
            pageNumber_ = pending.pageNumber;
            line_ = pending.line;
            const ReportObject& o = *pending.object;
            const ShownText shown = evaluateShownText(compiledText(o.text), *this, o.format, o.hideZeros);
            DisplayItem& item = prepared.pages[pending.page].items[pending.item];
            item.text = shown.text;
            item.number = shown.number;
            item.numberPattern = shown.pattern;
        }
    }

    // Lays out the template pages one after another, with page numbers running on through them.
    // The result is moved out at the end, so a Layout runs once; what stays behind is the list
    // that fillTotalPages() needs.
    PreparedReport run()
    {
        for (const ReportPage& page : template_.pages) {
            // Set before bindAggregates(), whose band searches read page_.
            page_ = &page;
            bindAggregates(page);
            // Aggregates are bound before the first page starts, since the title and header
            // printed by startPage() may already show some.
            startPage(true);
            for (const Band& band : page.data) runData(band, nullptr);
            if (page.reportSummary) emitBand(*page.reportSummary, BandKind::ReportSummary);
            finishPage();
        }
        return std::move(result_);
    }

    // ExpressionContext
    QVariant fieldValue(const QString& dataset, const QString& field) override
    {
        // A band's objects read one dataset after another: its state is kept at hand rather
        // than looked up by its lowered name for every field.
        if (!lastDataset_ || lastDatasetName_ != dataset) {
            // A name in different letter case only misses this shortcut: datasetState() lowers it
            // and finds the same state.
            lastDataset_ = &datasetState(dataset);
            lastDatasetName_ = dataset;
        }
        DatasetState& state = *lastDataset_;
        auto known = state.fields.constFind(field);
        // The index is kept even when it is negative, and the row is read by that index from then
        // on, so a dataset must keep its columns in place during a layout.
        if (known == state.fields.constEnd()) known = state.fields.insert(field, state.dataset->fieldIndex(field));
        const int index = *known;
        if (index < 0)
            throw ReportError(QStringLiteral("El campo \"%1\" no existe en el conjunto de datos "
                                             "\"%2\" del reporte.")
                                  .arg(field, state.name));
        return state.dataset->value(state.row, index);
    }

    // [Date] and [Time] are the engine's own unless the code or the template gives a value.
    QVariant variableValue(const QString& name) override
    {
        // Report::variable() looks at values set by code before those of the template, so either
        // can replace the engine's date and time. A name known nowhere comes back as an invalid
        // QVariant, where specialValue() throws.
        const QVariant value = report_.variable(name);
        if (value.isValid()) return value;
        if (name.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) return QDate::currentDate();
        if (name.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0) return QTime::currentTime();
        return value;
    }

    // Values the layout itself keeps. [TotalPages#] reads 0 in a first run; the real count comes
    // from a second run or from fillTotalPages().
    QVariant specialValue(const QString& name) override
    {
        if (name.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0) return pageNumber_;
        if (name.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0) return totalPages_;
        if (name.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0) return line_;
        throw ReportError(QStringLiteral("La variable %1 no existe en los reportes.").arg(name));
    }

    // Reads the accumulator bound to this very node. Without rows, AVG gives 0 instead of dividing
    // by zero, while MIN and MAX give a null value because no number would be true. A function
    // name not tested here gives the sum.
    QVariant aggregateValue(const ExpressionNode& node) override
    {
        const auto found = accumulators_.find(&node);
        if (found == accumulators_.end()) return 0.0;
        const Accumulator& acc = found->second;
        if (node.name == u"COUNT") return acc.count;
        if (node.name == u"AVG") return acc.count ? acc.sum / acc.count : 0.0;
        if (node.name == u"MIN") return acc.count ? QVariant(acc.min) : QVariant();
        if (node.name == u"MAX") return acc.count ? QVariant(acc.max) : QVariant();
        return acc.sum;
    }

private:
    // --- datasets -------------------------------------------------------------------------

    DatasetState& datasetState(const QString& name)
    {
        // Names match without regard to case, and each dataset is asked for and opened at its
        // first use. Later calls get the same state, current row included.
        const QString key = name.toLower();
        auto found = datasets_.find(key);
        if (found != datasets_.end()) return found->second;
        ReportDataset* dataset = report_.dataset(name);
        if (!dataset)
            throw ReportError(QStringLiteral("El reporte usa el conjunto de datos \"%1\", que no "
                                             "se le ha proporcionado.")
                                  .arg(name));
        if (!dataset->isOpen()) dataset->open();
        return datasets_.emplace(key, DatasetState{dataset, name, 0, {}}).first->second;
    }

    // --- aggregates -----------------------------------------------------------------------

    // The first data band of the page, details included, that the test accepts.
    const Band* findDataBand(const std::function<bool(const Band&)>& test) const
    {
        // Depth first: a band is tested before its details, and a band's details before the next
        // band of the page. With duplicate names, the first in that order wins.
        std::function<const Band*(const Band&)> search = [&](const Band& band) -> const Band* {
            if (test(band)) return &band;
            for (const Band& detail : band.details)
                if (const Band* found = search(detail)) return found;
            return nullptr;
        };
        for (const Band& band : page_->data)
            if (const Band* found = search(band)) return found;
        return nullptr;
    }

    // The band whose dataset the aggregate's argument reads.
    const Band* dataBandReading(const ExpressionNode& argument) const
    {
        // The first field met in the argument decides. In SUM of a product of fields from two
        // datasets, the rows are those of the first one's band.
        QString dataset;
        forEachNode(argument, [&](const ExpressionNode& n) {
            if (n.kind == ExpressionNode::Kind::Field && dataset.isEmpty()) dataset = n.name;
        });
        return findDataBand([&](const Band& band) {
            return band.dataset.compare(dataset, Qt::CaseInsensitive) == 0;
        });
    }

    // aheadOf: the group header whose aggregates are gathered over the group's rows before the
    // header prints, since those rows come after it.
    void collectAggregates(const Band* band, const Band* owner, const Band* resetAfter,
                           const Band* aheadOf = nullptr)
    {
        // Binds the aggregates of one band and its children. owner is the data band that feeds
        // them unless they name another, and resetAfter is the band whose printing starts them
        // again; null means they run on to the end of the page definition.
        if (!band) return;
        const auto bind = [&](const QString& text, bool isText) {
            if (text.isEmpty()) return;
            // An object's text mixes literals with bracketed expressions, so each expression part
            // becomes a root. A visibility rule is one bare expression and is compiled whole.
            const TextExpression* parsed = isText ? &compiledText(text) : nullptr;
            std::vector<ExpressionPtr> roots;
            if (parsed) {
                for (const auto& part : parsed->parts)
                    if (part.expression) roots.push_back(part.expression);
            } else {
                roots.push_back(compiledExpression(text));
            }
            for (const auto& root : roots)
                forEachNode(*root, [&](const ExpressionNode& n) {
                    if (n.kind != ExpressionNode::Kind::Aggregate) return;
                    Accumulator acc;
                    acc.argument = n.args.empty() ? nullptr : n.args[0].get();
                    // COUNT(BandName) counts the rows of that band, as templates write it.
                    const Band* countedBand = nullptr;
                    // With a data band named Lines, COUNT(Lines) parses as an argument that is a
                    // variable. The argument is then dropped, so each visible row of Lines adds 1
                    // instead of being evaluated.
                    if (n.name == u"COUNT" && acc.argument &&
                        acc.argument->kind == ExpressionNode::Kind::Variable)
                        countedBand = findDataBand([&](const Band& band) {
                            return band.name.compare(acc.argument->name, Qt::CaseInsensitive) == 0;
                        });
                    // The source is chosen in this order: the band counted by name, the band named
                    // beside the argument, the owner, the band whose dataset the argument reads,
                    // and last the first data band of the page.
                    if (countedBand) {
                        acc.argument = nullptr;
                        acc.source = countedBand;
                    } else if (!n.field.isEmpty())
                        acc.source = findDataBand([&](const Band& band) {
                            return band.name.compare(n.field, Qt::CaseInsensitive) == 0;
                        });
                    else if (owner) acc.source = owner;
                    else if (acc.argument) acc.source = dataBandReading(*acc.argument);
                    if (!acc.source && !page_->data.empty()) acc.source = &page_->data.front();
                    // The address stays good while more accumulators are added, since
                    // unordered_map does not move its nodes. The lists below share these pointers,
                    // and only clearing the map ends them.
                    Accumulator* stored = &(accumulators_[&n] = acc);
                    // An aggregate is filled either ahead of its header or row by row through
                    // feeds_. Being in both lists would count its rows twice.
                    if (aheadOf) aheads_[aheadOf].push_back(stored);
                    else feeds_[acc.source].push_back(stored);
                    if (resetAfter) resets_[resetAfter].push_back(stored);
                });
        };
        bind(band->visibleIf, false);
        for (const ReportObject& o : band->objects) {
            bind(o.text, true);
            bind(o.visibleIf, false);
        }
        // A child band prints right after its parent, so it takes over the same owner, reset point
        // and header.
        collectAggregates(band->child.get(), owner, resetAfter, aheadOf);
    }

    // Three lifetimes: aggregates in the data band itself are not reset and so show running
    // totals, those in a group header are gathered ahead, and those in a footer start again once
    // that footer is done. Details are bound the same way, each as the owner of its own.
    void collectDataAggregates(const Band& band)
    {
        collectAggregates(&band, &band, nullptr);
        for (const Group& group : band.groups) {
            collectAggregates(group.header.get(), &band, nullptr, group.header.get());
            collectAggregates(group.footer.get(), &band, group.footer.get());
        }
        collectAggregates(band.footer.get(), &band, band.footer.get());
        for (const Band& detail : band.details) collectDataAggregates(detail);
    }

    void bindAggregates(const ReportPage& page)
    {
        // All four maps are cleared together, because the last three hold pointers into the first.
        accumulators_.clear();
        feeds_.clear();
        aheads_.clear();
        resets_.clear();
        collectAggregates(page.reportTitle.get(), nullptr, nullptr);
        // Header and footer aggregates both start again after the page footer. Without a footer
        // there is no reset point and they keep adding up.
        collectAggregates(page.pageHeader.get(), nullptr, page.pageFooter.get());
        collectAggregates(page.pageFooter.get(), nullptr, page.pageFooter.get());
        collectAggregates(page.reportSummary.get(), nullptr, nullptr);
        for (const Band& band : page.data) collectDataAggregates(band);
    }

    // Adds the current row to the aggregate.
    void accumulate(Accumulator& acc)
    {
        // Without an argument, as in COUNT of rows, each row is worth 1, so sum and count agree.
        double value = 1;
        if (acc.argument) {
            const QVariant v = evaluate(*acc.argument, *this);
            // A null is left out altogether: for 4, null and 8 the sum is 12 and the count 2, so
            // AVG gives 6. A value that is present but not numeric counts as 0 and does raise the
            // count.
            if (v.isNull()) return;
            if (!isNumeric(v, &value)) value = 0;
        }
        // The test on count lets the first value replace the initial 0; otherwise MIN over 5 and 7
        // would give 0.
        if (acc.count == 0 || value < acc.min) acc.min = value;
        if (acc.count == 0 || value > acc.max) acc.max = value;
        acc.sum += value;
        ++acc.count;
    }

    void feed(const Band& band)
    {
        const auto found = feeds_.find(&band);
        if (found == feeds_.end()) return;
        for (Accumulator* acc : found->second) accumulate(*acc);
    }

    // Fills the header's aggregates from rows [begin, end) of the band, with their detail rows.
    void gatherAhead(const Band& header, const Band& band, DatasetState& state,
                     const std::vector<int>& rows, std::size_t begin, std::size_t end)
    {
        const auto found = aheads_.find(&header);
        if (found == aheads_.end()) return;
        // Reset here rather than through resets_, since the same header prints again for the next
        // group with other rows.
        for (Accumulator* acc : found->second) acc->reset();
        gatherRows(found->second, band, state, rows, begin, end);
    }

    void gatherRows(const std::vector<Accumulator*>& accs, const Band& band, DatasetState& state,
                    const std::vector<int>& rows, std::size_t begin, std::size_t end)
    {
        // Detail rows are worked out only when some aggregate reads another band, because finding
        // them means scanning the detail dataset for each master row.
        const bool readsDetails = std::any_of(accs.begin(), accs.end(),
                                              [&](const Accumulator* acc) { return acc->source != &band; });
        const int savedRow = state.row;
        for (std::size_t i = begin; i < end; ++i) {
            // Arguments and visibility rules read fields at state.row, so it has to move along
            // with the loop. Hidden rows are left out, just as runData() does not feed them.
            state.row = rows[i];
            if (visible(band.visibleIf))
                for (Accumulator* acc : accs)
                    if (acc->source == &band) accumulate(*acc);
            if (!readsDetails) continue;
            for (const Band& detail : band.details) {
                DatasetState& detailState = datasetState(detail.dataset);
                // The link reads the master's current row, so this must come after state.row is
                // set. The recursion reaches aggregates bound to details of details.
                const std::vector<int> detailRows = rowsOf(detail, &state);
                gatherRows(accs, detail, detailState, detailRows, 0, detailRows.size());
            }
        }
        // The header is printed after this and must show the first row of its group, not the last
        // one gathered.
        state.row = savedRow;
    }

    // Called once the band has had its turn, even if its rule kept it hidden, so that a hidden
    // footer does not carry its total into the next group or page.
    void resetAfter(const Band* band)
    {
        if (!band) return;
        const auto found = resets_.find(band);
        if (found == resets_.end()) return;
        for (Accumulator* acc : found->second) acc->reset();
    }

    // --- compiled expressions ---------------------------------------------------------------

    // Compiled once per place in the template (keyed by the template's own string), so that
    // each aggregate has its own rows even when two objects hold the same text.
    const TextExpression& compiledText(const QString& text)
    {
        auto found = texts_.find(&text);
        if (found == texts_.end()) found = texts_.emplace(&text, parseTextExpression(text)).first;
        return found->second;
    }

    const ExpressionPtr& compiledExpression(const QString& text)
    {
        auto found = expressions_.find(&text);
        if (found == expressions_.end())
            found = expressions_.emplace(&text, parseExpression(text)).first;
        return found->second;
    }

    // An empty rule means visible. The rule is evaluated on each call, since its outcome can
    // change with the row, the page or an aggregate.
    bool visible(const QString& rule)
    {
        return rule.isEmpty() || isTrue(evaluate(*compiledExpression(rule), *this));
    }

    // Made once per object and shared by its items on all pages. It is const for that reason: code
    // that needs a variant, as renderCode() does, copies it first.
    std::shared_ptr<const TextStyle> styleOf(const ReportObject& o)
    {
        auto found = styles_.find(&o);
        if (found != styles_.end()) return found->second;
        auto style = std::make_shared<TextStyle>();
        style->fontFamily = o.fontFamily;
        style->fontSize = o.fontSize;
        style->bold = o.bold;
        style->italic = o.italic;
        style->underline = o.underline;
        style->color = o.color;
        style->alignment = o.hAlign | o.vAlign;
        style->wordWrap = o.wordWrap;
        style->html = o.html;
        return styles_.emplace(&o, std::move(style)).first->second;
    }

    // --- pages ------------------------------------------------------------------------------

    double contentWidth() const
    {
        return page_->paperWidth() - page_->marginLeft - page_->marginRight;
    }

    double pageColumnWidth() const
    {
        // A width given by the template wins; otherwise the columns share what the gaps leave.
        // With 190 mm of content, two columns and a gap of 5, each is (190 - 5) / 2 = 92.5 mm
        // wide.
        if (page_->columnWidth > 0) return page_->columnWidth;
        const int n = page_->columns;
        return (contentWidth() - (n - 1) * page_->columnGap) / n;
    }

    // Opens a page and leaves the cursor below its header. The cursor, the lower limit and the
    // page number are set before any band prints, because emitBand() and [Page#] read them. The
    // report title comes above the page header and only on the first page.
    void startPage(bool first)
    {
        PreparedPage page;
        page.size = QSizeF(page_->paperWidth(), page_->paperHeight());
        result_.pages.push_back(std::move(page));
        ++pageNumber_;
        pageColumn_ = 0;
        y_ = page_->marginTop;
        // The footer's height is set aside from the start, so data bands break before they reach
        // it.
        bottom_ = page_->paperHeight() - page_->marginBottom -
                  (page_->pageFooter ? page_->pageFooter->height : 0);
        if (first && page_->reportTitle) emitBand(*page_->reportTitle, BandKind::ReportTitle);
        if (page_->pageHeader) emitBand(*page_->pageHeader, BandKind::PageHeader);
        // Later page columns start here, below the header. makeRoom() also reads it to tell
        // whether anything has been printed in the column yet.
        columnTop_ = y_;
    }

    void finishPage()
    {
        // An open row of columns has not yet moved the cursor. It is closed first because the
        // height of a roll page is taken from y_.
        flushColumns();
        if (page_->pageFooter) {
            // The footer goes to the bottom of the paper, wherever the data ended.
            y_ = page_->paperHeight() - page_->marginBottom - page_->pageFooter->height;
            emitBand(*page_->pageFooter, BandKind::PageFooter);
        } else if (page_->roll) {
            QSizeF& size = result_.pages.back().size;
            // A roll without a footer is cut after its last band. The paper height remains the
            // upper limit: with 300 mm of paper, y_ at 120 and a margin of 5, the page becomes 125
            // mm.
            size.setHeight(std::min(size.height(), y_ + page_->marginBottom));
        }
        resetAfter(page_->pageFooter.get());
    }

    void newPage()
    {
        finishPage();
        startPage(false);
    }

    // Moves on to the next page column or page when the band does not fit; true when it did.
    bool makeRoom(double height)
    {
        // A band at the top of its column is left there even if it is too tall. A new page would
        // give it no more room, so moving it would go on for ever.
        if (y_ + height <= bottom_ + Epsilon || y_ <= columnTop_ + Epsilon) return false;
        if (pageColumn_ + 1 < page_->columns) {
            ++pageColumn_;
            y_ = columnTop_;
        } else {
            newPage();
        }
        return true;
    }

    double bandLeft(BandKind kind) const
    {
        // Page headers and footers belong to the whole page and start at the left margin,
        // whichever column the data has reached.
        if (kind == BandKind::PageHeader || kind == BandKind::PageFooter) return page_->marginLeft;
        return page_->marginLeft + pageColumn_ * (pageColumnWidth() + page_->columnGap);
    }

    // The band's items are moved onto the page: a rendered band is placed once.
    void place(RenderedBand& band, double left, double top)
    {
        PreparedPage& page = result_.pages.back();
        // Charts are numbered from 1 within the band and must be renumbered for the page: if the
        // page already has two, the band's chart 1 becomes 3. Items with 0 belong to no chart and
        // keep it.
        const int chartsBefore = int(page.charts.size());
        for (const QRectF& chart : band.charts) page.charts.push_back(chart.translated(left, top));
        auto& items = page.items;
        const std::size_t itemsBefore = items.size();
        for (DisplayItem& item : band.items) {
            items.push_back(std::move(item));
            items.back().rect.translate(left, top);
            if (items.back().chart) items.back().chart += chartsBefore;
        }
        band.items.clear();
        // Must happen while this page, its number and the line are still current. An item at index
        // 3 of the band, placed on a page that held 40 items, is recorded as 43.
        for (const auto& [item, object] : band.totals)
            pendingTotals_.push_back({result_.pages.size() - 1, itemsBefore + item, pageNumber_, line_, object});
        band.totals.clear();
    }

    // Prints a band (and its children) where the cursor stands; false when it is hidden.
    bool emitBand(const Band& band, BandKind kind)
    {
        if (!visible(band.visibleIf)) return false;
        // A full-width band has to start below the open row of columns rather than beside it.
        flushColumns();
        // The height is known only after rendering, since texts can stretch. Rendering adds no row
        // to an aggregate, so doing it again after a page break counts nothing twice.
        RenderedBand rendered = render(band);
        const bool fixed = kind == BandKind::PageHeader || kind == BandKind::PageFooter ||
                           kind == BandKind::ReportTitle;
        if (!fixed && makeRoom(rendered.height)) rendered = render(band); // [Page#] moved on
        place(rendered, bandLeft(kind), y_);
        y_ += rendered.height;
        // Children of a page footer stay fixed too. They lie below bottom_, so as ordinary bands
        // they would make makeRoom() start a new page from inside finishPage(). A hidden band
        // returns earlier and prints no children.
        if (band.child) emitBand(*band.child, kind == BandKind::PageFooter ? kind : BandKind::Child);
        return true;
    }

    // A row of a band with columns goes beside the previous row until the row of columns is full.
    void emitColumnRow(const Band& band)
    {
        RenderedBand rendered = render(band);
        // Runs when a row of columns opens, either for a new band or after flushColumns() closed
        // the last one. Room is sought here, once for the row, so its cells stay on one page.
        if (columnBand_ != &band) {
            flushColumns();
            if (makeRoom(rendered.height)) rendered = render(band);
            columnBand_ = &band;
            bandColumn_ = 0;
            rowHeight_ = 0;
        }
        const double width = band.columnWidth > 0 ? band.columnWidth : pageColumnWidth() / band.columns;
        // With a column width of 60 and a gap of 5, the cells start 0, 65 and 130 mm from the left
        // edge of the page column, all at the same y_.
        place(rendered, bandLeft(band.kind) + bandColumn_ * (width + band.columnGap), y_);
        rowHeight_ = std::max(rowHeight_, rendered.height);
        // A full row is closed at once, so the next record opens a new one and checks for room
        // again.
        if (++bandColumn_ == band.columns) flushColumns();
    }

    // Moves the cursor below the tallest cell of the open row. Without an open row it does
    // nothing, so it can be called before anything that needs the true cursor.
    void flushColumns()
    {
        if (!columnBand_) return;
        y_ += rowHeight_;
        columnBand_ = nullptr;
    }

    void emitFooters(const Band& band, std::size_t fromLevel)
    {
        // Goes from the innermost group outwards, and the decrement inside the test keeps the
        // unsigned index from wrapping below 0. With three levels and fromLevel 1 it closes level
        // 2, then level 1.
        for (std::size_t level = band.groups.size(); level-- > fromLevel;) {
            const Group& group = band.groups[level];
            if (group.footer) emitBand(*group.footer, BandKind::GroupFooter);
            resetAfter(group.footer.get());
        }
    }

    // The rows of a data band: all of its dataset, or those of the master's current row.
    std::vector<int> rowsOf(const Band& band, const DatasetState* master)
    {
        const DatasetState& state = datasetState(band.dataset);
        std::vector<int> rows;
        const int count = state.dataset->rowCount();
        // Rows are linked only when both field names are given. A detail without them repeats all
        // its rows for each row of the master.
        if (master && !band.masterField.isEmpty() && !band.detailField.isEmpty()) {
            const int masterIndex = master->dataset->fieldIndex(band.masterField);
            const int detailIndex = state.dataset->fieldIndex(band.detailField);
            if (masterIndex < 0 || detailIndex < 0)
                throw ReportError(QStringLiteral("El enlace %1 = %2 de la banda \"%3\" no existe.")
                                      .arg(band.masterField, band.detailField, band.name));
            // The key comes from the master's current row, so the caller must have set it.
            // Matching rows keep the dataset's order.
            const QVariant key = master->dataset->value(master->row, masterIndex);
            for (int r = 0; r < count; ++r)
                if (state.dataset->value(r, detailIndex) == key) rows.push_back(r);
        } else {
            for (int r = 0; r < count; ++r) rows.push_back(r);
        }
        return rows;
    }

    // For each row, the outermost group level whose condition changes there (every level at the
    // first row); the number of groups where none does.
    std::vector<std::size_t> groupChanges(const Band& band, DatasetState& state,
                                          const std::vector<int>& rows)
    {
        const std::size_t levels = band.groups.size();
        std::vector<std::size_t> changes(rows.size(), levels);
        if (levels == 0) return changes;
        std::vector<QString> keys(levels);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Moves the shared row and does not restore it; runData() sets the row itself before
            // it prints anything.
            state.row = rows[i];
            for (std::size_t level = 0; level < levels; ++level) {
                const QString key =
                    evaluate(*compiledExpression(band.groups[level].condition), *this).toString();
                // Only the outermost change is recorded, since it restarts the levels inside it as
                // well. With two levels and keys (A,1), (A,2), (B,2), the result is 0, 1, 0.
                if (i == 0 || (changes[i] == levels && key != keys[level])) changes[i] = std::min(changes[i], level);
                keys[level] = key;
            }
        }
        return changes;
    }

    // Prints a data band for all its rows, with group headers and footers around them and detail
    // bands after each row, by recursion. master is the state of the enclosing band, or null at
    // the top.
    void runData(const Band& band, const DatasetState* master)
    {
        DatasetState& state = datasetState(band.dataset);
        const std::vector<int> rows = rowsOf(band, master);
        // Without rows nothing is printed: no group header, no group footer and no footer of the
        // band.
        if (rows.empty()) return;

        // Worked out for all rows beforehand, because a group header needs to know where its group
        // ends before the rows print.
        const std::vector<std::size_t> changes = groupChanges(band, state, rows);
        const int savedLine = line_;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            state.row = rows[i];
            const std::size_t changed = changes[i];
            // A change at one level closes that level and those inside it, before any new header.
            // The first row has no group to close.
            if (i > 0 && changed < band.groups.size()) {
                state.row = rows[i - 1]; // footers show the last row of their group
                flushColumns();
                emitFooters(band, changed);
                state.row = rows[i];
            }
            for (std::size_t level = changed; level < band.groups.size(); ++level) {
                const Group& group = band.groups[level];
                // The first group stays on the current page; only the later ones start a new page.
                if (group.newPage && i > 0) newPage();
                if (!group.header) continue;
                // The group runs until a row changes this level or an outer one. With changes 0,
                // 1, 0, the level 0 header at row 0 covers rows 0 and 1, the level 1 header row 0
                // alone.
                std::size_t end = i + 1;
                while (end < rows.size() && changes[end] > level) ++end;
                gatherAhead(*group.header, band, state, rows, i, end);
                emitBand(*group.header, BandKind::GroupHeader);
            }
            line_ = int(i) + 1;
            if (visible(band.visibleIf)) {
                // The row is added before it prints, so an aggregate in the band itself includes
                // it: values 10 and 20 show as 10 and 30. Hidden rows are not added.
                feed(band);
                if (band.columns > 1) emitColumnRow(band);
                else emitBand(band, band.kind);
            }
            // Details run even when the master row is hidden, and they read the row that state
            // points to.
            for (const Band& detail : band.details) runData(detail, &state);
        }
        // The row is still the last one here, which is what the closing footers show.
        flushColumns();
        emitFooters(band, 0);
        if (band.footer) emitBand(*band.footer, BandKind::GroupFooter);
        resetAfter(band.footer.get());
        // A detail numbers its own lines from 1; the master gets its number back for what it
        // prints next.
        line_ = savedLine;
    }

    // --- objects ----------------------------------------------------------------------------

    RenderedBand render(const Band& band)
    {
        RenderedBand out;
        out.height = band.height;
        out.items.reserve(band.objects.size());
        for (const ReportObject& o : band.objects) {
            if (!visible(o.visibleIf)) continue;
            // One object can add several items, such as a chart's pieces or a barcode and its
            // caption, so the stretch test covers those added from this index on.
            const std::size_t before = out.items.size();
            renderObject(o, out);
            // The band only grows: with a height of 5 and a text reaching down to 12.4, it becomes
            // 12.4, and a shorter text leaves it at 5.
            if (band.stretch || o.stretch)
                for (std::size_t i = before; i < out.items.size(); ++i)
                    out.height = std::max(out.height, out.items[i].rect.bottom());
        }
        return out;
    }

    void renderObject(const ReportObject& o, RenderedBand& out)
    {
        std::vector<DisplayItem>& items = out.items;
        DisplayItem item;
        item.rect = o.geometry;
        item.fill = o.fill;
        item.frame = o.frame;
        item.penWidth = o.frameWidth;
        item.penColor = o.frameColor;
        switch (o.kind) {
        case ObjectKind::Text: {
            item.style = styleOf(o);
            const ShownText shown = evaluateShownText(compiledText(o.text), *this, o.format, o.hideZeros);
            item.text = shown.text;
            item.number = shown.number;
            item.numberPattern = shown.pattern;
            // The box takes the width of the text and keeps the edge it is aligned to. Centred in
            // a box of 40, a text 30 wide brings both edges in by 5.
            if (o.autoWidth) {
                const double width = measureText(*item.style, item.text, 0).width();
                if (o.hAlign & Qt::AlignRight) item.rect.setLeft(item.rect.right() - width);
                else if (o.hAlign & Qt::AlignHCenter)
                    item.rect.adjust((item.rect.width() - width) / 2, 0,
                                     -(item.rect.width() - width) / 2, 0);
                else item.rect.setWidth(width);
            }
            // Measured after autoWidth has set the width, because the wrapping and so the height
            // depend on it. The height in the template is the minimum.
            if (o.stretch && !item.text.isEmpty())
                item.rect.setHeight(std::max(
                    o.geometry.height(), measureText(*item.style, item.text, item.rect.width()).height()));
            items.push_back(std::move(item));
            // The position in the list is recorded rather than the item, which place() moves on to
            // the page later.
            if (!pendingObjects_.empty() && pendingObjects_.count(&o)) out.totals.emplace_back(items.size() - 1, &o);
            break;
        }
        case ObjectKind::Frame:
            // A frame object that names no sides is drawn on all of them, as it would otherwise
            // show no outline.
            if (!item.frame) item.frame = FrameAll;
            items.push_back(std::move(item));
            break;
        case ObjectKind::Line:
            item.kind = DisplayItem::Kind::Line;
            items.push_back(std::move(item));
            break;
        case ObjectKind::Picture:
            renderPicture(o, std::move(item), items);
            break;
        case ObjectKind::Barcode:
        case ObjectKind::QRCode:
            renderCode(o, std::move(item), items);
            break;
        case ObjectKind::Chart:
            renderChart(o, out);
            break;
        }
    }

    // The chart's sort and its largest points with the rest gathered under one label.
    static void arrangeChartPoints(const ReportObject& o, QList<QPair<QString, double>>& points)
    {
        // With topN 2, the values 50, 10, 30 and 5 become 50, 30 and one point of 15 for the rest.
        // Lists no longer than topN are left alone.
        if (o.topN > 0 && points.size() > o.topN) {
            QList<QPair<QString, double>> largest = points;
            std::stable_sort(largest.begin(), largest.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
            double rest = 0;
            for (qsizetype i = o.topN; i < largest.size(); ++i) rest += largest[i].second;
            largest.resize(o.topN);
            largest.append({o.others, rest});
            points = largest;
        }
        // Sorting comes after the grouping, so the point for the rest takes its place by value and
        // need not be last. The stable sort keeps equal values in the order they had.
        if (o.sort == ChartSort::Ascending)
            std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        else if (o.sort == ChartSort::Descending)
            std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    }

    // A point per row of the chart's dataset and series; the dataset's current row is left as
    // it was, so a chart inside a data band does not move that band on.
    void renderChart(const ReportObject& o, RenderedBand& out)
    {
        ChartData chart;
        chart.type = o.chartType;
        // The title is evaluated before the row moves, so inside a data band it can show the
        // current record.
        chart.title = evaluateText(compiledText(o.text), *this);
        chart.legend = o.legend;
        chart.marks = o.marks;
        DatasetState& state = datasetState(o.dataset);
        const int saved = state.row;
        for (const ChartSeries& s : o.series) {
            ChartData::Series series;
            series.title = s.title;
            series.color = s.color;
            const TextExpression& category = compiledText(s.category);
            const ExpressionPtr& value = compiledExpression(s.value);
            // Goes through the whole dataset; a master and detail link of the surrounding band
            // does not narrow it.
            for (int row = 0; row < state.dataset->rowCount(); ++row) {
                state.row = row;
                double number = 0;
                isNumeric(evaluate(*value, *this), &number);
                series.points.append({evaluateText(category, *this), number});
            }
            arrangeChartPoints(o, series.points);
            chart.series.push_back(std::move(series));
        }
        state.row = saved;
        const std::size_t first = out.items.size();
        drawReportChart(chart, o.geometry, out.items);
        out.charts.push_back(o.geometry);
        // Numbered after the chart's area is added, so the first chart is 1 and 0 stays free for
        // items of no chart.
        for (std::size_t i = first; i < out.items.size(); ++i) out.items[i].chart = int(out.charts.size());
    }

    // A picture from the template's folder: no absolute path and no way out of the folder. A
    // template that came from no file has no folder, and so no picture files.
    QImage pictureFile(const QString& name) const
    {
        // Backslashes are turned before cleaning so that both kinds of separator are folded alike:
        // "a\..\..\b" becomes "../b", which the test below refuses.
        const QString cleaned = QDir::cleanPath(QString(name).replace(u'\\', u'/'));
        if (folder_.isEmpty() || cleaned.isEmpty() || QDir::isAbsolutePath(cleaned) ||
            cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")))
            return {};
        // The two are joined as they are: prepare() gives the folder with its closing slash.
        const QString path = files::findFileCaseInsensitive(folder_ + cleaned);
        return path.isEmpty() ? QImage() : QImage(path);
    }

    void renderPicture(const ReportObject& o, DisplayItem item, std::vector<DisplayItem>& items)
    {
        QImage image;
        if (!o.text.trimmed().isEmpty()) {
            const TextExpression& text = compiledText(o.text);
            // A text that is a single expression is evaluated as a value, so image bytes from a
            // field arrive as a QByteArray. Anything mixed, such as "logo_[Id].png", is evaluated
            // as text and taken as a file name.
            const QVariant value =
                text.parts.size() == 1 && text.parts[0].expression
                    ? evaluate(*text.parts[0].expression, *this)
                    : QVariant(evaluateText(text, *this));
            // A path from the data is held to the same folder as file=: a text in a shop's
            // database must not read whatever the program can.
            if (value.typeId() == QMetaType::QByteArray) image.loadFromData(value.toByteArray());
            else image = pictureFile(value.toString());
        } else if (!o.file.isEmpty()) {
            image = pictureFile(o.file);
        }
        // Without a picture the object leaves no item at all, so its fill and frame are not drawn
        // either.
        if (image.isNull()) return;
        if (o.keepAspect) {
            // An image of 200 by 100 in a box of 40 by 40 becomes 40 by 20 and starts 10 below the
            // top. The item's box shrinks with it, and so does what is drawn from that box.
            const QSizeF fitted = QSizeF(image.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
            item.rect = QRectF(item.rect.left() + (item.rect.width() - fitted.width()) / 2,
                               item.rect.top() + (item.rect.height() - fitted.height()) / 2,
                               fitted.width(), fitted.height());
        }
        item.kind = DisplayItem::Kind::Image;
        item.image = std::move(image);
        items.push_back(std::move(item));
    }

    void renderCode(const ReportObject& o, DisplayItem item, std::vector<DisplayItem>& items)
    {
        const QString data = evaluateText(compiledText(o.text), *this);
        if (data.isEmpty()) return;
        const bool qr = o.kind == ObjectKind::QRCode;
        const CodeSymbol symbol = qr ? makeQrCode(data) : makeBarcode(o.barcodeType, data);
        if (symbol.size.isEmpty()) return;
        QRectF area = item.rect;
        DisplayItem caption;
        if (!qr && o.showText) {
            // The object's style is shared and const, so the caption gets a copy. HTML is switched
            // off there because the caption must show the encoded data literally, tags included.
            auto style = std::make_shared<TextStyle>(*styleOf(o));
            style->html = false;
            style->alignment = Qt::AlignHCenter | Qt::AlignBottom;
            caption.style = std::move(style);
            caption.text = data;
            const double textHeight = measureText(*caption.style, data, 0).height();
            caption.rect = QRectF(area.left(), area.bottom() - textHeight, area.width(), textHeight);
            // The caption takes its strip from the bottom of the box before the scale is worked
            // out, so the bars fill only what is left.
            area.setBottom(area.bottom() - textHeight);
        }
        // Scales from the symbol's units to millimetres, separately for width and height, so a
        // barcode fills its box.
        double sx = area.width() / symbol.size.width();
        double sy = area.height() / symbol.size.height();
        if (qr) {
            // QR modules must stay square, so the smaller scale serves both ways. A symbol of 25
            // units in a box of 30 by 20 gets 0.8, a side of 20, and starts 5 from the left.
            sx = sy = std::min(sx, sy);
            const double side = symbol.size.width() * sx;
            area = QRectF(area.left() + (area.width() - side) / 2,
                          area.top() + (area.height() - side) / 2, side, side);
        }
        item.kind = DisplayItem::Kind::Bars;
        item.rect = area;
        item.penColor = o.color;
        item.bars.reserve(symbol.modules.size());
        for (const QRectF& m : symbol.modules)
            item.bars.emplace_back(m.x() * sx, m.y() * sy, m.width() * sx, m.height() * sy);
        items.push_back(std::move(item));
        if (caption.style) items.push_back(std::move(caption));
    }

    const Report& report_;
    const ReportTemplate& template_;
    QString folder_;
    const ReportPage* page_ = nullptr;
    PreparedReport result_;
    int totalPages_ = 0;
    int pageNumber_ = 0;
    int pageColumn_ = 0;
    int line_ = 0;
    double y_ = 0;
    // The lowest position a data band may reach on this page, above the footer and the bottom
    // margin.
    double bottom_ = 0;
    double columnTop_ = 0;
    // The band whose row of columns is open; null when none is, and then y_ is the true cursor.
    const Band* columnBand_ = nullptr;
    int bandColumn_ = 0;
    double rowHeight_ = 0;

    std::unordered_map<QString, DatasetState> datasets_;
    DatasetState* lastDataset_ = nullptr; // nodes of unordered_map stay put
    QString lastDatasetName_;
    std::unordered_map<const ExpressionNode*, Accumulator> accumulators_;
    // Keyed by source band: the accumulators that feed() advances for each of its visible rows.
    std::unordered_map<const Band*, std::vector<Accumulator*>> feeds_;
    std::unordered_map<const Band*, std::vector<Accumulator*>> aheads_; // by group header
    // Keyed by the band after whose turn the accumulators start again.
    std::unordered_map<const Band*, std::vector<Accumulator*>> resets_;
    // The keys are addresses of strings inside the template, so the template must not be changed
    // or moved while the Layout exists.
    std::unordered_map<const QString*, TextExpression> texts_;
    std::unordered_map<const QString*, ExpressionPtr> expressions_;
    std::unordered_map<const ReportObject*, std::shared_ptr<const TextStyle>> styles_;
    std::unordered_set<const ReportObject*> pendingObjects_;
    std::vector<PendingTotal> pendingTotals_;
};

// Every band of the template, each group's condition told just before its header.
void forEachBand(const Band* band, const std::function<void(const Band&)>& onBand,
                 const std::function<void(const Group&)>& onGroup)
{
    if (!band) return;
    onBand(*band);
    forEachBand(band->child.get(), onBand, onGroup);
    for (const Group& g : band->groups) {
        onGroup(g);
        forEachBand(g.header.get(), onBand, onGroup);
        forEachBand(g.footer.get(), onBand, onGroup);
    }
    for (const Band& d : band->details) forEachBand(&d, onBand, onGroup);
    forEachBand(band->footer.get(), onBand, onGroup);
}

// Goes through the page's fixed bands first and then its data bands, which is not the order of
// printing. Callers should use it to collect, not to lay out.
void forEachBand(const ReportTemplate& tpl, const std::function<void(const Band&)>& onBand,
                 const std::function<void(const Group&)>& onGroup)
{
    for (const ReportPage& page : tpl.pages) {
        forEachBand(page.reportTitle.get(), onBand, onGroup);
        forEachBand(page.pageHeader.get(), onBand, onGroup);
        forEachBand(page.pageFooter.get(), onBand, onGroup);
        forEachBand(page.reportSummary.get(), onBand, onGroup);
        for (const Band& band : page.data) forEachBand(&band, onBand, onGroup);
    }
}

// Hands over both object texts with bracketed expressions and bare expressions such as rules and
// group conditions. Empty strings come too, so the callback has to cope with each of these.
void forEachText(const ReportTemplate& tpl, const std::function<void(const QString&)>& f)
{
    forEachBand(
        tpl,
        [&](const Band& band) {
            f(band.visibleIf);
            for (const ReportObject& o : band.objects) {
                f(o.text);
                f(o.visibleIf);
                for (const ChartSeries& series : o.series) {
                    f(series.category);
                    f(series.value);
                }
            }
        },
        [&](const Group& g) { f(g.condition); });
}

// Looks at the raw text without parsing it, so a literal mention counts as well. That costs at
// most some extra work in prepare().
bool showsTotalPages(const QString& text)
{
    return text.contains(QLatin1String("TotalPages#"), Qt::CaseInsensitive);
}

// A text object whose [TotalPages#] can be written after one run: it reads nothing that moves
// with the data, and its size does not follow its text.
bool totalPagesWrittenAfter(const ReportObject& o)
{
    // Auto width and stretch tie the geometry to the text, and a visibility rule decides whether
    // the object prints. In these cases the number can move the layout.
    if (o.kind != ObjectKind::Text || o.autoWidth || o.stretch || showsTotalPages(o.visibleIf)) return false;
    try {
        const TextExpression parsed = parseTextExpression(o.text);
        bool plain = true;
        for (const auto& part : parsed.parts)
            if (part.expression)
                forEachNode(*part.expression, [&](const ExpressionNode& n) {
                    using Kind = ExpressionNode::Kind;
                    // Fields, variables and aggregates would be read again after the run, when
                    // rows and totals have moved on. Literals and the page, line and total numbers
                    // can be restored, so they may stay.
                    plain = plain && n.kind != Kind::Field && n.kind != Kind::Variable && n.kind != Kind::Aggregate;
                });
        return plain;
    } catch (const ReportError&) {
        return false; // the run reports it
    }
}

// The objects whose [TotalPages#] is written after one run; empty when a second run is needed.
std::unordered_set<const ReportObject*> totalPagesAfterOneRun(const ReportTemplate& tpl)
{
    int texts = 0;
    forEachText(tpl, [&](const QString& text) { texts += showsTotalPages(text) ? 1 : 0; });
    std::unordered_set<const ReportObject*> objects;
    bool allPlain = true;
    forEachBand(
        tpl,
        [&](const Band& band) {
            for (const ReportObject& o : band.objects) {
                if (!showsTotalPages(o.text)) continue;
                if (totalPagesWrittenAfter(o)) objects.insert(&o);
                else allPlain = false;
            }
        },
        [](const Group&) {});
    // The two counts differ when the total also appears in a rule, a group condition or a chart
    // series. Two footer texts and one band rule give 3 texts against 2 objects, so the set comes
    // back empty and prepare() runs twice.
    if (!allPlain || int(objects.size()) != texts) return {};
    return objects;
}

} // namespace

// Returns false when no file is found, and throws when it exists but cannot be opened. The old
// template is cleared first, so after either outcome the report is empty.
bool Report::loadFromFile(const QString& path)
{
    clear();
    const QString found = QFileInfo::exists(path) ? path : files::findFileCaseInsensitive(path);
    if (found.isEmpty()) return false;
    QFile file(found);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("No es posible abrir la plantilla %1: %2")
                              .arg(found, file.errorString()));
    template_ = parseTemplate(file.readAll());
    // Set only once parsing has succeeded. prepare() takes the picture folder from it.
    fileName_ = found;
    return true;
}

// Leaves the file name empty, so picture objects that name a file find none; pictures held in the
// data still work.
void Report::loadFromData(const QByteArray& xml)
{
    clear();
    template_ = parseTemplate(xml);
}

void Report::setTemplate(ReportTemplate tpl)
{
    // The file name stays as it was, so pictures are still looked up beside the file loaded
    // before. Pages prepared from the old template are dropped.
    template_ = std::move(tpl);
    prepared_ = {};
}

void Report::saveToFile(const QString& path) const
{
    // Written aside and renamed over the old file, so a failed save leaves the template as it was.
    const QByteArray xml = writeTemplate(template_);
    QSaveFile file(path);
    // A short write counts as a failure as well. Without a commit, QSaveFile discards its
    // temporary file when it is destroyed.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit())
        throw ReportError(QStringLiteral("No es posible guardar la plantilla %1: %2")
                              .arg(path, file.errorString()));
}

// Forgets the template, its file name and the pages, but keeps the variables and datasets, so they
// can be set before a template is loaded.
void Report::clear()
{
    template_ = {};
    fileName_.clear();
    prepared_ = {};
}

void Report::setVariable(const QString& name, const QVariant& value)
{
    // Values are keyed by the lowered name, and the spelling last used is kept apart for display:
    // setting "Total" and then "TOTAL" leaves one variable, listed as "TOTAL".
    variables_.insert(name.toLower(), value);
    variableNames_.insert(name.toLower(), name);
}

// Lists the variables set by code; those that the template defines are not among them.
QStringList Report::variableNames() const
{
    QStringList names = variableNames_.values();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QStringList Report::datasetNames() const
{
    QStringList names = datasetNames_.values();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QVariant Report::variable(const QString& name) const
{
    // A value set by code hides the template's variable of the same name. An invalid result means
    // that neither has it.
    const auto found = variables_.constFind(name.toLower());
    if (found != variables_.cend()) return *found;
    for (const auto& [key, value] : template_.variables)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

void Report::setDataset(const QString& name, ReportDataset* dataset)
{
    // A null dataset removes the name. Any other pointer is kept for later and must still be alive
    // when prepare() reads it.
    const QString key = name.toLower();
    if (dataset) {
        datasets_.insert(key, dataset);
        datasetNames_.insert(key, name);
    } else {
        datasets_.remove(key);
        datasetNames_.remove(key);
    }
}

ReportDataset* Report::dataset(const QString& name) const
{
    return datasets_.value(name.toLower(), nullptr);
}

// Names the datasets of the data bands first and then those that fields in the expressions refer
// to, each once whatever its letter case. Nothing is evaluated, so it works before any dataset is
// set.
QStringList Report::usedDatasets() const
{
    QStringList names;
    const auto add = [&](const QString& name) {
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) names.append(name);
    };
    std::function<void(const Band&)> addBand = [&](const Band& band) {
        add(band.dataset);
        for (const Band& d : band.details) addBand(d);
    };
    for (const ReportPage& page : template_.pages)
        for (const Band& band : page.data) addBand(band);
    forEachText(template_, [&](const QString& text) {
        // Texts without a dot are passed over unparsed and add no names.
        if (!text.contains(u'.')) return;
        try {
            // Built step by step: a braced temporary inside the conditional is destroyed too early
            // by this compiler (the address sanitizer sees its string used after its scope).
            TextExpression parsed;
            // A bracket marks an object text with embedded expressions. Without one, the string is
            // parsed whole as a bare expression, as rules and group conditions are written.
            if (text.contains(u'[')) {
                parsed = parseTextExpression(text);
            } else {
                TextExpression::Part part;
                part.expression = parseExpression(text);
                parsed.parts.push_back(std::move(part));
            }
            for (const auto& part : parsed.parts)
                if (part.expression)
                    forEachNode(*part.expression, [&](const ExpressionNode& n) {
                        if (n.kind == ExpressionNode::Kind::Field) add(n.name);
                    });
        } catch (const ReportError&) {
            // prepare() reports the broken expression
        }
    });
    return names;
}

// Drops the old pages first, so if the layout throws, the report holds no pages rather than
// outdated ones.
void Report::prepare()
{
    prepared_ = {};
    if (template_.isEmpty()) return;
    // The closing slash is needed because pictureFile() appends the name directly. An empty folder
    // switches picture files off.
    const QString folder = fileName_.isEmpty() ? QString() : QFileInfo(fileName_).absolutePath() + u'/';
    bool needsTotal = false;
    forEachText(template_, [&](const QString& text) { needsTotal = needsTotal || showsTotalPages(text); });
    std::unordered_set<const ReportObject*> writtenAfter;
    if (needsTotal) writtenAfter = totalPagesAfterOneRun(template_);
    // Decided before the set is moved into the layout below, as a moved set can no longer be
    // relied on.
    const bool secondRun = needsTotal && writtenAfter.empty();
    Layout first(*this, template_, folder, 0, std::move(writtenAfter));
    PreparedReport pages = first.run();
    // The second run starts from a fresh Layout, with aggregates, rows and page numbers at their
    // beginning, and takes the page count of the first. Otherwise the first Layout is kept, since
    // it knows where the totals stand.
    if (secondRun) pages = Layout(*this, template_, folder, pages.pageCount()).run();
    else if (needsTotal) first.fillTotalPages(pages);
    prepared_ = std::move(pages);
}

} // namespace zant::report
