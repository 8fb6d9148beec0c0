/*
 * Builds the work-order window in code and moves one order at a time between the database and a
 * single set of controls that the tabs share. IndiceTabs holds the order ids in tab order, and
 * OrdenId names the one on screen. Creating, saving, closing a tab and clicking one lead to
 * SeleccionarOrden, which reads the order afresh, fills the controls and ends in aplicarEstado,
 * where rights and status enable the actions. Writes go through GuardadoOrdenDeTrabajo, and the
 * affected part is read again afterwards. The flag modificada_ keeps a window activation from
 * reloading over edits not yet saved.
 */
#include "customers/OrdenesDeTrabajo.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "customers/DatosOrdenDeTrabajo.h"
#include "customers/EntregaDeClientes.h"
#include "customers/EntregaDeOrdenes.h"
#include "customers/GuardadoOrdenDeTrabajo.h"
#include "platform/text/Utf8.h"
#include "platform/ui/SlidingPanel.h"

#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportError.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::customers;

namespace {

const char MsgBorrarConcepto[] = "Estas seguro de querer eliminar el concepto?";
// Thrown both before a new order is created and before an existing one gets a tab. The figure in
// the text is written by hand, so it has to change together with MaximoDeTabs.
const char MsgDemasiadasOrdenes[] =
    "Ya tienes 100 órdenes abiertas en esta ventana, por favor cierra alguna antes de abrir otra, gracias!";

// The two parts are joined with no separator between them, so RutaSistema has to end in one.
// Printing and designing both take the path from here, which keeps them on the same template.
QString plantillaDeLaOrden()
{
    return core::Sesion().RutaSistema + text::u8("Reportes/OrdenDeTrabajo.fr3");
}

} // namespace

