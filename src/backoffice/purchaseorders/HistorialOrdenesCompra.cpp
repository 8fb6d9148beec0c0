/*
 * Lists the stored purchase orders with the lines of the selected one, and reprints, deletes or
 * loads that order. The dialog serves two windows: AbiertoDesde records which one opened it, and
 * must be called before showing, because showEvent picks the visible buttons from it and then
 * fills the list. Moving through the list refreshes the detail grid. The actions take their order
 * from OrdenElegida, and Cargar hands it to whichever window is recorded.
 */
#include "backoffice/purchaseorders/HistorialOrdenesCompra.h"

#include "backoffice/purchaseorders/ComprobanteOrdenDeCompra.h"
#include "backoffice/purchaseorders/GuardadoOrdenDeCompra.h"
#include "backoffice/purchaseorders/OrdenDeCompra.h"
#include "backoffice/purchaseorders/OrdenEnCompra.h"
#include "backoffice/purchases/Compras.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListControls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;

TFrmHistorialOrdenesCompra* FrmHistorialOrdenesCompra = nullptr;

namespace {

bool SiEnHistorial(const QString& pregunta)
{
    return ui::MessageDlg(pregunta, ui::MessageKind::Confirmation, ui::Buttons::YesNo) == ui::DialogResult::Yes;
}

// Adding `contenido` to the layout makes it a child of the box, although the grids were created
// with the dialog as parent.
QGroupBox* Marco(QWidget* padre, const QString& nombre, const char* titulo, QWidget* contenido)
{
    auto* marco = ui::groupBox(padre, nombre, text::u8(titulo));
    auto* l = new QVBoxLayout(marco);
    l->addWidget(contenido);
    return marco;
}

} // namespace

TFrmHistorialOrdenesCompra::TFrmHistorialOrdenesCompra(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmHistorialOrdenesCompra"));
    setWindowTitle(text::u8("Historial Órdenes de Compra"));
    resize(980, 620);
    GridOrdenes = ui::listGrid(this, QStringLiteral("GridOrdenes"),
                               {QStringLiteral("Orden"), QStringLiteral("Fecha"), QStringLiteral("Proveedor")});
    GridOrdenes->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridOrdenes->setColumnWidth(0, 80);
    GridOrdenes->setColumnWidth(1, 170);
    GridOrdenes->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    GridDetalle = ui::listGrid(this, QStringLiteral("GridDetalle"),
                               {QStringLiteral("Cantidad"), QStringLiteral("Familia"), QStringLiteral("Nombre"),
                                QStringLiteral("CodigoInterno"), QStringLiteral("CodigoDeProveedor"),
                                QStringLiteral("Costo")});
    GridDetalle->setColumnWidth(1, 130);
    GridDetalle->setColumnWidth(3, 110);
    GridDetalle->setColumnWidth(4, 140);
    GridDetalle->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    BtnReimprimir = ui::pushButton(this, QStringLiteral("BtnReimprimir"), QStringLiteral("Reimprimir"));
    BtnBorrar = ui::pushButton(this, QStringLiteral("BtnBorrar"), QStringLiteral("Borrar"));
    BtnCargar = ui::pushButton(this, QStringLiteral("BtnCargar"), QStringLiteral("Cargar"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a grid could
    // press one of them, Borrar included.
    for (QPushButton* b : {BtnReimprimir, BtnBorrar, BtnCargar})
        b->setAutoDefault(false);

    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(BtnReimprimir);
    barra->addWidget(BtnBorrar);
    barra->addWidget(BtnCargar);
    auto* division = new QSplitter(Qt::Vertical, this);
    division->addWidget(Marco(division, QStringLiteral("GbOrdenes"), "Órdenes de Compra", GridOrdenes));
    division->addWidget(Marco(division, QStringLiteral("GbDetalle"), "Detalle", GridDetalle));
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barra);
    columna->addWidget(division, 1);

    // Follows the keyboard as well as the mouse, since it listens to the current cell and not to
    // clicks.
    connect(GridOrdenes, &QTableWidget::currentCellChanged, this,
            [this] { ui::guard(this, [this] { MostrarDetalle(); }); });
    connect(BtnReimprimir, &QPushButton::clicked, this, ui::guarded(this, &TFrmHistorialOrdenesCompra::Reimprimir));
    connect(BtnBorrar, &QPushButton::clicked, this, ui::guarded(this, &TFrmHistorialOrdenesCompra::Borrar));
    connect(BtnCargar, &QPushButton::clicked, this, ui::guarded(this, &TFrmHistorialOrdenesCompra::Cargar));
}

// Clears the other window's pointer, so that at most one of Padre and Padre2 is set and it agrees
// with ventana_.
void TFrmHistorialOrdenesCompra::AbiertoDesde(TFrmOrdenDeCompra* padre)
{
    ventana_ = DesdeOrden;
    Padre = padre;
    Padre2 = nullptr;
}

void TFrmHistorialOrdenesCompra::AbiertoDesde(TFrmCompras* padre2)
{
    ventana_ = DesdeCompras;
    Padre = nullptr;
    Padre2 = padre2;
}

void TFrmHistorialOrdenesCompra::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // A purchase can just load an order; reprinting and deleting belong to the order screen.
    BtnReimprimir->setVisible(ventana_ == DesdeOrden);
    BtnBorrar->setVisible(ventana_ == DesdeOrden);
    // Listing on each show picks up orders stored or deleted since the last time. It runs guarded
    // because Qt does not support exceptions leaving an event handler.
    ui::guard(this, [this] { Listar(); });
}

