/*
 * Turns the XML of a report template into a ReportTemplate and back, and finds objects in the
 * result by name. Reader goes down the elements by recursive descent, one method per level from
 * page to chart, and stops at the first problem by throwing ReportError. Writer walks the same
 * tree in the other direction and leaves out many values that equal their defaults, so its
 * fallbacks must match those Reader applies to a missing attribute. The name tables serve both,
 * which keeps the spelling of a kind or an alignment the same in either direction.
 */
#include "platform/report/ReportTemplate.h"

#include "platform/files/DataXml.h"
#include "platform/report/NamedValues.h"
#include "platform/report/ReportError.h"

#include <QScopeGuard>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace zant::report {

namespace {

// Element names of the objects, looked up by name in readBand and by value in writeObject. A kind
// missing here could not be read: its element would end in unexpected().
constexpr NamedValue objectKinds[] = {
    {"Text", int(ObjectKind::Text)},       {"Line", int(ObjectKind::Line)},
    {"Frame", int(ObjectKind::Frame)},     {"Picture", int(ObjectKind::Picture)},
    {"Barcode", int(ObjectKind::Barcode)}, {"QRCode", int(ObjectKind::QRCode)},
    {"Chart", int(ObjectKind::Chart)},
};

constexpr NamedValue chartTypes[] = {
    {"bar", int(ChartType::Bar)}, {"line", int(ChartType::Line)}, {"pie", int(ChartType::Pie)}};
constexpr NamedValue chartSorts[] = {
    {"", int(ChartSort::None)}, {"asc", int(ChartSort::Ascending)}, {"desc", int(ChartSort::Descending)}};

// The values are Qt alignment flags, kept as plain ints in ReportObject. The two directions need
// separate tables because "center" means AlignHCenter in one and AlignVCenter in the other.
constexpr NamedValue hAligns[] = {{"left", Qt::AlignLeft},
                                  {"center", Qt::AlignHCenter},
                                  {"right", Qt::AlignRight},
                                  {"justify", Qt::AlignJustify}};
constexpr NamedValue vAligns[] = {
    {"top", Qt::AlignTop}, {"center", Qt::AlignVCenter}, {"bottom", Qt::AlignBottom}};

// The letters come out in the fixed order l, t, r, b: FrameLeft | FrameBottom is 9 and gives "lb".
// No sides give an empty text, which Writer::attr leaves out of the file.
QString frameText(int sides)
{
    if (sides == FrameAll) return QStringLiteral("all");
    QString text;
    if (sides & FrameLeft) text += u'l';
    if (sides & FrameTop) text += u't';
    if (sides & FrameRight) text += u'r';
    if (sides & FrameBottom) text += u'b';
    return text;
}

int frameSides(const QString& text)
{
    // Has to be tested before the letters: taken letter by letter, "all" would give just
    // FrameLeft, from its l.
    if (text.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) return FrameAll;
    int sides = FrameNone;
    // Letters may come in any order and case, so "BT" gives 8 | 2 = 10. Other characters are
    // ignored, and an empty text gives FrameNone.
    for (QChar c : text.toLower()) {
        if (c == u'l') sides |= FrameLeft;
        else if (c == u't') sides |= FrameTop;
        else if (c == u'r') sides |= FrameRight;
        else if (c == u'b') sides |= FrameBottom;
    }
    return sides;
}

// Ten significant digits drop binary noise: 0.1 + 0.2 is written as 0.3. Digits beyond the tenth
// are lost, so a value like 1/3 does not read back bit for bit.
QString number(double value) { return QString::number(value, 'g', 10); }

// Bands inside bands (children, details, group headers): far more than any report uses, few
// enough that reading and laying out never run out of stack.
constexpr int MaximumBandNesting = 64;
// Every number of a template is a measure in millimetres or points, a count of columns or a
// size: a kilometre is already nonsense, and anything within it converts to an int safely.
constexpr double MaximumNumber = 1e6;

// The methods from readPage down are entered with xml_ on the start element they read and leave it
// on the matching end element; nextChild in the caller depends on this to find the next sibling.
// Attributes belong to the current start element, so each method takes them before it moves on to
// a child or to the text. A Reader serves for one read().
class Reader
{
public:
    explicit Reader(const QByteArray& xml) : xml_(xml) {}