// Creates the actions first, since the buttons are made from them, then the order's panel, and
// connects the signals once the controls exist. Field captions and the status list are read from
// the database here and not again, so a change to either shows in the next window opened.
TFrmOrdenesDeTrabajo::TFrmOrdenesDeTrabajo(QWidget* parent)
    : QWidget(parent)
    , conceptos_(new QStandardItemModel(this))
{
    setObjectName(text::u8("FrmOrdenesDeTrabajo"));
    setWindowTitle(text::u8("Órdenes de Trabajo"));
    resize(1100, 700);
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);

    AcNueva = ui::action(this, text::u8("AcNueva"), text::u8("&Nueva"));
    AcAbrir = ui::action(this, text::u8("AcAbrir"), text::u8("&Abrir"));
    AcGuardar = ui::action(this, text::u8("AcGuardar"), text::u8("&Guardar"));
    AcCerrar = ui::action(this, text::u8("AcCerrar"), text::u8("&Cerrar"));
    AcImprimir = ui::action(this, text::u8("AcImprimir"), text::u8("Imprimir"));
    AcModificarComprobante = ui::action(this, text::u8("AcModificarComprobante"), text::u8("Modificar Comprobante"));
    AcBuscarCliente = ui::action(this, text::u8("AcBuscarCliente"), text::u8("Buscar"));
    AcAgregarComentario = ui::action(this, text::u8("AcAgregarComentario"), text::u8("Agregar Comentario"));
    AcBorrarConcepto = ui::action(this, text::u8("AcBorrarConcepto"), text::u8("Borrar Concepto"));
    AcNueva->setIcon(ui::themeIcon(text::u8("document-new")));
    AcAbrir->setIcon(ui::themeIcon(text::u8("document-open")));
    AcGuardar->setIcon(ui::themeIcon(text::u8("document-save")));
    AcCerrar->setIcon(ui::themeIcon(text::u8("window-close")));
    AcImprimir->setIcon(ui::themeIcon(text::u8("document-print")));
    AcModificarComprobante->setIcon(ui::themeIcon(text::u8("document-edit")));
    AcBorrarConcepto->setIcon(ui::themeIcon(text::u8("list-remove")));

    auto* barra = new QHBoxLayout;
    for (QAction* a : {AcNueva, AcAbrir, AcGuardar, AcCerrar}) {
        // The button's name replaces the action's two-letter prefix: mid(2) turns "AcNueva" into
        // "Nueva", which gives "BtnNueva".
        QPushButton* b = ui::pushButton(this, text::u8("Btn") + a->objectName().mid(2), a);
        b->setMinimumWidth(110);
        barra->addWidget(b);
    }
    barra->addStretch();
    tabs = ui::named<QTabBar>(this, text::u8("tabs"));
    tabs->setExpanding(false);
    tabs->setUsesScrollButtons(true);

    PanelOrden = ui::named<QWidget>(this, text::u8("PanelOrden"));
    // The order's header and its user fields.
    auto* datos = new QWidget(PanelOrden);
    auto* forma = new QGridLayout(datos);
    LblFecha = ui::label(datos, {}, text::u8("LblFecha"));
    LblCliente = ui::label(datos, {}, text::u8("LblCliente"));
    QFont negrita = LblCliente->font();
    negrita.setBold(true);
    LblCliente->setFont(negrita);
    CmbStatus = ui::comboBox(datos, text::u8("CmbStatus"));
    CmbStatus->addItems(LeerStatus(cnn));
    Fecha = ui::named<QDateEdit>(datos, text::u8("Fecha"));
    Fecha->setCalendarPopup(true);
    Fecha->setDisplayFormat(text::u8("dd/MM/yyyy"));
    Hora = ui::named<QTimeEdit>(datos, text::u8("Hora"));
    // "p. m." as Mexico writes it (the locale's text, in lower case).
    Hora->setDisplayFormat(text::u8("hh:mm:ss ap"));
    LblCobrada = ui::label(datos, {}, text::u8("LblCobrada"));
    LblCobrada->setStyleSheet(text::u8("color: #b00000; font-weight: bold;"));
    LblCobrada->hide();
    // Counts grid rows: the last widget placed on a row carries the fila++, so a new row inserted
    // here has to follow that pattern or two rows overlap.
    int fila = 0;
    forma->addWidget(ui::label(datos, text::u8("Fecha:")), fila, 0);
    forma->addWidget(LblFecha, fila++, 1, 1, 2);
    forma->addWidget(ui::label(datos, text::u8("Cliente:")), fila, 0);
    forma->addWidget(LblCliente, fila, 1);
    forma->addWidget(ui::pushButton(datos, text::u8("BtnBuscarCliente"), AcBuscarCliente), fila++, 2);
    forma->addWidget(ui::label(datos, text::u8("Status:")), fila, 0);
    forma->addWidget(CmbStatus, fila++, 1, 1, 2);
    forma->addWidget(ui::label(datos, text::u8("Fecha Vencimiento:")), fila, 0);
    auto* vence = new QHBoxLayout;
    vence->addWidget(Fecha);
    vence->addWidget(Hora);
    forma->addLayout(vence, fila++, 1, 1, 2);
    const TCamposDeOrden campos = LeerCampos(cnn);
    // n counts from 1 for the object names while the lists count from 0: box "EditCampo1" is
    // EditCampos[0] and takes Campos.value(0). value() yields an empty caption when the list is
    // shorter. All DatosEditables boxes are created whatever the number shown, because
    // SeleccionarOrden indexes EditCampos up to that count.
    for (int n = 1; n <= DatosEditables; ++n) {
        QLabel* etiqueta = ui::label(datos, campos.Campos.value(n - 1), text::u8("LblCampo") + QString::number(n));
        QLineEdit* caja = ui::lineEdit(datos, text::u8("EditCampo") + QString::number(n));
        caja->setMaxLength(255);
        // Fields beyond the number shown stay hidden; their values are still loaded and saved.
        etiqueta->setVisible(n <= campos.CamposAMostrar);
        // With CamposAMostrar at 3, boxes 1 to 3 are visible and the ones from 4 on are hidden.
        caja->setVisible(n <= campos.CamposAMostrar);
        forma->addWidget(etiqueta, fila, 0);
        forma->addWidget(caja, fila++, 1, 1, 2);
        LblCampos << etiqueta;
        EditCampos << caja;
        // textEdited fires for typing but not for setText, so loading an order does not count as
        // an edit.
        connect(caja, &QLineEdit::textEdited, this, [this] { modificada_ = true; });
    }
    forma->addWidget(LblCobrada, fila++, 0, 1, 3);
    // fila now points past the last used row; stretching that empty row pushes the form to the
    // top.
    forma->setRowStretch(fila, 1);
    forma->setColumnStretch(1, 1);
    auto* desplazable = new QScrollArea(PanelOrden);
    desplazable->setWidget(datos);
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setMinimumWidth(380);

    // Comments.
    auto* comentarios = new QGroupBox(text::u8("Comentarios"), PanelOrden);
    comentarios->setObjectName(text::u8("PanelComentarios"));
    MemoComentarios = ui::named<QPlainTextEdit>(comentarios, text::u8("MemoComentarios"));
    MemoComentarios->setReadOnly(true);
    // The history's rules of 69 characters line up in a fixed-width font.
    MemoComentarios->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    MemoAgregarComentario = ui::named<QPlainTextEdit>(comentarios, text::u8("MemoAgregarComentario"));
    MemoAgregarComentario->setMaximumHeight(90);
    auto* columnaComentarios = new QVBoxLayout(comentarios);
    columnaComentarios->addWidget(MemoComentarios, 1);
    columnaComentarios->addWidget(MemoAgregarComentario);
    columnaComentarios->addWidget(ui::pushButton(comentarios, text::u8("BtnAgregarComentario"), AcAgregarComentario), 0,
                                  Qt::AlignRight);

    // Concepts.
    auto* conceptos = new QGroupBox(text::u8("Conceptos"), PanelOrden);
    conceptos->setObjectName(text::u8("PanelConceptos"));
    conceptos_->setHorizontalHeaderLabels({text::u8("Cantidad"), text::u8("Nombre"), text::u8("Precio"), text::u8("Subtotal"), text::u8("Codigo")});
    GridConceptos = ui::tableView(conceptos, text::u8("GridConceptos"));
    GridConceptos->setModel(conceptos_);
    GridConceptos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridConceptos->setSelectionMode(QAbstractItemView::SingleSelection);
    GridConceptos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridConceptos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GridConceptos->setColumnWidth(0, 80);
    GridConceptos->setColumnWidth(2, 100);
    GridConceptos->setColumnWidth(3, 100);
    GridConceptos->setColumnWidth(4, 80);
    GridConceptos->installEventFilter(this);
    // Both objects need the filter: key events reach the view itself, while mouse events go to its
    // viewport.
    GridConceptos->viewport()->installEventFilter(this);
    PanelBorrarConcepto = ui::named<QWidget>(conceptos, text::u8("PanelBorrarConcepto"));
    auto* columnaBorrar = new QVBoxLayout(PanelBorrarConcepto);
    columnaBorrar->setContentsMargins(0, 0, 0, 0);
    columnaBorrar->addWidget(ui::pushButton(PanelBorrarConcepto, text::u8("BtnBorrarConcepto"), AcBorrarConcepto));
    columnaBorrar->addStretch();
    PanelBorrarConcepto->hide();
    LblTotal = ui::label(conceptos, text::u8("Total: "), text::u8("LblTotal"));
    QFont grande = LblTotal->font();
    grande.setPointSize(grande.pointSize() + 3);
    grande.setBold(true);
    LblTotal->setFont(grande);
    auto* rejilla = new QHBoxLayout;
    rejilla->addWidget(GridConceptos, 1);
    rejilla->addWidget(PanelBorrarConcepto);
    auto* columnaConceptos = new QVBoxLayout(conceptos);
    columnaConceptos->addLayout(rejilla, 1);
    columnaConceptos->addWidget(LblTotal, 0, Qt::AlignRight);

    auto* derecha = new QSplitter(Qt::Vertical, PanelOrden);
    derecha->addWidget(comentarios);
    derecha->addWidget(conceptos);
    derecha->setStretchFactor(0, 1);
    derecha->setStretchFactor(1, 1);
    auto* division = new QSplitter(Qt::Horizontal, PanelOrden);
    division->addWidget(desplazable);
    division->addWidget(derecha);
    division->setStretchFactor(0, 2);
    division->setStretchFactor(1, 3);
    auto* columnaOrden = new QVBoxLayout(PanelOrden);
    columnaOrden->setContentsMargins(0, 0, 0, 0);
    columnaOrden->addWidget(division);
    // Stays hidden until SeleccionarOrden shows it; aplicarEstado treats a hidden panel as no
    // order.
    PanelOrden->hide();

    PanelHerramientas = new ui::SlidingPanel(text::u8("PanelHerramientas"), ui::SlidingPanel::Handle::Left, this);
    PanelHerramientas->addActionButton(AcImprimir);
    PanelHerramientas->addActionButton(AcModificarComprobante);
    PanelHerramientas->collapse();

    auto* cuerpo = new QHBoxLayout;
    auto* centro = new QVBoxLayout;
    centro->addWidget(tabs);
    // The order's area keeps its place while no order is shown.
    auto* area = new QWidget(this);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* columnaArea = new QVBoxLayout(area);
    columnaArea->setContentsMargins(0, 0, 0, 0);
    PanelOrden->setParent(area);
    columnaArea->addWidget(PanelOrden);
    centro->addWidget(area, 1);
    cuerpo->addLayout(centro, 1);
    cuerpo->addWidget(PanelHerramientas);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barra);
    columna->addLayout(cuerpo, 1);

    connect(AcNueva, &QAction::triggered, this, ui::guarded(this, &TFrmOrdenesDeTrabajo::AcNuevaExecute));
    connect(AcAbrir, &QAction::triggered, this, ui::guarded(this, &TFrmOrdenesDeTrabajo::AcAbrirExecute));
    connect(AcGuardar, &QAction::triggered, this, ui::guarded(this, &TFrmOrdenesDeTrabajo::AcGuardarExecute));
    connect(AcCerrar, &QAction::triggered, this, ui::guarded(this, &TFrmOrdenesDeTrabajo::AcCerrarExecute));
    connect(AcImprimir, &QAction::triggered, this, ui::guarded(this, &TFrmOrdenesDeTrabajo::AcImprimirExecute));
    connect(AcModificarComprobante, &QAction::triggered, this,
            ui::guarded(this, &TFrmOrdenesDeTrabajo::AcModificarComprobanteExecute));
    connect(AcBuscarCliente, &QAction::triggered, this, ui::guarded(this, &TFrmOrdenesDeTrabajo::AcBuscarClienteExecute));
    connect(AcAgregarComentario, &QAction::triggered, this,
            ui::guarded(this, &TFrmOrdenesDeTrabajo::AcAgregarComentarioExecute));
    connect(AcBorrarConcepto, &QAction::triggered, this, ui::guarded(this, &TFrmOrdenesDeTrabajo::AcBorrarConceptoExecute));
    // An index of -1 comes from a click on the bar outside the tabs and is ignored. Otherwise the
    // tab's position is also the order's position in IndiceTabs.
    connect(tabs, &QTabBar::tabBarClicked, this, ui::guarded(this, [this](int indice) {
                if (indice >= 0 && indice < IndiceTabs.size())
                    SeleccionarOrden(IndiceTabs[indice]);
            }));
    connect(CmbStatus, &QComboBox::activated, this, [this] { modificada_ = true; });
    // Unlike the combo's activated, which needs a user's choice, the date and time signals also
    // fire when code sets a new value. SeleccionarOrden therefore clears modificada_ after filling
    // the controls.
    connect(Fecha, &QDateEdit::userDateChanged, this, [this] { modificada_ = true; });
    connect(Hora, &QTimeEdit::userTimeChanged, this, [this] { modificada_ = true; });
    // The concept panel closes when another control of the order takes the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        // `ahora` is null when the focus leaves the application, and the panel then stays as it
        // is. The grid and the panel's own button are left out too, since otherwise moving to the
        // button would hide it before the click arrived.
        if (ahora && ahora != GridConceptos && PanelOrden->isAncestorOf(ahora) && !PanelBorrarConcepto->isAncestorOf(ahora))
            mostrarPanelDeConceptos(false);
    });

    core::PantallaMaximizada(this);
    core::AlActivarPantalla(this, [this] { activar(); });
    // Sets the starting state: with no order yet, the actions that need one are disabled and the
    // rest follow the user's rights.
    aplicarEstado();
    core::MdiChildCreado(this);
}

