/*
 * Runs the customer credit screen: it lists credit notes from the database, totals the debt and
 * takes payments against them. The chosen customer (cliente_) or the "show all" box decides which
 * notes AbrirCredito loads, and its result feeds the shared debt figure, the selection total and
 * the statements. Payment actions check the form, gather its fields into one record, hand that to
 * a GuardadoCredito, then print a receipt and reload the list. Loading a text file goes through
 * the same closing steps once per stored payment. Anything acting on "the current note" reads the
 * grid's current row, so a receipt must be printed before the list is reloaded.
 */
#include "credit/Credito.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/EstacionDeTrabajo.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "credit/CancelacionesCredito.h"
#include "credit/Descuentos.h"
#include "credit/DocumentosCredito.h"
#include "credit/HistorialPagos.h"
#include "credit/SeguimientoNota.h"
#include "customers/EntregaDeClientes.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Color.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QApplication>
#include <QScopeGuard>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QShortcut>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>

using namespace zant;
using namespace zant::credit;

namespace {

// The list's columns; Id and Cliente are hidden.
enum Columna { ColId, ColDocumento, ColNomCliente, ColCantidad, ColFecha, ColVencimiento, ColSaldo, ColFactura, ColInfo, ColCliente };

// The position matters: button i opens mode i + 1, and the filters in AbrirCredito follow the same
// order, so a change here needs the same change there.
const char* const Modos[] = {"Mostrar todos por pagar", "Mostrar vencidos", "Mostrar al corriente", "Mostrar pagados"};
// The index of a label is cast straight to TTipoPagoCredito in datosDePago, so this order must
// match that enumeration.
const char* const Tipos[] = {"Efectivo", "Tarjeta Débito", "Tarjeta Crédito", "Cheque", "Transferencia"};

void Informar(const QString& texto)
{
    ui::MessageDlg(texto, ui::MessageKind::Information, ui::Buttons::Ok);
}

// Anything other than an explicit Yes counts as a refusal.
bool Confirmar(const QString& texto)
{
    return ui::MessageDlg(texto, ui::MessageKind::Confirmation, ui::Buttons::YesNo) == ui::DialogResult::Yes;
}

// A value that gives no valid date becomes an empty string, so the cell stays blank.
QString Dia(const QVariant& valor)
{
    const QDateTime f = db::readDateTime(valor);
    return f.isValid() ? text::FormatDateTime(text::workstationLocale().shortDateFormat, f) : QString();
}

} // namespace

// construir has to run first, because the date box and the account list filled afterwards are
// created there. FormActivate is hooked to the activation of the screen, so permissions are read
// again whenever the user comes back to it.
TFrmCredito::TFrmCredito(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(text::u8("FrmCredito"));
    setWindowTitle(text::u8("Control de Crédito"));
    construir();
    Fecha->setDateTime(QDateTime::currentDateTime());
    cargarCuentas();
    // A wide list beside the payment boxes: it needs the whole desk, as the catalogues do.
    core::PantallaMaximizada(this);
    core::AlActivarPantalla(this, [this] { ui::guard(this, [this] { FormActivate(); }); });
    core::MdiChildCreado(this);
}

// Pairs with the MdiChildCreado call in the constructor.
TFrmCredito::~TFrmCredito()
{
    core::MdiChildDestruido(this);
}