void TFrmHistorialOrdenesCompra::Listar()
{
    QSqlQuery ordenes = db::exec(core::Conexion(core::CnnPrincipal),
                                 QStringLiteral("SELECT S.Id, S.Fecha, S.Tipo FROM Tbl_App_Saldos_OrdenesDeCompra AS S "
                                                "LEFT JOIN tbl_app_proveedores AS P ON P.Id = S.Cliente ORDER BY S.Id DESC"));
    ui::fillReadOnlyGrid(GridOrdenes, ordenes, {});
    // Rewrites the date cells after the fill, parsing the text the grid received. In Delphi's
    // format notation nn is the minutes and mm the month.
    for (int f = 0; f < GridOrdenes->rowCount(); ++f)
        if (QTableWidgetItem* fecha = GridOrdenes->item(f, 1))
            fecha->setText(text::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), db::readDateTime(fecha->text())));
    if (GridOrdenes->rowCount() > 0)
        GridOrdenes->setCurrentCell(0, 0);
    // Called outright because setCurrentCell signals just a change of cell: with an empty list, or
    // with the first cell already current, no signal would refresh the detail.
    MostrarDetalle();
}

// Reads the number back from the first column, so Listar must keep S.Id first in its SELECT. 0
// stands for no selection, and the actions test for it.
int TFrmHistorialOrdenesCompra::OrdenElegida() const
{
    const int fila = GridOrdenes->currentRow();
    return fila >= 0 && GridOrdenes->item(fila, 0) ? GridOrdenes->item(fila, 0)->text().toInt() : 0;
}

// With nothing selected it queries order 0 instead of returning early, so that the lines of a
// previous selection don't linger. The family comes from the product as it is now, the rest from
// the stored line.
void TFrmHistorialOrdenesCompra::MostrarDetalle()
{
    QSqlQuery lineas = db::exec(
        core::Conexion(core::CnnPrincipal),
        QStringLiteral("SELECT K.Cantidad, F.Nombre, K.Nombre, K.CodigoInterno, K.CodigoDeProveedor, K.Costo "
                       "FROM Tbl_App_Kardex_OrdenesDeCompra AS K LEFT JOIN tbl_app_productos AS P ON P.Id = K.CodigoInterno "
                       "LEFT JOIN tbl_app_familias AS F ON F.Id = P.Familia WHERE K.Saldo = :orden ORDER BY K.Id"),
        {{QStringLiteral("orden"), OrdenElegida()}});
    ui::fillReadOnlyGrid(GridDetalle, lineas, {5});
}

void TFrmHistorialOrdenesCompra::Reimprimir()
{
    // Tests the window again, so the action depends on more than the button being hidden.
    if (const int orden = OrdenElegida(); orden > 0 && ventana_ == DesdeOrden)
        backoffice::TComprobanteOrdenDeCompra::Mostrar(orden);
}

void TFrmHistorialOrdenesCompra::Borrar()
{
    const int orden = OrdenElegida();
    if (orden <= 0 || ventana_ != DesdeOrden)
        return;
    if (!SiEnHistorial(QStringLiteral("Estas seguro de querer eliminar la orden de compra: ") + QString::number(orden)
                       + u'?'))
        return;
    backoffice::GuardadoOrdenDeCompra::Borrar(orden);
    // Takes the deleted order off the list before the message appears, and selects the newest one
    // left.
    Listar();
    ui::ShowMessage(QStringLiteral("Se ha borrado la orden de compra seleccionada!"));
}

void TFrmHistorialOrdenesCompra::Cargar()
{
    const int orden = OrdenElegida();
    if (orden <= 0)
        return;
    if (ventana_ == DesdeOrden) {
        if (!Padre)
            return;
        // Asks just when there are captured rows to lose; an empty capture is replaced without a
        // question.
        if (!Padre->Captura().Vacia()
            && !SiEnHistorial(QStringLiteral("Estas seguro de querer borrar la captura actual y cargar la seleccionada?")))
            return;
        Padre->CargarOrden(orden);
        return;
    }
    if (!Padre2)
        return;
    // Unlike the order screen's path, this one asks without checking whether the purchase has
    // rows.
    if (!SiEnHistorial(text::u8("Estas seguro de querer cargar la orden de compra seleccionada?, esto reemplazará la "
                                "captura actual.")))
        return;
    // The lines are built for the purchase being captured, using its own choice of prices with or
    // without taxes.
    Padre2->CargarRenglones(backoffice::RenglonesDeCompraDeLaOrden(orden, core::Sesion().ConfIVA,
                                                                   Padre2->Compra().Opciones().PreciosConImpuestos));
    // An exception while building or handing over the rows skips this, so the dialog stays open.
    accept();
}
