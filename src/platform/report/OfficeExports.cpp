// The office packages: Word and PowerPoint 2007 (Open XML) and OpenDocument text and
// spreadsheet, each our own XML in a zip, with the pictures inside as PNG.

#include "platform/report/ExportSupport.h"
#include "platform/report/ReportOutput.h"

#include <QXmlStreamWriter>

#include <cmath>
#include <functional>

namespace zant::report {

namespace {

constexpr const char* XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// One XML part written through a stream writer.
QByteArray part(const std::function<void(QXmlStreamWriter&)>& body)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    body(xml);
    xml.writeEndDocument();
    return out;
}

qint64 emu(double mm) { return qint64(std::llround(mm * 36000)); }

const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString R = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString A = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString PIC = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
const QString WP = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString P = QStringLiteral("http://schemas.openxmlformats.org/presentationml/2006/main");
const QString RelPackage = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString RelImage = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");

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

QString officeRel(const char* kind)
{
    return QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/") + QLatin1String(kind);
}

// <a:xfrm>: where a shape sits and its size.
void writeTransform(QXmlStreamWriter& x, const QRectF& r)
{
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
    x.writeEmptyElement(A, QStringLiteral("avLst"));
    x.writeEndElement();
}

// A <pic> element in Word's picture namespace or in PowerPoint's (which adds <nvPr>), showing
// the embedded image relId stretched over rect.
void writePicture(QXmlStreamWriter& x, const QString& ns, int id, const QString& relId, const QRectF& rect)
{
    x.writeStartElement(ns, QStringLiteral("pic"));
    x.writeStartElement(ns, QStringLiteral("nvPicPr"));
    x.writeEmptyElement(ns, QStringLiteral("cNvPr"));
    x.writeAttribute(QStringLiteral("id"), QString::number(id));
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Imagen%1").arg(id));
    x.writeEmptyElement(ns, QStringLiteral("cNvPicPr"));
    if (ns == P) x.writeEmptyElement(ns, QStringLiteral("nvPr"));
    x.writeEndElement();
    x.writeStartElement(ns, QStringLiteral("blipFill"));
    x.writeEmptyElement(A, QStringLiteral("blip"));
    x.writeAttribute(R, QStringLiteral("embed"), relId);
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
    ++pictures;
    const QString id = QStringLiteral("rIdImg%1").arg(pictures);
    const QString name = QStringLiteral("media/image%1.png").arg(pictures);
    zip.add(QLatin1String(part) + u'/' + name, pngBytes(image));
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
    const QSizeF size = report.pages.empty() ? QSizeF(210, 297) : report.pages.front().size;
    const QByteArray document = part([&](QXmlStreamWriter& x) {
        x.writeNamespace(W, QStringLiteral("w"));
        x.writeNamespace(R, QStringLiteral("r"));
        x.writeNamespace(WP, QStringLiteral("wp"));
        x.writeNamespace(A, QStringLiteral("a"));
        x.writeNamespace(PIC, QStringLiteral("pic"));
        x.writeStartElement(W, QStringLiteral("document"));
        x.writeStartElement(W, QStringLiteral("body"));
        for (int index = 0; index < report.pageCount(); ++index) {
            const PreparedPage& page = report.pages[std::size_t(index)];
            bool first = true;
            for (const auto& line : textLines(page)) {
                x.writeStartElement(W, QStringLiteral("p"));
                if (first && index > 0 && options.pageBreaks) {
                    x.writeStartElement(W, QStringLiteral("pPr"));
                    x.writeEmptyElement(W, QStringLiteral("pageBreakBefore"));
                    x.writeEndElement();
                }
                first = false;
                for (std::size_t c = 0; c < line.size(); ++c) {
                    const DisplayItem& item = *line[c];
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
                        x.writeAttribute(W, QStringLiteral("val"), QString::number(std::lround(item.style->fontSize * 2)));
                        x.writeEndElement();
                    }
                    if (c > 0) x.writeEmptyElement(W, QStringLiteral("tab"));
                    x.writeStartElement(W, QStringLiteral("t"));
                    x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                    x.writeCharacters(flat(plainText(item)));
                    x.writeEndElement();
                    x.writeEndElement();
                }
                x.writeEndElement();
            }
            if (options.pictures)
                for (const PagePicture& picture : pagePictures(page)) {
                    const QString id = addPicture(zip, rels, pictures, "word", "", picture.image);
                    x.writeStartElement(W, QStringLiteral("p"));
                    x.writeStartElement(W, QStringLiteral("r"));
                    x.writeStartElement(W, QStringLiteral("drawing"));
                    x.writeStartElement(WP, QStringLiteral("inline"));
                    x.writeEmptyElement(WP, QStringLiteral("extent"));
                    x.writeAttribute(QStringLiteral("cx"), QString::number(emu(picture.rect.width())));
                    x.writeAttribute(QStringLiteral("cy"), QString::number(emu(picture.rect.height())));
                    x.writeEmptyElement(WP, QStringLiteral("docPr"));
                    x.writeAttribute(QStringLiteral("id"), QString::number(pictures));
                    x.writeAttribute(QStringLiteral("name"), QStringLiteral("Imagen%1").arg(pictures));
                    writeGraphic(x, id, pictures, picture.rect.width(), picture.rect.height());
                    x.writeEndElement();
                    x.writeEndElement();
                    x.writeEndElement();
                    x.writeEndElement();
                }
            pageDone(progress, index, report);
        }
        x.writeStartElement(W, QStringLiteral("sectPr"));
        x.writeEmptyElement(W, QStringLiteral("pgSz"));
        x.writeAttribute(W, QStringLiteral("w"), QString::number(std::lround(size.width() * 1440 / 25.4)));
        x.writeAttribute(W, QStringLiteral("h"), QString::number(std::lround(size.height() * 1440 / 25.4)));
        x.writeEmptyElement(W, QStringLiteral("pgMar"));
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
    zip.add(QStringLiteral("word/_rels/document.xml.rels"), relationships(rels));
    coreProperties(zip, title);
    zip.write(path);
}

void writePptx(const PreparedReport& report, const QString& path, const QString& title, const ExportOptions& options,
               const ExportProgress& progress)
{
    ZipPackage zip;
    const QSizeF size = report.pages.empty() ? QSizeF(210, 297) : report.pages.front().size;
    QList<QPair<QString, QString>> overrides = {
        {QStringLiteral("/ppt/presentation.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml")},
        {QStringLiteral("/ppt/slideMasters/slideMaster1.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml")},
        {QStringLiteral("/ppt/slideLayouts/slideLayout1.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml")},
        {QStringLiteral("/ppt/theme/theme1.xml"), QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml")},
        {QStringLiteral("/docProps/core.xml"), QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml")}};
    const auto emptyTree = [](QXmlStreamWriter& x) {
        x.writeStartElement(P, QStringLiteral("cSld"));
        x.writeStartElement(P, QStringLiteral("spTree"));
        x.writeStartElement(P, QStringLiteral("nvGrpSpPr"));
        x.writeEmptyElement(P, QStringLiteral("cNvPr"));
        x.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
        x.writeAttribute(QStringLiteral("name"), QString());
        x.writeEmptyElement(P, QStringLiteral("cNvGrpSpPr"));
        x.writeEmptyElement(P, QStringLiteral("nvPr"));
        x.writeEndElement();
        x.writeEmptyElement(P, QStringLiteral("grpSpPr"));
    };
    const auto ns = [](QXmlStreamWriter& x) {
        x.writeNamespace(A, QStringLiteral("a"));
        x.writeNamespace(R, QStringLiteral("r"));
        x.writeNamespace(P, QStringLiteral("p"));
    };
    QList<std::array<QString, 3>> presentationRels = {
        {QStringLiteral("rIdM"), officeRel("slideMaster"), QStringLiteral("slideMasters/slideMaster1.xml")},
        {QStringLiteral("rIdT"), officeRel("theme"), QStringLiteral("theme/theme1.xml")}};
    int pictures = 0;
    for (int index = 0; index < report.pageCount(); ++index) {
        const PreparedPage& page = report.pages[std::size_t(index)];
        QList<std::array<QString, 3>> rels = {{QStringLiteral("rIdL"), officeRel("slideLayout"), QStringLiteral("../slideLayouts/slideLayout1.xml")}};
        int shape = 1;
        const QByteArray slide = part([&](QXmlStreamWriter& x) {
            ns(x);
            x.writeStartElement(P, QStringLiteral("sld"));
            emptyTree(x);
            for (const DisplayItem& item : page.items) {
                if (item.kind != DisplayItem::Kind::Text || plainText(item).trimmed().isEmpty()) continue;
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
                if (item.fill.isValid() && options.background) {
                    x.writeStartElement(A, QStringLiteral("solidFill"));
                    x.writeEmptyElement(A, QStringLiteral("srgbClr"));
                    x.writeAttribute(QStringLiteral("val"), item.fill.name().mid(1));
                    x.writeEndElement();
                }
                x.writeEndElement();
                x.writeStartElement(P, QStringLiteral("txBody"));
                x.writeEmptyElement(A, QStringLiteral("bodyPr"));
                x.writeAttribute(QStringLiteral("lIns"), QStringLiteral("0"));
                x.writeAttribute(QStringLiteral("tIns"), QStringLiteral("0"));
                x.writeAttribute(QStringLiteral("rIns"), QStringLiteral("0"));
                x.writeAttribute(QStringLiteral("bIns"), QStringLiteral("0"));
                x.writeEmptyElement(A, QStringLiteral("lstStyle"));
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
                    ++shape;
                    const QString id = addPicture(zip, rels, pictures, "ppt", "../", picture.image);
                    writePicture(x, P, shape, id, picture.rect);
                }
            x.writeEndElement();
            x.writeEndElement();
            x.writeEndElement();
        });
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
                x.writeAttribute(QStringLiteral("id"), QStringLiteral("2147483648"));
                x.writeAttribute(R, QStringLiteral("id"), QStringLiteral("rIdM"));
                x.writeEndElement();
                x.writeStartElement(P, QStringLiteral("sldIdLst"));
                for (int i = 0; i < report.pageCount(); ++i) {
                    x.writeEmptyElement(P, QStringLiteral("sldId"));
                    x.writeAttribute(QStringLiteral("id"), QString::number(256 + i));
                    x.writeAttribute(R, QStringLiteral("id"), QStringLiteral("rIdS%1").arg(i + 1));
                }
                x.writeEndElement();
                x.writeEmptyElement(P, QStringLiteral("sldSz"));
                x.writeAttribute(QStringLiteral("cx"), QString::number(emu(size.width())));
                x.writeAttribute(QStringLiteral("cy"), QString::number(emu(size.height())));
                x.writeEmptyElement(P, QStringLiteral("notesSz"));
                x.writeAttribute(QStringLiteral("cx"), QString::number(emu(size.height())));
                x.writeAttribute(QStringLiteral("cy"), QString::number(emu(size.width())));
                x.writeEndElement();
            }));
    zip.add(QStringLiteral("ppt/_rels/presentation.xml.rels"), relationships(presentationRels));
    zip.add(QStringLiteral("ppt/slideMasters/slideMaster1.xml"), part([&](QXmlStreamWriter& x) {
                ns(x);
                x.writeStartElement(P, QStringLiteral("sldMaster"));
                emptyTree(x);
                x.writeEndElement();
                x.writeEndElement();
                x.writeEmptyElement(P, QStringLiteral("clrMap"));
                for (const char* k : {"bg1", "tx1", "bg2", "tx2"})
                    x.writeAttribute(QLatin1String(k), QLatin1String(k[0] == 'b' ? (k[2] == '1' ? "lt1" : "lt2") : (k[2] == '1' ? "dk1" : "dk2")));
                for (const char* k : {"accent1", "accent2", "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink"})
                    x.writeAttribute(QLatin1String(k), QLatin1String(k));
                x.writeStartElement(P, QStringLiteral("sldLayoutIdLst"));
                x.writeEmptyElement(P, QStringLiteral("sldLayoutId"));
                x.writeAttribute(QStringLiteral("id"), QStringLiteral("2147483649"));
                x.writeAttribute(R, QStringLiteral("id"), QStringLiteral("rIdL"));
                x.writeEndElement();
                x.writeEndElement();
            }));
    zip.add(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
            relationships({{QStringLiteral("rIdL"), officeRel("slideLayout"), QStringLiteral("../slideLayouts/slideLayout1.xml")},
                           {QStringLiteral("rIdT"), officeRel("theme"), QStringLiteral("../theme/theme1.xml")}}));
    zip.add(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), part([&](QXmlStreamWriter& x) {
                ns(x);
                x.writeStartElement(P, QStringLiteral("sldLayout"));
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
                    x.writeAttribute(QStringLiteral("typeface"), QString());
                    x.writeEmptyElement(A, QStringLiteral("cs"));
                    x.writeAttribute(QStringLiteral("typeface"), QString());
                    x.writeEndElement();
                }
                x.writeEndElement();
                x.writeStartElement(A, QStringLiteral("fmtScheme"));
                x.writeAttribute(QStringLiteral("name"), QStringLiteral("ZANT"));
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
                            continue;
                        } else {
                            x.writeStartElement(A, QStringLiteral("solidFill"));
                        }
                        x.writeEmptyElement(A, QStringLiteral("schemeClr"));
                        x.writeAttribute(QStringLiteral("val"), QStringLiteral("phClr"));
                        x.writeEndElement();
                        if (QLatin1String(list) == u"lnStyleLst") x.writeEndElement();
                    }
                    x.writeEndElement();
                };
                solids("fillStyleLst");
                solids("lnStyleLst");
                solids("effectStyleLst");
                solids("bgFillStyleLst");
                x.writeEndElement();
                x.writeEndElement();
                x.writeEndElement();
            }));
    zip.add(QStringLiteral("[Content_Types].xml"), contentTypes(overrides));
    zip.add(QStringLiteral("_rels/.rels"),
            relationships({{QStringLiteral("rId1"), officeRel("officeDocument"), QStringLiteral("ppt/presentation.xml")},
                           {QStringLiteral("rId2"), QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
                            QStringLiteral("docProps/core.xml")}}));
    coreProperties(zip, title);
    zip.write(path);
}

