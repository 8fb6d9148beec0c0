/*
 * Edits a report template in a modal window: a band canvas, a tree of the page, a field list and a
 * property table around one document with its undo stack. The window works on its own copy of the
 * report's template and changes it through the document's edit(), whose changed signal leads to
 * refresh(), which redraws the views. The selection is kept as positions in the flat band list of
 * the current page, so it is checked after each change and pointers are looked up again when
 * needed. The property table is a list of getter and setter pairs, and typed values go through
 * them back into edit(). Saving writes the file through a separate report and then reloads the
 * caller's report from it. The expression editor and the one-call entry point close the file.
 */
#include "platform/report/ReportDesignerWindow.h"

#include "platform/report/DesignCanvas.h"
#include "platform/report/Expression.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zant::report {

namespace {

constexpr const char* Si = "Sí";

// Writes the text that readYesNo() reads back, so a value shown in the property table can be
// confirmed unchanged.
QString yesNo(bool value) { return value ? QString::fromUtf8(Si) : QStringLiteral("No"); }

// Ignores case and outer blanks and takes "si" without its accent, so " SI " gives true. An
// emptied cell counts as No; other words throw, and the setter that called it then assigns
// nothing.
bool readYesNo(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"sí" || t == u"si" || t == u"1" || t == u"true") return true;
    if (t == u"no" || t == u"0" || t == u"false" || t.isEmpty()) return false;
    throw ReportError(QStringLiteral("Escribe Sí o No, por favor."));
}

double readNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value < 0 || value > 1e5)
        throw ReportError(QStringLiteral("\"%1\" no es una medida válida, por favor escribe un número.").arg(text));
    return value;
}

// An invalid QColor stands for "no color" and shows as an empty cell, which readColor() turns back
// into an invalid color where none is allowed.
QString colorText(const QColor& color) { return color.isValid() ? color.name() : QString(); }

// allowNone separates optional colors, such as a fill or a series color, from text and frame
// colors, where an empty cell is an error. Besides #rrggbb, the color names that Qt knows are
// accepted.
QColor readColor(const QString& text, bool allowNone)
{
    if (text.trimmed().isEmpty() && allowNone) return {};
    const QColor color = QColor::fromString(text.trimmed());
    if (!color.isValid())
        throw ReportError(QStringLiteral("\"%1\" no es un color válido (por ejemplo #000000).").arg(text));
    return color;
}

// Pairs the words shown to the user with Qt alignment flags, for nameOf() and valueOf(). The first
// entry is also what nameOf() shows for a value outside the list.
const QList<QPair<QString, int>>& hAlignNames()
{
    static const QList<QPair<QString, int>> names = {{QStringLiteral("Izquierda"), Qt::AlignLeft},
                                                     {QStringLiteral("Centro"), Qt::AlignHCenter},
                                                     {QStringLiteral("Derecha"), Qt::AlignRight},
                                                     {QStringLiteral("Justificado"), Qt::AlignJustify}};
    return names;
}

const QList<QPair<QString, int>>& vAlignNames()
{
    static const QList<QPair<QString, int>> names = {{QStringLiteral("Arriba"), Qt::AlignTop},
                                                     {QStringLiteral("Centro"), Qt::AlignVCenter},
                                                     {QStringLiteral("Abajo"), Qt::AlignBottom}};
    return names;
}

// Compares whole values, not bits: a value that combines several flags matches no entry and shows
// as the first name.
QString nameOf(const QList<QPair<QString, int>>& names, int value)
{
    for (const auto& n : names)
        if (n.second == value) return n.first;
    return names.front().first;
}

// The way back from nameOf(), ignoring case and outer blanks: " centro " finds "Centro". An
// unknown word throws with the full list of options, so the message follows the table without
// further care.
int valueOf(const QList<QPair<QString, int>>& names, const QString& text)
{
    for (const auto& n : names)
        if (n.first.compare(text.trimmed(), Qt::CaseInsensitive) == 0) return n.second;
    QStringList options;
    for (const auto& n : names) options.append(n.first);
    throw ReportError(QStringLiteral("Escribe una de estas opciones: %1.").arg(options.join(QStringLiteral(", "))));
}

// What the designer copies and pastes.
std::vector<ReportObject>& clipboard()
{
    // Lives as long as the program and holds copies, not references, so objects copied in one
    // designer window can be pasted in another one opened later, after the first template is gone.
    static std::vector<ReportObject> objects;
    return objects;
}

// Finds the lowest free number for a prefix over the bands and objects of all pages, comparing in
// lower case. With "memo1" and "Memo3" taken, the prefix "Memo" gives "Memo2". The name is not
// reserved: the caller must add its object before asking for the next one.
QString uniqueName(ReportTemplate& tpl, const QString& prefix)
{
    QSet<QString> taken;
    for (ReportPage& page : tpl.pages) {
        for (const BandEntry& e : pageBands(page)) {
            taken.insert(e.band->name.toLower());
            for (const ReportObject& o : e.band->objects) taken.insert(o.name.toLower());
        }
    }
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!taken.contains(name.toLower())) return name;
    }
}

// Fields and variables leave the list as the text of their expression.
class FieldList : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    // The expression sits in the item's UserRole; dataset headings have none and return null, on
    // which Qt starts no drag. Only the first item is used, so a drag carries one expression. The
    // caller takes ownership of the returned data.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        if (items.isEmpty() || items.front()->data(0, Qt::UserRole).toString().isEmpty()) return nullptr;
        auto* data = new QMimeData;
        data->setText(items.front()->data(0, Qt::UserRole).toString());
        return data;
    }
};

} // namespace

// One row of the property table. The closures find their target again at each call instead of
// keeping a pointer, because edits and undo can move bands and objects in memory.
struct ReportDesignerWindow::Property
{
    QString name;
    std::function<QString()> get;
    std::function<void(const QString&)> set; // null: read only
    // Checked by propertyEdited() before the setter runs; 0 leaves the text to the setter alone.
    int check = 0;                           // 1 text with [expressions], 2 bare expression
};

