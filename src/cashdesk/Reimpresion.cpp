/*
 * Lists sales notes, remissions, transfers and cash withdrawals in four tabs, prints the selected
 * one again and corrects a note's customer, salesperson or payment method. Showing the window runs
 * showEvent, FormActivate, NotasDelPeriodo and CargarNotas, unless DesdeBusqueda was set
 * beforehand. CargarNotas remembers its condition and parameters, so that a correction can repeat
 * the same search and return to the same row. The current row of GridSaldos is the state the sales
 * tab shares: the lines, the reprint, the extra data and both corrections take their note from it
 * through NotaActual.
 */
#include "cashdesk/Reimpresion.h"

#include "cashdesk/DocumentosCaja.h"
#include "cashdesk/ListasDeCaja.h"
#include "cashdesk/MostrarDatosExtras.h"
#include "cashdesk/ReimpresionDeNotas.h"
#include "core/Conexiones.h"
#include "core/Modulos.h"
#include "core/PeriodosDeHistorial.h"
#include "core/Sesion.h"
#include "customers/EntregaDeClientes.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/StatementCache.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "sales/DocumentosDeEnvio.h"
#include "sales/VentaAbierta.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::cashdesk;

namespace {

// The values are tab indexes, so their order must follow the addTab calls of the constructor;
// otherwise PageControl1Change would check the wrong module and load the wrong list.
enum Pestana : int { PestanaVentas, PestanaRemisiones, PestanaTraspasos, PestanaRetiros };

// Documents that are not cancelled carry this marker as their cancellation date.
const QString SinCancelar = QStringLiteral("21/12/3000");

QColor ColorCancelada()
{
    return QColor(255, 119, 122);
}

QSqlDatabase cnn()
{
    return core::Conexion(core::CnnPrincipal);
}

QString dinero(const QVariant& valor)
{
    return text::FormatMoney(valor.toDouble());
}

QString sino(const QVariant& valor)
{
    return db::readBool(valor) ? text::u8("Sí") : QStringLiteral("No");
}

QString memo(const QVariant& valor)
{
    return valor.toString().left(LargoDeMemo);
}

// The marker date means alive in both lists that ask here, while an empty date depends on the
// list: sales pass true, so an empty one is alive, and remissions pass false, so it counts as
// cancelled. The comparison is by text, so the date must arrive in the marker's form.
bool Cancelado(const QString& fechaCancelacion, bool vaciaEsViva)
{
    if (fechaCancelacion == SinCancelar)
        return false;
    return !(vaciaEsViva && fechaCancelacion.isEmpty());
}

// The lines and the splitter of a document list: shown always, or once by its button.
void MostrarRenglones(QTableWidget* renglones, bool mostrar)
{
    renglones->setVisible(mostrar);
}

bool ConfirmarCorreccion()
{
    return ui::MessageDlg(text::u8("¿Estas seguro de querer reasignar los datos?"), ui::MessageKind::Confirmation,
                          ui::Buttons::YesNo)
           == ui::DialogResult::Yes;
}

} // namespace

