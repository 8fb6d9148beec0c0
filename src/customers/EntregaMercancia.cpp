/*
 * Delivers goods still pending on sale notes. A click in LstNotas loads the note's pending lines
 * into GridPendientes; Agregar moves a quantity from there to GridEntregar, BorrarLinea gives it
 * back, and AcAceptarExecute stores what GridEntregar holds, shows the voucher and starts over.
 * Until then the quantities change only on screen. Both grids end in an empty row that is not a
 * line, so code that walks them must count with Renglones, and they keep their numbers in
 * Qt::UserRole beside the text shown.
 */
#include "customers/EntregaMercancia.h"

#include "core/Modulos.h"
#include "core/Sesion.h"
#include "customers/ComprobanteEntrega.h"
#include "customers/ConsultasDeEntregas.h"
#include "customers/EntregaDeClientes.h"
#include "customers/GuardadoEntrega.h"
#include "customers/HistorialEntregas.h"
#include "platform/text/Utf8.h"
#include "platform/ui/SlidingPanel.h"
#include "core/ZANT_Configuracion.h"
#include "platform/text/Delphi.h"
#include "platform/text/Rounding.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

using namespace zant;
using namespace zant::customers;

namespace {

// The columns shared by GridPendientes and GridEntregar. ColId is hidden and carries the Id that
// ties a line to deliver to its pending line.
enum Columna { ColIndicador = 0, ColCantidad = 1, ColProducto = 2, ColId = 3 };

QTableWidget* rejillaDeEntrega(QWidget* padre, const QString& nombre)
{
    auto* g = ui::listGrid(padre, nombre, {QString(), QStringLiteral("Cantidad"), QStringLiteral("Producto"), QString()});
    g->horizontalHeader()->setStretchLastSection(false);
    // Lowered so that the style's own minimum does not widen the narrow indicator column.
    g->horizontalHeader()->setMinimumSectionSize(10);
    g->setColumnWidth(ColIndicador, 10);
    g->setColumnWidth(ColCantidad, 70);
    g->setColumnWidth(ColProducto, 280);
    g->setColumnHidden(ColId, true);
    g->horizontalHeader()->setSectionResizeMode(ColProducto, QHeaderView::Stretch);
    return g;
}

// Takes the number kept in Qt::UserRole rather than the text, so nothing is parsed again. A cell
// without an item, as in the trailing empty row, counts as 0.
double cantidadDe(const QTableWidget* g, int fila)
{
    const QTableWidgetItem* item = g->item(fila, ColCantidad);
    return item ? item->data(Qt::UserRole).toDouble() : 0.0;
}

int idDe(const QTableWidget* g, int fila)
{
    const QTableWidgetItem* item = g->item(fila, ColId);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void ponerCantidad(QTableWidget* g, int fila, double cantidad, const QString& texto)
{
    // Text and number are replaced together in a new item; the grid owns it and deletes the one it
    // replaces.
    auto* item = new QTableWidgetItem(texto);
    item->setData(Qt::UserRole, cantidad);
    g->setItem(fila, ColCantidad, item);
}

} // namespace

TFrmEntregaMercancia::TFrmEntregaMercancia(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmEntregaMercancia"));
    setWindowTitle(text::u8("Entrega de Mercancía"));
    resize(1100, 700);

    AcBuscar = ui::action(this, QStringLiteral("AcBuscar"), QStringLiteral("Buscar"));
    AcSeleccionarCliente = ui::action(this, QStringLiteral("AcSeleccionarCliente"), QStringLiteral("Seleccionar Cliente"));
    AcReiniciar = ui::action(this, QStringLiteral("AcReiniciar"), QStringLiteral("Reiniciar"));
    AcAgregar = ui::action(this, QStringLiteral("AcAgregar"), QStringLiteral("Agregar"));
    AcBorrarLinea = ui::action(this, QStringLiteral("AcBorrarLinea"), QStringLiteral("Borrar Linea"));
    AcAceptar = ui::action(this, QStringLiteral("AcAceptar"), QStringLiteral("Aceptar"));
    AcCancelar = ui::action(this, QStringLiteral("AcCancelar"), QStringLiteral("Cancelar"));
    AcHistorial = ui::action(this, QStringLiteral("AcHistorial"), QStringLiteral("Historial"));
    AcModificarComprobante = ui::action(this, QStringLiteral("AcModificarComprobante"), QStringLiteral("Modificar Comprobante"));

    // The search bar.
    TxtNota = ui::lineEdit(this, QStringLiteral("TxtNota"), 140);
    // At most nine digits, so the largest entry, 999999999, still fits an int. Empty is accepted
    // and searches all notes.
    TxtNota->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), TxtNota));
    ResaltarAlEnfocar(TxtNota);
    LblCliente = ui::label(this, {}, QStringLiteral("LblCliente"));
    QFont negrita = LblCliente->font();
    negrita.setBold(true);
    LblCliente->setFont(negrita);
    auto* barra = new QHBoxLayout;
    barra->addWidget(ui::label(this, QStringLiteral("Nota: ")));
    barra->addWidget(TxtNota);
    barra->addWidget(ui::pushButton(this, QStringLiteral("BtnBuscar"), AcBuscar));
    barra->addWidget(ui::pushButton(this, QStringLiteral("BtnSeleccionarCliente"), AcSeleccionarCliente));
    barra->addWidget(ui::pushButton(this, QStringLiteral("BtnReiniciar"), AcReiniciar));
    barra->addSpacing(12);
    barra->addWidget(LblCliente, 1);

    // The notes, the pending lines and the goods to deliver.
    auto* notas = new QGroupBox(QStringLiteral("Notas con mercancía pendiente"), this);
    LstNotas = ui::named<QListWidget>(notas, QStringLiteral("LstNotas"));
    LstNotas->setMinimumWidth(260);
    (new QVBoxLayout(notas))->addWidget(LstNotas);

    auto* pendientes = new QGroupBox(QStringLiteral("Pendientes de entregar"), this);
    GridPendientes = rejillaDeEntrega(pendientes, QStringLiteral("GridPendientes"));
    TxtCantidad = ui::lineEdit(pendientes, QStringLiteral("TxtCantidad"), 110);
    ResaltarAlEnfocar(TxtCantidad);
    auto* captura = new QHBoxLayout;
    captura->addWidget(ui::label(pendientes, QStringLiteral("Cantidad:")));
    captura->addWidget(TxtCantidad);
    captura->addWidget(ui::pushButton(pendientes, QStringLiteral("BtnAgregar"), AcAgregar));
    captura->addStretch();
    auto* columnaPendientes = new QVBoxLayout(pendientes);
    columnaPendientes->addWidget(GridPendientes, 1);
    columnaPendientes->addLayout(captura);

    auto* entregar = new QGroupBox(QStringLiteral("Mercancía a entregar"), this);
    GridEntregar = rejillaDeEntrega(entregar, QStringLiteral("GridEntregar"));
    PnBorrarLinea = ui::named<QFrame>(entregar, QStringLiteral("PnBorrarLinea"));
    auto* columnaBorrar = new QVBoxLayout(PnBorrarLinea);
    columnaBorrar->setContentsMargins(0, 0, 0, 0);
    columnaBorrar->addWidget(ui::pushButton(PnBorrarLinea, QStringLiteral("BtnBorrarLinea"), AcBorrarLinea));
    columnaBorrar->addStretch();
    PnBorrarLinea->hide();
    auto* filaEntregar = new QHBoxLayout;
    filaEntregar->addWidget(GridEntregar, 1);
    filaEntregar->addWidget(PnBorrarLinea);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(ui::pushButton(entregar, QStringLiteral("BtnCancelar"), AcCancelar));
    botones->addWidget(ui::pushButton(entregar, QStringLiteral("BtnAceptar"), AcAceptar));
    auto* columnaEntregar = new QVBoxLayout(entregar);
    columnaEntregar->addLayout(filaEntregar, 1);
    columnaEntregar->addLayout(botones);

    auto* entregados = new QGroupBox(QStringLiteral("Productos Entregados"), this);
    entregados->setObjectName(QStringLiteral("PnEntregados"));
    DBGrid1 = ui::listGrid(entregados, QStringLiteral("DBGrid1"), {QStringLiteral("Cantidad"), QStringLiteral("Nombre")});
    DBGrid1->setColumnWidth(0, 80);
    (new QVBoxLayout(entregados))->addWidget(DBGrid1);

    SVHerramientas = new ui::SlidingPanel(QStringLiteral("SVHerramientas"), ui::SlidingPanel::Handle::Left, this);
    SVHerramientas->addActionButton(AcHistorial);
    SVHerramientas->addActionButton(AcModificarComprobante);

    auto* centro = new QVBoxLayout;
    centro->addWidget(pendientes, 3);
    centro->addWidget(entregar, 3);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(notas, 2);
    cuerpo->addLayout(centro, 4);
    cuerpo->addWidget(entregados, 3);
    cuerpo->addWidget(SVHerramientas);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barra);
    columna->addLayout(cuerpo, 1);

    connect(AcBuscar, &QAction::triggered, this, ui::guarded(this, &TFrmEntregaMercancia::AcBuscarExecute));
    connect(AcSeleccionarCliente, &QAction::triggered, this,
            ui::guarded(this, &TFrmEntregaMercancia::AcSeleccionarClienteExecute));
    connect(AcReiniciar, &QAction::triggered, this, ui::guarded(this, &TFrmEntregaMercancia::AcReiniciarExecute));
    connect(AcAgregar, &QAction::triggered, this, ui::guarded(this, &TFrmEntregaMercancia::Agregar));
    connect(AcBorrarLinea, &QAction::triggered, this, ui::guarded(this, &TFrmEntregaMercancia::BorrarLinea));
    connect(AcAceptar, &QAction::triggered, this, ui::guarded(this, &TFrmEntregaMercancia::AcAceptarExecute));
    connect(AcCancelar, &QAction::triggered, this, ui::guarded(this, &TFrmEntregaMercancia::AcCancelarExecute));
    connect(AcHistorial, &QAction::triggered, this, ui::guarded(this, &TFrmEntregaMercancia::AcHistorialExecute));
    connect(AcModificarComprobante, &QAction::triggered, this,
            ui::guarded(this, &TFrmEntregaMercancia::AcModificarComprobanteExecute));
    // Answers clicks rather than changes of the current row, so refilling the list loads no note
    // and clicking the same note again reloads it.
    connect(LstNotas, &QListWidget::itemClicked, this, ui::guarded(this, &TFrmEntregaMercancia::CargarNota));
    // Covers moving through the lines with the keyboard: the quantity box follows the current
    // line.
    connect(GridPendientes, &QTableWidget::currentCellChanged, this,
            ui::guarded(this, &TFrmEntregaMercancia::PendienteActual));
    // A click also leaves the quantity selected in its box, so that typing replaces it.
    connect(GridPendientes, &QTableWidget::cellClicked, this, [this] {
        PendienteActual();
        TxtCantidad->setFocus();
        TxtCantidad->selectAll();
    });
    // Delivers the whole line: PendienteActual first writes the full pending quantity in the box,
    // then Agregar takes it from there. With 5 pending, 5 are moved.
    connect(GridPendientes, &QTableWidget::cellDoubleClicked, this, ui::guarded(this, [this] {
                PendienteActual();
                Agregar();
            }));
    connect(GridEntregar, &QTableWidget::itemSelectionChanged, this, &TFrmEntregaMercancia::MostrarBorrarLinea);
    // The delete panel belongs to the selected line, so it goes away once the grid scrolls.
    connect(GridEntregar->verticalScrollBar(), &QScrollBar::valueChanged, PnBorrarLinea, &QWidget::hide);
    // GridEntregar is left out on purpose of the filter's work: a FocusIn on a watched widget
    // hides the delete panel, which must stay while a line to deliver is selected.
    for (QWidget* w : {static_cast<QWidget*>(TxtNota), static_cast<QWidget*>(TxtCantidad),
                       static_cast<QWidget*>(GridPendientes), static_cast<QWidget*>(LstNotas),
                       static_cast<QWidget*>(DBGrid1)})
        w->installEventFilter(this);

    // Comes before anything that counts lines: a grid with no rows at all would make Renglones
    // return -1.
    ReiniciaGridPendientes();
    // Guarded so that a failed read of the notes does not abort the construction of the window.
    ui::guard(this, [this] { CargarNotas(0, TBusquedaDeNotas::Todas); });
    FormActivate();
    core::AlActivarPantalla(this, [this] { ui::guard(this, [this] { FormActivate(); }); });
    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmEntregaMercancia::~TFrmEntregaMercancia()
{
    // Pairs with the MdiChildCreado that ends the constructor.
    core::MdiChildDestruido(this);
}

