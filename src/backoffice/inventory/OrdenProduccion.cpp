/*
 * Drives the screen where a production order is written, saved, released into stock and printed.
 * One dataset holds the header row and another its lines, tied together by orden_, which is 0 when
 * there is no order. Starting or opening an order points both datasets at its number and turns
 * editing on; saving or cancelling ends the header's edit and turns it off. Lines are written on
 * their own, apart from the header. Taking numbers, releasing and raising the stock are left to
 * the functions of OrdenesDeProduccion.
 */
#include "backoffice/inventory/OrdenProduccion.h"

#include "backoffice/inventory/BuscaOrdenesProd.h"
#include "backoffice/inventory/OrdenesDeProduccion.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/GuardadoDeDocumento.h"
#include "core/Modulos.h"
#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/DbValues.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataset.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"
#include "products/BuscaProductos.h"
#include "products/ConvencionesCatalogo.h"
#include "products/LlamadoresDelBuscador.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::backoffice;

namespace zant::backoffice {

QString PreguntaSinEntregados(const QString& producto)
{
    return QStringLiteral("El producto: ") + producto + QStringLiteral(" cuenta con 0 productos entregados, deseas continuar?");
}

} // namespace zant::backoffice

namespace {

// RutaSistema is joined to the rest without a separator, so it has to end with one. Printing and
// designing both take the path from here and so work on the same template.
QString plantillaDeLaOrden()
{
    return core::Sesion().RutaSistema + QStringLiteral("Reportes/OrdenDeProduccion.fr3");
}

// These names serve the datasets' writes; the SELECT texts spell the tables out themselves, so a
// renamed table has to be changed in both places.
const QString TablaOrdenes = QStringLiteral("Tbl_App_SaldosOrdenesDeProduccion");
const QString TablaLineas = QStringLiteral("tbl_app_kardexordenesdeproduccion");

// The order matters: AbrirOrden and AcGuardarExecute pair each name by position with their own
// array of pickers, so FechaInicio at 0 goes with DtpFechaInicio.
const char* const CamposDeFecha[] = {"FechaInicio", "FechaFinal", "FechaRecibido"};

} // namespace