TFrmReimpresion::TFrmReimpresion(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmReimpresion"));
    setWindowTitle(text::u8("Reimpresión"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(pestanaVentas(), QStringLiteral("Ventas"));
    PageControl1->addTab(pestanaRemisiones(), QStringLiteral("Remisiones"));
    PageControl1->addTab(pestanaTraspasos(), QStringLiteral("Traspasos"));
    PageControl1->addTab(pestanaRetiros(), QStringLiteral("Retiros de Efectivo"));
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(PageControl1);
    // Connected after the tabs are added, because adding the first tab already changes the current
    // index and would load a list before the window is complete. FormCreate comes last, as it
    // fills a list that pestanaVentas creates.
    connect(PageControl1, &QTabWidget::currentChanged, this, ui::guarded(this, &TFrmReimpresion::PageControl1Change));
    resize(1180, 680);
    FormCreate();
}

// Creates the controls of the sales tab, lays them out and connects them last, when the controls
// the slots read exist. The sheet is returned unattached; the constructor adds it to PageControl1,
// which takes it over.
QWidget* TFrmReimpresion::pestanaVentas()
{
    auto* hoja = new QWidget(this);
    hoja->setObjectName(QStringLiteral("TabVentas"));
    Edit1 = cajaDeNumero(hoja, "Edit1");
    txtinfoextra = new QLineEdit(hoja);
    txtinfoextra->setObjectName(QStringLiteral("txtinfoextra"));
    ResaltarAlEnfocar(txtinfoextra);
    BtnBuscar = ui::nonDefaultButton(hoja, QStringLiteral("BtnBuscar"), QStringLiteral("Buscar"));
    CmbPeriodo = core::ListaDePeriodos(hoja, QStringLiteral("CmbPeriodo"));
    ChkDetalle = new QCheckBox(text::u8("Siempre Mostrar Detalle"), hoja);
    ChkDetalle->setObjectName(QStringLiteral("ChkDetalle"));
    // Ticked before toggled is connected, so building the tab runs no query.
    ChkDetalle->setChecked(true);
    BtnDetalle = ui::nonDefaultButton(hoja, QStringLiteral("BtnDetalle"), QStringLiteral("Mostrar Detalle de Nota"));
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(text::u8("Nota No."), hoja));
    arriba->addWidget(Edit1);
    arriba->addWidget(new QLabel(text::u8("Info Extra:"), hoja));
    arriba->addWidget(txtinfoextra, 1);
    arriba->addWidget(BtnBuscar);
    arriba->addSpacing(12);
    arriba->addWidget(new QLabel(text::u8("Mostrar:"), hoja));
    arriba->addWidget(CmbPeriodo);
    arriba->addSpacing(12);
    arriba->addWidget(ChkDetalle);
    arriba->addWidget(BtnDetalle);

    // The headings must keep the order of the texts CargarNotas builds for each row: 17 columns,
    // from the number at 0 to the cancellation reason at 16. Columns 2 to 7 are the money amounts,
    // which share one width below.
    GridSaldos = ui::listGrid(hoja, QStringLiteral("GridSaldos"),
                         {text::u8("Número"), text::u8("Fecha"), text::u8("Total"), text::u8("Efectivo"), text::u8("Tarjeta"), text::u8("Cheque"), text::u8("Monedero"),
                          text::u8("Cambio"), text::u8("NomCliente"), text::u8("Usuario"), text::u8("Credito"), text::u8("Factura"), text::u8("InfoExtra"),
                          text::u8("Método de Pago"), text::u8("Cuenta"), text::u8("Usuario que canceló"), text::u8("Motivo Cancelación")});
    GridSaldos->horizontalHeader()->setStretchLastSection(false);
    GridSaldos->setColumnWidth(0, 60);
    GridSaldos->setColumnWidth(1, 120);
    for (int c = 2; c <= 7; ++c)
        GridSaldos->setColumnWidth(c, 80);
    GridSaldos->setColumnWidth(8, 160);
    GridProductos = ui::listGrid(hoja, QStringLiteral("GridProductos"),
                            {text::u8("Cantidad"), text::u8("Nombre"), text::u8("Precio"), text::u8("Subtotal"), text::u8("Codigo"), text::u8("Pendientes de Entrega"),
                             text::u8("Unidad"), text::u8("CodigoDeBarras"), text::u8("CodigoOriginal"), text::u8("CodigoParte"), text::u8("CodigoProveedor")});
    GridProductos->horizontalHeader()->setStretchLastSection(false);
    GridProductos->setColumnWidth(0, 70);
    GridProductos->setColumnWidth(1, 280);
    GridProductos->setColumnWidth(5, 150);
    auto* listas = new QSplitter(Qt::Vertical, hoja);
    listas->setObjectName(QStringLiteral("Splitter1"));
    listas->addWidget(GridSaldos);
    listas->addWidget(GridProductos);
    listas->setChildrenCollapsible(false);
    listas->setSizes({300, 200});

    // Customer and salesperson.
    GrpReasignar = new QGroupBox(text::u8("Reasignar Cliente Y/O Vendedor"), hoja);
    GrpReasignar->setObjectName(QStringLiteral("GrpReasignar"));
    auto* btnCliente = ui::nonDefaultButton(GrpReasignar, QStringLiteral("BtnBuscarCliente"), QStringLiteral("Buscar Cliente"));
    LblNombre = new QLabel(GrpReasignar);
    LblNombre->setObjectName(QStringLiteral("LblNombre"));
    LblNombre->setWordWrap(true);
    LstVendedores = new QListWidget(GrpReasignar);
    LstVendedores->setObjectName(QStringLiteral("LstVendedores"));
    auto* btnReasignar = ui::nonDefaultButton(GrpReasignar, QStringLiteral("BtnReasignar"), QStringLiteral("Reasignar"));
    auto* reasignar = new QVBoxLayout(GrpReasignar);
    reasignar->addWidget(btnCliente);
    reasignar->addWidget(LblNombre);
    reasignar->addWidget(new QLabel(text::u8("Vendedor/Repartidor:"), GrpReasignar));
    reasignar->addWidget(LstVendedores, 1);
    reasignar->addWidget(btnReasignar);

    // Payment method.
    GrpMetodo = new QGroupBox(text::u8("Reasignar Forma de Pago"), hoja);
    GrpMetodo->setObjectName(QStringLiteral("GrpMetodo"));
    auto* formas = new QGridLayout;
    // One object name for each entry of FormasDePago(), in the same order; the loop is bounded by
    // that list, so a new payment form needs a name here too. Six forms fill rows 0 to 2, two in
    // each (form 5 goes to row 2, column 1), which leaves row 3 to P/Definir and NA.
    const char* nombres[] = {"ChkEfectivo", "ChkCheque", "ChkTransferencia", "ChkTarjetaCredito", "ChkTarjetaDebito",
                             "ChkTarjetaServicios"};
    for (int i = 0; i < FormasDePago().size(); ++i) {
        auto* caja = new QCheckBox(text::u8(FormasDePago().at(i).Caption), GrpMetodo);
        caja->setObjectName(QLatin1String(nombres[i]));
        CajasDeFormas << caja;
        formas->addWidget(caja, i / 2, i % 2);
    }
    ChkPorDefinir = new QCheckBox(text::u8("P/Definir"), GrpMetodo);
    ChkPorDefinir->setObjectName(QStringLiteral("ChkPorDefinir"));
    ChkNA = new QCheckBox(text::u8("NA"), GrpMetodo);
    ChkNA->setObjectName(QStringLiteral("ChkNA"));
    formas->addWidget(ChkPorDefinir, 3, 0);
    formas->addWidget(ChkNA, 3, 1);
    // Holds the captions of the ticked forms in the order they were ticked. BtnMetodoClick reads
    // the forms from this list and not from the boxes, so FormaMarcada must keep both in step.
    ListBox1 = new QListWidget(GrpMetodo);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMaximumHeight(90);
    txtcuenta = new QLineEdit(GrpMetodo);
    txtcuenta->setObjectName(QStringLiteral("txtcuenta"));
    auto* btnMetodo = ui::nonDefaultButton(GrpMetodo, QStringLiteral("BtnReasignarMetodo"), QStringLiteral("Reasignar Método"));
    auto* metodo = new QVBoxLayout(GrpMetodo);
    metodo->addLayout(formas);
    metodo->addWidget(ListBox1);
    auto* cuenta = new QHBoxLayout;
    cuenta->addWidget(new QLabel(text::u8("Cuenta:"), GrpMetodo));
    cuenta->addWidget(txtcuenta, 1);
    metodo->addLayout(cuenta);
    metodo->addWidget(btnMetodo);

    auto* lado = new QVBoxLayout;
    lado->addWidget(GrpReasignar, 1);
    lado->addWidget(GrpMetodo);
    auto* centro = new QHBoxLayout;
    centro->addWidget(listas, 1);
    auto* ladoWidget = new QWidget(hoja);
    ladoWidget->setLayout(lado);
    ladoWidget->setFixedWidth(300);
    lado->setContentsMargins(0, 0, 0, 0);
    centro->addWidget(ladoWidget);

    BitBtn3 = ui::nonDefaultButton(hoja, QStringLiteral("BitBtn3"), QStringLiteral("&Reimprimir"));
    BitBtn7 = ui::nonDefaultButton(hoja, QStringLiteral("BitBtn7"), QStringLiteral("Datos Extras"));
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(BitBtn7);
    abajo->addWidget(BitBtn3);

    auto* columna = new QVBoxLayout(hoja);
    columna->addLayout(arriba);
    columna->addLayout(centro, 1);
    columna->addLayout(abajo);

    // The number and the extra-info text exclude each other.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { txtinfoextra->clear(); });
    connect(txtinfoextra, &QLineEdit::textEdited, this, [this] { Edit1->clear(); });
    connect(Edit1, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmReimpresion::BtnBuscarClick));
    connect(txtinfoextra, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmReimpresion::BtnBuscarClick));
    connect(BtnBuscar, &QPushButton::clicked, this, ui::guarded(this, &TFrmReimpresion::BtnBuscarClick));
    // activated comes only from a choice by the user, so the setCurrentIndex in NotasDelPeriodo
    // does not query a second time. The entry's data is the number of days.
    connect(CmbPeriodo, &QComboBox::activated, this,
            ui::guarded(this, [this] { NotasDelPeriodo(CmbPeriodo->currentData().toInt()); }));
    // Ticking has to load the lines, because NotaCambiada did not load them while the box was
    // unticked.
    connect(ChkDetalle, &QCheckBox::toggled, this, ui::guarded(this, [this](bool siempre) {
                MostrarRenglones(GridProductos, siempre);
                if (siempre)
                    CargarRenglones();
            }));
    // Loads the lines once, for the current note; with ChkDetalle unticked, NotaCambiada does not
    // follow later row changes.
    connect(BtnDetalle, &QPushButton::clicked, this, ui::guarded(this, [this] {
                MostrarRenglones(GridProductos, true);
                CargarRenglones();
            }));
    connect(GridSaldos, &QTableWidget::currentCellChanged, this, ui::guarded(this, &TFrmReimpresion::NotaCambiada));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded(this, &TFrmReimpresion::BitBtn3Click));
    connect(BitBtn7, &QPushButton::clicked, this, ui::guarded(this, &TFrmReimpresion::BitBtn7Click));
    // VentanaReimpresion is the key under which RegistrarCaja registered the delivery of
    // customers, and that delivery comes back through ElegirCliente.
    connect(btnCliente, &QPushButton::clicked, this,
            ui::guarded(this, [this] { customers::BuscarCliente(customers::VentanaReimpresion, this); }));
    connect(btnReasignar, &QPushButton::clicked, this, ui::guarded(this, &TFrmReimpresion::BtnReasignarClick));
    connect(btnMetodo, &QPushButton::clicked, this, ui::guarded(this, &TFrmReimpresion::BtnMetodoClick));
    // clicked and not toggled: FormaMarcada changes other boxes with setChecked, which does not
    // emit clicked, so it is not entered again for each box it clears.
    for (QCheckBox* caja : CajasDeFormas)
        connect(caja, &QCheckBox::clicked, this, [this, caja] { FormaMarcada(caja); });
    connect(ChkPorDefinir, &QCheckBox::clicked, this, [this] { FormaMarcada(ChkPorDefinir); });
    connect(ChkNA, &QCheckBox::clicked, this, [this] { FormaMarcada(ChkNA); });
    return hoja;
}

