/*
 * Runs the purchase capture screen: a header of choices, a row to enter products, the grid of
 * lines and the totals. A code is looked up into producto_, quantity and cost are typed, and
 * AcAgregarExecute hands them to compra_; the grid's model then signals the change and
 * MostrarTotales refreshes the footer. The header amounts reach compra_ only through CalcTot and
 * AcAgregarExecute, so a costing started elsewhere uses those last passed. Text files and imported
 * lines are fed through the same entry boxes, while parked captures and ready-made lines replace
 * the whole list through Cargar. AcAceptarExecute checks the header, costs once more, stores the
 * purchase and clears the capture.
 */
#include "backoffice/purchases/Compras.h"

#include "backoffice/purchasereturns/CancelCompras2.h"
#include "backoffice/purchases/ArchivoDeCompra.h"
#include "backoffice/purchases/Barra.h"
#include "backoffice/purchases/CargarXMLCompras.h"
#include "backoffice/purchases/ComprasGuardadas.h"
#include "backoffice/purchases/ComprobanteCompra.h"
#include "backoffice/purchases/CostoCompra.h"
#include "backoffice/purchases/GuardadoCompra.h"
#include "backoffice/purchases/LotesyCaducidades.h"
#include "backoffice/purchases/ProductosDeCompra.h"
#include "backoffice/purchases/ReimpresionCompras.h"
#include "backoffice/purchases/RejillaCompra.h"
#include "backoffice/purchases/VistaCompra.h"
#include "core/AccionesDePantalla.h"
#include "core/Escritorio.h"
#include "core/Mercancias.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/SlidingPanel.h"
#include "products/BuscaProductos.h"
#include "products/ConvencionesCatalogo.h"
#include "products/EntornoProductos.h"
#include "products/LlamadoresDelBuscador.h"
#include "sales/Bascula.h"
#include "sales/ConsultasDeVenta.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::backoffice;

namespace {

constexpr char MensajeNoExiste[] = "No existe el producto";
constexpr char MensajeSinAlmacen[] = "Por favor selecciona un almacén, gracias!";
constexpr char MensajeSinProveedor[] = "Por favor selecciona un proveedor, gracias";
constexpr char MensajeSinDocumento[] = "Por favor teclea el número de factura, remisión o alguna descripción";
constexpr char MensajeBasculaConfiguracion[] = "Existe un error en la configuración de la báscula!";

// An amount box: empty is 0; a text that is no number raises the conversion error.
double Importe(const QLineEdit* caja)
{
    const QString t = caja->text().trimmed();
    return t.isEmpty() ? 0 : text::StrToFloat(t);
}

QLabel* Titulo(QWidget* padre, const char* texto)
{
    return ui::label(padre, text::u8(texto));
}

// Every answer other than Yes counts as no.
bool Si(const QString& pregunta)
{
    return ui::MessageDlg(pregunta, ui::MessageKind::Confirmation, ui::Buttons::YesNo) == ui::DialogResult::Yes;
}

} // namespace