// Pairs with MdiChildCreado at the end of the constructor.
TFrmOrdenesDeTrabajo::~TFrmOrdenesDeTrabajo()
{
    core::MdiChildDestruido(this);
}

// "Borrar Concepto" shows beside the grid after a key or a click on it.
bool TFrmOrdenesDeTrabajo::eventFilter(QObject* objeto, QEvent* evento)
{
    // Reacts to the release, not the press, so the grid has already moved its current row. The
    // event still goes on to the base class and is not consumed.
    if ((objeto == GridConceptos && evento->type() == QEvent::KeyRelease)
        || (objeto == GridConceptos->viewport() && evento->type() == QEvent::MouseButtonRelease))
        mostrarPanelDeConceptos(true);
    return QWidget::eventFilter(objeto, evento);
}

// Reads the shown order again so that changes made elsewhere appear. With unsaved edits, or with
// no order, it only works out the enabled state again, which leaves the typed values alone.
void TFrmOrdenesDeTrabajo::activar()
{
    if (OrdenId > 0 && !modificada_)
        SeleccionarOrden(OrdenId);
    else
        aplicarEstado();
}

// The rights and the shown order's status decide what can be used.
void TFrmOrdenesDeTrabajo::aplicarEstado()
{
    // Depends on the panel's visibility as well as the id, so callers show or hide PanelOrden
    // before calling this. isVisible is also false while the window itself is not on screen;
    // activar repeats the calculation on activation.
    const bool hayOrden = OrdenId > 0 && PanelOrden->isVisible();
    const bool editable = hayOrden && !terminada_;
    AcNueva->setEnabled(core::Activado(core::ModNuevaOrdenDeTrabajo));
    AcAbrir->setEnabled(core::Activado(core::ModAbrirOrdenDeTrabajo));
    AcImprimir->setEnabled(hayOrden && core::Activado(core::ModImprimirOrdenDeTrabajo));
    // Needs the right alone, with no order open, because it edits the template and not an order.
    AcModificarComprobante->setEnabled(core::Activado(core::ModModificarComprobante));
    AcCerrar->setEnabled(!IndiceTabs.isEmpty());
    AcGuardar->setEnabled(editable && core::Activado(core::ModGuardarOrdenDeTrabajo));
    AcAgregarComentario->setEnabled(editable && core::Activado(core::ModComentarOrdenDeTrabajo));
    AcBorrarConcepto->setEnabled(editable && core::Activado(core::ModBorrarConceptoDeOrdenDeTrabajo));
    // The customer, the due date and the user fields ask only for an unfinished order; no separate
    // right governs them.
    AcBuscarCliente->setEnabled(editable);
    CmbStatus->setEnabled(editable && core::Activado(core::ModCambiarStatusDeOrdenDeTrabajo));
    Fecha->setEnabled(editable);
    Hora->setEnabled(editable);
    for (QLineEdit* caja : EditCampos)
        caja->setEnabled(editable);
    MemoAgregarComentario->setEnabled(editable);
}

