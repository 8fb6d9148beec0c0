/*
 * Builds the cancellation window and runs what the cashier confirms in it. Each list load runs one
 * query, fills its grid and selects the first row; picking a note or a delivery note then loads
 * its lines. The operations share one pattern: take the selected id, ask, hand the write to
 * GuardadoCancelacion or GuardadoDevolucion, and load the list again. For a note paid by card the
 * payment is reversed at the terminal before the cancellation is stored. Showing or reactivating
 * the window reloads everything with the default filters, except while Cancelando marks a reversal
 * under way.
 */
#include "cashdesk/Cancelaciones.h"

#include "cards/EsperaEnPantalla.h"
#include "cashdesk/DocumentosCaja.h"
#include "cashdesk/GuardadoCancelacion.h"
#include "cashdesk/GuardadoDevolucion.h"
#include "cashdesk/ListasDeCaja.h"
#include "cashdesk/NotaDeVenta.h"
#include "cashdesk/RecargasDeLaNota.h"
#include "cashdesk/ReglasDevolucion.h"
#include "cashdesk/ReversoDeTarjetas.h"
#include "core/Conexiones.h"
#include "core/Modulos.h"
#include "core/GuardadoDeDocumento.h"
#include "core/Mercancias.h"
#include "core/PeriodosDeHistorial.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Color.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "sales/VentaAbierta.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSplitter>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::cashdesk;

namespace {

// Layaway notes are painted in this colour (red 155, green 198, blue 26).
constexpr int ColorApartados = 1754779;

// The list queries and the checks on a note read through this connection; QSqlDatabase is a
// handle, so returning it by value opens nothing new.
QSqlDatabase cnn()
{
    return core::Conexion(core::CnnPrincipal);
}

// The documents' grids: number, date, total and user at their widths, the salesperson takes the rest.
void anchosDeDocumentos(QTableWidget* g)
{
    // The four widths add up to 375 of the 470 pixels the splitter first gives this grid, and
    // column 4 is left without one.
    const int anchos[] = {55, 125, 85, 110};
    for (int c = 0; c < 4; ++c)
        g->setColumnWidth(c, anchos[c]);
}

// The lines' grids: the name takes what the code, quantity, price and subtotal leave.
void anchosDeRenglones(QTableWidget* g)
{
    // Stretching of the last section must be off, or the subtotal would share the spare width with
    // the name in column 1.
    g->horizontalHeader()->setStretchLastSection(false);
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The 0 only holds the place of column 1, which the loop skips because a stretched section
    // takes its width from the header. The others use 60 + 70 + 85 + 90 = 305 pixels, so of a 560
    // pixel pane the name gets roughly 255.
    const int anchos[] = {60, 0, 70, 85, 90};
    for (int c : {0, 2, 3, 4})
        g->setColumnWidth(c, anchos[c]);
}
// Only an explicit Yes counts; any other result is false, and the calling handler returns before
// it writes.
bool Confirmar(const QString& pregunta)
{
    return ui::MessageDlg(pregunta, ui::MessageKind::Confirmation, ui::Buttons::YesNo) == ui::DialogResult::Yes;
}

// The answer is dropped, so both buttons merely close the box; the caller has to return by itself
// afterwards.
void Advertir(const char* mensaje)
{
    ui::MessageDlg(text::u8(mensaje), ui::MessageKind::Warning, ui::Buttons::OkCancel);
}

// The goods' daily value after stock came back; its errors do not undo what was stored.
void GuardarMercancias()
{
    // Callers run this last, once the operation is stored and the lists are loaded again. An
    // exception let through here would reach the cashier as if the cancellation or return itself
    // had failed.
    try {
        core::SaveMercancias();
    } catch (const std::exception&) {
    }
}

// A printer fault after the document was stored is told, and the window goes on.
template <typename Imprimir>
void ImprimirDespues(Imprimir&& imprimir)
{
    // The callable runs at once, inside this call, so lambdas that capture the caller's locals by
    // reference are fine here.
    try {
        imprimir();
    } catch (const std::exception& e) {
        ui::ShowMessage(QString::fromUtf8(e.what()));
    }
}

} // namespace

// construir() has to come first, because BitBtn6 and the CGrid that SetupGrid() fills are created
// there. espera_ is made before cobro_, which receives its raw pointer; being declared in that
// same order, cobro_ is also destroyed first.
TFrmCancelaciones::TFrmCancelaciones(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCancelaciones"));
    setWindowTitle(QStringLiteral("Cancelaciones"));
    construir();
    espera_ = std::make_unique<cards::TEsperaEnPantalla>(this);
    cobro_ = std::make_unique<cards::TCobroConTarjeta>(espera_.get());
    // This permission is read once per window, while those in aplicarPermisos() are read again at
    // each full activation.
    BitBtn6->setEnabled(core::Activado(core::ModModificarComprobante));
    SetupGrid();
}