// Builds the widgets, fills the lists and empties the purchase before the signals are connected,
// so the first values put in the boxes and switches do not set off costings.
TFrmCompras::TFrmCompras(QWidget* parent)
    : QWidget(parent)
    , compra_(core::Sesion().ConfIVA, core::Sesion().ConfPonderacion == 1,
              core::Sesion().ConfComprasOverride == QLatin1String("1"))
{
    setObjectName(QStringLiteral("FrmCompras"));
    setWindowTitle(QStringLiteral("Compras"));
    // 700 lines would not fit the work area of a 1366 × 768 screen under the main window's bar.
    setMinimumSize(1000, 600);

    auto* raiz = new QHBoxLayout(this);
    auto* centro = new QVBoxLayout;
    raiz->addLayout(centro, 1);

    // The header.
    auto* encabezado = ui::groupBox(this, QStringLiteral("PnlEncabezado"), QString());
    auto* e = new QGridLayout(encabezado);
    ComboBox1 = ui::comboBox(encabezado, QStringLiteral("ComboBox1"));
    TxtSerie = ui::lineEdit(encabezado, QStringLiteral("TxtSerie"), 80);
    Edit8 = ui::lineEdit(encabezado, QStringLiteral("Edit8"));
    TxtUuid = ui::lineEdit(encabezado, QStringLiteral("TxtUuid"));
    TSCredito = ui::checkBox(encabezado, QStringLiteral("TSCredito"), text::u8("Crédito"));
    cmbfecha = ui::named<QDateTimeEdit>(encabezado, QStringLiteral("cmbfecha"));
    cmbfecha->setCalendarPopup(true);
    cmbfecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy hh:mm"));
    Edit1 = ui::lineEdit(encabezado, QStringLiteral("Edit1"), 100);
    Edit2 = ui::lineEdit(encabezado, QStringLiteral("Edit2"), 100);
    Edit7 = ui::lineEdit(encabezado, QStringLiteral("Edit7"), 60);
    RbPrincipal = ui::radioButton(encabezado, QStringLiteral("RbPrincipal"), QStringLiteral("Principal"));
    RbAlmacen = ui::radioButton(encabezado, QStringLiteral("RbAlmacen"), text::u8("Almacén"));
    // The warehouse list starts disabled to match RbPrincipal, and later follows RbAlmacen through
    // its toggled signal.
    auto* destinos = new QButtonGroup(encabezado);
    destinos->addButton(RbPrincipal);
    destinos->addButton(RbAlmacen);
    RbPrincipal->setChecked(true);
    CmbAlmacenes = ui::comboBox(encabezado, QStringLiteral("CmbAlmacenes"));
    CmbAlmacenes->setEnabled(false);
    CmbCate = ui::comboBox(encabezado, QStringLiteral("CmbCate"));
    CmbImpuestos = ui::comboBox(encabezado, QStringLiteral("CmbImpuestos"));
    TSCostoCImpuestos = ui::checkBox(encabezado, QStringLiteral("TSCostoCImpuestos"), QStringLiteral("Costos con imptos."));
    TSPreciosCImpuestos = ui::checkBox(encabezado, QStringLiteral("TSPreciosCImpuestos"), QStringLiteral("Precio con Imptos."));
    TS4Decimales = ui::checkBox(encabezado, QStringLiteral("TS4Decimales"), QStringLiteral("4 Decimales"));
    TSPreciosAut = ui::checkBox(encabezado, QStringLiteral("TSPreciosAut"), text::u8("Precios Automáticos"));
    // These switches are set before their signals are connected, so compra_ does not hear of them:
    // the starting values here must agree with the ones its options start with.
    TSCostoCImpuestos->setChecked(true);
    TSPreciosCImpuestos->setChecked(true);
    // Starts from the decimals now in force, because that setting belongs to the whole program and
    // outlasts this screen.
    TS4Decimales->setChecked(text::MoneyDecimals() == 4);

    e->addWidget(Titulo(encabezado, "Proveedor"), 0, 0);
    e->addWidget(ComboBox1, 0, 1, 1, 3);
    e->addWidget(Titulo(encabezado, "Serie"), 0, 4);
    e->addWidget(TxtSerie, 0, 5);
    e->addWidget(Titulo(encabezado, "Folio"), 0, 6);
    e->addWidget(Edit8, 0, 7);
    e->addWidget(Titulo(encabezado, "UUID"), 1, 0);
    e->addWidget(TxtUuid, 1, 1, 1, 3);
    e->addWidget(Titulo(encabezado, "Fecha de Compra:"), 1, 4);
    e->addWidget(cmbfecha, 1, 5);
    e->addWidget(TSCredito, 1, 6);
    e->addWidget(Titulo(encabezado, "Flete"), 2, 0);
    e->addWidget(Edit1, 2, 1);
    e->addWidget(Titulo(encabezado, "Otros Gastos"), 2, 2);
    e->addWidget(Edit2, 2, 3);
    e->addWidget(Titulo(encabezado, "Descuento"), 2, 4);
    auto* descuento = new QHBoxLayout;
    descuento->addWidget(Edit7);
    descuento->addWidget(ui::label(encabezado, QStringLiteral("%")));
    descuento->addStretch(1);
    e->addLayout(descuento, 2, 5);
    e->addWidget(Titulo(encabezado, "Categoría Egresos"), 2, 6);
    e->addWidget(CmbCate, 2, 7);
    e->addWidget(Titulo(encabezado, "Enviar Compra A:"), 3, 0);
    auto* destino = new QHBoxLayout;
    destino->addWidget(RbPrincipal);
    destino->addWidget(RbAlmacen);
    destino->addWidget(CmbAlmacenes, 1);
    e->addLayout(destino, 3, 1, 1, 3);
    e->addWidget(Titulo(encabezado, "Impuestos"), 3, 4);
    e->addWidget(CmbImpuestos, 3, 5);
    auto* switches = new QHBoxLayout;
    for (QCheckBox* c : {TSCostoCImpuestos, TSPreciosCImpuestos, TS4Decimales, TSPreciosAut})
        switches->addWidget(c);
    switches->addStretch(1);
    e->addLayout(switches, 4, 0, 1, 8);
    e->setColumnStretch(1, 1);
    e->setColumnStretch(3, 1);
    e->setColumnStretch(7, 2);
    centro->addWidget(encabezado);

    // The code row.
    auto* codigo = new QHBoxLayout;
    Edit3 = ui::lineEdit(this, QStringLiteral("Edit3"), 200);
    Label8 = ui::label(this, QString(), QStringLiteral("Label8"));
    Label8->setMinimumWidth(220);
    LblExistencia = ui::label(this, QString(), QStringLiteral("LblExistencia"));
    LblExistencia->setMinimumWidth(60);
    Edit6 = ui::lineEdit(this, QStringLiteral("Edit6"), 90);
    RbUnidades = ui::radioButton(this, QStringLiteral("RbUnidades"), QStringLiteral("Unidades"));
    RbPaquetes = ui::radioButton(this, QStringLiteral("RbPaquetes"), QStringLiteral("Paquetes"));
    auto* unidades = new QButtonGroup(this);
    unidades->addButton(RbUnidades);
    unidades->addButton(RbPaquetes);
    RbUnidades->setChecked(true);
    // Hidden until ProcesarCodigo finds a product with units per package. CantidadEnter and
    // AcAgregarExecute test its visibility as well as its check, so packages count only while the
    // choice is on offer.
    RbPaquetes->hide();
    Edit5 = ui::lineEdit(this, QStringLiteral("Edit5"), 110);
    BtnAgregar = ui::nonDefaultButton(this, QStringLiteral("BtnAgregar"), QStringLiteral("Agregar"));
    BtnBuscar = ui::nonDefaultButton(this, QStringLiteral("BtnBuscar"), QStringLiteral("Buscar"));
    codigo->addWidget(Titulo(this, "Clave"));
    codigo->addWidget(Edit3);
    codigo->addWidget(Label8, 1);
    codigo->addWidget(Titulo(this, "Ex. Gral."));
    codigo->addWidget(LblExistencia);
    codigo->addWidget(Titulo(this, "Cantidad"));
    codigo->addWidget(Edit6);
    codigo->addWidget(RbUnidades);
    codigo->addWidget(RbPaquetes);
    codigo->addWidget(Titulo(this, "Costo S/Impuestos"));
    codigo->addWidget(Edit5);
    codigo->addWidget(BtnAgregar);
    codigo->addWidget(BtnBuscar);
    centro->addLayout(codigo);

    // The grid with its line tools at the left.
    auto* lineas = new QHBoxLayout;
    BtnBorrarProducto = ui::nonDefaultButton(this, QStringLiteral("BtnBorrarProducto"), QStringLiteral("Borrar Producto"));
    auto* herramientas = ui::toolPanel(this, {BtnBorrarProducto});
    PnlHerramientas = herramientas->tools();
    lineas->addWidget(herramientas);
    PnlHerramientas->hide();
    grid = ui::withName(new TVistaCompra(this), QStringLiteral("grid"));
    grid->verticalHeader()->hide();
    rejilla_ = new TRejillaCompra(compra_, this);
    rejilla_->MostrarCompraEn(grid);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Wrapped in ui::guard because CalcTot throws when a header box holds no number, and Qt does
    // not support exceptions that leave an event handler.
    grid->Costear = [this] { ui::guard(this, [this] { CalcTot(); }); };
    grid->TrasUltimaCelda = [this] { Edit3->setFocus(); };
    AcBorrarLinea = ui::action(this, QStringLiteral("AcBorrarLinea"), QStringLiteral("Borrar Linea"));
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->addAction(AcBorrarLinea);
    lineas->addWidget(grid, 1);
    centro->addLayout(lineas, 1);

    // The footer.
    auto* pie = new QHBoxLayout;
    LblProductos = ui::label(this, QString(), QStringLiteral("LblProductos"));
    LblSubtotal = ui::label(this, QString(), QStringLiteral("LblSubtotal"));
    LblIva = ui::label(this, QString(), QStringLiteral("LblIva"));
    LblIeps = ui::label(this, QString(), QStringLiteral("LblIeps"));
    LblTotal = ui::label(this, QString(), QStringLiteral("LblTotal"));
    LblDescuento = ui::label(this, QString(), QStringLiteral("LblDescuento"));
    LblDescuento->hide();
    QFont grande = LblTotal->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    LblTotal->setFont(grande);
    const struct
    {
        const char* titulo;
        QLabel* valor;
    } totales[] = {{"Número Productos", LblProductos}, {"Subtotal", LblSubtotal}, {"IVA", LblIva}, {"IEPS", LblIeps},
                   {"Total Factura", LblTotal}};
    for (const auto& t : totales) {
        pie->addWidget(Titulo(this, t.titulo));
        t.valor->setMinimumWidth(90);
        pie->addWidget(t.valor);
    }
    pie->addStretch(1);
    BtnAceptar = ui::nonDefaultButton(this, QStringLiteral("BtnAceptar"), QStringLiteral("Aceptar"));
    BtnCancelar = ui::nonDefaultButton(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    pie->addWidget(BtnAceptar);
    pie->addWidget(BtnCancelar);
    centro->addLayout(pie);

    // The side panel.
    SVTools = new ui::SlidingPanel(QStringLiteral("SVTools"), ui::SlidingPanel::Handle::Left, this);
    AcReimpresion = ui::action(this, QStringLiteral("AcReimpresion"), text::u8("Reimpresión"));
    AcHistorial = ui::action(this, QStringLiteral("AcHistorial"), QStringLiteral("Historial"));
    AcOrdenesDeCompra = ui::action(this, QStringLiteral("AcOrdenesDeCompra"), text::u8("Órdenes de Compra"));
    AcGuardarCaptura = ui::action(this, QStringLiteral("AcGuardarCaptura"), QStringLiteral("Guardar Captura de Compra"));
    AcAbrirCaptura = ui::action(this, QStringLiteral("AcAbrirCaptura"), QStringLiteral("Abrir Captura de Compra"));
    AcImportarTexto = ui::action(this, QStringLiteral("AcImportarTexto"), QStringLiteral("Importar Archivo de Texto"));
    AcModificarComprobante = ui::action(this, QStringLiteral("AcModificarComprobante"), QStringLiteral("Modificar Comprobante"));
    AcImportarXML = ui::action(this, QStringLiteral("AcImportarXML"), QStringLiteral("Importar XML"));
    for (QAction* a : {AcReimpresion, AcHistorial, AcOrdenesDeCompra, AcGuardarCaptura, AcAbrirCaptura, AcImportarTexto,
                       AcModificarComprobante, AcImportarXML})
        SVTools->addActionButton(a);
    // "Órdenes de Compra" is there when an upper folder attaches it.
    AcOrdenesDeCompra->setEnabled(core::HayAccionDePantalla(text::u8(PantallaCompras), text::u8(AccionOrdenesDeCompra)));
    raiz->addWidget(SVTools);

    // One shot, restarted at each key typed in freight, other expenses or discount. Typing "1250"
    // without pause costs the purchase once, 500 ms after the last digit, instead of four times.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    Timer1->setSingleShot(true);

    // The lists.
    QSqlQuery proveedores = db::exec(products::ConexionPrincipal(),
                                     QStringLiteral("SELECT Id, Nombre FROM tbl_app_proveedores ORDER BY Nombre"));
    // IndiceProveedores runs parallel to the box: the supplier at position i has its Id at index
    // i. Both must be filled together, and sorting the box alone would pair names with wrong Ids.
    // The tax, category and warehouse lists work the same way.
    while (proveedores.next()) {
        ComboBox1->addItem(proveedores.value(1).toString());
        IndiceProveedores.append(proveedores.value(0).toInt());
    }
    // Qt selects the first item added to an empty combo box; -1 undoes that, so a supplier has to
    // be chosen on purpose.
    ComboBox1->setCurrentIndex(-1);
    int elegido = -1;
    for (const sales::TImpuestoDeVenta& impuesto : sales::ImpuestosDeVenta()) {
        CmbImpuestos->addItem(impuesto.Nombre);
        IndiceImpuestos.append(impuesto.Porcentaje);
        // When several taxes have the shop's rate, the last one is selected. When none has it,
        // elegido stays -1 and the box shows no tax, while compra_ keeps the rate it was built
        // with.
        if (impuesto.Porcentaje == core::Sesion().ConfIVA)
            elegido = CmbImpuestos->count() - 1;
    }
    CmbImpuestos->setCurrentIndex(elegido);
    QSqlQuery categorias = db::exec(products::ConexionPrincipal(),
                                    QStringLiteral("SELECT Id, Categoria FROM tbl_app_categoriasfinanzas ORDER BY Categoria"));
    while (categorias.next()) {
        CmbCate->addItem(categorias.value(1).toString());
        IndiceCategorias.append(categorias.value(0).toInt());
    }
    CmbCate->setCurrentIndex(-1);
    cmbfecha->setDateTime(QDateTime::currentDateTime());
    SetupGrid();

    for (QLineEdit* caja : {Edit1, Edit2, Edit7, Edit5})
        products::FiltroNumerico(caja);
    products::FiltroNumerico(Edit6, true);
    products::FiltroNumerico(Edit8);
    // The event filter hides the line tools when one of these takes the focus.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit7, ComboBox1, TxtSerie, Edit8, TxtUuid, cmbfecha,
                                                       CmbAlmacenes, CmbCate, CmbImpuestos}) {
        ResaltarAlEnfocar(w);
        w->installEventFilter(this);
    }
    Edit3->installEventFilter(this);
    grid->installEventFilter(this);

    // Takes a member function or a lambda. Slots connected through it can report a problem by
    // throwing, as AcAceptarExecute does with text::Refusal.
    auto enGuarda = [this](auto metodo) { return ui::guarded(this, metodo); };
    // Changes to compra_ are announced through the grid's model, so the methods that add, remove
    // or load lines need not refresh the amounts themselves.
    connect(rejilla_, &core::TRejillaDeDocumento::DocumentoCambiado, this, &TFrmCompras::MostrarTotales);
    // Enter on an empty code opens the product search; with text in the box it looks the code up.
    connect(Edit3, &QLineEdit::returnPressed, this, enGuarda([this] {
                if (Edit3->text().trimmed().isEmpty())
                    AcBuscarExecute();
                else
                    ProcesarCodigo();
            }));
    connect(Edit6, &QLineEdit::returnPressed, this, enGuarda(&TFrmCompras::CantidadEnter));
    connect(Edit5, &QLineEdit::returnPressed, this, enGuarda(&TFrmCompras::AcAgregarExecute));
    connect(BtnAgregar, &QPushButton::clicked, this, enGuarda(&TFrmCompras::AcAgregarExecute));
    connect(BtnBuscar, &QPushButton::clicked, this, enGuarda(&TFrmCompras::AcBuscarExecute));
    connect(BtnAceptar, &QPushButton::clicked, this, enGuarda(&TFrmCompras::AcAceptarExecute));
    connect(BtnCancelar, &QPushButton::clicked, this, enGuarda(&TFrmCompras::AcCancelarExecute));
    connect(BtnBorrarProducto, &QPushButton::clicked, this, enGuarda(&TFrmCompras::AcBorrarLineaExecute));
    connect(AcBorrarLinea, &QAction::triggered, this, enGuarda(&TFrmCompras::AcBorrarLineaExecute));
    connect(AcImportarTexto, &QAction::triggered, this, enGuarda(&TFrmCompras::AcImportarTextoExecute));
    // "Historial": the stored purchases and their cancellation.
    connect(AcHistorial, &QAction::triggered, this, enGuarda([this] {
                SVTools->collapse();
                if (FrmCancelCompras2)
                    ui::showModal(FrmCancelCompras2);
            }));
    // Parked captures and the reprint: their dialogs are created at start-up.
    connect(AcGuardarCaptura, &QAction::triggered, this, enGuarda([this] {
                SVTools->collapse();
                if (FrmComprasGuardadas)
                    FrmComprasGuardadas->MostrarParaGuardar(this);
            }));
    connect(AcAbrirCaptura, &QAction::triggered, this, enGuarda([this] {
                SVTools->collapse();
                if (FrmComprasGuardadas)
                    FrmComprasGuardadas->MostrarParaAbrir(this);
            }));
    connect(AcReimpresion, &QAction::triggered, this, enGuarda([this] {
                SVTools->collapse();
                if (FrmReimpresionCompras)
                    FrmReimpresionCompras->Reimprimir();
            }));
    connect(AcModificarComprobante, &QAction::triggered, this, enGuarda([this] {
                SVTools->collapse();
                TComprobanteCompra::Disenar(this);
            }));
    connect(AcOrdenesDeCompra, &QAction::triggered, this, enGuarda([this] {
                SVTools->collapse();
                core::EjecutarAccionDePantalla(*this, text::u8(AccionOrdenesDeCompra));
            }));
    connect(AcImportarXML, &QAction::triggered, this, enGuarda([this] {
                SVTools->collapse();
                if (FrmCargarXMLCompras)
                    FrmCargarXMLCompras->Mostrar(this);
            }));
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    // F4 works while the focus is anywhere inside this screen, and leaves the key alone when
    // another screen has it.
    f4->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f4, &QShortcut::activated, this, enGuarda(&TFrmCompras::AcBuscarExecute));
    // textEdited comes only from the user's typing, not from setText. The "0" that CalcTot writes
    // into the discount and the amounts restored by AbrirCompraGuardada therefore do not start the
    // timer.
    for (QLineEdit* caja : {Edit1, Edit2, Edit7})
        connect(caja, &QLineEdit::textEdited, Timer1, qOverload<>(&QTimer::start));
    connect(Timer1, &QTimer::timeout, this, enGuarda(&TFrmCompras::CalcTot));
    // A credit purchase carries no expense category: the list is disabled, and Encabezado leaves
    // out a category chosen earlier.
    connect(TSCredito, &QCheckBox::toggled, CmbCate, [this](bool credito) { CmbCate->setEnabled(!credito); });
    connect(RbAlmacen, &QRadioButton::toggled, CmbAlmacenes, &QWidget::setEnabled);
    // activated comes only from the user's choice and not from setCurrentIndex, which is why
    // AbrirCompraGuardada passes the rate itself. PonerIVA refuses once there are lines, hence the
    // guard.
    connect(CmbImpuestos, &QComboBox::activated, this, [this](int i) {
        ui::guard(this, [&] { compra_.PonerIVA(IndiceImpuestos.value(i)); });
    });
    // A switch of the costing costs the purchase again.
    const struct
    {
        QCheckBox* interruptor;
        void (TCompraEnCurso::*poner)(bool);
    } interruptores[] = {{TSCostoCImpuestos, &TCompraEnCurso::PonerCostosConImpuestos},
                         {TSPreciosCImpuestos, &TCompraEnCurso::PonerPreciosConImpuestos},
                         {TSPreciosAut, &TCompraEnCurso::PonerPreciosAutomaticos}};
    // The new choice is passed to compra_ before CalcTot, so the costing already uses it.
    for (const auto& i : interruptores)
        connect(i.interruptor, &QCheckBox::toggled, this, [this, poner = i.poner](bool si) {
            (compra_.*poner)(si);
            ui::guard(this, [this] { CalcTot(); });
        });
    // The switch concerns how amounts are shown, so this slot repaints the grid and rewrites the
    // totals instead of calling CalcTot.
    connect(TS4Decimales, &QCheckBox::toggled, this, [this](bool si) {
        compra_.PonerCuatroDecimales(si);
        grid->viewport()->update();
        MostrarTotales();
    });
    // Qt emits editingFinished on Enter and when the focus leaves, so a repeated document is
    // noticed early, before the lines are captured.
    for (QLineEdit* caja : {Edit8, TxtSerie, TxtUuid})
        connect(caja, &QLineEdit::editingFinished, this, enGuarda(&TFrmCompras::RevisarDocumento));
    connect(grid, &QTableView::clicked, this, &TFrmCompras::MostrarHerramientasDeLinea);

    // Called directly for the first showing, and again at each activation, so that warehouses
    // added in the meantime appear.
    Activado();
    core::AlActivarPantalla(this, [this] { ui::guard(this, [this] { Activado(); }); });
    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmCompras::~TFrmCompras()
{
    // Counterpart of MdiChildCreado at the end of the constructor; the two calls must stay paired.
    core::MdiChildDestruido(this);
}