// Sets the three actions from their modules. Their handlers test isEnabled() again before acting,
// so these flags decide there too.
void TFrmEntregaMercancia::FormActivate()
{
    AcAceptar->setEnabled(core::Activado(core::ModAceptarEntrega));
    AcHistorial->setEnabled(core::Activado(core::ModHistorialDeEntregas));
    AcModificarComprobante->setEnabled(core::Activado(core::ModModificarComprobante));
}

void TFrmEntregaMercancia::CargarNotas(int parametro, TBusquedaDeNotas tipo)
{
    const QList<TNotaPendiente> notas = NotasPendientes(tipo, parametro);
    LstNotas->setUpdatesEnabled(false);
    LstNotas->clear();
    // IndiceNotas holds the note number for each row of LstNotas. Both are emptied and filled
    // together in the same order, and CargarNota depends on that.
    IndiceNotas.clear();
    for (const TNotaPendiente& n : notas) {
        LstNotas->addItem(n.Texto);
        IndiceNotas.append(n.Nota);
    }
    LstNotas->setUpdatesEnabled(true);
}

void TFrmEntregaMercancia::ReiniciaGridPendientes()
{
    for (QTableWidget* g : {GridPendientes, GridEntregar}) {
        // Blocked while the rows go, so that PendienteActual and MostrarBorrarLinea do not run on
        // a half-emptied grid.
        const QSignalBlocker quieto(g);
        // Going through zero rows drops the old items; the single row added next is the empty
        // trailing one.
        g->setRowCount(0);
        g->setRowCount(1);
    }
    // Hidden by hand, because the blocked selection signal cannot do it.
    PnBorrarLinea->hide();
}