TFrmCancelaciones::~TFrmCancelaciones() = default;

// The order of the addTab calls fixes the page indexes: FormActivate() returns to index 0, the
// notes.
void TFrmCancelaciones::construir()
{
    Pestanas = new QTabWidget(this);
    Pestanas->setObjectName(QStringLiteral("PageControl1"));
    Pestanas->addTab(pestanaNotas(), QStringLiteral("Notas"));
    Pestanas->addTab(pestanaRemisiones(), QStringLiteral("Remisiones"));
    Pestanas->addTab(pestanaRetiros(), QStringLiteral("Retiros de Efectivo"));
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Pestanas);
    resize(1100, 680);
}

// Creates the notes page and connects it at the end, when all the widgets the handlers touch
// exist. No data is read here; the first load comes from showEvent().
QWidget* TFrmCancelaciones::pestanaNotas()
{
    auto* hoja = new QWidget(this);
    hoja->setObjectName(QStringLiteral("TabNotas"));
    Edit1 = cajaDeNumero(hoja, "Edit1");
    CmbDias = core::ListaDePeriodos(hoja, QStringLiteral("CmbDias"));
    auto* muestra = new QLabel(hoja);
    muestra->setObjectName(QStringLiteral("ShpApartados"));
    muestra->setFixedSize(18, 18);
    // The swatch uses the same constant as the rows in CargarNotas(), so legend and list cannot
    // drift apart. The value keeps red in the low byte: 155 + 198 * 256 + 26 * 65536 = 1754779,
    // which name() writes as #9bc61a.
    muestra->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                               .arg(text::colorFromBgr(ColorApartados).name()));
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("No. de Nota:"), hoja));
    arriba->addWidget(Edit1);
    arriba->addSpacing(16);
    arriba->addWidget(new QLabel(QStringLiteral("Mostrar:"), hoja));
    arriba->addWidget(CmbDias);
    arriba->addStretch(1);
    arriba->addWidget(muestra);
    arriba->addWidget(new QLabel(QStringLiteral("APARTADOS"), hoja));

    GridNotas = ui::listGrid(hoja, QStringLiteral("GridNotas"),
                        {QStringLiteral("Id"), QStringLiteral("Fecha"), QStringLiteral("Total"), QStringLiteral("Usuario"),
                         QStringLiteral("Vendedor")});
    anchosDeDocumentos(GridNotas);
    GridProductos = ui::listGrid(hoja, QStringLiteral("GridProductos"),
                            {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Cantidad"),
                             QStringLiteral("Precio"), QStringLiteral("Subtotal")});
    anchosDeRenglones(GridProductos);

    TxtCantidad = new QLineEdit(hoja);
    TxtCantidad->setObjectName(QStringLiteral("TxtCantidad"));
    ResaltarAlEnfocar(TxtCantidad);
    BitBtn2 = ui::nonDefaultButton(hoja, QStringLiteral("BitBtn2"), QStringLiteral("Devolver el Producto"));
    CGrid = new QTableWidget(hoja);
    CGrid->setObjectName(QStringLiteral("CGrid"));
    CGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CGrid->verticalHeader()->hide();
    CGrid->horizontalHeader()->setStretchLastSection(true);
    BitBtn3 = ui::nonDefaultButton(hoja, QStringLiteral("BitBtn3"), QStringLiteral("Imprimir Comprobante"));

    auto* devolucion = new QGridLayout;
    devolucion->addWidget(new QLabel(QStringLiteral("Cantidad a Cancelar:"), hoja), 0, 0);
    devolucion->addWidget(TxtCantidad, 0, 1);
    devolucion->addWidget(BitBtn2, 0, 2);
    devolucion->addWidget(CGrid, 1, 0, 1, 3);
    devolucion->addWidget(BitBtn3, 2, 2);
    devolucion->setColumnStretch(1, 1);
    auto* derecha = new QWidget(hoja);
    auto* columnaDerecha = new QVBoxLayout(derecha);
    columnaDerecha->setContentsMargins(0, 0, 0, 0);
    columnaDerecha->addWidget(GridProductos, 3);
    columnaDerecha->addLayout(devolucion, 2);
    auto* division = new QSplitter(Qt::Horizontal, hoja);
    division->addWidget(GridNotas);
    division->addWidget(derecha);
    division->setChildrenCollapsible(false);
    division->setSizes({470, 560});

    TxtMotivo = new QLineEdit(hoja);
    TxtMotivo->setObjectName(QStringLiteral("TxtMotivo"));
    TxtMotivo->setMaxLength(255);
    BitBtn1 = ui::nonDefaultButton(hoja, QStringLiteral("BitBtn1"), QStringLiteral("Cancelar toda la venta"));
    BitBtn8 = ui::nonDefaultButton(hoja, QStringLiteral("BitBtn8"), QStringLiteral("Borrar Registro"));
    BitBtn6 = ui::nonDefaultButton(hoja, QStringLiteral("BitBtn6"), QStringLiteral("Modificar Reporte"));
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(new QLabel(QStringLiteral("Motivo:"), hoja));
    abajo->addWidget(TxtMotivo, 1);
    abajo->addWidget(BitBtn1);
    abajo->addWidget(BitBtn8);
    abajo->addWidget(BitBtn6);

    auto* columna = new QVBoxLayout(hoja);
    columna->addLayout(arriba);
    columna->addWidget(division, 1);
    columna->addLayout(abajo);

    connect(Edit1, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmCancelaciones::Edit1KeyDown));
    // activated fires only when the user picks an entry, so the setCurrentIndex(0) calls in
    // FormActivate() and Edit1KeyDown() do not start a second load.
    connect(CmbDias, &QComboBox::activated, this, ui::guarded(this, &TFrmCancelaciones::CmbDiasChange));
    // Moving to another note loads its lines through this signal; CargarNotas() blocks it while
    // filling and calls the same method by hand.
    connect(GridNotas, &QTableWidget::currentCellChanged, this, ui::guarded(this, &TFrmCancelaciones::CargarRenglones));
    // Proposes the whole quantity of the chosen line as the amount to return. The signal can also
    // arrive with no current row or before the cell exists, hence both tests.
    connect(GridProductos, &QTableWidget::currentCellChanged, this, [this] {
        const int fila = GridProductos->currentRow();
        if (fila >= 0 && GridProductos->item(fila, 2))
            TxtCantidad->setText(GridProductos->item(fila, 2)->text());
    });
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TFrmCancelaciones::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded(this, &TFrmCancelaciones::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded(this, &TFrmCancelaciones::BitBtn3Click));
    connect(BitBtn8, &QPushButton::clicked, this, ui::guarded(this, &TFrmCancelaciones::BitBtn8Click));
    connect(BitBtn6, &QPushButton::clicked, this, ui::guarded(this, [this] { cashdesk::DisenarCancelacion(this); }));
    return hoja;
}