QWidget* TFrmReimpresion::pestanaRemisiones()
{
    auto* hoja = new QWidget(this);
    hoja->setObjectName(QStringLiteral("TabRemisiones"));
    Edit2 = cajaDeNumero(hoja, "Edit2");
    CmbPeriodoRemisiones = core::ListaDePeriodos(hoja, QStringLiteral("CmbPeriodoRemisiones"));
    ChkDetalleRemisiones = new QCheckBox(text::u8("Siempre Mostrar Detalle"), hoja);
    ChkDetalleRemisiones->setObjectName(QStringLiteral("ChkDetalleRemisiones"));
    ChkDetalleRemisiones->setChecked(true);
    BtnDetalleRemision = ui::nonDefaultButton(hoja, QStringLiteral("BtnDetalleRemision"), QStringLiteral("Mostrar Detalle de Remisión"));
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(text::u8("Remisión No."), hoja));
    arriba->addWidget(Edit2);
    arriba->addSpacing(12);
    arriba->addWidget(new QLabel(text::u8("Mostrar:"), hoja));
    arriba->addWidget(CmbPeriodoRemisiones);
    arriba->addSpacing(12);
    arriba->addWidget(ChkDetalleRemisiones);
    arriba->addWidget(BtnDetalleRemision);
    arriba->addStretch(1);
    GridRemisiones = ui::listGrid(hoja, QStringLiteral("GridRemisiones"),
                             {text::u8("Id"), text::u8("Total"), text::u8("Fecha"), text::u8("Cliente"), text::u8("Usuario que canceló")});
    GridRemisiones->setColumnWidth(2, 130);
    GridRemisiones->setColumnWidth(3, 260);
    GridProductosRemisiones =
        ui::listGrid(hoja, QStringLiteral("GridProductosRemisiones"), {text::u8("Codigo"), text::u8("Nombre"), text::u8("Precio"), text::u8("Cantidad")});
    GridProductosRemisiones->setColumnWidth(1, 300);
    auto* listas = new QSplitter(Qt::Vertical, hoja);
    listas->addWidget(GridRemisiones);
    listas->addWidget(GridProductosRemisiones);
    listas->setChildrenCollapsible(false);
    BitBtn4 = ui::nonDefaultButton(hoja, QStringLiteral("BitBtn4"), QStringLiteral("&Reimprimir"));
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(BitBtn4);
    auto* columna = new QVBoxLayout(hoja);
    columna->addLayout(arriba);
    columna->addWidget(listas, 1);
    columna->addLayout(abajo);
    // Text that is not a number converts to 0, the value the period list also passes for no
    // number, so Enter on an empty box lists one day.
    connect(Edit2, &QLineEdit::returnPressed, this,
            ui::guarded(this, [this] { CargarRemisiones(Edit2->text().toInt(), 1); }));
    connect(CmbPeriodoRemisiones, &QComboBox::activated, this,
            ui::guarded(this, [this] { CargarRemisiones(0, CmbPeriodoRemisiones->currentData().toInt()); }));
    connect(ChkDetalleRemisiones, &QCheckBox::toggled, this, ui::guarded(this, [this](bool siempre) {
                MostrarRenglones(GridProductosRemisiones, siempre);
                if (siempre)
                    CargarRenglonesRemision();
            }));
    connect(BtnDetalleRemision, &QPushButton::clicked, this, ui::guarded(this, [this] {
                MostrarRenglones(GridProductosRemisiones, true);
                CargarRenglonesRemision();
            }));
    connect(GridRemisiones, &QTableWidget::currentCellChanged, this, ui::guarded(this, &TFrmReimpresion::RemisionCambiada));
    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded(this, &TFrmReimpresion::BitBtn4Click));
    return hoja;
}

