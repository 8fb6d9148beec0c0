/*
 * Screen where goods of a stored purchase are listed and returned to the supplier. Choosing a
 * purchase reads it into compra_ and shows its lines; choosing a line proposes its quantity, and
 * adding it puts an entry in devolucion_, from which MostrarDevolucion redraws the return grid.
 * While entries exist, the purchase selection is held at RecordActual. Accepting hands the list to
 * GuardadoDevolucionCompra, then empties it and reads the purchases again. The slots work by row
 * position, so the grids must keep the order of the lists they show.
 */
#include "backoffice/purchasereturns/DevolucionesCompra.h"

#include "backoffice/purchasereturns/GuardadoDevolucionCompra.h"
#include "backoffice/purchasereturns/ListaDeCompras.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SlidingPanel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::backoffice;

namespace {

QSqlDatabase cnnDevoluciones()
{
    return core::Conexion(core::CnnPrincipal);
}

bool Preguntar(const char* pregunta)
{
    return ui::MessageDlg(text::u8(pregunta), ui::MessageKind::Confirmation, ui::Buttons::YesNo) == ui::DialogResult::Yes;
}

} // namespace

TFrmDevolucionesCompra::TFrmDevolucionesCompra(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmDevolucionesCompra"));
    setWindowTitle(QStringLiteral("Devoluciones a Compras"));

    // The purchases and the lines of the one chosen.
    auto* izquierda = new QWidget(this);
    GridCompras = ui::listGrid(izquierda, QStringLiteral("GridCompras"),
                               {QStringLiteral("Id"), QStringLiteral("Fecha"), QStringLiteral("Total")});
    GridCompras->setColumnWidth(0, 70);
    GridCompras->setColumnWidth(1, 130);
    GridProductos = ui::listGrid(izquierda, QStringLiteral("GridProductos"),
                                 {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Cantidad"),
                                  QStringLiteral("Precio")});
    // The spare width goes to the product name in column 1 instead of the last column.
    GridProductos->horizontalHeader()->setStretchLastSection(false);
    GridProductos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GridProductos->setColumnWidth(0, 70);
    GridProductos->setColumnWidth(2, 80);
    GridProductos->setColumnWidth(3, 90);
    Edit1 = ui::lineEdit(izquierda, QStringLiteral("Edit1"), 120);
    ResaltarAlEnfocar(Edit1);
    BtnAgregar = ui::nonDefaultButton(izquierda, QStringLiteral("BtnAgregar"), QStringLiteral("Agregar"));
    auto* cantidad = new QHBoxLayout;
    cantidad->addWidget(ui::label(izquierda, QStringLiteral("Cantidad:")));
    cantidad->addWidget(Edit1);
    cantidad->addWidget(BtnAgregar);
    cantidad->addStretch(1);
    auto* columnaIzquierda = new QVBoxLayout(izquierda);
    columnaIzquierda->setContentsMargins(0, 0, 0, 0);
    columnaIzquierda->addWidget(GridCompras, 1);
    columnaIzquierda->addWidget(ui::label(izquierda, QStringLiteral("Productos")));
    columnaIzquierda->addWidget(GridProductos, 1);
    columnaIzquierda->addLayout(cantidad);

    // The return list.
    grid = new QTableWidget(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(20);
    QFont letra = grid->font();
    letra.setPointSize(12);
    grid->setFont(letra);
    grid->horizontalHeader()->setStretchLastSection(false);

    auto* division = new QSplitter(Qt::Horizontal, this);
    division->addWidget(izquierda);
    division->addWidget(grid);
    division->setChildrenCollapsible(false);
    division->setStretchFactor(0, 2);
    division->setStretchFactor(1, 3);

    BtnAceptar = ui::nonDefaultButton(this, QStringLiteral("BtnAceptar"), QStringLiteral("Aceptar"));
    BtnCancelar = ui::nonDefaultButton(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addWidget(BtnAceptar);
    pie->addWidget(BtnCancelar);
    auto* centro = new QVBoxLayout;
    centro->addWidget(division, 1);
    centro->addLayout(pie);

    SVTools = new ui::SlidingPanel(QStringLiteral("SVTools"), ui::SlidingPanel::Handle::Left, this);
    AcRemoverProducto = ui::action(this, QStringLiteral("AcRemoverProducto"), QStringLiteral("Remover Producto"));
    SVTools->addActionButton(AcRemoverProducto);
    auto* raiz = new QHBoxLayout(this);
    raiz->addLayout(centro, 1);
    raiz->addWidget(SVTools);

    // Needs the return grid to exist already, and it draws the empty list with its one blank row.
    SetupGrid();

    // The signal also fires when only the column changes, so CompraElegidaCambio can be called
    // with the row it already has.
    connect(GridCompras, &QTableWidget::currentCellChanged, this,
            ui::guarded(this, [this](int fila) { CompraElegidaCambio(fila); }));
    connect(GridProductos, &QTableWidget::currentCellChanged, this, ui::guarded(this, &TFrmDevolucionesCompra::RenglonElegido));
    // Clicking the line that is already current changes no cell, so the signal above stays silent;
    // this one proposes the quantity again in that case.
    connect(GridProductos, &QTableWidget::cellClicked, this, ui::guarded(this, &TFrmDevolucionesCompra::RenglonElegido));
    connect(Edit1, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmDevolucionesCompra::BtnAgregarClick));
    connect(BtnAgregar, &QPushButton::clicked, this, ui::guarded(this, &TFrmDevolucionesCompra::BtnAgregarClick));
    connect(AcRemoverProducto, &QAction::triggered, this, ui::guarded(this, &TFrmDevolucionesCompra::AcRemoverProductoExecute));
    connect(BtnCancelar, &QPushButton::clicked, this, ui::guarded(this, &TFrmDevolucionesCompra::BtnCancelarClick));
    connect(BtnAceptar, &QPushButton::clicked, this, ui::guarded(this, &TFrmDevolucionesCompra::BtnAceptarClick));

    // Guarded here because an exception leaving the constructor would undo the whole screen; a
    // failed reading leaves it open instead.
    ui::guard(this, [this] { ListarCompras(); });
    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmDevolucionesCompra::~TFrmDevolucionesCompra()
{
    // Pairs with MdiChildCreado at the end of the constructor.
    core::MdiChildDestruido(this);
}

void TFrmDevolucionesCompra::SetupGrid()
{
    grid->clear();
    grid->setColumnCount(6);
    grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Compra"), text::u8("Código"), QStringLiteral("Producto"),
                                     QStringLiteral("Cantidad"), QString()});
    const int anchos[] = {30, 100, 100, 250, 100};
    for (int c = 0; c < 5; ++c)
        grid->setColumnWidth(c, anchos[c]);
    // Column 5 carries the id of the purchase line behind each entry and is hidden from the user.
    grid->setColumnHidden(5, true);
    MostrarDevolucion();
}