// Builds the widgets and actions, binds them to the two datasets and ends with no order on screen
// and editing off. The binders take references to the datasets, which the class declares before
// them and which therefore exist first.
TFrmOrdenProduccion::TFrmOrdenProduccion(QWidget* parent)
    : QWidget(parent)
    , QOrden(core::Conexion(core::CnnPrincipal))
    , QLineas(core::Conexion(core::CnnPrincipal))
    , binderOrden_(QOrden)
    , binderLineas_(QLineas)
{
    setObjectName(QStringLiteral("FrmOrdenProduccion"));
    setWindowTitle(QStringLiteral("Órdenes de Producción"));
    // Room for the header's two columns and every column of the lines.
    setMinimumSize(1060, 620);

    AcAgregar = ui::action(this, QStringLiteral("AcAgregar"), QStringLiteral("Agregar"));
    AcBuscar = ui::action(this, QStringLiteral("AcBuscar"), QStringLiteral("Buscar"));
    AcGuardar = ui::action(this, QStringLiteral("AcGuardar"), QStringLiteral("Guardar"));
    AcCancelar = ui::action(this, QStringLiteral("AcCancelar"), QStringLiteral("Cancelar"));
    AcLiberarProdTerminado =
        ui::action(this, QStringLiteral("AcLiberarProdTerminado"), QStringLiteral("Liberar Producto Terminado"));
    AcAgregarProd = ui::action(this, QStringLiteral("AcAgregarProd"), QStringLiteral("Agregar Producto"));
    AcBorrarProducto = ui::action(this, QStringLiteral("AcBorrarProducto"), QStringLiteral("Borrar Producto"));
    AcImprimir = ui::action(this, QStringLiteral("AcImprimir"), QStringLiteral("Imprimir"));
    AcModificarComprobante =
        ui::action(this, QStringLiteral("AcModificarComprobante"), QStringLiteral("Modificar Comprobante"));
    const std::pair<QAction*, const char*> iconos[] = {
        {AcAgregar, "document-new"},        {AcBuscar, "edit-find"},
        {AcGuardar, "document-save"},       {AcCancelar, "process-stop"},
        {AcLiberarProdTerminado, "go-jump"}, {AcAgregarProd, "list-add"},
        {AcBorrarProducto, "list-remove"},  {AcImprimir, "document-print"},
        {AcModificarComprobante, "document-edit"}};
    for (const auto& [accion, icono] : iconos)
        accion->setIcon(ui::themeIcon(QLatin1String(icono)));

    auto* barra = new QHBoxLayout;
    for (QAction* a : {AcAgregar, AcBuscar, AcGuardar, AcCancelar, AcLiberarProdTerminado, AcImprimir,
                       AcModificarComprobante}) {
        // The button is named after its action with the leading "Ac" cut off: AcGuardar gives
        // BtnGuardar.
        QPushButton* b = ui::pushButton(this, QStringLiteral("Btn") + a->objectName().mid(2), a);
        b->setMinimumWidth(100);
        barra->addWidget(b);
    }
    barra->addStretch();

    auto* cabeza = ui::groupBox(this, QStringLiteral("GrpOrden"), QStringLiteral("Orden de Producción"));
    auto* forma = new QGridLayout(cabeza);
    const auto caja = [&](const char* nombre) {
        QLineEdit* c = ui::lineEdit(cabeza, QLatin1String(nombre));
        c->setMaxLength(255);
        ResaltarAlEnfocar(c);
        return c;
    };
    TxtId = caja("TxtId");
    TxtId->setReadOnly(true);
    TxtId->setMaximumWidth(140);
    TxtLote = caja("TxtLote");
    TxtQuienFabrico = caja("TxtQuienFabrico");
    TxtNoCajaFabrico = caja("TxtNoCajaFabrico");
    TxtNoCajaFabrico->hide();
    TxtQuienLibero = caja("TxtQuienLibero");
    TxtNoCajaLibero = caja("TxtNoCajaLibero");
    TxtNoCajaLibero->setMaximumWidth(140);
    TxtEspecificaciones = caja("TxtEspecificaciones");
    TxtQuienRecibio = caja("TxtQuienRecibio");
    MemoDatosExtras = ui::named<QPlainTextEdit>(cabeza, QStringLiteral("MemoDatosExtras"));
    MemoDatosExtras->setMaximumHeight(70);
    const auto fecha = [&](const char* nombre) {
        auto* f = ui::named<QDateTimeEdit>(cabeza, QLatin1String(nombre));
        f->setCalendarPopup(true);
        f->setDisplayFormat(QStringLiteral("dd/MM/yyyy hh:mm:ss ap"));
        f->setDateTime(QDateTime::currentDateTime());
        return f;
    };
    DtpFechaInicio = fecha("DtpFechaInicio");
    DtpFechaFinal = fecha("DtpFechaFinal");
    DtpFechaRecibido = fecha("DtpFechaRecibido");

    const auto etiqueta = [&](const char* texto) { return ui::label(cabeza, QString::fromUtf8(texto)); };
    // The boxes in the last column advance fila with fila++, so whatever is placed before them
    // shares their row. A new field has to keep that pattern or the rows below it shift.
    int fila = 0;
    forma->addWidget(etiqueta("No. de Orden:"), fila, 0);
    forma->addWidget(TxtId, fila, 1);
    forma->addWidget(etiqueta("Lote:"), fila, 2);
    forma->addWidget(TxtLote, fila++, 3);
    forma->addWidget(etiqueta("Responsable de Fabricación:"), fila, 0);
    forma->addWidget(TxtQuienFabrico, fila, 1);
    // This box shares its cell with the label added next; it is hidden, so only the label shows
    // there.
    forma->addWidget(TxtNoCajaFabrico, fila, 2);
    forma->addWidget(etiqueta("Fecha Inicio de Fabricación:"), fila, 2);
    forma->addWidget(DtpFechaInicio, fila++, 3);
    forma->addWidget(etiqueta("Responsable de Liberación:"), fila, 0);
    forma->addWidget(TxtQuienLibero, fila, 1);
    forma->addWidget(etiqueta("Fecha Final de Fabricación:"), fila, 2);
    forma->addWidget(DtpFechaFinal, fila++, 3);
    forma->addWidget(etiqueta("No. de Caja:"), fila, 0);
    forma->addWidget(TxtNoCajaLibero, fila, 1);
    forma->addWidget(etiqueta("Fecha de Recepción:"), fila, 2);
    forma->addWidget(DtpFechaRecibido, fila++, 3);
    forma->addWidget(etiqueta("Especificaciones de Resguardo:"), fila, 0);
    forma->addWidget(TxtEspecificaciones, fila, 1);
    forma->addWidget(etiqueta("Responsable de Recibir:"), fila, 2);
    forma->addWidget(TxtQuienRecibio, fila++, 3);
    forma->addWidget(etiqueta("Datos Extras:"), fila, 0, Qt::AlignTop);
    forma->addWidget(MemoDatosExtras, fila++, 1, 1, 3);
    forma->setColumnStretch(1, 1);
    forma->setColumnStretch(3, 1);

    auto* productos = ui::groupBox(this, QStringLiteral("GrpProductos"), QStringLiteral("Productos"));
    auto* columnaProductos = new QVBoxLayout(productos);
    auto* herramientas = new QHBoxLayout;
    for (QAction* a : {AcAgregarProd, AcBorrarProducto})
        herramientas->addWidget(ui::pushButton(productos, QStringLiteral("Btn") + a->objectName().mid(2), a));
    herramientas->addStretch();
    GridProductos = ui::tableView(productos, QStringLiteral("GridProductos"));
    GridProductos->horizontalHeader()->setStretchLastSection(true);
    columnaProductos->addLayout(herramientas);
    columnaProductos->addWidget(GridProductos, 1);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barra);
    columna->addWidget(cabeza);
    columna->addWidget(productos, 1);

    // What ActivaTxt and DesActivaTxt switch on and off. TxtId is left out because the order's
    // number is assigned by the program, not typed.
    editables_ = {TxtLote, TxtQuienFabrico, TxtNoCajaFabrico, TxtQuienLibero, TxtNoCajaLibero, TxtEspecificaciones,
                  TxtQuienRecibio, MemoDatosExtras, DtpFechaInicio, DtpFechaFinal, DtpFechaRecibido, GridProductos};

    // The parameter picks a single order, so opening another one means closing, setting id and
    // opening again. Id is also the key by which the changed row is written back.
    QOrden.setSql(QStringLiteral("SELECT * FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = :id"));
    QOrden.setUpdateTable(TablaOrdenes, {QStringLiteral("Id")});
    // The three dates are not bound: AbrirOrden copies them into the pickers and AcGuardarExecute
    // copies them back into the row.
    const std::pair<QWidget*, const char*> enlaces[] = {
        {TxtId, "Id"},
        {TxtLote, "Lote"},
        {TxtQuienFabrico, "QuienFabrico"},
        {TxtNoCajaFabrico, "NoCajaFabrico"},
        {TxtQuienLibero, "QuienLibero"},
        {TxtNoCajaLibero, "NoCajaLibero"},
        {TxtEspecificaciones, "EspecificacionesResguardo"},
        {TxtQuienRecibio, "QuienRecibio"},
        {MemoDatosExtras, "DatosExtras"}};
    for (const auto& [control, campo] : enlaces)
        binderOrden_.bind(control, QLatin1String(campo));

    // Saldo holds the number of the order a line belongs to. Sorting by Id gives the lines a fixed
    // order, and RecargarLineas relies on it when it moves to the last one.
    QLineas.setSql(QStringLiteral("SELECT * FROM tbl_app_kardexordenesdeproduccion WHERE Saldo = :orden ORDER BY Id"));
    QLineas.setUpdateTable(TablaLineas, {QStringLiteral("Id")});
    binderLineas_.bindEditableGrid(
        GridProductos,
        {QStringLiteral("Cantidad"), QStringLiteral("Producto"), QStringLiteral("NomProducto"),
         QStringLiteral("Conforme"), QStringLiteral("Inconforme"), QStringLiteral("Entregados")},
        {QStringLiteral("Cantidad"), QStringLiteral("Código Producto"), QStringLiteral("Producto"),
         QStringLiteral("Conforme"), QStringLiteral("Inconforme"), QStringLiteral("Entregados")},
        {QStringLiteral("Producto"), QStringLiteral("NomProducto")});
    products::EnterGuardaRenglon(GridProductos, [this] { GuardarLinea(); });

    connect(AcAgregar, &QAction::triggered, this, ui::guarded(this, &TFrmOrdenProduccion::AcAgregarExecute));
    connect(AcBuscar, &QAction::triggered, this, ui::guarded(this, &TFrmOrdenProduccion::AcBuscarExecute));
    connect(AcGuardar, &QAction::triggered, this, ui::guarded(this, &TFrmOrdenProduccion::AcGuardarExecute));
    connect(AcCancelar, &QAction::triggered, this, ui::guarded(this, &TFrmOrdenProduccion::AcCancelarExecute));
    connect(AcLiberarProdTerminado, &QAction::triggered, this,
            ui::guarded(this, &TFrmOrdenProduccion::AcLiberarProdTerminadoExecute));
    connect(AcAgregarProd, &QAction::triggered, this, ui::guarded(this, &TFrmOrdenProduccion::AcAgregarProdExecute));
    connect(AcBorrarProducto, &QAction::triggered, this,
            ui::guarded(this, &TFrmOrdenProduccion::AcBorrarProductoExecute));
    connect(AcImprimir, &QAction::triggered, this, ui::guarded(this, &TFrmOrdenProduccion::AcImprimirExecute));
    connect(AcModificarComprobante, &QAction::triggered, this,
            ui::guarded(this, &TFrmOrdenProduccion::AcModificarComprobanteExecute));

    // Starts with both datasets open on number 0, which stands for no order, so the handlers can
    // ask them for their state from the beginning.
    QOrden.setParam(QStringLiteral("id"), 0);
    QOrden.open();
    AbrirLineas();
    AcLiberarProdTerminado->setEnabled(false);
    // Set once here: neither ActivaTxt nor DesActivaTxt touches this action, so it depends on the
    // module alone and not on whether an order is being edited.
    AcModificarComprobante->setEnabled(core::Activado(core::ModModificarComprobante));
    // Has to come after editables_ is filled, as it walks that list.
    DesActivaTxt();
    core::MdiChildCreado(this);
}