// Builds the widgets, lays them out and connects them. Nearly all slots that reach the database go
// through ui::guarded, so that a failure inside them is handled there instead of escaping into
// Qt's event loop.
void TFrmCredito::construir()
{
    // The customer bar.
    txtnocliente = ui::lineEdit(this, QStringLiteral("txtnocliente"));
    txtnocliente->setMaximumWidth(120);
    lblnombre = new QLabel(this);
    lblnombre->setObjectName(text::u8("lblnombre"));
    lbldireccion = new QLabel(this);
    lbldireccion->setObjectName(text::u8("lbldireccion"));
    QFont negrita = lblnombre->font();
    negrita.setBold(true);
    lblnombre->setFont(negrita);
    TSTodos = new QCheckBox(text::u8("Mostrar Todos"), this);
    TSTodos->setObjectName(text::u8("TSTodos"));
    BtnBuscarCliente = ui::pushButton(this, QStringLiteral("BtnBuscarCliente"), text::u8("Buscar Cliente (F4)"));
    auto* barraCliente = new QGridLayout;
    barraCliente->addWidget(new QLabel(text::u8("No. de Cliente"), this), 0, 0);
    barraCliente->addWidget(new QLabel(text::u8("Nombre"), this), 0, 1);
    barraCliente->addWidget(new QLabel(text::u8("Dirección"), this), 0, 2);
    barraCliente->addWidget(txtnocliente, 1, 0);
    barraCliente->addWidget(lblnombre, 1, 1);
    barraCliente->addWidget(lbldireccion, 1, 2);
    barraCliente->addWidget(TSTodos, 1, 3);
    barraCliente->addWidget(BtnBuscarCliente, 1, 4);
    barraCliente->setColumnStretch(1, 2);
    barraCliente->setColumnStretch(2, 3);

    // The modes with the green marker under the one shown.
    auto* barraModos = new QGridLayout;
    // Kept as a member because moverMarcador later moves the marker between the columns of this
    // layout.
    barraModos_ = barraModos;
    barraModos->setVerticalSpacing(0);
    for (int i = 0; i < 4; ++i) {
        BtnModo[i] = ui::pushButton(this, QStringLiteral("BtnModo%1").arg(i + 1), text::u8(Modos[i]));
        BtnModo[i]->setMinimumHeight(30);
        barraModos->addWidget(BtnModo[i], 0, i);
        // Modes count from 1 while the buttons count from 0, so the fourth button, i = 3, opens
        // mode 4, the paid notes.
        connect(BtnModo[i], &QPushButton::clicked, this, ui::guarded(this, [this, i] { AbrirCredito(i + 1); }));
    }
    Marcador = new QFrame(this);
    Marcador->setObjectName(text::u8("Marcador"));
    Marcador->setFixedHeight(4);
    Marcador->setStyleSheet(text::u8("background-color: rgb(0, 170, 0);"));
    barraModos->addWidget(Marcador, 1, 0);

    // The ten columns, their headings and the texts filled in by AbrirCredito must all follow the
    // order of Columna.
    grid = new QTableWidget(0, 10, this);
    grid->setObjectName(text::u8("grid"));
    grid->setHorizontalHeaderLabels({text::u8("Id"), text::u8("Documento"), text::u8("Cliente"), text::u8("Cantidad"), text::u8("Fecha"), text::u8("Vencimiento"),
                                     text::u8("Saldo"), text::u8("Factura"), text::u8("Info Extra"), text::u8("NoCliente")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnHidden(ColId, true);
    grid->setColumnHidden(ColCliente, true);
    // Hidden at first, since one customer's list needs no name column; AbrirCredito shows it when
    // all customers are listed.
    grid->setColumnHidden(ColNomCliente, true);
    grid->setColumnWidth(ColNomCliente, 140);
    grid->setColumnWidth(ColDocumento, 90);
    grid->setColumnWidth(ColFactura, 90);
    // The cellClicked signal covers the mouse only; the filter lets eventFilter react to the
    // keyboard as well.
    grid->installEventFilter(this);

    LblAdeudo = new QLabel(this);
    LblAdeudo->setObjectName(text::u8("LblAdeudo"));
    LblAdeudo->setFont(negrita);
    LblSeleccion = new QLabel(this);
    LblSeleccion->setObjectName(text::u8("LblSeleccion"));
    LblSeleccion->hide();
    auto* totales = new QHBoxLayout;
    totales->addWidget(new QLabel(text::u8("Adeudo Total:"), this));
    totales->addWidget(LblAdeudo);
    totales->addStretch(1);
    totales->addWidget(LblSeleccion);

    // The left-hand panel of the current note.
    PanelIzquierdo = new QWidget(this);
    PanelIzquierdo->setObjectName(text::u8("PanelIzquierdo"));
    BtnDescuentoProntoPago = ui::pushButton(PanelIzquierdo, QStringLiteral("BtnDescuentoProntoPago"), text::u8("Descuento Pronto Pago"));
    BtnSeguimientoANota = ui::pushButton(PanelIzquierdo, QStringLiteral("BtnSeguimientoANota"), text::u8("Seguimiento a Nota"));
    auto* izquierdo = new QVBoxLayout(PanelIzquierdo);
    izquierdo->setContentsMargins(0, 0, 0, 0);
    izquierdo->addWidget(BtnDescuentoProntoPago);
    izquierdo->addWidget(BtnSeguimientoANota);
    izquierdo->addStretch(1);
    // Stays hidden until a note is current; mostrarPanelIzquierdo opens it.
    PanelIzquierdo->hide();

    auto* centro = new QVBoxLayout;
    centro->addLayout(barraCliente);
    centro->addLayout(barraModos);
    centro->addWidget(grid, 1);
    centro->addLayout(totales);

    // The payments panel.
    auto* pagos = new QGroupBox(text::u8("Pagos"), this);
    pagos->setObjectName(text::u8("GrpPagos"));
    GrpPorCantidad = new QGroupBox(text::u8("Pagar por Cantidad"), pagos);
    GrpPorCantidad->setObjectName(text::u8("GrpPorCantidad"));
    TxtCantidad = ui::lineEdit(GrpPorCantidad, QStringLiteral("TxtCantidad"));
    // Escaped because the separator goes into a regular expression, where a plain point would
    // match any character.
    const QString separador = QRegularExpression::escape(QString(text::workstationLocale().decimalSeparator));
    // Accepts digits with at most one decimal separator. With a point as separator, "12.50" can be
    // typed but "-5" and "1,200" cannot. An empty box also matches, and the validator does not
    // restrict text set by code.
    TxtCantidad->setValidator(new QRegularExpressionValidator(QRegularExpression(text::u8("\\d*(") + separador + text::u8("\\d*)?")), TxtCantidad));
    BtnAbonar = ui::pushButton(GrpPorCantidad, QStringLiteral("BtnAbonar"), text::u8("Abonar"));
    TSNotasSeleccionadas = new QCheckBox(text::u8("Abonar notas seleccionadas"), GrpPorCantidad);
    TSNotasSeleccionadas->setObjectName(text::u8("TSNotasSeleccionadas"));
    auto* porCantidad = new QGridLayout(GrpPorCantidad);
    porCantidad->addWidget(new QLabel(text::u8("Cantidad a Pagar:"), GrpPorCantidad), 0, 0);
    porCantidad->addWidget(TxtCantidad, 0, 1);
    porCantidad->addWidget(BtnAbonar, 0, 2);
    porCantidad->addWidget(TSNotasSeleccionadas, 1, 0, 1, 3);
    GrpPorNota = new QGroupBox(text::u8("Pagar por Nota"), pagos);
    GrpPorNota->setObjectName(text::u8("GrpPorNota"));
    BtnPagarNotas = ui::pushButton(GrpPorNota, QStringLiteral("BtnPagarNotas"), text::u8("Pagar Notas Seleccionadas"));
    (new QVBoxLayout(GrpPorNota))->addWidget(BtnPagarNotas);
    GrpTipoDePago = new QGroupBox(text::u8("Tipo de Pago"), pagos);
    GrpTipoDePago->setObjectName(text::u8("GrpTipoDePago"));
    auto* tipos = new QGridLayout(GrpTipoDePago);
    auto* grupoTipos = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        RbTipo[i] = new QRadioButton(text::u8(Tipos[i]), GrpTipoDePago);
        RbTipo[i]->setObjectName(QStringLiteral("RbTipo%1").arg(i + 1));
        grupoTipos->addButton(RbTipo[i], i);
        // Two buttons per row: index 3 lands in row 1, column 1, and index 4 alone in row 2,
        // column 0.
        tipos->addWidget(RbTipo[i], i / 2, i % 2);
    }
    // One type is checked from the start and the group is exclusive, so datosDePago finds a
    // checked button.
    RbTipo[0]->setChecked(true);
    TxtNoOperacion = ui::lineEdit(pagos, QStringLiteral("TxtNoOperacion"));
    TxtCuentaOrdenante = ui::lineEdit(pagos, QStringLiteral("TxtCuentaOrdenante"));
    TxtRFCEmisor = ui::lineEdit(pagos, QStringLiteral("TxtRFCEmisor"));
    TxtNombreBanco = ui::lineEdit(pagos, QStringLiteral("TxtNombreBanco"));
    TxtReferencia = ui::lineEdit(pagos, QStringLiteral("TxtReferencia"));
    TxtInfoExtra = ui::lineEdit(pagos, QStringLiteral("TxtInfoExtra"));
    Fecha = new QDateTimeEdit(pagos);
    Fecha->setObjectName(text::u8("Fecha"));
    Fecha->setCalendarPopup(true);
    Fecha->setDisplayFormat(text::u8("dd/MM/yyyy HH:mm"));
    ChkAfectarBancos = new QCheckBox(text::u8("Afectar Bancos"), pagos);
    ChkAfectarBancos->setObjectName(text::u8("ChkAfectarBancos"));
    CmbCuenta = new QComboBox(pagos);
    CmbCuenta->setObjectName(text::u8("CmbCuenta"));
    // Starts disabled to agree with the unticked bank box; the toggled connection further down
    // keeps the two in step.
    CmbCuenta->setEnabled(false);
    auto* datos = new QFormLayout;
    datos->addRow(text::u8("No. Operación:"), TxtNoOperacion);
    datos->addRow(text::u8("Cuenta Ordenante:"), TxtCuentaOrdenante);
    datos->addRow(text::u8("RFC Emisor Cuenta Ordenante:"), TxtRFCEmisor);
    datos->addRow(text::u8("Nombre Banco Ordenante:"), TxtNombreBanco);
    datos->addRow(text::u8("Referencia:"), TxtReferencia);
    datos->addRow(text::u8("Info Extra:"), TxtInfoExtra);
    datos->addRow(text::u8("Fecha de Pago:"), Fecha);
    datos->addRow(ChkAfectarBancos, CmbCuenta);
    datos->setRowWrapPolicy(QFormLayout::WrapLongRows);
    auto* columnaPagos = new QVBoxLayout(pagos);
    columnaPagos->addWidget(GrpPorCantidad);
    columnaPagos->addWidget(GrpPorNota);
    columnaPagos->addWidget(GrpTipoDePago);
    columnaPagos->addLayout(datos);
    columnaPagos->addStretch(1);
    Progreso = new QProgressBar(pagos);
    Progreso->setObjectName(text::u8("Progreso"));
    Progreso->hide();
    columnaPagos->addWidget(Progreso);
    pagos->setFixedWidth(360);

    // The right-hand panel, opened with its handle.
    PanelDerecho = new QWidget(this);
    PanelDerecho->setObjectName(text::u8("PanelDerecho"));
    BtnEstadoDeCuenta = ui::pushButton(PanelDerecho, QStringLiteral("BtnEstadoDeCuenta"), text::u8("Estado de Cuenta"));
    BtnModReporte = ui::pushButton(PanelDerecho, QStringLiteral("BtnModReporte"), text::u8("Mod. Reporte Estado de Cuenta"));
    BtnEstadoDeCuentaDetallado = ui::pushButton(PanelDerecho, QStringLiteral("BtnEstadoDeCuentaDetallado"), text::u8("Estado de Cuenta Detallado"));
    BtnModReporteDetallado = ui::pushButton(PanelDerecho, QStringLiteral("BtnModReporteDetallado"), text::u8("Mod. Reporte Edo. Detallado"));
    BtnHistorialDePagos = ui::pushButton(PanelDerecho, QStringLiteral("BtnHistorialDePagos"), text::u8("Historial de Pagos"));
    BtnCargarArchivo = ui::pushButton(PanelDerecho, QStringLiteral("BtnCargarArchivo"), text::u8("Cargar Archivo de Texto"));
    BtnHistorial = ui::pushButton(PanelDerecho, QStringLiteral("BtnHistorial"), text::u8("Historial"));
    auto* derecho = new QVBoxLayout(PanelDerecho);
    derecho->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {BtnEstadoDeCuenta, BtnModReporte, BtnEstadoDeCuentaDetallado, BtnModReporteDetallado,
                           BtnHistorialDePagos, BtnCargarArchivo, BtnHistorial}) {
        b->setMinimumHeight(34);
        derecho->addWidget(b);
    }
    derecho->addStretch(1);
    PanelDerecho->hide();
    auto* asa = ui::pushButton(this, QStringLiteral("BtnPanelDerecho"), text::u8("||||"));
    asa->setFixedWidth(22);
    asa->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The handle both opens and closes the panel; the actions on its buttons also hide it when
    // they start.
    connect(asa, &QPushButton::clicked, this, [this] { PanelDerecho->setVisible(!PanelDerecho->isVisible()); });

    auto* fila = new QHBoxLayout(this);
    fila->addWidget(PanelIzquierdo);
    fila->addLayout(centro, 1);
    fila->addWidget(pagos);
    fila->addWidget(asa);
    fila->addWidget(PanelDerecho);

    // Wiring.
    connect(txtnocliente, &QLineEdit::returnPressed, this, ui::guarded(this, [this] {
        const QString texto = text::Trim(txtnocliente->text());
        if (texto.isEmpty()) {
            AcBuscarClienteExecute();
            return;
        }
        int id = 0;
        if (!text::TryStrToInt(texto, id) || !CargarCliente(id))
            return;
    }));
    connect(BtnBuscarCliente, &QPushButton::clicked, this, ui::guarded(this, &TFrmCredito::AcBuscarClienteExecute));
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    // Limits F4 to moments when the focus is inside this screen, so other open screens can use the
    // key for themselves.
    f4->setContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut does not pass through the button, so it has to test the button's state itself;
    // in "show all" mode the search is disabled.
    connect(f4, &QShortcut::activated, this, ui::guarded(this, [this] {
        if (BtnBuscarCliente->isEnabled())
            AcBuscarClienteExecute();
    }));
    // Uses clicked, which setChecked does not emit. Code that changes the box must call
    // TSTodosClick itself, as the text file loader does.
    connect(TSTodos, &QCheckBox::clicked, this, ui::guarded(this, &TFrmCredito::TSTodosClick));
    // Enter must respect both the permission held by the group and the temporary disabling of the
    // button while a payment is in progress.
    connect(TxtCantidad, &QLineEdit::returnPressed, this, ui::guarded(this, [this] {
        if (BtnAbonar->isEnabled() && GrpPorCantidad->isEnabled())
            AcAbonarExecute();
    }));
    connect(BtnAbonar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCredito::AcAbonarExecute));
    connect(BtnPagarNotas, &QPushButton::clicked, this, ui::guarded(this, &TFrmCredito::AcPagarNotasSeleccionadasExecute));
    // Uses toggled, so the account list also follows when code ticks or unticks the box.
    connect(ChkAfectarBancos, &QCheckBox::toggled, CmbCuenta, &QWidget::setEnabled);
    connect(BtnEstadoDeCuenta, &QPushButton::clicked, this, ui::guarded(this, [this] { AcEstadoDeCuentaExecute(false); }));
    connect(BtnEstadoDeCuentaDetallado, &QPushButton::clicked, this,
            ui::guarded(this, [this] { AcEstadoDeCuentaExecute(true); }));
    connect(BtnModReporte, &QPushButton::clicked, this, ui::guarded(this, [this] { AcModificarReporteExecute(false); }));
    connect(BtnModReporteDetallado, &QPushButton::clicked, this,
            ui::guarded(this, [this] { AcModificarReporteExecute(true); }));
    connect(BtnHistorialDePagos, &QPushButton::clicked, this, ui::guarded(this, &TFrmCredito::AcHistorialDePagosExecute));
    connect(BtnCargarArchivo, &QPushButton::clicked, this, ui::guarded(this, &TFrmCredito::AcCargarArchivoDeTextoExecute));
    connect(BtnHistorial, &QPushButton::clicked, this, ui::guarded(this, &TFrmCredito::AcHistorialExecute));
    connect(BtnDescuentoProntoPago, &QPushButton::clicked, this,
            ui::guarded(this, &TFrmCredito::AcDescuentoProntoPagoExecute));
    connect(BtnSeguimientoANota, &QPushButton::clicked, this, ui::guarded(this, &TFrmCredito::AcSeguimientoANotaExecute));
    connect(grid, &QTableWidget::itemSelectionChanged, this, [this] { sumarSeleccion(); });
    connect(grid, &QTableWidget::cellClicked, this, [this] { mostrarPanelIzquierdo(); });
    // Hides the note panel once the focus goes to another control of this screen. The grid and the
    // panel's own buttons are excepted, or the panel would vanish before its button could be
    // clicked. Focus leaving the application (null) or going to another window changes nothing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        if (ahora && ahora != grid && isAncestorOf(ahora) && !PanelIzquierdo->isAncestorOf(ahora))
            PanelIzquierdo->hide();
    });
}

