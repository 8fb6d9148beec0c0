/*
 * Captures a physical stock count and stores it, or parks it under a name to be continued later.
 * The lines live in conteo_ and the grid is only a drawing of them. They come in from a typed
 * code, a text file, the products of chosen families or a saved capture, and each way in ends in
 * MostrarLineas, which redraws the rows and calls CalcTot. For a typed code, encontrado_ carries
 * the product from BuscarCodigo to Agregar. Products are looked up for the chosen warehouse, so
 * that choice is locked while the count has lines.
 */
#include "backoffice/inventory/InventarioFisico.h"

#include "backoffice/inventory/BarraDeAcciones.h"
#include "backoffice/inventory/CapturaDeInventario.h"
#include "backoffice/inventory/ComprobanteInvFisico.h"
#include "backoffice/inventory/GuardadoInventarioFisico.h"
#include "backoffice/inventory/HistorialInvFisicos.h"
#include "backoffice/inventory/MotivosMermas.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Modulos.h"
#include "core/Sesion.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/BuscaProductos.h"
#include "platform/files/NumberedLines.h"
#include "products/LlamadoresDelBuscador.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;
using backoffice::TLineaInventario;

namespace {

// Grid columns in display order. Column 0 has no title and no name here, so the names start at 1
// and Columnas comes out as 12, the full column count. The header list in the constructor and the
// cell list in MostrarLineas must keep this same order.
enum Columna { ColId = 1, ColBarras, ColProveedor, ColProducto, ColCantidad, ColExistencia, ColDiferencia, ColCosto,
               ColTotal, ColCostoCrudo, ColMotivo, Columnas };

QString Cantidad(double valor)
{
    return text::FloatToStr(valor);
}

} // namespace

