/*
 * Runs the counter's sale window: builds its widgets, turns typed or scanned codes, keys and
 * clicks into calls on the sale object, and shows what comes back. A code goes from the box
 * through ProcesarCodigo and procesar to the sale, whose answer mostrarCodigo turns into messages,
 * focus, grid selection or a further step. Totals are repainted whenever the grid's model reports
 * a change. Permissions, default warehouse and default price level are applied again at each
 * activation. The grid's model must exist before the widgets are built, and it is deleted before
 * the sale it follows.
 */
#include "sales/Ventas.h"

#include "platform/db/DbError.h"

#include "cards/LogEVO.h"
#include "core/AccionesDePantalla.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "platform/text/Delphi.h"
#include "platform/text/Locale.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "customers/EntregaDeClientes.h"
#include "products/BuscaProductos.h"
#include "products/LlamadoresDelBuscador.h"
#include "sales/ConsultasDeVenta.h"
#include "sales/DiarioDeCobros.h"
#include "sales/RecargasDeVenta.h"
#include "sales/LecturaBascula.h"
#include "sales/PanelTactil.h"
#include "sales/RejillaVenta.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSplitter>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace zant;
using namespace zant::sales;

// The window now open, or null. The constructor sets it near its end and the destructor clears it,
// so code reaching the window through it must test for null.
TFrmVentas* FrmVentas = nullptr;

// Gives other screens the open sale through its interface; null when no sales window exists.
IVentaAbierta* zant::sales::VentaAbiertaActual()
{
    return FrmVentas;
}

namespace {

// These messages are narrow literals holding UTF-8 accents, so each use goes through
// QString::fromUtf8; another conversion could garble them.
const char MsgNivel[] =
    "No tienes permisos para vender desde este almacén con este precio, por favor verifica los permisos de los "
    "usuarios, ya que en esta versión actualizada, se agregaron nuevas funciones. Gracias!";
const char MsgAlmacenNinguno[] = "No tienes permitido vender en un almacen, gracias!";
const char MsgAlmacenPrincipal[] = "No tienes permitido vender desde almacen principal";
const char MsgAlmacenEste[] = "No tienes permitido vender de este almacen";
const char MsgEmpezarDeNuevo[] =
    "Para vender en un almacén diferente, debes de empezar todo de nuevo, deseas eliminar lo capturado?";
const char MsgCerrarConLineas[] = "Tienes productos capturados, estas seguro de querer cerrar la ventana?";
const char MsgSinPermisoCerrar[] = "No tienes permisos para cerrar la ventana con productos capturados, gracias!";
const char MsgCancelarVenta[] = "En verdad quieres cancelar los productos?";
const char MsgSinPermisoCancelar[] = "No tienes los permisos suficientes para cancelar la venta, gracias!";

const char PublicoEnGeneral[] = "Público en General";

// Per-user layout: record values and their defaults.
struct TValorDeDiseno
{
    // The number under which the user's settings record keeps this measure. Changing one orphans
    // what users already have stored.
    int valor;
    int porOmision;
};
// Entry c belongs to grid column ColCantidad + c, so the order here is the column order.
// guardarDiseno writes the same values as column + 2 (column 1 goes to value 3), and both must
// change together.
const TValorDeDiseno AnchosDeColumna[] = {{3, 70}, {4, 500}, {5, 120}, {6, 150}, {7, 250}}; // columns 1 .. 5
constexpr TValorDeDiseno TamanoDeLetra{1, 12};
constexpr TValorDeDiseno AltoDeRenglon{2, 26};
constexpr TValorDeDiseno AnchoExistencia{8, 70};
constexpr TValorDeDiseno AnchoDescuento{2, 70}; // second record
constexpr TValorDeDiseno AnchoImagen{8, 464};   // second record

// The side menu, in its order: action name, caption, hint, module. Every action but the screen's
// own import is an extension point of the screen (core/AccionesDePantalla.h): the folder that
// owns the window it opens attaches to it, and it stays disabled until one does.
struct TAccionDelMenu
{
    // Becomes the action's object name, the key by which other folders attach to it and by which
    // TeclaDeVentana finds it for a function key.
    const char* nombre;
    const char* caption;
    const char* hint;
    int modulo; // 0: none tested
    // True for an action the screen answers itself: it is not sent to the extension point, and it
    // can be enabled with nothing attached there.
    bool propia = false;
};
const TAccionDelMenu MenuLateral[] = {
    {"AcVentas_Reimprimir", "Reimprimir (Notas/Remisiones/Retiros)", "", core::ModReimpresion},
    {AccionCancelaciones, "Cancelaciones (Notas/Remisiones/Retiros de Efectivo)", "", core::ModCancelaciones},
    {AccionDescuentos, "Descuentos", "(F11)", core::ModDescuentos},
    {"AcVentas_Corte", "Corte de Caja", "", core::ModCorteDeCaja},
    {AccionRetiroDeEfectivo, "Retiro de Efectivo", "", core::ModRetiroDeEfectivo},
    {"AcVentas_Cotizacion", "Cotización", "(F5)", core::ModCotizaciones},
    {"AcVentas_SeguimientoCotizaciones", "Seguimiento a Cotizaciones", "", core::ModSeguimientoDeCotizaciones},
    {AccionAbrirOrdenDeTrabajo, "Abrir Orden de Trabajo", "(F9)", core::ModAbrirOrdenDeTrabajoEnVentas},
    {AccionAsignarOrdenDeTrabajo, "Asignar Orden de Trabajo", "(F10)", core::ModAsignarOrdenDeTrabajoEnVentas},
    {"AcArchivoDeTexto", "Archivo de Texto", "", 0, true},
    {"AcTraspaso", "Traspaso Sucursales", "(F7)", core::ModTraspasoSucursales, true},
};

// Blank or non-numeric text counts as 0, so no exception comes from a half-typed quantity. Callers
// that want the default quantity instead must restore the box first, as TxtCodigoEnter does.
double cantidadDeTexto(const QString& texto)
{
    return text::StrToFloatDef(texto.trimmed(), 0);
}

} // namespace

// ---- Creation ----


TFrmVentas::TFrmVentas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmVentas"));
    setWindowTitle(QStringLiteral("Ventas"));
    // Its size when restored; the layout gives its minimum, so that it fits a maximised 1366x768.
    resize(1000, 700);
    const TSesion& sesion = core::Sesion();
    // Must come before construir: construirCentro shows this model in the grid, and the column
    // settings that follow need its columns.
    Rejilla = new TRejillaVenta(venta_, this);
    // Whatever changes the sale shows its totals again.
    connect(Rejilla, &TRejillaVenta::DocumentoCambiado, this, &TFrmVentas::mostrarTotales);
    // The default way to issue a stored sale's documents, kept as a replaceable function rather
    // than a direct call.
    DocumentosDeLaVenta = [this](const TVenta& venta, const TVentaGuardada& guardada) {
        EmitirDocumentos(venta, guardada);
    };
    // Everything below reads or fills widgets, so it has to follow this call: leerDiseno needs the
    // grid and the splitter, and the two fill methods need their combo boxes.
    construir();
    leerDiseno();
    llenarImpuestos();
    llenarAlmacenes();
    const bool dolares = sesion.ConfMuestraDolares == 1;
    Label29->setVisible(dolares);
    LblTipoCambio->setVisible(dolares);
    LblTipoCambio->setText(QStringLiteral("T.C.: ") + text::FormatMoney(sesion.ConfTipoCambio));
    Label31->setText(sesion.NombreUsuario);
    Panel5->setVisible(sesion.ConfImagenVentas != 0);
    formatgrid();
    cantidadPorOmision_ = sesion.Configuracion
                              ? sesion.Configuracion->LeerConf(QStringLiteral("CantidadDefaultVentas"), TTipoConfiguracion::ZTLocal)
                              : QString();
    // A missing configuration and a blank setting end alike: the quantity box starts at 1, and
    // reiniciarCantidad returns to that same text after each code.
    if (cantidadPorOmision_.trimmed().isEmpty())
        cantidadPorOmision_ = QStringLiteral("1");
    TxtCantidad->setText(cantidadPorOmision_);
    mostrarTotales();
    // Card charges an earlier run approved without storing their sale are told before selling.
    ui::guard(this, [] {
        if (const QString aviso = ConciliarCobrosAnotados(); !aviso.isEmpty())
            ui::ShowMessage(aviso);
    });
    // From here on VentaAbiertaActual answers with this window. It is set after the widgets are
    // built, so nobody reaches it half made through the pointer.
    FrmVentas = this;
    // FormActivate runs each time the window becomes the active one, not just once, so permissions
    // changed meanwhile take effect on return.
    core::AlActivarPantalla(this, [this] { ui::guard(this, [this] { FormActivate(); }); });
    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

void TFrmVentas::EnfocarCodigo()
{
    TxtCodigo->setFocus();
}

void TFrmVentas::ElegirVendedor(const QString& nombre)
{
    GroupBox1->MostrarVendedorDeNombre(nombre);
}