// Reacts to the release rather than the press, because by then the grid has already moved its
// current row. The event is passed on, so the grid still handles it normally.
bool TFrmCredito::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == grid && evento->type() == QEvent::KeyRelease)
        mostrarPanelIzquierdo();
    return QWidget::eventFilter(objeto, evento);
}

void TFrmCredito::cargarCuentas()
{
    CmbCuenta->clear();
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           text::u8("SELECT Id, Banco || '-' || Cuenta FROM tbl_app_cuentasbancos ORDER BY Banco, Id"));
    // The account's Id travels as item data, which is what datosDePago reads back; the text is for
    // display.
    while (q.next())
        CmbCuenta->addItem(q.value(1).toString(), q.value(0));
    // The first item added to an empty combo box becomes current by itself. Clearing that forces a
    // deliberate choice, and the payment checks treat index -1 as no account.
    CmbCuenta->setCurrentIndex(-1);
}

void TFrmCredito::FormActivate()
{
    aplicarPermisos();
    moverMarcador(PorPagar);
}

// Enables controls from the user's modules and the "show all" box together. Statements, payment
// history, discount and customer search are off while all customers are listed. Both conditions
// are combined here, so call this again after either one changes.
void TFrmCredito::aplicarPermisos()
{
    const bool todos = TSTodos->isChecked();
    GrpPorCantidad->setEnabled(core::Activado(core::ModPagarPorCantidad));
    GrpPorNota->setEnabled(core::Activado(core::ModPagarPorNota));
    Fecha->setEnabled(core::Activado(core::ModCambiarFechaDePago));
    BtnEstadoDeCuenta->setEnabled(!todos && core::Activado(core::ModEstadosDeCuenta));
    BtnEstadoDeCuentaDetallado->setEnabled(!todos && core::Activado(core::ModEstadosDeCuenta));
    BtnHistorialDePagos->setEnabled(!todos && core::Activado(core::ModHistorialDePagos));
    BtnHistorial->setEnabled(core::Activado(core::ModCancelacionDePagos));
    BtnModReporte->setEnabled(core::Activado(core::ModModificarComprobante));
    BtnModReporteDetallado->setEnabled(core::Activado(core::ModModificarComprobante));
    BtnDescuentoProntoPago->setEnabled(!todos && core::Activado(core::ModDescuentos));
    BtnBuscarCliente->setEnabled(!todos);
}

