/*
 * Provides the preview frame that report screens and the modal preview window share: a toolbar,
 * page thumbnails and a page viewer over a report the frame only points to. A caller sets the
 * report, prepares it and calls ShowPreparedReport; the toolbar then prints, exports, mails,
 * searches and pages through the prepared result. Changing the page setup alters the loaded
 * template, prepares it again and shows the new pages. Export and mailing both write through
 * exportarConProgreso, which keeps a progress dialog current. The modal window is created on first
 * use, kept for later calls, and lets go of the report when it closes.
 */
#include "reports/ReportePers.h"

#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportThumbnails.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "reports/ConfReportes.h"
#include "reports/EnviarCorreo.h"
#include "reports/OpcionesExportacion.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

using zant::report::ExportFormat;

namespace {

// Zooms are fractions, so one click asks for 25 points more or less: from 1.0 to 1.25, or to 0.75.
constexpr double PasoZoom = 0.25;
// Rows 0 to 5 of CmbZoom index zoomsFijos, and rows 6 and 7 fit the page. The captions added in
// the constructor must keep this order, or a row would apply another row's zoom.
constexpr int ItemAnchoPagina = 6;
constexpr int ItemPaginaCompleta = 7;
const double zoomsFijos[] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0};

// A QPointer turns null by itself when its window is destroyed, so frmPrevisualizacion then makes
// a new window instead of returning a dangling pointer.
QPointer<TFrmPrevisualizacion> previsualizacion;

constexpr int AltoRenglonExportar = 24;
constexpr int SeparacionIconoTexto = 2;

// Each export item: its 24-pixel icon at the left edge, the text 2 pixels to its right.
class DibujoExportar : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style draws only the background and the selection: text and icon are cleared in this
        // copy because both are painted by hand below.
        QStyleOptionViewItem fondo = option;
        initStyleOption(&fondo, index);
        fondo.text.clear();
        fondo.icon = QIcon();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &fondo, painter, option.widget);
        // Centres the icon in the row's height: in a row 30 pixels high it starts (30 - 24) / 2 =
        // 3 pixels from the top.
        const QRect icono(option.rect.left(), option.rect.top() + (option.rect.height() - AltoRenglonExportar) / 2,
                          AltoRenglonExportar, AltoRenglonExportar);
        index.data(Qt::DecorationRole).value<QIcon>().paint(painter, icono);
        const QRect texto = option.rect.adjusted(AltoRenglonExportar + SeparacionIconoTexto, 0, 0, 0);
        painter->save();
        // The pen is chosen by hand because drawText knows nothing of the selection; save and
        // restore keep the colour from leaking into the next item.
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
        painter->drawText(texto, Qt::AlignVCenter | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int ancho = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        // Icon, gap, text and 4 spare pixels: a text 100 pixels wide needs 24 + 2 + 100 + 4 = 130.
        return QSize(AltoRenglonExportar + SeparacionIconoTexto + ancho + 4, AltoRenglonExportar);
    }
};

// An export item's text without its closing "...": the save dialog's title and filter name.
QString nombreDeFormato(const char* texto)
{
    return QString::fromUtf8(texto).remove(QLatin1String("..."));
}

QString filtroDe(ExportFormat formato, const char* texto)
{
    // Name and pattern are joined by a bar: with the extension "pdf", the first format gives
    // "Archivo PDF|*.pdf".
    return QStringLiteral("%1|*.%2").arg(nombreDeFormato(texto), zant::report::exportExtension(formato));
}