// The number of real lines, without the trailing empty row: 4 rows are 3 lines, at 0 to 2. It is
// also the index of the empty row.
int TFrmEntregaMercancia::Renglones(const QTableWidget* grid)
{
    return grid->rowCount() - 1;
}

void TFrmEntregaMercancia::AgregarRenglon(QTableWidget* grid, double cantidad, const QString& texto,
                                          const QString& producto, int id)
{
    // The new line takes the index of the empty row and pushes that row down. With 2 lines in 3
    // rows, it goes in at 2 and the empty row moves to 3.
    const int fila = Renglones(grid);
    grid->insertRow(fila);
    ponerCantidad(grid, fila, cantidad, texto);
    grid->setItem(fila, ColProducto, new QTableWidgetItem(producto));
    auto* clave = new QTableWidgetItem(QString::number(id));
    clave->setData(Qt::UserRole, id);
    grid->setItem(fila, ColId, clave);
}

void TFrmEntregaMercancia::CargarNota()
{
    const int fila = LstNotas->currentRow();
    // Covers a list with no current row, where currentRow() is -1.
    if (fila < 0 || fila >= IndiceNotas.size())
        return;
    const int nota = IndiceNotas.at(fila);
    // Empties GridEntregar as well, so a delivery never mixes lines of two notes; lines prepared
    // for the earlier note are dropped.
    ReiniciaGridPendientes();
    {
        const QSignalBlocker quieto(GridPendientes);
        for (const TLineaPendiente& l : LineasPendientes(nota))
            AgregarRenglon(GridPendientes, l.Cantidad, text::FloatToStr(l.Cantidad), l.Nombre, l.Id);
    }
    MostrarEntregados(nota);
    GridPendientes->setFocus();
    // Done with the signals free again: making the first line current puts its quantity in
    // TxtCantidad. For a note without lines this is the empty row and the box is left alone.
    GridPendientes->setCurrentCell(0, ColCantidad);
}

