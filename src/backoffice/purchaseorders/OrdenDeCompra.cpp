/*
 * Captures a purchase order on screen: a code typed in Edit3 or a product picked in the finder
 * becomes producto_, and AcAgregarExecute passes it to captura_ with the quantity and cost in the
 * boxes. The lines live in captura_, not in the widgets, so the methods that change it call Releer
 * afterwards to bring the grid, the totals and the line tools up to date. codigoLeido_ ties the
 * code box to producto_ and must change together with it. Handlers stop by throwing text::Refusal,
 * which is left to the ui::guard around them.
 */
#include "backoffice/purchaseorders/OrdenDeCompra.h"

#include "backoffice/purchaseorders/ComprobanteOrdenDeCompra.h"
#include "backoffice/purchaseorders/GuardadoOrdenDeCompra.h"
#include "backoffice/purchaseorders/HistorialOrdenesCompra.h"
#include "backoffice/purchaseorders/RejillaOrdenDeCompra.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/EstacionDeTrabajo.h"
#include "core/Modulos.h"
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
#include "products/LlamadoresDelBuscador.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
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

constexpr char MensajeNoExisteEnOrden[] = "No existe el producto";

// Only an explicit Yes counts. Any other way out of the question reads as no, and the callers then
// leave the capture as it is.
bool SiEnOrden(const QString& pregunta)
{
    return ui::MessageDlg(pregunta, ui::MessageKind::Confirmation, ui::Buttons::YesNo) == ui::DialogResult::Yes;
}

QLabel* TituloDeOrden(QWidget* padre, const char* texto)
{
    return ui::label(padre, text::u8(texto));
}

} // namespace