// "Configuración de Página": paper, orientation and margins of every page of the template.
class TFrmConfiguracionPagina : public QDialog
{
public:
    explicit TFrmConfiguracionPagina(const zant::report::ReportPage& pagina, QWidget* parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("FrmConfiguracionPagina"));
        setWindowTitle(QStringLiteral("Configuración de Página"));
        auto* form = new QFormLayout(this);
        Orientacion = new QComboBox(this);
        Orientacion->setObjectName(QStringLiteral("CmbOrientacion"));
        Orientacion->addItems({QStringLiteral("Vertical"), QStringLiteral("Horizontal")});
        // The comparison serves as the row number: Landscape gives 1, "Horizontal", and anything
        // else gives 0. aplicar reads the row the same way, so the two captions must keep their
        // order.
        Orientacion->setCurrentIndex(pagina.orientation == zant::report::Orientation::Landscape);
        form->addRow(QStringLiteral("Orientación:"), Orientacion);
        const auto medida = [&](const char* nombre, const QString& etiqueta, double valor) {
            auto* caja = zant::ui::named<QDoubleSpinBox>(this, QLatin1String(nombre));
            // Range and decimals go before the value. A new QDoubleSpinBox stops at 99.99, so a
            // width of 215.9 set first would be cut down to that.
            caja->setRange(0, 2000);
            caja->setDecimals(1);
            caja->setSuffix(QStringLiteral(" mm"));
            caja->setValue(valor);
            form->addRow(etiqueta, caja);
            return caja;
        };
        Ancho = medida("TxtAncho", QStringLiteral("Ancho:"), pagina.width);
        Alto = medida("TxtAlto", QStringLiteral("Alto:"), pagina.height);
        Izquierdo = medida("TxtIzquierdo", QStringLiteral("Margen izquierdo:"), pagina.marginLeft);
        Superior = medida("TxtSuperior", QStringLiteral("Margen superior:"), pagina.marginTop);
        Derecho = medida("TxtDerecho", QStringLiteral("Margen derecho:"), pagina.marginRight);
        Inferior = medida("TxtInferior", QStringLiteral("Margen inferior:"), pagina.marginBottom);
        auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
        botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
        connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(botones);
    }

    void aplicar(zant::report::ReportPage& pagina) const
    {
        pagina.orientation = Orientacion->currentIndex() == 1 ? zant::report::Orientation::Landscape
                                                               : zant::report::Orientation::Portrait;
        // A paper size of 0 means no change, so the page keeps its own; a margin of 0 is a real
        // value and is written below.
        if (Ancho->value() > 0) pagina.width = Ancho->value();
        if (Alto->value() > 0) pagina.height = Alto->value();
        pagina.marginLeft = Izquierdo->value();
        pagina.marginTop = Superior->value();
        pagina.marginRight = Derecho->value();
        pagina.marginBottom = Inferior->value();
    }

    QComboBox* Orientacion;
    QDoubleSpinBox *Ancho, *Alto, *Izquierdo, *Superior, *Derecho, *Inferior;
};

} // namespace

// The table is built at the first call and then shared by reference, so its texts and options stay
// valid for the rest of the program.
const std::vector<TFormatoExportacion>& formatosExportacion()
{
    using zant::report::ExportOptions;
    using zant::report::defaultExportOptions;
    static const std::vector<TFormatoExportacion> formatos = [] {
        // "Tabla Excel (OLE)..." keeps the pictures and does not fit the pages; "Fichero Excel
        // 97/2000/XP..." breaks the pages and keeps fills and empty rows: one writer, two settings.
        ExportOptions tablaExcel;
        tablaExcel.background = tablaExcel.emptyLines = tablaExcel.pageBreaks = false;
        ExportOptions html;
        html.background = false;
        // The first number of each row must equal its position, 0 to 20: the frame lists the icons
        // by position but asks for them by Item. Item also identifies the row, because
        // ExportFormat cannot: Xls appears twice with different options.
        return std::vector<TFormatoExportacion>{
            {0, "Archivo PDF...", "application-pdf", ExportFormat::Pdf, {}},
            {1, "Microsoft Excel 2007 XML...", "x-office-spreadsheet", ExportFormat::Xlsx, defaultExportOptions(ExportFormat::Xlsx)},
            {2, "Microsoft Word 2007 XML...", "x-office-document", ExportFormat::Docx, {}},
            {3, "Microsoft PowerPoint 2007 XML...", "x-office-presentation", ExportFormat::Pptx, {}},
            {4, "Archivo HTML5 Layered...", "text-html", ExportFormat::Html5Layered, {}},
            {5, "Imagen JPEG...", "image-x-generic", ExportFormat::Jpeg, {}},
            {6, "Archivo HTML...", "text-html", ExportFormat::Html, html},
            {7, "Tabla Excel (OLE)...", "x-office-spreadsheet", ExportFormat::Xls, tablaExcel},
            {8, "Tabla Excel (XML)...", "x-office-spreadsheet", ExportFormat::ExcelXml, {}},
            {9, "Archivo RTF...", "x-office-document", ExportFormat::Rtf, {}},
            {10, "Imagen BMP...", "image-x-generic", ExportFormat::Bmp, {}},
            {11, "Archivo de Texto...", "text-x-generic", ExportFormat::Text, {}},
            {12, "Imagen TIFF...", "image-x-generic", ExportFormat::Tiff, {}},
            {13, "Imagen Gif...", "image-x-generic", ExportFormat::Gif, {}},
            {14, "Archivo CSV...", "text-x-generic", ExportFormat::Csv, {}},
            {15, "Hoja de Cálculo OpenOffice...", "x-office-spreadsheet", ExportFormat::Ods, defaultExportOptions(ExportFormat::Ods)},
            {16, "Texto OpenOffice...", "x-office-document", ExportFormat::Odt, {}},
            {17, "dBase (DBF)...", "x-office-spreadsheet", ExportFormat::Dbf, {}},
            {18, "Fichero Excel 97/2000/XP...", "x-office-spreadsheet", ExportFormat::Xls, {}},
            {19, "Archivo HTML4 Layered...", "text-html", ExportFormat::Html4Layered, {}},
            {20, "Archivo SVG...", "image-x-generic", ExportFormat::Svg, {}},
        };
    }();
    return formatos;
}