void TFrmCompras::closeEvent(QCloseEvent* evento)
{
    core::PantallaUnicaCerrada(QStringLiteral("ComprasOpen"));
    QWidget::closeEvent(evento);
}

void TFrmCompras::Activado()
{
    // The selection is remembered by Id and not by position, because the reloaded list may have
    // gained, lost or reordered entries. If the warehouse is gone, indexOf gives -1 and none is
    // selected.
    const int anterior = IndiceAlmacenes.value(CmbAlmacenes->currentIndex(), -1);
    CmbAlmacenes->clear();
    IndiceAlmacenes.clear();
    for (const sales::TOpcionDeVenta& almacen : sales::AlmacenesDeVenta()) {
        CmbAlmacenes->addItem(almacen.Nombre);
        IndiceAlmacenes.append(almacen.Id);
    }
    CmbAlmacenes->setCurrentIndex(IndiceAlmacenes.indexOf(anterior));
    AcModificarComprobante->setEnabled(core::Activado(core::ModModificarComprobante));
    AcHistorial->setEnabled(core::Activado(core::ModCancelacionDeCompras));
    AcReimpresion->setEnabled(core::Activado(core::ModReimpresionDeCompras));
}

void TFrmCompras::SetupGrid()
{
    // Only the lines go: the boxes and the choices held by compra_ keep their values.
    compra_.Vaciar();
}