// Loads order `Id` into the shared controls, replacing whatever they held. The order is read and
// the tab limit checked before anything changes, so a refusal leaves the window on its previous
// order.
void TFrmOrdenesDeTrabajo::SeleccionarOrden(int Id)
{
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    const std::optional<TOrdenDeTrabajo> orden = LeerOrden(cnn, Id);
    if (!orden)
        throw text::Refusal(text::u8("La orden de trabajo ") + QString::number(Id) + text::u8(" no existe, gracias!"));
    // The position in IndiceTabs doubles as the tab index. With {7, 12} open, asking for 12 gives
    // 1 and reuses that tab; asking for 20 gives -1, so 20 is appended and addTab returns 2. Both
    // lists must grow and shrink together, or a tab would open another order.
    int indice = static_cast<int>(IndiceTabs.indexOf(Id));
    if (indice < 0) {
        // The window keeps a bounded list of tabs; the 101st is refused, nothing changes.
        if (IndiceTabs.size() >= MaximoDeTabs)
            throw text::Refusal(text::u8(MsgDemasiadasOrdenes));
        IndiceTabs.append(Id);
        indice = tabs->addTab(text::u8("#") + QString::number(Id));
    }
    {
        // Keeps the bar silent while its current tab is changed from code; the loading is done
        // right below.
        const QSignalBlocker bloqueo(tabs);
        tabs->setCurrentIndex(indice);
    }
    OrdenId = Id;
    // In this Delphi-style pattern mm is the month and nn the minutes; a time of 14:07:09 reads
    // 02:07:09 PM.
    LblFecha->setText(text::FormatDateTime(text::u8("dd/mm/yyyy hh:nn:ss AM/PM"), orden->Fecha));
    // findText gives -1 for a status that is not in the list, and the box then shows no choice.
    CmbStatus->setCurrentIndex(CmbStatus->findText(orden->Status));
    Cliente = orden->Cliente;
    LblCliente->setText(orden->NombreCliente);
    for (int n = 0; n < DatosEditables; ++n)
        EditCampos[n]->setText(orden->Datos.value(n));
    Fecha->setDate(orden->FechaVencimiento.date());
    Hora->setTime(orden->FechaVencimiento.time());
    MostrarComentarios(Id);
    MostrarConceptos(Id);
    // Has to be set before aplicarEstado, which locks the fields of a finished order.
    terminada_ = orden->Terminada();
    LblCobrada->setText(TextoCobrada(orden->Nota));
    LblCobrada->setVisible(orden->Cobrada());
    // Must come before aplicarEstado, which reads the panel's visibility.
    PanelOrden->show();
    // Cleared only after the controls are filled: setDate and setTime emit the change signals and
    // would leave the flag true, and activar would then stop refreshing the order.
    modificada_ = false;
    aplicarEstado();
}