QString textoZoom(double zoom)
{
    // A zoom of 1.25 reads "125%". The pattern keeps at most two decimals, which matters for the
    // uneven zooms that fitting a page can give.
    return zant::text::FormatFloat(QStringLiteral("0.##"), zoom * 100) + u'%';
}

TFraReportePers::TFraReportePers(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraReportePers"));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    panel->setFixedHeight(41);
    auto* barra = new QHBoxLayout(panel);
    barra->setContentsMargins(2, 2, 2, 2);
    const auto boton = [&](const char* nombre, const QString& pista, const char* icono) {
        auto* b = zant::ui::pushButton(panel, QLatin1String(nombre), {}, pista);
        b->setIcon(QIcon::fromTheme(QLatin1String(icono)));
        // Without an icon in the current theme the button shows its hint as text, so that it is
        // not left blank.
        if (b->icon().isNull()) b->setText(pista);
        // Clicking a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(b);
        return b;
    };
    Button1 = boton("Button1", QStringLiteral("Imprimir"), "document-print");
    Button6 = boton("Button6", QStringLiteral("Guardar Como..."), "document-save-as");
    QStringList iconos;
    for (const auto& formato : formatosExportacion()) iconos.append(QLatin1String(formato.Icono));
    ImgLst24 = zant::ui::IconTable(iconos);
    CmbExportar = new QComboBox(panel);
    CmbExportar->setObjectName(QStringLiteral("CmbExportar"));
    CmbExportar->setIconSize(QSize(AltoRenglonExportar, AltoRenglonExportar));
    CmbExportar->setItemDelegate(new DibujoExportar(CmbExportar));
    // The item number travels as the row's data, and Exportar receives that number instead of the
    // row index.
    for (const auto& formato : formatosExportacion())
        CmbExportar->addItem(ImgLst24.icon(formato.Item), QString::fromUtf8(formato.Texto), formato.Item);
    barra->addWidget(CmbExportar);
    Button7 = boton("Button7", QStringLiteral("Enviar por correo electrónico"), "mail-send");
    Button10 = boton("Button10", QStringLiteral("Buscar"), "edit-find");
    Button8 = boton("Button8", QStringLiteral("Disminuir"), "zoom-out");
    CmbZoom = new QComboBox(panel);
    CmbZoom->setObjectName(QStringLiteral("CmbZoom"));
    // Editable so that mostrarZoom can show a zoom that has no row of its own, such as 125%.
    CmbZoom->setEditable(true);
    CmbZoom->addItems({QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
                       QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%"),
                       QStringLiteral("Ancho Página"), QStringLiteral("Toda la Página")});
    // Row 3 is "100%". This sets only the shown text, since no signal is connected yet.
    CmbZoom->setCurrentIndex(3);
    barra->addWidget(CmbZoom);
    Button9 = boton("Button9", QStringLiteral("Aumentar"), "zoom-in");
    Button2 = boton("Button2", QStringLiteral("Primer Página"), "go-first");
    Button3 = boton("Button3", QStringLiteral("Página Anterior"), "go-previous");
    TxtPagina = new QLineEdit(panel);
    TxtPagina->setObjectName(QStringLiteral("TxtPagina"));
    QFont fuente = TxtPagina->font();
    fuente.setPixelSize(19);
    TxtPagina->setFont(fuente);
    TxtPagina->setFixedWidth(60);
    // Lets eventFilter see the box gain the focus, without a subclass of QLineEdit.
    TxtPagina->installEventFilter(this);
    barra->addWidget(TxtPagina);
    Button4 = boton("Button4", QStringLiteral("Siguiente Página"), "go-next");
    Button5 = boton("Button5", QStringLiteral("Última Página"), "go-last");
    Button11 = boton("Button11", QStringLiteral("Configuración de Página"), "document-page-setup");
    barra->addStretch(1);
    Button12 = new QPushButton(QStringLiteral("Cerrar"), panel);
    Button12->setObjectName(QStringLiteral("Button12"));
    // Shown only where MostrarCerrar gives it a dialog to close.
    Button12->setVisible(false);
    barra->addWidget(Button12);

    Reporte = new zant::report::ReportPreview(this);
    Reporte->setObjectName(QStringLiteral("Reporte"));
    // The thumbnails are built on the viewer, so the viewer has to exist first.
    Miniaturas = new zant::report::ReportThumbnails(Reporte, this);
    Miniaturas->setObjectName(QStringLiteral("Miniaturas"));
    auto* cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(0, 0, 0, 0);
    cuerpo->setSpacing(0);
    cuerpo->addWidget(Miniaturas);
    cuerpo->addWidget(Reporte, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addLayout(cuerpo, 1);

    using zant::ui::guarded;
    // Wraps a toolbar command so that its errors go to guarded and the focus returns to the pages
    // afterwards. A command that throws skips the focus step.
    const auto comando = [this](auto accion) {
        return guarded(this, [this, accion] {
            accion();
            enfocarReporte();
        });
    };
    connect(Button1, &QPushButton::clicked, this, comando([this] { Imprimir(); }));
    // Only opens the list; the export itself starts when a row is picked.
    connect(Button6, &QPushButton::clicked, this, [this] { CmbExportar->showPopup(); });
    // activated also fires when the user picks the row already selected, so the same format can be
    // exported twice in a row. currentIndexChanged would stay silent there.
    connect(CmbExportar, &QComboBox::activated, this,
            comando([this] { Exportar(CmbExportar->currentData().toInt()); }));
    connect(Button7, &QPushButton::clicked, this, comando([this] { EnviarPorCorreo(); }));
    connect(Button10, &QPushButton::clicked, this, comando([this] { Buscar(); }));
    connect(Button8, &QPushButton::clicked, this, comando([this] {
                Reporte->setZoom(Reporte->zoom() - PasoZoom);
                mostrarZoom();
            }));
    connect(Button9, &QPushButton::clicked, this, comando([this] {
                Reporte->setZoom(Reporte->zoom() + PasoZoom);
                mostrarZoom();
            }));
    connect(CmbZoom, &QComboBox::activated, this,
            comando([this] { CambiarZoom(CmbZoom->currentIndex()); }));
    connect(Button2, &QPushButton::clicked, this, comando([this] { Reporte->setCurrentPage(1); }));
    connect(Button3, &QPushButton::clicked, this,
            comando([this] { Reporte->setCurrentPage(Reporte->currentPage() - 1); }));
    connect(Button4, &QPushButton::clicked, this,
            comando([this] { Reporte->setCurrentPage(Reporte->currentPage() + 1); }));
    connect(Button5, &QPushButton::clicked, this,
            comando([this] { Reporte->setCurrentPage(Reporte->pageCount()); }));
    connect(TxtPagina, &QLineEdit::returnPressed, this,
            comando([this] { IrAPagina(TxtPagina->text()); }));
    connect(Button11, &QPushButton::clicked, this, comando([this] { ConfigurarPagina(); }));
    // The page box follows the viewer's signal, so the page buttons above need not update it
    // themselves.
    connect(Reporte, &zant::report::ReportPreview::pageChanged, this,
            [this](int page) { TxtPagina->setText(QString::number(page)); });
}

// Only the pointer is kept, so the report must outlive its use here or be replaced by null. The
// pages on screen do not change until ShowPreparedReport.
void TFraReportePers::setReport(zant::report::Report* report) { report_ = report; }

void TFraReportePers::ShowPreparedReport()
{
    // Without a report the viewer gets null instead of pages. The page box shows 1 when there are
    // pages and stays blank when there are none.
    Reporte->showPages(report_ ? &report_->prepared() : nullptr);
    TxtPagina->setText(Reporte->pageCount() ? QStringLiteral("1") : QString());
}

void TFraReportePers::enfocarReporte() { Reporte->setFocus(); }

void TFraReportePers::EnfocarPaginas() { enfocarReporte(); }

// Closing goes through reject, so the modal call returns as a cancelled one. Call it once per
// frame: each call adds another connection.
void TFraReportePers::MostrarCerrar(QDialog* ventana)
{
    Button12->setVisible(true);
    connect(Button12, &QPushButton::clicked, ventana, &QDialog::reject);
}

void TFraReportePers::DesplazarPaginas(int muescas)
{
    QScrollBar* barra = Reporte->verticalScrollBar();
    // Positive notches move towards the top: 2 notches lower the bar's value by twice
    // WheelStepPixels. QScrollBar keeps the result within its range, so overshooting stops at the
    // end.
    barra->setValue(barra->value() - muescas * zant::report::ReportPreview::WheelStepPixels);
}

bool TFraReportePers::eventFilter(QObject* watched, QEvent* event)
{
    // Selected after the click that gave the focus has placed its cursor.
    if (watched == TxtPagina && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, TxtPagina, &QLineEdit::selectAll);
    // The event is only observed; passing it on lets the box take the focus as usual.
    return QWidget::eventFilter(watched, event);
}

void TFraReportePers::mostrarZoom() { CmbZoom->setEditText(textoZoom(Reporte->zoom())); }

void TFraReportePers::Imprimir()
{
    if (!report_) return;
    // The dialog starts from the report's own printer and copies. The answer is used for this
    // print only and is not written back to the report; no answer means nothing is printed.
    const auto eleccion = zant::ui::printDialog({report_->printerName(), report_->copies()});
    if (!eleccion) return;
    zant::report::printReport(report_->prepared(),
                              {eleccion->printerName, eleccion->copies, NombreReporte});
}

void TFraReportePers::Exportar(int itemDeLista)
{
    if (!report_) return;
    const auto& formatos = formatosExportacion();
    const auto formato = std::find_if(formatos.begin(), formatos.end(),
                                      [&](const auto& f) { return f.Item == itemDeLista; });
    // A number that is not in the table does nothing.
    if (formato == formatos.end()) return;
    // The dialog starts from the options of the chosen row. What the user changes applies to this
    // export alone, because the shared table is constant.
    TFrmOpcionesExportacion opciones(nombreDeFormato(formato->Texto), formato->Formato, formato->Opciones,
                                     Reporte->currentPage(), report_->prepared().pageCount(), this);
    if (zant::ui::showModal(&opciones) != QDialog::Accepted) return;
    const zant::report::ExportOptions elegidas = opciones.Opciones();
    // Also completes the suggested file name: a report named "Ventas" with the extension "pdf"
    // gives "Ventas.pdf". Without a report name nothing is suggested.
    const QString extension = zant::report::exportExtension(formato->Formato);
    // The save dialog asks itself before an existing file is replaced.
    const auto destino = zant::ui::saveFileDialog(nombreDeFormato(formato->Texto),
                                                  filtroDe(formato->Formato, formato->Texto),
                                                  NombreReporte.isEmpty() ? QString() : NombreReporte + u'.' + extension,
                                                  extension);
    // Cancelling here also drops the options just chosen; no file has been written yet.
    if (!destino) return;
    exportarConProgreso(formato->Formato, *destino, elegidas);
}

void TFraReportePers::exportarConProgreso(ExportFormat formato, const QString& ruta,
                                          const zant::report::ExportOptions& opciones)
{
    // report_ must not be null here; both callers test it before they call.
    const int paginas = report_->prepared().pageCount();
    // The null button text leaves out the cancel button, so the user cannot stop the export
    // halfway. The maximum is at least 1 because a range of 0 to 0 would turn the bar into a busy
    // indicator.
    QProgressDialog progreso(QStringLiteral("Exportando el reporte, por favor espera..."), QString(),
                             0, std::max(1, paginas), this);
    progreso.setObjectName(QStringLiteral("FrmProgreso"));
    progreso.setWindowTitle(QStringLiteral("Exportando"));
    progreso.setWindowModality(Qt::ApplicationModal);
    // Zero shows the dialog at once, where Qt would otherwise wait to see whether the job takes
    // long.
    progreso.setMinimumDuration(0);
    progreso.setValue(0);
    zant::report::exportReport(report_->prepared(), formato, ruta, NombreReporte,
                               [&](int hechas, int total) {
                                   // The total reported by the export replaces the page count used
                                   // at the start, under the same minimum of 1.
                                   progreso.setMaximum(std::max(1, total));
                                   progreso.setLabelText(
                                       QStringLiteral("Exportando la página %1 de %2...").arg(hechas).arg(total));
                                   // On a modal progress dialog setValue also processes events,
                                   // which repaints it while the export holds this thread. The
                                   // maximum and the label are set first so that they appear in
                                   // the same repaint.
                                   progreso.setValue(hechas);
                               },
                               opciones);
}

void TFraReportePers::EnviarPorCorreo()
{
    if (!report_) return;
    // One moment serves both the file name and the message text, so the two agree.
    const QDateTime ahora = QDateTime::currentDateTime();
    // In these patterns mm is the month and nn the minutes. The seconds keep the names of
    // successive mailings of one report apart.
    const QString sello = zant::text::FormatDateTime(QStringLiteral("dd_mm_yyyy_hh_nn_ss"), ahora);
    const QString nombre = QStringLiteral("ZANT_") + NombreReporte + u'_' + sello + QStringLiteral(".pdf");
    // The parts are joined as plain text, so RutaServerArchivos has to end in a separator.
    const QString carpeta = confReportes().RutaServerArchivos + QStringLiteral("Tmp/");
    const QString ruta = carpeta + nombre;
    // Only ReportError is caught, because the file test below covers it. Other exceptions leave
    // this method and reach the guarded toolbar command.
    try {
        exportarConProgreso(ExportFormat::Pdf, ruta);
    } catch (const zant::report::ReportError&) {
        // reported below, with the folder named
    }
    // The dialog is offered only with its attachment in place.
    if (!QFileInfo(ruta).isFile() || QFileInfo(ruta).size() == 0) {
        // An empty file counts as a failure as well and is deleted, so it does not stay in the
        // folder.
        QFile::remove(ruta);
        zant::ui::MessageDlg(QStringLiteral("No fue posible crear el archivo PDF para enviarlo por "
                                            "correo en la carpeta %1, por favor verifica que exista "
                                            "y se pueda escribir en ella, gracias.")
                                 .arg(QDir::toNativeSeparators(carpeta)),
                             zant::ui::MessageKind::Error, zant::ui::Buttons::Ok, {}, this);
        return;
    }
    TFrmEnviarCorreo* correo = frmEnviarCorreo();
    correo->Preparar(
        NombreReporte, nombre, ruta,
        QStringLiteral("Adjunto a este mensaje, encontrará el ") + NombreReporte +
        QStringLiteral(" generado el día: ") + zant::text::FormatDateTime(QStringLiteral("dd/mmm/yyyy"), ahora) +
        QStringLiteral(" a las ") + zant::text::FormatDateTime(QStringLiteral("HH:NN"), ahora) +
        QStringLiteral(" Horas. Gracias!"));
    // Blocks until the dialog closes. The removal has to wait for that, since Preparar was given
    // the path of the file.
    zant::ui::showModal(correo);
    // The file only served this mailing.
    QFile::remove(ruta);
}

void TFraReportePers::Buscar()
{
    // The last text searched is offered again, so accepting it unchanged repeats the search.
    // Cancelling leaves textoBuscado_ as it was.
    QString texto = textoBuscado_;
    if (!zant::ui::InputQuery(QStringLiteral("Buscar"), QStringLiteral("Texto a buscar:"), texto)) return;
    textoBuscado_ = texto;
    if (!Reporte->findNext(texto))
        zant::ui::ShowMessage(QStringLiteral("No se encontró el texto \"%1\".").arg(texto));
}

// Takes a row of CmbZoom. A row outside the known ones leaves the zoom alone and only rewrites the
// shown text.
void TFraReportePers::CambiarZoom(int itemDeLista)
{
    if (itemDeLista >= 0 && itemDeLista < int(std::size(zoomsFijos)))
        Reporte->setZoom(zoomsFijos[itemDeLista]);
    else if (itemDeLista == ItemAnchoPagina)
        Reporte->fitPageWidth();
    else if (itemDeLista == ItemPaginaCompleta)
        Reporte->fitWholePage();
    // Needed after each choice: the box holds the caption of the picked row, such as "Ancho
    // Página", and this replaces it with the resulting percentage.
    mostrarZoom();
}

void TFraReportePers::IrAPagina(const QString& texto)
{
    const int pagina = zant::text::StrToInt(texto);
    // A number out of range goes to the nearest page: with 12 pages, 40 gives 12 and 0 gives 1.
    // The inner max covers a viewer without pages, since std::clamp requires an upper bound no
    // lower than the lower one.
    Reporte->setCurrentPage(std::clamp(pagina, 1, std::max(1, Reporte->pageCount())));
    // Replaces what was typed with the page really reached, even when the page did not change.
    TxtPagina->setText(QString::number(Reporte->currentPage()));
}

void TFraReportePers::ConfigurarPagina()
{
    // The dialog is filled from the first page, so a report without a loaded template has nothing
    // to offer.
    if (!report_ || report_->reportTemplate().isEmpty()) return;
    // A reference, so the changes go into the loaded template in memory and not to its file. On a
    // report screen the next run loads the file again and drops them.
    auto& paginas = report_->reportTemplate().pages;
    TFrmConfiguracionPagina dialogo(paginas.front(), this);
    if (zant::ui::showModal(&dialogo) != QDialog::Accepted) return;
    // The dialog showed the first page's values, and accepting gives them to all pages, even where
    // they differed before.
    for (auto& pagina : paginas) dialogo.aplicar(pagina);
    // Pages already prepared keep the old layout, so they have to be built again before they are
    // shown.
    report_->prepare();
    ShowPreparedReport();
}

TFrmPrevisualizacion::TFrmPrevisualizacion(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPrevisualizacion"));
    setWindowTitle(QStringLiteral("Previsualización"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    FraReportePers1 = new TFraReportePers(this);
    FraReportePers1->setObjectName(QStringLiteral("FraReportePers1"));
    // Reveals the frame's own "Cerrar" button and ties it to this dialog.
    FraReportePers1->MostrarCerrar(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FraReportePers1);
    Action1 = new QAction(QStringLiteral("Imprimir"), this);
    Action1->setObjectName(QStringLiteral("Action1"));
    Action1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Action1->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only while its action belongs to a widget. No menu or button carries this
    // one, so the window itself does.
    addAction(Action1);
    connect(Action1, &QAction::triggered, this,
            zant::ui::guarded(this, [this] { FraReportePers1->Imprimir(); }));
}

TFrmPrevisualizacion* frmPrevisualizacion()
{
    // Created without a parent at the first call, or again after the earlier window was destroyed.
    if (!previsualizacion) previsualizacion = new TFrmPrevisualizacion();
    return previsualizacion;
}

// Only changes which window is shared; the former one is not deleted here.
void setFrmPrevisualizacion(TFrmPrevisualizacion* window) { previsualizacion = window; }

void mostrarEnPrevisualizacion(zant::report::Report& report, const QString& impresora)
{
    // Set before the preview opens, because Imprimir offers the report's printer as the dialog's
    // starting value. An empty name keeps the printer the report already has.
    if (!impresora.isEmpty()) report.setPrinterName(impresora);
    frmPrevisualizacion()->MostrarModal(report);
}

// Blocks until the window closes, so the report only has to live as long as this call. Its pages
// are prepared before the window appears.
void TFrmPrevisualizacion::MostrarModal(zant::report::Report& report)
{
    FraReportePers1->setReport(&report);
    report.prepare();
    FraReportePers1->ShowPreparedReport();
    zant::ui::showModal(this);
    // The pointer is cleared first so that the next ShowPreparedReport hands null to the viewer
    // and empties the page box.
    FraReportePers1->setReport(nullptr);
    // The shown pages belong to the report, which may go now.
    FraReportePers1->ShowPreparedReport();
}