// The capture is bound to this workstation in the initializer list, so it is ready when the body
// hands it to the grid model.
TFrmOrdenDeCompra::TFrmOrdenDeCompra(QWidget* parent)
    : QWidget(parent)
    , captura_(core::EstacionDeTrabajo())
{
    setObjectName(QStringLiteral("FrmOrdenDeCompra"));
    setWindowTitle(text::u8("Órdenes de Compra"));
    setMinimumSize(1000, 560);
    resize(1300, 640);

    auto* raiz = new QHBoxLayout(this);
    auto* centro = new QVBoxLayout;
    raiz->addLayout(centro, 1);

    // The header.
    auto* encabezado = ui::groupBox(this, QStringLiteral("PnlEncabezado"), QString());
    auto* e = new QGridLayout(encabezado);
    CmbProveedor = ui::comboBox(encabezado, QStringLiteral("CmbProveedor"));
    fechapedido = ui::dateEdit(encabezado, QStringLiteral("fechapedido"));
    fechaentrega = ui::dateEdit(encabezado, QStringLiteral("fechaentrega"));
    txtterminosentrega = ui::lineEdit(encabezado, QStringLiteral("txtterminosentrega"));
    txtterminospago = ui::lineEdit(encabezado, QStringLiteral("txtterminospago"));
    txtcostosextras = ui::lineEdit(encabezado, QStringLiteral("txtcostosextras"), 110);
    txtlugardeentrega = ui::lineEdit(encabezado, QStringLiteral("txtlugardeentrega"));
    // The limit also cuts text set from code, so CargarOrden shows at most 255 characters of each
    // of these three.
    for (QLineEdit* caja : {txtterminosentrega, txtterminospago, txtlugardeentrega})
        caja->setMaxLength(255);
    e->addWidget(TituloDeOrden(encabezado, "Proveedor"), 0, 0);
    e->addWidget(CmbProveedor, 0, 1, 1, 3);
    e->addWidget(TituloDeOrden(encabezado, "Fecha de Pedido"), 0, 4);
    e->addWidget(fechapedido, 0, 5);
    e->addWidget(TituloDeOrden(encabezado, "Fecha de Entrega Requerida"), 0, 6);
    e->addWidget(fechaentrega, 0, 7);
    e->addWidget(TituloDeOrden(encabezado, "Términos de Entrega"), 1, 0);
    e->addWidget(txtterminosentrega, 1, 1, 1, 3);
    e->addWidget(TituloDeOrden(encabezado, "Términos de Pago"), 1, 4);
    e->addWidget(txtterminospago, 1, 5, 1, 3);
    e->addWidget(TituloDeOrden(encabezado, "Lugar de entrega"), 2, 0);
    e->addWidget(txtlugardeentrega, 2, 1, 1, 3);
    e->addWidget(TituloDeOrden(encabezado, "Costo de Envío, manejo y otros:"), 2, 4, 1, 2);
    auto* extras = new QHBoxLayout;
    extras->addWidget(ui::label(encabezado, QStringLiteral("$")));
    extras->addWidget(txtcostosextras);
    extras->addStretch(1);
    e->addLayout(extras, 2, 6, 1, 2);
    e->setColumnStretch(1, 1);
    e->setColumnStretch(3, 1);
    centro->addWidget(encabezado);

    // The code row.
    auto* codigo = new QHBoxLayout;
    Edit3 = ui::lineEdit(this, QStringLiteral("Edit3"), 200);
    Label8 = ui::label(this, QString(), QStringLiteral("Label8"));
    Label8->setMinimumWidth(220);
    Edit6 = ui::lineEdit(this, QStringLiteral("Edit6"), 90);
    RbPaquetes = ui::radioButton(this, QStringLiteral("RbPaquetes"), QStringLiteral("Paquetes"));
    RbUnidades = ui::radioButton(this, QStringLiteral("RbUnidades"), QStringLiteral("Unidades"));
    // The group makes the two buttons exclusive: checking one in MostrarProducto or LimpiarCodigo
    // unchecks the other.
    auto* unidades = new QButtonGroup(this);
    unidades->addButton(RbPaquetes);
    unidades->addButton(RbUnidades);
    RbUnidades->setChecked(true);
    // Packages are offered only once MostrarProducto finds a product that has them.
    RbPaquetes->hide();
    Edit5 = ui::lineEdit(this, QStringLiteral("Edit5"), 110);
    BtnBuscar = ui::nonDefaultButton(this, QStringLiteral("BtnBuscar"), QStringLiteral("Buscar"));
    BtnAgregar = ui::nonDefaultButton(this, QStringLiteral("BtnAgregar"), QStringLiteral("Agregar"));
    codigo->addWidget(TituloDeOrden(this, "Clave"));
    codigo->addWidget(Edit3);
    codigo->addWidget(Label8, 1);
    codigo->addWidget(TituloDeOrden(this, "Cantidad"));
    codigo->addWidget(Edit6);
    codigo->addWidget(RbPaquetes);
    codigo->addWidget(RbUnidades);
    codigo->addWidget(TituloDeOrden(this, "Costo c/impuestos"));
    codigo->addWidget(Edit5);
    codigo->addWidget(BtnBuscar);
    codigo->addWidget(BtnAgregar);
    centro->addLayout(codigo);

    // The grid with its line tools at the left.
    auto* lineas = new QHBoxLayout;
    BtnBorrarProducto = ui::nonDefaultButton(this, QStringLiteral("BtnBorrarProducto"), QStringLiteral("Borrar Producto"));
    auto* herramientas = ui::toolPanel(this, {BtnBorrarProducto});
    PnlHerramientas = herramientas->tools();
    PnlHerramientas->hide();
    lineas->addWidget(herramientas);
    grid = ui::tableView(this, QStringLiteral("grid"));
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing over a cell opens its editor, as a double click or the edit key does. A single click
    // only picks the row.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    rejilla_ = new TRejillaOrdenDeCompra(captura_, this);
    rejilla_->MostrarEn(grid);
    lineas->addWidget(grid, 1);
    centro->addLayout(lineas, 1);

    // The footer.
    auto* pie = new QHBoxLayout;
    LblProductos = ui::label(this, QString(), QStringLiteral("LblProductos"));
    LblTotal = ui::label(this, QString(), QStringLiteral("LblTotal"));
    QFont grande = LblTotal->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    LblTotal->setFont(grande);
    LblProductos->setMinimumWidth(90);
    LblTotal->setMinimumWidth(120);
    pie->addWidget(TituloDeOrden(this, "Número Productos"));
    pie->addWidget(LblProductos);
    pie->addWidget(TituloDeOrden(this, "Total Factura"));
    pie->addWidget(LblTotal);
    pie->addStretch(1);
    BtnAceptar = ui::nonDefaultButton(this, QStringLiteral("BtnAceptar"), QStringLiteral("Aceptar"));
    BtnCancelar = ui::nonDefaultButton(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    pie->addWidget(BtnAceptar);
    pie->addWidget(BtnCancelar);
    centro->addLayout(pie);

    // The side panel.
    SVTools = new ui::SlidingPanel(QStringLiteral("SVTools"), ui::SlidingPanel::Handle::Left, this);
    AcHistorial = ui::action(this, QStringLiteral("AcHistorial"), QStringLiteral("Historial"));
    AcImportarTodos = ui::action(this, QStringLiteral("AcImportarTodos"), QStringLiteral("Importar todos los productos"));
    AcImportarSugerido = ui::action(this, QStringLiteral("AcImportarSugerido"), QStringLiteral("Importar Sugerido"));
    AcModificarComprobante =
        ui::action(this, QStringLiteral("AcModificarComprobante"), QStringLiteral("Modificar Comprobante"));
    for (QAction* a : {AcHistorial, AcImportarTodos, AcImportarSugerido, AcModificarComprobante})
        SVTools->addActionButton(a);
    raiz->addWidget(SVTools);

    // Both dates start at today. After this only the user or CargarOrden changes them.
    fechapedido->setDate(QDate::currentDate());
    fechaentrega->setDate(QDate::currentDate());
    for (QLineEdit* caja : {Edit6, Edit5, txtcostosextras})
        products::FiltroNumerico(caja);
    // The list type is spelled out because the boxes are of different classes and no common
    // pointer type would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{CmbProveedor, fechapedido, fechaentrega, txtterminosentrega,
                                                       txtterminospago, txtcostosextras, txtlugardeentrega, Edit3,
                                                       Edit6, Edit5})
        ResaltarAlEnfocar(w);
    // Both filters lead to eventFilter, which needs the keys and the loss of focus of Edit3, and
    // the keys and focus of the grid.
    Edit3->installEventFilter(this);
    grid->installEventFilter(this);

    // Takes a member function or a lambda alike. Handlers that may refuse go through it, since an
    // exception must not escape into Qt's event loop.
    auto enGuarda = [this](auto metodo) { return ui::guarded(this, metodo); };
    // Enter on an empty code box opens the finder instead of looking up nothing.
    connect(Edit3, &QLineEdit::returnPressed, this, enGuarda([this] {
                if (Edit3->text().trimmed().isEmpty())
                    AcBuscarExecute();
                else
                    ProcesarCodigo();
            }));
    // With the keyboard alone the path is code, quantity, cost: Enter here goes on to the cost,
    // and Enter there adds the line.
    connect(Edit6, &QLineEdit::returnPressed, this, [this] {
        Edit5->setFocus();
        Edit5->selectAll();
    });
    connect(Edit5, &QLineEdit::returnPressed, this, enGuarda(&TFrmOrdenDeCompra::AcAgregarExecute));
    connect(BtnAgregar, &QPushButton::clicked, this, enGuarda(&TFrmOrdenDeCompra::AcAgregarExecute));
    connect(BtnBuscar, &QPushButton::clicked, this, enGuarda(&TFrmOrdenDeCompra::AcBuscarExecute));
    connect(BtnAceptar, &QPushButton::clicked, this, enGuarda(&TFrmOrdenDeCompra::AcAceptarExecute));
    connect(BtnCancelar, &QPushButton::clicked, this, enGuarda(&TFrmOrdenDeCompra::AcCancelarExecute));
    connect(BtnBorrarProducto, &QPushButton::clicked, this, enGuarda(&TFrmOrdenDeCompra::AcBorrarProductoExecute));
    connect(AcHistorial, &QAction::triggered, this, enGuarda(&TFrmOrdenDeCompra::AcHistorialExecute));
    connect(AcImportarTodos, &QAction::triggered, this,
            enGuarda([this] { Importar(TImportacionOrden::Todos); }));
    connect(AcImportarSugerido, &QAction::triggered, this,
            enGuarda([this] { Importar(TImportacionOrden::Sugerido); }));
    connect(AcModificarComprobante, &QAction::triggered, this, enGuarda([this] {
                SVTools->collapse();
                TComprobanteOrdenDeCompra::Disenar(this);
            }));
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    // F4 answers only while the focus is inside this screen, so it does not clash with the same
    // key on another open one.
    f4->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f4, &QShortcut::activated, this, enGuarda(&TFrmOrdenDeCompra::AcBuscarExecute));
    connect(grid, &QTableView::clicked, this, &TFrmOrdenDeCompra::MostrarHerramientasDeLinea);
    // An edited row is stored as its cell closes; the capture is read again once the editor is gone.
    connect(rejilla_, &TRejillaOrdenDeCompra::RenglonGuardado, this, [this] {
        // The zero timer waits until control is back in the event loop. With this as its context,
        // the call is dropped if the screen is destroyed first.
        QTimer::singleShot(0, this, [this] {
            ui::guard(this, [this] {
                Releer();
                Edit3->setFocus();
            });
        });
    });

    // Shows the lines the workstation's capture already holds when the screen opens.
    Releer();
    Activado();
    // The direct call above covers the opening; this one repeats the refresh on later activations.
    core::AlActivarPantalla(this, [this] { ui::guard(this, [this] { Activado(); }); });
    core::MdiChildCreado(this);
}

