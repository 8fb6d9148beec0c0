/*
 * Runs the barcode labels screen around one work list, the table tbl_Tmp_etiquetas. Products enter
 * it by code, family, supplier or imported purchase through statements that bypass the grid's
 * dataset, so leerLista has to reread it afterwards. Accepting copies the Id and Cantidad of the
 * rows into the print data of this workstation, binds that data to the report and shows the pages.
 * Looking up a code and adding it are separate steps joined by encontrado_ and buscado_, and the
 * enabled state of AcAceptar doubles as the busy flag that also holds back closing.
 */
#include "reports/RepEtiquetasCB.h"

#include "backoffice/purchases/ReimpresionCompras.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/EstacionDeTrabajo.h"
#include "core/RestauracionDeReportes.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/Query.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"
#include "products/BuscaProductos.h"
#include "products/BusquedaProductos.h"
#include "products/ConvencionesCatalogo.h"
#include "products/EntornoProductos.h"
#include "products/Etiquetas.h"
#include "products/LlamadoresDelBuscador.h"
#include "products/OpcionesDeEtiqueta.h"
#include "reports/RepEtiquetasCBConf.h"
#include "reports/ReportePers.h"

#include <QAction>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QShortcut>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace zant;
using namespace zant::products;

TFrmRepEtiquetasCB* FrmRepEtiquetasCB = nullptr;

namespace {

// The compact width is also the fixed width of the handle RzLabel2, so the collapsed panel still
// shows the whole handle and can be opened again.
constexpr int AnchoAbierto = 540;
constexpr int AnchoCompacto = 30;

inline constexpr char MensajeSinProducto[] =
    "Por favor captura el código de un producto existente antes de agregarlo, gracias.";
inline constexpr char MensajeSinCantidad[] = "Por favor captura la cantidad de etiquetas a imprimir, gracias.";

// The rows of a catalogue by name, with their Ids in the same order.
void llenarLista(QListWidget* lista, QList<int>& ids, const QString& tabla)
{
    // A table name cannot be a bound parameter, so it is put into the statement text. Callers must
    // pass a fixed name, as the constructor does, and not something typed by the user.
    QSqlQuery q = db::exec(ConexionPrincipal(), QStringLiteral("SELECT Id, Nombre FROM %1 ORDER BY Nombre").arg(tabla));
    while (q.next()) {
        // Caption and Id are appended together, so row n of the list belongs to ids[n]. AgregarPor
        // relies on this; sorting or filtering the widget alone would add the wrong family or
        // supplier.
        lista->addItem(q.value(1).toString());
        ids << q.value(0).toInt();
    }
}

} // namespace