void TFrmCompras::CalcTot()
{
    // This costing already covers what was typed, so a pending timer would only repeat it half a
    // second later.
    Timer1->stop();
    // A box that holds no number throws here, before anything is costed. The boxes read before it
    // have already been passed to compra_ by then.
    compra_.PonerFlete(Importe(Edit1));
    compra_.PonerOtrosGastos(Importe(Edit2));
    compra_.PonerDescuento(Importe(Edit7));
    {
        TEsperaDeCalculo espera(this);
        compra_.Recalcular();
    }
    // The costing can put the discount back to 0. The box must follow, or the next CalcTot would
    // pass the same discount again.
    if (compra_.Opciones().Descuento == 0 && Importe(Edit7) != 0)
        Edit7->setText(QStringLiteral("0"));
}

void TFrmCompras::MostrarTotales()
{
    const TTotalesCompra& t = compra_.Totales();
    // An empty purchase shows blanks instead of zeros in these labels. The second test keeps the
    // figures in view when there are no lines but the invoice total is not 0.
    if (compra_.Lineas() == 0 && t.Factura() == 0) {
        for (QLabel* l : {LblDescuento, LblIva, LblTotal, LblProductos})
            l->clear();
    } else {
        LblDescuento->setText(text::FormatMoney(t.Descuento));
        LblIva->setText(text::FormatMoney(t.Iva));
        LblTotal->setText(text::FormatMoney(t.Factura()));
        LblProductos->setText(QString::number(compra_.Lineas()));
    }
    LblIeps->setText(text::FormatMoney(t.IEPS));
    LblSubtotal->setText(text::FormatMoney(t.Total));
}