TFrmOrdenProduccion::~TFrmOrdenProduccion()
{
    // Pairs with MdiChildCreado at the end of the constructor.
    core::MdiChildDestruido(this);
}

// While an order is being edited, starting or finding another is disabled, so the current one has
// to be saved or cancelled first. The release action is left alone here, because it depends on the
// order's Liberado flag and each caller sets it.
void TFrmOrdenProduccion::ActivaTxt()
{
    editando_ = true;
    for (QWidget* w : editables_)
        w->setEnabled(true);
    for (QAction* a : {AcGuardar, AcCancelar, AcAgregarProd, AcBorrarProducto})
        a->setEnabled(true);
    for (QAction* a : {AcAgregar, AcBuscar})
        a->setEnabled(false);
}

// The exact reverse of ActivaTxt; an action or widget added to one has to be added to the other.
// It changes only the screen, so callers end the datasets' edits themselves.
void TFrmOrdenProduccion::DesActivaTxt()
{
    editando_ = false;
    for (QWidget* w : editables_)
        w->setEnabled(false);
    for (QAction* a : {AcGuardar, AcCancelar, AcAgregarProd, AcBorrarProducto})
        a->setEnabled(false);
    for (QAction* a : {AcAgregar, AcBuscar})
        a->setEnabled(true);
}