void TFrmEntregaMercancia::MostrarEntregados(int nota)
{
    DBGrid1->setRowCount(0);
    // Note 0 just empties the grid, as after a delivery.
    if (nota == 0)
        return;
    for (const TLineaPendiente& l : LineasEntregadas(nota)) {
        const int fila = DBGrid1->rowCount();
        DBGrid1->insertRow(fila);
        DBGrid1->setItem(fila, 0, new QTableWidgetItem(text::FloatToStr(l.Cantidad)));
        DBGrid1->setItem(fila, 1, new QTableWidgetItem(l.Nombre));
    }
}

void TFrmEntregaMercancia::PendienteActual()
{
    const int fila = GridPendientes->currentRow();
    // The bound matters: the trailing row has no items, so item() would be null there.
    if (fila >= 0 && fila < Renglones(GridPendientes))
        TxtCantidad->setText(GridPendientes->item(fila, ColCantidad)->text());
}

void TFrmEntregaMercancia::Agregar()
{
    const int fila = GridPendientes->currentRow();
    if (fila < 0 || fila >= Renglones(GridPendientes))
        return;
    const QString tecleado = text::Trim(TxtCantidad->text());
    // A text that is no number shows the conversion error through the guard; nothing is added.
    const double cantidad = text::StrToFloat(tecleado);
    // Zero and negative quantities are ignored without a message.
    if (cantidad <= 0)
        return;
    const double disponible = cantidadDe(GridPendientes, fila);
    // The margin is half a unit of the fourth decimal, the precision kept for quantities, so
    // binary rounding does not refuse a full delivery. With 2.5 pending, 2.5 passes and 2.5001 is
    // refused.
    if (cantidad > disponible + 0.00005) {
        ui::ShowMessage(text::u8(MensajeCantidadMayor));
        GridPendientes->setFocus();
        return;
    }
    // The text is shown as typed while the number goes in apart. Adding from the same pending line
    // again makes a second row with the same Id.
    AgregarRenglon(GridEntregar, cantidad, tecleado, GridPendientes->item(fila, ColProducto)->text(),
                   idDe(GridPendientes, fila));
    // Rounded to four decimals so that binary residue does not build up: 0.3 - 0.1 becomes 0.2
    // instead of 0.19999999999999998. A line that reaches 0 stays in the grid, because BorrarLinea
    // needs it to give the quantity back.
    const double queda = text::roundHalfEven4(disponible - cantidad);
    ponerCantidad(GridPendientes, fila, queda, text::FloatToStr(queda));
    // Moves to the trailing empty row, which brings the end of the grid into view without offering
    // to delete a line.
    GridEntregar->setCurrentCell(Renglones(GridEntregar), ColCantidad);
    GridPendientes->setFocus();
    // Cleared after the focus change, because the FocusIn handling in eventFilter writes the
    // remaining quantity into the box.
    TxtCantidad->clear();
}