TFrmOrdenDeCompra::~TFrmOrdenDeCompra()
{
    // Balances the MdiChildCreado call that ends the constructor.
    core::MdiChildDestruido(this);
}

// Reads the suppliers again and keeps the chosen one by its Id, not its row. If Id 3 was at row 1
// and a new name now sorts before it, the box ends at row 2, still on Id 3.
void TFrmOrdenDeCompra::Activado()
{
    // Must be read before the box and its index list are emptied, or the choice is lost.
    const int anterior = ProveedorElegido();
    CmbProveedor->clear();
    IndiceProveedores.clear();
    QSqlQuery proveedores = db::exec(core::Conexion(core::CnnPrincipal),
                                     QStringLiteral("SELECT Id, Nombre FROM tbl_app_proveedores ORDER BY Nombre"));
    // The two lists grow in step: row n of the box is entry n of IndiceProveedores, which
    // ProveedorElegido relies on.
    while (proveedores.next()) {
        CmbProveedor->addItem(proveedores.value(1).toString());
        IndiceProveedores.append(proveedores.value(0).toInt());
    }
    // Qt selects the first item added to an empty box. With no earlier choice, or a supplier since
    // gone, indexOf gives -1 and this clears that selection, so no supplier is taken unnoticed.
    CmbProveedor->setCurrentIndex(IndiceProveedores.indexOf(anterior));
    AcModificarComprobante->setEnabled(core::Activado(core::ModModificarComprobante));
}