// Shows the lines of whatever orden_ holds, so callers set orden_ first. With 0 it is used to
// empty the grid. The column widths are set again after each opening; columns 3 to 5 are Conforme,
// Inconforme and Entregados.
void TFrmOrdenProduccion::AbrirLineas()
{
    QLineas.close();
    QLineas.setParam(QStringLiteral("orden"), orden_);
    QLineas.open();
    GridProductos->setColumnWidth(0, 90);
    GridProductos->setColumnWidth(1, 120);
    GridProductos->setColumnWidth(2, 330);
    for (int c = 3; c < 6; ++c)
        GridProductos->setColumnWidth(c, 95);
}

// Reads the lines again and moves to the last, which by the sort on Id is the one with the highest
// Id.
void TFrmOrdenProduccion::RecargarLineas()
{
    AbrirLineas();
    QLineas.last();
}

// Called when Enter is pressed in the grid. The edited line is stored in a transaction of its own,
// so cancelling the header later does not undo it. Without a pending edit there is nothing to
// post.
void TFrmOrdenProduccion::GuardarLinea()
{
    if (!QLineas.isEditing())
        return;
    core::GuardarRegistro(QLineas.database(),
                          [this](core::TDocumentoAbierto& documento) { QLineas.postAndCommit(documento.Transaccion()); });
}