void TFrmDevolucionesCompra::MostrarDevolucion()
{
    const QList<TEntradaDevolucion>& entradas = devolucion_.Entradas();
    // One row more than there are entries: two entries give three rows. Grid row f shows entry f,
    // which AcRemoverProductoExecute relies on to turn the current row into a position.
    grid->setRowCount(int(entradas.size()) + 1);
    for (int f = 0; f < entradas.size(); ++f) {
        const TEntradaDevolucion& e = entradas.at(f);
        const QString celdas[] = {QString(), QString::number(devolucion_.Compra()), QString::number(e.Codigo), e.Nombre,
                                  text::FloatToStr(e.Cantidad), QString::number(e.Renglon)};
        // The grid owns its items and deletes the one replaced, so redrawing over old rows leaks
        // nothing.
        for (int c = 0; c < 6; ++c)
            grid->setItem(f, c, new QTableWidgetItem(celdas[c]));
    }
    // The last row is always the empty one.
    for (int c = 0; c < 6; ++c)
        grid->setItem(int(entradas.size()), c, new QTableWidgetItem);
}

void TFrmDevolucionesCompra::ListarCompras()
{
    // The purchase is remembered by its id, since its row can shift when newer purchases appear
    // above it. 0 stands for none chosen.
    const int elegida = compra_ ? compra_->Id : 0;
    // The qualified name is needed: the method of the same name hides the free function here.
    backoffice::ListarCompras(GridCompras, cnnDevoluciones());
    // Falls back to the first row when the former purchase is gone, and to -1, no current cell,
    // when the list is empty.
    int fila = GridCompras->rowCount() > 0 ? 0 : -1;
    for (int f = 0; f < GridCompras->rowCount(); ++f)
        if (CompraDeLaFila(GridCompras, f) == elegida)
            fila = f;
    {
        // Silences the move, which would otherwise run CompraElegidaCambio; the lines are read
        // once, by the call below.
        const QSignalBlocker quieta(GridCompras);
        GridCompras->setCurrentCell(fila, 0);
    }
    RecordActual = fila;
    ListarRenglones();
}

void TFrmDevolucionesCompra::ListarRenglones()
{
    const int compra = CompraDeLaFila(GridCompras, GridCompras->currentRow());
    // Read from the database each time, so quantities lowered by earlier returns show. It ends up
    // empty when no row is chosen or the purchase has gone, and the slots that use the lines test
    // for that.
    compra_ = compra ? LeerCompraDevolvible(cnnDevoluciones(), compra) : std::nullopt;
    // Held until the method returns, so that emptying and filling the grid does not run
    // RenglonElegido against half-filled rows.
    const QSignalBlocker quieta(GridProductos);
    GridProductos->setRowCount(0);
    if (!compra_)
        return;
    // Rows are added in the order of Renglones, so a grid row is also the index of its line;
    // RenglonElegido and BtnAgregarClick depend on it.
    for (const TRenglonDevolvible& r : compra_->Renglones) {
        const int f = GridProductos->rowCount();
        GridProductos->insertRow(f);
        const QString celdas[] = {QString::number(r.Codigo), r.Nombre, text::FloatToStr(r.Cantidad), text::FormatMoney(r.Precio)};
        for (int c = 0; c < 4; ++c) {
            auto* celda = new QTableWidgetItem(celdas[c]);
            // Quantity and price are aligned to the right.
            if (c >= 2)
                celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GridProductos->setItem(f, c, celda);
        }
    }
}