TFrmVentas::~TFrmVentas()
{
    // The grid's model stops following the sale before the sale goes (the grid, a child, goes
    // later and shows nothing from here on).
    delete Rejilla;
    Rejilla = nullptr;
    // A newer window may have put itself in the pointer; clearing it unconditionally would lose
    // that one.
    if (FrmVentas == this)
        FrmVentas = nullptr;
    core::MdiChildDestruido(this);
}

// Creates the parts in dependency order: construirMenuLateral fills the SVTools frame that
// construirCentro makes, and construirEdicion wires the line actions made there. The centre alone
// has a stretch factor, so it takes the spare height.
void TFrmVentas::construir()
{
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);
    principal->setSpacing(4);
    construirBarraSuperior();
    construirCentro();
    construirBarraInferior();
    principal->addWidget(Panel1);
    principal->addWidget(Panel4, 1);
    principal->addWidget(Panel3);
    construirMenuLateral();

    // The payment panel, over the sale; hidden while the sale is being built.
    construirPanelDePagos();

    construirTeclas();
    construirEdicion();
}

void TFrmVentas::construirBarraSuperior()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* barra = new QGridLayout(Panel1);
    barra->setContentsMargins(6, 4, 6, 4);
    barra->setHorizontalSpacing(8);
    barra->setVerticalSpacing(2);

    TxtCodigo = new QLineEdit(Panel1);
    TxtCodigo->setObjectName(QStringLiteral("TxtCodigo"));
    QFont grande = TxtCodigo->font();
    grande.setPointSize(20);
    TxtCodigo->setFont(grande);
    TxtCodigo->setMinimumWidth(260);
    TxtCantidad = new QLineEdit(QStringLiteral("1"), Panel1);
    TxtCantidad->setObjectName(QStringLiteral("TxtCantidad"));
    TxtCantidad->setFont(grande);
    TxtCantidad->setMaximumWidth(110);
    TxtCantidad->setAlignment(Qt::AlignRight);
    barra->addWidget(ui::label(Panel1, QStringLiteral("Código")), 0, 0);
    barra->addWidget(TxtCodigo, 1, 0, 2, 1);
    barra->addWidget(ui::label(Panel1, QStringLiteral("Cantidad")), 0, 1);
    barra->addWidget(TxtCantidad, 1, 1, 2, 1);

    CmbPrecio = new QComboBox(Panel1);
    CmbPrecio->setObjectName(QStringLiteral("CmbPrecio"));
    // The item's index is the level: "Precio 1" is level 0. Adding the first item selects index 0
    // before the signal below is connected, so the sale is not told; it starts at that level by
    // itself.
    for (int i = 1; i <= NivelesDePrecio; ++i)
        CmbPrecio->addItem(QStringLiteral("Precio %1").arg(i));
    CmbPrecio->setToolTip(QStringLiteral("(F8)"));
    // Reached by click but not by Tab, which keeps keyboard focus moving between the boxes the
    // cashier types in. The check boxes and buttons here refuse focus altogether, so that clicking
    // them leaves the cursor where it was.
    CmbPrecio->setFocusPolicy(Qt::ClickFocus);
    ChkPorPrecio = new QCheckBox(QStringLiteral("Por Precio"), Panel1);
    ChkPorPrecio->setObjectName(QStringLiteral("ChkPorPrecio"));
    ChkPorPrecio->setToolTip(QStringLiteral("(F3)"));
    ChkPorPrecio->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(CmbPrecio, 1, 2);
    barra->addWidget(ChkPorPrecio, 2, 2);

    ChkAlmacen = new QCheckBox(QStringLiteral("Almacén"), Panel1);
    ChkAlmacen->setObjectName(QStringLiteral("ChkAlmacen"));
    ChkAlmacen->setFocusPolicy(Qt::NoFocus);
    CmbAlmacen = new QComboBox(Panel1);
    CmbAlmacen->setObjectName(QStringLiteral("CmbAlmacen"));
    CmbAlmacen->setEnabled(false);
    CmbAlmacen->setMinimumWidth(150);
    CmbAlmacen->setFocusPolicy(Qt::ClickFocus);
    barra->addWidget(ChkAlmacen, 1, 3);
    barra->addWidget(CmbAlmacen, 2, 3);

    CmbImpuestos = new QComboBox(Panel1);
    CmbImpuestos->setObjectName(QStringLiteral("CmbImpuestos"));
    CmbImpuestos->setMinimumWidth(120);
    CmbImpuestos->setFocusPolicy(Qt::ClickFocus);
    barra->addWidget(ui::label(Panel1, QStringLiteral("Impuestos")), 1, 4);
    barra->addWidget(CmbImpuestos, 2, 4);

    AcRecargasyServicios = ui::action(this, "AcRecargasyServicios", QStringLiteral("Recargas y Servicios"), QStringLiteral("(F1)"));
    AcBuscar = ui::action(this, "AcBuscar", QStringLiteral("Buscar"), QStringLiteral("(F4)"));
    AcSeleccionarCliente = ui::action(this, "AcSeleccionarCliente", QStringLiteral("Seleccionar Cliente"), QStringLiteral("(F2)"));
    Button4 = ui::withFocus(ui::pushButton(Panel1, "Button4", AcRecargasyServicios), Qt::NoFocus);
    Button6 = ui::withFocus(ui::pushButton(Panel1, "Button6", AcBuscar), Qt::NoFocus);
    Button2 = ui::withFocus(ui::pushButton(Panel1, "Button2", AcSeleccionarCliente), Qt::NoFocus);
    Button39 = new QPushButton(QStringLiteral("Actualizar Precios"), Panel1);
    Button39->setObjectName(QStringLiteral("Button39"));
    Button39->setFocusPolicy(Qt::NoFocus);
    auto* botones = new QGridLayout;
    botones->addWidget(Button4, 0, 0);
    botones->addWidget(Button6, 0, 1);
    botones->addWidget(Button2, 1, 0);
    botones->addWidget(Button39, 1, 1);
    barra->addLayout(botones, 0, 5, 3, 1);

    GBUltimaventa = new QGroupBox(QStringLiteral("Última Venta"), Panel1);
    GBUltimaventa->setObjectName(QStringLiteral("GBUltimaventa"));
    auto* ultima = new QGridLayout(GBUltimaventa);
    ultima->setContentsMargins(6, 2, 6, 2);
    LblUltimoTotal = ui::label(GBUltimaventa, QStringLiteral("Total: $0"), QStringLiteral("LblUltimoTotal"));
    LblUltimoPagado = ui::label(GBUltimaventa, QStringLiteral("Pagado: $0"), QStringLiteral("LblUltimoPagado"));
    LblUltimoCambio = ui::label(GBUltimaventa, QStringLiteral("$0"), QStringLiteral("LblUltimoCambio"));
    ultima->addWidget(LblUltimoTotal, 0, 0, 1, 2);
    ultima->addWidget(LblUltimoPagado, 1, 0, 1, 2);
    ultima->addWidget(ui::label(GBUltimaventa, QStringLiteral("Cambio:")), 2, 0);
    ultima->addWidget(LblUltimoCambio, 2, 1);
    barra->addWidget(GBUltimaventa, 0, 6, 3, 1);
    barra->setColumnStretch(0, 1);

    connect(TxtCodigo, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmVentas::TxtCodigoEnter));
    connect(TxtCantidad, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmVentas::TxtCantidadEnter));
    // The sale follows the level and the warehouse the boxes show, however they change.
    connect(CmbPrecio, &QComboBox::currentIndexChanged, this, [this](int nivel) { venta_.PonerNivel(nivel); });
    // toggled and currentIndexChanged also fire when code changes the boxes, so the sale follows
    // defaults and refusals too, not just the cashier's choices.
    connect(ChkAlmacen, &QCheckBox::toggled, this, &TFrmVentas::almacenElegido);
    connect(CmbAlmacen, &QComboBox::currentIndexChanged, this, &TFrmVentas::almacenElegido);
    // activated and clicked come from the user alone. The permission checks hang on them, so
    // setting a default in code raises no message. By the time they run, the sale already has the
    // new value; a handler that refuses changes the box again and the sale follows that as well.
    connect(CmbPrecio, &QComboBox::activated, this, ui::guarded(this, &TFrmVentas::CmbPrecioChange));
    connect(CmbImpuestos, &QComboBox::activated, this, ui::guarded(this, &TFrmVentas::CmbImpuestosChange));
    connect(ChkAlmacen, &QCheckBox::clicked, this, ui::guarded(this, &TFrmVentas::ChkAlmacenClick));
    connect(CmbAlmacen, &QComboBox::activated, this, ui::guarded(this, &TFrmVentas::CmbAlmacenChange));
    connect(ChkPorPrecio, &QCheckBox::clicked, this, ui::guarded(this, &TFrmVentas::ChkPorPrecioClick));
    connect(Button39, &QPushButton::clicked, this, ui::guarded(this, &TFrmVentas::Button39Click));
    connect(AcBuscar, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcBuscarExecute));
    connect(AcSeleccionarCliente, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcSeleccionarClienteExecute));
    // eventFilter gives these two boxes their highlight, the arrow keys that move between them and
    // the check of typed characters; without the filter they are plain line edits.
    TxtCodigo->installEventFilter(this);
    TxtCantidad->installEventFilter(this);
}