// Same layout as the notes page, but a delivery note can only be cancelled whole, so there is no
// quantity box and no list of returns.
QWidget* TFrmCancelaciones::pestanaRemisiones()
{
    auto* hoja = new QWidget(this);
    hoja->setObjectName(QStringLiteral("TabRemisiones"));
    TxtRemision = cajaDeNumero(hoja, "TxtRemision");
    CmbDiasRemisiones = core::ListaDePeriodos(hoja, QStringLiteral("CmbDiasRemisiones"));
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("No. de Remisión:"), hoja));
    arriba->addWidget(TxtRemision);
    arriba->addSpacing(16);
    arriba->addWidget(new QLabel(QStringLiteral("Mostrar:"), hoja));
    arriba->addWidget(CmbDiasRemisiones);
    arriba->addStretch(1);
    GridRemisiones = ui::listGrid(hoja, QStringLiteral("GridRemisiones"),
                             {QStringLiteral("Id"), QStringLiteral("Fecha"), QStringLiteral("Total"),
                              QStringLiteral("Usuario"), QStringLiteral("Vendedor")});
    anchosDeDocumentos(GridRemisiones);
    GridProductosRemision = ui::listGrid(hoja, QStringLiteral("GridProductosRemision"),
                                    {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Cantidad"),
                                     QStringLiteral("Precio"), QStringLiteral("Subtotal")});
    anchosDeRenglones(GridProductosRemision);
    auto* division = new QSplitter(Qt::Horizontal, hoja);
    division->addWidget(GridRemisiones);
    division->addWidget(GridProductosRemision);
    division->setChildrenCollapsible(false);
    division->setSizes({470, 560});
    BitBtn7 = ui::nonDefaultButton(hoja, QStringLiteral("BitBtn7"), QStringLiteral("Cancelar la Remisión"));
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(BitBtn7);
    auto* columna = new QVBoxLayout(hoja);
    columna->addLayout(arriba);
    columna->addWidget(division, 1);
    columna->addLayout(abajo);
    connect(TxtRemision, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmCancelaciones::TxtRemisionKeyDown));
    connect(CmbDiasRemisiones, &QComboBox::activated, this, ui::guarded(this, &TFrmCancelaciones::CmbDiasRemisionesChange));
    // Only the list of delivery notes drives a reload; the grid of its lines has no handler
    // because nothing acts on a single line.
    connect(GridRemisiones, &QTableWidget::currentCellChanged, this,
            ui::guarded(this, &TFrmCancelaciones::CargarRenglonesRemision));
    connect(BitBtn7, &QPushButton::clicked, this, ui::guarded(this, &TFrmCancelaciones::BitBtn7Click));
    return hoja;
}