// Transfers have no period list and no detail box: the number typed is the whole filter, applied
// at each change of the text, and the lines stay visible.
QWidget* TFrmReimpresion::pestanaTraspasos()
{
    auto* hoja = new QWidget(this);
    hoja->setObjectName(QStringLiteral("TabTraspasos"));
    Edit3 = cajaDeNumero(hoja, "Edit3");
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(text::u8("Traspaso No."), hoja));
    arriba->addWidget(Edit3);
    arriba->addStretch(1);
    GridTraspasos = ui::listGrid(hoja, QStringLiteral("GridTraspasos"), {text::u8("Id"), text::u8("Total"), text::u8("Fecha"), text::u8("Sucursal")});
    GridTraspasos->setColumnWidth(2, 130);
    GridProductosTraspasos = ui::listGrid(hoja, QStringLiteral("GridProductosTraspasos"), {text::u8("Codigo"), text::u8("Nombre"), text::u8("Precio"), text::u8("Cantidad")});
    GridProductosTraspasos->setColumnWidth(1, 300);
    auto* listas = new QSplitter(Qt::Vertical, hoja);
    listas->addWidget(GridTraspasos);
    listas->addWidget(GridProductosTraspasos);
    listas->setChildrenCollapsible(false);
    BitBtn6 = ui::nonDefaultButton(hoja, QStringLiteral("BitBtn6"), QStringLiteral("&Reimprimir"));
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(BitBtn6);
    auto* columna = new QVBoxLayout(hoja);
    columna->addLayout(arriba);
    columna->addWidget(listas, 1);
    columna->addLayout(abajo);
    connect(Edit3, &QLineEdit::textChanged, this, ui::guarded(this, &TFrmReimpresion::CargarTraspasos));
    connect(GridTraspasos, &QTableWidget::currentCellChanged, this,
            ui::guarded(this, &TFrmReimpresion::CargarRenglonesTraspaso));
    connect(BitBtn6, &QPushButton::clicked, this, ui::guarded(this, &TFrmReimpresion::BitBtn6Click));
    return hoja;
}

QWidget* TFrmReimpresion::pestanaRetiros()
{
    auto* hoja = new QWidget(this);
    hoja->setObjectName(QStringLiteral("TabRetiros"));
    GridRetiros = ui::listGrid(hoja, QStringLiteral("GridRetiros"),
                          {text::u8("Id"), text::u8("Fecha"), text::u8("Cantidad"), text::u8("Responsable"), text::u8("Usuario"), text::u8("Motivo")});
    GridRetiros->setColumnWidth(1, 130);
    GridRetiros->setColumnWidth(3, 220);
    GridRetiros->setColumnWidth(4, 160);
    BitBtn8 = ui::nonDefaultButton(hoja, QStringLiteral("BitBtn8"), QStringLiteral("&Reimprimir"));
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(BitBtn8);
    auto* columna = new QVBoxLayout(hoja);
    columna->addWidget(GridRetiros, 1);
    columna->addLayout(abajo);
    connect(BitBtn8, &QPushButton::clicked, this, ui::guarded(this, &TFrmReimpresion::BitBtn8Click));
    return hoja;
}