void TFrmCompras::ProcesarCodigo()
{
    const QString codigo = Edit3->text();
    // Remembered before the lookup, also when it fails. The message below takes the focus away
    // from Edit3, and the event filter would look the same code up again if it still differed from
    // codigoLeido_.
    codigoLeido_ = codigo;
    producto_ = ProductoDeCompraPorCodigo(codigo);
    if (!producto_) {
        ui::ShowMessage(text::u8(MensajeNoExiste));
        Edit3->setFocus();
        Edit3->selectAll();
        return;
    }
    Label8->setText(producto_->Nombre);
    LblExistencia->setText(text::FloatToStr(producto_->ExistenciaGeneral));
    // When a product has units per package, packages become the default too: a quantity of 3 then
    // means 3 packages unless the buyer switches to units.
    if (producto_->UnidadesPaquete > 0) {
        RbPaquetes->show();
        RbPaquetes->setChecked(true);
    } else {
        RbUnidades->setChecked(true);
        RbPaquetes->hide();
    }
    // The cost goes in before the weight is read, because LeerPeso moves the focus on to the cost
    // box when it gets a weight.
    if (sales::TConfBascula::DeLaSesion().Leer() && producto_->BasculaCompras) {
        Edit5->setText(text::FormatFloat(QStringLiteral("0.0000"), compra_.CostoPropuesto(*producto_, false)));
        LeerPeso();
        return;
    }
    Edit6->setEnabled(true);
    Edit6->setFocus();
    // This is the cost of a unit even when packages are checked; CantidadEnter puts in the
    // package's cost once the quantity is confirmed.
    Edit5->setText(text::FormatFloat(QStringLiteral("0.0000"), compra_.CostoPropuesto(*producto_, false)));
}

void TFrmCompras::LeerPeso()
{
    // The quantity cannot be typed while the scale is being read; both ways out of the method
    // enable the box again.
    Edit6->setEnabled(false);
    const sales::TLecturaBascula lectura = sales::LeerPesoBascula(sales::TConfBascula::DeLaSesion());
    if (lectura.Resultado == sales::ResultadoBascula::Peso) {
        // The reading's own text is preferred when there is one; otherwise the number is turned
        // into text.
        Edit6->setText(lectura.TextoPeso.isEmpty() ? text::FloatToStr(lectura.Peso) : lectura.TextoPeso);
        Edit6->setEnabled(true);
        Edit5->setFocus();
        return;
    }
    if (!lectura.RegistroErroneo.isEmpty()) {
        // Shown for the buyer to read; the product stays the one looked up.
        Edit3->setText(lectura.RegistroErroneo);
        // Marking this text as read keeps it from being looked up as a code: neither leaving the
        // box nor AcAgregarExecute will replace producto_ because of it.
        codigoLeido_ = lectura.RegistroErroneo;
    }
    // Only a failure is reported. Other results without a weight simply leave the quantity to be
    // typed.
    if (lectura.Resultado == sales::ResultadoBascula::Falla)
        ui::ShowMessage(lectura.Mensaje == sales::MensajeBasculaMalConfigurada ? text::u8(MensajeBasculaConfiguracion)
                                                                                : lectura.Mensaje);
    // Enabled before it is focused, because a disabled widget cannot take the focus.
    Edit6->setEnabled(true);
    Edit6->setFocus();
}