// Builds the window in dependency order: the document first, then actions, views and connections,
// and at the end the two fills that need all of them. The report itself is not changed by editing;
// it gets the design in save().
ReportDesignerWindow::ReportDesignerWindow(Report& report, QString path, QWidget* parent)
    : QDialog(parent), report_(report), path_(std::move(path))
{
    setObjectName(QLatin1String(DesignerObjectName));
    setWindowTitle(QStringLiteral("Diseñador de Reportes - ") + QFileInfo(path_).fileName());
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(1280, 720);
    setWindowState(Qt::WindowMaximized);
    // Writing the template out and parsing it again gives the document a full copy of its own, so
    // closing without saving leaves the report's template as it was.
    ReportTemplate tpl = report.reportTemplate().isEmpty() ? ReportTemplate{} : parseTemplate(writeTemplate(report.reportTemplate()));
    // A template here has at least one page. page() indexes without a check and the clamps on
    // page_ need an upper bound of 0 or more, so an empty template gets its first page now.
    if (tpl.pages.empty()) tpl.pages.emplace_back().name = QStringLiteral("Page1");
    document_ = std::make_unique<TemplateDocument>(std::move(tpl), this);

    using ui::guarded;
    using ui::themeIcon;
    Herramientas = new QToolBar(this);
    Herramientas->setObjectName(QStringLiteral("Herramientas"));
    Herramientas->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Creates a named action and adds it to the window as well, so its shortcut works wherever the
    // focus is inside the window. The guarded wrapper takes the errors thrown by the handler, as
    // an exception must not travel through Qt's signal code.
    const auto accion = [&](const char* nombre, const QString& texto, const char* icono, auto alPulsar) {
        auto* a = new QAction(themeIcon(QLatin1String(icono)), texto, this);
        a->setObjectName(QLatin1String(nombre));
        connect(a, &QAction::triggered, this, guarded(this, alPulsar));
        addAction(a);
        return a;
    };
    AcGuardar = accion("AcGuardar", QStringLiteral("Guardar"), "document-save", [this] { save(); });
    AcGuardar->setShortcut(QKeySequence::Save);
    AcDeshacer = accion("AcDeshacer", QStringLiteral("Deshacer"), "edit-undo", [this] { document_->undoStack()->undo(); });
    AcDeshacer->setShortcut(QKeySequence::Undo);
    AcRehacer = accion("AcRehacer", QStringLiteral("Rehacer"), "edit-redo", [this] { document_->undoStack()->redo(); });
    AcRehacer->setShortcut(QKeySequence::Redo);
    AcVistaPrevia = accion("AcVistaPrevia", QStringLiteral("Vista Previa"), "document-print-preview", [this] { showPreview(); });
    AcCopiar = accion("AcCopiar", QStringLiteral("Copiar"), "edit-copy", [this] { copySelection(); });
    AcCopiar->setShortcut(QKeySequence::Copy);
    AcPegar = accion("AcPegar", QStringLiteral("Pegar"), "edit-paste", [this] { paste(); });
    AcPegar->setShortcut(QKeySequence::Paste);
    AcEliminar = accion("AcEliminar", QStringLiteral("Eliminar"), "edit-delete", [this] { deleteSelection(); });
    AcEditarExpresion = accion("AcEditarExpresion", QStringLiteral("Expresión..."), "accessories-text-editor", [this] { editExpression(); });
    Herramientas->addAction(AcGuardar);
    Herramientas->addSeparator();
    Herramientas->addAction(AcDeshacer);
    Herramientas->addAction(AcRehacer);
    Herramientas->addSeparator();

    auto* insertar = new QMenu(this);
    // The kind is captured by value, as each action must keep its own after the loop ends. Its
    // number also forms the object name, so reordering the enum renames these actions for whoever
    // looks them up.
    for (ObjectKind kind : {ObjectKind::Text, ObjectKind::Line, ObjectKind::Frame, ObjectKind::Picture,
                            ObjectKind::Barcode, ObjectKind::QRCode, ObjectKind::Chart}) {
        auto* a = insertar->addAction(objectKindName(kind));
        a->setObjectName(QStringLiteral("AcInsertar") + QString::number(int(kind)));
        connect(a, &QAction::triggered, this, guarded(this, [this, kind] { insertObject(kind); }));
        AccionesInsertar.emplace_back(kind, a);
    }
    auto* bandas = new QMenu(this);
    for (BandKind kind : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::MasterData, BandKind::DetailData,
                          BandKind::GroupHeader, BandKind::GroupFooter, BandKind::Child, BandKind::ReportSummary,
                          BandKind::PageFooter}) {
        auto* a = bandas->addAction(bandKindName(kind));
        a->setObjectName(QStringLiteral("AcBanda") + QString::number(int(kind)));
        connect(a, &QAction::triggered, this, guarded(this, [this, kind] { addBand(kind); }));
        AccionesBanda.emplace_back(kind, a);
    }
    bandas->addSeparator();
    AcEliminarBanda = accion("AcEliminarBanda", QStringLiteral("Eliminar Banda"), "list-remove", [this] { deleteBand(); });
    AcSubirBanda = accion("AcSubirBanda", QStringLiteral("Subir Banda"), "go-up", [this] { moveBand(-1); });
    AcBajarBanda = accion("AcBajarBanda", QStringLiteral("Bajar Banda"), "go-down", [this] { moveBand(1); });
    bandas->addAction(AcEliminarBanda);
    bandas->addAction(AcSubirBanda);
    bandas->addAction(AcBajarBanda);
    auto* alinear = new QMenu(this);
    // The position in this list is the code that align() switches on: 0 is left edges, 5 is same
    // height. Change the order in both places or the labels will no longer fit what they do.
    const QStringList alineaciones = {QStringLiteral("Izquierdas"), QStringLiteral("Derechas"), QStringLiteral("Superiores"),
                                      QStringLiteral("Inferiores"), QStringLiteral("Mismo Ancho"), QStringLiteral("Mismo Alto")};
    for (int i = 0; i < alineaciones.size(); ++i) {
        auto* a = alinear->addAction(alineaciones[i]);
        a->setObjectName(QStringLiteral("AcAlinear%1").arg(i));
        connect(a, &QAction::triggered, this, guarded(this, [this, i] { align(i); }));
        AccionesAlinear.push_back(a);
    }
    const auto menuBoton = [&](const QString& texto, const char* icono, QMenu* menu) {
        auto* b = new QToolButton(Herramientas);
        b->setText(texto);
        b->setIcon(themeIcon(QLatin1String(icono)));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setMenu(menu);
        Herramientas->addWidget(b);
    };
    menuBoton(QStringLiteral("Insertar"), "insert-object", insertar);
    menuBoton(QStringLiteral("Bandas"), "view-list-details", bandas);
    menuBoton(QStringLiteral("Alinear"), "format-justify-left", alinear);
    Herramientas->addAction(AcCopiar);
    Herramientas->addAction(AcPegar);
    Herramientas->addAction(AcEliminar);
    Herramientas->addAction(AcEditarExpresion);
    Herramientas->addSeparator();
    CmbPagina = new QComboBox(Herramientas);
    CmbPagina->setObjectName(QStringLiteral("CmbPagina"));
    Herramientas->addWidget(CmbPagina);
    AcNuevaPagina = accion("AcNuevaPagina", QStringLiteral("Nueva Página"), "document-new", [this] {
        document_->edit(QStringLiteral("Nueva página"), [](ReportTemplate& t) {
            t.pages.emplace_back().name = QStringLiteral("Page%1").arg(t.pages.size());
        });
        // After the edit the new page is the last one, so its index is the page count minus 1.
        // Switching to it also drops the selection, whose positions belonged to the page shown
        // before.
        setCurrentPage(int(document_->tpl().pages.size()) - 1);
    });
    Herramientas->addAction(AcNuevaPagina);
    AcEliminarPagina = accion("AcEliminarPagina", QStringLiteral("Eliminar Página"), "edit-delete", [this] {
        // Keeps the rule that a template has at least one page, on which page() and the clamps in
        // refresh() and setCurrentPage() rely.
        if (document_->tpl().pages.size() < 2)
            throw ReportError(QStringLiteral("El reporte necesita al menos una página."));
        document_->edit(QStringLiteral("Eliminar página"), [this](ReportTemplate& t) { t.pages.erase(t.pages.begin() + page_); });
        // Deleting the first page asks for index -1 here, which setCurrentPage() clamps to 0, the
        // page that took its place.
        setCurrentPage(page_ - 1);
    });
    // The toolbar creates the button when the action is added, so this has to come after
    // addAction(). The button keeps its click for a new page and gets an arrow for the menu that
    // deletes one.
    if (auto* b = qobject_cast<QToolButton*>(Herramientas->widgetForAction(AcNuevaPagina))) b->setPopupMode(QToolButton::MenuButtonPopup);
    auto* paginas = new QMenu(this);
    paginas->addAction(AcEliminarPagina);
    if (auto* b = qobject_cast<QToolButton*>(Herramientas->widgetForAction(AcNuevaPagina))) b->setMenu(paginas);
    Herramientas->addSeparator();
    Herramientas->addAction(AcVistaPrevia);
    // The frequent edits show their icons only, so that the bar fits a small screen.
    for (QAction* a : {AcDeshacer, AcRehacer, AcCopiar, AcPegar, AcEliminar})
        if (auto* b = qobject_cast<QToolButton*>(Herramientas->widgetForAction(a))) b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto* zoom = new QComboBox(Herramientas);
    zoom->setObjectName(QStringLiteral("CmbZoomDiseno"));
    zoom->addItems({QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    zoom->setCurrentIndex(1);
    Herramientas->addWidget(zoom);

    ArbolReporte = new QTreeWidget(this);
    ArbolReporte->setObjectName(QStringLiteral("ArbolReporte"));
    ArbolReporte->setHeaderLabel(QStringLiteral("Reporte"));
    ListaCampos = new FieldList(this);
    ListaCampos->setObjectName(QStringLiteral("ListaCampos"));
    ListaCampos->setHeaderLabel(QStringLiteral("Datos"));
    ListaCampos->setDragEnabled(true);
    ListaCampos->setDragDropMode(QAbstractItemView::DragOnly);
    auto* izquierda = new QSplitter(Qt::Vertical, this);
    izquierda->addWidget(ArbolReporte);
    izquierda->addWidget(ListaCampos);

    // Created without a parent, but handed to the scroll area two lines below, which takes
    // ownership of its widget. It keeps a reference to this window and works on the same document.
    Lienzo = new DesignCanvas(*this);
    AreaLienzo = new QScrollArea(this);
    AreaLienzo->setObjectName(QStringLiteral("AreaLienzo"));
    AreaLienzo->setWidget(Lienzo);
    AreaLienzo->setBackgroundRole(QPalette::Dark);

    Propiedades = new QTableWidget(0, 2, this);
    Propiedades->setObjectName(QStringLiteral("Propiedades"));
    Propiedades->setHorizontalHeaderLabels({QStringLiteral("Propiedad"), QStringLiteral("Valor")});
    Propiedades->horizontalHeader()->setStretchLastSection(true);
    Propiedades->verticalHeader()->hide();

    auto* centro = new QSplitter(Qt::Horizontal, this);
    centro->addWidget(izquierda);
    centro->addWidget(AreaLienzo);
    centro->addWidget(Propiedades);
    centro->setStretchFactor(1, 1);
    centro->setSizes({240, 760, 300});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Herramientas);
    layout->addWidget(centro, 1);

    // The factor follows the order of the combo box entries: index 0 gives 1.0, index 1 gives 1.5
    // and index 2 gives 2.0. A new entry must keep to the steps of 50% or the formula no longer
    // fits.
    connect(zoom, &QComboBox::currentIndexChanged, this, [this](int i) { Lienzo->setZoom(1.0 + 0.5 * i); });
    // activated is emitted for choices of the user and not for changes by code. refresh() empties
    // and refills this box, which with currentIndexChanged would call back into setCurrentPage()
    // and so into refresh() again.
    connect(CmbPagina, &QComboBox::activated, this, [this](int i) { setCurrentPage(i); });
    connect(document_.get(), &TemplateDocument::changed, this, [this] { refresh(); });
    connect(document_->undoStack(), &QUndoStack::canUndoChanged, AcDeshacer, &QAction::setEnabled);
    connect(document_->undoStack(), &QUndoStack::canRedoChanged, AcRehacer, &QAction::setEnabled);
    // The undo stack signals changes of state only, so the state at the start has to be set by
    // hand.
    AcDeshacer->setEnabled(false);
    AcRehacer->setEnabled(false);
    // filling_ tells the table being filled by fillProperties() from a value being typed. Without
    // it, showing a value would count as an edit and add steps to the undo stack. Column 0 holds
    // the names and is ignored.
    connect(Propiedades, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_ && item->column() == 1) ui::guard(this, [&] { propertyEdited(item->row()); });
    });
    connect(ArbolReporte, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Both positions are read before select() is called, because select() rebuilds the tree
        // and destroys the clicked item. The root carries -1 and -1, so clicking it selects
        // nothing and the panel shows the page.
        const int band = item->data(0, Qt::UserRole).toInt();
        const int object = item->data(0, Qt::UserRole + 1).toInt();
        if (object >= 0) select({{band, object}}, band);
        else select({}, band);
    });
    // The field list is filled once, here, while refresh() runs again after each change; a
    // variable added to the template later does not appear until the designer is opened anew.
    fillFields();
    refresh();
}