// Takes the number before anything else because lines can be stored before the header is, and they
// need it for their Saldo. The header exists only as an appended row in memory until
// AcGuardarExecute posts it.
void TFrmOrdenProduccion::AcAgregarExecute()
{
    const int numero = TomarNumeroDeOrden(QOrden.database());
    Nuevo = true;
    orden_ = numero;
    QOrden.close();
    QOrden.setParam(QStringLiteral("id"), numero);
    QOrden.open();
    QOrden.append();
    QOrden.setFieldValue(QStringLiteral("Id"), numero);
    // Id was set by code and not through its box, so the bound controls are told to show the row
    // again.
    binderOrden_.showCurrent();
    AbrirLineas();
    AcLiberarProdTerminado->setEnabled(false);
    ActivaTxt();
    TxtLote->setFocus();
}

void TFrmOrdenProduccion::AcBuscarExecute()
{
    Nuevo = false;
    AbrirBuscaOrdenesProd(this);
}

// Loads a stored order and goes straight into editing. If the number has no row, orden_ goes back
// to 0, the grid is emptied and the screen stays out of editing.
void TFrmOrdenProduccion::AbrirOrden(int orden)
{
    Nuevo = false;
    QOrden.close();
    QOrden.setParam(QStringLiteral("id"), orden);
    QOrden.open();
    if (QOrden.recordCount() == 0) {
        orden_ = 0;
        AbrirLineas();
        DesActivaTxt();
        return;
    }
    orden_ = orden;
    QDateTimeEdit* const pickers[] = {DtpFechaInicio, DtpFechaFinal, DtpFechaRecibido};
    for (int n = 0; n < 3; ++n) {
        const QDateTime guardada = db::readDateTime(QOrden.fieldByName(QLatin1String(CamposDeFecha[n])).value());
        // A date that is missing or cannot be read shows the current moment, since the picker
        // needs some valid value.
        pickers[n]->setDateTime(guardada.isValid() ? guardada : QDateTime::currentDateTime());
    }
    ActivaTxt();
    QOrden.edit();
    AbrirLineas();
    // An order already released cannot be released again from the button, though its header and
    // lines open for editing like those of another.
    AcLiberarProdTerminado->setEnabled(!QOrden.fieldByName(QStringLiteral("Liberado")).asBoolean());
}