int TFrmOrdenDeCompra::ProveedorElegido() const
{
    // With nothing selected the index is -1, which is out of range, so value returns 0, the mark
    // for no supplier.
    return IndiceProveedores.value(CmbProveedor->currentIndex(), 0);
}

// The model is read first because the line tools are shown or hidden by its row count.
void TFrmOrdenDeCompra::Releer()
{
    rejilla_->Leer();
    MostrarTotales();
    MostrarHerramientasDeLinea();
}

void TFrmOrdenDeCompra::MostrarTotales()
{
    // The totals are asked of the capture, not added up from the grid's rows.
    const TTotalesOrden t = captura_.Totales();
    LblProductos->setText(text::FloatToStr(t.Productos));
    LblTotal->setText(text::FormatMoney(t.Total));
}

// Selecting the whole code lets the next one typed replace it.
void TFrmOrdenDeCompra::SeleccionarCodigo()
{
    Edit3->setFocus();
    Edit3->selectAll();
}

void TFrmOrdenDeCompra::ProcesarCodigo()
{
    // Noted before the lookup, so that a code that fails also counts as read. Dropping producto_
    // here keeps a failed code from adding the previous product.
    codigoLeido_ = Edit3->text();
    producto_.reset();
    std::optional<TProductoDeOrden> producto;
    // The lookup can fail in two ways, by refusing with its own message or by returning nothing.
    // Both put the cursor back on the code before the refusal goes on up.
    try {
        producto = ProductoDeOrdenPorCodigo(codigoLeido_);
    } catch (const text::Refusal&) {
        SeleccionarCodigo();
        throw;
    }
    if (!producto) {
        SeleccionarCodigo();
        throw text::Refusal(text::u8(MensajeNoExisteEnOrden));
    }
    MostrarProducto(*producto);
}