void TFrmVentas::construirCentro()
{
    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* centro = new QHBoxLayout(Panel4);
    centro->setContentsMargins(0, 0, 0, 0);
    centro->setSpacing(2);

    // Side menu and its handle, at the left edge.
    SVTools = new QFrame(Panel4);
    SVTools->setObjectName(QStringLiteral("SVTools"));
    SVTools->setFrameShape(QFrame::StyledPanel);
    // As wide as its longest caption.
    SVTools->setMinimumWidth(260);
    SVTools->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    SVTools->hide();
    // A label has no click signal, so the handle works through eventFilter, which opens or closes
    // the menu when the mouse button is released over it.
    imgMenu = ui::label(Panel4, QStringLiteral("||||"), QStringLiteral("imgMenu"));
    imgMenu->setToolTip(QStringLiteral("Menú"));
    imgMenu->setCursor(Qt::PointingHandCursor);
    imgMenu->setAlignment(Qt::AlignCenter);
    imgMenu->setFixedWidth(16);
    imgMenu->installEventFilter(this);
    centro->addWidget(SVTools);
    centro->addWidget(imgMenu);

    // Line tools and their handle.
    SvProdTools = new QFrame(Panel4);
    SvProdTools->setObjectName(QStringLiteral("SvProdTools"));
    SvProdTools->setFrameShape(QFrame::StyledPanel);
    SvProdTools->setFixedWidth(150);
    auto* herramientas = new QVBoxLayout(SvProdTools);
    AcAumentar = ui::action(this, "AcAumentar", QStringLiteral("Aumentar 1"), QStringLiteral("(+)"));
    AcDisminuir = ui::action(this, "AcDisminuir", QStringLiteral("Disminuir 1"), QStringLiteral("(-)"));
    AcRemover = ui::action(this, "AcRemover", QStringLiteral("Remover Producto"), QStringLiteral("(Supr)"));
    AcPrecioManual = ui::action(this, "AcPrecioManual", QStringLiteral("Precio Manual"));
    AcVerImagen = ui::action(this, "AcVerImagen", QStringLiteral("Ver Imagen"), QStringLiteral("(F6)"));
    AcCantidadManual = ui::action(this, "AcCantidadManual", QStringLiteral("Cantidad Manual"));
    // Wired by construirEdicion (VentasEdicion.cpp).
    const char* nombres[] = {"BtnAumentar", "BtnDisminuir", "BtnRemover", "BtnPrecioManual", "BtnVerImagen", "BtnCantidadManual"};
    // Parallel to nombres: the same index must give a button's name and its action, so an entry
    // added to one list needs its pair in the other.
    QAction* acciones[] = {AcAumentar, AcDisminuir, AcRemover, AcPrecioManual, AcVerImagen, AcCantidadManual};
    for (size_t i = 0; i < std::size(acciones); ++i)
        herramientas->addWidget(ui::withFocus(ui::pushButton(SvProdTools, nombres[i], acciones[i]), Qt::NoFocus));
    herramientas->addStretch(1);
    SvProdTools->hide();
    RzLabel1 = ui::label(Panel4, QStringLiteral("||||"), QStringLiteral("RzLabel1"));
    RzLabel1->setCursor(Qt::PointingHandCursor);
    RzLabel1->setAlignment(Qt::AlignCenter);
    RzLabel1->setFixedWidth(16);
    RzLabel1->installEventFilter(this);
    centro->addWidget(SvProdTools);
    centro->addWidget(RzLabel1);

    Splitter1 = new QSplitter(Qt::Horizontal, Panel4);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    grid = new QTableView(Splitter1);
    grid->setObjectName(QStringLiteral("grid"));
    // The model goes in before the columns are hidden below; without one the view has no columns
    // to hide.
    Rejilla->MostrarEn(grid);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->setWordWrap(false);
    // Hidden but still filled: these columns carry data of the line for the code, such as the
    // gross price ProdGenerico reads back through Celda.
    for (int c : {ColPrecioBruto, ColTipo, ColOferta, ColRecarga})
        grid->setColumnHidden(c, true);
    Panel5 = new QFrame(Splitter1);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* imagen = new QVBoxLayout(Panel5);
    ImgProducto = ui::label(Panel5, {}, QStringLiteral("ImgProducto"));
    ImgProducto->setAlignment(Qt::AlignCenter);
    ImgProducto->setMinimumSize(64, 64);
    imagen->addWidget(ImgProducto);
    Splitter1->addWidget(grid);
    Splitter1->addWidget(Panel5);
    // Only the grid has a stretch factor, so widening the window widens the grid and not the image
    // panel.
    Splitter1->setStretchFactor(0, 1);
    centro->addWidget(Splitter1, 1);

    // The in-grid editors, placed over a cell when they open.
    Edit4 = new QLineEdit(grid->viewport());
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->hide();
    Edit7 = new QLineEdit(grid->viewport());
    Edit7->setObjectName(QStringLiteral("Edit7"));
    Edit7->hide();
    // textEdited reports typing alone. The setText calls that load the editor with a line's
    // description therefore do not write a name back to the sale.
    connect(Edit7, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (!Edit4->text().isEmpty())
            venta_.PonerNombre(lineaActual(), texto);
    });
    // Enter in the description goes on to the price, the second half of what a generic line asks.
    connect(Edit7, &QLineEdit::returnPressed, this, [this] { Edit4->setFocus(); });
}

void TFrmVentas::construirBarraInferior()
{
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::StyledPanel);
    auto* barra = new QGridLayout(Panel3);
    barra->setContentsMargins(8, 4, 8, 4);
    barra->setHorizontalSpacing(10);
    barra->setVerticalSpacing(2);

    auto* total = ui::label(Panel3, QStringLiteral("Total"));
    Label3 = ui::label(Panel3, {}, QStringLiteral("Label3"));
    QFont grande = Label3->font();
    grande.setPointSize(26);
    grande.setBold(true);
    Label3->setFont(grande);
    Label3->setMinimumWidth(220);
    Label10 = ui::label(Panel3, QStringLiteral("Descuento"), QStringLiteral("Label10"));
    Label8 = ui::label(Panel3, {}, QStringLiteral("Label8"));
    // mostrarTotales shows this pair when the sale has a discount.
    Label10->hide();
    Label8->hide();
    Label29 = ui::label(Panel3, {}, QStringLiteral("Label29"));
    LblTipoCambio = ui::label(Panel3, QStringLiteral("T.C.: $0"), QStringLiteral("LblTipoCambio"));
    barra->addWidget(total, 0, 0);
    barra->addWidget(Label3, 1, 0, 2, 1);
    barra->addWidget(Label10, 0, 1);
    barra->addWidget(Label8, 1, 1);
    barra->addWidget(Label29, 0, 2);
    barra->addWidget(LblTipoCambio, 1, 2);

    Label21 = ui::label(Panel3, QString::fromUtf8(PublicoEnGeneral), QStringLiteral("Label21"));
    LblMonLabel = ui::label(Panel3, QStringLiteral("Monedero Electrónico:"), QStringLiteral("LblMonLabel"));
    LblMonCant = ui::label(Panel3, {}, QStringLiteral("LblMonCant"));
    LblMonLabel->hide();
    LblMonCant->hide();
    Label31 = ui::label(Panel3, {}, QStringLiteral("Label31"));
    barra->addWidget(ui::label(Panel3, QStringLiteral("Cliente:")), 0, 3, Qt::AlignRight);
    barra->addWidget(Label21, 0, 4);
    barra->addWidget(LblMonLabel, 1, 3, Qt::AlignRight);
    barra->addWidget(LblMonCant, 1, 4);
    barra->addWidget(ui::label(Panel3, QStringLiteral("Cajero:")), 2, 3, Qt::AlignRight);
    barra->addWidget(Label31, 2, 4);

    LblArticulos = ui::label(Panel3, QStringLiteral("0"), QStringLiteral("LblArticulos"));
    LblIVA = ui::label(Panel3, {}, QStringLiteral("LblIVA"));
    LblIEPS = ui::label(Panel3, {}, QStringLiteral("LblIEPS"));
    barra->addWidget(ui::label(Panel3, QStringLiteral("Total de Artículos:")), 0, 5, Qt::AlignRight);
    barra->addWidget(LblArticulos, 0, 6);
    barra->addWidget(ui::label(Panel3, QStringLiteral("IVA:")), 1, 5, Qt::AlignRight);
    barra->addWidget(LblIVA, 1, 6);
    barra->addWidget(ui::label(Panel3, QStringLiteral("IEPS:")), 2, 5, Qt::AlignRight);
    barra->addWidget(LblIEPS, 2, 6);
    barra->setColumnStretch(4, 1);

    AcCobrar = ui::action(this, "AcCobrar", QStringLiteral("Aceptar"), QStringLiteral("(Enter en casilla de código en blanco)"));
    AcCancelar = ui::action(this, "AcCancelar", QStringLiteral("Cancelar"), QStringLiteral("(Esc)"));
    BtnAceptar = ui::withFocus(ui::pushButton(Panel3, "BtnAceptar", AcCobrar), Qt::NoFocus);
    Button3 = ui::withFocus(ui::pushButton(Panel3, "Button3", AcCancelar), Qt::NoFocus);
    for (QPushButton* b : {BtnAceptar, Button3}) {
        b->setMinimumSize(130, 48);
        QFont f = b->font();
        f.setPointSize(12);
        f.setBold(true);
        b->setFont(f);
    }
    barra->addWidget(BtnAceptar, 0, 7, 3, 1);
    barra->addWidget(Button3, 0, 8, 3, 1);
    connect(AcRecargasyServicios, &QAction::triggered, this,
            ui::guarded(this, [this] { core::EjecutarAccionDePantalla(*this, AccionRecargasyServicios); }));
    connect(AcCobrar, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcCobrarExecute));
    connect(AcCancelar, &QAction::triggered, this, ui::guarded(this, &TFrmVentas::AcCancelarExecute));
}

