// The office packages: Word and PowerPoint 2007 (Open XML) and OpenDocument text and
// spreadsheet, each our own XML in a zip, with the pictures inside as PNG.

#include "platform/report/ExportSupport.h"
#include "platform/report/ReportOutput.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <cmath>
#include <functional>

namespace zant::report {

namespace {

// Turns a prepared report into Word, PowerPoint, OpenDocument spreadsheet and OpenDocument text
// packages. Each writer walks the pages, streams its main XML through part(), and gathers on the
// way what the rest of the package must list: picture relations, slide overrides or picture bytes.
// So the page XML is built before the relations, content types or manifest that describe it, and
// the zip is written last. Word, PowerPoint and OpenDocument text place items by their millimetre
// rectangles; the spreadsheet lays out the rows and columns that pageGrid gives. Names and ids
// must agree between the parts that define and use them.
constexpr const char* XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// One XML part written through a stream writer.
QByteArray part(const std::function<void(QXmlStreamWriter&)>& body)
{
    // The buffer is declared before the writer so that it outlives it. The body has to open the
    // root element itself; writeEndDocument closes elements still open, so a missing end tag does
    // not fail here but nests the later siblings in the wrong place.
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    body(xml);
    xml.writeEndDocument();
    return out;
}

// Open XML drawings measure in EMU, 914400 to the inch, which is 36000 to the millimetre. A width
// of 210 mm becomes 7560000. The result is 64 bits wide and rounded to the nearest unit, so places
// and sizes stay whole numbers as the format asks.
qint64 emu(double mm) { return qint64(std::llround(mm * 36000)); }

// The writer finds an element's prefix by its namespace URI, so each root has to declare these
// with writeNamespace before elements use them. An undeclared one would get a generated prefix
// such as n1 instead of the usual one.
const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString RelationshipsNamespace = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString A = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString PIC = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
const QString WP = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString P = QStringLiteral("http://schemas.openxmlformats.org/presentationml/2006/main");
const QString RelPackage = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString RelImage = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");

// Serves for the package's own relations as well as for those of a single part. An empty list
// gives a bare Relationships element, as for a Word document without pictures. Ids need to be
// unique only within one list, which is why each slide can use rIdL again.
QByteArray relationships(const QList<std::array<QString, 3>>& rels) // id, type, target
{
    return part([&](QXmlStreamWriter& x) {
        x.writeStartElement(QStringLiteral("Relationships"));
        x.writeDefaultNamespace(RelPackage);
        for (const auto& r : rels) {
            x.writeEmptyElement(QStringLiteral("Relationship"));
            x.writeAttribute(QStringLiteral("Id"), r[0]);
            x.writeAttribute(QStringLiteral("Type"), r[1]);
            x.writeAttribute(QStringLiteral("Target"), r[2]);
        }
        x.writeEndElement();
    });
}

// Completes the relation type from its last word, such as "slide" or "theme". The core properties
// relation does not fit here, since its type lies under the package namespace, so the callers
// write that one in full.
QString officeRel(const char* kind)
{
    return QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/") + QLatin1String(kind);
}

// <a:xfrm>: where a shape sits and its size.
void writeTransform(QXmlStreamWriter& x, const QRectF& r)
{
    // Both sides are raised to at least 0.1 mm, which is 3600 EMU, so a line-thin or empty
    // rectangle still gives a shape with a positive extent. The attributes go to the empty element
    // written just before them, so each pair must follow its own element.
    x.writeStartElement(A, QStringLiteral("xfrm"));
    x.writeEmptyElement(A, QStringLiteral("off"));
    x.writeAttribute(QStringLiteral("x"), QString::number(emu(r.left())));
    x.writeAttribute(QStringLiteral("y"), QString::number(emu(r.top())));
    x.writeEmptyElement(A, QStringLiteral("ext"));
    x.writeAttribute(QStringLiteral("cx"), QString::number(emu(std::max(0.1, r.width()))));
    x.writeAttribute(QStringLiteral("cy"), QString::number(emu(std::max(0.1, r.height()))));
    x.writeEndElement();
}

void writeRectangleGeometry(QXmlStreamWriter& x)
{
    x.writeStartElement(A, QStringLiteral("prstGeom"));
    x.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    // The plain rectangle has no adjustable points, so its list of adjustments stays empty.
    x.writeEmptyElement(A, QStringLiteral("avLst"));
    x.writeEndElement();
}

// A <pic> element in Word's picture namespace or in PowerPoint's (which adds <nvPr>), showing
// the embedded image relId stretched over rect.
void writePicture(QXmlStreamWriter& x, const QString& ns, int id, const QString& relId, const QRectF& rect)
{
    // The children follow the order of the schema: identity, image fill, then shape properties.
    // Only the outer elements take the caller's namespace; the blip, the stretch and the geometry
    // belong to the shared drawing namespace in both programs.
    x.writeStartElement(ns, QStringLiteral("pic"));
    x.writeStartElement(ns, QStringLiteral("nvPicPr"));
    x.writeEmptyElement(ns, QStringLiteral("cNvPr"));
    x.writeAttribute(QStringLiteral("id"), QString::number(id));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Imagen%1").arg(id));
    x.writeEmptyElement(ns, QStringLiteral("cNvPicPr"));
    // PowerPoint's schema wants this element after cNvPicPr, while Word's picture namespace does
    // not know it. Comparing the namespace is what tells the two callers apart.
    if (ns == P) x.writeEmptyElement(ns, QStringLiteral("nvPr"));
    x.writeEndElement();
    x.writeStartElement(ns, QStringLiteral("blipFill"));
    x.writeEmptyElement(A, QStringLiteral("blip"));
    // The relId is looked up in the relations of the part that holds this picture, so it must come
    // from the addPicture call made with that same part's list.
    x.writeAttribute(RelationshipsNamespace, QStringLiteral("embed"), relId);
    x.writeStartElement(A, QStringLiteral("stretch"));
    x.writeEmptyElement(A, QStringLiteral("fillRect"));
    x.writeEndElement();
    x.writeEndElement();
    x.writeStartElement(ns, QStringLiteral("spPr"));
    writeTransform(x, rect);
    writeRectangleGeometry(x);
    x.writeEndElement();
    x.writeEndElement();
}

// <a:graphic> of a picture, as Word embeds it in a drawing.
void writeGraphic(QXmlStreamWriter& x, const QString& relId, int id, double widthMm, double heightMm)
{
    // The uri tells Word which kind of content the graphic holds and must match the namespace of
    // the pic element inside. The rectangle starts at 0,0 because the place on the page comes from
    // the anchor that writeDocx puts around it; only the size counts here.
    x.writeStartElement(A, QStringLiteral("graphic"));
    x.writeStartElement(A, QStringLiteral("graphicData"));
    x.writeAttribute(QStringLiteral("uri"), PIC);
    writePicture(x, PIC, id, relId, QRectF(0, 0, widthMm, heightMm));
    x.writeEndElement();
    x.writeEndElement();
}

// Puts the picture into the package as media/imageN.png of `part` (word, ppt) and relates it to
// the part that shows it, whose folder is `from`; returns the relation's id.
QString addPicture(ZipPackage& zip, QList<std::array<QString, 3>>& rels, int& pictures, const char* part, const char* from,
                   const QImage& image)
{
    // The counter goes up first, so the first picture is number 1, and it is shared by the whole
    // package. Slides keep separate relation lists but one media folder, so restarting the count
    // on each slide would give two files the same name.
    ++pictures;
    const QString id = QStringLiteral("rIdImg%1").arg(pictures);
    const QString name = QStringLiteral("media/image%1.png").arg(pictures);
    zip.add(QLatin1String(part) + u'/' + name, pngBytes(image));
    // The target is relative to the folder of the part that shows the picture. Word's document
    // lies beside media, so `from` is empty and the target is media/image1.png; a slide lies one
    // folder deeper and passes "../", giving ../media/image1.png.
    rels.append({id, RelImage, QLatin1String(from) + name});
    return id;
}

QByteArray contentTypes(const QList<QPair<QString, QString>>& overrides)
{
    return part([&](QXmlStreamWriter& x) {
        x.writeStartElement(QStringLiteral("Types"));
        x.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        const auto def = [&](const char* ext, const char* type) {
            x.writeEmptyElement(QStringLiteral("Default"));
            x.writeAttribute(QStringLiteral("Extension"), QLatin1String(ext));
            x.writeAttribute(QStringLiteral("ContentType"), QLatin1String(type));
        };
        // Defaults give a type by file extension, overrides by the full part name with its leading
        // slash. Since xml defaults to plain application/xml, a part with a more specific type,
        // such as a slide or the theme, needs its own override or the office program will not
        // recognise it.
        def("rels", "application/vnd.openxmlformats-package.relationships+xml");
        def("xml", "application/xml");
        def("png", "image/png");
        for (const auto& o : overrides) {
            x.writeEmptyElement(QStringLiteral("Override"));
            x.writeAttribute(QStringLiteral("PartName"), o.first);
            x.writeAttribute(QStringLiteral("ContentType"), o.second);
        }
        x.writeEndElement();
    });
}

void coreProperties(ZipPackage& zip, const QString& title)
{
    // Writing the part is not enough: the callers also list /docProps/core.xml among their
    // overrides and relate it from _rels/.rels as rId2. A change of the path here has to be made
    // in those places too.
    zip.add(QStringLiteral("docProps/core.xml"), part([&](QXmlStreamWriter& x) {
                const QString cp = QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
                const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
                x.writeNamespace(cp, QStringLiteral("cp"));
                x.writeNamespace(dc, QStringLiteral("dc"));
                x.writeStartElement(cp, QStringLiteral("coreProperties"));
                x.writeTextElement(dc, QStringLiteral("title"), title);
                x.writeTextElement(dc, QStringLiteral("creator"), QStringLiteral("ZANT Caja"));
                x.writeEndElement();
            }));
}

} // namespace

void writeDocx(const PreparedReport& report, const QString& path, const QString& title, const ExportOptions& options,
               const ExportProgress& progress)
{
    ZipPackage zip;
    QList<std::array<QString, 3>> rels;
    int pictures = 0;
    // One size serves the whole document, taken from the first page, because all pages are written
    // into a single section. A report without pages falls back to A4, 210 by 297 mm, so the
    // section still gets a valid size.
    const QSizeF size = report.pages.empty() ? QSizeF(210, 297) : report.pages.front().size;
    // While this body runs, addPicture stores the images in the zip and fills rels. The relations
    // part further down can therefore be made only after the document has been built.
    const QByteArray document = part([&](QXmlStreamWriter& x) {
        x.writeNamespace(W, QStringLiteral("w"));
        x.writeNamespace(RelationshipsNamespace, QStringLiteral("r"));
        x.writeNamespace(WP, QStringLiteral("wp"));
        x.writeNamespace(A, QStringLiteral("a"));
        x.writeNamespace(PIC, QStringLiteral("pic"));
        x.writeStartElement(W, QStringLiteral("document"));
        x.writeStartElement(W, QStringLiteral("body"));
        // Word measures in twips, 1440 to the inch. A width of 210 mm gives 210 * 1440 / 25.4 =
        // 11905.5, rounded to 11906.
        const auto twips = [](double mm) { return QString::number(std::lround(mm * 1440 / 25.4)); };
        for (int index = 0; index < report.pageCount(); ++index) {
            const PreparedPage& page = report.pages[std::size_t(index)];
            // Each text in a frame where the page has it; the frames stand on the page's own
            // plain paragraph after them, which starts the page.
            for (const auto& line : textLines(page))
                for (const DisplayItem* text : line) {
                    const DisplayItem& item = *text;
                    x.writeStartElement(W, QStringLiteral("p"));
                    // The properties keep the schema's order: frame, shading, spacing, alignment.
                    // An element added to them has to go in at its own place in that sequence, not
                    // simply at the end.
                    x.writeStartElement(W, QStringLiteral("pPr"));
                    x.writeEmptyElement(W, QStringLiteral("framePr"));
                    // Width and height are at least 1 mm, which is 57 twips, so a text with a flat
                    // or empty rectangle keeps a usable frame.
                    x.writeAttribute(W, QStringLiteral("w"), twips(std::max(1.0, item.rect.width())));
                    x.writeAttribute(W, QStringLiteral("h"), twips(std::max(1.0, item.rect.height())));
                    // An exact height stops Word from growing the frame with its text. Together
                    // with both anchors on the page, this makes x and y count from the sheet's
                    // corner and not from the margins or from the paragraph that follows.
                    x.writeAttribute(W, QStringLiteral("hRule"), QStringLiteral("exact"));
                    x.writeAttribute(W, QStringLiteral("hAnchor"), QStringLiteral("page"));
                    x.writeAttribute(W, QStringLiteral("vAnchor"), QStringLiteral("page"));
                    x.writeAttribute(W, QStringLiteral("x"), twips(item.rect.left()));
                    x.writeAttribute(W, QStringLiteral("y"), twips(item.rect.top()));
                    // The fill is drawn only when backgrounds are asked for and the item has one.
                    // The pattern "clear" lets the fill colour show alone. QColor's name is like
                    // #ffcc00, and mid(1) drops the # that Word does not take.
                    if (options.background && item.fill.isValid()) {
                        x.writeEmptyElement(W, QStringLiteral("shd"));
                        x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("clear"));
                        x.writeAttribute(W, QStringLiteral("color"), QStringLiteral("auto"));
                        x.writeAttribute(W, QStringLiteral("fill"), item.fill.name().mid(1));
                    }
                    x.writeEmptyElement(W, QStringLiteral("spacing"));
                    // Explicit zeros keep the document's default paragraph spacing from pushing
                    // the text down inside its exact frame.
                    x.writeAttribute(W, QStringLiteral("before"), QStringLiteral("0"));
                    x.writeAttribute(W, QStringLiteral("after"), QStringLiteral("0"));
                    const int align = item.style ? item.style->alignment : int(Qt::AlignLeft);
                    x.writeEmptyElement(W, QStringLiteral("jc"));
                    // The alignment is a set of flags, so each side is tested with a mask. Right
                    // is looked at before centre, and what has neither, justified text included,
                    // is written as left. A text without a style also ends up left.
                    x.writeAttribute(W, QStringLiteral("val"), align & Qt::AlignRight     ? QStringLiteral("right")
                                                               : align & Qt::AlignHCenter ? QStringLiteral("center")
                                                                                          : QStringLiteral("left"));
                    x.writeEndElement();
                    x.writeStartElement(W, QStringLiteral("r"));
                    if (item.style) {
                        x.writeStartElement(W, QStringLiteral("rPr"));
                        if (item.style->bold) x.writeEmptyElement(W, QStringLiteral("b"));
                        if (item.style->italic) x.writeEmptyElement(W, QStringLiteral("i"));
                        if (item.style->underline) {
                            x.writeEmptyElement(W, QStringLiteral("u"));
                            x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("single"));
                        }
                        x.writeEmptyElement(W, QStringLiteral("color"));
                        x.writeAttribute(W, QStringLiteral("val"), item.style->color.name().mid(1));
                        x.writeEmptyElement(W, QStringLiteral("sz"));
                        // Word counts letter sizes in half points, so 10.5 pt is written as 21;
                        // the rounding keeps the value whole for other fractions.
                        x.writeAttribute(W, QStringLiteral("val"), QString::number(std::lround(item.style->fontSize * 2)));
                        x.writeEndElement();
                    }
                    x.writeStartElement(W, QStringLiteral("t"));
                    // Without this, Word drops the spaces at the start and the end of the run's
                    // text.
                    x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                    x.writeCharacters(flat(plainText(item)));
                    x.writeEndElement();
                    x.writeEndElement();
                    x.writeEndElement();
                }
            x.writeStartElement(W, QStringLiteral("p"));
            x.writeStartElement(W, QStringLiteral("pPr"));
            // The first page needs no break, since one there would leave an empty sheet ahead of
            // it. With page breaks switched off, this paragraph still carries the page's pictures.
            if (index > 0 && options.pageBreaks) x.writeEmptyElement(W, QStringLiteral("pageBreakBefore"));
            x.writeEmptyElement(W, QStringLiteral("spacing"));
            x.writeAttribute(W, QStringLiteral("before"), QStringLiteral("0"));
            x.writeAttribute(W, QStringLiteral("after"), QStringLiteral("0"));
            // These letter properties belong to the paragraph's own mark. A size of 2 half points
            // is 1 pt, so a paragraph that holds no text takes almost no height on the page.
            x.writeStartElement(W, QStringLiteral("rPr"));
            x.writeEmptyElement(W, QStringLiteral("sz"));
            x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("2"));
            x.writeEndElement();
            x.writeEndElement();
            if (options.pictures)
                for (const PagePicture& picture : pagePictures(page)) {
                    // Anchored where the page has it, in front of the text.
                    const QString id = addPicture(zip, rels, pictures, "word", "", picture.image);
                    x.writeStartElement(W, QStringLiteral("r"));
                    x.writeStartElement(W, QStringLiteral("drawing"));
                    x.writeStartElement(WP, QStringLiteral("anchor"));
                    for (const char* a : {"distT", "distB", "distL", "distR"}) x.writeAttribute(QLatin1String(a), QStringLiteral("0"));
                    x.writeAttribute(QStringLiteral("simplePos"), QStringLiteral("0"));
                    // addPicture has just raised the counter, so the number is this picture's own.
                    // It gives the stacking order, later pictures over earlier ones, and serves
                    // again below as the drawing's id, which must not repeat in the document.
                    x.writeAttribute(QStringLiteral("relativeHeight"), QString::number(pictures));
                    x.writeAttribute(QStringLiteral("behindDoc"), QStringLiteral("0"));
                    x.writeAttribute(QStringLiteral("locked"), QStringLiteral("0"));
                    x.writeAttribute(QStringLiteral("layoutInCell"), QStringLiteral("1"));
                    x.writeAttribute(QStringLiteral("allowOverlap"), QStringLiteral("1"));
                    // The schema wants this point even though the attribute of the same name is 0,
                    // which tells Word to ignore it and to use positionH and positionV instead.
                    x.writeEmptyElement(WP, QStringLiteral("simplePos"));
                    x.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
                    x.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
                    // Offsets count from the edge of the page, not from the margin or the column,
                    // so the picture's rectangle can be used as it is. A picture 20 mm from the
                    // left gets an offset of 720000.
                    const auto position = [&](const char* axis, double mm) {
                        x.writeStartElement(WP, QLatin1String(axis));
                        x.writeAttribute(QStringLiteral("relativeFrom"), QStringLiteral("page"));
                        x.writeTextElement(WP, QStringLiteral("posOffset"), QString::number(emu(mm)));
                        x.writeEndElement();
                    };
                    position("positionH", picture.rect.left());
                    position("positionV", picture.rect.top());
                    x.writeEmptyElement(WP, QStringLiteral("extent"));
                    x.writeAttribute(QStringLiteral("cx"), QString::number(emu(picture.rect.width())));
                    x.writeAttribute(QStringLiteral("cy"), QString::number(emu(picture.rect.height())));
                    // The text neither wraps around the picture nor is pushed away by it, so the
                    // frames keep their places.
                    x.writeEmptyElement(WP, QStringLiteral("wrapNone"));
                    x.writeEmptyElement(WP, QStringLiteral("docPr"));
                    x.writeAttribute(QStringLiteral("id"), QString::number(pictures));
                    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Imagen%1").arg(pictures));
                    writeGraphic(x, id, pictures, picture.rect.width(), picture.rect.height());
                    x.writeEndElement();
                    x.writeEndElement();
                    x.writeEndElement();
                }
            x.writeEndElement();
            // Progress is reported once per page, after its texts and pictures have been written.
            pageDone(progress, index, report);
        }
        // The section's properties must be the last child of the body, after the paragraphs of all
        // pages.
        x.writeStartElement(W, QStringLiteral("sectPr"));
        x.writeEmptyElement(W, QStringLiteral("pgSz"));
        x.writeAttribute(W, QStringLiteral("w"), QString::number(std::lround(size.width() * 1440 / 25.4)));
        x.writeAttribute(W, QStringLiteral("h"), QString::number(std::lround(size.height() * 1440 / 25.4)));
        x.writeEmptyElement(W, QStringLiteral("pgMar"));
        // 567 twips are 10 mm. The margins bear only on the paragraph each page has of its own,
        // because frames and pictures are placed from the edge of the page.
        for (const char* side : {"top", "right", "bottom", "left"}) x.writeAttribute(W, QLatin1String(side), QStringLiteral("567"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
    });
    zip.add(QStringLiteral("[Content_Types].xml"),
            contentTypes({{QStringLiteral("/word/document.xml"),
                           QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml")},
                          {QStringLiteral("/docProps/core.xml"), QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml")}}));
    zip.add(QStringLiteral("_rels/.rels"),
            relationships({{QStringLiteral("rId1"), officeRel("officeDocument"), QStringLiteral("word/document.xml")},
                           {QStringLiteral("rId2"), QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
                            QStringLiteral("docProps/core.xml")}}));
    zip.add(QStringLiteral("word/document.xml"), document);
    // The name is fixed by the package rules: the relations of word/document.xml lie in a _rels
    // folder beside it, under the part's name with .rels added. Word looks there for the ids that
    // the pictures use.
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), relationships(rels));
    coreProperties(zip, title);
    zip.write(path);
}

void writePptx(const PreparedReport& report, const QString& path, const QString& title, const ExportOptions& options,
               const ExportProgress& progress)
{
    ZipPackage zip;
    const QSizeF size = report.pages.empty() ? QSizeF(210, 297) : report.pages.front().size;
    // Starts with the parts that are there whatever the report holds; the loop adds one entry per
    // slide. The list can therefore go into the content types only once the loop has finished.
    QList<QPair<QString, QString>> overrides = {
        {QStringLiteral("/ppt/presentation.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml")},
        {QStringLiteral("/ppt/slideMasters/slideMaster1.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml")},
        {QStringLiteral("/ppt/slideLayouts/slideLayout1.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml")},
        {QStringLiteral("/ppt/theme/theme1.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml")},
        {QStringLiteral("/docProps/core.xml"), QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml")}};
    // Leaves cSld and spTree open so that the caller can add shapes to the tree. Each caller has
    // to write two end elements for them before it closes its own root or goes on with elements
    // that follow the tree.
    const auto emptyTree = [](QXmlStreamWriter& x) {
        x.writeStartElement(P, QStringLiteral("cSld"));
        x.writeStartElement(P, QStringLiteral("spTree"));
        x.writeStartElement(P, QStringLiteral("nvGrpSpPr"));
        x.writeEmptyElement(P, QStringLiteral("cNvPr"));
        // The root group takes id 1, which is why the shapes of a slide are numbered from 2.
        x.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
        x.writeAttribute(QStringLiteral("name"), QString());
        x.writeEmptyElement(P, QStringLiteral("cNvGrpSpPr"));
        x.writeEmptyElement(P, QStringLiteral("nvPr"));
        x.writeEndElement();
        x.writeEmptyElement(P, QStringLiteral("grpSpPr"));
    };
    // Must run before the root element is opened: the writer keeps the declarations and puts them
    // on the next element it starts.
    const auto ns = [](QXmlStreamWriter& x) {
        x.writeNamespace(A, QStringLiteral("a"));
        x.writeNamespace(RelationshipsNamespace, QStringLiteral("r"));
        x.writeNamespace(P, QStringLiteral("p"));
    };
    QList<std::array<QString, 3>> presentationRels = {
        {QStringLiteral("rIdM"), officeRel("slideMaster"), QStringLiteral("slideMasters/slideMaster1.xml")},
        {QStringLiteral("rIdT"), officeRel("theme"), QStringLiteral("theme/theme1.xml")}};
    // Counts across all slides, while rels and shape below begin anew for each one, because the
    // picture files share one folder but relation ids and shape ids belong to a single slide.
    int pictures = 0;
    for (int index = 0; index < report.pageCount(); ++index) {
        const PreparedPage& page = report.pages[std::size_t(index)];
        // Each slide has to name its layout. The picture relations are added to this list while
        // the slide's XML is written, so the slide's relations part is made after the slide
        // itself.
        QList<std::array<QString, 3>> rels = {{QStringLiteral("rIdL"), officeRel("slideLayout"), QStringLiteral("../slideLayouts/slideLayout1.xml")}};
        int shape = 1;
        const QByteArray slide = part([&](QXmlStreamWriter& x) {
            ns(x);
            x.writeStartElement(P, QStringLiteral("sld"));
            emptyTree(x);
            for (const DisplayItem& item : page.items) {
                // Only plain texts with something to read become text boxes; charts, other kinds
                // and blank texts are passed over. The shape number is raised after this test, so
                // skipped items leave no gaps in the ids.
                if (item.kind != DisplayItem::Kind::Text || item.chart || plainText(item).trimmed().isEmpty()) continue;
                ++shape;
                x.writeStartElement(P, QStringLiteral("sp"));
                x.writeStartElement(P, QStringLiteral("nvSpPr"));
                x.writeEmptyElement(P, QStringLiteral("cNvPr"));
                x.writeAttribute(QStringLiteral("id"), QString::number(shape));
                x.writeAttribute(QStringLiteral("name"), QStringLiteral("Texto %1").arg(shape));
                x.writeEmptyElement(P, QStringLiteral("cNvSpPr"));
                x.writeAttribute(QStringLiteral("txBox"), QStringLiteral("1"));
                x.writeEmptyElement(P, QStringLiteral("nvPr"));
                x.writeEndElement();
                x.writeStartElement(P, QStringLiteral("spPr"));
                writeTransform(x, item.rect);
                writeRectangleGeometry(x);
                // The fill has to follow the transform and the geometry inside spPr, as the schema
                // orders them.
                if (item.fill.isValid() && options.background) {
                    x.writeStartElement(A, QStringLiteral("solidFill"));
                    x.writeEmptyElement(A, QStringLiteral("srgbClr"));
                    x.writeAttribute(QStringLiteral("val"), item.fill.name().mid(1));
                    x.writeEndElement();
                }
                x.writeEndElement();
                x.writeStartElement(P, QStringLiteral("txBody"));
                x.writeEmptyElement(A, QStringLiteral("bodyPr"));
                // PowerPoint puts a margin inside text boxes by default. The four zeros let the
                // text begin at the very edge of the item's rectangle.
                x.writeAttribute(QStringLiteral("lIns"), QStringLiteral("0"));
                x.writeAttribute(QStringLiteral("tIns"), QStringLiteral("0"));
                x.writeAttribute(QStringLiteral("rIns"), QStringLiteral("0"));
                x.writeAttribute(QStringLiteral("bIns"), QStringLiteral("0"));
                x.writeEmptyElement(A, QStringLiteral("lstStyle"));
                // Each line becomes a paragraph of its own, because a line feed inside a run is
                // not a break in this format. The text "a\n\nb" gives three paragraphs, and the
                // empty one in the middle keeps the blank line. Alignment and letters are written
                // again for each, since nothing carries over from the one before.
                for (const QString& paragraph : plainText(item).split(u'\n')) {
                    x.writeStartElement(A, QStringLiteral("p"));
                    if (item.style) {
                        x.writeEmptyElement(A, QStringLiteral("pPr"));
                        const int align = item.style->alignment;
                        x.writeAttribute(QStringLiteral("algn"), align & Qt::AlignRight ? QStringLiteral("r") : align & Qt::AlignHCenter ? QStringLiteral("ctr") : QStringLiteral("l"));
                    }
                    x.writeStartElement(A, QStringLiteral("r"));
                    x.writeStartElement(A, QStringLiteral("rPr"));
                    x.writeAttribute(QStringLiteral("lang"), QStringLiteral("es-MX"));
                    if (item.style) {
                        // Sizes here are in hundredths of a point, unlike Word's half points: 10.5
                        // pt is written as 1050.
                        x.writeAttribute(QStringLiteral("sz"), QString::number(std::lround(item.style->fontSize * 100)));
                        if (item.style->bold) x.writeAttribute(QStringLiteral("b"), QStringLiteral("1"));
                        if (item.style->italic) x.writeAttribute(QStringLiteral("i"), QStringLiteral("1"));
                        x.writeStartElement(A, QStringLiteral("solidFill"));
                        x.writeEmptyElement(A, QStringLiteral("srgbClr"));
                        x.writeAttribute(QStringLiteral("val"), item.style->color.name().mid(1));
                        x.writeEndElement();
                    }
                    x.writeEndElement();
                    x.writeTextElement(A, QStringLiteral("t"), paragraph);
                    x.writeEndElement();
                    x.writeEndElement();
                }
                x.writeEndElement();
                x.writeEndElement();
            }
            if (options.pictures)
                for (const PagePicture& picture : pagePictures(page)) {
                    // Pictures go on with the same numbering as the texts, as ids must be unique
                    // on the slide. They are written after the texts and so lie above them,
                    // because the order in the tree is the stacking order.
                    ++shape;
                    const QString id = addPicture(zip, rels, pictures, "ppt", "../", picture.image);
                    writePicture(x, P, shape, id, picture.rect);
                }
            // Closes the shape tree and cSld, which emptyTree left open, and then the slide.
            x.writeEndElement();
            x.writeEndElement();
            x.writeEndElement();
        });
        // Slides are numbered from 1 while the index starts at 0. The file name, the override and
        // the relation id rIdS1 all use index + 1, and the slide list of the presentation builds
        // the same ids again.
        const QString name = QStringLiteral("slide%1.xml").arg(index + 1);
        zip.add(QStringLiteral("ppt/slides/") + name, slide);
        zip.add(QStringLiteral("ppt/slides/_rels/") + name + QStringLiteral(".rels"), relationships(rels));
        overrides.append({QStringLiteral("/ppt/slides/") + name, QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.slide+xml")});
        presentationRels.append({QStringLiteral("rIdS%1").arg(index + 1), officeRel("slide"), QStringLiteral("slides/") + name});
        pageDone(progress, index, report);
    }
    zip.add(QStringLiteral("ppt/presentation.xml"), part([&](QXmlStreamWriter& x) {
                ns(x);
                x.writeStartElement(P, QStringLiteral("presentation"));
                x.writeStartElement(P, QStringLiteral("sldMasterIdLst"));
                x.writeEmptyElement(P, QStringLiteral("sldMasterId"));
                // Ids of masters and layouts start at 2147483648 and share one range, so the
                // layout listed in the master takes the next number. The relation id must be the
                // one that presentationRels gives the master.
                x.writeAttribute(QStringLiteral("id"), QStringLiteral("2147483648"));
                x.writeAttribute(RelationshipsNamespace, QStringLiteral("id"), QStringLiteral("rIdM"));
                x.writeEndElement();
                x.writeStartElement(P, QStringLiteral("sldIdLst"));
                for (int i = 0; i < report.pageCount(); ++i) {
                    x.writeEmptyElement(P, QStringLiteral("sldId"));
                    // Slide ids may not be lower than 256, so the first page gets 256 and the
                    // third 258. The order of this list is the order in which the slides are
                    // shown, whatever their files are called.
                    x.writeAttribute(QStringLiteral("id"), QString::number(256 + i));
                    x.writeAttribute(RelationshipsNamespace, QStringLiteral("id"), QStringLiteral("rIdS%1").arg(i + 1));
                }
                x.writeEndElement();
                x.writeEmptyElement(P, QStringLiteral("sldSz"));
                // All slides have one size, that of the first page, or A4 for an empty report.
                x.writeAttribute(QStringLiteral("cx"), QString::number(emu(size.width())));
                x.writeAttribute(QStringLiteral("cy"), QString::number(emu(size.height())));
                x.writeEmptyElement(P, QStringLiteral("notesSz"));
                // Width and height change places: for a slide of 210 by 297 mm the notes page is
                // 297 by 210.
                x.writeAttribute(QStringLiteral("cx"), QString::number(emu(size.height())));
                x.writeAttribute(QStringLiteral("cy"), QString::number(emu(size.width())));
                x.writeEndElement();
            }));
    zip.add(QStringLiteral("ppt/_rels/presentation.xml.rels"), relationships(presentationRels));
    zip.add(QStringLiteral("ppt/slideMasters/slideMaster1.xml"), part([&](QXmlStreamWriter& x) {
                ns(x);
                x.writeStartElement(P, QStringLiteral("sldMaster"));
                emptyTree(x);
                // Ends the shape tree and cSld, because the colour map and the layout list are
                // their siblings inside the master and must come after them.
                x.writeEndElement();
                x.writeEndElement();
                x.writeEmptyElement(P, QStringLiteral("clrMap"));
                // Maps the roles to the theme's colours by the letters of the key: b for a
                // background takes a light colour, t for text a dark one, and the digit is kept.
                // So bg1 gives lt1 and tx2 gives dk2. The accents and links below map to their own
                // names.
                for (const char* k : {"bg1", "tx1", "bg2", "tx2"})
                    x.writeAttribute(QLatin1String(k), QLatin1String(k[0] == 'b' ? (k[2] == '1' ? "lt1" : "lt2") : (k[2] == '1' ? "dk1" : "dk2")));
                for (const char* k : {"accent1", "accent2", "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink"})
                    x.writeAttribute(QLatin1String(k), QLatin1String(k));
                x.writeStartElement(P, QStringLiteral("sldLayoutIdLst"));
                x.writeEmptyElement(P, QStringLiteral("sldLayoutId"));
                x.writeAttribute(QStringLiteral("id"), QStringLiteral("2147483649"));
                x.writeAttribute(RelationshipsNamespace, QStringLiteral("id"), QStringLiteral("rIdL"));
                x.writeEndElement();
                x.writeEndElement();
            }));
    // Master and layout point at each other, and the presentation points at the master. PowerPoint
    // follows these relations on loading, so the ids here have to match those written in the
    // master's XML.
    zip.add(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
            relationships({{QStringLiteral("rIdL"), officeRel("slideLayout"), QStringLiteral("../slideLayouts/slideLayout1.xml")},
                           {QStringLiteral("rIdT"), officeRel("theme"), QStringLiteral("../theme/theme1.xml")}}));
    zip.add(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), part([&](QXmlStreamWriter& x) {
                ns(x);
                x.writeStartElement(P, QStringLiteral("sldLayout"));
                // The attribute has to be written before emptyTree, since attributes can only go
                // to the element opened last.
                x.writeAttribute(QStringLiteral("type"), QStringLiteral("blank"));
                emptyTree(x);
                x.writeEndElement();
                x.writeEndElement();
                x.writeEndElement();
            }));
    zip.add(QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
            relationships({{QStringLiteral("rIdM"), officeRel("slideMaster"), QStringLiteral("../slideMasters/slideMaster1.xml")}}));
    zip.add(QStringLiteral("ppt/theme/theme1.xml"), part([&](QXmlStreamWriter& x) {
                x.writeNamespace(A, QStringLiteral("a"));
                x.writeStartElement(A, QStringLiteral("theme"));
                x.writeAttribute(QStringLiteral("name"), QStringLiteral("ZANT"));
                x.writeStartElement(A, QStringLiteral("themeElements"));
                x.writeStartElement(A, QStringLiteral("clrScheme"));
                x.writeAttribute(QStringLiteral("name"), QStringLiteral("ZANT"));
                // The schema fixes both the names and their order, so these pairs must not be
                // sorted or left out. The master's colour map refers to the same names.
                const QList<QPair<const char*, const char*>> colors = {
                    {"dk1", "000000"}, {"lt1", "FFFFFF"}, {"dk2", "1F1F1F"}, {"lt2", "EEEEEE"}, {"accent1", "4472C4"},
                    {"accent2", "ED7D31"}, {"accent3", "A5A5A5"}, {"accent4", "FFC000"}, {"accent5", "5B9BD5"},
                    {"accent6", "70AD47"}, {"hlink", "0563C1"}, {"folHlink", "954F72"}};
                for (const auto& c : colors) {
                    x.writeStartElement(A, QLatin1String(c.first));
                    x.writeEmptyElement(A, QStringLiteral("srgbClr"));
                    x.writeAttribute(QStringLiteral("val"), QLatin1String(c.second));
                    x.writeEndElement();
                }
                x.writeEndElement();
                x.writeStartElement(A, QStringLiteral("fontScheme"));
                x.writeAttribute(QStringLiteral("name"), QStringLiteral("ZANT"));
                for (const char* f : {"majorFont", "minorFont"}) {
                    x.writeStartElement(A, QLatin1String(f));
                    x.writeEmptyElement(A, QStringLiteral("latin"));
                    x.writeAttribute(QStringLiteral("typeface"), QStringLiteral("DejaVu Sans"));
                    x.writeEmptyElement(A, QStringLiteral("ea"));
                    // East Asian and complex script fonts must be present in the scheme; an empty
                    // typeface names no particular font for them.
                    x.writeAttribute(QStringLiteral("typeface"), QString());
                    x.writeEmptyElement(A, QStringLiteral("cs"));
                    x.writeAttribute(QStringLiteral("typeface"), QString());
                    x.writeEndElement();
                }
                x.writeEndElement();
                x.writeStartElement(A, QStringLiteral("fmtScheme"));
                x.writeAttribute(QStringLiteral("name"), QStringLiteral("ZANT"));
                // Fills one style list with three equal entries, the least number the theme schema
                // accepts. Line entries wrap their fill in an extra ln element, and effect entries
                // hold only an empty effect list. The list's name chooses the form, so it must be
                // spelled exactly as in the comparisons.
                const auto solids = [&](const char* list) {
                    x.writeStartElement(A, QLatin1String(list));
                    for (int i = 0; i < 3; ++i) {
                        if (QLatin1String(list) == u"lnStyleLst") {
                            x.writeStartElement(A, QStringLiteral("ln"));
                            x.writeStartElement(A, QStringLiteral("solidFill"));
                        } else if (QLatin1String(list) == u"effectStyleLst") {
                            x.writeStartElement(A, QStringLiteral("effectStyle"));
                            x.writeEmptyElement(A, QStringLiteral("effectLst"));
                            x.writeEndElement();
                            // An effect entry has already been closed and has no colour, so the
                            // shared end of the loop is skipped; running it would close elements
                            // that belong to the list.
                            continue;
                        } else {
                            x.writeStartElement(A, QStringLiteral("solidFill"));
                        }
                        x.writeEmptyElement(A, QStringLiteral("schemeClr"));
                        // phClr is a placeholder: the shape that uses the style puts its own
                        // colour in its place.
                        x.writeAttribute(QStringLiteral("val"), QStringLiteral("phClr"));
                        x.writeEndElement();
                        // The line entry opened two elements, ln and solidFill, so it needs this
                        // second end.
                        if (QLatin1String(list) == u"lnStyleLst") x.writeEndElement();
                    }
                    x.writeEndElement();
                };
                // The format scheme asks for the lists in this order: fills, lines, effects,
                // background fills.
                solids("fillStyleLst");
                solids("lnStyleLst");
                solids("effectStyleLst");
                solids("bgFillStyleLst");
                x.writeEndElement();
                x.writeEndElement();
                x.writeEndElement();
            }));
    // Goes in only here because the slides have added their overrides during the loop.
    zip.add(QStringLiteral("[Content_Types].xml"), contentTypes(overrides));
    zip.add(QStringLiteral("_rels/.rels"),
            relationships({{QStringLiteral("rId1"), officeRel("officeDocument"), QStringLiteral("ppt/presentation.xml")},
                           {QStringLiteral("rId2"), QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
                            QStringLiteral("docProps/core.xml")}}));
    coreProperties(zip, title);
    zip.write(path);
}

namespace {

// OpenDocument has a namespace for each area. As above, the writer finds prefixes through these
// URIs, so openDocumentNamespaces has to declare each one that the content or the styles use.
const QString Office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString Text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString Table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString Draw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString Style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString Fo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString XLink = QStringLiteral("http://www.w3.org/1999/xlink");
const QString Svg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString Number = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");

// mimetype first and stored, as ODF asks; then the manifest and the content.
void writeOpenDocument(const QString& path, const char* mime, const QByteArray& content, const QList<QPair<QString, QByteArray>>& pictures,
                       const QByteArray& styles = {})
{
    ZipPackage zip;
    // Being uncompressed and at the very start, the type can be read at a fixed place in the file
    // without unpacking the zip. An entry added before it, or compressing it, would break that.
    zip.add(QStringLiteral("mimetype"), QByteArray(mime), true);
    zip.add(QStringLiteral("META-INF/manifest.xml"), part([&](QXmlStreamWriter& x) {
                const QString m = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
                x.writeNamespace(m, QStringLiteral("manifest"));
                x.writeStartElement(m, QStringLiteral("manifest"));
                x.writeAttribute(m, QStringLiteral("version"), QStringLiteral("1.2"));
                const auto entry = [&](const QString& name, const QString& type) {
                    x.writeEmptyElement(m, QStringLiteral("file-entry"));
                    x.writeAttribute(m, QStringLiteral("full-path"), name);
                    x.writeAttribute(m, QStringLiteral("media-type"), type);
                };
                // The entry "/" stands for the package itself and must give the same type as the
                // mimetype entry.
                entry(QStringLiteral("/"), QLatin1String(mime));
                entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
                // The manifest has to list what the zip holds, so this test is the same as the one
                // that adds the part below. The spreadsheet passes no styles and so gets neither
                // the entry nor the part.
                if (!styles.isEmpty()) entry(QStringLiteral("styles.xml"), QStringLiteral("text/xml"));
                for (const auto& p : pictures) entry(p.first, QStringLiteral("image/png"));
                x.writeEndElement();
            }));
    zip.add(QStringLiteral("content.xml"), content);
    if (!styles.isEmpty()) zip.add(QStringLiteral("styles.xml"), styles);
    for (const auto& p : pictures) zip.add(p.first, p.second);
    zip.write(path);
}

void openDocumentNamespaces(QXmlStreamWriter& x)
{
    // Call it before the root element is opened, so that the declarations land on the root and
    // hold for the whole part.
    x.writeNamespace(Office, QStringLiteral("office"));
    x.writeNamespace(Text, QStringLiteral("text"));
    x.writeNamespace(Table, QStringLiteral("table"));
    x.writeNamespace(Draw, QStringLiteral("draw"));
    x.writeNamespace(Style, QStringLiteral("style"));
    x.writeNamespace(Fo, QStringLiteral("fo"));
    x.writeNamespace(XLink, QStringLiteral("xlink"));
    x.writeNamespace(Svg, QStringLiteral("svg"));
    x.writeNamespace(Number, QStringLiteral("number"));
}

// A FormatFloat pattern as an ODF number style: the texts before and after the digits, the
// thousands separator and the decimals.
void writeNumberStyle(QXmlStreamWriter& x, const QString& name, const QString& pattern)
{
    // Only the part before the first semicolon counts. For "$#,##0.00;($#,##0.00)" the section is
    // "$#,##0.00", the first digit mark is at 1 and the last at 8. That leaves "$" as the text
    // before, "#,##0.00" as the digits and nothing after.
    const QString section = pattern.section(u';', 0, 0);
    const qsizetype first = section.indexOf(QRegularExpression(QStringLiteral("[#0]")));
    const qsizetype last = section.lastIndexOf(QRegularExpression(QStringLiteral("[#0]")));
    // Quotes mark literal text in a pattern and are not shown themselves, so a tail of " kg" in
    // double quotes becomes the plain text after the number.
    const auto literal = [](QString text) { return text.remove(u'\'').remove(u'"'); };
    x.writeStartElement(Number, QStringLiteral("number-style"));
    x.writeAttribute(Style, QStringLiteral("name"), name);
    if (first > 0) x.writeTextElement(Number, QStringLiteral("text"), literal(section.left(first)));
    x.writeEmptyElement(Number, QStringLiteral("number"));
    // A pattern without a digit mark gives a number element without attributes, and no text before
    // or after it.
    if (first >= 0) {
        const QString digits = section.mid(first, last - first + 1);
        const qsizetype point = digits.indexOf(u'.');
        const QString decimals = point < 0 ? QString() : digits.mid(point + 1);
        const int zeros = int(decimals.count(u'0'));
        // With zeros after the point, their count gives the decimals: "#,##0.00" has two, both
        // always shown. With none, the length of the optional part is the limit, so "0.##########"
        // shows up to ten decimals and forces none.
        x.writeAttribute(Number, QStringLiteral("decimal-places"), QString::number(zeros > 0 ? zeros : int(decimals.size())));
        x.writeAttribute(Number, QStringLiteral("min-decimal-places"), QString::number(zeros));
        x.writeAttribute(Number, QStringLiteral("min-integer-digits"), QStringLiteral("1"));
        // The comma only switches grouping on; its place in the pattern does not matter.
        if (digits.contains(u',')) x.writeAttribute(Number, QStringLiteral("grouping"), QStringLiteral("true"));
    }
    if (first >= 0 && last + 1 < section.size()) x.writeTextElement(Number, QStringLiteral("text"), literal(section.mid(last + 1)));
    x.writeEndElement();
}

QString mmText(double mm) { return QString::number(mm, 'f', 2) + QStringLiteral("mm"); }

// anchor "page" with a page number: that page of a text document.
void writeFrame(QXmlStreamWriter& x, const QString& href, const QRectF& rect, int number, const char* anchor, int page = 0)
{
    x.writeStartElement(Draw, QStringLiteral("frame"));
    x.writeAttribute(Draw, QStringLiteral("name"), QStringLiteral("Imagen%1").arg(number));
    x.writeAttribute(Text, QStringLiteral("anchor-type"), QLatin1String(anchor));
    // Only the text document passes a page; a spreadsheet frame leaves it at 0 and gets neither a
    // page number nor a style. The style named here must be defined by the caller, as writeOdt
    // does.
    if (page > 0) {
        x.writeAttribute(Text, QStringLiteral("anchor-page-number"), QString::number(page));
        x.writeAttribute(Draw, QStringLiteral("style-name"), QStringLiteral("Marco"));
    }
    x.writeAttribute(Svg, QStringLiteral("width"), mmText(rect.width()));
    x.writeAttribute(Svg, QStringLiteral("height"), mmText(rect.height()));
    x.writeAttribute(Svg, QStringLiteral("x"), mmText(rect.left()));
    x.writeAttribute(Svg, QStringLiteral("y"), mmText(rect.top()));
    // The image is the frame's child, so the frame's own attributes have to be complete before
    // this line.
    x.writeEmptyElement(Draw, QStringLiteral("image"));
    x.writeAttribute(XLink, QStringLiteral("href"), href);
    x.writeAttribute(XLink, QStringLiteral("type"), QStringLiteral("simple"));
    x.writeEndElement();
}

} // namespace

void writeOds(const PreparedReport& report, const QString& path, const ExportOptions& options, const ExportProgress& progress)
{
    // A sheet's default row and column, where its pictures are anchored by their cells.
    constexpr double OdsRowMm = 4.52, OdsColumnMm = 22.58;
    // Filled while the content is written, and so handed on to the package only after that.
    QList<QPair<QString, QByteArray>> pictures;
    std::vector<PageGrid> grids;
    QStringList patterns; // the number formats met, styles N<i> and cells ce<i>
    for (const PreparedPage& page : report.pages) {
        // The grids are made before any XML because the number styles come ahead of the tables
        // that use them. They are kept in page order, so the second pass finds each by the page's
        // index.
        grids.push_back(pageGrid(page, options.pictures ? OdsRowMm : 0));
        for (const auto& line : grids.back().lines)
            for (const GridCell& cell : line)
                if (cell.number && !patterns.contains(cell.numberPattern)) patterns.append(cell.numberPattern);
    }
    const QByteArray content = part([&](QXmlStreamWriter& x) {
        openDocumentNamespaces(x);
        x.writeStartElement(Office, QStringLiteral("document-content"));
        x.writeAttribute(Office, QStringLiteral("version"), QStringLiteral("1.2"));
        x.writeStartElement(Office, QStringLiteral("automatic-styles"));
        for (qsizetype i = 0; i < patterns.size(); ++i) {
            // The position in patterns links three names: number style N0 is used by cell style
            // ce0, which a cell with that pattern asks for. An empty pattern is still a pattern of
            // its own and gets a general format with up to ten decimals.
            writeNumberStyle(x, QStringLiteral("N%1").arg(i), patterns[i].isEmpty() ? QStringLiteral("0.##########") : patterns[i]);
            x.writeStartElement(Style, QStringLiteral("style"));
            x.writeAttribute(Style, QStringLiteral("name"), QStringLiteral("ce%1").arg(i));
            x.writeAttribute(Style, QStringLiteral("family"), QStringLiteral("table-cell"));
            x.writeAttribute(Style, QStringLiteral("data-style-name"), QStringLiteral("N%1").arg(i));
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeStartElement(Office, QStringLiteral("body"));
        x.writeStartElement(Office, QStringLiteral("spreadsheet"));
        // Leaves the table open; its end is written after each page with one sheet per page,
        // otherwise once after the last page.
        const auto startTable = [&](const QString& name) {
            x.writeStartElement(Table, QStringLiteral("table"));
            x.writeAttribute(Table, QStringLiteral("name"), name);
        };
        const auto emptyRows = [&](int count) {
            // Gaps can come out as zero, and then nothing is written. A longer gap is a single row
            // with a repeat count, and the empty cell is there because a row must have at least
            // one.
            if (count <= 0) return;
            x.writeStartElement(Table, QStringLiteral("table-row"));
            if (count > 1) x.writeAttribute(Table, QStringLiteral("number-rows-repeated"), QString::number(count));
            x.writeEmptyElement(Table, QStringLiteral("table-cell"));
            x.writeEndElement();
        };
        // Counts the rows earlier pages have put into the current sheet. It moves the pictures of
        // later pages down when all share one sheet, and returns to 0 whenever a new sheet starts.
        int sheetRow = 0;
        if (!options.sheetPerPage) startTable(QStringLiteral("Hoja1"));
        for (int index = 0; index < report.pageCount(); ++index) {
            if (options.sheetPerPage) {
                startTable(QStringLiteral("Página %1").arg(index + 1));
                sheetRow = 0;
            }
            const PageGrid& grid = grids[std::size_t(index)];
            if (!grid.pictures.empty()) {
                x.writeStartElement(Table, QStringLiteral("shapes"));
                for (const GridPicture& placed : grid.pictures) {
                    // The name is made before the picture is added, hence the + 1; the frame's
                    // number is read afterwards. Both give 1 for the first picture.
                    const QString name = QStringLiteral("Pictures/imagen%1.png").arg(pictures.size() + 1);
                    pictures.append({name, pngBytes(placed.picture.image)});
                    // The corner comes from the cell, the size from the picture. With column 2,
                    // row 3 and 10 rows of earlier pages, it stands at 2 * 22.58 = 45.16 mm and 13
                    // * 4.52 = 58.76 mm. This holds as long as the sheet keeps the default row and
                    // column sizes.
                    const QRectF at(placed.column * OdsColumnMm, (sheetRow + placed.row) * OdsRowMm,
                                    placed.picture.rect.width(), placed.picture.rect.height());
                    writeFrame(x, name, at, int(pictures.size()), "page");
                }
                x.writeEndElement();
            }
            // Holds the next row to be written on this page. With lines at rows 0 and 3, the first
            // is written at once and leaves 1 here; the second then asks for 3 - 1 = 2 empty rows.
            // The rows have to rise from line to line for this to work.
            int row = 0;
            for (std::size_t l = 0; l < grid.lines.size(); ++l) {
                emptyRows(grid.rows[l] - row);
                row = grid.rows[l] + 1;
                x.writeStartElement(Table, QStringLiteral("table-row"));
                int column = 0;
                for (const GridCell& cell : grid.lines[l]) {
                    // Cells have no address in the file, only their order, so the columns skipped
                    // must be filled. Going from column 0 to a cell in column 3 writes one empty
                    // cell repeated three times.
                    if (cell.column > column) {
                        x.writeEmptyElement(Table, QStringLiteral("table-cell"));
                        if (cell.column - column > 1)
                            x.writeAttribute(Table, QStringLiteral("number-columns-repeated"), QString::number(cell.column - column));
                    }
                    x.writeStartElement(Table, QStringLiteral("table-cell"));
                    if (cell.span > 1) x.writeAttribute(Table, QStringLiteral("number-columns-spanned"), QString::number(cell.span));
                    if (cell.number) {
                        // The first pass has put the pattern of each numeric cell into the list,
                        // so the index is found and names an existing style.
                        x.writeAttribute(Table, QStringLiteral("style-name"), QStringLiteral("ce%1").arg(patterns.indexOf(cell.numberPattern)));
                        x.writeAttribute(Office, QStringLiteral("value-type"), QStringLiteral("float"));
                        // This value is what formulas work with, while the text below is what the
                        // report showed. Fifteen significant digits are what a double holds
                        // reliably; more would bring out noise such as 0.10000000000000001.
                        x.writeAttribute(Office, QStringLiteral("value"), QString::number(*cell.number, 'g', 15));
                    } else {
                        x.writeAttribute(Office, QStringLiteral("value-type"), QStringLiteral("string"));
                    }
                    x.writeTextElement(Text, QStringLiteral("p"), cell.text);
                    x.writeEndElement();
                    if (cell.span > 1) {
                        // Columns under a spanned cell still take their places in the row. A span
                        // of 3 is followed by a covered cell repeated twice; without them the next
                        // cells would slide to the left.
                        x.writeEmptyElement(Table, QStringLiteral("covered-table-cell"));
                        if (cell.span > 2)
                            x.writeAttribute(Table, QStringLiteral("number-columns-repeated"), QString::number(cell.span - 1));
                    }
                    column = cell.column + cell.span;
                }
                x.writeEndElement();
            }
            // Fills the page up to its full height, so the next page on the same sheet starts
            // below it. A page without rows gets one empty row, and sheetRow counts it with the
            // same minimum of 1, so the picture positions stay in step with the rows.
            emptyRows(grid.rowCount - row);
            if (grid.rowCount == 0) emptyRows(1);
            sheetRow += std::max(1, grid.rowCount);
            if (options.sheetPerPage) x.writeEndElement();
            pageDone(progress, index, report);
        }
        if (!options.sheetPerPage) x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
    });
    writeOpenDocument(path, "application/vnd.oasis.opendocument.spreadsheet", content, pictures);
}

void writeOdt(const PreparedReport& report, const QString& path, const ExportOptions& options, const ExportProgress& progress)
{
    QList<QPair<QString, QByteArray>> pictures;
    // The styles the texts take: their paragraph's alignment, their letters, their frame's fill.
    QStringList fills, letters; // "size|bold|italic|underline"
    // Makes one key from the letter traits, such as "10.5|1|0|0" for bold at 10.5 pt, so texts
    // that look alike share one style. The parts are split again by position further down, so a
    // new trait has to be added in both places.
    const auto lettersOf = [](const TextStyle& s) {
        return QStringLiteral("%1|%2|%3|%4").arg(s.fontSize).arg(s.bold).arg(s.italic).arg(s.underline);
    };
    // A first pass over all pages, because the styles have to be written before the texts that
    // name them. A fill counts only when backgrounds are wanted, the same condition the frames
    // test later.
    for (const PreparedPage& page : report.pages)
        for (const DisplayItem& item : page.items) {
            if (item.kind != DisplayItem::Kind::Text || item.chart) continue;
            if (options.background && item.fill.isValid() && !fills.contains(item.fill.name())) fills.append(item.fill.name());
            if (item.style && !letters.contains(lettersOf(*item.style))) letters.append(lettersOf(*item.style));
        }
    const QSizeF size = report.pages.empty() ? QSizeF(210, 297) : report.pages.front().size;
    const QByteArray content = part([&](QXmlStreamWriter& x) {
        openDocumentNamespaces(x);
        x.writeStartElement(Office, QStringLiteral("document-content"));
        x.writeAttribute(Office, QStringLiteral("version"), QStringLiteral("1.2"));
        x.writeStartElement(Office, QStringLiteral("automatic-styles"));
        // For the paragraph that each page has of its own: letters of 1 pt and no margins, so that
        // it takes next to no room. With a null align the attribute is left out.
        const auto paragraphStyle = [&](const QString& name, const char* align, bool pageBreak) {
            x.writeStartElement(Style, QStringLiteral("style"));
            x.writeAttribute(Style, QStringLiteral("name"), name);
            x.writeAttribute(Style, QStringLiteral("family"), QStringLiteral("paragraph"));
            x.writeEmptyElement(Style, QStringLiteral("paragraph-properties"));
            if (align) x.writeAttribute(Fo, QStringLiteral("text-align"), QLatin1String(align));
            if (pageBreak) x.writeAttribute(Fo, QStringLiteral("break-before"), QStringLiteral("page"));
            x.writeAttribute(Fo, QStringLiteral("margin-top"), QStringLiteral("0mm"));
            x.writeAttribute(Fo, QStringLiteral("margin-bottom"), QStringLiteral("0mm"));
            x.writeEmptyElement(Style, QStringLiteral("text-properties"));
            x.writeAttribute(Fo, QStringLiteral("font-size"), QStringLiteral("1pt"));
            x.writeEndElement();
        };
        paragraphStyle(QStringLiteral("Pagina"), nullptr, false);
        paragraphStyle(QStringLiteral("Salto"), nullptr, true);
        // The names P_start, P_end and P_center are put together from these words, and the texts
        // below use them in full, so the two must change together.
        for (const char* align : {"start", "end", "center"}) {
            x.writeStartElement(Style, QStringLiteral("style"));
            x.writeAttribute(Style, QStringLiteral("name"), QStringLiteral("P_") + QLatin1String(align));
            x.writeAttribute(Style, QStringLiteral("family"), QStringLiteral("paragraph"));
            x.writeEmptyElement(Style, QStringLiteral("paragraph-properties"));
            x.writeAttribute(Fo, QStringLiteral("text-align"), QLatin1String(align));
            x.writeAttribute(Fo, QStringLiteral("margin-top"), QStringLiteral("0mm"));
            x.writeAttribute(Fo, QStringLiteral("margin-bottom"), QStringLiteral("0mm"));
            x.writeEndElement();
        }
        for (qsizetype i = 0; i < letters.size(); ++i) {
            // In the order of lettersOf: size, bold, italic, underline. Flags were turned into 1
            // or 0 there.
            const QStringList l = letters[i].split(u'|');
            x.writeStartElement(Style, QStringLiteral("style"));
            x.writeAttribute(Style, QStringLiteral("name"), QStringLiteral("T%1").arg(i));
            x.writeAttribute(Style, QStringLiteral("family"), QStringLiteral("text"));
            x.writeEmptyElement(Style, QStringLiteral("text-properties"));
            x.writeAttribute(Fo, QStringLiteral("font-size"), l[0] + QStringLiteral("pt"));
            if (l[1] == u"1") x.writeAttribute(Fo, QStringLiteral("font-weight"), QStringLiteral("bold"));
            if (l[2] == u"1") x.writeAttribute(Fo, QStringLiteral("font-style"), QStringLiteral("italic"));
            if (l[3] == u"1") {
                x.writeAttribute(Style, QStringLiteral("text-underline-style"), QStringLiteral("solid"));
                x.writeAttribute(Style, QStringLiteral("text-underline-width"), QStringLiteral("auto"));
                x.writeAttribute(Style, QStringLiteral("text-underline-color"), QStringLiteral("font-color"));
            }
            x.writeEndElement();
        }
        // A frame on the page, at its place, without border or padding, over the text.
        const auto frameStyle = [&](const QString& name, const QString& fill) {
            x.writeStartElement(Style, QStringLiteral("style"));
            x.writeAttribute(Style, QStringLiteral("name"), name);
            x.writeAttribute(Style, QStringLiteral("family"), QStringLiteral("graphic"));
            x.writeEmptyElement(Style, QStringLiteral("graphic-properties"));
            // Text runs on behind the frame as if it were not there, and both positions count from
            // the corner of the page. That lets the report's rectangles serve unchanged as x and
            // y.
            x.writeAttribute(Style, QStringLiteral("wrap"), QStringLiteral("run-through"));
            x.writeAttribute(Style, QStringLiteral("run-through"), QStringLiteral("foreground"));
            x.writeAttribute(Style, QStringLiteral("horizontal-pos"), QStringLiteral("from-left"));
            x.writeAttribute(Style, QStringLiteral("horizontal-rel"), QStringLiteral("page"));
            x.writeAttribute(Style, QStringLiteral("vertical-pos"), QStringLiteral("from-top"));
            x.writeAttribute(Style, QStringLiteral("vertical-rel"), QStringLiteral("page"));
            x.writeAttribute(Fo, QStringLiteral("padding"), QStringLiteral("0mm"));
            x.writeAttribute(Fo, QStringLiteral("border"), QStringLiteral("none"));
            if (!fill.isEmpty()) x.writeAttribute(Fo, QStringLiteral("background-color"), fill);
            x.writeEndElement();
        };
        // The plain style serves texts without a fill as well as the pictures that writeFrame
        // places on a page. Filled ones add the index of their colour, so the first is Marco0.
        frameStyle(QStringLiteral("Marco"), {});
        for (qsizetype i = 0; i < fills.size(); ++i) frameStyle(QStringLiteral("Marco%1").arg(i), fills[i]);
        x.writeEndElement();
        x.writeStartElement(Office, QStringLiteral("body"));
        x.writeStartElement(Office, QStringLiteral("text"));
        int frames = 0;
        for (int index = 0; index < report.pageCount(); ++index) {
            const PreparedPage& page = report.pages[std::size_t(index)];
            // The page's own paragraph, so that the page is there for its frames.
            x.writeEmptyElement(Text, QStringLiteral("p"));
            x.writeAttribute(Text, QStringLiteral("style-name"), index > 0 && options.pageBreaks ? QStringLiteral("Salto") : QStringLiteral("Pagina"));
            for (const auto& line : textLines(page))
                for (const DisplayItem* text : line) {
                    const DisplayItem& item = *text;
                    x.writeStartElement(Draw, QStringLiteral("frame"));
                    x.writeAttribute(Draw, QStringLiteral("name"), QStringLiteral("Texto%1").arg(++frames));
                    // The fill is looked up under the same condition that collected it. When
                    // backgrounds are off or the text has no fill, the -1 leads to the plain frame
                    // style.
                    const qsizetype fill = options.background && item.fill.isValid() ? fills.indexOf(item.fill.name()) : -1;
                    x.writeAttribute(Draw, QStringLiteral("style-name"), fill >= 0 ? QStringLiteral("Marco%1").arg(fill) : QStringLiteral("Marco"));
                    x.writeAttribute(Text, QStringLiteral("anchor-type"), QStringLiteral("page"));
                    // Pages are counted from 1 here, while the index starts at 0.
                    x.writeAttribute(Text, QStringLiteral("anchor-page-number"), QString::number(index + 1));
                    x.writeAttribute(Svg, QStringLiteral("x"), mmText(item.rect.left()));
                    x.writeAttribute(Svg, QStringLiteral("y"), mmText(item.rect.top()));
                    x.writeAttribute(Svg, QStringLiteral("width"), mmText(std::max(1.0, item.rect.width())));
                    x.writeAttribute(Svg, QStringLiteral("height"), mmText(std::max(1.0, item.rect.height())));
                    x.writeStartElement(Draw, QStringLiteral("text-box"));
                    x.writeStartElement(Text, QStringLiteral("p"));
                    const int align = item.style ? item.style->alignment : int(Qt::AlignLeft);
                    x.writeAttribute(Text, QStringLiteral("style-name"), align & Qt::AlignRight     ? QStringLiteral("P_end")
                                                                         : align & Qt::AlignHCenter ? QStringLiteral("P_center")
                                                                                                    : QStringLiteral("P_start"));
                    if (item.style) {
                        x.writeStartElement(Text, QStringLiteral("span"));
                        // The key must already be in the list from the first pass. If the rule for
                        // which items are collected changes, textLines must not return a styled
                        // text it leaves out, or the name would become T-1.
                        x.writeAttribute(Text, QStringLiteral("style-name"), QStringLiteral("T%1").arg(letters.indexOf(lettersOf(*item.style))));
                    }
                    x.writeCharacters(flat(plainText(item)));
                    // Closes the span under the same test that opened it; the paragraph, the text
                    // box and the frame follow.
                    if (item.style) x.writeEndElement();
                    x.writeEndElement();
                    x.writeEndElement();
                    x.writeEndElement();
                }
            if (options.pictures)
                for (const PagePicture& picture : pagePictures(page)) {
                    const QString name = QStringLiteral("Pictures/imagen%1.png").arg(pictures.size() + 1);
                    pictures.append({name, pngBytes(picture.image)});
                    // The page number ties the picture to its page and also makes writeFrame
                    // choose the plain frame style.
                    writeFrame(x, name, picture.rect, int(pictures.size()), "page", index + 1);
                }
            pageDone(progress, index, report);
        }
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
    });
    // The page of the report, without margins: the frames stand where the page has them.
    const QByteArray styles = part([&](QXmlStreamWriter& x) {
        openDocumentNamespaces(x);
        x.writeStartElement(Office, QStringLiteral("document-styles"));
        x.writeAttribute(Office, QStringLiteral("version"), QStringLiteral("1.2"));
        x.writeStartElement(Office, QStringLiteral("automatic-styles"));
        x.writeStartElement(Style, QStringLiteral("page-layout"));
        x.writeAttribute(Style, QStringLiteral("name"), QStringLiteral("Hoja"));
        x.writeEmptyElement(Style, QStringLiteral("page-layout-properties"));
        // As in the other writers, the first page's size holds for the whole document.
        x.writeAttribute(Fo, QStringLiteral("page-width"), mmText(size.width()));
        x.writeAttribute(Fo, QStringLiteral("page-height"), mmText(size.height()));
        for (const char* side : {"margin-top", "margin-bottom", "margin-left", "margin-right"})
            x.writeAttribute(Fo, QLatin1String(side), QStringLiteral("0mm"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement(Office, QStringLiteral("master-styles"));
        x.writeEmptyElement(Style, QStringLiteral("master-page"));
        x.writeAttribute(Style, QStringLiteral("name"), QStringLiteral("Standard"));
        x.writeAttribute(Style, QStringLiteral("page-layout-name"), QStringLiteral("Hoja"));
        x.writeEndElement();
        x.writeEndElement();
    });
    // Runs last, since the pictures were collected while the content was being written. Passing
    // styles makes writeOpenDocument add styles.xml and list it in the manifest.
    writeOpenDocument(path, "application/vnd.oasis.opendocument.text", content, pictures, styles);
}

} // namespace zant::report