    // Root name and version are checked before anything else is taken, so that a foreign file is
    // refused with its own message and not over some element it happens to contain.
    ReportTemplate read()
    {
        ReportTemplate tpl;
        if (!nextElement())
            fail(QStringLiteral("El archivo no es una plantilla de reporte."));
        if (xml_.name() != QLatin1String(TemplateRootElement))
            fail(QStringLiteral("El archivo no es una plantilla de reporte de este sistema (%1), "
                                "por favor restaura el reporte original, gracias.")
                     .arg(xml_.name().toString()));
        bool versionOk = false;
        const int version = attr("version").toInt(&versionOk);
        // A missing or non-numeric version makes toInt fail and is refused like one out of range.
        // With TemplateFormatVersion at 1, only version 1 passes.
        if (!versionOk || version < 1 || version > TemplateFormatVersion)
            fail(QStringLiteral("La versión %1 de la plantilla no es compatible con este "
                                "programa.")
                     .arg(attr("version")));
        tpl.title = attr("title");
        while (nextChild()) {
            if (xml_.name() == QLatin1String("Variables")) {
                while (nextChild()) {
                    tpl.variables.append({attr("name"), attr("value")});
                    // Moves to the variable's end element. Without it nextChild would take that
                    // end for the end of the whole list and stop after the first variable.
                    xml_.skipCurrentElement();
                }
            } else if (xml_.name() == QLatin1String("Page")) {
                tpl.pages.push_back(readPage());
            } else {
                unexpected();
            }
        }
        if (xml_.hasError()) fail(xml_.errorString());
        return tpl;
    }

private:
    // The one place in this class that throws, so its refusals reach the caller as a ReportError
    // with the same opening words.
    [[noreturn]] void fail(const QString& why) const
    {
        throw ReportError(QStringLiteral("No es posible leer la plantilla del reporte: %1").arg(why));
    }

    [[noreturn]] void unexpected() const
    {
        fail(QStringLiteral("elemento <%1> inesperado en la línea %2.")
                 .arg(xml_.name().toString())
                 .arg(xml_.lineNumber()));
    }

    // Moves to the next start element at any depth; false at the end of the document.
    bool nextElement()
    {
        while (!xml_.atEnd()) {
            const auto token = files::readNextAsData(xml_);
            // In well-formed XML a DOCTYPE can stand only before the root element, and this loop
            // covers just that stretch; nextChild therefore makes no such test.
            if (files::isRefusedDeclaration(xml_))
                fail(QStringLiteral("las plantillas no admiten declaraciones DTD."));
            if (token == QXmlStreamReader::StartElement) return true;
        }
        // Malformed XML ends the loop too, since atEnd() is true after an error. Asking here
        // reports the parser's own reason instead of a plain false.
        if (xml_.hasError()) fail(xml_.errorString());
        return false;
    }

    // The next child element of the current one; false at its end.
    bool nextChild()
    {
        // readNextStartElement() returns false both at the parent's end element and on a parse
        // error. The test below tells them apart; without it a file cut off in the middle would
        // pass for a shorter, complete one.
        const bool found = xml_.readNextStartElement();
        if (xml_.hasError()) fail(xml_.errorString());
        return found;
    }

    // A missing attribute gives an empty string, the same as one written empty; has() is for
    // callers that must tell the two apart.
    QString attr(const char* name) const
    {
        return xml_.attributes().value(QLatin1String(name)).toString();
    }

    bool has(const char* name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }

    // The fallback stands in for a missing attribute only; one that is present but empty is
    // refused as not being a number.
    double real(const char* name, double fallback) const
    {
        if (!has(name)) return fallback;
        bool ok = false;
        const double value = attr(name).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            fail(QStringLiteral("el valor \"%1\" de %2 en la línea %3 no es un número.")
                     .arg(attr(name), QLatin1String(name))
                     .arg(xml_.lineNumber()));
        if (std::abs(value) > MaximumNumber)
            fail(QStringLiteral("el valor \"%1\" de %2 en la línea %3 está fuera del rango admitido.")
                     .arg(attr(name), QLatin1String(name))
                     .arg(xml_.lineNumber()));
        return value;
    }