void TFrmOrdenesDeTrabajo::MostrarComentarios(int Id)
{
    MemoComentarios->setPlainText(HistorialDeComentarios(LeerComentarios(core::Conexion(core::CnnPrincipal), Id)));
    // Puts the cursor at the start so that the view opens on the first lines of the history.
    QTextCursor inicio = MemoComentarios->textCursor();
    inicio.movePosition(QTextCursor::Start);
    MemoComentarios->setTextCursor(inicio);
}

// Rebuilds the grid and idsDeConceptos_ side by side: row n of the grid is the concept whose id is
// at position n. AcBorrarConceptoExecute relies on that match, so sorting or filtering the grid
// would need another way to find the id.
void TFrmOrdenesDeTrabajo::MostrarConceptos(int Id)
{
    const QList<TConceptoDeOrden> lista = LeerConceptos(core::Conexion(core::CnnPrincipal), Id);
    // Removing the rows keeps the column headers; clear() on the model would drop them as well.
    conceptos_->removeRows(0, conceptos_->rowCount());
    idsDeConceptos_.clear();
    // The item is created with new and handed over to the model through appendRow, which owns and
    // deletes it.
    const auto celda = [](const QString& texto, bool numero) {
        auto* item = new QStandardItem(texto);
        item->setTextAlignment(numero ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        return item;
    };
    for (const TConceptoDeOrden& c : lista) {
        conceptos_->appendRow({celda(text::FloatToStr(c.Cantidad), true), celda(c.Nombre.left(255), false),
                               celda(text::FormatMoney(c.Precio), true), celda(text::FormatMoney(c.Subtotal), true),
                               celda(c.Codigo, false)});
        idsDeConceptos_.append(c.Id);
    }
    // The total comes from the list just read, so it agrees with the rows on screen.
    LblTotal->setText(text::u8("Total: ") + text::FormatMoney(TotalDeConceptos(lista)));
    if (lista.isEmpty())
        mostrarPanelDeConceptos(false);
}

void TFrmOrdenesDeTrabajo::mostrarPanelDeConceptos(bool mostrar)
{
    // A request to show is ignored while there are no concepts, since there would be nothing to
    // delete.
    PanelBorrarConcepto->setVisible(mostrar && !idsDeConceptos_.isEmpty());
}

// Changes only the screen; the customer is stored when the order is saved. Without the flag, the
// next activation of the window would read the order again and undo the choice.
void TFrmOrdenesDeTrabajo::ClienteElegido(int id, const QString& nombre)
{
    Cliente = id;
    LblCliente->setText(nombre);
    modificada_ = true;
}

void TFrmOrdenesDeTrabajo::AcNuevaExecute()
{
    // Checked before Nueva() and not left to SeleccionarOrden, which would refuse the tab only
    // once the order had been created. With 99 tabs the new order becomes the 100th; with 100 it
    // is refused here.
    if (IndiceTabs.size() >= MaximoDeTabs)
        throw text::Refusal(text::u8(MsgDemasiadasOrdenes));
    SeleccionarOrden(GuardadoOrdenDeTrabajo(core::Sesion().ConfUsuario).Nueva());
}

void TFrmOrdenesDeTrabajo::AcAbrirExecute()
{
    BuscarOrdenDeTrabajo(VentanaOrdenesTrabajo, this);
}

// Collects the controls into a TOrdenEditada, has it saved and reads the order back. A Refusal
// reloads the order and goes on to the guard; any other exception leaves the edits on screen,
// still marked as unsaved.
void TFrmOrdenesDeTrabajo::AcGuardarExecute()
{
    if (OrdenId <= 0)
        return;
    TOrdenEditada orden;
    orden.Id = OrdenId;
    orden.Status = CmbStatus->currentText();
    // Rebuilds the time from hour, minute and second to drop the milliseconds the control may
    // carry from the loaded value: 10:15:30.250 is saved as 10:15:30.
    orden.FechaVencimiento = QDateTime(Fecha->date(), QTime(Hora->time().hour(), Hora->time().minute(), Hora->time().second()));
    orden.Cliente = Cliente;
    // Goes through the hidden boxes too, so each value keeps its position in Datos.
    for (QLineEdit* caja : EditCampos)
        orden.Datos << caja->text();
    try {
        GuardadoOrdenDeTrabajo(core::Sesion().ConfUsuario).Guardar(orden);
    } catch (const text::Refusal&) {
        // Closed elsewhere: the window shows it as it now stands, locked.
        SeleccionarOrden(OrdenId);
        throw;
    }
    // Cleared before the reload, so if that read fails the stored edits do not count as pending.
    modificada_ = false;
    SeleccionarOrden(OrdenId);
}

// Takes the current tab out of both the bar and IndiceTabs, then shows the neighbour that the bar
// selects. Closing index 1 of {7, 12, 20} leaves {7, 20} with index 1 current, so order 20 is
// loaded; closing the last tab moves to the one before it.
void TFrmOrdenesDeTrabajo::AcCerrarExecute()
{
    const int indice = tabs->currentIndex();
    if (indice < 0 || indice >= IndiceTabs.size())
        return;
    IndiceTabs.removeAt(indice);
    {
        const QSignalBlocker bloqueo(tabs);
        tabs->removeTab(indice);
    }
    modificada_ = false;
    if (IndiceTabs.isEmpty()) {
        // No order remains to show.
        OrdenId = 0;
        // Hidden before aplicarEstado runs, so that the actions that need an order are disabled.
        PanelOrden->hide();
        aplicarEstado();
        return;
    }
    // The clamp keeps the index inside the list even if the bar reports -1 for no current tab.
    SeleccionarOrden(IndiceTabs[std::clamp(tabs->currentIndex(), 0, static_cast<int>(IndiceTabs.size()) - 1)]);
}

// Prepares the report's four datasets for the shown order and passes the report to `uso`. The
// report is given the addresses of local objects, so `uso` must finish with it before returning
// and must not keep it. Being a template defined here, it can be used only from this file.
template <typename Uso> void TFrmOrdenesDeTrabajo::conDatosDelReporte(Uso uso)
{
    const QString cnn = QString::fromLatin1(core::CnnPrincipal);
    // Bound to the three queries that filter by order. The designer can be opened with no order,
    // and the value is then 0.
    const QVariantMap orden{{text::u8("orden"), OrdenId}};
    // The LEFT JOIN keeps the order's row even when no customer matches. C.Id is renamed because
    // O.* already brings an Id.
    report::SqlDataset ordenes(
        cnn,
        text::u8("SELECT O.*, C.Id AS IdCliente, C.Nombre, C.Correo, C.Telefono, C.RazonSocial, C.RFC, C.Direccion, "
          "C.Colonia, C.Ciudad, C.Estado, C.CP, C.Credito, C.LimiteCredito, C.DiasCredito, C.Numeroext, C.Numeroint, "
          "C.Localidad, C.Referencia, C.TipoDePagoPlazos, C.Descuento, C.Categoria, C.Vendedor, C.Monedero, C.Precio, "
          "C.Correo2, C.CodigoContable, C.IdNomina, C.CodigoSegmentoNegocio FROM tbl_app_OrdenesDeTrabajo AS O "
          "LEFT JOIN tbl_app_clientes AS C ON C.Id = O.Cliente WHERE O.Id = :orden"),
        orden);
    // The column that links a concept to its order is called Saldo; the comments' table uses the
    // same name for the link.
    report::SqlDataset conceptos(cnn, text::u8("SELECT * FROM tbl_app_OrdenesDeTrabajo_Conceptos WHERE Saldo = :orden ORDER BY Id"),
                                 orden);
    // Newest comments first; those with the same Fecha are ordered by descending Id.
    report::SqlDataset comentarios(
        cnn,
        text::u8("SELECT C.*, U.Id AS IdUsuario, U.Nombre, U.Usuario AS UsuarioUsuarios, U.Activo, U.Fecha AS FechaUsuarios, "
          "U.FondoPantalla FROM Tbl_App_OrdenesDeTrabajo_Comentarios AS C LEFT JOIN tbl_app_usuarios AS U "
          "ON U.Id = C.Usuario WHERE C.Saldo = :orden ORDER BY C.Fecha DESC, C.Id DESC"),
        orden);
    report::SqlDataset campos(cnn, text::u8("SELECT * FROM Tbl_App_OrdenesDeTrabajo_Campos ORDER BY Id LIMIT 1"));
    report::Report reporte;
    // These are the names by which a template refers to its data, so renaming one here breaks the
    // templates that use it.
    reporte.setDataset(text::u8("FDOrdenes"), &ordenes);
    reporte.setDataset(text::u8("FDConceptos"), &conceptos);
    reporte.setDataset(text::u8("FDComentarios"), &comentarios);
    reporte.setDataset(text::u8("FDCampos"), &campos);
    uso(reporte);
}

void TFrmOrdenesDeTrabajo::AcImprimirExecute()
{
    if (OrdenId <= 0)
        return;
    conDatosDelReporte([](report::Report& reporte) {
        // A template that fails to load stops the printing with an error naming its path, before
        // any preview opens.
        if (!reporte.loadFromFile(plantillaDeLaOrden()))
            throw report::ReportError(text::u8("No se encontró el reporte %1, gracias.").arg(plantillaDeLaOrden()));
        core::MostrarEnPrevisualizacion(reporte);
    });
}

// Opens the designer on the same datasets that printing uses, so the fields offered there are
// those available on paper.
void TFrmOrdenesDeTrabajo::AcModificarComprobanteExecute()
{
    conDatosDelReporte([this](report::Report& reporte) { report::designReport(reporte, plantillaDeLaOrden(), this); });
}

// Does not return the customer: the choice comes back through ClienteElegido.
void TFrmOrdenesDeTrabajo::AcBuscarClienteExecute()
{
    BuscarCliente(VentanaOrdenesDeTrabajo, this);
}

void TFrmOrdenesDeTrabajo::AcAgregarComentarioExecute()
{
    if (OrdenId <= 0)
        return;
    // When the comment is not added, the typed text stays in its box. After success only the
    // history is read again, so unsaved edits in the other fields survive.
    if (!GuardadoOrdenDeTrabajo(core::Sesion().ConfUsuario).AgregarComentario(OrdenId, MemoAgregarComentario->toPlainText()))
        return;
    MemoAgregarComentario->clear();
    MostrarComentarios(OrdenId);
}

// Deletes the concept of the grid's current row, or the first one when no row is current. Success
// refreshes just the concepts and the total, leaving other unsaved edits in place; a Refusal
// reloads the whole order, since its status may have changed, and is passed on.
void TFrmOrdenesDeTrabajo::AcBorrarConceptoExecute()
{
    if (idsDeConceptos_.isEmpty())
        return;
    const int fila = GridConceptos->currentIndex().isValid() ? GridConceptos->currentIndex().row() : 0;
    if (ui::MessageDlg(text::u8(MsgBorrarConcepto), ui::MessageKind::Confirmation, ui::Buttons::YesNo) != ui::DialogResult::Yes)
        return;
    try {
        GuardadoOrdenDeTrabajo(core::Sesion().ConfUsuario)
            .BorrarConcepto(idsDeConceptos_.value(fila), core::Sesion().ConfDescontarOrden == QLatin1String("1"));
    } catch (const text::Refusal&) {
        SeleccionarOrden(OrdenId);
        throw;
    }
    MostrarConceptos(OrdenId);
}