// Fills the code row from a product found by code or by finder and moves on to the quantity. With
// UnidadesPaquete at 12 the package button appears already checked; with 0 it is hidden and units
// are checked.
void TFrmOrdenDeCompra::MostrarProducto(const TProductoDeOrden& producto)
{
    producto_ = producto;
    Label8->setText(producto.Nombre);
    if (producto.UnidadesPaquete > 0) {
        RbPaquetes->show();
        RbPaquetes->setChecked(true);
    } else {
        RbUnidades->setChecked(true);
        RbPaquetes->hide();
    }
    // Only a proposal: AcAgregarExecute takes the cost from this box, so the user may change it
    // first.
    Edit5->setText(text::FloatToStr(producto.Costo));
    Edit6->setFocus();
    Edit6->selectAll();
}

// If the product can't be found by its Id, the code row stays as it was.
void TFrmOrdenDeCompra::ProductoElegido(int producto)
{
    const std::optional<TProductoDeOrden> p = ProductoDeOrden(producto);
    if (!p)
        return;
    Edit3->setText(QString::number(p->Id));
    // Set before MostrarProducto moves the focus, so that neither leaving Edit3 nor adding the
    // line looks the same product up again.
    codigoLeido_ = Edit3->text();
    MostrarProducto(*p);
}

void TFrmOrdenDeCompra::AcBuscarExecute()
{
    // Passing this as the opener is what lets the choice come back to ProductoElegido.
    if (FrmBuscaProductos)
        FrmBuscaProductos->Buscar(products::LlamadorOrdenDeCompra, this);
}

void TFrmOrdenDeCompra::AcAgregarExecute()
{
    double cantidad = 0;
    // The quantity is checked before anything else; when it is refused, the cursor returns to it
    // and nothing has been added.
    try {
        cantidad = CantidadDeOrden(Edit6->text());
    } catch (const text::Refusal&) {
        Edit6->setFocus();
        Edit6->selectAll();
        throw;
    }
    // A code typed without Enter is looked up now.
    if (Edit3->text() != codigoLeido_ || !producto_)
        ProcesarCodigo();
    // From here producto_ is set, since ProcesarCodigo either fills it or throws. The cost is read
    // after that lookup because the lookup writes the product's cost into the box.
    const double costo = text::StrToFloat(Edit5->text().trimmed());
    // The quantity counts as packages only if the button is both shown and checked.
    captura_.Agregar(*producto_, cantidad, costo, RbPaquetes->isVisible() && RbPaquetes->isChecked());
    LimpiarCodigo();
    Releer();
    if (rejilla_->rowCount() > 0)
        grid->setCurrentIndex(rejilla_->index(rejilla_->rowCount() - 1, 0));
    // The last row was made current by the program, not picked by the user, so its tools stay
    // hidden while the cursor waits in Edit3.
    PnlHerramientas->hide();
}

// Forgets the product together with its code, so that typing the same code again counts as new,
// and leaves the cursor ready for it.
void TFrmOrdenDeCompra::LimpiarCodigo()
{
    producto_.reset();
    codigoLeido_.clear();
    for (QLineEdit* caja : {Edit3, Edit6, Edit5})
        caja->clear();
    Label8->clear();
    RbPaquetes->hide();
    RbUnidades->setChecked(true);
    Edit3->setFocus();
}

void TFrmOrdenDeCompra::Importar(TImportacionOrden importacion)
{
    SVTools->collapse();
    // The supplier may be 0 here, as the choice is not checked first. If the import throws, the
    // code row below is not cleared.
    captura_.Importar(ProveedorElegido(), importacion);
    LimpiarCodigo();
    Releer();
    if (rejilla_->rowCount() > 0)
        grid->scrollToTop();
}

void TFrmOrdenDeCompra::MostrarHerramientasDeLinea()
{
    // Without a current cell the row is -1, and the tools are hidden.
    const int fila = grid->currentIndex().row();
    PnlHerramientas->setVisible(fila >= 0 && fila < rejilla_->rowCount());
}

void TFrmOrdenDeCompra::AcBorrarProductoExecute()
{
    const int fila = grid->currentIndex().row();
    if (fila < 0 || fila >= rejilla_->rowCount())
        return;
    // A copy, because the question below runs its own event loop, where a pending Releer may
    // replace the model's rows. The line removed is then the one named in the question, found by
    // Id and not by row.
    const TRenglonOrden renglon = rejilla_->Renglones().at(fila);
    if (!SiEnOrden(QStringLiteral("Estas seguro de querer eliminar el producto ") + renglon.Nombre + u'?'))
        return;
    captura_.Quitar(renglon.Id);
    Releer();
    Edit3->setFocus();
}