namespace {

const QString Office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString Text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString Table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString Draw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString Style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString Fo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString XLink = QStringLiteral("http://www.w3.org/1999/xlink");
const QString Svg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");

// mimetype first and stored, as ODF asks; then the manifest and the content.
void writeOpenDocument(const QString& path, const char* mime, const QByteArray& content, const QList<QPair<QString, QByteArray>>& pictures)
{
    ZipPackage zip;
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
                entry(QStringLiteral("/"), QLatin1String(mime));
                entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
                for (const auto& p : pictures) entry(p.first, QStringLiteral("image/png"));
                x.writeEndElement();
            }));
    zip.add(QStringLiteral("content.xml"), content);
    for (const auto& p : pictures) zip.add(p.first, p.second);
    zip.write(path);
}

void openDocumentNamespaces(QXmlStreamWriter& x)
{
    x.writeNamespace(Office, QStringLiteral("office"));
    x.writeNamespace(Text, QStringLiteral("text"));
    x.writeNamespace(Table, QStringLiteral("table"));
    x.writeNamespace(Draw, QStringLiteral("draw"));
    x.writeNamespace(Style, QStringLiteral("style"));
    x.writeNamespace(Fo, QStringLiteral("fo"));
    x.writeNamespace(XLink, QStringLiteral("xlink"));
    x.writeNamespace(Svg, QStringLiteral("svg"));
}