    // Cuts off the fraction, so "2.9" gives 2. The limit in real() keeps the value well inside an
    // int.
    int integer(const char* name, int fallback) const { return int(real(name, fallback)); }

    // Unlike a number or a colour, an unknown word is not refused: "yes" or an empty value reads
    // as false, even where the fallback is true.
    bool flag(const char* name, bool fallback) const
    {
        if (!has(name)) return fallback;
        const QString v = attr(name);
        return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }

    // Takes what QColor::fromString takes, such as "red", "#rrggbb" or "#aarrggbb", the last being
    // the form Writer uses. An empty attribute is refused; only a missing one gives the fallback.
    QColor color(const char* name, const QColor& fallback) const
    {
        if (!has(name)) return fallback;
        const QColor value = QColor::fromString(attr(name));
        if (!value.isValid())
            fail(QStringLiteral("el color \"%1\" en la línea %2 no es válido.")
                     .arg(attr(name))
                     .arg(xml_.lineNumber()));
        return value;
    }

    ReportPage readPage()
    {
        // Starts from the struct's defaults and passes them on as fallbacks, so a Page without
        // attributes is 210 x 297 mm, portrait, with margins of 10 mm.
        ReportPage page;
        page.name = attr("name");
        page.width = real("width", page.width);
        page.height = real("height", page.height);
        if (attr("orientation").compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
            page.orientation = Orientation::Landscape;
        page.marginLeft = real("marginLeft", page.marginLeft);
        page.marginTop = real("marginTop", page.marginTop);
        page.marginRight = real("marginRight", page.marginRight);
        page.marginBottom = real("marginBottom", page.marginBottom);
        // Zero or a negative count becomes 1, so the printable width can always be divided by the
        // columns.
        page.columns = std::max(1, integer("columns", 1));
        page.columnWidth = real("columnWidth", 0);
        page.columnGap = real("columnGap", 0);
        page.roll = flag("roll", false);
        if (page.width <= 0 || page.height <= 0) fail(QStringLiteral("la página no tiene tamaño."));
        while (nextChild()) {
            // The single bands have one slot each, so a second PageHeader replaces the first,
            // while MasterData bands add up in file order.
            const auto name = xml_.name();
            if (name == QLatin1String("ReportTitle"))
                page.reportTitle = readBand(BandKind::ReportTitle);
            else if (name == QLatin1String("PageHeader"))
                page.pageHeader = readBand(BandKind::PageHeader);
            else if (name == QLatin1String("PageFooter"))
                page.pageFooter = readBand(BandKind::PageFooter);
            else if (name == QLatin1String("ReportSummary"))
                page.reportSummary = readBand(BandKind::ReportSummary);
            else if (name == QLatin1String("MasterData"))
                page.data.push_back(std::move(*readBand(BandKind::MasterData)));
            else
                unexpected();
        }
        return page;
    }

    // Reads a band with everything nested in it, calling itself for Child, DetailData and
    // DataFooter, and through readGroup for group headers and footers. The kind decides what may
    // stand inside: just the two data kinds take groups, details and a data footer.
    std::unique_ptr<Band> readBand(BandKind kind)
    {
        // Tested before the count goes up: 64 bands may be open at once, and a 65th inside them is
        // refused.
        if (bandDepth_ >= MaximumBandNesting)
            fail(QStringLiteral("las bandas están anidadas en más de %1 niveles en la línea %2.")
                     .arg(MaximumBandNesting)
                     .arg(xml_.lineNumber()));
        ++bandDepth_;
        // The guard lowers the count on return and on a throw alike. bandDepth_ is thus the number
        // of bands now open, and siblings do not add up.
        const auto leave = qScopeGuard([this] { --bandDepth_; });
        auto band = std::make_unique<Band>();
        band->kind = kind;
        band->name = attr("name");
        band->height = real("height", band->height);
        band->stretch = flag("stretch", false);
        band->visibleIf = attr("visibleIf");
        band->dataset = attr("dataset");
        band->masterField = attr("masterField");
        band->detailField = attr("detailField");
        band->columns = std::max(1, integer("columns", 1));
        band->columnWidth = real("columnWidth", 0);
        band->columnGap = real("columnGap", 0);
        const bool isData = kind == BandKind::MasterData || kind == BandKind::DetailData;
        if (isData && band->dataset.isEmpty())
            fail(QStringLiteral("la banda de datos de la línea %1 no nombra su conjunto de datos.")
                     .arg(xml_.lineNumber()));
        while (nextChild()) {
            const auto name = xml_.name();
            // Object elements are recognised through the table, so a further kind needs no branch
            // of its own here.
            if (auto objectKind = valueOf(objectKinds, name)) {
                band->objects.push_back(readObject(ObjectKind(*objectKind)));
            } else if (name == QLatin1String("Child")) {
                band->child = readBand(BandKind::Child);
            } else if (isData && name == QLatin1String("Group")) {
                band->groups.push_back(readGroup());
            } else if (isData && name == QLatin1String("DetailData")) {
                // details holds its bands by value, so the band is moved out of its pointer. Band
                // cannot be copied, as it owns its child and footer through unique_ptr.
                band->details.push_back(std::move(*readBand(BandKind::DetailData)));
            } else if (isData && name == QLatin1String("DataFooter")) {
                // BandKind has no value for a data footer, so it takes GroupFooter. Writer names
                // the element by the band's place and not by its kind, so it still goes back out
                // as DataFooter.
                band->footer = readBand(BandKind::GroupFooter);
            } else {
                unexpected();
            }
        }
        return band;
    }

    // Header and footer are both optional and stay null when missing, which writeBand and
    // findInBand accept. Both go through readBand, so bands below a group count towards the
    // nesting limit as well.
    Group readGroup()
    {
        Group group;
        group.condition = attr("condition");
        group.newPage = flag("newPage", false);
        while (nextChild()) {
            if (xml_.name() == QLatin1String("GroupHeader"))
                group.header = readBand(BandKind::GroupHeader);
            else if (xml_.name() == QLatin1String("GroupFooter"))
                group.footer = readBand(BandKind::GroupFooter);
            else
                unexpected();
        }
        return group;
    }

    // Takes the shared attributes for every kind, whether the kind uses them or not, and then
    // splits: a chart goes on to its Series elements, the other kinds end with their text content.
    ReportObject readObject(ObjectKind kind)
    {
        ReportObject o;
        o.kind = kind;
        o.name = attr("name");
        o.geometry = QRectF(real("left", 0), real("top", 0), real("width", 0), real("height", 0));
        o.visibleIf = attr("visibleIf");
        o.format = attr("format");
        o.fontFamily = has("font") ? attr("font") : o.fontFamily;
        o.fontSize = real("size", o.fontSize);
        o.bold = flag("bold", false);
        o.italic = flag("italic", false);
        o.underline = flag("underline", false);
        o.color = color("color", o.color);
        o.fill = color("fill", QColor());
        if (has("align")) {
            const auto align = valueOf(hAligns, attr("align"));
            // The default alignment is for a missing attribute; a name the table does not hold is
            // refused instead of being replaced quietly.
            if (!align) fail(QStringLiteral("alineación \"%1\" desconocida.").arg(attr("align")));
            o.hAlign = *align;
        }
        if (has("valign")) {
            const auto align = valueOf(vAligns, attr("valign"));
            if (!align) fail(QStringLiteral("alineación \"%1\" desconocida.").arg(attr("valign")));
            o.vAlign = *align;
        }
        o.wordWrap = flag("wordWrap", true);
        o.stretch = flag("stretch", false);
        o.autoWidth = flag("autoWidth", false);
        o.hideZeros = flag("hideZeros", false);
        o.html = flag("html", false);
        o.frame = frameSides(attr("frame"));
        o.frameWidth = real("frameWidth", o.frameWidth);
        o.frameColor = color("frameColor", o.frameColor);
        o.file = attr("file");
        o.keepAspect = flag("keepAspect", true);
        // Must come before "type" and the element text are read: a chart uses "type" for bar, line
        // or pie, and its Series children would make readElementText fail.
        if (kind == ObjectKind::Chart) return readChart(std::move(o));
        if (has("type")) o.barcodeType = attr("type");
        // The fallback depends on the kind: true for a Barcode, false for the others, although the
        // struct's own default is true.
        o.showText = flag("showText", kind == ObjectKind::Barcode);
        // Ends on the object's end element. A nested element is an error, so the tags of an html
        // text must be escaped in the file, as writeCharacters does.
        o.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml_.hasError()) fail(xml_.errorString());
        return o;
    }