// ---- Creation and activation ----

void TFrmReimpresion::FormCreate()
{
    // A row of LstVendedores is the position of its id in IndiceVendedores, so both are emptied
    // together and grow together. BtnReasignarClick turns the row into an id that way.
    LstVendedores->clear();
    IndiceVendedores.clear();
    // An exception leaving here would abort the constructor, and the window could not open for
    // reprinting either.
    try {
        QSqlQuery q = db::exec(cnn(), QStringLiteral("SELECT Id, Nombre FROM tbl_app_vendedores ORDER BY Id"));
        while (q.next()) {
            LstVendedores->addItem(q.value(1).toString());
            IndiceVendedores << q.value(0).toInt();
        }
    } catch (const std::exception&) {
        // The list stays as far as it got.
    }
}

void TFrmReimpresion::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The names are forgotten before FormActivate, because the CargarNotas it reaches asks both
    // objects for names.
    clientes_.Olvidar();
    usuarios_.Olvidar();
    ui::guard(this, [this] { FormActivate(); });
}

void TFrmReimpresion::FormActivate()
{
    {
        // Without the blocker, coming back from another tab would run PageControl1Change, and the
        // notes would be queried there and again below.
        const QSignalBlocker quieto(PageControl1);
        PageControl1->setCurrentIndex(PestanaVentas);
    }
    // Read at each activation, so a module switched on or off takes effect the next time this
    // runs.
    GrpReasignar->setEnabled(core::Activado(core::ModReasignarClienteDeNota));
    GrpMetodo->setEnabled(core::Activado(core::ModReasignarFormaDePago));
    // The flag serves one activation: the list already holds the note found by BuscarNota, and
    // NotasDelPeriodo would replace it. It is cleared so that a later showing of the same window
    // loads the day again.
    if (DesdeBusqueda) {
        DesdeBusqueda = false;
        return;
    }
    NotasDelPeriodo(1);
    Edit1->setFocus();
}

void TFrmReimpresion::PageControl1Change()
{
    const int pestana = PageControl1->currentIndex();
    // 0 stands for the sales tab, which needs no module and skips the check below.
    const int modulo = pestana == PestanaRemisiones ? core::ModReimprimirRemisiones
                       : pestana == PestanaTraspasos ? core::ModReimprimirTraspasos
                       : pestana == PestanaRetiros   ? core::ModReimprimirRetiros
                                                     : 0;
    if (modulo != 0 && !core::Activado(modulo)) {
        // The tab has already changed when this runs, so a module that is off sends the user back.
        // The change of index calls this method again for the sales tab, and that inner call loads
        // the notes; nothing is left to do here.
        PageControl1->setCurrentIndex(PestanaVentas);
        return;
    }
    switch (pestana) {
    case PestanaVentas:
        NotasDelPeriodo(1);
        Edit1->setFocus();
        break;
    case PestanaRemisiones:
        CmbPeriodoRemisiones->setCurrentIndex(0);
        CargarRemisiones(0, 1);
        Edit2->setFocus();
        break;
    case PestanaTraspasos: CargarTraspasos(); break;
    default: CargarRetiros(); break;
    }
}

void TFrmReimpresion::keyPressEvent(QKeyEvent* evento)
{
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    QWidget* foco = focusWidget();
    if (evento->key() == Qt::Key_Escape) {
        // Only the lists and reprint buttons of the sales and remissions tabs give the focus back
        // to the code box. The focus was read before close(), which may move it.
        const bool alCodigo = foco == GridSaldos || foco == GridProductos || foco == GridRemisiones
                              || foco == GridProductosRemisiones || foco == BitBtn3 || foco == BitBtn4;
        // The window closes first: while it is modal, the sales screen under it could not take the
        // focus. Padre is null when the window was opened without a sales screen.
        close();
        if (alCodigo && Padre)
            Padre->EnfocarCodigo();
        return;
    }
    if (enter) {
        // Enter on one of these lists presses the reprint button of its tab. With a cancelled note
        // selected the button is disabled and nothing is printed.
        const std::pair<QTableWidget*, QPushButton*> listas[] = {
            {GridSaldos, BitBtn3}, {GridRemisiones, BitBtn4}, {GridTraspasos, BitBtn6}, {GridRetiros, BitBtn8}};
        for (const auto& [lista, boton] : listas)
            if (foco == lista) {
                if (boton->isEnabled())
                    boton->click();
                // Returns also when the button is disabled, so that QDialog does not get the key
                // and press a default button instead.
                return;
            }
    }
    QDialog::keyPressEvent(evento);
}

// ---- The sales list ----