// Posts the header if there is something to post, then leaves editing whatever the outcome. A new
// order counts as changed even with its boxes untouched, so its row is stored and its number is
// not left without a header.
void TFrmOrdenProduccion::AcGuardarExecute()
{
    QDateTimeEdit* const pickers[] = {DtpFechaInicio, DtpFechaFinal, DtpFechaRecibido};
    bool cambiado = Nuevo || QOrden.isModified();
    if (QOrden.isEditing()) {
        for (int n = 0; n < 3; ++n) {
            const QString campo = QLatin1String(CamposDeFecha[n]);
            const QVariant fecha = db::dbDateTime(pickers[n]->dateTime());
            // The pickers are unbound, so isModified() does not notice them. Each date is compared
            // as text in the database's format, and only one that differs is written, which keeps
            // an untouched order from counting as changed.
            if (QOrden.fieldByName(campo).asString() != fecha.toString()) {
                QOrden.setFieldValue(campo, fecha);
                cambiado = true;
            }
        }
        // Only a new row gets the flag. Writing it for an opened order would clear the mark of one
        // already released and let its stock be added twice.
        if (Nuevo)
            QOrden.setFieldValue(QStringLiteral("Liberado"), 0);
    }
    bool guardado = false;
    if (QOrden.isEditing() && cambiado) {
        try {
            core::GuardarRegistro(QOrden.database(), [this](core::TDocumentoAbierto& documento) {
                QOrden.postAndCommit(documento.Transaccion());
            });
            guardado = true;
        } catch (const db::DbError&) {
            // A refused header: the lines are stored already; the screen leaves editing as after
            // any other save.
        }
    }
    if (!guardado) {
        ui::ShowMessage(QString::fromUtf8(MsgNadaQueGuardar));
        // The edit has to be closed before the screen leaves editing; otherwise the next order
        // would be opened over a pending row.
        if (QOrden.isEditing())
            QOrden.cancel();
    }
    // A row that is present and no longer being edited is one the table holds. Only then is
    // release offered, and the flag is asked of the database again, as another workstation may
    // have released the order in the meantime.
    const bool almacenada = QOrden.recordCount() > 0 && !QOrden.isEditing();
    Nuevo = false;
    DesActivaTxt();
    AcLiberarProdTerminado->setEnabled(almacenada && !OrdenLiberada(QOrden.database(), orden_));
}

// Drops the pending edits of header and line. An order that was opened stays on screen with its
// number, so it can still be printed or released; a new one is taken off the screen. Lines already
// stored are not touched.
void TFrmOrdenProduccion::AcCancelarExecute()
{
    if (QOrden.isEditing())
        QOrden.cancel();
    if (QLineas.isEditing())
        QLineas.cancel();
    if (Nuevo) {
        // The number stays taken: the order was never stored.
        orden_ = 0;
        AbrirLineas();
        AcLiberarProdTerminado->setEnabled(false);
    }
    Nuevo = false;
    DesActivaTxt();
}