    // <Chart type="bar" dataset="DS" title="..."><Series title="" category="[..]" value=".."/></Chart>
    ReportObject readChart(ReportObject o)
    {
        // The object arrives with its shared attributes set and the reader still on the Chart
        // element, so the chart's own attributes can be taken here.
        if (has("type")) {
            const auto type = valueOf(chartTypes, attr("type"));
            if (!type) fail(QStringLiteral("tipo de gráfica \"%1\" desconocido.").arg(attr("type")));
            o.chartType = ChartType(*type);
        }
        o.dataset = attr("dataset");
        // A chart has no text content, so text carries its title; writeObject puts it back into
        // "title".
        o.text = attr("title");
        o.legend = flag("legend", true);
        o.marks = flag("marks", true);
        if (has("sort")) {
            const auto sort = valueOf(chartSorts, attr("sort"));
            if (!sort) fail(QStringLiteral("orden de gráfica \"%1\" desconocido.").arg(attr("sort")));
            o.sort = ChartSort(*sort);
        }
        // Anything below 1 ends as 0, "0.9" and "-3" alike, which leaves the points ungathered.
        o.topN = std::max(0, integer("largest", 0));
        o.others = attr("others");
        if (o.dataset.isEmpty())
            fail(QStringLiteral("la gráfica de la línea %1 no nombra su conjunto de datos.").arg(xml_.lineNumber()));
        while (nextChild()) {
            if (xml_.name() != QLatin1String("Series")) unexpected();
            ChartSeries series;
            series.title = attr("title");
            series.category = attr("category");
            series.value = attr("value");
            series.color = color("color", QColor());
            if (series.value.isEmpty())
                fail(QStringLiteral("la serie de la línea %1 no da su valor.").arg(xml_.lineNumber()));
            o.series.push_back(std::move(series));
            // Comes after the attributes are taken, since they are gone once the reader moves.
            // Whatever stands inside a Series is passed over.
            xml_.skipCurrentElement();
        }
        return o;
    }