void TFrmReimpresion::CargarNotas(const QString& condicion, const QVariantMap& params)
{
    // Kept for RecargarEnLaFila, which runs the same search again after a correction. It passes
    // these very members, so each is then assigned to itself, which Qt's shared types allow.
    condicionNotas_ = condicion;
    paramsNotas_ = params;
    // Opening the window and every search run the same few statements: they stay prepared, and
    // the server plans each once (its plan reads the date's or the number's index whatever the
    // values) instead of planning both halves of the view at every run.
    db::CachedQuery q = db::execPlannedOnce(
        cnn(), ConsultaDeNotasReimpresas(QStringLiteral("view_app_notastodassinnombres"), condicion), params);
    // Filling the grid and selecting a row would emit currentCellChanged and load lines for rows
    // of a half-filled list. With the signals blocked, NotaCambiada is called once at the end.
    const QSignalBlocker quieto(GridSaldos);
    const QSqlDatabase base = cnn();
    // Values 0 to 16 go to the grid columns of the same number; 17, the cancellation date, only
    // decides the colour, and an invalid QColor means none. Values 8, 9 and 15 are ids turned into
    // names here, and a 15 of 0 leaves its cell empty without a lookup.
    llenar(
        GridSaldos, *q,
        [&](const QSqlQuery& r) {
            const int cancelo = r.value(15).toInt();
            return QStringList{r.value(0).toString(), fecha(r.value(1)), dinero(r.value(2)), dinero(r.value(3)),
                               dinero(r.value(4)), dinero(r.value(5)), dinero(r.value(6)), dinero(r.value(7)),
                               clientes_.Nombre(base, r.value(8).toInt()), usuarios_.Nombre(base, r.value(9).toInt()),
                               sino(r.value(10)), r.value(11).toString(), memo(r.value(12)), r.value(13).toString(),
                               r.value(14).toString(), cancelo ? usuarios_.Nombre(base, cancelo) : QString(),
                               memo(r.value(16))};
        },
        [](const QSqlQuery& r) { return Cancelado(r.value(17).toString(), true) ? ColorCancelada() : QColor(); });
    if (GridSaldos->rowCount() > 0)
        GridSaldos->setCurrentCell(0, 0);
    // Needed for an empty list as well: the button is disabled and, with ChkDetalle ticked, the
    // lines are queried again, so those of the former note do not stay.
    NotaCambiada();
}

void TFrmReimpresion::NotasDelPeriodo(int dias)
{
    QVariantMap params;
    const QString donde = condicion(QStringLiteral("view_app_notastodassinnombres"), 0, dias, params);
    // A single day is also asked for by code, on activation, on a tab change and by an empty
    // search, so the period list is set to its first entry to match what is shown.
    if (dias == 1)
        CmbPeriodo->setCurrentIndex(0);
    CargarNotas(donde, params);
}

void TFrmReimpresion::BuscarNota(int nota)
{
    // The counterpart of NotasDelPeriodo, with a number and 0 days. A number that is not found
    // leaves an empty list and the reprint button disabled.
    QVariantMap params;
    const QString donde = condicion(QStringLiteral("view_app_notastodassinnombres"), nota, 0, params);
    CargarNotas(donde, params);
}

void TFrmReimpresion::ReimprimirNota(int nota)
{
    // Goes through the buttons, so it follows the same path as a user and works without showing
    // the window. With 1520, BtnBuscarClick calls BuscarNota(1520), CargarNotas selects the row
    // found and NotaCambiada decides whether BitBtn3 is enabled; a cancelled or missing note is
    // not printed. Expects a positive number.
    Edit1->setText(QString::number(nota));
    BtnBuscar->click();
    if (BitBtn3->isEnabled())
        BitBtn3->click();
}

void TFrmReimpresion::BtnBuscarClick()
{
    // The number wins over the extra info. An empty box, or text that is not a number, gives 0 and
    // falls through to the info; with both empty the day's notes are listed.
    if (const int nota = Edit1->text().toInt(); nota > 0)
        return BuscarNota(nota);
    // The typed text travels as the parameter :info and not inside the SQL. UPPER on both sides
    // makes the search ignore case, and the leading AND joins it to the WHERE of the notes query.
    if (!txtinfoextra->text().isEmpty())
        return CargarNotas(QStringLiteral(" AND UPPER(InfoExtra) LIKE UPPER(:info)") + QLatin1String(db::likeEscape),
                           {{QStringLiteral("info"), db::likeContains(txtinfoextra->text())}});
    NotasDelPeriodo(1);
}

int TFrmReimpresion::NotaActual() const
{
    return idDeFila(GridSaldos);
}

void TFrmReimpresion::NotaCambiada()
{
    const int fila = GridSaldos->currentRow();
    const QTableWidgetItem* item = fila >= 0 ? GridSaldos->item(fila, 0) : nullptr;
    // Reprinting needs a current row whose first cell does not carry the flag under Qt::UserRole +
    // 1. With no row, item is null and is not read.
    BitBtn3->setEnabled(item && !item->data(Qt::UserRole + 1).toBool());
    if (ChkDetalle->isChecked())
        CargarRenglones();
}

void TFrmReimpresion::CargarRenglones()
{
    // The LEFT JOIN keeps the lines whose product is no longer in the catalogue; their bar code
    // and the other product codes then come out empty.
    QSqlQuery q = db::exec(cnn(),
                          QStringLiteral("SELECT K.Id, K.Cantidad, K.Nombre, K.Precio, K.Subtotal, K.Codigo, K.PendientesEntrega, "
                                         "K.Unidad, P.CodigoDeBarras, P.CodigoOriginal, P.CodigoParte, P.CodigoProveedor "
                                         "FROM view_app_kardextodas K LEFT JOIN tbl_app_productos P ON P.Id = K.Codigo "
                                         "WHERE K.Saldo = :nota ORDER BY K.Id"),
                          {{QStringLiteral("nota"), NotaActual()}});
    // Value 0, the line's Id, only gives the order and is not shown, so grid column n takes value
    // n + 1.
    llenar(GridProductos, q, [](const QSqlQuery& r) {
        return QStringList{r.value(1).toString(), memo(r.value(2)), dinero(r.value(3)), dinero(r.value(4)),
                           r.value(5).toString(), r.value(6).toString(), r.value(7).toString(), r.value(8).toString(),
                           r.value(9).toString(), r.value(10).toString(), r.value(11).toString()};
    });
}