// A single list without search or period: CargarRetiros() reads all withdrawals each time.
QWidget* TFrmCancelaciones::pestanaRetiros()
{
    auto* hoja = new QWidget(this);
    hoja->setObjectName(QStringLiteral("TabRetiros"));
    GridRetiros = ui::listGrid(hoja, QStringLiteral("GridRetiros"),
                          {QStringLiteral("Id"), QStringLiteral("Fecha"), QStringLiteral("Cantidad"),
                           QStringLiteral("Responsable"), QStringLiteral("Usuario"), QStringLiteral("Motivo")});
    GridRetiros->setColumnWidth(1, 130);
    GridRetiros->setColumnWidth(3, 220);
    GridRetiros->setColumnWidth(4, 160);
    BitBtn9 = ui::nonDefaultButton(hoja, QStringLiteral("BitBtn9"), QStringLiteral("Cancelar"));
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(BitBtn9);
    auto* columna = new QVBoxLayout(hoja);
    columna->addWidget(GridRetiros, 1);
    columna->addLayout(abajo);
    connect(BitBtn9, &QPushButton::clicked, this, ui::guarded(this, &TFrmCancelaciones::BitBtn9Click));
    return hoja;
}

// ---- Activation ----

void TFrmCancelaciones::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Set before the load so that the activation that follows the showing finds it and does not
    // run FormActivate() a second time.
    recienMostrada_ = true;
    ui::guard(this, [this] { FormActivate(); });
}

void TFrmCancelaciones::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    // ActivationChange is sent both on gaining and on losing the focus of the window; only the
    // gain should refresh the lists.
    if (evento->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    if (recienMostrada_) {
        recienMostrada_ = false; // the showing loaded the lists already
        return;
    }
    // Message boxes opened by the handlers can also bring the window back through here, which
    // resets filters and selection. That is why the handlers keep the id in a local variable
    // before asking.
    ui::guard(this, [this] { FormActivate(); });
}

void TFrmCancelaciones::FormActivate()
{
    // While a reversal waits for the terminal, the operation under way keeps its selection.
    if (Cancelando) {
        // One activation uses the flag up; the scope guard in BitBtn1Click() lowers it as well
        // when the operation ends.
        Cancelando = false;
        return;
    }
    CargarRetiros();
    // The combos go back to their first entry by hand, since the empty filters passed below ({Id
    // 0, Dias 1}) do not touch them.
    CmbDias->setCurrentIndex(0);
    CmbDiasRemisiones->setCurrentIndex(0);
    CargarNotas({});
    CargarRemisiones({});
    aplicarPermisos();
    Pestanas->setCurrentIndex(0);
}

// Sets whether the user may press a button. BitBtn2 is also shown or hidden by CargarRenglones()
// according to the note, so the two conditions stay independent: it must be both enabled and
// visible to be used. BitBtn8 is hidden altogether without its permission.
void TFrmCancelaciones::aplicarPermisos()
{
    BitBtn1->setEnabled(core::Activado(core::ModCancelarNota));
    BitBtn8->setVisible(core::Activado(core::ModBorrarNota));
    BitBtn2->setEnabled(core::Activado(core::ModDevolverProductos));
    BitBtn7->setEnabled(core::Activado(core::ModCancelarRemision));
    BitBtn9->setEnabled(core::Activado(core::ModCancelarRetiro));
}

void TFrmCancelaciones::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        // The focus is read before reject(), because closing the dialog can move it. With the
        // focus elsewhere, such as in the list of notes or the reason box, Esc just closes the
        // window.
        QWidget* foco = focusWidget();
        const bool alCodigo = foco == GridProductos || foco == GridProductosRemision || foco == BitBtn1 || foco == BitBtn2
                           || foco == BitBtn7;
        reject();
        // Padre is null when the opener did not set it; the window then closes without handing the
        // focus on.
        if (alCodigo && Padre)
            Padre->EnfocarCodigo();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// ---- Lists ----