// Turns each row of MenuLateral into an action and a button. The order of the table is the order
// on screen, and AccionesDelMenu keeps the actions for aplicarPermisos and the function keys.
void TFrmVentas::construirMenuLateral()
{
    auto* menu = new QVBoxLayout(SVTools);
    menu->setSpacing(4);
    for (const TAccionDelMenu& m : MenuLateral) {
        QAction* a = ui::action(this, m.nombre, QString::fromUtf8(m.caption), QString::fromUtf8(m.hint));
        // aplicarPermisos reads these two properties back to decide whether the action is enabled,
        // so it needs no lookup in the table.
        a->setProperty("modulo", m.modulo);
        a->setProperty("propia", m.propia);
        // Stays off until the first FormActivate applies the permissions.
        a->setEnabled(false);
        // Connected before the action's own handler, and Qt calls slots in connection order, so
        // the menu is already gone when the window it opens appears.
        connect(a, &QAction::triggered, this, [this] { SVTools->hide(); });
        if (!m.propia)
            connect(a, &QAction::triggered, this, ui::guarded(this, [this, a] {
                        core::EjecutarAccionDePantalla(*this, a->objectName());
                    }));
        AccionesDelMenu.append(a);
        auto* b = ui::withFocus(ui::pushButton(SVTools, m.nombre, a), Qt::NoFocus);
        // The button gets a prefixed name so that it does not share the action's, which is the one
        // used for lookups.
        b->setObjectName(QStringLiteral("Btn") + QLatin1String(m.nombre));
        b->setMinimumHeight(40);
        // Padding on both sides: the longest caption sets the menu's width and would touch the right edge.
        b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px; padding-right: 6px;"));
        menu->addWidget(b);
    }
    menu->addStretch(1);
}

void TFrmVentas::construirTeclas()
{
    // The window sees these keys before its controls (the system's key preview).
    const int teclas[] = {Qt::Key_Escape, Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4,  Qt::Key_F5,
                          Qt::Key_F6,     Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11};
    for (int tecla : teclas) {
        auto* atajo = new QShortcut(QKeySequence(tecla), this);
        // The keys act while the focus is in this window or one of its children, so another open
        // screen keeps its own use of them.
        atajo->setContext(Qt::WidgetWithChildrenShortcut);
        connect(atajo, &QShortcut::activated, this, [this, tecla] { ui::guard(this, [&] { TeclaDeVentana(tecla); }); });
    }
}

// ---- Settings read at creation ----

void TFrmVentas::leerDiseno()
{
    // Both settings records may be missing, with no user or none loaded; each measure then takes
    // its default.
    TUsuario* usuario = core::Sesion().UsuarioActual.get();
    TUsuarioSettings* uno = usuario ? usuario->ConfPantallaVentasPreferencias.get() : nullptr;
    TUsuarioSettings* dos = usuario ? usuario->ConfPantallaVentasPreferencias2.get() : nullptr;
    // A value never stored, or one that is not a number, takes the default.
    auto leer = [](TUsuarioSettings* registro, const TValorDeDiseno& v) {
        if (!registro)
            return v.porOmision;
        int n = 0;
        // Zero and negative numbers count as not stored. This matters because a hidden column
        // reports width 0 when the layout is saved: on the next read, 0 gives the default, for
        // example 70 for the stock column.
        return text::TryStrToInt(registro->ObtenerValor(v.valor).trimmed(), n) && n > 0 ? n : v.porOmision;
    };
    QFont letra = grid->font();
    letra.setPointSize(leer(uno, TamanoDeLetra));
    grid->setFont(letra);
    grid->verticalHeader()->setDefaultSectionSize(leer(uno, AltoDeRenglon));
    grid->setColumnWidth(ColNumero, 38);
    for (int c = 0; c < 5; ++c)
        grid->setColumnWidth(ColCantidad + c, leer(uno, AnchosDeColumna[c]));
    grid->setColumnWidth(ColDescuento, leer(dos, AnchoDescuento));
    if (core::Activado(core::ModVerExistencias)) {
        grid->setColumnHidden(ColExistencia, false);
        grid->setColumnWidth(ColExistencia, leer(uno, AnchoExistencia));
    } else {
        grid->setColumnHidden(ColExistencia, true);
    }
    // 4000 is not a real width: the splitter fits both figures to the room it has, and the large
    // one leaves the grid the main share.
    Splitter1->setSizes({4000, leer(dos, AnchoImagen)});
}

// Stores the layout under the same value numbers leerDiseno reads. It is called on closing, while
// the grid and panel still exist to be measured.
void TFrmVentas::guardarDiseno()
{
    // Closing can happen after the session has ended, so the session is tested before it is used.
    TUsuario* usuario = core::HaySesion() ? core::Sesion().UsuarioActual.get() : nullptr;
    if (!usuario || !usuario->ConfPantallaVentasPreferencias || !usuario->ConfPantallaVentasPreferencias2)
        return;
    // A failure while storing the layout never keeps the window open.
    try {
        TUsuarioSettings& uno = *usuario->ConfPantallaVentasPreferencias;
        TUsuarioSettings& dos = *usuario->ConfPantallaVentasPreferencias2;
        uno.GuardarValor(TamanoDeLetra.valor, QString::number(grid->font().pointSize()));
        uno.GuardarValor(AltoDeRenglon.valor, QString::number(grid->verticalHeader()->defaultSectionSize()));
        // Column + 2 is the value number, matching AnchosDeColumna: ColCantidad, column 1, goes to
        // value 3. Hidden columns store 0, which reads back as the default.
        for (int c = ColCantidad; c <= ColTipo; ++c)
            uno.GuardarValor(c + 2, QString::number(grid->columnWidth(c)));
        dos.GuardarValor(1, QString::number(grid->columnWidth(ColOferta)));
        dos.GuardarValor(2, QString::number(grid->columnWidth(ColDescuento)));
        dos.GuardarValor(3, QString::number(grid->columnWidth(ColRecarga)));
        // The image panel is hidden when the configuration turns it off; its stored width is then
        // left as it was.
        if (Panel5->isVisible())
            dos.GuardarValor(AnchoImagen.valor, QString::number(Panel5->width()));
    } catch (const std::exception&) {
    }
}

// Fills the combo and IndiceImpuestos in step, so that the rate of item i is IndiceImpuestos[i].
// When no rate equals the session's IVA the combo shows none, and the sale keeps the rate it began
// with.
void TFrmVentas::llenarImpuestos()
{
    CmbImpuestos->clear();
    IndiceImpuestos.clear();
    int elegido = -1;
    for (const TImpuestoDeVenta& impuesto : ImpuestosDeVenta()) {
        CmbImpuestos->addItem(impuesto.Nombre);
        IndiceImpuestos.append(impuesto.Porcentaje);
        if (impuesto.Porcentaje == core::Sesion().ConfIVA)
            elegido = CmbImpuestos->count() - 1; // the last one that matches
    }
    CmbImpuestos->setCurrentIndex(elegido);
}

// Fills the combo and almacenes_ in step. Position 0 is a blank item with Id -1, so real
// warehouses start at 1, the same numbering the per-warehouse permissions use.
void TFrmVentas::llenarAlmacenes()
{
    CmbAlmacen->clear();
    almacenes_ = {-1};
    CmbAlmacen->addItem(QString());
    for (const TOpcionDeVenta& almacen : AlmacenesDeVenta()) {
        almacenes_.append(almacen.Id);
        CmbAlmacen->addItem(almacen.Nombre);
    }
    CmbAlmacen->setCurrentIndex(0);
}

// ---- Activation ----

void TFrmVentas::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The first show activates the screen once; later activations come through the callback
    // registered in the constructor.
    if (!activado_) {
        activado_ = true;
        ui::guard(this, [this] { FormActivate(); });
    }
}

void TFrmVentas::FormActivate()
{
    // With the payment panel open the focus is left alone, so that coming back to the window does
    // not pull the cashier out of a charge.
    if (GroupBox1->isHidden())
        TxtCodigo->setFocus();
    // The top-ups folder decides between its window and its advertising.
    AcRecargasyServicios->setEnabled(core::HayAccionDePantalla(PantallaVentas, AccionRecargasyServicios));
    // The warehouse goes before the level: nivelPorOmision asks nivelPermitido, whose answer
    // depends on the warehouse in the boxes.
    almacenPorOmision();
    nivelPorOmision();
    Label31->setText(core::Sesion().NombreUsuario);
    aplicarPermisos();
    GroupBox1->AplicarPermisos();
    AcRemision->setEnabled(core::Activado(core::ModRemisiones));
    AcApartado->setEnabled(core::Activado(core::ModApartados));
    ChecaEfectivo();
}