// ---- The other lists ----

void TFrmReimpresion::CargarRemisiones(int id, int dias)
{
    QVariantMap params;
    const QString donde = condicion(QStringLiteral("View_App_RemisionesTodas"), id, dias, params);
    // WHERE 1 = 1 lets the condition be appended as it is: it must be empty or begin with AND.
    QSqlQuery q = db::exec(cnn(),
                          QStringLiteral("SELECT Id, Total, Fecha, NomCliente, CancelacionUsuario, fechacancelacion "
                                         "FROM View_App_RemisionesTodas WHERE 1 = 1")
                              + donde + QStringLiteral(" ORDER BY Fecha DESC, Id DESC"),
                          params);
    const QSignalBlocker quieto(GridRemisiones);
    // Value 5, the cancellation date, has no column and only decides the colour. Here an empty
    // date counts as cancelled, unlike in the notes list.
    llenar(
        GridRemisiones, q,
        [](const QSqlQuery& r) {
            return QStringList{r.value(0).toString(), dinero(r.value(1)), fecha(r.value(2)), r.value(3).toString(),
                               r.value(4).toString()};
        },
        [](const QSqlQuery& r) { return Cancelado(r.value(5).toString(), false) ? ColorCancelada() : QColor(); });
    if (GridRemisiones->rowCount() > 0)
        GridRemisiones->setCurrentCell(0, 0);
    RemisionCambiada();
}

void TFrmReimpresion::RemisionCambiada()
{
    const int fila = GridRemisiones->currentRow();
    const QTableWidgetItem* item = fila >= 0 ? GridRemisiones->item(fila, 0) : nullptr;
    BitBtn4->setEnabled(item && !item->data(Qt::UserRole + 1).toBool());
    if (ChkDetalleRemisiones->isChecked())
        CargarRenglonesRemision();
}

void TFrmReimpresion::CargarRenglonesRemision()
{
    QSqlQuery q = db::exec(cnn(),
                          QStringLiteral("SELECT Id, Codigo, Nombre, Precio, Cantidad FROM View_App_KardexRemisionestodas "
                                         "WHERE Saldo = :n ORDER BY Id"),
                          {{QStringLiteral("n"), idDeFila(GridRemisiones)}});
    llenar(GridProductosRemisiones, q, [](const QSqlQuery& r) {
        return QStringList{r.value(1).toString(), memo(r.value(2)), dinero(r.value(3)), r.value(4).toString()};
    });
}

void TFrmReimpresion::CargarTraspasos()
{
    const int numero = Edit3->text().toInt();
    // The placeholder :id and its value depend on the same test, so the two must change together.
    // An empty box or 0 lists all the transfers.
    QSqlQuery q = db::exec(cnn(),
                          QStringLiteral("SELECT Id, Total, Fecha, Cliente FROM tbl_app_saldostraspasos")
                              + (numero > 0 ? QStringLiteral(" WHERE Id = :id") : QString())
                              + QStringLiteral(" ORDER BY Fecha DESC, Id DESC"),
                          numero > 0 ? QVariantMap{{QStringLiteral("id"), numero}} : QVariantMap{});
    const QSignalBlocker quieto(GridTraspasos);
    llenar(GridTraspasos, q, [](const QSqlQuery& r) {
        return QStringList{r.value(0).toString(), dinero(r.value(1)), fecha(r.value(2)), r.value(3).toString()};
    });
    if (GridTraspasos->rowCount() > 0)
        GridTraspasos->setCurrentCell(0, 0);
    // No cancellation is read for transfers, so having a row is enough to reprint, unlike in
    // NotaCambiada.
    BitBtn6->setEnabled(GridTraspasos->rowCount() > 0);
    CargarRenglonesTraspaso();
}

void TFrmReimpresion::CargarRenglonesTraspaso()
{
    QSqlQuery q = db::exec(cnn(),
                          QStringLiteral("SELECT Id, Codigo, Nombre, Precio, Cantidad FROM tbl_app_kardextraspasos "
                                         "WHERE Saldo = :n ORDER BY Id"),
                          {{QStringLiteral("n"), idDeFila(GridTraspasos)}});
    llenar(GridProductosTraspasos, q, [](const QSqlQuery& r) {
        return QStringList{r.value(1).toString(), memo(r.value(2)), dinero(r.value(3)), r.value(4).toString()};
    });
}

void TFrmReimpresion::CargarRetiros()
{
    // The LEFT JOINs keep withdrawals whose user or category no longer exists; that cell is then
    // empty.
    QSqlQuery q = db::exec(cnn(),
                          QStringLiteral("SELECT R.Id, R.Fecha, R.Cantidad, R.Responsable, U.Nombre AS UsuarioNom, "
                                         "F.Categoria AS MotivoNom FROM tbl_app_kardexretiros R "
                                         "LEFT JOIN Tbl_App_Usuarios U ON U.Id = R.Usuario "
                                         "LEFT JOIN Tbl_App_CategoriasFinanzas F ON F.Id = R.Motivo "
                                         "ORDER BY R.Fecha DESC, R.Id DESC"));
    llenar(GridRetiros, q, [](const QSqlQuery& r) {
        return QStringList{r.value(0).toString(), fecha(r.value(1)), dinero(r.value(2)), r.value(3).toString(),
                           r.value(4).toString(), r.value(5).toString()};
    });
    // No blocker is needed here, because nothing is connected to the row changes of GridRetiros
    // and there are no lines to load.
    if (GridRetiros->rowCount() > 0)
        GridRetiros->setCurrentCell(0, 0);
    BitBtn8->setEnabled(GridRetiros->rowCount() > 0);
}