// Defined in this file because Property is complete only here, and destroying the list of
// properties needs the complete type.
ReportDesignerWindow::~ReportDesignerWindow() = default;

// Needs page_ to be in range, which refresh() and setCurrentPage() see to. The reference lasts
// until the list of pages changes, so take it again after adding or erasing a page.
ReportPage& ReportDesignerWindow::page() { return document_->tpl().pages[std::size_t(page_)]; }

// The page's bands as one flat list, built anew at each call. band_ and ObjectRef::band are
// positions in this list, so adding, deleting or moving a band can make an old position mean
// another band.
std::vector<BandEntry> ReportDesignerWindow::bands() { return pageBands(page()); }

// Turns a position into a pointer on the current page, or null when the band or the object is not
// there. The pointer is for immediate use: an insertion in the same band may move its objects.
ReportObject* ReportDesignerWindow::object(const ObjectRef& ref)
{
    const auto list = bands();
    if (ref.band < 0 || ref.band >= int(list.size())) return nullptr;
    auto& objects = list[ref.band].band->objects;
    return ref.object >= 0 && ref.object < int(objects.size()) ? &objects[ref.object] : nullptr;
}

// Any index may be passed; it is clamped to the pages there are. The selection has to go, as the
// same positions on another page would name other objects.
void ReportDesignerWindow::setCurrentPage(int index)
{
    page_ = std::clamp(index, 0, int(document_->tpl().pages.size()) - 1);
    selection_.clear();
    band_ = -1;
    refresh();
}

// A band given by the caller wins; otherwise the band of the first object is taken, and -1 when
// there is none. So select({{2, 0}}, -1) makes band 2 current, and select({}, -1) leaves the page
// itself as what the panel shows.
void ReportDesignerWindow::select(std::vector<ObjectRef> objects, int band)
{
    selection_ = std::move(objects);
    band_ = band >= 0 ? band : (selection_.empty() ? -1 : selection_.front().band);
    pushSelectionToViews();
}

// Brings the window in line with the document after an edit, an undo or a page change. page_ is
// clamped first, because bands() and object() both read the current page.
void ReportDesignerWindow::refresh()
{
    page_ = std::clamp(page_, 0, int(document_->tpl().pages.size()) - 1);
    // Undo may take away what was selected.
    const int count = int(bands().size());
    if (band_ >= count) band_ = -1;
    // Positions that still exist are kept even if another object has moved into them; those past
    // the end go. Code that dereferences object() without a test, as copySelection() and
    // fillProperties() do, counts on this.
    std::erase_if(selection_, [this](const ObjectRef& r) { return object(r) == nullptr; });
    filling_ = true;
    CmbPagina->clear();
    for (const ReportPage& p : document_->tpl().pages) CmbPagina->addItem(p.name.isEmpty() ? QStringLiteral("Página") : p.name);
    CmbPagina->setCurrentIndex(page_);
    filling_ = false;
    Lienzo->relayout();
    pushSelectionToViews();
}

// The part of a refresh that a mere change of selection needs; select() comes here directly and
// leaves the page list and the canvas layout alone.
void ReportDesignerWindow::pushSelectionToViews()
{
    fillTree();
    fillProperties();
    Lienzo->update();
}

// Rebuilds the tree from the flat band list. Each item carries its band position in UserRole and
// its object position in the role after it, with -1 for "none", which the click handler reads
// back. Selecting items by code emits no click, so this does not lead back into select().
void ReportDesignerWindow::fillTree()
{
    ArbolReporte->clear();
    auto* raiz = new QTreeWidgetItem(ArbolReporte, {page().name.isEmpty() ? QStringLiteral("Página") : page().name});
    raiz->setData(0, Qt::UserRole, -1);
    raiz->setData(0, Qt::UserRole + 1, -1);
    const auto list = bands();
    for (int b = 0; b < int(list.size()); ++b) {
        const Band& band = *list[b].band;
        auto* item = new QTreeWidgetItem(raiz, {bandKindName(band.kind) + (band.name.isEmpty() ? QString() : QStringLiteral(": ") + band.name)});
        item->setData(0, Qt::UserRole, b);
        item->setData(0, Qt::UserRole + 1, -1);
        if (b == band_ && selection_.empty()) item->setSelected(true);
        for (int o = 0; o < int(band.objects.size()); ++o) {
            const ReportObject& object = band.objects[o];
            // An object without a name is listed by the first 30 characters of its text.
            auto* hijo = new QTreeWidgetItem(item, {objectKindName(object.kind) + QStringLiteral(": ") +
                                                    (object.name.isEmpty() ? object.text.left(30) : object.name)});
            hijo->setData(0, Qt::UserRole, b);
            hijo->setData(0, Qt::UserRole + 1, o);
            if (std::find(selection_.begin(), selection_.end(), ObjectRef{b, o}) != selection_.end()) hijo->setSelected(true);
        }
    }
    ArbolReporte->expandAll();
}