QString mmText(double mm) { return QString::number(mm, 'f', 2) + QStringLiteral("mm"); }

void writeFrame(QXmlStreamWriter& x, const QString& href, const QRectF& rect, int number, const char* anchor)
{
    x.writeStartElement(Draw, QStringLiteral("frame"));
    x.writeAttribute(Draw, QStringLiteral("name"), QStringLiteral("Imagen%1").arg(number));
    x.writeAttribute(Text, QStringLiteral("anchor-type"), QLatin1String(anchor));
    x.writeAttribute(Svg, QStringLiteral("width"), mmText(rect.width()));
    x.writeAttribute(Svg, QStringLiteral("height"), mmText(rect.height()));
    x.writeAttribute(Svg, QStringLiteral("x"), mmText(rect.left()));
    x.writeAttribute(Svg, QStringLiteral("y"), mmText(rect.top()));
    x.writeEmptyElement(Draw, QStringLiteral("image"));
    x.writeAttribute(XLink, QStringLiteral("href"), href);
    x.writeAttribute(XLink, QStringLiteral("type"), QStringLiteral("simple"));
    x.writeEndElement();
}

} // namespace

void writeOds(const PreparedReport& report, const QString& path, const ExportOptions& options, const ExportProgress& progress)
{
    QList<QPair<QString, QByteArray>> pictures;
    const auto rows = pageRows(report);
    const QByteArray content = part([&](QXmlStreamWriter& x) {
        openDocumentNamespaces(x);
        x.writeStartElement(Office, QStringLiteral("document-content"));
        x.writeAttribute(Office, QStringLiteral("version"), QStringLiteral("1.2"));
        x.writeStartElement(Office, QStringLiteral("body"));
        x.writeStartElement(Office, QStringLiteral("spreadsheet"));
        const auto startTable = [&](const QString& name) {
            x.writeStartElement(Table, QStringLiteral("table"));
            x.writeAttribute(Table, QStringLiteral("name"), name);
        };
        if (!options.sheetPerPage) startTable(QStringLiteral("Hoja1"));
        for (int index = 0; index < report.pageCount(); ++index) {
            if (options.sheetPerPage) startTable(QStringLiteral("Página %1").arg(index + 1));
            if (options.pictures) {
                const auto list = pagePictures(report.pages[std::size_t(index)]);
                if (!list.empty()) {
                    x.writeStartElement(Table, QStringLiteral("shapes"));
                    for (const PagePicture& picture : list) {
                        const QString name = QStringLiteral("Pictures/imagen%1.png").arg(pictures.size() + 1);
                        pictures.append({name, pngBytes(picture.image)});
                        writeFrame(x, name, picture.rect, int(pictures.size()), "page");
                    }
                    x.writeEndElement();
                }
            }
            for (const QStringList& row : rows[std::size_t(index)]) {
                x.writeStartElement(Table, QStringLiteral("table-row"));
                for (const QString& cell : row) {
                    x.writeStartElement(Table, QStringLiteral("table-cell"));
                    double number = 0;
                    if (isPlainNumber(cell, &number)) {
                        x.writeAttribute(Office, QStringLiteral("value-type"), QStringLiteral("float"));
                        x.writeAttribute(Office, QStringLiteral("value"), cell);
                    } else {
                        x.writeAttribute(Office, QStringLiteral("value-type"), QStringLiteral("string"));
                    }
                    x.writeTextElement(Text, QStringLiteral("p"), cell);
                    x.writeEndElement();
                }
                x.writeEndElement();
            }
            if (rows[std::size_t(index)].empty()) {
                x.writeStartElement(Table, QStringLiteral("table-row"));
                x.writeEmptyElement(Table, QStringLiteral("table-cell"));
                x.writeEndElement();
            }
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
    const QByteArray content = part([&](QXmlStreamWriter& x) {
        openDocumentNamespaces(x);
        x.writeStartElement(Office, QStringLiteral("document-content"));
        x.writeAttribute(Office, QStringLiteral("version"), QStringLiteral("1.2"));
        x.writeStartElement(Office, QStringLiteral("automatic-styles"));
        x.writeStartElement(Style, QStringLiteral("style"));
        x.writeAttribute(Style, QStringLiteral("name"), QStringLiteral("Salto"));
        x.writeAttribute(Style, QStringLiteral("family"), QStringLiteral("paragraph"));
        x.writeEmptyElement(Style, QStringLiteral("paragraph-properties"));
        x.writeAttribute(Fo, QStringLiteral("break-before"), QStringLiteral("page"));
        x.writeEndElement();
        x.writeStartElement(Style, QStringLiteral("style"));
        x.writeAttribute(Style, QStringLiteral("name"), QStringLiteral("Negrita"));
        x.writeAttribute(Style, QStringLiteral("family"), QStringLiteral("text"));
        x.writeEmptyElement(Style, QStringLiteral("text-properties"));
        x.writeAttribute(Fo, QStringLiteral("font-weight"), QStringLiteral("bold"));
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement(Office, QStringLiteral("body"));
        x.writeStartElement(Office, QStringLiteral("text"));
        for (int index = 0; index < report.pageCount(); ++index) {
            const PreparedPage& page = report.pages[std::size_t(index)];
            bool first = true;
            for (const auto& line : textLines(page)) {
                x.writeStartElement(Text, QStringLiteral("p"));
                if (first && index > 0 && options.pageBreaks) x.writeAttribute(Text, QStringLiteral("style-name"), QStringLiteral("Salto"));
                first = false;
                for (std::size_t c = 0; c < line.size(); ++c) {
                    if (c > 0) x.writeEmptyElement(Text, QStringLiteral("tab"));
                    const bool bold = line[c]->style && line[c]->style->bold;
                    if (bold) {
                        x.writeStartElement(Text, QStringLiteral("span"));
                        x.writeAttribute(Text, QStringLiteral("style-name"), QStringLiteral("Negrita"));
                    }
                    x.writeCharacters(flat(plainText(*line[c])));
                    if (bold) x.writeEndElement();
                }
                x.writeEndElement();
            }
            if (options.pictures)
                for (const PagePicture& picture : pagePictures(page)) {
                    const QString name = QStringLiteral("Pictures/imagen%1.png").arg(pictures.size() + 1);
                    pictures.append({name, pngBytes(picture.image)});
                    x.writeStartElement(Text, QStringLiteral("p"));
                    writeFrame(x, name, QRectF(QPointF(0, 0), picture.rect.size()), int(pictures.size()), "as-char");
                    x.writeEndElement();
                }
            pageDone(progress, index, report);
        }
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndElement();
    });
    writeOpenDocument(path, "application/vnd.oasis.opendocument.text", content, pictures);
}

} // namespace zant::report