// Builds the actions first, because the buttons take them, then the panel and the preview, and
// only then opens the dataset and binds the grid. enlace_ receives QTmpEtiquetas in the
// initializer list, so the dataset must stay declared before it in the class.
TFrmRepEtiquetasCB::TFrmRepEtiquetasCB(QWidget* parent)
    : QWidget(parent)
    , QTmpEtiquetas(ConexionPrincipal())
    , enlace_(QTmpEtiquetas)
{
    setObjectName(QStringLiteral("FrmRepEtiquetasCB"));
    setWindowTitle(QStringLiteral("Reporte de Etiquetas de Código de Barras"));
    setMinimumSize(1000, 600);
    // Closing destroys the screen, and the destructor then withdraws it from FrmRepEtiquetasCB.
    setAttribute(Qt::WA_DeleteOnClose);

    // The slots may throw, as AcAgregarExecute does with text::Refusal, and Qt does not support
    // exceptions crossing a signal connection, hence the ui::guarded wrapper around each one.
    const auto accion = [this](const char* nombre, const QString& texto, void (TFrmRepEtiquetasCB::*slot)()) {
        QAction* a = ui::action(this, QLatin1String(nombre), texto);
        connect(a, &QAction::triggered, this, ui::guarded(this, slot));
        return a;
    };
    AcBuscar = accion("AcBuscar", QStringLiteral("Buscar"), &TFrmRepEtiquetasCB::AcBuscarExecute);
    AcAgregar = accion("AcAgregar", QStringLiteral("Agregar"), &TFrmRepEtiquetasCB::AcAgregarExecute);
    AcEliminar = accion("AcEliminar", QStringLiteral("Eliminar"), &TFrmRepEtiquetasCB::AcEliminarExecute);
    AcLimpiar = accion("AcLimpiar", QStringLiteral("Limpiar"), &TFrmRepEtiquetasCB::AcLimpiarExecute);
    AcImportarCompras = accion("AcImportarCompras", QStringLiteral("Importar de Compras"),
                               &TFrmRepEtiquetasCB::AcImportarComprasExecute);
    AcAceptar = accion("AcAceptar", QStringLiteral("Aceptar"), &TFrmRepEtiquetasCB::AcAceptarExecute);
    // Refresh runs the same slot as Accept: the labels are built again from the current list and
    // options, not merely redrawn.
    AcActualizar = accion("AcActualizar", QStringLiteral("Actualizar"), &TFrmRepEtiquetasCB::AcAceptarExecute);
    AcConfiguracion =
        accion("AcConfiguracion", QStringLiteral("Configuración"), &TFrmRepEtiquetasCB::AcConfiguracionExecute);
    AcActualizar->setIcon(ui::themeIcon(QStringLiteral("view-refresh")));
    AcConfiguracion->setIcon(ui::themeIcon(QStringLiteral("preferences-system")));

    SVParametros = new QWidget(this);
    SVParametros->setObjectName(QStringLiteral("SVParametros"));
    auto* lado = new QHBoxLayout(SVParametros);
    lado->setContentsMargins(0, 0, 0, 0);
    PanelParametros = new QWidget(SVParametros);
    PanelParametros->setObjectName(QStringLiteral("PanelParametros"));
    auto* panel = new QVBoxLayout(PanelParametros);
    panel->setContentsMargins(6, 6, 6, 6);
    PageControl1 = new QTabWidget(PanelParametros);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    panel->addWidget(PageControl1, 1);

    // The work list.
    auto* productos = new QWidget(PageControl1);
    productos->setObjectName(QStringLiteral("TabProductos"));
    auto* capa = new QVBoxLayout(productos);
    auto* captura = new QGridLayout;
    Edit1 = ui::lineEdit(productos, QStringLiteral("Edit1"));
    Edit2 = ui::lineEdit(productos, QStringLiteral("Edit2"), 90);
    // Digits only, so a sign or a decimal point cannot be typed. An empty box and a number too
    // large for int still pass, which is why AcAgregarExecute checks the conversion too.
    Edit2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit2));
    LblProd = ui::label(productos, QString(), QStringLiteral("LblProd"));
    LblProd->setWordWrap(true);
    captura->addWidget(new QLabel(QStringLiteral("Código:"), productos), 0, 0);
    captura->addWidget(Edit1, 0, 1);
    captura->addWidget(ui::pushButton(productos, QStringLiteral("BtnBuscar"), AcBuscar), 0, 2);
    captura->addWidget(LblProd, 1, 1, 1, 2);
    captura->addWidget(new QLabel(QStringLiteral("Cantidad:"), productos), 2, 0);
    captura->addWidget(Edit2, 2, 1, Qt::AlignLeft);
    captura->addWidget(ui::pushButton(productos, QStringLiteral("BtnAgregar"), AcAgregar), 2, 2);
    captura->setColumnStretch(1, 1);
    capa->addLayout(captura);
    auto* botones = new QHBoxLayout;
    botones->addWidget(ui::pushButton(productos, QStringLiteral("BtnEliminar"), AcEliminar));
    botones->addWidget(ui::pushButton(productos, QStringLiteral("BtnLimpiar"), AcLimpiar));
    botones->addWidget(ui::pushButton(productos, QStringLiteral("BtnImportarCompras"), AcImportarCompras));
    botones->addStretch(1);
    capa->addLayout(botones);
    auto* listas = new QHBoxLayout;
    auto* familias = new QGroupBox(QStringLiteral("Agregar por Familia"), productos);
    auto* capaFamilias = new QVBoxLayout(familias);
    LstFamilias = new QListWidget(familias);
    LstFamilias->setObjectName(QStringLiteral("LstFamilias"));
    capaFamilias->addWidget(LstFamilias);
    auto* proveedores = new QGroupBox(QStringLiteral("Agregar Por Proveedor"), productos);
    auto* capaProveedores = new QVBoxLayout(proveedores);
    LstProveedores = new QListWidget(proveedores);
    LstProveedores->setObjectName(QStringLiteral("LstProveedores"));
    capaProveedores->addWidget(LstProveedores);
    listas->addWidget(familias);
    listas->addWidget(proveedores);
    capa->addLayout(listas, 1);
    DBGrid1 = ui::tableView(productos, QStringLiteral("DBGrid1"), 20);
    capa->addWidget(DBGrid1, 2);
    lbltotal = ui::label(productos, QString(), QStringLiteral("lbltotal"));
    capa->addWidget(lbltotal);
    PageControl1->addTab(productos, QStringLiteral("Productos"));

    // The layout, code and price.
    auto* parametros = new QWidget(PageControl1);
    parametros->setObjectName(QStringLiteral("TabParametros"));
    auto* capaParametros = new QVBoxLayout(parametros);
    tipo_ = new TTipoDeEtiquetaBox(parametros);
    capaParametros->addWidget(tipo_);
    opciones_ = new TOpcionesDeEtiquetaBox(parametros);
    capaParametros->addWidget(opciones_);
    capaParametros->addStretch(1);
    PageControl1->addTab(parametros, QStringLiteral("Parámetros"));

    auto* pie = new QHBoxLayout;
    auto* actualizar = ui::pushButton(PanelParametros, QStringLiteral("Button3"), AcActualizar);
    // The button shows only its icon; the action's text moves to the tooltip.
    actualizar->setText(QString());
    actualizar->setIcon(AcActualizar->icon());
    actualizar->setToolTip(AcActualizar->text());
    auto* configuracion = ui::pushButton(PanelParametros, QStringLiteral("Button2"), AcConfiguracion);
    configuracion->setText(QString());
    configuracion->setIcon(AcConfiguracion->icon());
    configuracion->setToolTip(AcConfiguracion->text());
    BtnAceptar = ui::pushButton(PanelParametros, QStringLiteral("Button10"), AcAceptar);
    BtnAceptar->setMinimumHeight(34);
    pie->addWidget(actualizar);
    pie->addWidget(configuracion);
    pie->addWidget(BtnAceptar, 1);
    panel->addLayout(pie);

    RzLabel2 = new QLabel(QStringLiteral("||||"), SVParametros);
    RzLabel2->setObjectName(QStringLiteral("RzLabel2"));
    RzLabel2->setAlignment(Qt::AlignCenter);
    RzLabel2->setFixedWidth(AnchoCompacto);
    RzLabel2->setCursor(Qt::PointingHandCursor);
    // A plain QLabel has no click signal, so eventFilter watches for the mouse release on it.
    RzLabel2->installEventFilter(this);
    lado->addWidget(PanelParametros, 1);
    lado->addWidget(RzLabel2);

    FraReportePers1 = new TFraReportePers(this);
    FraReportePers1->setObjectName(QStringLiteral("FraReportePers1"));
    // The frame gets the address of reporte_, the same object PrepararEtiquetas fills and the
    // designer edits, so ShowPreparedReport needs no argument.
    FraReportePers1->setReport(&reporte_);
    FraReportePers1->NombreReporte = QStringLiteral("Reporte de Etiquetas de Código de Barras");
    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(SVParametros);
    raiz->addWidget(FraReportePers1, 1);

    QTmpEtiquetas.setSql(QStringLiteral("SELECT * FROM tbl_Tmp_etiquetas ORDER BY Identificador"));
    // Changes are written back by Identificador, the key of the list row. The Id column is the
    // product's and does not serve as the row key here.
    QTmpEtiquetas.setUpdateTable(QStringLiteral("tbl_Tmp_etiquetas"), {QStringLiteral("Identificador")});
    QTmpEtiquetas.open();
    const QStringList campos{QStringLiteral("Id"),       QStringLiteral("Nombre"),         QStringLiteral("Cantidad"),
                             QStringLiteral("Familia"),  QStringLiteral("Proveedor"),      QStringLiteral("CodigoBarras"),
                             QStringLiteral("CodigoProveedor")};
    // The last list repeats the fields except Cantidad, the column that gets the numeric delegate
    // below. That delegate and the widths go by position in campos, so moving a field means
    // adjusting those indexes.
    enlace_.bindEditableGrid(DBGrid1, campos,
                             {QStringLiteral("C. Interno"), QStringLiteral("Nombre"), QStringLiteral("Cantidad"),
                              QStringLiteral("Familia"), QStringLiteral("Proveedor"), QStringLiteral("Codigo de Barras"),
                              QStringLiteral("Codigo de Proveedor")},
                             {QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Familia"),
                              QStringLiteral("Proveedor"), QStringLiteral("CodigoBarras"), QStringLiteral("CodigoProveedor")});
    DBGrid1->setItemDelegateForColumn(2, new TDelegadoNumerico(true, DBGrid1));
    DBGrid1->setColumnWidth(0, 84);
    DBGrid1->setColumnWidth(1, 200);
    DBGrid1->setColumnWidth(2, 60);
    // Enter in the grid stores the row before moving on, so quantities can be typed down the
    // column.
    EnterGuardaRenglon(DBGrid1, [this] {
        QTmpEtiquetas.post();
        QTmpEtiquetas.next();
    });

    llenarLista(LstFamilias, idsFamilias_, QStringLiteral("tbl_App_Familias"));
    llenarLista(LstProveedores, idsProveedores_, QStringLiteral("tbl_App_Proveedores"));

    ResaltarAlEnfocar(Edit1);
    ResaltarAlEnfocar(Edit2);
    // Needed for the lookup when the box loses focus; Return has its own connection below.
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmRepEtiquetasCB::Edit1Enter));
    // Return on an empty quantity does nothing, whereas the "Agregar" button with the same empty
    // box refuses with a message.
    connect(Edit2, &QLineEdit::returnPressed, this, ui::guarded(this, [this] {
                if (!Edit2->text().isEmpty())
                    AcAgregarExecute();
            }));
    // A single click adds the whole family at once, without confirmation, and another click on the
    // same row adds it again. The supplier list works the same way.
    connect(LstFamilias, &QListWidget::itemClicked, this, ui::guarded(this, [this] {
                AgregarPor(LstFamilias, idsFamilias_, true);
            }));
    connect(LstProveedores, &QListWidget::itemClicked, this, ui::guarded(this, [this] {
                AgregarPor(LstProveedores, idsProveedores_, false);
            }));
    // A shelf header always carries a price.
    connect(tipo_, &TTipoDeEtiquetaBox::TipoCambiado, this, [this](bool cabezera) { opciones_->PermitirSinPrecio(!cabezera); });
    // The context limits F4 to focus inside this screen, so several open labels screens do not
    // compete for the key.
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    f4->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f4, &QShortcut::activated, AcBuscar, &QAction::trigger);

    PageControl1->setCurrentIndex(0);
    AbrirParametros(true);
    // A later screen replaces an earlier one here, so the finder's choice goes to the one opened
    // last.
    FrmRepEtiquetasCB = this;
    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmRepEtiquetasCB::~TFrmRepEtiquetasCB()
{
    // With two screens open, closing the older one must leave the pointer to the newer one alone.
    if (FrmRepEtiquetasCB == this)
        FrmRepEtiquetasCB = nullptr;
    core::MdiChildDestruido(this);
}