void TFrmEntregaMercancia::MostrarBorrarLinea()
{
    const int fila = GridEntregar->currentRow();
    // Needs a real line and an actual selection; a current row alone can outlast its selection.
    PnBorrarLinea->setVisible(fila >= 0 && fila < Renglones(GridEntregar) && !GridEntregar->selectedItems().isEmpty());
}

void TFrmEntregaMercancia::BorrarLinea()
{
    const int fila = GridEntregar->currentRow();
    if (fila < 0 || fila >= Renglones(GridEntregar))
        return;
    if (ui::MessageDlg(text::u8("Estas seguro de querer eliminar la linea?"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo) != ui::DialogResult::Yes)
        return;
    // Read before the row is removed, since both values live in its items.
    const int id = idDe(GridEntregar, fila);
    const double cantidad = cantidadDe(GridEntregar, fila);
    // Gives back only this row's quantity to the pending line with the same Id. If 3 were pending
    // and 2 were taken, 1 goes back to 3; with two rows of the same Id, each returns its own
    // share.
    for (int r = 0; r < Renglones(GridPendientes); ++r)
        if (idDe(GridPendientes, r) == id) {
            const double vuelve = text::roundHalfEven4(cantidadDe(GridPendientes, r) + cantidad);
            ponerCantidad(GridPendientes, r, vuelve, text::FloatToStr(vuelve));
        }
    GridEntregar->removeRow(fila);
    // The rows below have moved up, so the panel is checked again against the row that is now
    // current.
    MostrarBorrarLinea();
}

void TFrmEntregaMercancia::AcBuscarExecute()
{
    const QString nota = text::Trim(TxtNota->text());
    if (nota.isEmpty())
        CargarNotas(0, TBusquedaDeNotas::Todas);
    else
        CargarNotas(text::StrToIntDef(nota, 0), TBusquedaDeNotas::Nota);
    // Searching by note replaces the search by customer, so the chosen customer is forgotten.
    LblCliente->clear();
    ClienteId = 0;
}

// Keeps the customer without reading the notes; AcSeleccionarClienteExecute loads them by
// ClienteId once the picker has closed.
void TFrmEntregaMercancia::ClienteElegido(int id, const QString& nombre)
{
    ClienteId = id;
    LblCliente->setText(nombre);
}

void TFrmEntregaMercancia::AcSeleccionarClienteExecute()
{
    // Modal, so the next line already sees the choice. If none was made, ClienteId keeps its
    // earlier value and the notes are read for that.
    BuscarCliente(VentanaEntregaMercancia, this);
    CargarNotas(ClienteId, TBusquedaDeNotas::Cliente);
    TxtNota->clear();
}

void TFrmEntregaMercancia::AcReiniciarExecute()
{
    // Resets only the search; the lines loaded in the grids and those prepared for delivery stay.
    CargarNotas(0, TBusquedaDeNotas::Todas);
    LblCliente->clear();
    ClienteId = 0;
    TxtNota->clear();
}

void TFrmEntregaMercancia::AcCancelarExecute()
{
    if (ui::MessageDlg(text::u8("Estas seguro de cancelar la entrega?"), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        == ui::DialogResult::Yes)
        ReiniciaGridPendientes();
}

void TFrmEntregaMercancia::AcAceptarExecute()
{
    if (!AcAceptar->isEnabled())
        return;
    QList<TRenglonDeEntrega> renglones;
    // Renglones leaves out the trailing row, which would otherwise go in with Id 0 and quantity 0.
    for (int r = 0; r < Renglones(GridEntregar); ++r)
        renglones.append({idDe(GridEntregar, r), cantidadDe(GridEntregar, r)});
    if (renglones.isEmpty()) {
        ui::ShowMessage(text::u8(MensajeSinProductosParaEntrega));
        return;
    }
    if (ui::MessageDlg(text::u8("Estas seguro de entregar la mercancía?"), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    const TSesion& sesion = core::Sesion();
    // If storing throws, the method ends here and the grids keep their lines for another try.
    const TEntregaGuardada entrega =
        GuardadoEntrega(sesion.ConfUsuario, sesion.ConfDescontarPendiente == QLatin1String("1")).Guardar(renglones);
    // The delivery is stored whatever becomes of its voucher.
    std::exception_ptr fallo;
    // A voucher error is held back until the window is reset. Leaving at once would keep the
    // stored lines in GridEntregar, where accepting again would store them a second time.
    try {
        TComprobanteEntrega::Mostrar(entrega.Id);
    } catch (...) {
        fallo = std::current_exception();
    }
    ReiniciaGridPendientes();
    // Read again because the delivery changed what is pending; the list goes back to all notes.
    CargarNotas(0, TBusquedaDeNotas::Todas);
    MostrarEntregados(0);
    if (fallo)
        std::rethrow_exception(fallo);
}

void TFrmEntregaMercancia::AcHistorialExecute()
{
    if (!AcHistorial->isEnabled())
        return;
    // Made on first use and kept in the global pointer for later calls.
    if (!FrmHistorialEntregas)
        FrmHistorialEntregas = new TFrmHistorialEntregas;
    FrmHistorialEntregas->Mostrar();
}

void TFrmEntregaMercancia::AcModificarComprobanteExecute()
{
    if (AcModificarComprobante->isEnabled())
        TComprobanteEntrega::Disenar(this);
}

// Gives the watched widgets their Enter keys and keeps the quantity box and delete panel in step
// with the focus. Enter in GridPendientes goes to the quantity, and Enter there adds the line and
// returns to the grid, so a note can be worked through from the keyboard.
bool TFrmEntregaMercancia::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn)
        PnBorrarLinea->hide();
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        if (enter && objeto == TxtNota) {
            // Guarded here because the call does not come through a connected action, and an
            // exception must not leave a Qt event handler. Returning true keeps the key from the
            // widget.
            ui::guard(this, [this] { AcBuscarExecute(); });
            return true;
        }
        if (enter && objeto == TxtCantidad) {
            ui::guard(this, [this] { Agregar(); });
            return true;
        }
        if (enter && objeto == GridPendientes) {
            PendienteActual();
            TxtCantidad->setFocus();
            TxtCantidad->selectAll();
            return true;
        }
    }
    // Returning to the grid changes no current cell, so currentCellChanged stays silent and the
    // quantity is refreshed here.
    if (evento->type() == QEvent::FocusIn && objeto == GridPendientes)
        PendienteActual();
    return QWidget::eventFilter(objeto, evento);
}
