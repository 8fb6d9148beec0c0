/*
 * Lists the stock rows of one product in a modal grid and writes back the quantity typed in them.
 * The constructor builds the window and runs the query once; Abrir points the query at a product
 * and decides whether the grid accepts typing. Enter and the save button both end in
 * GuardarExistenciaAlmacen, and posteo_ hooks into the dataset's post to log the change. Closing
 * drops a pending edit.
 */
#include "products/ExistenciasAlmacenes.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/ConvencionesCatalogo.h"
#include "products/EntornoProductos.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

TFrmExistenciasAlmacenes* FrmExistenciasAlmacenes = nullptr;

// enlace_ and posteo_ are built on QExistencias, so the class must keep declaring the dataset
// before them: members are initialised in declaration order and destroyed in reverse.
TFrmExistenciasAlmacenes::TFrmExistenciasAlmacenes(QWidget* parent)
    : QDialog(parent)
    , QExistencias(ConexionPrincipal())
    , enlace_(QExistencias)
    , posteo_(QExistencias)
{
    setObjectName(QStringLiteral("FrmExistenciasAlmacenes"));
    setWindowTitle(QStringLiteral("Existencia en Almacenes"));
    resize(360, 320);

    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    BtnGuardar = ui::pushButton(this, QStringLiteral("BtnGuardar"), QString());
    BtnGuardar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    BtnGuardar->setToolTip(QStringLiteral("Guardar"));
    arriba->addWidget(BtnGuardar);
    arriba->addStretch(1);
    raiz->addLayout(arriba);
    grid = ui::tableView(this, QStringLiteral("grid"), 20);
    raiz->addWidget(grid, 1);

    // The name comes from a subquery, not an inner join, so a stock row whose warehouse has no
    // entry in tbl_app_almacenes is still listed, with a null name.
    QExistencias.setSql(QStringLiteral(
        "SELECT A.*,\n"
        "(SELECT Z.Almacen FROM tbl_app_almacenes AS Z WHERE Z.Id = A.Almacen) AS NomAlmacen\n"
        "FROM tbl_app_existencias AS A\n"
        "WHERE Producto = :Producto\n"
        "ORDER BY A.Almacen"));
    QExistencias.setUpdateTable(QStringLiteral("tbl_app_existencias"), {QStringLiteral("Id")});
    // Product 0 is a placeholder that lets the grid be bound now; Abrir sets the real one before
    // showing the window.
    QExistencias.setParam(QStringLiteral("Producto"), 0);
    QExistencias.open();
    enlace_.bindEditableGrid(grid, {QStringLiteral("NomAlmacen"), QStringLiteral("Existencia")},
                             {QStringLiteral("Almacén"), QStringLiteral("Existencia")}, {QStringLiteral("NomAlmacen")});
    grid->setColumnWidth(0, 190);
    grid->setItemDelegateForColumn(1, new TDelegadoNumerico(false, grid));
    EnterGuardaRenglon(grid, [this] { ui::guard(this, [this] { GuardarExistenciaAlmacen(QExistencias); }); });
    connect(BtnGuardar, &QPushButton::clicked, this, ui::guarded(this, &TFrmExistenciasAlmacenes::BtnGuardarClick));
}

int TFrmExistenciasAlmacenes::Abrir(int producto, bool editable)
{
    // The dataset is reopened on each call, so the rows shown are read afresh even for the same
    // product.
    QExistencias.close();
    QExistencias.setParam(QStringLiteral("Producto"), producto);
    QExistencias.open();
    // Both ways in are closed together: without edit triggers no row enters edit from the grid,
    // and the button is disabled as well.
    grid->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                         | QAbstractItemView::AnyKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
    BtnGuardar->setEnabled(editable);
    return ui::showModal(this);
}

void TFrmExistenciasAlmacenes::BtnGuardarClick()
{
    GuardarExistenciaAlmacen(QExistencias);
}

void TFrmExistenciasAlmacenes::keyPressEvent(QKeyEvent* evento)
{
    // Enter belongs to the grid; Escape closes.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(evento);
}

// QDialog brings both Escape and the window's close button here, so one cancel covers the two.
void TFrmExistenciasAlmacenes::reject()
{
    // A row left half typed is not saved by closing.
    QExistencias.cancel();
    QDialog::reject();
}