void TFrmCancelaciones::CargarNotas(const TFiltro& filtro)
{
    // Remembered so that the operations can reload the list as it was last filtered. They pass
    // filtroNotas_ itself, which makes this a harmless self-assignment.
    filtroNotas_ = filtro;
    QVariantMap params;
    // condicion() fills params as well as returning the text, so it must run before the query. Its
    // text is appended straight after an existing WHERE test, so it has to bring its own AND or be
    // empty.
    const QString donde = condicion(QStringLiteral("s"), filtro.Id, filtro.Dias, params);
    // The left joins keep a note in the list even if its user or salesperson no longer has a row;
    // the name is then blank. Apartado is the sixth column, index 5, read only to colour the row.
    QSqlQuery q = db::exec(cnn(),
                           text::u8("SELECT s.Id, s.Fecha, s.Total, u.Nombre AS UsuarioNom, v.Nombre AS VendedorNom, s.Apartado "
                             "FROM tbl_app_saldos AS s LEFT JOIN tbl_app_usuarios AS u ON u.Id = s.Usuario "
                             "LEFT JOIN Tbl_App_Vendedores AS v ON v.Id = s.Vendedor WHERE s.Tipo = 'venta'")
                               + donde + text::u8(" ORDER BY s.Id DESC"),
                           params);
    // Filling the grid and selecting row 0 would each emit currentCellChanged and query the lines
    // repeatedly. The block lasts to the end of the method, so the lines are loaded once, by the
    // call below.
    const QSignalBlocker quieto(GridNotas);
    llenar(
        GridNotas, q,
        [](const QSqlQuery& r) {
            return QStringList{r.value(0).toString(), fecha(r.value(1)), text::FormatMoney(r.value(2).toDouble()),
                               r.value(3).toString(), r.value(4).toString()};
        },
        [](const QSqlQuery& r) { return db::readBool(r.value(5)) ? text::colorFromBgr(ColorApartados) : QColor(); });
    if (GridNotas->rowCount() > 0)
        GridNotas->setCurrentCell(0, 0);
    // Needed also when no note matched: it empties the lines and the quantity left from the
    // previous selection.
    CargarRenglones();
}

// Runs on each change of note and after each load of the list. Besides the lines it resets the
// proposed quantity and decides whether a partial return is offered.
void TFrmCancelaciones::CargarRenglones()
{
    const int nota = NotaSeleccionada();
    QSqlQuery q = db::exec(cnn(),
                           text::u8("SELECT Id, Codigo, Nombre, Cantidad, Precio, Subtotal FROM tbl_app_kardex WHERE Saldo = :n "
                             "ORDER BY Id"),
                           {{text::u8("n"), nota}});
    // With the signal blocked, the handler that copies the quantity does not run, so the text is
    // set below from row 0.
    const QSignalBlocker quieto(GridProductos);
    // The line's Id is read first in the query but not displayed; the visible columns start at
    // index 1 with the product code.
    llenar(GridProductos, q, [](const QSqlQuery& r) {
        return QStringList{r.value(1).toString(), r.value(2).toString().left(LargoDeMemo),
                           text::FloatToStr(r.value(3).toDouble()), text::FormatMoney(r.value(4).toDouble()),
                           text::FormatMoney(r.value(5).toDouble())};
    });
    TxtCantidad->clear();
    if (GridProductos->rowCount() > 0) {
        GridProductos->setCurrentCell(0, 0);
        TxtCantidad->setText(GridProductos->item(0, 2)->text());
    }
    // A layaway note is never returned in part.
    const int fila = GridNotas->currentRow();
    // The layaway mark is kept with the row's first cell, one role above the note's id, so no
    // second query is needed. Without a current note the button stays visible, and its handler
    // returns on id 0.
    const bool apartado = fila >= 0 && GridNotas->item(fila, 0)->data(Qt::UserRole + 1).toBool();
    BitBtn2->setVisible(!apartado);
}

// Works like CargarNotas(), with its own remembered filter. Only rows with Activa = 1 are read, so
// a delivery note marked inactive drops out at the next load.
void TFrmCancelaciones::CargarRemisiones(const TFiltro& filtro)
{
    filtroRemisiones_ = filtro;
    QVariantMap params;
    const QString donde = condicion(QStringLiteral("r"), filtro.Id, filtro.Dias, params);
    QSqlQuery q = db::exec(cnn(),
                           text::u8("SELECT r.Id, r.Fecha, r.Total, u.Nombre AS UsuarioNom, v.Nombre AS VendedorNom "
                             "FROM tbl_app_saldosremisiones AS r LEFT JOIN tbl_app_usuarios AS u ON u.Id = r.Usuario "
                             "LEFT JOIN Tbl_App_Vendedores AS v ON v.Id = r.Vendedor WHERE r.Activa = 1")
                               + donde + text::u8(" ORDER BY r.Id DESC"),
                           params);
    // Keeps the selection of row 0 from loading the lines on top of the explicit call at the end.
    const QSignalBlocker quieto(GridRemisiones);
    llenar(GridRemisiones, q, [](const QSqlQuery& r) {
        return QStringList{r.value(0).toString(), fecha(r.value(1)), text::FormatMoney(r.value(2).toDouble()),
                           r.value(3).toString(), r.value(4).toString()};
    });
    if (GridRemisiones->rowCount() > 0)
        GridRemisiones->setCurrentCell(0, 0);
    CargarRenglonesRemision();
}

