/*
 * Shows the recorded costs of one product in a modal dialog. The constructor opens the query for
 * product 0 just to lay out the grid; Mostrar then stores the opener, and each showing runs the
 * query again for the opener's current product.
 */
#include "products/HistCostos.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListControls.h"
#include "products/EntornoProductos.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

TFrmHistCostos* FrmHistCostos = nullptr;

TFrmHistCostos::TFrmHistCostos(QWidget* parent)
    : QDialog(parent)
    , QHistorial(ConexionPrincipal())
    , enlace_(QHistorial)
{
    setObjectName(QStringLiteral("FrmHistCostos"));
    setWindowTitle(QStringLiteral("Historial de Costos"));
    resize(600, 400);
    auto* raiz = new QVBoxLayout(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    raiz->addWidget(DBGrid1);
    QHistorial.setSql(QStringLiteral(
        "SELECT H.Compra, H.Costo, H.Fecha, P.Nombre AS NomProveedor FROM Tbl_App_HistorialCostos AS H "
        "LEFT JOIN tbl_app_proveedores AS P ON P.Id = H.Proveedor WHERE H.Producto = :prod ORDER BY H.Fecha DESC"));
    // The grid is bound and sized by column below, so the query is opened first; 0 is also the
    // value used when there is no opener.
    QHistorial.setParam(QStringLiteral("prod"), 0);
    QHistorial.open();
    enlace_.bindGrid(DBGrid1);
    ui::DataBinder::setMoneyFields(DBGrid1, {QStringLiteral("Costo")});
    // Columns count from 0 in the order of the SELECT: 2 is Fecha and 3 is NomProveedor.
    ui::keepColumnWidths(DBGrid1, {{2, 135}, {3, 230}});
}

int TFrmHistCostos::Mostrar(TProductoEnEdicion* padre)
{
    Padre = padre;
    return ui::showModal(this);
}

void TFrmHistCostos::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] {
        // Reopening is what applies the new product, so the previous result is closed first.
        QHistorial.close();
        QHistorial.setParam(QStringLiteral("prod"), Padre ? Padre->ProductoActual() : 0);
        QHistorial.open();
    });
}