TFrmInventarioFisico::TFrmInventarioFisico(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmInventarioFisico"));
    setWindowTitle(text::u8("Inventario Físico"));

    const auto accion = [this](QAction*& destino, const char* nombre, const char* titulo, const char* icono) {
        destino = backoffice::AccionConIcono(this, nombre, titulo, icono);
    };
    accion(AcBuscar, "AcBuscar", "Buscar", "edit-find");
    AcBuscar->setShortcut(Qt::Key_F4);
    // F4 acts only while the focus is on this screen or one of its children, so other open screens
    // can use the key too.
    AcBuscar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    accion(AcAgregar, "AcAgregar", "Agregar", "list-add");
    accion(AcAceptar, "AcAceptar", "Aceptar", "document-save");
    accion(AcCancelar, "AcCancelar", "Cancelar", "edit-clear");
    accion(AcHistorial, "AcHistorial", "Historial", "document-open-recent");
    accion(AcModificarComprobante, "AcModificarComprobante", "Modificar Comprobante", "document-edit");
    accion(AcRemoverLinea, "AcRemoverLinea", "Remover Linea", "list-remove");
    accion(AcCatMermas, "AcCatMermas", "Catálogo de Motivos Mermas", "view-list-text");
    accion(AcImportarArchivoTexto, "AcImportarArchivoTexto", "Importar archivo de texto", "document-import");
    accion(AcGuardar, "AcGuardar", "Guardar", "document-save-as");
    accion(AcAbrir, "AcAbrir", "Abrir", "document-open");
    accion(AcProductosFaltantes, "AcProductosFaltantes", "Agregar Productos Faltantes", "list-add");
    // A shortcut with this context works only from a widget that holds the action, so the screen
    // itself takes it.
    addAction(AcBuscar);

    // The document's actions above, the capture's tools below.
    auto* barra = new QVBoxLayout;
    for (const QList<QAction*>& fila : {QList<QAction*>{AcBuscar, AcAgregar, AcAceptar, AcCancelar, AcHistorial,
                                                        AcModificarComprobante},
                                        QList<QAction*>{AcGuardar, AcAbrir, AcImportarArchivoTexto, AcRemoverLinea,
                                                        AcProductosFaltantes, AcCatMermas}})
        barra->addLayout(backoffice::FilaDeAcciones(this, fila));

    GbAlmacen = ui::groupBox(this, QStringLiteral("GbAlmacen"), text::u8("Almacén"));
    RbPrincipal = ui::radioButton(GbAlmacen, QStringLiteral("RbPrincipal"), QStringLiteral("Principal"));
    RbAlmacen = ui::radioButton(GbAlmacen, QStringLiteral("RbAlmacen"), text::u8("Almacén"));
    // The count starts on the principal warehouse, so AlmacenElegido answers 0 until the user
    // changes it.
    RbPrincipal->setChecked(true);
    CmbAlmacenes = ui::comboBox(GbAlmacen, QStringLiteral("CmbAlmacenes"));
    CmbAlmacenes->setMinimumWidth(200);
    auto* filaAlmacen = new QHBoxLayout(GbAlmacen);
    filaAlmacen->addWidget(RbPrincipal);
    filaAlmacen->addWidget(RbAlmacen);
    filaAlmacen->addWidget(CmbAlmacenes, 1);

    TSPermitirRepetidos = ui::checkBox(this, QStringLiteral("TSPermitirRepetidos"), text::u8("Permitir Códigos Repetidos: "));
    TSMarcarAut1 = ui::checkBox(this, QStringLiteral("TSMarcarAut1"), text::u8("Marcar automáticamente 1:"));

    Edit3 = ui::lineEdit(this, QStringLiteral("Edit3"));
    Label8 = ui::label(this, QString(), QStringLiteral("Label8"));
    Label8->setMinimumWidth(260);
    Edit6 = ui::lineEdit(this, QStringLiteral("Edit6"), 120);
    auto* captura = new QGridLayout;
    captura->addWidget(GbAlmacen, 0, 0, 1, 4);
    captura->addWidget(TSPermitirRepetidos, 0, 4);
    captura->addWidget(TSMarcarAut1, 0, 5);
    captura->addWidget(ui::label(this, text::u8("Código:")), 1, 0);
    captura->addWidget(Edit3, 1, 1);
    captura->addWidget(Label8, 1, 2);
    captura->addWidget(ui::label(this, QStringLiteral("Cantidad:")), 1, 3);
    captura->addWidget(Edit6, 1, 4);
    captura->setColumnStretch(2, 1);

    grid = ui::listGrid(this, QStringLiteral("grid"),
                        {QString(), QStringLiteral("Id"), QStringLiteral("C. Barras"), QStringLiteral("C. Proveedor"),
                         QStringLiteral("Producto"), QStringLiteral("Cantidad"), QStringLiteral("Existencia"),
                         QStringLiteral("Diferencia"), QStringLiteral("Costo"), QStringLiteral("Total"), QString(),
                         QStringLiteral("Motivo")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionResizeMode(ColProducto, QHeaderView::Stretch);
    grid->setColumnWidth(0, 30);
    grid->setColumnWidth(ColId, 45);
    grid->setColumnWidth(ColMotivo, 140);
    // Holds the cost as a plain number beside the money text of ColCosto; it is filled with each
    // row but not shown.
    grid->hideColumn(ColCostoCrudo);
    // A child of the viewport, because visualRect gives cell positions in viewport coordinates;
    // FilaElegida can then lay the combo over a cell without converting them.
    CmbMotivo = ui::comboBox(grid->viewport(), QStringLiteral("CmbMotivo"));
    CmbMotivo->hide();

    LblTotalDiferencia = ui::label(this, QStringLiteral("Total Diferencia"), QStringLiteral("LblTotalDiferencia"));
    Label14 = ui::label(this, QString(), QStringLiteral("Label14"));
    QFont grande = Label14->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    grande.setBold(true);
    Label14->setFont(grande);
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    auto* totales = new QVBoxLayout;
    totales->addWidget(LblTotalDiferencia, 0, Qt::AlignRight);
    totales->addWidget(Label14, 0, Qt::AlignRight);
    pie->addLayout(totales);

    GbFaltantes = ui::groupBox(this, QStringLiteral("GbFaltantes"), QStringLiteral("Agregar Productos Faltantes"));
    LstFamilias = new QListWidget(GbFaltantes);
    LstFamilias->setObjectName(QStringLiteral("LstFamilias"));
    auto* BtnSeleccionarTodas = ui::pushButton(GbFaltantes, QStringLiteral("BtnSeleccionarTodas"), QStringLiteral("Seleccionar Todas"));
    auto* BtnAgregarFaltantes = ui::pushButton(GbFaltantes, QStringLiteral("BtnAgregarFaltantes"), QStringLiteral("Agregar"));
    auto* BtnCancelarFaltantes = ui::pushButton(GbFaltantes, QStringLiteral("BtnCancelarFaltantes"), QStringLiteral("Cancelar"));
    auto* botonesFaltantes = new QHBoxLayout;
    botonesFaltantes->addWidget(BtnSeleccionarTodas);
    botonesFaltantes->addStretch();
    botonesFaltantes->addWidget(BtnAgregarFaltantes);
    botonesFaltantes->addWidget(BtnCancelarFaltantes);
    auto* columnaFaltantes = new QVBoxLayout(GbFaltantes);
    columnaFaltantes->addWidget(LstFamilias, 1);
    columnaFaltantes->addLayout(botonesFaltantes);
    GbFaltantes->setMinimumWidth(320);
    GbFaltantes->hide();

    // Holds everything except GbFaltantes, so MostrarFaltantes can disable the capture while the
    // families box beside it stays usable.
    panelCaptura_ = new QWidget(this);
    auto* columnaCaptura = new QVBoxLayout(panelCaptura_);
    columnaCaptura->setContentsMargins(0, 0, 0, 0);
    columnaCaptura->addLayout(barra);
    columnaCaptura->addLayout(captura);
    columnaCaptura->addWidget(grid, 1);
    columnaCaptura->addLayout(pie);
    auto* columna = new QHBoxLayout(this);
    columna->addWidget(panelCaptura_, 1);
    columna->addWidget(GbFaltantes);

    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    QSqlQuery almacenes = db::exec(cnn, QStringLiteral("SELECT Id, Almacen FROM tbl_app_almacenes ORDER BY Almacen, Id"));
    while (almacenes.next()) {
        // almacenes_ and the combo are filled in step: entry i of one is the Id of item i of the
        // other. Sorting or inserting in only one of them would make AlmacenElegido answer the
        // wrong warehouse.
        almacenes_ << almacenes.value(0).toInt();
        CmbAlmacenes->addItem(almacenes.value(1).toString());
    }
    LeerMotivos();
    QSqlQuery familias = db::exec(cnn, QStringLiteral("SELECT Id, Nombre FROM Tbl_App_Familias ORDER BY Id"));
    while (familias.next()) {
        // The same pairing holds for families: row i of LstFamilias belongs to IndiceFamilias[i],
        // which AgregarFaltantes relies on.
        IndiceFamilias << familias.value(0).toInt();
        auto* familia = new QListWidgetItem(familias.value(1).toString(), LstFamilias);
        familia->setFlags(familia->flags() | Qt::ItemIsUserCheckable);
        familia->setCheckState(Qt::Unchecked);
    }

    connect(AcImportarArchivoTexto, &QAction::triggered, this, ui::guarded(this, &TFrmInventarioFisico::ImportarArchivoTexto));
    connect(AcGuardar, &QAction::triggered, this, ui::guarded(this, &TFrmInventarioFisico::GuardarCaptura));
    connect(AcAbrir, &QAction::triggered, this, ui::guarded(this, &TFrmInventarioFisico::AbrirCaptura));
    connect(AcProductosFaltantes, &QAction::triggered, this, [this] { MostrarFaltantes(true); });
    connect(BtnCancelarFaltantes, &QPushButton::clicked, this, [this] { MostrarFaltantes(false); });
    connect(BtnAgregarFaltantes, &QPushButton::clicked, this, ui::guarded(this, &TFrmInventarioFisico::AgregarFaltantes));
    connect(BtnSeleccionarTodas, &QPushButton::clicked, this, [this] {
        // The button works as a toggle. With two of three families ticked, it ticks all three;
        // pressed again, it finds them all ticked and clears them.
        bool todas = true;
        for (int i = 0; i < LstFamilias->count(); ++i)
            todas = todas && LstFamilias->item(i)->checkState() == Qt::Checked;
        for (int i = 0; i < LstFamilias->count(); ++i)
            LstFamilias->item(i)->setCheckState(todas ? Qt::Unchecked : Qt::Checked);
    });

    connect(AcBuscar, &QAction::triggered, this, [this] {
        if (FrmBuscaProductos)
            FrmBuscaProductos->Buscar(products::LlamadorInventarioFisico, this);
    });
    connect(Edit3, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmInventarioFisico::BuscarCodigo));
    connect(Edit6, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmInventarioFisico::Agregar));
    connect(AcAgregar, &QAction::triggered, this, ui::guarded(this, &TFrmInventarioFisico::Agregar));
    connect(AcAceptar, &QAction::triggered, this, ui::guarded(this, &TFrmInventarioFisico::Aceptar));
    connect(AcCancelar, &QAction::triggered, this, ui::guarded(this, &TFrmInventarioFisico::Cancelar));
    connect(AcRemoverLinea, &QAction::triggered, this, ui::guarded(this, &TFrmInventarioFisico::RemoverLinea));
    connect(AcHistorial, &QAction::triggered, this, ui::guarded(this, &TFrmInventarioFisico::Historial));
    connect(AcModificarComprobante, &QAction::triggered, this,
            ui::guarded(this, [this] { backoffice::TComprobanteInvFisico::Disenar(this); }));
    // The catalogue may have changed the reasons, so the combo is read again once it closes.
    connect(AcCatMermas, &QAction::triggered, this, ui::guarded(this, [this] {
                if (FrmMotivosMermas)
                    ui::showModal(FrmMotivosMermas);
                LeerMotivos();
            }));
    // cellClicked comes from the mouse only, so moving through the rows with the keyboard does not
    // open the reason combo.
    connect(grid, &QTableWidget::cellClicked, this, [this](int fila, int) { FilaElegida(fila); });
    // activated fires for a choice made by the user and not for setCurrentIndex, so preparing the
    // combo in FilaElegida does not write a reason back.
    connect(CmbMotivo, qOverload<int>(&QComboBox::activated), this, &TFrmInventarioFisico::MotivoElegido);

    MostrarLineas();
    // Run once now and again each time the screen is activated, so a change in the enabled modules
    // shows without reopening it.
    Activado();
    core::AlActivarPantalla(this, [this] { ui::guard(this, [this] { Activado(); }); });
    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmInventarioFisico::~TFrmInventarioFisico()
{
    core::MdiChildDestruido(this);
}

// Applies the enabled modules to the screen. The calls are written core::Activado because the
// plain name would find this method instead.
void TFrmInventarioFisico::Activado()
{
    AcAceptar->setEnabled(core::Activado(core::ModAceptarInventarioFisico));
    AcHistorial->setEnabled(core::Activado(core::ModHistorialInventariosFisicos));
    AcGuardar->setEnabled(core::Activado(core::ModGuardarCapturaDeInventario));
    AcAbrir->setEnabled(core::Activado(core::ModAbrirCapturaDeInventario));
    AcModificarComprobante->setEnabled(core::Activado(core::ModModificarComprobante));
    // Without this module the count is blind: stock, difference, cost, total and the overall sum
    // are hidden. The lines still carry these values, only their display changes.
    const bool diferencias = core::Activado(core::ModDiferenciasDeInventario);
    for (int c : {ColExistencia, ColDiferencia})
        grid->setColumnWidth(c, 75);
    for (int c : {ColCosto, ColTotal})
        grid->setColumnWidth(c, 100);
    for (int c : {ColExistencia, ColDiferencia, ColCosto, ColTotal})
        grid->setColumnHidden(c, !diferencias);
    LblTotalDiferencia->setVisible(diferencias);
    Label14->setVisible(diferencias);
}

void TFrmInventarioFisico::LeerMotivos()
{
    // Emptied first, or each reading would add the same reasons again.
    CmbMotivo->clear();
    QSqlQuery motivos = db::exec(core::Conexion(core::CnnPrincipal),
                                 QStringLiteral("SELECT Motivo FROM tbl_app_MotivosAjustes ORDER BY Motivo"));
    while (motivos.next())
        CmbMotivo->addItem(motivos.value(0).toString());
}

// Answers 0 for the principal warehouse, the Id of the chosen one otherwise, and -1 when the other
// option is marked but the combo has no valid item. With almacenes_ holding 4 and 9, index 1 gives
// 9 and index -1 gives -1.
int TFrmInventarioFisico::AlmacenElegido() const
{
    if (RbPrincipal->isChecked())
        return 0;
    const int i = CmbAlmacenes->currentIndex();
    return i >= 0 && i < almacenes_.size() ? almacenes_[i] : -1;
}

// Treats a product picked by Id as if its Id had been typed, so it goes through the same checks.
// The focus is set before the search because a successful search moves it on to the quantity; the
// other order would pull it back.
void TFrmInventarioFisico::ProductoElegido(int id)
{
    Edit3->setText(QString::number(id));
    Edit3->setFocus();
    BuscarCodigo();
}

void TFrmInventarioFisico::BuscarCodigo()
{
    const QString codigo = Edit3->text().trimmed();
    // The earlier product is dropped before any return below, so after a failed search Agregar has
    // nothing to add and cannot take the old one.
    encontrado_.reset();
    Label8->clear();
    // Enter on an empty code opens the product search.
    if (codigo.isEmpty()) {
        AcBuscar->trigger();
        return;
    }
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    const auto seleccionarCodigo = [this] {
        Edit3->setFocus();
        Edit3->selectAll();
    };
    // The lookup has two steps: the code gives an Id, and the Id gives the line for the chosen
    // warehouse. A miss in either one leaves producto empty and ends in the same message.
    const std::optional<int> id = backoffice::ProductoDelCodigo(cnn, codigo);
    const auto producto = id ? backoffice::ProductoDeConteo(cnn, *id, AlmacenElegido()) : std::nullopt;
    if (!producto) {
        ui::ShowMessage(QStringLiteral("No existe el producto"));
        seleccionarCodigo();
        return;
    }
    // Composite products are refused, and the code stays selected so the next one overwrites it.
    if (producto->Compuesto) {
        ui::ShowMessage(text::u8(MensajeProductoCompuesto));
        seleccionarCodigo();
        return;
    }
    const TLineaInventario linea = producto->Linea;
    // Must be set before the automatic path below, since Agregar does nothing without it.
    encontrado_ = linea;
    Label8->setText(linea.Nombre);
    Edit6->setFocus();
    // With this option a found code is added at once with quantity 1, and Agregar returns the
    // focus to the code, so codes can be entered one after another without touching the quantity.
    if (TSMarcarAut1->isChecked()) {
        Edit6->setText(QStringLiteral("1"));
        Agregar();
    }
}

void TFrmInventarioFisico::Agregar()
{
    // Without a product found there is nothing to add.
    if (!encontrado_)
        return;
    double cantidad = 0;
    // Zero is valid, for a product of which nothing was found on the shelf; a negative number or
    // text that is not a number is refused. encontrado_ is kept, so only the quantity has to be
    // corrected.
    if (!text::TryStrToFloat(Edit6->text().trimmed(), cantidad) || cantidad < 0) {
        ui::ShowMessage(text::u8(MensajeCantidadInvalida));
        Edit6->setFocus();
        Edit6->selectAll();
        return;
    }
    // The quantity goes into a copy, so encontrado_ stays as found if the count refuses the line.
    TLineaInventario linea = *encontrado_;
    linea.Cantidad = cantidad;
    // The count itself decides on repeats, following the checkbox. When it refuses one, the fields
    // are left filled and the code is selected for retyping.
    if (conteo_.Agregar(linea, TSPermitirRepetidos->isChecked()) == backoffice::TResultadoAlAgregar::Repetida) {
        ui::ShowMessage(text::u8(backoffice::MensajeCodigoRepetido));
        Edit3->setFocus();
        Edit3->selectAll();
        return;
    }
    // Cleared only after the line went in; a second Enter in the quantity then adds nothing.
    encontrado_.reset();
    Edit3->clear();
    Edit6->clear();
    Label8->clear();
    MostrarLineas();
    Edit3->setFocus();
}

// Redraws the whole grid from conteo_. Row f of the grid is line f of the count, and FilaElegida,
// MotivoElegido and RemoverLinea use the row number as that index, so the grid must not be sorted
// or filtered on its own.
void TFrmInventarioFisico::MostrarLineas()
{
    // The combo lies over one particular row, which may hold another line after the redraw.
    CmbMotivo->hide();
    const QList<TLineaInventario>& lineas = conteo_.Lineas();
    grid->setRowCount(int(lineas.size()));
    for (int f = 0; f < lineas.size(); ++f) {
        const TLineaInventario& l = lineas[f];
        // One text per column in the order of Columna. The loop below reads exactly Columnas
        // entries, so a new column needs a new text here.
        const QStringList celdas{QString(),
                                 QString::number(l.Producto),
                                 l.CBarras,
                                 l.CProveedor,
                                 l.Nombre,
                                 Cantidad(l.Cantidad),
                                 Cantidad(l.Existencia),
                                 Cantidad(l.Diferencia()),
                                 text::FormatMoney(l.Costo),
                                 text::FormatMoney(l.Total()),
                                 text::FloatToStr(l.Costo),
                                 l.Motivo};
        for (int c = 0; c < Columnas; ++c) {
            auto* celda = new QTableWidgetItem(celdas[c]);
            if (c == ColCantidad || c == ColExistencia || c == ColDiferencia || c == ColCosto || c == ColTotal)
                celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // setItem takes ownership of the new item and deletes the one it replaces, so
            // redrawing does not pile up items.
            grid->setItem(f, c, celda);
        }
    }
    // Comes last because it looks at the current row, which a change in the number of rows can
    // move.
    CalcTot();
}

void TFrmInventarioFisico::CalcTot()
{
    Label14->setText(text::FormatMoney(conteo_.Total()));
    // The existing lines were looked up for one warehouse, so the choice opens again only when the
    // count is empty.
    GbAlmacen->setEnabled(conteo_.Vacio());
    AcRemoverLinea->setEnabled(grid->currentRow() >= 0 && !conteo_.Vacio());
}

void TFrmInventarioFisico::FilaElegida(int fila)
{
    CmbMotivo->hide();
    AcRemoverLinea->setEnabled(fila >= 0 && fila < conteo_.Lineas().size());
    // Only a line with a difference takes a reason; for one whose count matches the stock the
    // combo stays hidden.
    if (fila < 0 || fila >= conteo_.Lineas().size() || conteo_.Lineas()[fila].Diferencia() == 0)
        return;
    CmbMotivo->setGeometry(grid->visualRect(grid->model()->index(fila, ColMotivo)));
    // A reason that is not in the list gives index -1, which shows the combo with nothing chosen.
    CmbMotivo->setCurrentIndex(CmbMotivo->findText(conteo_.Lineas()[fila].Motivo));
    CmbMotivo->show();
    CmbMotivo->setFocus();
}

// Writes the reason to the count and to its cell. Both are needed: the count is what gets stored,
// and a full redraw would hide the combo the user is working in.
void TFrmInventarioFisico::MotivoElegido(int indice)
{
    const int fila = grid->currentRow();
    if (indice < 0 || fila < 0)
        return;
    conteo_.PonerMotivo(fila, CmbMotivo->itemText(indice));
    grid->item(fila, ColMotivo)->setText(CmbMotivo->itemText(indice));
}

void TFrmInventarioFisico::RemoverLinea()
{
    // Read before the question, so the answer applies to the row that was current when the action
    // was triggered.
    const int fila = grid->currentRow();
    if (ui::MessageDlg(text::u8(PreguntaRemoverLinea), ui::MessageKind::Warning, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    conteo_.Quitar(fila);
    // The lines after the removed one move up by one, so all rows are drawn again to keep row and
    // index equal.
    MostrarLineas();
}

// Empties the count after a confirmation. The redraw also frees the warehouse choice through
// CalcTot; a code or quantity still being typed is left alone.
void TFrmInventarioFisico::Cancelar()
{
    if (ui::MessageDlg(text::u8(PreguntaCancelarInventario), ui::MessageKind::Warning, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    conteo_.Limpiar();
    MostrarLineas();
}

void TFrmInventarioFisico::Aceptar()
{
    if (conteo_.Vacio())
        return;
    // Reasons are compulsory only when ConfMotOpc is 1; with another value lines without one are
    // accepted.
    if (core::Sesion().ConfMotOpc == 1 && conteo_.FaltanMotivos()) {
        ui::ShowMessage(text::u8(backoffice::MensajeFaltanMotivos));
        return;
    }
    if (ui::MessageDlg(text::u8(PreguntaGuardarInventario), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    backoffice::TInventarioFisico inventario;
    inventario.Almacen = AlmacenElegido();
    // For the principal warehouse, number 0, the name is left unset, since the combo may show some
    // other warehouse at that moment.
    if (inventario.Almacen != 0)
        inventario.NombreAlmacen = CmbAlmacenes->currentText();
    inventario.Lineas = conteo_.Lineas();
    // The session setting decides whether storing the count is also asked to adjust the stock.
    inventario.AjustarExistencias = core::Sesion().ConfAjustesAuto == 1;
    // A count that did not land stays captured, to be stored again.
    const int numero = backoffice::GuardarInventarioFisico(inventario, core::Sesion().IdUsuario());
    conteo_.Limpiar();
    MostrarLineas();
    // The voucher is opened by its stored number, so it does not depend on the count that was just
    // emptied.
    backoffice::TComprobanteInvFisico::Mostrar(numero);
}

void TFrmInventarioFisico::Historial()
{
    if (FrmHistorialInvFisicos)
        ui::showModal(FrmHistorialInvFisicos);
}

// Common ending after the count has been filled or emptied as a whole: it redraws, drops the
// product waiting for a quantity and leaves the focus ready for the next code.
void TFrmInventarioFisico::TrasLlenar()
{
    MostrarLineas();
    encontrado_.reset();
    Edit3->clear();
    Edit6->clear();
    Label8->clear();
    Edit3->setFocus();
}

void TFrmInventarioFisico::ImportarArchivoTexto()
{
    const std::optional<QString> archivo = ui::openFileDialog(QString(), QStringLiteral("Texto|*.txt"));
    if (!archivo)
        return;
    // The whole file is read before the guard object below exists, so a failure in reading leaves
    // the screen as it was.
    const QStringList lineas = files::readNumberedLines(*archivo);
    // The lines read before a stop stay in the count and in the grid.
    struct TAlTerminar
    {
        // The destructor runs on the normal way out and also when an exception leaves
        // ImportarLineas, so the grid matches conteo_ in both cases. An exception that escaped
        // from it would end the program, so TrasLlenar must not throw here.
        TFrmInventarioFisico* pantalla;
        ~TAlTerminar() { pantalla->TrasLlenar(); }
    } alTerminar{this};
    // Notices raised during the import are shown through the callback, and repeats follow the same
    // checkbox as typed codes.
    backoffice::ImportarLineas(core::Conexion(core::CnnPrincipal), conteo_, lineas, AlmacenElegido(),
                               TSPermitirRepetidos->isChecked(), [](const QString& aviso) { ui::ShowMessage(aviso); });
}

// The capture is disabled while the families box is open, so neither the lines nor the warehouse
// can change from the screen before the products are added.
void TFrmInventarioFisico::MostrarFaltantes(bool visibles)
{
    GbFaltantes->setVisible(visibles);
    panelCaptura_->setEnabled(!visibles);
}

void TFrmInventarioFisico::AgregarFaltantes()
{
    QList<int> familias;
    // The second limit keeps the index inside IndiceFamilias even if the two lists differ in
    // length.
    for (int i = 0; i < LstFamilias->count() && i < IndiceFamilias.size(); ++i)
        if (LstFamilias->item(i)->checkState() == Qt::Checked)
            familias << IndiceFamilias[i];
    // The box stays open, so the user can tick a family and try again.
    if (familias.isEmpty()) {
        ui::ShowMessage(text::u8(MensajeSinFamilia));
        return;
    }
    backoffice::AgregarFaltantes(core::Conexion(core::CnnPrincipal), conteo_, familias, AlmacenElegido());
    // Must come before TrasLlenar: a disabled widget cannot take the focus, so Edit3 would not
    // receive it while the panel is still off.
    MostrarFaltantes(false);
    TrasLlenar();
}

void TFrmInventarioFisico::GuardarCaptura()
{
    const QString nombre =
        ui::InputBox(QStringLiteral("ZANT Caja"), text::u8(PreguntaNombreDeCaptura), QString());
    // An empty answer ends without a word, while one made only of spaces gets a warning. The
    // trimmed text serves only for this check; the name is used as typed.
    if (nombre.isEmpty())
        return;
    if (nombre.trimmed().isEmpty()) {
        ui::MessageDlg(text::u8(MensajeCapturaSinNombre), ui::MessageKind::Warning, ui::Buttons::OkCancel);
        return;
    }
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // The question appears only for a name already in use; a new name is saved straight away.
    if (backoffice::ExisteCaptura(cnn, nombre)
        && ui::MessageDlg(text::u8(PreguntaAgregarACaptura), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
               != ui::DialogResult::Yes)
        return;
    backoffice::GuardarCaptura(cnn, nombre, AlmacenElegido(), conteo_.Lineas());
    ui::ShowMessage(text::u8(MensajeCapturaGuardada));
    // The count is emptied only after the save has returned, so an exception while saving leaves
    // the lines on screen.
    conteo_.Limpiar();
    TrasLlenar();
}

void TFrmInventarioFisico::AbrirCaptura()
{
    // A count in progress is given up before the name is asked, so leaving the name empty
    // afterwards ends with an empty count.
    if (!conteo_.Vacio()) {
        if (ui::MessageDlg(text::u8(PreguntaBorrarCapturados), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
            != ui::DialogResult::Yes)
            return;
        conteo_.Limpiar();
        MostrarLineas();
    }
    const QString nombre = ui::InputBox(QStringLiteral("ZANT Caja"), text::u8(PreguntaCapturaAAbrir), QString());
    if (nombre.isEmpty())
        return;
    const std::optional<backoffice::TCapturaGuardada> captura =
        backoffice::AbrirCaptura(core::Conexion(core::CnnPrincipal), nombre);
    // Without a capture this is 0, which selects the principal warehouse below. With almacenes_
    // holding 4 and 9, a saved 9 gives index 1; a saved 7 gives -1 and also falls back to the
    // principal one.
    const int almacen = captura ? captura->Almacen : 0;
    const int indice = int(almacenes_.indexOf(almacen));
    if (almacen != 0 && indice >= 0) {
        RbAlmacen->setChecked(true);
        CmbAlmacenes->setCurrentIndex(indice);
    } else {
        RbPrincipal->setChecked(true);
    }
    if (!captura) {
        ui::ShowMessage(text::u8(MensajeCapturaInexistente));
        return;
    }
    // Repeats are accepted whatever the checkbox says, because the capture may have been made
    // while they were allowed and its lines must all come back.
    for (const TLineaInventario& l : captura->Lineas)
        conteo_.Agregar(l, true);
    TrasLlenar();
}