void TFrmOrdenDeCompra::AcCancelarExecute()
{
    if (!SiEnOrden(QStringLiteral("Estas seguro de querer cancelar toda la compra?")))
        return;
    // Empties the lines only; the header and the code row keep what they hold.
    captura_.Vaciar();
    Releer();
}

// The supplier and the extra costs are checked before the question, so the user is not asked to
// confirm an order that would be refused for them.
void TFrmOrdenDeCompra::AcAceptarExecute()
{
    TEncabezadoOrden e;
    e.Proveedor = ProveedorElegido();
    if (e.Proveedor == 0)
        throw text::Refusal(text::u8(MensajeSinProveedorParaOrden));
    e.CostosExtras = CostosExtrasDeOrden(txtcostosextras->text());
    if (!SiEnOrden(QStringLiteral("Estas seguro de procesar la orden de compra?")))
        return;
    e.NombreProveedor = CmbProveedor->currentText();
    e.FechaPedido = fechapedido->date();
    e.FechaEntrega = fechaentrega->date();
    e.TerminosEntrega = txtterminosentrega->text();
    e.TerminosPago = txtterminospago->text();
    e.LugarEntrega = txtlugardeentrega->text();
    // The header travels in e, while the lines are identified by the workstation alone. The number
    // returned is the one the printout is asked for.
    const int orden = GuardadoOrdenDeCompra::Guardar(e, captura_.Estacion());
    Releer();
    TComprobanteOrdenDeCompra::Mostrar(orden);
}

void TFrmOrdenDeCompra::AcHistorialExecute()
{
    SVTools->collapse();
    if (!FrmHistorialOrdenesCompra)
        return;
    FrmHistorialOrdenesCompra->AbiertoDesde(this);
    ui::showModal(FrmHistorialOrdenesCompra);
}

// The lines are loaded even if the header is not found; the header boxes then keep their values.
void TFrmOrdenDeCompra::CargarOrden(int orden)
{
    const std::optional<TEncabezadoOrden> e = EncabezadoDeOrden(orden);
    captura_.CargarOrden(orden);
    Releer();
    if (!e)
        return;
    // A supplier no longer in the list leaves the box empty, and AcAceptarExecute refuses until
    // one is chosen.
    CmbProveedor->setCurrentIndex(IndiceProveedores.indexOf(e->Proveedor));
    // A stored order without a valid date shows today's instead.
    fechapedido->setDate(e->FechaPedido.isValid() ? e->FechaPedido : QDate::currentDate());
    fechaentrega->setDate(e->FechaEntrega.isValid() ? e->FechaEntrega : QDate::currentDate());
    txtterminosentrega->setText(e->TerminosEntrega);
    txtterminospago->setText(e->TerminosPago);
    txtcostosextras->setText(text::FloatToStr(e->CostosExtras));
    txtlugardeentrega->setText(e->LugarEntrega);
}

bool TFrmOrdenDeCompra::eventFilter(QObject* objeto, QEvent* evento)
{
    // Down leaves the code box for the first line of the grid. Returning true keeps the key from
    // Edit3.
    if (objeto == Edit3 && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Down) {
        if (rejilla_->rowCount() > 0)
            grid->setCurrentIndex(rejilla_->index(0, 0));
        grid->setFocus();
        return true;
    }
    // Leaving the box looks up a code not read yet. After Enter the texts are already equal, so
    // the move to the quantity does not repeat the lookup. The event still goes on to Edit3, which
    // has to handle its own loss of focus.
    if (objeto == Edit3 && evento->type() == QEvent::FocusOut && !Edit3->text().trimmed().isEmpty()
        && Edit3->text() != codigoLeido_)
        ui::guard(this, [this] { ProcesarCodigo(); });
    // Enter in a cell's editor reaches the grid too, before the editor hands its text in: only
    // Enter on the grid itself re-reads the capture.
    if (objeto == grid && evento->type() == QEvent::KeyPress && grid->hasFocus()) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Return is the main key and Enter the one on the keypad.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ui::guard(this, [this] { Releer(); });
            Edit3->setFocus();
            return true;
        }
    }
    // Done on release because a key press arrives here before the grid has moved its current row.
    if (objeto == grid && (evento->type() == QEvent::KeyRelease || evento->type() == QEvent::FocusIn))
        MostrarHerramientasDeLinea();
    return QWidget::eventFilter(objeto, evento);
}