// Offers the datasets' fields and the variables as ready expressions kept in UserRole, from which
// dragging and the expression editor take them. Headings cannot be dragged and carry no
// expression.
void ReportDesignerWindow::fillFields()
{
    ListaCampos->clear();
    for (const QString& name : report_.datasetNames()) {
        auto* item = new QTreeWidgetItem(ListaCampos, {name});
        item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);
        ReportDataset* dataset = report_.dataset(name);
        QStringList fields;
        try {
            // Field names are asked of an open dataset, so a closed one is opened here and stays
            // open. A failure is not reported: the list then shows the declared fields instead of
            // stopping the designer.
            if (!dataset->isOpen()) dataset->open();
            fields = dataset->fieldNames();
        } catch (const std::exception&) {
            // A statement that needs the screen's parameters: the fields its screen declares.
        }
        // Also covers a dataset that opened but reported no fields.
        if (fields.isEmpty()) fields = dataset->declaredFields();
        for (const QString& field : fields) {
            auto* hijo = new QTreeWidgetItem(item, {field});
            // A field Nombre of a dataset Clientes becomes [Clientes."Nombre"], the form a text
            // object holds. The brackets come off again where a bare expression is wanted.
            hijo->setData(0, Qt::UserRole, QStringLiteral("[%1.\"%2\"]").arg(name, field));
        }
    }
    auto* variables = new QTreeWidgetItem(ListaCampos, {QStringLiteral("Variables")});
    variables->setFlags(variables->flags() & ~Qt::ItemIsDragEnabled);
    // The report's variables come first, then those of the template that are not among them. Names
    // differing in case count as one, so a variable known to both is listed once.
    QStringList names = report_.variableNames();
    for (const auto& v : document_->tpl().variables)
        if (!names.contains(v.first, Qt::CaseInsensitive)) names.append(v.first);
    for (const QString& name : names) {
        auto* hijo = new QTreeWidgetItem(variables, {name});
        hijo->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(name));
    }
    ListaCampos->expandAll();
}

// Adds four rows for the chart, four for each series and one for a new series: a chart with two
// series gets 4 + 8 + 1 = 13 rows. The stored closures copy the accessor o, so they stay valid
// after this call returns.
void ReportDesignerWindow::addChartProperties(const std::function<ReportObject&()>& o)
{
    // The order matches the ChartType values, as the position is cast to the enum and back. Unlike
    // the alignment names, these are matched with exact case: "Barras" is taken, "barras" refused.
    static const QStringList types{QStringLiteral("Barras"), QStringLiteral("Líneas"), QStringLiteral("Pastel")};
    properties_.push_back({QStringLiteral("Tipo de gráfica"), [=] { return types.value(int(o().chartType)); },
                           [=](const QString& v) {
                               const int index = int(types.indexOf(v.trimmed()));
                               if (index < 0) throw ReportError(QStringLiteral("Escribe Barras, Líneas o Pastel, por favor."));
                               o().chartType = ChartType(index);
                           }});
    properties_.push_back({QStringLiteral("Datos de la gráfica"), [=] { return o().dataset; }, [=](const QString& v) {
                               if (v.trimmed().isEmpty())
                                   throw ReportError(QStringLiteral("Una gráfica necesita su conjunto de datos."));
                               o().dataset = v.trimmed();
                           }});
    properties_.push_back({QStringLiteral("Leyenda"), [=] { return yesNo(o().legend); }, [=](const QString& v) { o().legend = readYesNo(v); }});
    properties_.push_back({QStringLiteral("Marcas"), [=] { return yesNo(o().marks); }, [=](const QString& v) { o().marks = readYesNo(v); }});
    const std::size_t count = o().series.size();
    for (std::size_t i = 0; i < count; ++i) {
        const QString serie = QStringLiteral("Serie %1: ").arg(i + 1);
        // Looks the series up by its position at each call. Taking a series out shifts the later
        // ones, so these rows are valid until the next fillProperties(), which builds them again
        // from the new count.
        const auto s = [=]() -> ChartSeries& { return o().series.at(i); };
        properties_.push_back({serie + QStringLiteral("título"), [=] { return s().title; }, [=](const QString& v) { s().title = v; }});
        properties_.push_back({serie + QStringLiteral("categoría"), [=] { return s().category; }, [=](const QString& v) { s().category = v; }, 1});
        // Emptying the value takes the series out.
        properties_.push_back({serie + QStringLiteral("valor"), [=] { return s().value; }, [=](const QString& v) {
                                   if (v.trimmed().isEmpty()) o().series.erase(o().series.begin() + std::ptrdiff_t(i));
                                   else s().value = v;
                               }, 2});
        properties_.push_back({serie + QStringLiteral("color"), [=] { return colorText(s().color); },
                               [=](const QString& v) { s().color = readColor(v, true); }});
    }
    // This row shows empty each time, as its getter returns no text. Typing a value adds a series:
    // with two present, the new one is titled "Serie 3", has no category or color yet, and gets
    // four rows of its own. Leaving the cell blank adds nothing.
    properties_.push_back({QStringLiteral("Serie nueva: valor"), [] { return QString(); }, [=](const QString& v) {
                               if (v.trimmed().isEmpty()) return;
                               o().series.push_back({QStringLiteral("Serie %1").arg(o().series.size() + 1), {}, v, {}});
                           }, 2});
}