// Sets the warehouse boxes from the permissions at each activation. Without the restriction, the
// sale returns to the principal warehouse. With it, the boxes stay untouched if the principal one
// is allowed; otherwise the first permitted warehouse is chosen.
void TFrmVentas::almacenPorOmision()
{
    const bool restringido = core::Activado(core::ModRestringirAlmacenDeVenta);
    const bool principal = core::Activado(core::ModVenderDelAlmacenPrincipal);
    if (!restringido) {
        ChkAlmacen->setChecked(false);
        CmbAlmacen->setCurrentIndex(0);
        CmbAlmacen->setEnabled(false);
        return;
    }
    if (principal)
        return;
    // Starts at 1 to skip the blank item, and stops at the end of the list or of the warehouses
    // that have a permission of their own, whichever comes first.
    for (int p = 1; p < almacenes_.size() && p <= AlmacenesConPermiso; ++p) {
        if (core::Activado(core::ModVenderDelAlmacen(p))) {
            // The index goes first: while the box is unchecked the sale still gets the principal
            // warehouse, and checking it then hands over the chosen Id. In the other order the
            // sale would briefly hold a checked box with no warehouse, Id -1.
            CmbAlmacen->setCurrentIndex(p);
            ChkAlmacen->setChecked(true);
            return;
        }
    }
    // No permitted warehouse: the warehouse choice is withdrawn as if the restriction were gone.
    // The user's stored grant is kept: opening a screen never rewrites permissions.
    ChkAlmacen->setChecked(false);
    CmbAlmacen->setCurrentIndex(0);
    CmbAlmacen->setEnabled(false);
}

// Picks the first permitted level, but keeps one the screen already had above the first. With
// index 2 showing, the loop may move to 0 and the last step returns to 2; with 0 or none showing,
// the first permitted level stays.
void TFrmVentas::nivelPorOmision()
{
    const int antes = CmbPrecio->currentIndex();
    for (int nivel = 0; nivel < NivelesDePrecio; ++nivel) {
        if (nivelPermitido(nivel)) {
            CmbPrecio->setCurrentIndex(nivel);
            break;
        }
    }
    if (antes >= 1 && antes < NivelesDePrecio)
        CmbPrecio->setCurrentIndex(antes);
}

// Sets what the user may touch. It runs at each activation, so it must undo as well as grant: each
// control is set to the permission's present value, never just enabled.
void TFrmVentas::aplicarPermisos()
{
    ChkPorPrecio->setEnabled(core::Activado(core::ModVentaPorPrecio));
    AcCobrar->setEnabled(core::Activado(core::ModCobrar));
    PrecioEspecial = core::Activado(core::ModPrecioEspecial);
    for (QAction* a : AccionesDelMenu) {
        const int modulo = a->property("modulo").toInt();
        // Two conditions: the user's permission, where the action has one, and somebody to answer
        // it, either this screen or a folder attached to the extension point.
        a->setEnabled((modulo == 0 || core::Activado(modulo))
                      && (a->property("propia").toBool() || core::HayAccionDePantalla(PantallaVentas, a->objectName())));
    }
    CmbPrecio->setEnabled(core::Activado(core::ModCambiarNivelDePrecio));
    ChkAlmacen->setEnabled(core::Activado(core::ModVenderDeOtroAlmacen));
    AcSeleccionarCliente->setEnabled(core::Activado(core::ModSeleccionarCliente));
    // Repeats leerDiseno's handling of the stock column because this permission may change while
    // the window is open. The width is read again since a hidden column has lost its own.
    if (core::Activado(core::ModVerExistencias)) {
        TUsuario* usuario = core::Sesion().UsuarioActual.get();
        int ancho = AnchoExistencia.porOmision;
        if (usuario && usuario->ConfPantallaVentasPreferencias) {
            int n = 0;
            if (text::TryStrToInt(usuario->ConfPantallaVentasPreferencias->ObtenerValor(AnchoExistencia.valor).trimmed(), n) && n > 0)
                ancho = n;
        }
        grid->setColumnHidden(ColExistencia, false);
        grid->setColumnWidth(ColExistencia, ancho);
    } else {
        grid->setColumnHidden(ColExistencia, true);
    }
    CmbImpuestos->setEnabled(core::Activado(core::ModCambiarImpuestos));
    // Needs the finder window as well as the permission, because AcBuscarExecute calls straight
    // into it.
    AcBuscar->setEnabled(core::Activado(core::ModBuscarProductos) && FrmBuscaProductos != nullptr);
    AcCancelar->setEnabled(core::Activado(core::ModCancelarVentaEnCurso));
    for (QAction* a : {AcAumentar, AcDisminuir, AcCantidadManual})
        a->setEnabled(core::Activado(core::ModCambiarCantidad));
    BorrarProducto1->setEnabled(core::Activado(core::ModQuitarProductoDeVenta));
}

// ---- Warehouses and levels ----

int TFrmVentas::posicionDeAlmacen() const
{
    // The position in the combo, not the warehouse's Id; permissions are numbered by position. 0
    // stands for the principal warehouse and also for a checked box with nothing picked.
    if (!ChkAlmacen->isChecked())
        return 0;
    return CmbAlmacen->currentIndex() > 0 ? CmbAlmacen->currentIndex() : 0;
}

// The Id the sale uses: 0 for the principal warehouse, -1 when the box is checked but none is
// picked. With almacenes_ holding -1, 4, 9 and index 2 chosen, this gives 9 where
// posicionDeAlmacen gives 2.
int TFrmVentas::almacenDeVenta() const
{
    if (!ChkAlmacen->isChecked())
        return 0;
    const int i = CmbAlmacen->currentIndex();
    return i >= 0 && i < almacenes_.size() ? almacenes_[i] : -1;
}

// Hands the sale both the check box and the Id, so it can tell the principal warehouse from a
// choice still to be made.
void TFrmVentas::almacenElegido()
{
    venta_.PonerAlmacen({ChkAlmacen->isChecked(), almacenDeVenta()});
}

// Gives a warehouse only when a real one is picked; the principal (0) and an unfinished choice
// (-1) both come back empty.
std::optional<int> TFrmVentas::AlmacenDeExistencias() const
{
    const int almacen = almacenDeVenta();
    return almacen > 0 ? std::optional<int>(almacen) : std::nullopt;
}

bool TFrmVentas::nivelPermitido(int nivel) const
{
    const int posicion = posicionDeAlmacen();
    // Warehouses past the last position with permissions of their own accept any level.
    if (ChkAlmacen->isChecked() && posicion > AlmacenesConPermiso)
        return true;
    const std::optional<int> modulo = ModuloDeNivel(nivel, posicion);
    // A level with no module assigned to it is open to everybody.
    return !modulo || core::Activado(*modulo);
}

void TFrmVentas::CmbPrecioChange()
{
    const int nivel = CmbPrecio->currentIndex();
    if (nivel < 0 || nivelPermitido(nivel))
        return;
    ui::ShowMessage(QString::fromUtf8(MsgNivel));
    // Leaves no level chosen. The change signal passes -1 on to the sale, and "Actualizar Precios"
    // does nothing until a level is picked.
    CmbPrecio->setCurrentIndex(-1);
}

void TFrmVentas::CmbImpuestosChange()
{
    const int i = CmbImpuestos->currentIndex();
    // With no item chosen the sale's present rate is handed back to it, so the rate does not
    // change.
    venta_.PonerIva(i >= 0 && i < IndiceImpuestos.size() ? IndiceImpuestos[i] : venta_.Iva());
}

void TFrmVentas::ChkAlmacenClick()
{
    // The click has already flipped the box, so this is the state being asked for. Each refusal
    // below sets the box back; setChecked emits toggled but not clicked, so the sale follows and
    // this method is not entered again.
    const bool marcado = ChkAlmacen->isChecked();
    if (core::Activado(core::ModRestringirAlmacenDeVenta)) {
        if (marcado) {
            bool alguno = false;
            for (int p = 1; p <= AlmacenesConPermiso && !alguno; ++p)
                alguno = core::Activado(core::ModVenderDelAlmacen(p));
            if (!alguno) {
                ui::ShowMessage(QString::fromUtf8(MsgAlmacenNinguno));
                ChkAlmacen->setChecked(false);
                return;
            }
        } else if (!core::Activado(core::ModVenderDelAlmacenPrincipal)) {
            ui::ShowMessage(QString::fromUtf8(MsgAlmacenPrincipal));
            ChkAlmacen->setChecked(true);
            return;
        }
    }
    if (!marcado) {
        // The combo keeps its index while disabled; it has no effect because almacenDeVenta looks
        // at the check box first.
        CmbAlmacen->setEnabled(false);
        return;
    }
    // A sale with lines cannot change warehouse under them: the cashier agrees to start over, or
    // the box goes back.
    if (venta_.Lineas() > 0) {
        if (ui::MessageDlg(QString::fromUtf8(MsgEmpezarDeNuevo), ui::MessageKind::Confirmation,
                           ui::Buttons::YesNo) != ui::DialogResult::Yes) {
            ChkAlmacen->setChecked(false);
            return;
        }
        ReiniciarVentas();
        TxtCodigo->setFocus();
        SvProdTools->hide();
        Edit4->hide();
        for (QLabel* l : {Label3, LblIVA, LblIEPS, Label29})
            l->clear();
    }
    CmbAlmacen->setEnabled(true);
}