// Takes the marker out of its old cell before placing it again, so the layout holds it once. Mode
// 3 goes to column 2; values outside 1 to 4 are clamped to the nearest end.
void TFrmCredito::moverMarcador(int tipo)
{
    barraModos_->removeWidget(Marcador);
    barraModos_->addWidget(Marcador, 1, std::clamp(tipo, 1, 4) - 1);
}

QString TFrmCredito::NombreCliente() const
{
    return lblnombre->text();
}

// Returns the Id from the hidden column of the current row, or 0 when there is none. Callers use 0
// to mean that no note is chosen.
int TFrmCredito::EntradaActual() const
{
    const int fila = grid->currentRow();
    return fila >= 0 && grid->item(fila, ColId) ? grid->item(fila, ColId)->text().toInt() : 0;
}

// Reads the document number back from the cell text, so that column must keep the plain number
// without formatting. Gives 0 when no row is current.
int TFrmCredito::DocumentoActual() const
{
    const int fila = grid->currentRow();
    return fila >= 0 && grid->item(fila, ColDocumento) ? grid->item(fila, ColDocumento)->text().toInt() : 0;
}

// Makes the given customer current and lists the notes still to be paid. When the Id is not found
// it returns false and leaves the previous customer and list as they were.
bool TFrmCredito::CargarCliente(int id)
{
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), text::u8("SELECT Nombre, Direccion FROM tbl_app_clientes WHERE Id = :id"),
                           {{text::u8("id"), id}});
    if (!q.next()) {
        ui::ShowMessage(text::u8("No se encontró el cliente, gracias!"));
        return false;
    }
    // Must be set before AbrirCredito runs, since that method takes its customer from here.
    cliente_ = id;
    txtnocliente->setText(QString::number(id));
    lblnombre->setText(q.value(0).toString());
    lbldireccion->setText(q.value(1).toString());
    grid->setFocus();
    AbrirCredito(PorPagar);
    return true;
}