// No signal block is needed, since nothing listens to this grid, and no line is selected because
// cancelling works on the whole delivery note.
void TFrmCancelaciones::CargarRenglonesRemision()
{
    QSqlQuery q = db::exec(cnn(),
                           text::u8("SELECT Id, Codigo, Nombre, Cantidad, Precio, Subtotal FROM tbl_app_kardexremisiones "
                             "WHERE Saldo = :r ORDER BY Id"),
                           {{text::u8("r"), RemisionSeleccionada()}});
    llenar(GridProductosRemision, q, [](const QSqlQuery& r) {
        return QStringList{r.value(1).toString(), r.value(2).toString().left(LargoDeMemo),
                           text::FloatToStr(r.value(3).toDouble()), text::FormatMoney(r.value(4).toDouble()),
                           text::FormatMoney(r.value(5).toDouble())};
    });
}

// Withdrawals with the same date are ordered by Id, so the latest stays on top. The first row is
// selected, which means BitBtn9 acts on the newest one unless another is picked.
void TFrmCancelaciones::CargarRetiros()
{
    QSqlQuery q = db::exec(cnn(),
                           text::u8("SELECT r.Id, r.Fecha, r.Cantidad, r.Responsable, u.Nombre AS UsuarioNom, c.Categoria AS MotivoNom "
                             "FROM tbl_app_KardexRetiros AS r LEFT JOIN tbl_app_usuarios AS u ON u.Id = r.Usuario "
                             "LEFT JOIN tbl_app_categoriasfinanzas AS c ON c.Id = r.Motivo ORDER BY r.Fecha DESC, r.Id DESC"));
    llenar(GridRetiros, q, [](const QSqlQuery& r) {
        return QStringList{r.value(0).toString(), fecha(r.value(1)), text::FormatMoney(r.value(2).toDouble()),
                           r.value(3).toString(), r.value(4).toString(), r.value(5).toString()};
    });
    if (GridRetiros->rowCount() > 0)
        GridRetiros->setCurrentCell(0, 0);
}

// Empties the list of returns made in this window, at start and after BitBtn3Click(). clear() also
// removes the header texts, so they are set again; the one row left is the blank one that the next
// return fills.
void TFrmCancelaciones::SetupGrid()
{
    CGrid->clear();
    CGrid->setColumnCount(6);
    CGrid->setRowCount(1);
    CGrid->setHorizontalHeaderLabels({QString(), QStringLiteral("Id"), QStringLiteral("Producto"), QStringLiteral("Cantidad"),
                                      QStringLiteral("Nota"), QString()});
    const int anchos[] = {30, 55, 100, 100, 100};
    for (int c = 0; c < 5; ++c)
        CGrid->setColumnWidth(c, anchos[c]);
    // The hidden column holds the record number of each return, which BitBtn3Click() collects for
    // the receipt.
    CGrid->setColumnHidden(5, true);
}

// The handlers take 0 from this and the three methods below as nothing selected and return without
// a message.
int TFrmCancelaciones::NotaSeleccionada() const
{
    return idDeFila(GridNotas);
}

// This is the id of the line within the note, which TNotaDeVenta::Renglon() looks up, and not the
// product code seen in the first column.
int TFrmCancelaciones::RenglonSeleccionado() const
{
    return idDeFila(GridProductos);
}

int TFrmCancelaciones::RemisionSeleccionada() const
{
    return idDeFila(GridRemisiones);
}

int TFrmCancelaciones::RetiroSeleccionado() const
{
    return idDeFila(GridRetiros);
}

// Enter on an empty box goes back to the default list. A number searches without a limit of days:
// 1520 becomes {1520, 0}, so an old note is found whatever period was chosen.
void TFrmCancelaciones::Edit1KeyDown()
{
    if (Edit1->text().isEmpty()) {
        CmbDias->setCurrentIndex(0);
        CargarNotas({});
        return;
    }
    CargarNotas({Edit1->text().toInt(), 0});
}

// The number box is cleared because period and number exclude each other; an entry whose data is 7
// gives the filter {0, 7}.
void TFrmCancelaciones::CmbDiasChange()
{
    Edit1->clear();
    CargarNotas({0, CmbDias->currentData().toInt()});
}

// Same rule as Edit1KeyDown(), applied to the delivery notes and their own combo and filter.
void TFrmCancelaciones::TxtRemisionKeyDown()
{
    if (TxtRemision->text().isEmpty()) {
        CmbDiasRemisiones->setCurrentIndex(0);
        CargarRemisiones({});
        return;
    }
    CargarRemisiones({TxtRemision->text().toInt(), 0});
}

void TFrmCancelaciones::CmbDiasRemisionesChange()
{
    TxtRemision->clear();
    CargarRemisiones({0, CmbDiasRemisiones->currentData().toInt()});
}

// ---- Operations ----