// Describes what is selected as rows of name, getter and setter, then shows them. One selected
// object gives its own rows; with none or several, the current band is described, and without a
// band the page. Local helpers capture by reference, but the closures they store capture by value,
// since they outlive this call.
void ReportDesignerWindow::fillProperties()
{
    properties_.clear();
    const auto list = bands();
    const int pageIndex = page_;
    auto pageRef = [this, pageIndex]() -> ReportPage& { return document_->tpl().pages[std::size_t(pageIndex)]; };
    if (selection_.size() == 1) {
        const ObjectRef ref = selection_.front();
        // Dereferences without a test: refresh() has removed positions that no longer exist before
        // this runs, and rows of an older selection are replaced with each selection change.
        auto o = [this, ref]() -> ReportObject& { return *object(ref); };
        const ObjectKind kind = o().kind;
        // Shows up to ten significant digits without trailing zeros, so 12.50 reads 12.5.
        // readNumber() runs before the setter is called, so a refused text leaves the object
        // untouched.
        const auto number = [&](const QString& name, auto getter, auto setter) {
            properties_.push_back({name, [=] { return QString::number(getter(), 'g', 10); },
                                   [=](const QString& v) { setter(readNumber(v)); }});
        };
        const auto flag = [&](const QString& name, bool ReportObject::*field) {
            properties_.push_back({name, [=] { return yesNo(o().*field); }, [=](const QString& v) { o().*field = readYesNo(v); }});
        };
        // check is passed on to the row: 1 for text with expressions in brackets, 2 for an
        // expression without them, 0 for plain text.
        const auto text = [&](const QString& name, QString ReportObject::*field, int check = 0) {
            properties_.push_back({name, [=] { return o().*field; }, [=](const QString& v) { o().*field = v; }, check});
        };
        properties_.push_back({QStringLiteral("Tipo"), [=] { return objectKindName(kind); }, {}});
        text(QStringLiteral("Nombre"), &ReportObject::name);
        // moveLeft() and moveTop() shift the whole rectangle. setLeft() would keep the right edge
        // where it is and so change the width shown two rows below.
        number(QStringLiteral("Izquierda"), [=] { return o().geometry.left(); }, [=](double v) { o().geometry.moveLeft(v); });
        number(QStringLiteral("Arriba"), [=] { return o().geometry.top(); }, [=](double v) { o().geometry.moveTop(v); });
        number(QStringLiteral("Ancho"), [=] { return o().geometry.width(); }, [=](double v) { o().geometry.setWidth(v); });
        number(QStringLiteral("Alto"), [=] { return o().geometry.height(); }, [=](double v) { o().geometry.setHeight(v); });
        // A picture's source is read as a text is ("[CBB]", a file name, or both), as the engine
        // reads it.
        text(kind == ObjectKind::Picture ? QStringLiteral("Expresión") : QStringLiteral("Texto"), &ReportObject::text, 1);
        text(QStringLiteral("Visible si"), &ReportObject::visibleIf, 2);
        text(QStringLiteral("Formato"), &ReportObject::format);
        text(QStringLiteral("Fuente"), &ReportObject::fontFamily);
        number(QStringLiteral("Tamaño"), [=] { return o().fontSize; }, [=](double v) {
            if (v < 1) throw ReportError(QStringLiteral("El tamaño de la letra debe ser de al menos 1 punto."));
            o().fontSize = v;
        });
        flag(QStringLiteral("Negrita"), &ReportObject::bold);
        flag(QStringLiteral("Cursiva"), &ReportObject::italic);
        flag(QStringLiteral("Subrayado"), &ReportObject::underline);
        properties_.push_back({QStringLiteral("Color"), [=] { return colorText(o().color); },
                               [=](const QString& v) { o().color = readColor(v, false); }});
        properties_.push_back({QStringLiteral("Relleno"), [=] { return colorText(o().fill); },
                               [=](const QString& v) { o().fill = readColor(v, true); }});
        properties_.push_back({QStringLiteral("Alineación"), [=] { return nameOf(hAlignNames(), o().hAlign); },
                               [=](const QString& v) { o().hAlign = valueOf(hAlignNames(), v); }});
        properties_.push_back({QStringLiteral("Alineación vertical"), [=] { return nameOf(vAlignNames(), o().vAlign); },
                               [=](const QString& v) { o().vAlign = valueOf(vAlignNames(), v); }});
        flag(QStringLiteral("Ajustar texto"), &ReportObject::wordWrap);
        flag(QStringLiteral("Estirar"), &ReportObject::stretch);
        flag(QStringLiteral("Ancho automático"), &ReportObject::autoWidth);
        flag(QStringLiteral("Ocultar ceros"), &ReportObject::hideZeros);
        flag(QStringLiteral("Etiquetas HTML"), &ReportObject::html);
        // The frame is a set of bits, one per side, shown in fixed order: typing "bl" is kept as
        // left and bottom and shown again as "lb". An empty cell means no frame.
        properties_.push_back({QStringLiteral("Marco (ltrb)"), [=] {
                                   QString t;
                                   if (o().frame & FrameLeft) t += u'l';
                                   if (o().frame & FrameTop) t += u't';
                                   if (o().frame & FrameRight) t += u'r';
                                   if (o().frame & FrameBottom) t += u'b';
                                   return t;
                               },
                               [=](const QString& v) {
                                   // Collected in a local first, so that an unknown letter throws
                                   // before the object's frame is touched. Blanks are skipped, and
                                   // a repeated letter sets the same bit again.
                                   int sides = 0;
                                   for (QChar c : v.toLower()) {
                                       if (c == u'l') sides |= FrameLeft;
                                       else if (c == u't') sides |= FrameTop;
                                       else if (c == u'r') sides |= FrameRight;
                                       else if (c == u'b') sides |= FrameBottom;
                                       else if (!c.isSpace()) throw ReportError(QStringLiteral("Escribe los lados del marco con l, t, r y b."));
                                   }
                                   o().frame = sides;
                               }});
        number(QStringLiteral("Grosor del marco"), [=] { return o().frameWidth; }, [=](double v) { o().frameWidth = v; });
        properties_.push_back({QStringLiteral("Color del marco"), [=] { return colorText(o().frameColor); },
                               [=](const QString& v) { o().frameColor = readColor(v, false); }});
        text(QStringLiteral("Archivo"), &ReportObject::file);
        flag(QStringLiteral("Mantener proporción"), &ReportObject::keepAspect);
        text(QStringLiteral("Tipo de código"), &ReportObject::barcodeType);
        flag(QStringLiteral("Mostrar texto"), &ReportObject::showText);
        if (kind == ObjectKind::Chart) addChartProperties(o);
    } else if (band_ >= 0 && band_ < int(list.size())) {
        const int bandIndex = band_;
        // Goes through bands() at each call, since the band's address can change between filling
        // the panel and editing a value.
        auto b = [this, bandIndex]() -> Band& { return *bands()[std::size_t(bandIndex)].band; };
        const BandEntry entry = list[bandIndex];
        // Only data bands get the rows for dataset, master and detail fields, and columns.
        const bool data = entry.band->kind == BandKind::MasterData || entry.band->kind == BandKind::DetailData;
        properties_.push_back({QStringLiteral("Tipo"), [k = entry.band->kind] { return bandKindName(k); }, {}});
        properties_.push_back({QStringLiteral("Nombre"), [=] { return b().name; }, [=](const QString& v) { b().name = v; }});
        properties_.push_back({QStringLiteral("Alto"), [=] { return QString::number(b().height, 'g', 10); },
                               [=](const QString& v) { b().height = readNumber(v); }});
        properties_.push_back({QStringLiteral("Estirar"), [=] { return yesNo(b().stretch); }, [=](const QString& v) { b().stretch = readYesNo(v); }});
        properties_.push_back({QStringLiteral("Visible si"), [=] { return b().visibleIf; }, [=](const QString& v) { b().visibleIf = v; }, 2});
        if (data) {
            properties_.push_back({QStringLiteral("Conjunto de datos"), [=] { return b().dataset; }, [=](const QString& v) {
                                       if (v.trimmed().isEmpty())
                                           throw ReportError(QStringLiteral("Una banda de datos necesita su conjunto de datos."));
                                       b().dataset = v.trimmed();
                                   }});
            properties_.push_back({QStringLiteral("Campo maestro"), [=] { return b().masterField; }, [=](const QString& v) { b().masterField = v; }});
            properties_.push_back({QStringLiteral("Campo de detalle"), [=] { return b().detailField; }, [=](const QString& v) { b().detailField = v; }});
            properties_.push_back({QStringLiteral("Columnas"), [=] { return QString::number(b().columns); }, [=](const QString& v) {
                                       // Cut to a whole number and held at 1 or more: 2.7 gives 2
                                       // and 0 gives 1, so a band has at least one column.
                                       b().columns = std::max(1, int(readNumber(v)));
                                   }});
            properties_.push_back({QStringLiteral("Ancho de columna"), [=] { return QString::number(b().columnWidth, 'g', 10); },
                                   [=](const QString& v) { b().columnWidth = readNumber(v); }});
            properties_.push_back({QStringLiteral("Separación de columnas"), [=] { return QString::number(b().columnGap, 'g', 10); },
                                   [=](const QString& v) { b().columnGap = readNumber(v); }});
        }
        // A group's header and footer both belong to the same Group, held by the data band that
        // owns them. Condition and page break are edited there, so changing them from the footer
        // changes them for the header too.
        if (entry.group >= 0) {
            const int group = entry.group;
            // The owner's address is turned into a position now, and the closure below finds the
            // owner again by that position when it runs.
            const int ownerIndex = int(std::find_if(list.begin(), list.end(), [&](const BandEntry& e) { return e.band == entry.owner; }) - list.begin());
            auto g = [this, ownerIndex, group]() -> Group& { return bands()[std::size_t(ownerIndex)].band->groups[std::size_t(group)]; };
            properties_.push_back({QStringLiteral("Condición"), [=] { return g().condition; }, [=](const QString& v) { g().condition = v; }, 2});
            properties_.push_back({QStringLiteral("Nueva página"), [=] { return yesNo(g().newPage); }, [=](const QString& v) { g().newPage = readYesNo(v); }});
        }
    } else {
        const auto number = [&](const QString& name, double ReportPage::*field) {
            properties_.push_back({name, [=] { return QString::number(pageRef().*field, 'g', 10); },
                                   [=](const QString& v) { pageRef().*field = readNumber(v); }});
        };
        properties_.push_back({QStringLiteral("Nombre"), [=] { return pageRef().name; }, [=](const QString& v) { pageRef().name = v; }});
        number(QStringLiteral("Ancho"), &ReportPage::width);
        number(QStringLiteral("Alto"), &ReportPage::height);
        properties_.push_back({QStringLiteral("Orientación"), [=] {
                                   return pageRef().orientation == Orientation::Landscape ? QStringLiteral("Horizontal") : QStringLiteral("Vertical");
                               },
                               [=](const QString& v) {
                                   // The numbers are cast straight to Orientation, so they have to
                                   // follow the values of that enum.
                                   pageRef().orientation = Orientation(valueOf({{QStringLiteral("Vertical"), 0}, {QStringLiteral("Horizontal"), 1}}, v));
                               }});
        number(QStringLiteral("Margen izquierdo"), &ReportPage::marginLeft);
        number(QStringLiteral("Margen superior"), &ReportPage::marginTop);
        number(QStringLiteral("Margen derecho"), &ReportPage::marginRight);
        number(QStringLiteral("Margen inferior"), &ReportPage::marginBottom);
        properties_.push_back({QStringLiteral("Columnas"), [=] { return QString::number(pageRef().columns); },
                               [=](const QString& v) { pageRef().columns = std::max(1, int(readNumber(v))); }});
        number(QStringLiteral("Ancho de columna"), &ReportPage::columnWidth);
        number(QStringLiteral("Separación de columnas"), &ReportPage::columnGap);
        properties_.push_back({QStringLiteral("Rollo"), [=] { return yesNo(pageRef().roll); }, [=](const QString& v) { pageRef().roll = readYesNo(v); }});
        // The title belongs to the whole template, not to this page; it is shown here because the
        // page is what remains when nothing is selected.
        properties_.push_back({QStringLiteral("Título del reporte"), [this] { return document_->tpl().title; },
                               [this](const QString& v) { document_->tpl().title = v; }});
    }
    // While this is set, the itemChanged handler ignores the texts written below.
    filling_ = true;
    // The same rows keep their items: an edit refreshes the panel from inside the item's signal.
    bool same = Propiedades->rowCount() == int(properties_.size());
    for (int row = 0; same && row < int(properties_.size()); ++row)
        same = Propiedades->item(row, 0) && Propiedades->item(row, 0)->text() == properties_[row].name;
    // Rows are built anew when their number or names differ, for example on going from an object
    // to a band. Between two objects with the same row names just the values change, and the items
    // stay.
    if (!same) {
        Propiedades->setRowCount(int(properties_.size()));
        for (int row = 0; row < int(properties_.size()); ++row) {
            auto* nombre = new QTableWidgetItem(properties_[row].name);
            nombre->setFlags(Qt::ItemIsEnabled);
            Propiedades->setItem(row, 0, nombre);
            auto* valor = new QTableWidgetItem;
            // A row without a setter, such as "Tipo", can be read but not opened for editing.
            valor->setFlags(properties_[row].set ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::ItemIsEnabled);
            Propiedades->setItem(row, 1, valor);
        }
        Propiedades->resizeColumnToContents(0);
    }
    // Values are read back from the template, so what was typed appears in its normal form: "si"
    // becomes "Sí" and "12.50" becomes "12.5".
    for (int row = 0; row < int(properties_.size()); ++row) Propiedades->item(row, 1)->setText(properties_[row].get());
    filling_ = false;
}

