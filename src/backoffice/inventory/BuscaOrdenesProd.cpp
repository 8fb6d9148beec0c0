/*
 * Lists the production orders with the products of the selected one below, to open an order in the
 * calling screen or delete it. One shared instance is reused: AbrirBuscaOrdenesProd sets the
 * caller and shows it modally, and each show reloads the list through Listar. Moving in the upper
 * grid makes MostrarLineas reopen the lower one for the current Id. Abrir hands that Id to the
 * caller and closes, while BorrarOrden stays and lists again.
 */
#include "backoffice/inventory/BuscaOrdenesProd.h"

#include "backoffice/inventory/OrdenProduccion.h"
#include "backoffice/inventory/OrdenesDeProduccion.h"
#include "core/Conexiones.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"
#include "products/ConvencionesCatalogo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;

TFrmBuscaOrdenesProd* FrmBuscaOrdenesProd = nullptr;

// The caller is replaced on every opening, before the dialog is shown, so that Abrir does not
// answer to the screen of an earlier use. Until the shared instance exists this does nothing.
void AbrirBuscaOrdenesProd(TFrmOrdenProduccion* padre)
{
    if (!FrmBuscaOrdenesProd)
        return;
    FrmBuscaOrdenesProd->AbiertoDesde(padre);
    ui::showModal(FrmBuscaOrdenesProd);
}

TFrmBuscaOrdenesProd::TFrmBuscaOrdenesProd(QWidget* parent)
    : QDialog(parent)
    , QOrdenes(core::Conexion(core::CnnPrincipal))
    , QLineas(core::Conexion(core::CnnPrincipal))
    , binderOrdenes_(QOrdenes)
    , binderLineas_(QLineas)
{
    setObjectName(QStringLiteral("FrmBuscaOrdenesProd"));
    setWindowTitle(QStringLiteral("Buscar Orden de Producción"));
    resize(820, 560);

    GridOrdenes = ui::tableView(this, QStringLiteral("GridOrdenes"));
    GridOrdenes->horizontalHeader()->setStretchLastSection(true);
    GridLineas = ui::tableView(this, QStringLiteral("GridLineas"));
    GridLineas->horizontalHeader()->setStretchLastSection(true);
    BtnAbrir = ui::pushButton(this, QStringLiteral("BtnAbrir"), QStringLiteral("Abrir"));
    BtnAbrir->setIcon(ui::themeIcon(QStringLiteral("document-open")));
    BtnBorrar = ui::pushButton(this, QStringLiteral("BtnBorrar"), QStringLiteral("Borrar Orden de Producción"));
    BtnBorrar->setIcon(ui::themeIcon(QStringLiteral("edit-delete")));
    // Push buttons in a QDialog are auto-default, so Enter pressed in a grid could otherwise click
    // one of them, even the one that deletes.
    for (QPushButton* b : {BtnAbrir, BtnBorrar})
        b->setAutoDefault(false);

    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnAbrir);
    botones->addWidget(BtnBorrar);
    botones->addStretch();
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(botones);
    columna->addWidget(GridOrdenes, 3);
    columna->addWidget(ui::label(this, QStringLiteral("Productos de la orden:")));
    columna->addWidget(GridLineas, 2);

    QOrdenes.setSql(QStringLiteral("SELECT Id, Lote, FechaInicio, QuienFabrico FROM Tbl_App_SaldosOrdenesDeProduccion "
                                   "ORDER BY Id DESC"));
    binderOrdenes_.bindGrid(GridOrdenes,
                            {QStringLiteral("Id"), QStringLiteral("Lote"), QStringLiteral("FechaInicio"),
                             QStringLiteral("QuienFabrico")},
                            {QStringLiteral("No. de Orden"), QStringLiteral("Lote"),
                             QStringLiteral("Fecha Inicio de Fabricación"), QStringLiteral("Responsable Fabricación")});
    // Column 2 is FechaInicio, so this index must follow the field list above. The view does not
    // take ownership of a delegate, so the grid is given as its parent to free it.
    GridOrdenes->setItemDelegateForColumn(2, new products::TDelegadoFecha(GridOrdenes));
    QLineas.setSql(QStringLiteral("SELECT Cantidad, NomProducto, Conforme, Inconforme, Entregados "
                                  "FROM tbl_app_kardexordenesdeproduccion WHERE Saldo = :orden ORDER BY Id"));
    binderLineas_.bindGrid(GridLineas,
                           {QStringLiteral("Cantidad"), QStringLiteral("NomProducto"), QStringLiteral("Conforme"),
                            QStringLiteral("Inconforme"), QStringLiteral("Entregados")},
                           {QStringLiteral("Cantidad"), QStringLiteral("Producto"), QStringLiteral("Conforme"),
                            QStringLiteral("Inconforme"), QStringLiteral("Entregados")});

    // Two signals are needed: scrolled for a move to another order, rowsReset for a list that was
    // loaded anew.
    connect(&QOrdenes, &db::Dataset::scrolled, this, ui::guarded(this, &TFrmBuscaOrdenesProd::MostrarLineas));
    connect(&QOrdenes, &db::Dataset::rowsReset, this, ui::guarded(this, &TFrmBuscaOrdenesProd::MostrarLineas));
    connect(BtnAbrir, &QPushButton::clicked, this, ui::guarded(this, &TFrmBuscaOrdenesProd::Abrir));
    connect(GridOrdenes, &QTableView::doubleClicked, this, ui::guarded(this, &TFrmBuscaOrdenesProd::Abrir));
    connect(BtnBorrar, &QPushButton::clicked, this, ui::guarded(this, &TFrmBuscaOrdenesProd::BorrarOrden));
}