    QXmlStreamReader xml_;
    int bandDepth_ = 0;
};

// Writes into a byte array that the caller owns and that must outlive the writer. The attr()
// overloads, one per value type, leave out an empty, invalid or default value.
class Writer
{
public:
    explicit Writer(QByteArray* out) : xml_(out) { xml_.setAutoFormatting(true); }

    void write(const ReportTemplate& tpl)
    {
        xml_.writeStartDocument();
        xml_.writeStartElement(QLatin1String(TemplateRootElement));
        // Written without regard to defaults, because Reader refuses a file that has no version.
        xml_.writeAttribute(QStringLiteral("version"), QString::number(TemplateFormatVersion));
        if (!tpl.title.isEmpty()) xml_.writeAttribute(QStringLiteral("title"), tpl.title);
        if (!tpl.variables.isEmpty()) {
            xml_.writeStartElement(QStringLiteral("Variables"));
            for (const auto& [name, value] : tpl.variables) {
                xml_.writeStartElement(QStringLiteral("Variable"));
                xml_.writeAttribute(QStringLiteral("name"), name);
                xml_.writeAttribute(QStringLiteral("value"), value);
                xml_.writeEndElement();
            }
            xml_.writeEndElement();
        }
        for (const auto& page : tpl.pages) writePage(page);
        xml_.writeEndElement();
        xml_.writeEndDocument();
    }

private:
    void attr(const char* name, const QString& value)
    {
        if (!value.isEmpty()) xml_.writeAttribute(QLatin1String(name), value);
    }
    // The comparison is exact, so a value a hair off its default is still written, though ten
    // digits may round it to the default again.
    void attr(const char* name, double value, double fallback)
    {
        if (value != fallback) xml_.writeAttribute(QLatin1String(name), number(value));
    }
    void attr(const char* name, bool value, bool fallback)
    {
        if (value != fallback) xml_.writeAttribute(QLatin1String(name), value ? "1" : "0");
    }
    // An invalid colour is left out, which for a fill or a series reads back as invalid:
    // transparent, or the palette's colour. HexArgb keeps the alpha, so opaque red becomes
    // #ffff0000.
    void attr(const char* name, const QColor& value, const QColor& fallback)
    {
        if (value.isValid() && value != fallback)
            xml_.writeAttribute(QLatin1String(name), value.name(QColor::HexArgb));
    }