// Applies one typed value: it checks the expression, runs the setter inside a document edit, and
// on any error shows the stored value again before passing the error on to the guard in the
// calling handler.
void ReportDesignerWindow::propertyEdited(int row)
{
    if (row < 0 || row >= int(properties_.size()) || !properties_[row].set) return;
    // A copy, because the edit refreshes the panel and fillProperties() clears the list of
    // properties while this setter may still be running.
    const Property property = properties_[row];
    const QString value = Propiedades->item(row, 1)->text();
    // The check comes before the edit, so text that does not parse never gets as far as the
    // template.
    const QString error = property.check ? ExpressionEditor::check(value, property.check == 2) : QString();
    try {
        if (!error.isEmpty()) throw ReportError(error);
        document_->edit(property.name, [&](ReportTemplate&) { property.set(value); });
    } catch (...) {
        // The value shown goes back to what the template holds.
        fillProperties();
        throw;
    }
}

// Types a value into the row of that name, as a user would; the table's signal then carries it to
// propertyEdited(). True means that the row was found, not that the value was accepted, since a
// refused value is handled by the guard on the way.
bool ReportDesignerWindow::setProperty(const QString& name, const QString& value)
{
    for (int row = 0; row < Propiedades->rowCount(); ++row)
        if (Propiedades->item(row, 0)->text() == name) {
            Propiedades->item(row, 1)->setText(value);
            return true;
        }
    return false;
}

// Adds an object with usable starting values to the selected band, or to the first one if none is
// selected, and selects it. On a page without bands a report title is added first, as an object
// cannot exist outside a band; that is an edit of its own.
void ReportDesignerWindow::insertObject(ObjectKind kind)
{
    if (bands().empty()) addBand(BandKind::ReportTitle);
    const int band = band_ >= 0 ? band_ : 0;
    ReportObject object;
    object.kind = kind;
    // Blanks and the accented letters ó and í are taken out of the kind's name to form the prefix
    // of the object's name.
    object.name = uniqueName(document_->tpl(), objectKindName(kind).remove(u' ').remove(u'ó').remove(u'í'));
    const bool square = kind == ObjectKind::QRCode || kind == ObjectKind::Picture;
    // Sizes are in millimeters: 20 x 20 for QR codes and pictures, 40 x 0 for a line, which makes
    // it horizontal, and 30 x 5 for the rest. A chart replaces this with 90 x 55 below.
    object.geometry = QRectF(0, 0, square ? 20 : kind == ObjectKind::Line ? 40 : 30, square ? 20 : kind == ObjectKind::Line ? 0 : 5);
    if (kind == ObjectKind::Text) object.text = QStringLiteral("Texto");
    if (kind == ObjectKind::Barcode || kind == ObjectKind::QRCode) object.text = QStringLiteral("0000");
    if (kind == ObjectKind::Frame) object.frame = FrameAll;
    if (kind == ObjectKind::Chart) {
        object.geometry = QRectF(0, 0, 90, 55);
        object.text = QStringLiteral("Gráfica");
        // Takes the first dataset of the report, with a fixed name as the fallback, because a
        // chart's dataset may not be left empty in the property panel.
        object.dataset = report_.datasetNames().value(0, QStringLiteral("frxDBDataset1"));
        // The series starts with the constant 0 as its value, which parses, so the chart has a
        // series whose rows can be edited at once.
        object.series.push_back({QStringLiteral("Serie 1"), {}, QStringLiteral("0"), {}});
    }
    // Set inside the edit, where the position is known, and used after it, so that the new object
    // is selected once the views have been refreshed.
    int index = 0;
    document_->edit(QStringLiteral("Insertar ") + objectKindName(kind), [&](ReportTemplate&) {
        auto& objects = bands()[std::size_t(band)].band->objects;
        objects.push_back(object);
        index = int(objects.size()) - 1;
    });
    select({{band, index}}, band);
}

// Turns a dropped text, such as an expression from the field list, into a text object of 30 x 5 mm
// at the given point of the band. The band position is used without a check, so the caller must
// pass one that exists on the current page.
void ReportDesignerWindow::dropText(int band, const QPointF& mm, const QString& text)
{
    ReportObject object;
    object.kind = ObjectKind::Text;
    object.name = uniqueName(document_->tpl(), QStringLiteral("Memo"));
    object.geometry = QRectF(mm, QSizeF(30, 5));
    object.text = text;
    int index = 0;
    document_->edit(QStringLiteral("Soltar campo"), [&](ReportTemplate&) {
        auto& objects = bands()[std::size_t(band)].band->objects;
        objects.push_back(object);
        index = int(objects.size()) - 1;
    });
    select({{band, index}}, band);
}

// Adds a band where its kind belongs: a single slot of the page, the page's data bands, the
// details or groups of a data band, or the end of a chain of child bands. What the new band
// depends on is checked before the edit, and the new band is selected afterwards.
void ReportDesignerWindow::addBand(BandKind kind)
{
    const auto list = bands();
    Band* current = band_ >= 0 && band_ < int(list.size()) ? list[band_].band : nullptr;
    Band* dataOwner = nullptr;
    // The data band is the selected band itself or, failing that, its owner. With a group header
    // selected, a new detail band or group thus goes to the data band to which that header
    // belongs.
    if (current && (current->kind == BandKind::MasterData || current->kind == BandKind::DetailData)) dataOwner = current;
    else if (band_ >= 0 && band_ < int(list.size()) && list[band_].owner &&
             (list[band_].owner->kind == BandKind::MasterData || list[band_].owner->kind == BandKind::DetailData))
        dataOwner = list[band_].owner;
    const bool needsData = kind == BandKind::DetailData || kind == BandKind::GroupHeader || kind == BandKind::GroupFooter;
    if (needsData && !dataOwner)
        throw ReportError(QStringLiteral("Selecciona primero la banda de datos a la que pertenece la nueva banda."));
    if (kind == BandKind::Child && !current) throw ReportError(QStringLiteral("Selecciona primero la banda a la que seguirá la banda hija."));
    // New data bands start with the first dataset of the report, since their dataset may not be
    // emptied in the panel either.
    const QString firstDataset = report_.datasetNames().value(0, QStringLiteral("frxDBDataset1"));
    // Builds a band 5 mm high with a free name. It is called inside the edit, just before the band
    // is put in its place.
    auto fresh = [&](BandKind k) {
        auto b = std::make_unique<Band>();
        b->kind = k;
        b->name = uniqueName(document_->tpl(), bandKindName(k).remove(u' ').remove(u'í').remove(u'á'));
        b->height = 5;
        if (k == BandKind::MasterData || k == BandKind::DetailData) b->dataset = firstDataset;
        return b;
    };
    Band* added = nullptr;
    document_->edit(QStringLiteral("Agregar ") + bandKindName(kind), [&](ReportTemplate&) {
        ReportPage& p = page();
        // These kinds exist once per page. A taken slot throws instead of being replaced, which
        // would lose the band there with all its objects.
        const auto single = [&](std::unique_ptr<Band>& slot) {
            if (slot) throw ReportError(QStringLiteral("La página ya tiene su banda \"%1\".").arg(bandKindName(kind)));
            slot = fresh(kind);
            added = slot.get();
        };
        switch (kind) {
        case BandKind::ReportTitle: single(p.reportTitle); break;
        case BandKind::PageHeader: single(p.pageHeader); break;
        case BandKind::ReportSummary: single(p.reportSummary); break;
        case BandKind::PageFooter: single(p.pageFooter); break;
        case BandKind::MasterData:
            p.data.push_back(std::move(*fresh(kind)));
            added = &p.data.back();
            break;
        case BandKind::DetailData:
            dataOwner->details.push_back(std::move(*fresh(kind)));
            added = &dataOwner->details.back();
            break;
        case BandKind::GroupHeader:
        case BandKind::GroupFooter: {
            // Both kinds create a new group with a header; asking for a footer adds the footer to
            // that same group. A footer is therefore not attached to an existing group, even when
            // that group's header is selected.
            Group& group = dataOwner->groups.emplace_back();
            // A first condition that parses, without brackets as the field is a bare expression.
            // For the dataset Clientes it reads Clientes."Id" and is meant to be edited.
            group.condition = QStringLiteral("%1.\"Id\"").arg(dataOwner->dataset);
            group.header = fresh(BandKind::GroupHeader);
            if (kind == BandKind::GroupFooter) group.footer = fresh(BandKind::GroupFooter);
            added = kind == BandKind::GroupFooter ? group.footer.get() : group.header.get();
            break;
        }
        case BandKind::Child: {
            // The new child goes to the end of the chain: with A followed by B, adding a child to
            // A gives A, B, C. Assigning to A directly would destroy B.
            Band* last = current;
            while (last->child) last = last->child.get();
            last->child = fresh(kind);
            added = last->child.get();
            break;
        }
        }
    });
    // Where the new band lands in the flat list depends on the bands around it, so it is looked up
    // by address once the edit is done.
    const auto now = bands();
    for (int i = 0; i < int(now.size()); ++i)
        if (now[i].band == added) select({}, i);
}