void TFrmCredito::limpiarCliente()
{
    cliente_.reset();
    txtnocliente->clear();
    lblnombre->clear();
    lbldireccion->clear();
}

// Reloads the list for one mode and brings the debt total, marker, payment boxes and permissions
// into line with it. Every reload replaces all rows and moves the current row to the first one, so
// read the current note beforehand if it is still needed.
void TFrmCredito::AbrirCredito(int Tipo)
{
    TipoMuestreo = std::clamp(Tipo, 1, 4);
    LblSeleccion->hide();
    const bool todos = TSTodos->isChecked();
    // Without a customer and without "show all" there is nothing to list, so the rows on screen
    // are left untouched.
    if (!cliente_ && !todos) {
        ui::ShowMessage(text::u8("Por favor selecciona el cliente que deseas visualizar, o da click en la opción \"Mostrar Todos\""));
        return;
    }
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // One instant serves the debt, the filter and the colouring, so they share the same idea of
    // what is overdue.
    const QDateTime ahora = QDateTime::currentDateTime();
    // An empty value stands for all customers, even if a customer had been chosen.
    const std::optional<int> cliente = todos ? std::nullopt : cliente_;
    // The mode is not passed on: the total is the debt of the customer, or of all of them, and not
    // the sum of the rows shown.
    adeudo_ = GuardadoCredito::Adeudos(cnn, cliente, ahora).Total;
    LblAdeudo->setText(text::FormatMoney(adeudo_));
    grid->setColumnHidden(ColNomCliente, !todos);
    if (todos)
        grid->setColumnWidth(ColNomCliente, 140);

    // Indexed by mode minus 1. A note due exactly now counts as up to date, since the overdue test
    // is strict. An unpaid note with no due date matches neither of the two date filters and
    // appears only among all those to be paid.
    static const char* const filtros[] = {"c.Pagado = 0", "c.Pagado = 0 AND c.FechaVencimiento < :ahora",
                                          "c.Pagado = 0 AND c.FechaVencimiento >= :ahora", "c.Pagado = 1"};
    const QString filtro = text::u8(filtros[TipoMuestreo - 1]);
    QVariantMap params{{text::u8("todos"), todos ? 1 : 0}, {text::u8("c"), cliente.value_or(0)}};
    // Bound only for the two filters that contain the placeholder, so the parameters match the
    // statement. The filter text itself comes from the fixed table above, not from user input.
    if (filtro.contains(text::u8(":ahora")))
        params.insert(text::u8("ahora"), db::dbDateTime(ahora));
    QSqlQuery q = db::exec(cnn,
                           text::u8("SELECT c.Id, c.Documento, cl.Nombre, c.Cantidad, c.Fecha, c.FechaVencimiento, c.saldo, "
                             "s.Factura, s.InfoExtra, c.Cliente FROM tbl_app_credito AS c LEFT JOIN tbl_app_saldos AS s ON "
                             "s.Id = c.Documento LEFT JOIN tbl_app_clientes AS cl ON cl.Id = c.Cliente WHERE (:todos = 1 OR "
                             "c.Cliente = :c) AND ")
                               + filtro + text::u8(" ORDER BY c.FechaVencimiento, c.Id"),
                           params);
    grid->setRowCount(0);
    const QBrush vencida(QColor(255, 128, 0));
    while (q.next()) {
        const int fila = grid->rowCount();
        grid->insertRow(fila);
        const QDateTime vence = db::readDateTime(q.value(5));
        // Follows both the order of the SELECT and that of Columna, because the loop below uses
        // the index as the column number.
        const QString textos[] = {q.value(0).toString(),
                                  q.value(1).toString(),
                                  q.value(2).toString(),
                                  text::FormatMoney(q.value(3).toDouble()),
                                  Dia(q.value(4)),
                                  Dia(q.value(5)),
                                  text::FormatMoney(q.value(6).toDouble()),
                                  q.value(7).toString(),
                                  q.value(8).toString(),
                                  q.value(9).toString()};
        for (int c = 0; c < 10; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            if (c == ColCantidad || c == ColSaldo)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Keeps the unformatted balance beside the displayed money text, so that selections
            // can be summed without parsing currency.
            if (c == ColSaldo)
                item->setData(Qt::UserRole, q.value(6).toDouble());
            // Paid notes are never marked, however old their due date; a note without a valid due
            // date is not marked either.
            if (TipoMuestreo != Pagados && vence.isValid() && vence < ahora) {
                // The style's text colour may not read on the mark (a dark style's white on orange).
                item->setBackground(vencida);
                item->setForeground(text::textColorOn(vencida.color()));
            }
            grid->setItem(fila, c, item);
        }
    }
    // Makes the note with the earliest due date current, so EntradaActual has a value straight
    // after loading. The cell is in a visible column because the Id column is hidden.
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, ColDocumento, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    // Payment, discount and file loading are hidden in the paid list, where no row has anything
    // left to pay.
    const bool ofrecerPagos = TipoMuestreo != Pagados;
    GrpPorCantidad->setVisible(ofrecerPagos);
    GrpPorNota->setVisible(ofrecerPagos);
    BtnDescuentoProntoPago->setVisible(ofrecerPagos);
    BtnCargarArchivo->setVisible(ofrecerPagos);
    moverMarcador(TipoMuestreo);
    aplicarPermisos();
}