// Checks the flag, asks about each product with nothing delivered, asks for a final confirmation
// and then releases. A refusal at any question returns before anything is written.
void TFrmOrdenProduccion::AcLiberarProdTerminadoExecute()
{
    if (orden_ <= 0 || QOrden.recordCount() == 0)
        return;
    const QSqlDatabase cnn = QOrden.database();
    // The button's state dates from when the order was opened or saved, so the flag is read afresh
    // to spare the user questions about an order already released.
    if (OrdenLiberada(cnn, orden_)) {
        AcLiberarProdTerminado->setEnabled(false);
        return;
    }
    // One question for each line, not one for all: an order with three lines at 0 delivered asks
    // three times before the final confirmation.
    for (const QString& producto : ProductosSinEntregar(cnn, orden_))
        if (ui::MessageDlg(PreguntaSinEntregados(producto), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
            != ui::DialogResult::Yes)
            return;
    if (ui::MessageDlg(QString::fromUtf8(MsgConfirmarLiberar), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // False means the order was found already released when the flag was to be set. The button
    // goes off in both cases, but the message appears only if this call did the release.
    const bool liberada = LiberarOrden(cnn, orden_);
    AcLiberarProdTerminado->setEnabled(false);
    if (liberada)
        ui::ShowMessage(QString::fromUtf8(MsgOrdenLiberada));
}

// The finder needs an order number to attach the product to, and its window may not have been
// created. It receives this form and a caller code, and RecargarLineas shows the line once it is
// stored.
void TFrmOrdenProduccion::AcAgregarProdExecute()
{
    if (orden_ <= 0 || !FrmBuscaProductos)
        return;
    FrmBuscaProductos->Buscar(products::LlamadorOrdenProduccion, this);
}

void TFrmOrdenProduccion::AcBorrarProductoExecute()
{
    if (QLineas.currentRow() < 0 || QLineas.recordCount() == 0)
        return;
    if (ui::MessageDlg(QString::fromUtf8(MsgRemoverProducto), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // A half-edited row is put back before it is deleted, so the removal does not start from a
    // pending edit.
    if (QLineas.isEditing())
        QLineas.cancel();
    core::GuardarRegistro(QLineas.database(),
                          [this](core::TDocumentoAbierto& documento) { QLineas.deleteAndCommit(documento.Transaccion()); });
}

// Gives the report its three datasets and lends it to uso. The report holds pointers to local
// objects, so uso must finish with it before returning and must not keep it. The datasets query
// the tables themselves, so they show what is stored, not what is still being typed.
template <typename Uso> void TFrmOrdenProduccion::conDatosDelReporte(Uso uso)
{
    const QString cnn = QString::fromLatin1(core::CnnPrincipal);
    const QVariantMap orden{{QStringLiteral("orden"), orden_}};
    report::SqlDataset saldos(cnn, QStringLiteral("SELECT * FROM Tbl_App_SaldosOrdenesDeProduccion WHERE Id = :orden"),
                              orden);
    report::SqlDataset productos(
        cnn, QStringLiteral("SELECT * FROM tbl_app_kardexordenesdeproduccion WHERE Saldo = :orden ORDER BY Id"), orden);
    report::SqlDataset materiales(cnn, QString::fromLatin1(SqlMaterialesDeLaOrden), orden);
    report::Report reporte;
    reporte.setDataset(QStringLiteral("DSSaldosOrdenes"), &saldos);
    reporte.setDataset(QStringLiteral("DsProductosOrdenes"), &productos);
    reporte.setDataset(QStringLiteral("DSMateriales"), &materiales);
    uso(reporte);
}

// Printing is refused during editing because the report reads from the tables and would miss the
// unsaved header.
void TFrmOrdenProduccion::AcImprimirExecute()
{
    if (editando_) {
        ui::ShowMessage(QString::fromUtf8(MsgGuardaPrimero));
        return;
    }
    if (orden_ > 0) {
        // The row is read again before its count is tested, so an order no longer in the table is
        // treated as none selected.
        QOrden.refresh();
    }
    if (orden_ <= 0 || QOrden.recordCount() == 0) {
        ui::ShowMessage(QString::fromUtf8(MsgSeleccionaOrden));
        return;
    }
    conDatosDelReporte([](report::Report& reporte) {
        // A template that fails to load is raised as an error here, before the preview is asked to
        // show an empty report.
        if (!reporte.loadFromFile(plantillaDeLaOrden()))
            throw report::ReportError(QStringLiteral("No se encontró el reporte %1, gracias.").arg(plantillaDeLaOrden()));
        core::MostrarEnPrevisualizacion(reporte);
    });
}

void TFrmOrdenProduccion::AcModificarComprobanteExecute()
{
    // No order is required to edit the template: with orden_ at 0 the datasets are still
    // registered, and the designer can be opened on them.
    conDatosDelReporte([this](report::Report& reporte) { report::designReport(reporte, plantillaDeLaOrden(), this); });
}