void TFrmCompras::CantidadEnter()
{
    // The cost is proposed again only for packages, so a unit cost already in the box is not
    // overwritten.
    if (producto_ && RbPaquetes->isVisible() && RbPaquetes->isChecked())
        Edit5->setText(text::FormatFloat(QStringLiteral("0.0000"), compra_.CostoPropuesto(*producto_, true)));
    Edit5->setFocus();
    Edit5->selectAll();
}

void TFrmCompras::AcAgregarExecute()
{
    double cantidad = 0;
    // TryStrToFloat gives a blank or unreadable quantity the same message as a 0, instead of a
    // conversion error. Negative quantities pass this check.
    if (!text::TryStrToFloat(Edit6->text().trimmed(), cantidad) || cantidad == 0) {
        ui::ShowMessage(text::u8(MensajeCantidadCero));
        Edit6->setEnabled(true);
        Edit6->setFocus();
        Edit6->selectAll();
        return;
    }
    for (QLineEdit* caja : {Edit1, Edit2, Edit7})
        if (caja->text().trimmed().isEmpty())
            caja->setText(QStringLiteral("0"));
    // A code typed without Enter is looked up now.
    if (Edit3->text() != codigoLeido_)
        producto_ = ProductoDeCompraPorCodigo(Edit3->text());
    // Reached with no product both when the lookup fails and when the code box is empty after
    // LimpiarCodigo.
    if (!producto_) {
        ui::ShowMessage(text::u8(MensajeNoExiste));
        Edit3->setFocus();
        return;
    }
    // A kit's components enter at their stored costs, so the cost box is not even read for it. For
    // other products a text that is no number raises here, before compra_ is touched.
    const double costo = producto_->TipoProducto == TipoProductoKit ? 0 : text::StrToFloat(Edit5->text().trimmed());
    // Agregar costs the purchase, so the header amounts must be in place first; otherwise the new
    // line would be costed with those of the previous costing.
    compra_.PonerFlete(Importe(Edit1));
    compra_.PonerOtrosGastos(Importe(Edit2));
    compra_.PonerDescuento(Importe(Edit7));
    {
        // The wait window is for the costing; an import costs once, at its end.
        std::optional<TEsperaDeCalculo> espera;
        if (!compra_.CosteoAlFinal())
            espera.emplace(this);
        compra_.Agregar(*producto_, cantidad, costo, RbPaquetes->isVisible() && RbPaquetes->isChecked());
    }
    if (compra_.Opciones().Descuento == 0 && Importe(Edit7) != 0)
        Edit7->setText(QStringLiteral("0"));
    // Reached only when the line went in: if Agregar throws, the boxes keep what was typed and the
    // buyer can correct it.
    LimpiarCodigo();
}

void TFrmCompras::LimpiarCodigo()
{
    producto_.reset();
    // Forgotten together with producto_. If the old code stayed here, typing the same one again
    // would not count as new, and AcAgregarExecute would find no product.
    codigoLeido_.clear();
    for (QLineEdit* caja : {Edit5, Edit3, Edit6})
        caja->clear();
    Label8->clear();
    LblExistencia->clear();
    RbPaquetes->hide();
    RbUnidades->setChecked(true);
    Edit6->setEnabled(true);
    Edit3->setFocus();
    LblProductos->setText(QString::number(compra_.Lineas()));
}

void TFrmCompras::PonerCodigo(int producto)
{
    // The product is not looked up yet. That happens on Enter, when the focus leaves the box or
    // when the line is added, because the text now differs from codigoLeido_.
    Edit3->setText(QString::number(producto));
    Edit3->setFocus();
}

void TFrmCompras::CargarRenglones(const std::vector<TRenglonCompra>& renglones)
{
    // Cargar replaces the lines without costing them, so CalcTot must follow. LimpiarCodigo then
    // drops any half-entered product and updates the count.
    compra_.Cargar(renglones);
    CalcTot();
    LimpiarCodigo();
}

void TFrmCompras::AcBuscarExecute()
{
    if (FrmBuscaProductos)
        FrmBuscaProductos->Buscar(products::LlamadorCompras, this);
}

void TFrmCompras::MostrarHerramientasDeLinea()
{
    const int fila = grid->currentIndex().row();
    // The row is -1 when no cell is current, and it can also lie past the purchase's lines, where
    // there is nothing to delete.
    PnlHerramientas->setVisible(fila >= 0 && fila < compra_.Lineas());
}

void TFrmCompras::AcBorrarLineaExecute()
{
    if (!Si(QStringLiteral("Estas seguro de querer borrar la linea?")))
        return;
    const int fila = grid->currentIndex().row();
    // The line is costed without it: what its editor held goes with it.
    grid->CerrarEditor();
    // Checked here as well because the grid's context menu offers the deletion even while the line
    // tools are hidden.
    if (fila >= 0 && fila < compra_.Lineas()) {
        TEsperaDeCalculo espera(this);
        compra_.Quitar(fila);
    }
    PnlHerramientas->hide();
    LblProductos->setText(QString::number(compra_.Lineas()));
    Edit3->setFocus();
}

void TFrmCompras::AcCancelarExecute()
{
    if (!Si(text::u8("¿Estas seguro de querer cancelar la compra?")))
        return;
    // Cancelling empties the lines only; supplier, folio and amounts stay in their boxes.
    SetupGrid();
    for (QLabel* l : {LblDescuento, LblIva, LblTotal, LblProductos})
        l->clear();
}

void TFrmCompras::RevisarDocumento()
{
    const int proveedor = IndiceProveedores.value(ComboBox1->currentIndex(), 0);
    // Without a supplier or a folio there is nothing to compare yet. With no supplier selected the
    // index is -1, for which value gives the default 0.
    if (proveedor == 0 || Edit8->text().isEmpty())
        return;
    const QString serie = TxtSerie->text();
    // An empty series is passed as none and not as an empty text. This check only warns and
    // returns to the folio; the refusal comes in AcAceptarExecute.
    if (CompraExistente(products::ConexionPrincipal(), proveedor, Edit8->text(),
                        serie.isEmpty() ? std::nullopt : std::optional<QString>(serie))) {
        ui::ShowMessage(text::u8(MensajeCompraExistente));
        Edit8->setFocus();
        Edit8->selectAll();
    }
}