void TFrmCancelaciones::BitBtn1Click()
{
    // Taken once, before any box opens; everything below works on n and on the note read for it,
    // not on the grid's current row.
    const int n = NotaSeleccionada();
    if (n == 0)
        return;
    const std::optional<cashdesk::TNotaDeVenta> nota = cashdesk::LeerNota(cnn(), n);
    if (!nota)
        throw text::Refusal(text::u8(cashdesk::MensajeNotaInexistente));
    // Throws when the note may not be cancelled, before the cashier is asked anything. An invoiced
    // note is different: it only brings a notice, and the operation goes on.
    cashdesk::RechazarCancelacionDeNota(cnn(), *nota);
    if (nota->Facturada())
        ui::ShowMessage(text::u8(cashdesk::MensajeNotaFacturada));
    if (!Confirmar(text::u8("Estas seguro de querer eliminar toda la venta de la nota No. ") + QString::number(n) + text::u8("???")))
        return;
    // Checked before the terminal is used, so no card payment is reversed for a note that is going
    // to be refused.
    if (cashdesk::TieneRecargaAplicada(cnn(), *nota))
        throw text::Refusal(text::u8(cashdesk::MensajeRecargaGenerada));

    const int usuario = core::Sesion().ConfUsuario;
    // Lowers the flag on all the ways out, returns and exceptions included; left raised, it would
    // make the next activation skip its reload.
    const auto fin = qScopeGuard([this] { Cancelando = false; });
    // A note without card transactions skips the terminal and goes straight to the storing step.
    if (!cards::TCobroConTarjeta::TransaccionesDeLaNota(cnn(), n, nota->DatosEVO).isEmpty()) {
        Cancelando = true;
        cashdesk::TReversosDeLaNota reversos;
        try {
            reversos = cashdesk::RevertirPagosDeLaNota(*cobro_, *nota, usuario, [this](const QString& linea) {
                memo4_ << linea;
            });
        } catch (const text::EConvertError&) {
            // The waiting window is hidden first so that it does not stay over the message.
            // Nothing has been stored for the cancellation at this point, and the method ends
            // here.
            espera_->Ocultar();
            ui::ShowMessage(QStringLiteral("No hay conexión con el servidor!"));
            return;
        }
        // The note is cancelled only when all its reversals went through. With some pending, the
        // method stops here, and an empty notice means there is nothing to tell.
        if (!reversos.Completos) {
            const QString aviso = cashdesk::AvisoDeReversosIncompletos(reversos);
            if (!aviso.isEmpty())
                ui::ShowMessage(aviso);
            return;
        }
    }

    cashdesk::TCancelacionGuardada cancelada;
    try {
        // The reason is read only now, and the box is cleared only after success, so after a
        // failure the text is still there for the next try.
        cancelada = cashdesk::GuardadoCancelacion(usuario).Cancelar(n, TxtMotivo->text());
    } catch (const std::exception& e) {
        // The card went back already: the cashier must know, and cancelling again completes it.
        if (cashdesk::ReversosDeLaNota(cnn(), n).isEmpty())
            throw;
        // Refusals and database errors carry their message as Qt text; any other exception offers
        // only what(), which is decoded as UTF-8.
        const auto* refusal = dynamic_cast<const text::Refusal*>(&e);
        const auto* error = dynamic_cast<const db::DbError*>(&e);
        ui::ShowMessage(cashdesk::AvisoDeCancelacionIncompleta(
            refusal ? refusal->message() : error ? error->message() : QString::fromUtf8(e.what())));
        return;
    }
    TxtMotivo->clear();
    // The cancellation is stored by now, so a printing fault is shown without stopping the notice,
    // the reload and the saving of the goods that follow.
    ImprimirDespues([&] { cashdesk::ImprimirCancelacion(n, cancelada.VoucherEVO); });
    const QString sinReverso = cashdesk::AvisoDeTarjetaSinReverso(cancelada.TarjetaSinReverso);
    if (!sinReverso.isEmpty())
        ui::ShowMessage(sinReverso);
    CargarNotas(filtroNotas_);
    GuardarMercancias();
}