// Qt promises no order for the selected rows, so the Ids are sorted: rows with Ids 42, 7 and 19
// come back as 7, 19, 42.
QList<int> TFrmCredito::entradasSeleccionadas() const
{
    QList<int> ids;
    for (const QModelIndex& fila : grid->selectionModel()->selectedRows(ColId))
        ids.append(fila.data().toInt());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Shows the total from two rows up, as a single balance can already be read in its row. Balances
// of 150.50 and 200.00 give 350.50, added from the raw numbers kept under UserRole.
void TFrmCredito::sumarSeleccion()
{
    const QModelIndexList filas = grid->selectionModel()->selectedRows(ColSaldo);
    if (filas.size() < 2) {
        LblSeleccion->hide();
        return;
    }
    double suma = 0;
    for (const QModelIndex& fila : filas)
        suma += fila.data(Qt::UserRole).toDouble();
    LblSeleccion->setText(text::u8("Saldo Total Notas Seleccionadas: ") + text::FormatMoney(suma));
    LblSeleccion->show();
}

void TFrmCredito::mostrarPanelIzquierdo()
{
    PanelIzquierdo->setVisible(EntradaActual() > 0);
}

// Switches between one customer and all of them. With all, payment is tied to a single note: the
// "selected notes" box is ticked and locked, and the grid takes one row at a time. Going back
// unticks it, allows several rows again and leaves an empty screen waiting for a customer number.
void TFrmCredito::TSTodosClick()
{
    const bool todos = TSTodos->isChecked();
    grid->setRowCount(0);
    limpiarCliente();
    TSNotasSeleccionadas->setChecked(todos);
    TSNotasSeleccionadas->setEnabled(!todos);
    grid->setSelectionMode(todos ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    aplicarPermisos();
    if (todos) {
        // Has to follow limpiarCliente, which empties this label.
        lblnombre->setText(text::u8("TODOS"));
        AbrirCredito(PorPagar);
        return;
    }
    adeudo_ = 0;
    LblAdeudo->clear();
    moverMarcador(PorPagar);
    txtnocliente->setFocus();
}

void TFrmCredito::AcBuscarClienteExecute()
{
    customers::BuscarCliente(customers::VentanaCredito, this);
}

// Collects the payment fields as they stand, without checking them; on the payment buttons
// comprobarAntesDePagar runs first.
TDatosDePago TFrmCredito::datosDePago() const
{
    TDatosDePago d;
    for (int i = 0; i < 5; ++i)
        if (RbTipo[i]->isChecked())
            d.Tipo = static_cast<TTipoPagoCredito>(i);
    d.Fecha = Fecha->dateTime();
    d.InfoExtra = TxtInfoExtra->text();
    d.CuentaOrdenante = TxtCuentaOrdenante->text();
    d.RFCEmisorCuentaOrdenante = TxtRFCEmisor->text();
    d.NombreBancoOrdenante = TxtNombreBanco->text();
    d.NoOperacion = TxtNoOperacion->text();
    d.Referencia = TxtReferencia->text();
    // The bank account is filled in only when the box is ticked and an account is chosen;
    // otherwise CuentaBanco keeps its default.
    if (ChkAfectarBancos->isChecked() && CmbCuenta->currentIndex() >= 0)
        d.CuentaBanco = CmbCuenta->currentData().toInt();
    return d;
}

// Built anew on each call, so it carries the user and workstation of that moment.
GuardadoCredito TFrmCredito::guardado() const
{
    return GuardadoCredito(core::Sesion().ConfUsuario, core::EstacionDeTrabajo());
}

// Checks shared by both ways of paying. It stops at the first failure, tells the user and returns
// false; it can also tick the bank box as a side effect.
bool TFrmCredito::comprobarAntesDePagar()
{
    // Applied before each payment because despuesDelPago unticks the box again. It must come
    // before the account test, so that a forced bank movement also demands an account.
    if (core::Sesion().ConfSiempreBancos == 1)
        ChkAfectarBancos->setChecked(true);
    if (ChkAfectarBancos->isChecked() && CmbCuenta->currentIndex() < 0) {
        Informar(text::u8(MensajeSinCuenta));
        return false;
    }
    if (!cliente_ && !TSTodos->isChecked()) {
        Informar(text::u8(MensajeSinCliente));
        return false;
    }
    // A payment dated exactly now is accepted; only a later moment is refused.
    if (Fecha->dateTime() > QDateTime::currentDateTime()) {
        Informar(text::u8(MensajeFechaFutura));
        return false;
    }
    return true;
}

// Pays an amount. What it is applied to depends on the form: the current note, the selected notes,
// or the customer with no note named.
void TFrmCredito::AcAbonarExecute()
{
    if (!comprobarAntesDePagar())
        return;
    // Keeps a second click, or Enter in the amount box, from starting another payment while this
    // one runs. The scope guard enables the button again on every way out, exceptions included.
    BtnAbonar->setEnabled(false);
    const auto habilitar = qScopeGuard([this] { BtnAbonar->setEnabled(true); });
    if (!DesdeArchivoDeTexto && !Confirmar(text::u8(PreguntaAbono)))
        return;
    TAbono abono;
    abono.Cantidad = text::StrToFloat(TxtCantidad->text());
    abono.Datos = datosDePago();
    abono.Cliente = cliente_.value_or(0);
    const QList<int> elegidas = entradasSeleccionadas();
    // "Show all", or the ticked box with fewer than two rows selected, pays the current note. The
    // ticked box with two or more rows passes all their Ids. With the box unticked Entradas stays
    // empty, and only the amount and the customer go along.
    if (TSTodos->isChecked() || (TSNotasSeleccionadas->isChecked() && elegidas.size() < 2)) {
        if (EntradaActual() == 0) {
            Informar(text::u8(MensajeSinCliente));
            return;
        }
        abono.Entradas = {EntradaActual()};
    } else if (TSNotasSeleccionadas->isChecked()) {
        abono.Entradas = elegidas;
    }
    TPagoGuardado pago;
    // The refusal is recognised by comparing its text, so the thrown message must stay identical
    // to MensajeAdeudoMenor for the cursor to return to the amount. Every refusal is thrown on,
    // and despuesDelPago is then not reached.
    try {
        pago = guardado().Abonar(abono);
    } catch (const text::Refusal& rechazo) {
        // The amount is what to correct; the guard shows the message.
        if (rechazo.message() == text::u8(MensajeAdeudoMenor)) {
            TxtCantidad->setFocus();
            TxtCantidad->selectAll();
        }
        throw;
    }
    despuesDelPago(pago, true);
}

// With two or more rows selected this becomes a payment by amount for the sum of their balances;
// otherwise the current note is paid through PagarNota, which is given no amount.
void TFrmCredito::AcPagarNotasSeleccionadasExecute()
{
    const QModelIndexList filas = grid->selectionModel()->selectedRows(ColSaldo);
    if (filas.size() >= 2) {
        double suma = 0;
        for (const QModelIndex& fila : filas)
            suma += fila.data(Qt::UserRole).toDouble();
        // AcAbonarExecute reads its input from the form, so the sum is written into the box and
        // the "selected notes" box is ticked before the call. Balances of 100 and 250.5 put 350.5
        // there. The checks and the confirmation are left to that method, so the user is asked
        // once.
        TxtCantidad->setText(text::FloatToStr(suma));
        TSNotasSeleccionadas->setChecked(true);
        AcAbonarExecute();
        return;
    }
    if (!comprobarAntesDePagar())
        return;
    if (EntradaActual() == 0) {
        Informar(text::u8(MensajeSinCliente));
        return;
    }
    if (!Confirmar(text::u8(PreguntaPago)))
        return;
    const TPagoGuardado pago = guardado().PagarNota(EntradaActual(), datosDePago());
    despuesDelPago(pago, false);
}

// Uses the debt and the current document as shown at this moment, so it has to run while the list
// still belongs to the payment.
void TFrmCredito::imprimirRecibo(const TPagoGuardado& pago)
{
    ImprimirRecibo(pago.Folio, core::EstacionDeTrabajo(), adeudo_, DocumentoActual());
}

// Closing steps after a stored payment: release the bank box, print, reload, clear the fields. The
// order matters, as reloading replaces both adeudo_ and the current row that the receipt uses.
void TFrmCredito::despuesDelPago(const TPagoGuardado& pago, bool vaciarInfoExtra)
{
    if (ChkAfectarBancos->isChecked()) {
        ChkAfectarBancos->setChecked(false);
        CmbCuenta->setEnabled(false);
    }
    // The payment is stored: a printing failure is reported and the list still follows.
    ui::guard(this, [&] { imprimirRecibo(pago); });
    // Either way the list returns to the notes still to be paid, whichever mode was open before.
    if (cliente_ && !TSTodos->isChecked())
        CargarCliente(*cliente_);
    else
        AbrirCredito(PorPagar);
    TxtCantidad->clear();
    // During a file load the typed payment data stays in place from one payment to the next.
    if (DesdeArchivoDeTexto)
        return;
    for (QLineEdit* caja : {TxtNoOperacion, TxtReferencia, TxtCuentaOrdenante, TxtNombreBanco, TxtRFCEmisor})
        caja->clear();
    // Payment by amount clears the extra information; paying a single note or loading a file
    // leaves it for the next payment.
    if (vaciarInfoExtra)
        TxtInfoExtra->clear();
}

// Passes on the debt calculated by the last AbrirCredito, so the statement carries the figure on
// screen.
void TFrmCredito::AcEstadoDeCuentaExecute(bool detallado)
{
    PanelDerecho->hide();
    if (!cliente_) {
        ui::ShowMessage(text::u8(MensajeSeleccionaCliente));
        return;
    }
    EstadoDeCuenta(*cliente_, detallado, adeudo_);
}

// Needs no customer, since the report design can be opened without one; 0 is passed in that case.
void TFrmCredito::AcModificarReporteExecute(bool detallado)
{
    PanelDerecho->hide();
    DisenarEstadoDeCuenta(cliente_.value_or(0), detallado, adeudo_, this);
}

void TFrmCredito::AcDescuentoProntoPagoExecute()
{
    PanelIzquierdo->hide();
    if (!cliente_) {
        ui::ShowMessage(text::u8(MensajeSinCliente));
        return;
    }
    if (!FrmDescuentos)
        return;
    // The dialog's fields are set before it is shown because showModal holds this method until it
    // closes.
    FrmDescuentos->Ventana = VentanaDescuentosCredito;
    FrmDescuentos->Venta = nullptr;
    FrmDescuentos->AbiertoDesde(this);
    ui::showModal(FrmDescuentos);
}

// Applies discount Id to the current note after confirmation. The list then reopens in the mode
// being viewed, which brings in the new balance but moves the current row back to the first.
void TFrmCredito::Descuento(int Id)
{
    const int entrada = EntradaActual();
    if (entrada == 0)
        return;
    if (!Confirmar(text::u8("Estas seguro de querer aplicar un descuento a la nota: ") + QString::number(DocumentoActual())
                   + text::u8("?, el descuento se hará sobre el total de la nota no sobre el saldo.")))
        return;
    guardado().DescuentoProntoPago(entrada, Id);
    ui::ShowMessage(text::u8("Descuento realizado!"));
    AbrirCredito(TipoMuestreo);
}

// Reads the whole file, stores its payments in one AplicarArchivo call, and only then goes through
// the results to print and refresh. A failure in that call therefore leaves the loop, and its
// receipts, unreached.
void TFrmCredito::AcCargarArchivoDeTextoExecute()
{
    PanelDerecho->hide();
    const std::optional<QString> ruta = ui::openFileDialog(text::u8("Abrir"), text::u8("Texto|*.txt"));
    if (!ruta)
        return;
    QFile archivo(*ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        Informar(text::u8(MensajeErrorDeArchivo));
        return;
    }
    QTextStream lector(&archivo);
    const QString texto = lector.readAll();
    // The file's payments name their own customers, so "show all" is left first. setChecked does
    // not emit clicked, hence the direct call.
    if (TSTodos->isChecked()) {
        TSTodos->setChecked(false);
        TSTodosClick();
    }
    if (core::Sesion().ConfSiempreBancos == 1)
        ChkAfectarBancos->setChecked(true);
    if (ChkAfectarBancos->isChecked() && CmbCuenta->currentIndex() < 0) {
        Informar(text::u8(MensajeSinCuenta));
        return;
    }
    // A range of 0 to 0 makes the bar a busy indicator, as no progress count is available here.
    Progreso->setRange(0, 0);
    Progreso->show();
    const auto ocultar = qScopeGuard([this] { Progreso->hide(); });
    // The form is read once, and the same payment data goes along with the whole text. Unticking
    // the bank box later in the loop therefore has no effect on these payments.
    const QList<TPagoGuardado> pagos = guardado().AplicarArchivo(texto, datosDePago());
    DesdeArchivoDeTexto = true;
    // Resets the flag even if a receipt or a reload throws; left on, it would skip the
    // confirmation and the clearing of fields in later manual payments.
    const auto fin = qScopeGuard([this] { DesdeArchivoDeTexto = false; });
    const GuardadoCredito recibos = guardado();
    for (const TPagoGuardado& pago : pagos) {
        recibos.LlenarRecibo(pago.Folio);
        // Loads the payment's own customer first, so that the debt and the current document on the
        // receipt are that customer's.
        CargarCliente(pago.Cliente);
        despuesDelPago(pago, false);
    }
}

void TFrmCredito::AcHistorialDePagosExecute()
{
    PanelDerecho->hide();
    if (!cliente_ || !FrmHistorialPagos) {
        ui::ShowMessage(text::u8(MensajeSeleccionaCliente));
        return;
    }
    FrmHistorialPagos->Cliente = *cliente_;
    ui::showModal(FrmHistorialPagos);
}

// The cancellations window may change balances, so the list is reloaded once it closes.
void TFrmCredito::AcHistorialExecute()
{
    PanelDerecho->hide();
    if (!FrmCancelacionesCredito)
        return;
    FrmCancelacionesCredito->AdeudoMostrado = AdeudoMostrado();
    FrmCancelacionesCredito->Reabrir();
    ui::showModal(FrmCancelacionesCredito);
    // Without this test AbrirCredito would ask for a customer when the window was opened from an
    // empty screen.
    if (cliente_ || TSTodos->isChecked())
        AbrirCredito(PorPagar);
}

// Opens the follow-up of the current note, and does nothing when there is no row or the note is no
// longer in the table.
void TFrmCredito::AcSeguimientoANotaExecute()
{
    PanelIzquierdo->hide();
    const int fila = grid->currentRow();
    if (grid->rowCount() == 0 || fila < 0 || !FrmSeguimientoNota)
        return;
    const QString cliente = TSTodos->isChecked() ? grid->item(fila, ColNomCliente)->text() : lblnombre->text();
    // Amount and balance are read from the database again, because the cells hold formatted money
    // and may be older than the stored values.
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal), text::u8("SELECT Cantidad, saldo FROM tbl_app_credito WHERE Id = :id"),
                           {{text::u8("id"), EntradaActual()}});
    if (!q.next())
        return;
    FrmSeguimientoNota->Mostrar(DocumentoActual(), cliente, q.value(0).toDouble(), q.value(1).toDouble());
}