TEncabezadoCompra TFrmCompras::Encabezado() const
{
    TEncabezadoCompra e;
    e.Proveedor = IndiceProveedores.value(ComboBox1->currentIndex(), 0);
    e.Documento = Edit8->text();
    e.Serie = TxtSerie->text();
    e.UUID = TxtUuid->text();
    e.Credito = TSCredito->isChecked();
    e.Fecha = cmbfecha->dateTime();
    // The list keeps its selection while disabled, so RbAlmacen decides whether it counts. 0
    // stands for the principal warehouse.
    e.Almacen = RbAlmacen->isChecked() ? IndiceAlmacenes.value(CmbAlmacenes->currentIndex(), 0) : 0;
    if (!e.Credito && CmbCate->currentIndex() >= 0)
        e.Categoria = IndiceCategorias.value(CmbCate->currentIndex());
    return e;
}

void TFrmCompras::AcAceptarExecute()
{
    for (QLineEdit* caja : {Edit1, Edit2, Edit7})
        if (caja->text().trimmed().isEmpty())
            caja->setText(QStringLiteral("0"));
    // Must be refused before Encabezado runs, which would turn a warehouse not chosen into 0 and
    // send the goods to the principal one.
    if (RbAlmacen->isChecked() && CmbAlmacenes->currentIndex() < 0)
        throw text::Refusal(text::u8(MensajeSinAlmacen));
    const TEncabezadoCompra encabezado = Encabezado();
    // Repeated here because changing the supplier does not run RevisarDocumento: a folio that was
    // new for one supplier may already exist for another.
    if (encabezado.Proveedor != 0
        && CompraExistente(products::ConexionPrincipal(), encabezado.Proveedor, encabezado.Documento, encabezado.Serie))
        throw text::Refusal(text::u8(MensajeCompraExistente));
    const bool si = Si(QStringLiteral("Estas seguro de querer guardar la compra?"));
    // Supplier and document are tested separately, so a buyer who lacks both is told of both
    // before returning.
    if (!si || encabezado.Proveedor == 0 || encabezado.Documento.isEmpty()) {
        if (encabezado.Proveedor == 0)
            ui::ShowMessage(text::u8(MensajeSinProveedor));
        if (encabezado.Documento.isEmpty())
            ui::ShowMessage(text::u8(MensajeSinDocumento));
        return;
    }
    bool entero = false;
    encabezado.Documento.trimmed().toLongLong(&entero, 10);
    // Credit purchases need a whole number as document: "123" passes, also with spaces around it,
    // while "12.5" is refused. Other purchases skip this test.
    if (encabezado.Credito && !entero)
        throw text::Refusal(text::u8(MensajeDocumentoNoEntero));
    // An amount may have been typed less than half a second ago, with Timer1 still waiting. The
    // price check and the stored purchase must both rest on the final figures.
    CalcTot();
    const std::vector<int> bajos = compra_.BajoSugerido();
    if (!bajos.empty()) {
        QString lista;
        for (const int i : bajos)
            lista += QString::number(compra_.Renglon(i).Producto.Id) + u'-' + compra_.Renglon(i).Producto.Nombre
                     + QStringLiteral(", ");
        if (!Si(QStringLiteral("Hay %1 productos con el precio inferior al sugerido, aun asi quieres guardar la compra? "
                               "Productos: ")
                    .arg(bajos.size())
                + lista))
            return;
    }
    // Blank boxes became "0" at the top of the method, so the question does not appear when no
    // freight was typed.
    const bool incluirFlete =
        Edit1->text() != QLatin1String("0") && Si(QStringLiteral("Deseas guardar el total de la factura incluyendo el flete?"));
    std::vector<TLotesDeRenglon> lotes;
    for (int i = 0; i < compra_.Lineas(); ++i) {
        if (!compra_.Renglon(i).Producto.Caducidad || !FrmLotesyCaducidades)
            continue;
        lotes.push_back({i, FrmLotesyCaducidades->Capturar(compra_.Renglon(i).Producto)});
    }
    // If the save throws, LimpiarCaptura is not reached and the capture stays on screen for
    // another try. The number returned is the one whose voucher is shown.
    const int numero = GuardadoCompra(core::Sesion().IdUsuario()).Guardar(compra_.Compra(encabezado, incluirFlete, lotes));
    LimpiarCaptura();
    TComprobanteCompra::Mostrar(numero);
    core::SaveMercancias();
}

void TFrmCompras::LimpiarCaptura()
{
    SetupGrid();
    ComboBox1->setCurrentIndex(-1);
    Edit8->clear();
    for (QLabel* l : {LblDescuento, LblIva, LblTotal, LblProductos})
        l->clear();
}

void TFrmCompras::AcImportarTextoExecute()
{
    SVTools->collapse();
    if (const std::optional<QString> archivo = ui::openFileDialog(QStringLiteral("Importar Archivo de Texto"),
                                                                 QStringLiteral("Texto|*.txt")))
        ImportarArchivoDeTexto(*archivo);
}

void TFrmCompras::ImportarArchivoDeTexto(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw text::Refusal(text::u8(MensajeArchivoConError));
    // Text mode has already turned Windows line ends into plain ones. A file that ends in a line
    // break gives one last empty piece, which the blank check skips.
    const QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n');
    for (const QString& linea : lineas) {
        if (linea.trimmed().isEmpty())
            continue;
        const TRenglonDeArchivo r = LeerRenglonDeArchivo(linea);
        Edit3->setText(r.Codigo);
        // Must run before the quantity and the cost are filled in, because it writes the proposed
        // cost and may take a weight from the scale. What the file says then replaces those
        // values.
        ProcesarCodigo();
        Edit6->setText(text::FloatToStr(r.Cantidad));
        // When the file gives no cost, or one of 0 or less, the proposed cost stays.
        if (r.Costo && *r.Costo > 0)
            Edit5->setText(text::FloatToStr(*r.Costo));
        // An unknown code has already been reported by ProcesarCodigo; its line is skipped and the
        // import goes on with the next.
        if (producto_)
            AcAgregarExecute();
    }
}

void TFrmCompras::ImportarLineas(const std::function<std::optional<TLineaImportada>()>& siguiente)
{
    // Declared before the loop so that it outlives each AcAgregarExecute: 200 lines bring one
    // costing when it is destroyed, not 200.
    TCosteoAlFinal costeo(compra_);
    while (const std::optional<TLineaImportada> linea = siguiente()) {
        producto_ = linea->Producto;
        // The product is the one found, whatever the code box holds.
        codigoLeido_ = Edit3->text();
        // The figures go through the boxes because AcAgregarExecute reads them from there, so
        // imported lines pass the same checks as typed ones.
        Edit6->setText(text::FloatToStr(linea->Cantidad));
        Edit5->setText(text::FloatToStr(linea->Costo));
        AcAgregarExecute();
    }
}