void TFrmVentas::CmbAlmacenChange()
{
    const int p = CmbAlmacen->currentIndex();
    if (p >= 1 && p <= AlmacenesConPermiso && !core::Activado(core::ModVenderDelAlmacen(p))) {
        ui::ShowMessage(QString::fromUtf8(MsgAlmacenEste));
        // Back to the blank item with the box still checked, so the sale's warehouse Id is -1 and
        // code entry asks for one.
        CmbAlmacen->setCurrentIndex(0);
    }
}

// ---- Boxes ----

bool TFrmVentas::eventFilter(QObject* objeto, QEvent* evento)
{
    // On a touch counter the keypad comes with the quantity box and leaves with it (the payment
    // panel's boxes bring it too). Focus also moves while the program closes, after the session
    // has gone.
    if (objeto == TxtCantidad && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) &&
        core::HaySesion() && core::Sesion().ConfTeclado == 1)
        core::MostrarTeclado(evento->type() == QEvent::FocusIn);
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (objeto == imgMenu) {
            AbrirCerrarMenu();
            return true;
        }
        if (objeto == RzLabel1) {
            AbrirCerrarHerramientas();
            return true;
        }
    }
    if (objeto == TxtCodigo || objeto == TxtCantidad) {
        auto* caja = static_cast<QLineEdit*>(objeto);
        if (evento->type() == QEvent::FocusIn) {
            caja->setStyleSheet(QStringLiteral("background-color: #ffff80;"));
            if (caja == TxtCodigo) {
                // Returning to the code box ends any line editing: the tools and both in-grid
                // editors are put away.
                SvProdTools->hide();
                Edit4->hide();
                if (Edit7->text().isEmpty())
                    Edit7->setText(QStringLiteral("Producto Genérico"));
                Edit7->hide();
            } else {
                // Waits for the event loop, since the mouse press that brought the focus is still
                // to be handled and would place the cursor and drop the selection.
                QTimer::singleShot(0, caja, &QLineEdit::selectAll);
            }
        } else if (evento->type() == QEvent::FocusOut) {
            caja->setStyleSheet(QString());
        } else if (evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            // Right leaves the box only from the end of the text; elsewhere it moves the cursor as
            // usual. Left in the quantity box mirrors this at position 0.
            if (caja == TxtCodigo && tecla->key() == Qt::Key_Right && TxtCodigo->cursorPosition() == TxtCodigo->text().size()) {
                TxtCantidad->setFocus();
                return true;
            }
            if (caja == TxtCodigo && tecla->key() == Qt::Key_Down) {
                if (Rejilla->RowCount() > 1)
                    seleccionarFila(1);
                grid->setFocus();
                return true;
            }
            if (caja == TxtCantidad && tecla->key() == Qt::Key_Left && TxtCantidad->cursorPosition() == 0) {
                TxtCodigo->setFocus();
                return true;
            }
            // Keys such as the arrows carry no text and pass through to the box.
            if (caja == TxtCantidad && !tecla->text().isEmpty()) {
                // Only digits and one decimal separator reach the quantity box.
                const QChar c = tecla->text().at(0);
                const QChar separador = text::workstationLocale().decimalSeparator;
                // Backspace, Enter and other control characters are not printable and go on. A
                // minus sign is printable and no digit, so it is refused and no negative quantity
                // can be typed.
                if (c.isPrint() && !c.isDigit()) {
                    // The selected text is left out because the key will replace it. With "1.5"
                    // wholly selected and "." as separator, typing "." is accepted; with nothing
                    // selected it is refused as a second one.
                    const bool yaTiene = QString(TxtCantidad->text()).remove(TxtCantidad->selectedText()).contains(separador);
                    if (c != separador || yaTiene)
                        return true;
                }
            }
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Enter in the code box. Marking the source as "codigo" tells the sale that the quantity was not
// confirmed, so it may ask for it; clearing selmon lets the next customer's wallet card be read.
void TFrmVentas::TxtCodigoEnter()
{
    selmon = false;
    EnviaCodigo = QStringLiteral("codigo");
    if (TxtCantidad->text().trimmed().isEmpty())
        reiniciarCantidad();
    ProcesarCodigo(TxtCodigo->text(), cantidadDeTexto(TxtCantidad->text()));
}

// Enter in the quantity box confirms the quantity: the source "cantidad" keeps the sale from
// asking for it again. With no code typed yet it just moves to the code box.
void TFrmVentas::TxtCantidadEnter()
{
    if (TxtCantidad->text().trimmed().isEmpty())
        return;
    if (TxtCodigo->text().isEmpty()) {
        TxtCodigo->setFocus();
        return;
    }
    EnviaCodigo = QStringLiteral("cantidad");
    ProcesarCodigo(TxtCodigo->text(), cantidadDeTexto(TxtCantidad->text()));
}

// Checking the box with a code already typed processes that code at once, with the quantity read
// as money; with no code the check waits for the next one.
void TFrmVentas::ChkPorPrecioClick()
{
    if (!ChkPorPrecio->isChecked())
        return;
    if (TxtCodigo->text().isEmpty()) {
        TxtCodigo->setFocus();
        return;
    }
    ProcesarCodigo(TxtCodigo->text(), cantidadDeTexto(TxtCantidad->text()));
}

void TFrmVentas::reiniciarCantidad()
{
    TxtCantidad->setText(cantidadPorOmision_);
}

void TFrmVentas::limpiarYEnfocarCodigo()
{
    TxtCodigo->clear();
    TxtCodigo->setFocus();
}

// Takes a row as the grid model counts them and converts it to the view's row. It moves the
// current index too, which ProdGenerico uses to find its line.
void TFrmVentas::seleccionarFila(int fila)
{
    const QModelIndex i = Rejilla->index(TRejillaVenta::FilaDeVista(fila), ColProducto);
    grid->setCurrentIndex(i);
    grid->scrollTo(i);
}

// ---- Code entry ----

void TFrmVentas::ProcesarCodigo(const QString& Codigo, double Cantidad)
{
    // Enter held down on a scanner must not run a code inside another.
    if (procesando_)
        return;
    procesando_ = true;
    // The flag is cleared by a destructor so that an exception on the way out also clears it;
    // otherwise the screen would ignore each later code.
    struct TFin
    {
        bool& bandera;
        ~TFin() { bandera = false; }
    } fin{procesando_};
    procesar(Codigo, Cantidad);
}

// Gathers what the boxes say, lets the sale take the code and shows the answer. It does not test
// procesando_, so cargarCliente can call it while a code is already running.
void TFrmVentas::procesar(const QString& Codigo, double Cantidad)
{
    TEntradaDeCodigo entrada;
    entrada.CantidadTecleada = EnviaCodigo == QLatin1String("cantidad");
    entrada.PorPrecio = ChkPorPrecio->isChecked();
    // Can differ from Cantidad: the caller may pass another number, while a generic line takes
    // what the box shows.
    entrada.CantidadDeLaCaja = cantidadDeTexto(TxtCantidad->text());
    // Passed as a function so that the scale is read when the sale needs a weight and not for each
    // code.
    entrada.LeerBascula = [this] { return LeerPesoEnPantalla(TxtCodigo, TxtCantidad); };
    mostrarCodigo(venta_.AgregarCodigo(Codigo, Cantidad, entrada));
}

// Shows the sale's answer in a fixed order: message first, then the boxes, then the focus, because
// a message window takes the focus while it is open. After that comes what the class of code asks
// for.
void TFrmVentas::mostrarCodigo(const TCodigoProcesado& r)
{
    using TClase = TCodigoProcesado::TClase;
    using TFoco = TCodigoProcesado::TFoco;
    const TSesion& sesion = core::Sesion();
    // A "*" in the code counts as a confirmed quantity, the same as Enter in the quantity box.
    if (r.CantidadConElCodigo)
        EnviaCodigo = QStringLiteral("cantidad");
    if (r.QuitarPorPrecio)
        ChkPorPrecio->setChecked(false);
    if (!r.Mensaje.isEmpty())
        ui::ShowMessage(r.Mensaje);
    if (r.LimpiarImagen)
        ImgProducto->clear();
    if (r.LimpiarCodigo)
        TxtCodigo->clear();
    if (r.ReiniciarCantidad)
        reiniciarCantidad();
    switch (r.Foco) {
    case TFoco::Ninguno: break;
    case TFoco::Codigo: TxtCodigo->setFocus(); break;
    case TFoco::CodigoSeleccionado:
        TxtCodigo->setFocus();
        TxtCodigo->selectAll();
        break;
    case TFoco::CantidadSeleccionada:
        TxtCantidad->setFocus();
        TxtCantidad->selectAll();
        break;
    case TFoco::Nivel: CmbPrecio->setFocus(); break;
    case TFoco::Almacen: CmbAlmacen->setFocus(); break;
    }

    switch (r.Clase) {
    case TClase::Nada:
    case TClase::Rechazo:
    case TClase::PideCantidad:
        return;
    case TClase::Cobrar:
        // An empty code charges only where the user could press the button: with the permission,
        // and with the button on screen.
        if (core::Activado(core::ModCobrar) && BtnAceptar->isVisible())
            AcCobrarExecute();
        return;
    case TClase::Monedero:
        mostrarMonedero();
        // With the payment panel open the card was read there, so the boxes behind it and the
        // focus are left alone.
        if (GroupBox1->isHidden()) {
            TxtCodigo->clear();
            reiniciarCantidad();
            TxtCodigo->setFocus();
        }
        return;
    case TClase::Remision:
        TxtCodigo->clear();
        reiniciarCantidad();
        TxtCodigo->setFocus();
        CargarRemision(r.Numero);
        return;
    case TClase::Cliente:
        // Relies on the sale filling Cliente whenever it answers with this class; the optional is
        // read without a test.
        cargarCliente(*r.Cliente);
        return;
    case TClase::AbonoMonedero:
    case TClase::Generico:
        if (r.Clase == TClase::AbonoMonedero)
            Monederoscosto = r.AbonoSinCosto;
        else
            genericosiva = r.PrecioSinIva; // what this line's code says, never a flag left over
        // The line must be current before its editor opens, since ProdGenerico works on the grid's
        // current cell.
        seleccionarFila(TRejillaVenta::FilaDeRejilla(r.Linea));
        grid->setFocus();
        TxtCodigo->clear();
        reiniciarCantidad();
        if (r.Clase == TClase::AbonoMonedero)
            AbonoMonedero();
        else
            ProdGenerico();
        return;
    case TClase::Producto:
        break;
    }

    reiniciarCantidad();
    limpiarYEnfocarCodigo();
    // More units in an existing line add no row, so the selection stays where it was.
    if (r.Sumada)
        return;
    // The new line, or the offers' last discount line after it.
    seleccionarFila(r.DescuentosDeOferta > 0 ? Rejilla->FilaDeEntrada() - 1 : Rejilla->FilaDeEntrada());
    // A product with sub-products shows their family on the touch panel.
    if (PnVentasGraficas && sesion.ConfVenGraAct == 1)
        if (const auto familia = FamiliaDeSubproductos(r.Producto))
            PnVentasGraficas->MostrarProds(*familia);
    if (r.PrecioManual) {
        // Offers may have left a discount line selected; the price to be typed belongs to the
        // product's line, so that one is selected again.
        seleccionarFila(TRejillaVenta::FilaDeRejilla(r.Linea));
        grid->setFocus();
        PrecioManual = true;
        if (AcPrecioManual->isEnabled())
            AcPrecioManual->trigger();
    }
}

// Enters what the finder returned: the marked records, or the current one if none is marked. A
// single product may stop at a box for its quantity or weight; several are entered one after
// another.
void TFrmVentas::ProductosDelBuscador(const products::TEleccionDelBuscador& eleccion)
{
    const QList<QSqlRecord> elegidos =
        eleccion.Seleccionados.isEmpty() ? QList<QSqlRecord>{eleccion.Actual} : eleccion.Seleccionados;
    if (elegidos.size() == 1) {
        const QSqlRecord& unico = elegidos.first();
        const QString id = unico.value(QStringLiteral("Id")).toString();
        // With "Pedir cantidad después de leer código" the quantity box waits for the cashier.
        if (core::Sesion().ConfCategorias == 1) {
            TxtCodigo->setText(id);
            TxtCantidad->setFocus();
            return;
        }
        // A weighed one is entered as if typed, so that its weight is asked.
        if (unico.value(QStringLiteral("Pesado")).toInt() != 0) {
            venta_.SiguienteCodigoEsId();
            TxtCodigo->setText(id);
            // Going through the code box's Enter marks the quantity as unconfirmed, which is what
            // lets the weight be asked.
            TxtCodigoEnter();
            return;
        }
    }
    for (const QSqlRecord& renglon : elegidos) {
        // Set anew for each record, because it holds for the next product code only.
        venta_.SiguienteCodigoEsId();
        // Read on each turn because a product entered resets the box. With 3 typed, a default of 1
        // and three products chosen, they get 3, 1 and 1.
        const QString cantidad = TxtCantidad->text().trimmed();
        ProcesarCodigo(renglon.value(QStringLiteral("Id")).toString(),
                       cantidad.isEmpty() ? 1 : text::StrToFloatDef(cantidad, 1));
    }
}

void TFrmVentas::mostrarMonedero()
{
    const bool hay = !venta_.Monedero().isEmpty();
    if (hay)
        LblMonCant->setText(text::FormatMoney(venta_.SaldoDelMonedero()));
    LblMonLabel->setVisible(hay);
    LblMonCant->setVisible(hay);
}

// The customer the sale has just taken, with its discount and price level: the screen shows them
// and reads the customer's own wallet card.
void TFrmVentas::cargarCliente(const TClienteVenta& cliente)
{
    // PonerCliente may have changed the sale's level; the combo has to catch up, or it would show
    // a price level the sale is not using.
    CmbPrecio->setCurrentIndex(venta_.Nivel());
    mostrarMonedero();
    if (!cliente.Monedero.isEmpty() && !selmon) {
        TxtCodigo->setText(cliente.Monedero);
        // Set before the card is processed, so that a card leading back to this method is not read
        // a second time.
        selmon = true;
        // Calls procesar and not ProcesarCodigo: when the customer came from a typed code,
        // procesando_ is still set and ProcesarCodigo would return without reading the card.
        procesar(cliente.Monedero, 0);
    }
    mostrarCliente();
    limpiarYEnfocarCodigo();
}

void TFrmVentas::mostrarCliente()
{
    const std::optional<TClienteVenta>& cliente = venta_.Cliente();
    GroupBox1->MostrarCliente();
    Label21->setText(cliente ? cliente->Nombre : QString::fromUtf8(PublicoEnGeneral));
}

// Opens the description and price editors over the current line. The cashier types the description
// first and Enter moves to the price.
void TFrmVentas::ProdGenerico()
{
    const QModelIndex actual = grid->currentIndex();
    if (!actual.isValid())
        return;
    const int fila = TRejillaVenta::FilaDeRejilla(actual.row());
    // The price editor types the line's price; Esc puts back the one it has.
    modificando_ = TEdicion::Precio;
    if (esRenglon(fila))
        precioAnterior_ = venta_.Renglon(TRejillaVenta::LineaDeFila(fila)).PrecioBruto;
    const QRect precio = grid->visualRect(Rejilla->index(actual.row(), ColPrecio));
    const QRect descripcion = grid->visualRect(Rejilla->index(actual.row(), ColProducto));
    Edit4->setFont(grid->font());
    Edit7->setFont(grid->font());
    // The editors are children of the grid's viewport, so the rectangles from visualRect serve as
    // they are, with no change of coordinates.
    Edit4->setGeometry(precio);
    Edit7->setGeometry(descripcion);
    // Taken from the hidden gross price column instead of the visible price cell. Edit4 must not
    // be empty while the description is typed: the name reaches the sale only if it holds text.
    Edit4->setText(Rejilla->Celda(fila, ColPrecioBruto));
    Edit7->setText(Rejilla->Celda(fila, ColProducto));
    Edit4->show();
    Edit7->show();
    Edit7->setFocus();
    Edit7->selectAll();
}

// ---- Prices, discounts and totals ----

void TFrmVentas::mostrarTotales()
{
    const TTotalesVenta totales = venta_.Totales();
    const bool hay = totales.DescuentoCant > 0;
    Label10->setVisible(hay);
    Label8->setVisible(hay);
    if (hay)
        Label8->setText(QStringLiteral("-") + text::FormatMoney(totales.DescuentoCant));
    Label3->setText(text::FormatMoney(totales.Total));
    LblIVA->setText(text::FormatMoney(totales.PartidasIVA));
    LblIEPS->setText(text::FormatMoney(totales.PartidasIEPS));
    Label29->setText(TextoDolares(totales.Total, core::Sesion().ConfTipoCambio));
    LblArticulos->setText(text::FloatToStr(venta_.Articulos()));
}

// True means the line's product blocks discounts and nothing changed. With soloSeleccionado the
// discount goes to the selected line alone, otherwise to the whole sale.
bool TFrmVentas::Descuento(int Id, bool soloSeleccionado)
{
    return venta_.AplicarDescuento(Id, soloSeleccionado ? std::optional<int>(lineaActual()) : std::nullopt);
}

void TFrmVentas::AplicarDescuento(int id, bool soloSeleccionado)
{
    Descuento(id, soloSeleccionado);
    TxtCodigo->setFocus();
}

void TFrmVentas::Button39Click()
{
    SvProdTools->hide();
    // Without a level there is no price to apply, so the lines keep theirs.
    if (CmbPrecio->currentIndex() < 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on each way out, an exception from the pricing included.
    const auto restaurar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    venta_.ActualizarPrecios();
}


// ---- Reset, charge, cancel ----

void TFrmVentas::formatgrid()
{
    // The level returns to "Precio 1" for the next sale unless this setting is on, in which case
    // the one in use stays.
    if (core::Sesion().ConfBloPrecios == 0)
        CmbPrecio->setCurrentIndex(0);
    ImgProducto->clear();
}

// Empties the sale first, because the steps after it show what the sale now holds. The payment
// panel is hidden before FormActivate, which puts the cursor in the code box only when the panel
// is out of sight, and which then applies the default warehouse and level.
void TFrmVentas::ReiniciarVentas()
{
    venta_.Reiniciar();
    LblMonLabel->hide();
    LblMonCant->hide();
    mostrarCliente();
    formatgrid();
    GroupBox1->hide();
    GroupBox1->Reiniciar();
    Chk2daRem->setChecked(false);
    mostrarTotales();
    FormActivate();
}

void TFrmVentas::AcCancelarExecute()
{
    if (core::Activado(core::ModCancelarVentaEnCurso)) {
        if (ui::MessageDlg(QString::fromUtf8(MsgCancelarVenta), ui::MessageKind::Confirmation, ui::Buttons::YesNo) ==
            ui::DialogResult::Yes)
            ReiniciarVentas();
    } else {
        ui::ShowMessage(QString::fromUtf8(MsgSinPermisoCancelar));
    }
    TxtCodigo->setFocus();
}

void TFrmVentas::AcBuscarExecute()
{
    if (!AcBuscar->isEnabled() || !FrmBuscaProductos)
        return;
    SvProdTools->hide();
    Edit4->hide();
    FrmBuscaProductos->Buscar(products::LlamadorVentas, this);
}

namespace {
// A QPointer turns null by itself when the window is destroyed, so AbridorDelBuscadorDeClientes
// cannot hand out a window that has gone.
QPointer<TFrmVentas> abridorDelBuscadorDeClientes;
}

TFrmVentas* TFrmVentas::AbridorDelBuscadorDeClientes()
{
    return abridorDelBuscadorDeClientes.data();
}

void TFrmVentas::AcSeleccionarClienteExecute()
{
    if (!AcSeleccionarCliente->isEnabled())
        return;
    // The card-terminal log shows what the cashier had done before leaving the sale.
    cards::GuardarLog(QStringLiteral("Presione Buscar cliente"));
    GroupBox1->RegistrarLista();
    // Noted before the finder opens, so that whoever receives the choice can tell which sales
    // window asked.
    abridorDelBuscadorDeClientes = this;
    customers::BuscarCliente(customers::VentanaVentas, this);
}

void TFrmVentas::ClienteElegido(int id, const QString& cuentaPago)
{
    const std::optional<TClienteVenta> cliente = LeerClienteVenta(QString::number(id));
    // A customer that cannot be found leaves the sale and the screen as they were.
    if (!cliente)
        return;
    // Its discount, price level and wallet card too.
    venta_.PonerCliente(*cliente);
    // Comes after PonerCliente because it shows the level and wallet the sale now has.
    cargarCliente(*cliente);
    GroupBox1->ClienteElegido(cuentaPago);
}

void TFrmVentas::AbrirCerrarHerramientas()
{
    // isHidden tells whether the panel itself was hidden, whatever its parents' state, so the
    // toggle does not depend on the window being on screen.
    SvProdTools->setVisible(SvProdTools->isHidden());
}

void TFrmVentas::AbrirCerrarMenu()
{
    SVTools->setVisible(SVTools->isHidden());
}

// ---- Keys ----

bool TFrmVentas::TeclaDeVentana(int tecla)
{
    const bool panel = GroupBox1->isVisible();
    auto ejecutar = [](QAction* a) {
        if (a->isEnabled())
            a->trigger();
    };
    // Finds a menu action by object name, so a shortcut obeys the same enabled state as the menu
    // button.
    auto delMenu = [this, &ejecutar](const char* nombre) {
        for (QAction* a : AccionesDelMenu)
            if (a->objectName() == QLatin1String(nombre))
                ejecutar(a);
    };
    // The payment panel gets first refusal, so it can give a key its own meaning during a charge.
    if (panel && GroupBox1->Tecla(tecla))
        return true;
    switch (tecla) {
    case Qt::Key_Escape:
        // Esc closes the innermost thing: the payment panel, then an open line editor, and only
        // with neither does it offer to cancel the sale.
        if (panel) {
            GroupBox1->Cancelar();
        } else if (Edit4->isVisible() || Edit7->isVisible()) {
            Edit4Escape();
        } else {
            ejecutar(AcCancelar);
        }
        return true;
    case Qt::Key_F1:
        if (!panel)
            ejecutar(AcRecargasyServicios);
        return true;
    case Qt::Key_F2:
        // Unlike its neighbours, this key also works with the payment panel open, so a customer
        // can be chosen during the charge.
        if (core::Activado(core::ModSeleccionarCliente))
            ejecutar(AcSeleccionarCliente);
        return true;
    case Qt::Key_F3:
        if (!panel && core::Activado(core::ModVentaPorPrecio)) {
            ChkPorPrecio->setChecked(!ChkPorPrecio->isChecked());
            ChkPorPrecioClick();
        }
        return true;
    case Qt::Key_F4:
        if (!panel)
            ejecutar(AcBuscar);
        return true;
    case Qt::Key_F5:
        if (!panel)
            delMenu("AcVentas_Cotizacion");
        return true;
    case Qt::Key_F6:
        if (!panel)
            ejecutar(AcVerImagen);
        return true;
    case Qt::Key_F7:
        if (!panel)
            delMenu("AcTraspaso");
        return true;
    case Qt::Key_F8:
        if (!panel && core::Activado(core::ModCambiarNivelDePrecio)) {
            // Wraps from the last level to the first: with five levels, 4 goes to 0. With none
            // chosen, -1 also goes to 0. Changing the index in code does not emit activated, so
            // the permission check is called by hand.
            CmbPrecio->setCurrentIndex((CmbPrecio->currentIndex() + 1) % NivelesDePrecio);
            CmbPrecioChange();
        }
        return true;
    case Qt::Key_F9:
        if (!panel)
            delMenu(AccionAbrirOrdenDeTrabajo);
        return true;
    case Qt::Key_F10:
        if (!panel)
            delMenu(AccionAsignarOrdenDeTrabajo);
        return true;
    case Qt::Key_F11:
        if (!panel && core::Activado(core::ModDescuentos))
            delMenu(AccionDescuentos);
        return true;
    default:
        return false;
    }
}

// ---- Size and closing ----

void TFrmVentas::resizeEvent(QResizeEvent* evento)
{
    // The method can be called with no event, simply to place the payment panel again.
    if (evento)
        QWidget::resizeEvent(evento);
    // Centres the payment panel, 25 pixels above the middle, and lifts it clear of the bottom bar.
    // In a 1000 x 700 window a 600 x 580 panel gets x = 200 and y = 60 - 25 = 35; with the bar at
    // 600 its foot would reach 615, so y becomes 20.
    int izquierda = static_cast<int>(std::lround(width() / 2.0 - GroupBox1->width() / 2.0));
    int arriba = static_cast<int>(std::lround(height() / 2.0 - GroupBox1->height() / 2.0)) - 25;
    if (arriba + GroupBox1->height() > Panel3->y())
        arriba = Panel3->y() - GroupBox1->height();
    // With the touch keypad in use the panel goes to the top, leaving the lower part of the window
    // free.
    if (core::Sesion().ConfTeclado == 1)
        arriba = 0;
    // A panel larger than the window would get a negative position; it starts at the edge instead,
    // with its top left corner in view.
    GroupBox1->move(std::max(0, izquierda), std::max(0, arriba));
    GBUltimaventa->setVisible(width() >= 990);
}

bool TFrmVentas::PuedeCerrar()
{
    // Closing during a charge or a save would destroy the sale while it is in use, so it is
    // refused before anything is asked.
    if (venta_.EnProceso())
        return false;
    if (venta_.Lineas() == 0)
        return true;
    bool conPermiso = false;
    try {
        conPermiso = core::Activado(core::ModCerrarConProductosCapturados);
    } catch (const db::DbError& e) {
        // The database does not answer even after opening the connection again: the lines held
        // here were never stored, and the cashier must be able to close the screen and go on.
        ui::ShowMessage(e.message());
        // This replaces the permission only; the cashier is still asked to confirm below.
        conPermiso = true;
    }
    if (conPermiso)
        return ui::MessageDlg(QString::fromUtf8(MsgCerrarConLineas), ui::MessageKind::Confirmation, ui::Buttons::YesNo) ==
               ui::DialogResult::Yes;
    ui::ShowMessage(QString::fromUtf8(MsgSinPermisoCerrar));
    return false;
}

void TFrmVentas::closeEvent(QCloseEvent* evento)
{
    // Starts as false so that an exception caught by the guard leaves the window open with its
    // lines.
    bool cerrar = false;
    ui::guard(this, [&] { cerrar = PuedeCerrar(); });
    if (!cerrar) {
        evento->ignore();
        return;
    }
    // Guarded on its own, so that a failure in this notice does not stop the window from closing.
    ui::guard(this, [this] { GroupBox1->AvisarCobrosSinVenta(); });
    guardarDiseno();
    evento->accept();
}