void TFrmRepEtiquetasCB::AbrirParametros(bool abierto)
{
    PanelParametros->setVisible(abierto);
    SVParametros->setFixedWidth(abierto ? AnchoAbierto : AnchoCompacto);
}

// Closing and reopening runs the SELECT again, which picks up rows inserted or deleted directly on
// the connection. The current row then becomes the last one by Identificador.
void TFrmRepEtiquetasCB::leerLista()
{
    QTmpEtiquetas.close();
    QTmpEtiquetas.open();
    QTmpEtiquetas.last();
}

void TFrmRepEtiquetasCB::BuscaProducto()
{
    // Cleared before the search so that an empty or unknown code leaves no earlier product ready
    // to be added.
    encontrado_ = 0;
    // Remembered even when the search fails, and before the focus moves or the message appears.
    // The focus-out handler compares against it, so leaving the box does not repeat the same
    // search and message.
    buscado_ = Edit1->text();
    if (Edit1->text().isEmpty())
        return;
    const auto producto = ProductoPorCodigo(ConexionPrincipal(), Edit1->text());
    if (!producto) {
        LblProd->clear();
        ui::ShowMessage(QStringLiteral("No existe el producto"));
        // The rejected code stays selected, so the next one typed replaces it.
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    encontrado_ = producto->Id;
    LblProd->setText(producto->Nombre);
    Edit2->setFocus();
}

// A box with nothing but spaces opens the finder. Other text goes to the search as typed, since
// the trimming serves this test alone.
void TFrmRepEtiquetasCB::Edit1Enter()
{
    if (Edit1->text().trimmed().isEmpty())
        AcBuscarExecute();
    else
        BuscaProducto();
}

// The caller kind and the sub-case 1 must match those under which RegistrarReportes registered the
// delivery; that handler passes the chosen Id to ProductoBuscado. Without a finder window nothing
// happens.
void TFrmRepEtiquetasCB::AcBuscarExecute()
{
    if (FrmBuscaProductos)
        FrmBuscaProductos->Buscar(LlamadorReportes, this, 1);
}

// Only fills the box and focuses it. encontrado_ is not touched, so the product still has to go
// through BuscaProducto, by Return or on leaving the box, before it can be added.
void TFrmRepEtiquetasCB::ProductoBuscado(int id)
{
    Edit1->setText(QString::number(id));
    Edit1->setFocus();
}

void TFrmRepEtiquetasCB::AcAgregarExecute()
{
    // Both tests are needed: the first catches a code that was not found, the second one edited
    // since. If "100" was found and the box now reads "200", encontrado_ still belongs to "100"
    // and must not be added.
    if (encontrado_ == 0 || buscado_ != Edit1->text()) {
        // The focus moves before the throw, which ends the method, so the user returns to the box
        // that needs correcting.
        Edit1->setFocus();
        throw text::Refusal(QString::fromUtf8(MensajeSinProducto));
    }
    bool numero = false;
    // toInt reports failure for an empty box and for values beyond int, such as 3000000000.
    const int cantidad = Edit2->text().toInt(&numero);
    if (!numero) {
        Edit2->setFocus();
        throw text::Refusal(QString::fromUtf8(MensajeSinCantidad));
    }
    AgregarALaLista(ConexionPrincipal(), TAgregarPor::Producto, encontrado_, cantidad);
    ListaAgregada();
}

// Shared ending of adding by code and importing purchases. Resetting encontrado_ makes a second
// "Agregar" refuse until another product has been looked up.
void TFrmRepEtiquetasCB::ListaAgregada()
{
    leerLista();
    Edit1->clear();
    Edit2->clear();
    LblProd->clear();
    encontrado_ = 0;
    Edit1->setFocus();
}

void TFrmRepEtiquetasCB::AgregarPor(QListWidget* lista, const QList<int>& ids, bool porFamilia)
{
    const int fila = lista->currentRow();
    // currentRow is -1 when nothing is selected, and the upper bound protects the access to the
    // parallel Id list.
    if (fila < 0 || fila >= ids.size())
        return;
    // The quantity sent is 1; the user can change it afterwards in the grid. The code boxes are
    // left as they are, unlike in ListaAgregada.
    AgregarALaLista(ConexionPrincipal(), porFamilia ? TAgregarPor::Familia : TAgregarPor::Proveedor, ids[fila], 1);
    leerLista();
}

// Takes the lines from the purchases screen, so it does nothing when that window does not exist or
// returns no purchase.
void TFrmRepEtiquetasCB::AcImportarComprasExecute()
{
    if (!FrmReimpresionCompras)
        return;
    const auto compra = FrmReimpresionCompras->CargarPara(this);
    if (!compra)
        return;
    QList<TLineaParaEtiquetas> lineas;
    for (const zant::backoffice::TLineaDeCompraListada& l : *compra)
        lineas << TLineaParaEtiquetas{l.Codigo, l.Nombre, l.Cantidad};
    // A running sum over imports, not the size of the list: imports that return 12 and then 8 show
    // "Total: 20". Products added by code, family or supplier do not count.
    contador += AgregarLineasALaLista(ConexionPrincipal(), lineas);
    lbltotal->setText(QStringLiteral("Total: ") + QString::number(contador));
    ListaAgregada();
}

void TFrmRepEtiquetasCB::AcEliminarExecute()
{
    if (QTmpEtiquetas.currentRow() < 0)
        return;
    if (ui::MessageDlg(QStringLiteral("Estas seguro de eliminar la linea seleccionada?"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // Drops an unfinished edit first, so the deletion does not meet a row with changes pending.
    QTmpEtiquetas.cancel();
    QTmpEtiquetas.deleteRecord();
}

void TFrmRepEtiquetasCB::AcLimpiarExecute()
{
    if (ui::MessageDlg(QStringLiteral("En verdad quieres borrar todas las etiquetas?"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    QTmpEtiquetas.cancel();
    // Empties the whole table directly on the connection, whatever row is selected. The pending
    // edit is cancelled beforehand because its row is about to vanish, and leerLista then brings
    // the grid in line.
    db::exec(ConexionPrincipal(), QStringLiteral("DELETE FROM tbl_Tmp_etiquetas"));
    leerLista();
}

void TFrmRepEtiquetasCB::AcAceptarExecute()
{
    // A disabled action means a build is already running, so a second call leaves at once.
    if (!AcAceptar->isEnabled())
        return;
    // Collapses the panel to give its width to the pages.
    AbrirParametros(false);
    // From here until the build ends PuedeCerrar answers false. Both actions are blocked because
    // both lead to this method.
    AcAceptar->setEnabled(false);
    AcActualizar->setEnabled(false);
    ui::guard(this, [this] {
        // A quantity still being typed in the grid is stored first; otherwise the rows read below
        // could lack it.
        if (QTmpEtiquetas.isEditing())
            QTmpEtiquetas.post();
        QList<TRenglonDeEtiquetas> renglones;
        // The columns are found by name because the query is a SELECT *, whose column order
        // follows the table.
        const int id = QTmpEtiquetas.fieldIndex(QStringLiteral("Id"));
        const int cantidad = QTmpEtiquetas.fieldIndex(QStringLiteral("Cantidad"));
        for (int fila = 0; fila < QTmpEtiquetas.recordCount(); ++fila)
            renglones << TRenglonDeEtiquetas{QTmpEtiquetas.value(fila, id).toInt(), QTmpEtiquetas.value(fila, cantidad).toInt()};
        const QString estacion = core::EstacionDeTrabajo();
        // The workstation name ties the steps together: the labels are filled under it and
        // TDatosEtiquetas is opened with it, so both must receive the same value.
        LlenarEtiquetas(ConexionPrincipal(), estacion, renglones, opciones_->Opciones(), core::Sesion().ConfIVA);
        // Kept in a member rather than a local because the report goes on using the data after
        // this method returns, for instance while the pages are viewed.
        etiquetas_ = std::make_unique<TDatosEtiquetas>(QString::fromLatin1(core::CnnPrincipal), estacion);
        PrepararEtiquetas(reporte_, tipo_->Plantilla(), *etiquetas_);
        FraReportePers1->ShowPreparedReport();
    });
    // Placed after the guard and not inside the lambda, so a build that throws halfway still gives
    // the actions back. Left disabled, they would also keep the window from closing.
    AcAceptar->setEnabled(true);
    AcActualizar->setEnabled(true);
    FraReportePers1->EnfocarPaginas();
}

// Called from the settings dialog. It binds the label data of this workstation but does not fill
// it, so the designer works with whatever the last build left there.
void TFrmRepEtiquetasCB::ModificarReporte(const QString& plantilla)
{
    const QString estacion = core::EstacionDeTrabajo();
    etiquetas_ = std::make_unique<TDatosEtiquetas>(QString::fromLatin1(core::CnnPrincipal), estacion);
    // The report receives a bare pointer while etiquetas_ keeps ownership, so the data must stay
    // alive as long as the designer or the preview uses the report.
    reporte_.setDataset(QString::fromLatin1(NombreDatosEtiquetas), etiquetas_.get());
    report::designReport(reporte_, core::RutaDePlantilla(plantilla), this);
}

void TFrmRepEtiquetasCB::AcConfiguracionExecute()
{
    // The screen is passed twice: as the target of ModificarReporte and as the Qt parent of the
    // dialog.
    TFrmRepEtiquetasCBConf dialogo(this, this);
    ui::showModal(&dialogo);
}

bool TFrmRepEtiquetasCB::PuedeCerrar()
{
    return AcAceptar->isEnabled();
}

// Gives the window's own close button the same answer as PuedeCerrar; ignoring the event keeps the
// screen open and alive.
void TFrmRepEtiquetasCB::closeEvent(QCloseEvent* evento)
{
    if (PuedeCerrar())
        evento->accept();
    else
        evento->ignore();
}

void TFrmRepEtiquetasCB::wheelEvent(QWheelEvent* evento)
{
    // Qt reports 120 units per notch of a common wheel, so 240 moves by 2 and -120 by -1.
    FraReportePers1->DesplazarPaginas(evento->angleDelta().y() / 120);
    evento->accept();
}

// Watches the handle and the code box without consuming their events: the base class result is
// returned in both cases, so the line edit still processes its own focus change.
bool TFrmRepEtiquetasCB::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == RzLabel2 && evento->type() == QEvent::MouseButtonRelease) {
        AbrirParametros(!PanelParametros->isVisible());
    } else if (objeto == Edit1 && evento->type() == QEvent::FocusOut) {
        // Leaving the box looks its code up, unless a box or the finder took the focus or the
        // code was just looked up.
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && Edit1->text() != buscado_)
            ui::guard(this, [this] { BuscaProducto(); });
    }
    return QWidget::eventFilter(objeto, evento);
}