bool TFrmCompras::eventFilter(QObject* objeto, QEvent* evento)
{
    // The grid and the code box are left out: the grid decides by its current row, and passing
    // through the code box leaves the tools as they are.
    if (evento->type() == QEvent::FocusIn && objeto != grid && objeto != Edit3)
        PnlHerramientas->hide();
    if (objeto == CmbImpuestos && evento->type() == QEvent::FocusIn && compra_.Lineas() > 0) {
        // Delayed until the event loop runs again, because a modal message opened in the middle of
        // a focus change would start another focus change inside it.
        QTimer::singleShot(0, this, [this] {
            ui::ShowMessage(text::u8(MensajeImpuestosFijos));
            Edit3->setFocus();
        });
    }
    // Down jumps from the code box to price 1 of the first line; returning true keeps the key from
    // the box.
    if (objeto == Edit3 && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Down) {
        grid->setCurrentIndex(rejilla_->index(0, TRejillaCompra::ColPrecio1));
        grid->setFocus();
        return true;
    }
    // Leaving the box by Tab or mouse looks the code up as Enter does. A blank box, or a text
    // already looked up, is left alone, so passing through does not reset quantity and cost.
    if (objeto == Edit3 && evento->type() == QEvent::FocusOut && !Edit3->text().trimmed().isEmpty()
        && Edit3->text() != codigoLeido_)
        ui::guard(this, [this] { ProcesarCodigo(); });
    // On release the arrow key has already moved the current row, so the tools are judged by the
    // new line; on press it would still be the old one.
    if (objeto == grid && (evento->type() == QEvent::KeyRelease || evento->type() == QEvent::FocusIn))
        MostrarHerramientasDeLinea();
    return QWidget::eventFilter(objeto, evento);
}

TCompraGuardada TFrmCompras::CompraParaGuardar(const QString& nombre) const
{
    TCompraGuardada c;
    c.Nombre = nombre;
    c.Fecha = QDateTime::currentDateTime();
    // The amounts are parked as typed, without conversion, so an unfinished one does not stop the
    // parking; it is converted when the capture is reopened and costed.
    c.Flete = Edit1->text();
    c.OtrosGastos = Edit2->text();
    c.Descuento = Edit7->text();
    c.IVA = TSCostoCImpuestos->isChecked() ? text::FloatToStr(compra_.Opciones().IVAConf) : QStringLiteral("0");
    c.Proveedor = IndiceProveedores.value(ComboBox1->currentIndex(), 0);
    c.Documento = Edit8->text();
    c.Credito = TSCredito->isChecked();
    c.FechaCompra = cmbfecha->dateTime();
    c.Almacen = RbAlmacen->isChecked() ? IndiceAlmacenes.value(CmbAlmacenes->currentIndex(), 0) : 0;
    // Unlike in Encabezado, the category is kept for a credit purchase too, so it is still there
    // if the reopened capture is changed to cash.
    if (CmbCate->currentIndex() >= 0)
        c.CategoriaEgresos = IndiceCategorias.value(CmbCate->currentIndex());
    c.PreciosConImpuestos = TSPreciosCImpuestos->isChecked();
    c.Utilizar4decimales = TS4Decimales->isChecked();
    c.Lineas = LineasDeRejilla(*rejilla_);
    return c;
}

void TFrmCompras::AbrirCompraGuardada(const TCompraGuardada& c)
{
    // Both conversions come before the first change to the screen: if a parked text is no number,
    // the error leaves the current capture as it was.
    const std::optional<double> iva = IVAGuardado(c);
    std::vector<TRenglonCompra> renglones = RenglonesGuardados(c);
    // An open editor belongs to a line about to disappear, so it is closed before the lines are
    // replaced.
    grid->CerrarEditor();
    SetupGrid();
    for (QLabel* l : {LblDescuento, LblIva, LblTotal, LblProductos})
        l->clear();
    // A change of this switch runs CalcTot with the header amounts still on screen. The lines are
    // gone by now, so none is costed with them.
    TSCostoCImpuestos->setChecked(iva.has_value());
    // A rate the tax list does not hold leaves the list and the purchase's rate as they were.
    if (const int impuesto = iva ? int(IndiceImpuestos.indexOf(*iva)) : -1; impuesto >= 0) {
        // PonerIVA is refused once there are lines, so the rate must go in after SetupGrid and
        // before Cargar.
        CmbImpuestos->setCurrentIndex(impuesto);
        compra_.PonerIVA(*iva);
    }
    // The switches first: the parked cells are read at the decimals they were shown with.
    TS4Decimales->setChecked(c.Utilizar4decimales);
    TSPreciosCImpuestos->setChecked(c.PreciosConImpuestos);
    // Cargar takes each cost at the decimals in force: with the switch still at 2, a parked
    // 12.3456 would lose its last two.
    compra_.Cargar(std::move(renglones));
    Edit1->setText(c.Flete);
    Edit2->setText(c.OtrosGastos);
    Edit7->setText(c.Descuento);
    // The Id becomes a position again. 0, or a supplier deleted since, is not in the list and
    // gives -1, so the buyer must choose one before saving.
    ComboBox1->setCurrentIndex(IndiceProveedores.indexOf(c.Proveedor));
    Edit8->setText(c.Documento);
    TSCredito->setChecked(c.Credito);
    cmbfecha->setDateTime(c.FechaCompra);
    (c.Almacen != 0 ? RbAlmacen : RbPrincipal)->setChecked(true);
    // For a warehouse that no longer exists the list shows none while RbAlmacen stays checked.
    // AcAceptarExecute then asks for a warehouse instead of using the principal one.
    CmbAlmacenes->setCurrentIndex(c.Almacen != 0 ? int(IndiceAlmacenes.indexOf(c.Almacen)) : -1);
    CmbCate->setCurrentIndex(c.CategoriaEgresos ? int(IndiceCategorias.indexOf(*c.CategoriaEgresos)) : -1);
    // Runs last, when lines, rate, switches and header amounts are all in place; costings set off
    // by the switches above did not have them all.
    CalcTot();
}