void TFrmBuscaOrdenesProd::AbiertoDesde(TFrmOrdenProduccion* padre)
{
    Padre = padre;
}

// The instance outlives each use, so the list is read on every show to include orders stored since
// the last one.
void TFrmBuscaOrdenesProd::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] { Listar(); });
}

void TFrmBuscaOrdenesProd::Listar()
{
    QOrdenes.close();
    QOrdenes.open();
    GridOrdenes->setColumnWidth(0, 110);
    GridOrdenes->setColumnWidth(1, 200);
    GridOrdenes->setColumnWidth(2, 190);
    // Called directly as well, so the lower grid matches the list after a reload without depending
    // on a signal.
    MostrarLineas();
}

// The signals can arrive while the orders are closed, and then there is no row to read.
void TFrmBuscaOrdenesProd::MostrarLineas()
{
    if (!QOrdenes.isActive())
        return;
    QLineas.close();
    // With order 57 selected the lines are those whose Saldo is 57. With no current row the query
    // runs for 0, so the products of the order shown before do not remain.
    QLineas.setParam(QStringLiteral("orden"), QOrdenes.currentRow() >= 0 ? QOrdenes.fieldByName(QStringLiteral("Id")).asInteger() : 0);
    QLineas.open();
    GridLineas->setColumnWidth(0, 90);
    GridLineas->setColumnWidth(1, 330);
}

void TFrmBuscaOrdenesProd::Abrir()
{
    if (QOrdenes.currentRow() < 0 || !Padre)
        return;
    // The order is opened before the dialog is accepted: if AbrirOrden throws, accept is not
    // reached and the list stays on screen for another choice.
    Padre->AbrirOrden(static_cast<int>(QOrdenes.fieldByName(QStringLiteral("Id")).asInteger()));
    accept();
}

// Works on the current row and needs no caller, unlike Abrir.
void TFrmBuscaOrdenesProd::BorrarOrden()
{
    if (QOrdenes.currentRow() < 0)
        return;
    if (ui::MessageDlg(QString::fromUtf8(backoffice::MsgEliminarOrden), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    backoffice::BorrarOrden(QOrdenes.database(), static_cast<int>(QOrdenes.fieldByName(QStringLiteral("Id")).asInteger()));
    // The order was deleted outside QOrdenes, so both grids are loaded again.
    Listar();
}