// The flat list does not say which container holds a band, so each possible place is compared by
// address: page slots, data bands, then those under the owner. What the deleted band owns, such as
// details and groups, goes with it, apart from the rest of a child chain.
void ReportDesignerWindow::deleteBand()
{
    const auto list = bands();
    if (band_ < 0 || band_ >= int(list.size())) return;
    const BandEntry entry = list[band_];
    document_->edit(QStringLiteral("Eliminar banda"), [&](ReportTemplate&) {
        ReportPage& p = page();
        for (std::unique_ptr<Band>* slot : {&p.reportTitle, &p.pageHeader, &p.reportSummary, &p.pageFooter})
            if (slot->get() == entry.band) slot->reset();
        const auto eraseFrom = [&](std::vector<Band>& v) {
            std::erase_if(v, [&](const Band& b) { return &b == entry.band; });
        };
        eraseFrom(p.data);
        if (entry.owner) {
            eraseFrom(entry.owner->details);
            if (entry.owner->footer.get() == entry.band) entry.owner->footer.reset();
            // Walks the child chain from the owner to the link that holds this band.
            for (Band* b = entry.owner; b; b = b->child.get())
                if (b->child.get() == entry.band) {
                    // The rest of the chain moves up one link: deleting B from A, B, C leaves A,
                    // C.
                    b->child = std::move(b->child->child);
                    break;
                }
            // A group can do without its footer but not without its header: deleting the footer
            // leaves the group, deleting the header removes the group along with its footer.
            for (std::size_t g = 0; g < entry.owner->groups.size(); ++g) {
                Group& group = entry.owner->groups[g];
                if (group.footer.get() == entry.band) group.footer.reset();
                else if (group.header.get() == entry.band)
                    entry.owner->groups.erase(entry.owner->groups.begin() + std::ptrdiff_t(g));
            }
        }
    });
    select({}, -1);
}

// Moves a data band one place among its siblings, -1 for up and 1 for down. Other kinds have no
// siblings to trade places with, so the call does nothing for them, nor at either end: from index
// 0, a step of -1 gives the target -1 and returns.
void ReportDesignerWindow::moveBand(int step)
{
    const auto list = bands();
    if (band_ < 0 || band_ >= int(list.size())) return;
    const BandEntry entry = list[band_];
    std::vector<Band>* siblings = entry.band->kind == BandKind::MasterData ? &page().data
                                  : entry.band->kind == BandKind::DetailData && entry.owner ? &entry.owner->details
                                                                                           : nullptr;
    if (!siblings) return;
    const auto at = std::find_if(siblings->begin(), siblings->end(), [&](const Band& b) { return &b == entry.band; });
    const std::ptrdiff_t index = at - siblings->begin();
    const std::ptrdiff_t target = index + step;
    if (target < 0 || target >= std::ptrdiff_t(siblings->size())) return;
    // The whole bands trade places, so details, groups and objects travel with them.
    document_->edit(QStringLiteral("Mover banda"), [&](ReportTemplate&) { std::swap((*siblings)[std::size_t(index)], (*siblings)[std::size_t(target)]); });
    // After the swap the moved band sits at the target's address. Its place in the flat list may
    // have changed by more than one, as the details and groups of its sibling lie in between,
    // hence the search.
    const Band* moved = &(*siblings)[std::size_t(target)];
    const auto now = bands();
    for (int i = 0; i < int(now.size()); ++i)
        if (now[i].band == moved) select({}, i);
}

// Replaces the clipboard with copies in the order of selection. With nothing selected the
// clipboard ends up empty.
void ReportDesignerWindow::copySelection()
{
    clipboard().clear();
    for (const ObjectRef& ref : selection_) clipboard().push_back(*object(ref));
}

// Puts all copies into the selected band, or the first one, whatever bands they came from, as a
// single edit, and then selects them.
void ReportDesignerWindow::paste()
{
    if (clipboard().empty() || bands().empty()) return;
    const int band = band_ >= 0 ? band_ : 0;
    std::vector<ObjectRef> pasted;
    document_->edit(QStringLiteral("Pegar"), [&](ReportTemplate& t) {
        auto& objects = bands()[std::size_t(band)].band->objects;
        // Taken by value, so the clipboard keeps its names and positions and can be pasted again.
        // Each copy is added before the next name is sought, which keeps the names of one paste
        // apart.
        for (ReportObject object : clipboard()) {
            object.name = uniqueName(t, objectKindName(object.kind).remove(u' ').remove(u'ó').remove(u'í'));
            // Two grid steps right and down, so that the copy does not hide the original.
            object.geometry.translate(DesignCanvas::GridMm * 2, DesignCanvas::GridMm * 2);
            objects.push_back(object);
            pasted.push_back({band, int(objects.size()) - 1});
        }
    });
    select(pasted, band);
}

void ReportDesignerWindow::deleteSelection()
{
    if (selection_.empty()) return;
    std::vector<ObjectRef> doomed = selection_;
    // Sorted from the last position to the first, because erasing an object shifts those behind
    // it. With objects 1 and 3 of a band selected, 3 goes first and 1 is still where it was; the
    // other way round, 3 would have become 2.
    std::sort(doomed.begin(), doomed.end(), [](const ObjectRef& a, const ObjectRef& b) {
        return a.band != b.band ? a.band > b.band : a.object > b.object;
    });
    document_->edit(QStringLiteral("Eliminar"), [&](ReportTemplate&) {
        const auto list = bands();
        for (const ObjectRef& ref : doomed)
            list[std::size_t(ref.band)].band->objects.erase(list[std::size_t(ref.band)].band->objects.begin() + ref.object);
    });
    select({}, band_);
}

// The object selected first is the model for the others, so at least two are needed. The codes are
// the positions of the menu entries built in the constructor.
void ReportDesignerWindow::align(int how)
{
    if (selection_.size() < 2) return;
    // With left 10 and width 30, the model's right edge is 40; aligning right edges moves an
    // object 20 wide to left 20, and its width stays.
    const QRectF first = object(selection_.front())->geometry;
    document_->edit(QStringLiteral("Alinear"), [&](ReportTemplate&) {
        for (const ObjectRef& ref : selection_) {
            QRectF& g = object(ref)->geometry;
            switch (how) {
            case 0: g.moveLeft(first.left()); break;
            case 1: g.moveRight(first.right()); break;
            case 2: g.moveTop(first.top()); break;
            case 3: g.moveBottom(first.bottom()); break;
            case 4: g.setWidth(first.width()); break;
            case 5: g.setHeight(first.height()); break;
            }
        }
    });
}