    void writePage(const ReportPage& page)
    {
        // A default-built page supplies the margin fallbacks, as in readPage, so a changed default
        // in the struct reaches both directions.
        const ReportPage defaults;
        xml_.writeStartElement(QStringLiteral("Page"));
        attr("name", page.name);
        xml_.writeAttribute(QStringLiteral("width"), number(page.width));
        xml_.writeAttribute(QStringLiteral("height"), number(page.height));
        if (page.orientation == Orientation::Landscape)
            xml_.writeAttribute(QStringLiteral("orientation"), QStringLiteral("landscape"));
        attr("marginLeft", page.marginLeft, defaults.marginLeft);
        attr("marginTop", page.marginTop, defaults.marginTop);
        attr("marginRight", page.marginRight, defaults.marginRight);
        attr("marginBottom", page.marginBottom, defaults.marginBottom);
        // The cast picks the double overload. An int converts equally well to double and to bool,
        // so the call would be ambiguous and not compile.
        attr("columns", double(page.columns), 1.0);
        attr("roll", page.roll, false);
        attr("columnWidth", page.columnWidth, 0);
        attr("columnGap", page.columnGap, 0);
        writeBand("ReportTitle", page.reportTitle.get());
        writeBand("PageHeader", page.pageHeader.get());
        // Reader knows the bands by element name, so of the order written here only that among the
        // MasterData bands carries meaning.
        for (const auto& band : page.data) writeBand("MasterData", &band);
        writeBand("ReportSummary", page.reportSummary.get());
        writeBand("PageFooter", page.pageFooter.get());
        xml_.writeEndElement();
    }

    // Null writes nothing, so callers pass optional bands untested. The element name is a
    // parameter because the kind alone does not tell a DataFooter from a GroupFooter.
    void writeBand(const char* element, const Band* band)
    {
        if (!band) return;
        xml_.writeStartElement(QLatin1String(element));
        attr("name", band->name);
        xml_.writeAttribute(QStringLiteral("height"), number(band->height));
        attr("stretch", band->stretch, false);
        attr("visibleIf", band->visibleIf);
        attr("dataset", band->dataset);
        attr("masterField", band->masterField);
        attr("detailField", band->detailField);
        attr("columns", double(band->columns), 1.0);
        attr("columnWidth", band->columnWidth, 0);
        attr("columnGap", band->columnGap, 0);
        // Reader puts groups, objects and details into separate lists, so their order relative to
        // each other is free; within each list it is kept.
        for (const auto& group : band->groups) {
            xml_.writeStartElement(QStringLiteral("Group"));
            xml_.writeAttribute(QStringLiteral("condition"), group.condition);
            attr("newPage", group.newPage, false);
            writeBand("GroupHeader", group.header.get());
            writeBand("GroupFooter", group.footer.get());
            xml_.writeEndElement();
        }
        for (const auto& object : band->objects) writeObject(object);
        writeBand("Child", band->child.get());
        for (const auto& detail : band->details) writeBand("DetailData", &detail);
        writeBand("DataFooter", band->footer.get());
        xml_.writeEndElement();
    }

