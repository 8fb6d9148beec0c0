/*
 * Captures a transfer between two warehouses and saves it as one document. A code typed or chosen
 * in the finder is looked up by BuscarCodigo into encontrado_; Agregar joins it with the quantity
 * and appends it to lineas_, from which MostrarLineas redraws the grid. The grid is only a view:
 * row f shows lineas_[f], and one extra empty row follows the last line. Each side is either the
 * principal warehouse or one picked from a list, and rights are checked when it is chosen. Aceptar
 * reviews both sides, stores the document, and clears the lines only when a number comes back.
 */
#include "backoffice/inventory/TraspasoAlmacenes.h"

#include "backoffice/inventory/BarraDeAcciones.h"
#include "backoffice/inventory/CancelacionTraspasos.h"
#include "backoffice/inventory/ComprobanteTraspasoAlmacenes.h"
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
#include "products/BusquedaProductos.h"
#include "products/ConvencionesCatalogo.h"
#include "products/LlamadoresDelBuscador.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;
using backoffice::TLadoDeTraspaso;
using backoffice::TLineaDeTraspaso;

namespace {

// The order has to match both the headers given to prodsgrid and the cell lists in MostrarLineas.
// The last enumerator is not a column but their count, 4, used as the loop limit.
enum ColumnaTraspaso { ColTraspasoVacia, ColTraspasoCodigo, ColTraspasoNombre, ColTraspasoCantidad, ColumnasTraspaso };

} // namespace