// Opens the expression editor on the text of a single selected object; lines and frames are passed
// over. The editor's button stays disabled while the text does not parse, so the result is not
// checked again here.
void ReportDesignerWindow::editExpression()
{
    if (selection_.size() != 1) return;
    ReportObject* o = object(selection_.front());
    if (!o || o->kind == ObjectKind::Line || o->kind == ObjectKind::Frame) return;
    QStringList fields;
    // The second level of the field list holds the expressions, fields and variables alike, and
    // they are offered in the same order.
    for (int i = 0; i < ListaCampos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = ListaCampos->topLevelItem(i);
        for (int c = 0; c < top->childCount(); ++c) fields.append(top->child(c)->data(0, Qt::UserRole).toString());
    }
    ExpressionEditor editor(o->text, false, fields, this);
    if (ui::showModal(&editor) != QDialog::Accepted) return;
    const QString text = editor.text();
    // The object is looked up again by its position inside the edit instead of using the pointer
    // from before the dialog.
    const ObjectRef ref = selection_.front();
    document_->edit(QStringLiteral("Expresión"), [&](ReportTemplate&) { object(ref)->text = text; });
}

// Checks, writes, reloads, and then marks the document as saved, in that order. A failure at any
// step throws before the mark, so the changes still count as unsaved.
void ReportDesignerWindow::save()
{
    // An expression that does not parse never reaches the file.
    for (ReportPage& p : document_->tpl().pages)
        for (const BandEntry& e : pageBands(p))
            for (const ReportObject& o : e.band->objects) {
                const QString error = ExpressionEditor::check(o.text, false);
                if (!error.isEmpty() && o.kind != ObjectKind::Line && o.kind != ObjectKind::Frame)
                    throw ReportError(QStringLiteral("El objeto %1 tiene un error: %2").arg(o.name, error));
            }
    // The file the report was loaded from comes first; the path given to the window is used when
    // the report has no file name.
    const QString target = report_.fileName().isEmpty() ? path_ : report_.fileName();
    // The design is parsed again into a separate report and written from there, so the caller's
    // report stays as it was if parsing or writing fails. It takes the new design by loading the
    // finished file.
    Report written;
    written.setTemplate(parseTemplate(document_->content()));
    written.saveToFile(target);
    report_.loadFromFile(target);
    document_->markSaved();
    // Stays set for the rest of the window's life, even if later changes are discarded;
    // designReport() returns it.
    saved_ = true;
}

// Prepares the design as it stands, unsaved changes included, in a temporary report that borrows
// the datasets and variables of the real one. Neither the file nor the report's own template is
// touched.
void ReportDesignerWindow::showPreview()
{
    // Declared before the dialog, so it is destroyed after it: the preview widget is given a
    // pointer to this report's prepared pages.
    Report preview;
    preview.setTemplate(parseTemplate(document_->content()));
    for (const QString& name : report_.datasetNames()) preview.setDataset(name, report_.dataset(name));
    for (const QString& name : report_.variableNames()) preview.setVariable(name, report_.variable(name));
    preview.prepare();
    QDialog ventana(this);
    ventana.setObjectName(QStringLiteral("FrmVistaPreviaDiseno"));
    ventana.setWindowTitle(QStringLiteral("Vista Previa"));
    ventana.resize(900, 700);
    auto* vista = new ReportPreview(&ventana);
    vista->showPages(&preview.prepared());
    auto* layout = new QVBoxLayout(&ventana);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vista);
    ui::showModal(&ventana);
}

// Escape and the window's close button both end up here, as QDialog turns closing into a
// rejection. Cancel keeps the window open, No drops the changes, and Yes closes only after a save
// that worked.
void ReportDesignerWindow::reject()
{
    if (document_->modified()) {
        const auto answer = ui::MessageDlg(QStringLiteral("El reporte tiene cambios sin guardar, ¿deseas guardarlos?"),
                                           ui::MessageKind::Confirmation, ui::Buttons::YesNoCancel, {}, this);
        if (answer == ui::DialogResult::Cancel) return;
        if (answer == ui::DialogResult::Yes) {
            // The guard keeps the error of a failed save from getting out, so this flag is what
            // tells success. If it stays false, the window remains open with the changes.
            bool ok = false;
            ui::guard(this, [&] {
                save();
                ok = true;
            });
            if (!ok) return;
        }
    }
    QDialog::reject();
}

// Edits one expression and checks it as it is typed. bare chooses the syntax: an expression alone,
// or text with expressions in brackets. The fields come with their brackets in both cases.
ExpressionEditor::ExpressionEditor(const QString& text, bool bare, const QStringList& fields, QWidget* parent)
    : QDialog(parent), bare_(bare)
{
    setObjectName(QStringLiteral("FrmEditorExpresion"));
    setWindowTitle(QStringLiteral("Editor de Expresión"));
    resize(560, 360);
    TxtExpresion = new QPlainTextEdit(text, this);
    TxtExpresion->setObjectName(QStringLiteral("TxtExpresion"));
    auto* campos = new QComboBox(this);
    campos->setObjectName(QStringLiteral("CmbCampos"));
    campos->addItem(QStringLiteral("Insertar campo..."));
    campos->addItems(fields);
    LblError = new QLabel(this);
    LblError->setObjectName(QStringLiteral("LblError"));
    LblError->setWordWrap(true);
    QPalette rojo = LblError->palette();
    rojo.setColor(QPalette::WindowText, QColor(0xb0, 0, 0));
    LblError->setPalette(rojo);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BtnAceptar = botones->button(QDialogButtonBox::Ok);
    BtnAceptar->setText(QStringLiteral("Aceptar"));
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campos);
    layout->addWidget(TxtExpresion, 1);
    layout->addWidget(LblError);
    layout->addWidget(botones);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(TxtExpresion, &QPlainTextEdit::textChanged, this, &ExpressionEditor::validate);
    connect(campos, &QComboBox::activated, this, [this, campos](int i) {
        // In bare mode the first and last characters, the brackets, are cut off:
        // [Clientes."Nombre"] is inserted as Clientes."Nombre". Entry 0 is the prompt and inserts
        // nothing.
        if (i > 0) TxtExpresion->insertPlainText(bare_ ? campos->itemText(i).mid(1).chopped(1) : campos->itemText(i));
        // Back to the prompt, so that the same field can be picked again. Setting the index by
        // code does not emit activated.
        campos->setCurrentIndex(0);
    });
    // Sets the label and the button for the starting text, as textChanged has not fired yet. It
    // needs both widgets, so it comes last.
    validate();
}

QString ExpressionEditor::text() const { return TxtExpresion->toPlainText(); }

// Gives the parser's message, or an empty string when the text parses, and is used by the property
// panel and save() as well. The parsed result is thrown away. Errors other than ReportError pass
// through to the caller.
QString ExpressionEditor::check(const QString& text, bool bare)
{
    try {
        if (bare) {
            // An empty bare expression is valid and means that there is none, as with a "Visible
            // si" left blank.
            if (!text.trimmed().isEmpty()) parseExpression(text);
        } else {
            parseTextExpression(text);
        }
    } catch (const ReportError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// Runs on each change of the text and keeps the accept button disabled while there is an error.
void ExpressionEditor::validate()
{
    const QString error = check(text(), bare_);
    LblError->setText(error);
    BtnAceptar->setEnabled(error.isEmpty());
}

// Loads the file, runs the designer until it is closed and tells whether a save took place. The
// caller's report is modified: it ends up with the design last saved, or with what was loaded if
// nothing was saved.
bool designReport(Report& report, const QString& path, QWidget* parent)
{
    // A file that cannot be read as a template opens empty; saving then replaces it.
    try {
        report.loadFromFile(path);
    } catch (const ReportError& error) {
        // The user is told before the empty designer appears, since otherwise a damaged file would
        // look like a new template.
        ui::MessageDlg(QString::fromUtf8(error.what()), ui::MessageKind::Warning, ui::Buttons::Ok, {}, parent);
        report.clear();
    }
    ReportDesignerWindow designer(report, path, parent);
    ui::showModal(&designer);
    return designer.saved();
}

} // namespace zant::report