void TFrmDevolucionesCompra::CompraElegidaCambio(int fila)
{
    // With nothing listed the user may move freely, and RecordActual follows the selection.
    if (devolucion_.Vacia()) {
        RecordActual = fila;
        ListarRenglones();
        return;
    }
    // Only the column changed, or the selection is back where it belongs.
    if (fila == RecordActual)
        return;
    // The entries listed belong to the purchase at RecordActual: the selection goes back there
    // (once more after the click that moved it is done).
    auto volver = [this] {
        // Without the blocker, moving the selection back would call CompraElegidaCambio again.
        const QSignalBlocker quieta(GridCompras);
        GridCompras->setCurrentCell(RecordActual, 0);
    };
    volver();
    // With this as context, Qt drops the pending call if the screen is destroyed first.
    QTimer::singleShot(0, this, volver);
    ui::ShowMessage(text::u8(MensajeLimpiaElListado));
}

void TFrmDevolucionesCompra::RenglonElegido()
{
    const int fila = GridProductos->currentRow();
    if (!compra_ || fila < 0 || fila >= compra_->Renglones.size())
        return;
    // Proposes the whole quantity of the line, selected so that typing replaces it; returning all
    // of it takes just Enter.
    Edit1->setText(text::FloatToStr(compra_->Renglones.at(fila).Cantidad));
    Edit1->selectAll();
}

void TFrmDevolucionesCompra::BtnAgregarClick()
{
    const int fila = GridProductos->currentRow();
    if (!compra_ || fila < 0 || fila >= compra_->Renglones.size())
        return;
    // Both a text that is no number and a quantity refused by Agregar end in the catch, which puts
    // the user back on the field with its text selected and leaves the message to the guarded
    // slot.
    try {
        const double cantidad = text::StrToFloat(Edit1->text());
        devolucion_.Agregar(compra_->Id, compra_->Renglones.at(fila), cantidad);
    } catch (...) {
        Edit1->setFocus();
        Edit1->selectAll();
        throw;
    }
    // From here the list holds an entry, so this is the row CompraElegidaCambio returns to.
    RecordActual = GridCompras->currentRow();
    MostrarDevolucion();
    // The blank last row becomes current, which keeps the end of the list in view as it grows.
    grid->setCurrentCell(grid->rowCount() - 1, 1);
    Edit1->clear();
    GridProductos->setFocus();
}

void TFrmDevolucionesCompra::AcRemoverProductoExecute()
{
    const int fila = grid->currentRow();
    // The blank last row has a position equal to the number of entries, so it is turned away here
    // along with no selection.
    if (fila < 0 || fila >= devolucion_.Entradas().size())
        return;
    if (!Preguntar("Estas seguro de querer eliminar la linea?"))
        return;
    devolucion_.Remover(fila);
    MostrarDevolucion();
}

void TFrmDevolucionesCompra::BtnCancelarClick()
{
    if (!Preguntar("Estas seguro de querer limpiar el listado?"))
        return;
    // Emptying the list also lets another purchase be chosen again.
    devolucion_.Vaciar();
    MostrarDevolucion();
}

void TFrmDevolucionesCompra::BtnAceptarClick()
{
    // Nothing listed, nothing to return: the purchase's total stays as it was stored.
    if (devolucion_.Vacia())
        return;
    if (!Preguntar("Estas seguro de querer devolver los productos seleccionados?"))
        return;
    // Only a refusal refreshes the lists; other errors pass straight to the guarded slot, and in
    // both cases the success message below is skipped.
    try {
        GuardadoDevolucionCompra(core::Sesion().IdUsuario()).Devolver(devolucion_.Devolucion());
    } catch (const text::Refusal&) {
        // Another workstation changed the purchase meanwhile: the lists show it as it is now, and a
        // purchase that is gone takes its entries with it.
        if (!LeerCompraDevolvible(cnnDevoluciones(), devolucion_.Compra())) {
            // Emptied before the purchases are listed, so a selection change during the refill
            // finds no entries to protect.
            devolucion_.Vaciar();
            MostrarDevolucion();
            ListarCompras();
        } else {
            // The purchase still exists, so the entries stay listed and the user can compare them
            // with the fresh quantities.
            ListarRenglones();
        }
        throw;
    }
    ui::ShowMessage(text::u8("Devolución realizada!"));
    devolucion_.Vaciar();
    MostrarDevolucion();
    // Selects the same purchase again if it is still listed, and reads its lines anew for a
    // further return.
    ListarCompras();
}