TFrmTraspasoAlmacenes::TFrmTraspasoAlmacenes(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmTraspasoAlmacenes"));
    setWindowTitle(QStringLiteral("Traspasos entre Almacenes"));

    // The destination is a reference to the member pointer, so each call fills in the member
    // itself.
    const auto accion = [this](QAction*& destino, const char* nombre, const char* titulo, const char* icono) {
        destino = backoffice::AccionConIcono(this, nombre, titulo, icono);
    };
    accion(AcBuscar, "AcBuscar", "Buscar", "edit-find");
    AcBuscar->setShortcut(Qt::Key_F4);
    // F4 works only while the focus is in this screen or one of its children, so several open
    // screens can use the same key. The shortcut belongs to the widgets holding the action, hence
    // the addAction below.
    AcBuscar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    accion(AcAgregar, "AcAgregar", "Agregar", "list-add");
    accion(AcRemoverProducto, "AcRemoverProducto", "Remover Producto", "list-remove");
    accion(AcCancelar, "AcCancelar", "Cancelar", "edit-clear");
    accion(AcAceptar, "AcAceptar", "Aceptar", "document-save");
    accion(AcHistorial, "AcHistorial", "Historial", "document-open-recent");
    accion(AcModificarComprobante, "AcModificarComprobante", "Modificar Comprobante", "document-edit");
    addAction(AcBuscar);

    QHBoxLayout* botones = backoffice::FilaDeAcciones(
        this, {AcBuscar, AcAgregar, AcRemoverProducto, AcCancelar, AcAceptar, AcHistorial, AcModificarComprobante});

    // Builds one side's box and fills the check box and list members through the references, so
    // origin and destination stay identical in layout.
    const auto lado = [this](const char* nombre, const char* titulo, QCheckBox*& principal, const char* chk,
                             QComboBox*& almacen, const char* cmb) {
        QGroupBox* caja = ui::groupBox(this, QLatin1String(nombre), text::u8(titulo));
        principal = ui::checkBox(caja, QLatin1String(chk), QStringLiteral("Principal"));
        almacen = ui::comboBox(caja, QLatin1String(cmb));
        almacen->setMinimumWidth(220);
        auto* fila = new QHBoxLayout(caja);
        fila->addWidget(principal);
        fila->addWidget(almacen, 1);
        return caja;
    };
    QGroupBox* origen = lado("GbOrigen", "Almacén Origen", ChkPrincipalO, "ChkPrincipalO", CmbAlmacenO, "CmbAlmacenO");
    QGroupBox* destino = lado("GbDestino", "Almacén Destino", ChkPrincipalD, "ChkPrincipalD", CmbAlmacenD, "CmbAlmacenD");
    auto* lados = new QHBoxLayout;
    lados->addWidget(origen, 1);
    lados->addWidget(destino, 1);

    Edit7 = ui::lineEdit(this, QStringLiteral("Edit7"), 180);
    Label24 = ui::label(this, QString(), QStringLiteral("Label24"));
    Label24->setMinimumWidth(260);
    Edit1 = ui::lineEdit(this, QStringLiteral("Edit1"), 120);
    products::FiltroNumerico(Edit1);
    auto* captura = new QHBoxLayout;
    captura->addWidget(ui::label(this, text::u8("Código:")));
    captura->addWidget(Edit7);
    captura->addWidget(Label24, 1);
    captura->addWidget(ui::label(this, QStringLiteral("Cantidad:")));
    captura->addWidget(Edit1);

    prodsgrid = ui::listGrid(this, QStringLiteral("prodsgrid"),
                             {QString(), QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Cantidad")});
    prodsgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    prodsgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    prodsgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    prodsgrid->setColumnWidth(ColTraspasoVacia, 10);
    prodsgrid->setColumnWidth(ColTraspasoCodigo, 80);
    prodsgrid->setColumnWidth(ColTraspasoCantidad, 110);
    prodsgrid->horizontalHeader()->setSectionResizeMode(ColTraspasoNombre, QHeaderView::Stretch);
    prodsgrid->setMinimumHeight(320);
    // Both filters lead to eventFilter, which tells the grid and the code box apart by the object
    // it receives.
    prodsgrid->installEventFilter(this);
    Edit7->installEventFilter(this);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(botones);
    columna->addLayout(lados);
    columna->addLayout(captura);
    columna->addWidget(prodsgrid, 1);

    QSqlQuery almacenes = db::exec(core::Conexion(core::CnnPrincipal),
                                   QStringLiteral("SELECT Id, Almacen FROM tbl_app_almacenes ORDER BY Almacen, Id"));
    while (almacenes.next()) {
        // Both lists are filled in the same order as almacenes_, so a list index is also an index
        // into the Ids: entry 2 of either list is warehouse almacenes_[2]. Adding or sorting
        // entries in just one of them would transfer from the wrong warehouse.
        almacenes_ << almacenes.value(0).toInt();
        CmbAlmacenO->addItem(almacenes.value(1).toString());
        CmbAlmacenD->addItem(almacenes.value(1).toString());
    }
    // A QComboBox selects its first entry by itself when it is filled. Going back to -1 keeps a
    // warehouse nobody chose from counting as a side.
    CmbAlmacenO->setCurrentIndex(-1);
    CmbAlmacenD->setCurrentIndex(-1);

    // toggled also fires when code changes the box, and PrincipalMarcado relies on that when it
    // unchecks a refused side.
    connect(ChkPrincipalO, &QCheckBox::toggled, this, [this] { ui::guard(this, [this] { PrincipalMarcado(true); }); });
    connect(ChkPrincipalD, &QCheckBox::toggled, this, [this] { ui::guard(this, [this] { PrincipalMarcado(false); }); });
    // activated fires for the user's choices only, so AlmacenElegido can reset the list to -1
    // without calling itself again.
    connect(CmbAlmacenO, qOverload<int>(&QComboBox::activated), this,
            [this] { ui::guard(this, [this] { AlmacenElegido(true); }); });
    connect(CmbAlmacenD, qOverload<int>(&QComboBox::activated), this,
            [this] { ui::guard(this, [this] { AlmacenElegido(false); }); });
    connect(AcBuscar, &QAction::triggered, this, [this] {
        if (FrmBuscaProductos)
            FrmBuscaProductos->Buscar(products::LlamadorTraspasoAlmacenes, this);
    });
    // Enter on an empty code box opens the finder instead of looking up an empty code.
    connect(Edit7, &QLineEdit::returnPressed, this, ui::guarded(this, [this] {
                if (Edit7->text().trimmed().isEmpty())
                    AcBuscar->trigger();
                else
                    BuscarCodigo();
            }));
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { AcAgregar->trigger(); });
    connect(AcAgregar, &QAction::triggered, this, ui::guarded(this, &TFrmTraspasoAlmacenes::Agregar));
    connect(AcRemoverProducto, &QAction::triggered, this, ui::guarded(this, &TFrmTraspasoAlmacenes::RemoverProducto));
    connect(AcCancelar, &QAction::triggered, this, ui::guarded(this, &TFrmTraspasoAlmacenes::Cancelar));
    connect(AcAceptar, &QAction::triggered, this, ui::guarded(this, &TFrmTraspasoAlmacenes::Aceptar));
    connect(AcHistorial, &QAction::triggered, this, ui::guarded(this, [] {
                if (FrmCancelacionTraspasos)
                    ui::showModal(FrmCancelacionTraspasos);
            }));
    connect(AcModificarComprobante, &QAction::triggered, this,
            ui::guarded(this, [this] { backoffice::TComprobanteTraspasoAlmacenes::Disenar(this); }));
    connect(prodsgrid, &QTableWidget::itemSelectionChanged, this, &TFrmTraspasoAlmacenes::LineaElegida);

    // Even without lines this is needed: it creates the empty entry row and leaves
    // AcRemoverProducto disabled.
    MostrarLineas();
    Activado();
    core::AlActivarPantalla(this, [this] { ui::guard(this, [this] { Activado(); }); });
    core::MdiChildCreado(this);
}

TFrmTraspasoAlmacenes::~TFrmTraspasoAlmacenes()
{
    core::MdiChildDestruido(this);
}

// Runs at construction and again from the AlActivarPantalla callback, so the voucher action
// follows the current state of its module rather than the state when the screen was opened.
void TFrmTraspasoAlmacenes::Activado()
{
    AcModificarComprobante->setEnabled(core::Activado(core::ModModificarComprobante));
}

bool TFrmTraspasoAlmacenes::eventFilter(QObject* objeto, QEvent* evento)
{
    // Down moves from the code box to the first grid row. Returning true keeps the key from the
    // line edit.
    if (objeto == Edit7 && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Down) {
        prodsgrid->setFocus();
        prodsgrid->selectRow(0);
        return true;
    }
    // Leaving the code box looks its code up, once.
    if (objeto == Edit7 && evento->type() == QEvent::FocusOut && !Edit7->text().trimmed().isEmpty()
        && Edit7->text().trimmed() != codigoBuscado_)
        ui::guard(this, [this] { BuscarCodigo(); });
    // Delete and Backspace remove the selected line through the action, so the question in
    // RemoverProducto is still asked. On the entry row the action is disabled and the key goes on
    // to the grid.
    if (objeto == prodsgrid && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if ((tecla == Qt::Key_Delete || tecla == Qt::Key_Backspace) && AcRemoverProducto->isEnabled()) {
            AcRemoverProducto->trigger();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Checks the right over the principal warehouse, passed as Id 0, only when the box gets checked.
// On refusal, setChecked(false) re-enters this method through toggled, and that inner call enables
// the list again, so returning at once is enough. When accepted, the list is disabled and emptied,
// so a side cannot be principal and a listed warehouse at once.
void TFrmTraspasoAlmacenes::PrincipalMarcado(bool origen)
{
    QCheckBox* principal = origen ? ChkPrincipalO : ChkPrincipalD;
    QComboBox* almacen = origen ? CmbAlmacenO : CmbAlmacenD;
    if (principal->isChecked() && !backoffice::PuedeTraspasar(core::Conexion(core::CnnPrincipal), 0, origen)) {
        ui::ShowMessage(text::u8(origen ? backoffice::MensajeSinPermisoDeSalida : backoffice::MensajeSinPermisoDeEntrada));
        principal->setChecked(false);
        return;
    }
    almacen->setEnabled(!principal->isChecked());
    if (principal->isChecked())
        almacen->setCurrentIndex(-1);
}

void TFrmTraspasoAlmacenes::AlmacenElegido(bool origen)
{
    QComboBox* almacen = origen ? CmbAlmacenO : CmbAlmacenD;
    const int i = almacen->currentIndex();
    if (i < 0 || i >= almacenes_.size())
        return;
    if (!backoffice::PuedeTraspasar(core::Conexion(core::CnnPrincipal), almacenes_[i], origen)) {
        ui::ShowMessage(text::u8(origen ? backoffice::MensajeSinPermisoDeSalida : backoffice::MensajeSinPermisoDeEntrada));
        // Back to no choice, so Lado gives nullopt for this side unless its principal box is
        // checked.
        almacen->setCurrentIndex(-1);
    }
}

// Reads one side as the user left it. A default-constructed value stands for the principal
// warehouse, while nullopt means nothing was chosen; callers must keep the two apart.
std::optional<TLadoDeTraspaso> TFrmTraspasoAlmacenes::Lado(bool origen) const
{
    if ((origen ? ChkPrincipalO : ChkPrincipalD)->isChecked())
        return TLadoDeTraspaso{};
    const QComboBox* almacen = origen ? CmbAlmacenO : CmbAlmacenD;
    const int i = almacen->currentIndex();
    if (i < 0 || i >= almacenes_.size())
        return std::nullopt;
    return TLadoDeTraspaso{almacenes_[i], almacen->itemText(i)};
}

// Only places the code. The lookup follows on Enter, or when the box loses the focus with a code
// other than codigoBuscado_.
void TFrmTraspasoAlmacenes::ProductoElegido(int id)
{
    Edit7->setText(QString::number(id));
    Edit7->setFocus();
}

void TFrmTraspasoAlmacenes::BuscarCodigo()
{
    const QString codigo = Edit7->text().trimmed();
    // Recorded before the query and the message box: when the message takes the focus, eventFilter
    // finds the code already looked up and does not start a second lookup. The earlier product is
    // dropped too, so after a failed lookup Agregar has nothing to add.
    codigoBuscado_ = codigo;
    encontrado_.reset();
    Label24->clear();
    const std::optional<products::TProductoBreve> producto =
        products::ProductoPorCodigo(core::Conexion(core::CnnPrincipal), codigo);
    if (!producto) {
        ui::ShowMessage(QStringLiteral("No existe el producto"));
        Edit7->setFocus();
        Edit7->selectAll();
        return;
    }
    // The quantity 0 is provisional; Agregar replaces it with the one typed.
    encontrado_ = TLineaDeTraspaso{producto->Id, producto->Nombre, 0};
    Label24->setText(producto->Nombre);
    Edit1->setFocus();
}

void TFrmTraspasoAlmacenes::Agregar()
{
    // A line needs a product found and a quantity.
    double cantidad = 0;
    if (!encontrado_ || !text::TryStrToFloat(Edit1->text().trimmed(), cantidad))
        return;
    // Copied first, because LimpiarCaptura resets encontrado_. The line is appended as it is:
    // capturing the same product twice gives two lines, not a sum.
    TLineaDeTraspaso linea = *encontrado_;
    linea.Cantidad = cantidad;
    lineas_ << linea;
    LimpiarCaptura();
    MostrarLineas();
    // Selects the entry row, whose index equals the number of lines. After the third line is
    // added, lines fill rows 0 to 2 and row 3 is selected, which also disables removal through
    // LineaElegida.
    prodsgrid->selectRow(int(lineas_.size()));
    Edit7->setFocus();
}

void TFrmTraspasoAlmacenes::LimpiarCaptura()
{
    encontrado_.reset();
    // Forgetting the last code lets the same one be typed for the next line and be looked up again
    // on leaving the box.
    codigoBuscado_.clear();
    Edit7->clear();
    Edit1->clear();
    Label24->clear();
}

void TFrmTraspasoAlmacenes::MostrarLineas()
{
    // The lines, then the empty entry row.
    prodsgrid->setRowCount(int(lineas_.size()) + 1);
    for (int f = 0; f <= lineas_.size(); ++f) {
        const bool entrada = f == lineas_.size();
        const QStringList celdas =
            entrada ? QStringList{QString(), QString(), QString(), QString()}
                    : QStringList{QString(), QString::number(lineas_[f].Codigo), lineas_[f].Producto,
                                  text::FloatToStr(lineas_[f].Cantidad)};
        for (int c = 0; c < ColumnasTraspaso; ++c) {
            auto* celda = new QTableWidgetItem(celdas[c]);
            if (c == ColTraspasoCantidad)
                celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grid owns its items and deletes the one it replaces, so redrawing over old rows
            // does not leak.
            prodsgrid->setItem(f, c, celda);
        }
        prodsgrid->setRowHeight(f, 22);
    }
    // A redraw can change what the current row means without a selection signal. With two lines
    // and row 1 current, removing that line leaves row 1 as the entry row, so the action has to be
    // worked out again here.
    LineaElegida();
}

void TFrmTraspasoAlmacenes::LineaElegida()
{
    const int fila = prodsgrid->currentRow();
    AcRemoverProducto->setEnabled(fila >= 0 && fila < lineas_.size());
}

void TFrmTraspasoAlmacenes::RemoverProducto()
{
    // Grid rows and lineas_ share their indexes, so the row removes its line directly. The entry
    // row has index lineas_.size() and is turned away here.
    const int fila = prodsgrid->currentRow();
    if (fila < 0 || fila >= lineas_.size())
        return;
    if (ui::MessageDlg(text::u8(PreguntaEliminarLineaDeTraspaso), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    lineas_.removeAt(fila);
    MostrarLineas();
}

void TFrmTraspasoAlmacenes::Cancelar()
{
    if (ui::MessageDlg(text::u8(PreguntaBorrarTraspaso), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // Only the lines and the capture boxes are emptied; the chosen warehouses stay.
    lineas_.clear();
    LimpiarCaptura();
    MostrarLineas();
}

void TFrmTraspasoAlmacenes::Aceptar()
{
    const std::optional<TLadoDeTraspaso> origen = Lado(true);
    const std::optional<TLadoDeTraspaso> destino = Lado(false);
    // This has to come before the dereferences below: they rely on RevisarLados giving a message
    // for a side left unset.
    if (const std::optional<QString> mensaje = backoffice::RevisarLados(origen, destino)) {
        ui::ShowMessage(*mensaje);
        return;
    }
    if (lineas_.isEmpty())
        return;
    backoffice::TTraspasoAlmacenes traspaso{*origen, *destino, lineas_};
    // A transfer that did not land stays captured, to be saved again.
    const backoffice::TTraspasoGuardado guardado =
        backoffice::GuardarTraspasoAlmacenes(traspaso, core::Sesion().IdUsuario());
    // Rejections are shown before the number is examined, so the user reads them whether or not
    // the transfer was stored.
    for (const QString& rechazo : guardado.Rechazos)
        ui::ShowMessage(rechazo);
    if (guardado.Numero == 0)
        return;
    lineas_.clear();
    LimpiarCaptura();
    MostrarLineas();
    // Stored by now: a voucher that cannot be shown does not hide that.
    ui::guard(this, [&] { backoffice::TComprobanteTraspasoAlmacenes::Mostrar(guardado.Numero); });
    ui::ShowMessage(text::u8(backoffice::MensajeTraspasoRealizado));
}