// Returns part of a note: checks the line and the amount, stores the return, and adds it to CGrid
// so that several returns can share one receipt.
void TFrmCancelaciones::BitBtn2Click()
{
    const int n = NotaSeleccionada();
    const int renglon = RenglonSeleccionado();
    if (n == 0 || renglon == 0)
        return;
    const std::optional<cashdesk::TNotaDeVenta> nota = cashdesk::LeerNota(cnn(), n);
    if (!nota)
        throw text::Refusal(text::u8(cashdesk::MensajeNotaInexistente));
    if (nota->Facturada())
        ui::ShowMessage(text::u8(cashdesk::MensajeDevolucionFacturada));
    // The pointer leads into nota, which therefore has to live until the question below has used
    // the name and quantity.
    const cashdesk::TRenglonDeNota* linea = nota->Renglon(renglon);
    if (!linea)
        throw text::Refusal(text::u8(cashdesk::MensajeRenglonInexistente));
    if (cashdesk::RecargaAplicada(cnn(), linea->Movimiento))
        throw text::Refusal(text::u8(cashdesk::MensajeRecargaDelRenglon));
    // The typed amount goes through CantidadDeRenglon() before the comparisons, so zero, the
    // excess and the whole line are judged on the same value that gets stored.
    const double cantidad = cashdesk::CantidadDeRenglon(text::StrToFloat(TxtCantidad->text()));
    if (cantidad <= 0)
        throw text::Refusal(text::u8(cashdesk::MensajeDevolucionSinCantidad));
    // With 3 on the line, typing 5 ends here with a warning and nothing stored; 3 or less goes on.
    if (cantidad > linea->Cantidad) {
        Advertir(cashdesk::MensajeDevolucionExcedida);
        return;
    }
    // Returning all of the only line would leave a note with nothing in it. On a note with one
    // line of 2, returning 2 stops here while 1 passes; with two lines, returning one of them
    // whole is accepted.
    if (nota->Renglones.size() == 1 && cantidad == linea->Cantidad) {
        Advertir(cashdesk::MensajeCancelaTodaLaVenta);
        return;
    }
    const QChar comillas(u'"');
    if (!Confirmar(text::u8("Estas seguro de querer cancelar el producto ") + comillas + linea->Nombre + comillas
                   + text::u8(" de la venta No. ") + comillas + QString::number(n) + text::u8("???")))
        return;
    const cashdesk::TDevolucionGuardada d =
        cashdesk::GuardadoDevolucion(core::Sesion().ConfUsuario).Devolver({n, renglon, cantidad});
    // The last row is always the blank one. The first return fills row 0 and adds row 1, the
    // second fills row 1 and adds row 2.
    const int fila = CGrid->rowCount() - 1;
    const QString celdas[] = {QString(), QString::number(d.Codigo), d.Nombre, text::FloatToStr(d.Cantidad),
                              QString::number(d.Nota), QString::number(d.Registro)};
    for (int c = 0; c < 6; ++c)
        CGrid->setItem(fila, c, new QTableWidgetItem(celdas[c]));
    CGrid->insertRow(fila + 1);
    CGrid->setCurrentCell(fila + 1, 1);
    CargarNotas(filtroNotas_);
    // The reload selected the first note, so the one being worked on is looked up by its id.
    // Selecting it loads its lines through the signal; if the filter no longer lists it, the first
    // note stays selected.
    for (int f = 0; f < GridNotas->rowCount(); ++f)
        if (GridNotas->item(f, 0)->data(Qt::UserRole).toInt() == n)
            GridNotas->setCurrentCell(f, 0);
    GuardarMercancias();
}

void TFrmCancelaciones::BitBtn3Click()
{
    QList<int> registros;
    // The trailing blank row has no item in column 5, so the null test leaves it out.
    for (int f = 0; f < CGrid->rowCount(); ++f)
        if (const QTableWidgetItem* item = CGrid->item(f, 5); item && !item->text().isEmpty())
            registros << item->text().toInt();
    // With no returns in the list there is nothing to print, and the grid stays as it is.
    if (registros.isEmpty())
        return;
    ImprimirDespues([&] { cashdesk::ImprimirDevoluciones(registros); });
    SetupGrid();
}

// Erases through Borrar() instead of Cancelar(): this path takes no reason, does not call the card
// terminal and prints nothing.
void TFrmCancelaciones::BitBtn8Click()
{
    const int n = NotaSeleccionada();
    if (n == 0)
        return;
    if (!Confirmar(text::u8("Estas seguro de querer borrar toda la venta de la nota No. ") + QString::number(n) + text::u8("???")))
        return;
    cashdesk::GuardadoCancelacion(core::Sesion().ConfUsuario).Borrar(n);
    CargarNotas(filtroNotas_);
}

// The id is fixed before the question, and the list is loaded again with the latest filter, which
// no longer shows the note once it is inactive.
void TFrmCancelaciones::BitBtn7Click()
{
    const int r = RemisionSeleccionada();
    if (r == 0)
        return;
    if (!Confirmar(text::u8("Estas seguro de querer cancelar la remisión?")))
        return;
    cashdesk::GuardadoCancelacion(core::Sesion().ConfUsuario).CancelarRemision(r);
    CargarRemisiones(filtroRemisiones_);
}

// The list is read again in full afterwards, so the selection returns to the newest withdrawal.
void TFrmCancelaciones::BitBtn9Click()
{
    const int id = RetiroSeleccionado();
    if (id == 0)
        return;
    if (!Confirmar(text::u8("Estas seguro de querer cancelar el retiro de efectivo?")))
        return;
    cashdesk::GuardadoCancelacion(core::Sesion().ConfUsuario).CancelarRetiro(id);
    CargarRetiros();
}