    void writeObject(const ReportObject& o)
    {
        const ReportObject d;
        xml_.writeStartElement(QLatin1String(nameOf(objectKinds, int(o.kind))));
        attr("name", o.name);
        xml_.writeAttribute(QStringLiteral("left"), number(o.geometry.left()));
        xml_.writeAttribute(QStringLiteral("top"), number(o.geometry.top()));
        xml_.writeAttribute(QStringLiteral("width"), number(o.geometry.width()));
        xml_.writeAttribute(QStringLiteral("height"), number(o.geometry.height()));
        attr("visibleIf", o.visibleIf);
        attr("format", o.format);
        if (o.kind == ObjectKind::Text) {
            if (o.fontFamily != d.fontFamily) attr("font", o.fontFamily);
            attr("size", o.fontSize, d.fontSize);
            attr("bold", o.bold, false);
            attr("italic", o.italic, false);
            attr("underline", o.underline, false);
            attr("color", o.color, d.color);
            // The alignment is written by name, so hAlign has to hold one of the values in
            // hAligns, and vAlign one of those in vAligns.
            if (o.hAlign != d.hAlign) attr("align", QLatin1String(nameOf(hAligns, o.hAlign)));
            if (o.vAlign != d.vAlign) attr("valign", QLatin1String(nameOf(vAligns, o.vAlign)));
            attr("wordWrap", o.wordWrap, true);
            attr("stretch", o.stretch, false);
            attr("autoWidth", o.autoWidth, false);
            attr("hideZeros", o.hideZeros, false);
            attr("html", o.html, false);
        }
        attr("fill", o.fill, QColor());
        attr("frame", frameText(o.frame));
        attr("frameWidth", o.frameWidth, d.frameWidth);
        attr("frameColor", o.frameColor, d.frameColor);
        attr("file", o.file);
        if (o.kind == ObjectKind::Picture) attr("keepAspect", o.keepAspect, true);
        if (o.kind == ObjectKind::Barcode) {
            attr("type", o.barcodeType);
            // The fallback is true because Reader turns the flag on for a Barcode without the
            // attribute.
            attr("showText", o.showText, true);
        }
        if (o.kind == ObjectKind::Chart) {
            attr("type", QLatin1String(nameOf(chartTypes, int(o.chartType))));
            attr("dataset", o.dataset);
            attr("title", o.text);
            attr("legend", o.legend, true);
            attr("marks", o.marks, true);
            attr("sort", QString::fromLatin1(nameOf(chartSorts, int(o.sort))));
            attr("largest", double(o.topN), 0.0);
            attr("others", o.others);
            for (const ChartSeries& series : o.series) {
                xml_.writeStartElement(QStringLiteral("Series"));
                attr("title", series.title);
                attr("category", series.category);
                attr("value", series.value);
                attr("color", series.color, QColor());
                xml_.writeEndElement();
            }
            xml_.writeEndElement();
            // A chart ends here: its text has gone out as "title", and going on would write it a
            // second time as content.
            return;
        }
        if (!o.text.isEmpty()) xml_.writeCharacters(o.text);
        xml_.writeEndElement();
    }

    QXmlStreamWriter xml_;
};

} // namespace

ReportTemplate parseTemplate(const QByteArray& xml) { return Reader(xml).read(); }

QByteArray writeTemplate(const ReportTemplate& tpl)
{
    QByteArray out;
    Writer(&out).write(tpl);
    return out;
}

namespace {

// Searches depth first: the band's own objects, its child, each group's header and footer, the
// details, then the footer. A null band gives null, so optional bands need no test before the
// call.
ReportObject* findInBand(Band* band, const QString& name)
{
    if (!band)
        return nullptr;
    for (ReportObject& o : band->objects) {
        if (o.name == name)
            return &o;
    }
    if (ReportObject* o = findInBand(band->child.get(), name))
        return o;
    for (Group& g : band->groups) {
        if (ReportObject* o = findInBand(g.header.get(), name))
            return o;
        if (ReportObject* o = findInBand(g.footer.get(), name))
            return o;
    }
    for (Band& d : band->details) {
        if (ReportObject* o = findInBand(&d, name))
            return o;
    }
    return findInBand(band->footer.get(), name);
}

} // namespace

// With duplicate names the search order decides: within a page the title, page header, page footer
// and summary come before the data bands. The pointer leads into a band's objects vector, so it
// holds only until that vector is changed or the template goes away.
ReportObject* findObject(ReportTemplate& tpl, const QString& name)
{
    for (ReportPage& page : tpl.pages) {
        for (Band* band : {page.reportTitle.get(), page.pageHeader.get(), page.pageFooter.get(), page.reportSummary.get()}) {
            if (ReportObject* o = findInBand(band, name))
                return o;
        }
        for (Band& band : page.data) {
            if (ReportObject* o = findInBand(&band, name))
                return o;
        }
    }
    return nullptr;
}

} // namespace zant::report