// ---- Reprints ----

void TFrmReimpresion::BitBtn3Click()
{
    if (const int nota = NotaActual(); nota > 0) {
        TReimpresionDeNotas reimpresion(core::Sesion());
        reimpresion.Reimprimir(nota);
    }
}

void TFrmReimpresion::BitBtn4Click()
{
    if (const int remision = idDeFila(GridRemisiones); remision > 0) {
        sales::TDocumentosDeEnvio documentos(core::Sesion());
        documentos.ImprimirRemision(remision, false);
    }
}

void TFrmReimpresion::BitBtn6Click()
{
    const int fila = GridTraspasos->currentRow();
    // Checked first, because without a current row item(fila, 3) below would be null. Column 3 is
    // the branch, taken from the grid as shown instead of being queried again.
    if (fila < 0)
        return;
    sales::TDocumentosDeEnvio documentos(core::Sesion());
    documentos.ImprimirTraspaso(idDeFila(GridTraspasos), GridTraspasos->item(fila, 3)->text(),
                                sales::TTicketTraspaso::Reimpresion);
}

void TFrmReimpresion::BitBtn8Click()
{
    if (const int retiro = idDeFila(GridRetiros); retiro > 0)
        ImprimirRetiro(retiro);
}

void TFrmReimpresion::BitBtn7Click()
{
    // The window is shared and may not exist; the button then does nothing.
    if (!FrmMostrarDatosExtras)
        return;
    FrmMostrarDatosExtras->CargarNota(NotaActual());
    ui::showModal(FrmMostrarDatosExtras);
}

// ---- Corrections ----

void TFrmReimpresion::ElegirCliente(int id, const QString& nombre)
{
    // The id and the label change together, so the name shown is the one that will be saved. Id 0
    // with an empty name means that no customer is chosen.
    clienteId = id;
    LblNombre->setText(nombre);
}

void TFrmReimpresion::BtnReasignarClick()
{
    const int nota = NotaActual();
    if (nota <= 0)
        return;
    if (!ConfirmarCorreccion())
        return;
    const int fila = LstVendedores->currentRow();
    // With no salesperson selected currentRow is -1 and 0 is passed. The upper bound covers a list
    // and an id vector of different lengths.
    const int vendedor = fila >= 0 && fila < IndiceVendedores.size() ? IndiceVendedores.at(fila) : 0;
    // If this throws, the steps below do not run, so the chosen customer stays on screen for
    // another try.
    GuardadoCorreccion().Reasignar(nota, clienteId, vendedor);
    // The customer chosen was for this note only.
    ElegirCliente(0, QString());
    RecargarEnLaFila();
}

void TFrmReimpresion::RecargarEnLaFila()
{
    // Read before CargarNotas, which selects the first row of the new list.
    const int fila = GridSaldos->currentRow();
    CargarNotas(condicionNotas_, paramsNotas_);
    // The row is restored by position, not by note. If row 4 was selected and the new list has
    // only 3 rows, the selection stays on the first. The signals are free again here, so a change
    // of row runs NotaCambiada.
    if (fila >= 0 && fila < GridSaldos->rowCount())
        GridSaldos->setCurrentCell(fila, 0);
}

void TFrmReimpresion::FormaMarcada(QCheckBox* caja)
{
    // P/Definir and NA each exclude the other and the payment forms, while the forms can be
    // combined. The caption is the key of a form in ListBox1, and BtnMetodoClick compares the same
    // text.
    const QString texto = caja->text();
    if (caja == ChkPorDefinir || caja == ChkNA) {
        if (!caja->isChecked())
            return;
        // The list is emptied along with the boxes, because unticking them by setChecked does not
        // bring FormaMarcada here to remove their entries.
        ListBox1->clear();
        for (QCheckBox* forma : CajasDeFormas)
            forma->setChecked(false);
        (caja == ChkNA ? ChkPorDefinir : ChkNA)->setChecked(false);
        return;
    }
    if (caja->isChecked()) {
        ChkPorDefinir->setChecked(false);
        ChkNA->setChecked(false);
        ListBox1->addItem(texto);
    } else {
        // Deleting a QListWidgetItem also takes it out of its list.
        for (QListWidgetItem* item : ListBox1->findItems(texto, Qt::MatchExactly))
            delete item;
    }
}

void TFrmReimpresion::BtnMetodoClick()
{
    // Each listed caption is matched against FormasDePago() to get its Forma back, so the forms
    // keep the order in which they were ticked. A caption with no match would add nothing.
    TCambioDeMetodo cambio;
    for (int i = 0; i < ListBox1->count(); ++i)
        for (const auto& forma : FormasDePago())
            if (ListBox1->item(i)->text() == text::u8(forma.Caption))
                cambio.Formas << forma.Forma;
    cambio.PorDefinir = ChkPorDefinir->isChecked();
    cambio.NoAplica = ChkNA->isChecked();
    cambio.Cuenta = txtcuenta->text();
    // Its result is not used, so it can stop the change only by throwing, and it does so before
    // the user is asked and before anything is saved.
    ComprobarMetodo(cambio);
    const int nota = NotaActual();
    if (nota <= 0)
        return;
    if (!ConfirmarCorreccion())
        return;
    // The ticks and the account stay as they are for the next note, unlike the customer in
    // BtnReasignarClick, which is cleared after saving.
    GuardadoCorreccion().CambiarMetodo(nota, cambio);
    RecargarEnLaFila();
}
