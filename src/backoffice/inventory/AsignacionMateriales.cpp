/*
 * Shows one product with the materials it takes and writes each change to the list as it is made.
 * CargarProducto fills the header, reopens QMateriales for that product and locks the tools if it
 * is sealed. New rows come from the material picker, which calls AgregarMaterial, while quantities
 * are typed in the grid and stored by GuardarRenglon. producto_ ties these together: while it is
 * 0, adding and sealing do nothing. The writes run inside core::GuardarRegistro.
 */
#include "backoffice/inventory/AsignacionMateriales.h"

#include "backoffice/inventory/BuscaMateriales.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"
#include "products/BuscaProductos.h"
#include "products/ConvencionesCatalogo.h"
#include "products/LlamadoresDelBuscador.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;

TFrmAsignacionMateriales::TFrmAsignacionMateriales(QWidget* parent)
    : QWidget(parent)
    , QMateriales(core::Conexion(core::CnnPrincipal))
    , binder_(QMateriales)
{
    setObjectName(QStringLiteral("FrmAsignacionMateriales"));
    setWindowTitle(QStringLiteral("Asignación de Materiales"));
    setMinimumSize(900, 560);

    AcSeleccionarProd = ui::action(this, QStringLiteral("AcSeleccionarProd"), QStringLiteral("Seleccionar Producto"));
    AcSeleccionarProd->setShortcut(QKeySequence(Qt::Key_F4));
    // With this context F4 works only while the focus is in this widget or one of its children,
    // and for that the action must belong to the widget itself, hence the addAction below.
    AcSeleccionarProd->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(AcSeleccionarProd);
    AcSellarProducto = ui::action(this, QStringLiteral("AcSellarProducto"), QStringLiteral("Sellar Producto"));
    AcAgregar = ui::action(this, QStringLiteral("AcAgregar"), QStringLiteral("Agregar"));
    AcBorrar = ui::action(this, QStringLiteral("AcBorrar"), QStringLiteral("Borrar"));
    AcSeleccionarProd->setIcon(ui::themeIcon(QStringLiteral("edit-find")));
    AcSellarProducto->setIcon(ui::themeIcon(QStringLiteral("changes-prevent")));
    AcAgregar->setIcon(ui::themeIcon(QStringLiteral("list-add")));
    AcBorrar->setIcon(ui::themeIcon(QStringLiteral("list-remove")));

    auto* barra = new QHBoxLayout;
    for (QAction* a : {AcSeleccionarProd, AcSellarProducto}) {
        // Dropping the two letters of the prefix gives the button its name: AcSellarProducto
        // becomes BtnSellarProducto.
        QPushButton* b = ui::pushButton(this, QStringLiteral("Btn") + a->objectName().mid(2), a);
        b->setMinimumWidth(150);
        barra->addWidget(b);
    }
    barra->addStretch();

    auto* producto = ui::groupBox(this, QStringLiteral("GrpProducto"), QStringLiteral("Producto"));
    auto* forma = new QGridLayout(producto);
    // Creates a read-only box, stores it in the member passed by reference and puts its label in
    // the cell to the left. A call with column 2 therefore places the label in 2 and the box in 3,
    // which is why the stretches below go to columns 1 and 3.
    const auto caja = [&](QLineEdit*& destino, const char* nombre, const char* titulo, int fila, int col) {
        destino = ui::lineEdit(producto, QLatin1String(nombre));
        destino->setReadOnly(true);
        forma->addWidget(ui::label(producto, QString::fromUtf8(titulo)), fila, col);
        forma->addWidget(destino, fila, col + 1);
    };
    caja(TxtId, "TxtId", "Id:", 0, 0);
    caja(TxtNombre, "TxtNombre", "Nombre:", 0, 2);
    caja(TxtFamilia, "TxtFamilia", "Familia:", 1, 0);
    caja(TxtCodigoDeBarras, "TxtCodigoDeBarras", "Código de Barras:", 1, 2);
    caja(TxtCodigoProveedor, "TxtCodigoProveedor", "Código de Proveedor:", 2, 0);
    forma->setColumnStretch(1, 1);
    forma->setColumnStretch(3, 2);

    auto* materiales = ui::groupBox(this, QStringLiteral("GrpMateriales"), QStringLiteral("Materiales por unidad"));
    auto* columnaMateriales = new QVBoxLayout(materiales);
    auto* herramientas = new QHBoxLayout;
    for (QAction* a : {AcAgregar, AcBorrar})
        herramientas->addWidget(ui::pushButton(materiales, QStringLiteral("Btn") + a->objectName().mid(2), a));
    herramientas->addStretch();
    GridMateriales = ui::tableView(materiales, QStringLiteral("GridMateriales"));
    GridMateriales->horizontalHeader()->setStretchLastSection(true);
    columnaMateriales->addLayout(herramientas);
    columnaMateriales->addWidget(GridMateriales, 1);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barra);
    columna->addWidget(producto);
    columna->addWidget(materiales, 1);

    QMateriales.setSql(QStringLiteral("SELECT * FROM Tbl_App_MaterialesProductos WHERE Producto = :producto ORDER BY Id"));
    QMateriales.setUpdateTable(QStringLiteral("Tbl_App_MaterialesProductos"), {QStringLiteral("Id")});
    // Product 0 means none chosen, the same as the starting value of producto_, so the dataset can
    // be open before a product is picked.
    QMateriales.setParam(QStringLiteral("producto"), 0);
    QMateriales.open();
    binder_.bindEditableGrid(GridMateriales, {QStringLiteral("NomMaterial"), QStringLiteral("Cantidad")},
                             {QStringLiteral("Material"), QStringLiteral("Cantidad")}, {QStringLiteral("NomMaterial")});
    GridMateriales->setColumnWidth(0, 420);
    products::EnterGuardaRenglon(GridMateriales, [this] { GuardarRenglon(); });
    // The line tools only while a stored row is selected.
    const auto herramientasDeLinea = [this] {
        AcBorrar->setVisible(QMateriales.currentRow() >= 0 && QMateriales.recordCount() > 0);
    };
    connect(&QMateriales, &db::Dataset::scrolled, this, herramientasDeLinea);
    connect(&QMateriales, &db::Dataset::rowsReset, this, herramientasDeLinea);
    // The open above ran before these connections were made, so the first state of the button has
    // to be set by hand.
    herramientasDeLinea();

    connect(AcSeleccionarProd, &QAction::triggered, this,
            ui::guarded(this, &TFrmAsignacionMateriales::AcSeleccionarProdExecute));
    connect(AcSellarProducto, &QAction::triggered, this,
            ui::guarded(this, &TFrmAsignacionMateriales::AcSellarProductoExecute));
    connect(AcAgregar, &QAction::triggered, this, ui::guarded(this, &TFrmAsignacionMateriales::AcAgregarExecute));
    connect(AcBorrar, &QAction::triggered, this, ui::guarded(this, &TFrmAsignacionMateriales::AcBorrarExecute));
    core::MdiChildCreado(this);
}

// Pairs with the MdiChildCreado call that ends the constructor.
TFrmAsignacionMateriales::~TFrmAsignacionMateriales()
{
    core::MdiChildDestruido(this);
}

// Passes this screen along as the one asking; if the finder has not been created, the action does
// nothing.
void TFrmAsignacionMateriales::AcSeleccionarProdExecute()
{
    if (FrmBuscaProductos)
        FrmBuscaProductos->Buscar(products::LlamadorMateriales, this);
}

// The LEFT JOIN keeps a product without a family, whose box is then blank. If the Id is not found,
// the method returns before touching anything, so the former product, its rows and its lock stay
// as they were.
void TFrmAsignacionMateriales::CargarProducto(int producto)
{
    QSqlQuery q = db::exec(QMateriales.database(),
                           QStringLiteral("SELECT P.Id, P.Nombre, F.Nombre AS Familia, P.CodigoDeBarras, P.CodigoProveedor, "
                                          "P.Sellado FROM tbl_app_productos AS P LEFT JOIN tbl_app_Familias AS F "
                                          "ON F.Id = P.Familia WHERE P.Id = :producto"),
                           {{QStringLiteral("producto"), producto}});
    if (!q.next())
        return;
    producto_ = q.value(0).toInt();
    TxtId->setText(q.value(0).toString());
    TxtNombre->setText(q.value(1).toString());
    TxtFamilia->setText(q.value(2).toString());
    TxtCodigoDeBarras->setText(q.value(3).toString());
    TxtCodigoProveedor->setText(q.value(4).toString());
    const bool sellado = db::readBool(q.value(5));
    // The new parameter takes effect when the query is opened again, so the order is close, set,
    // open.
    QMateriales.close();
    QMateriales.setParam(QStringLiteral("producto"), producto_);
    QMateriales.open();
    GridMateriales->setColumnWidth(0, 420);
    MostrarSellado(sellado);
}

// Works both ways, because the screen is reused: loading an unsealed product after a sealed one
// enables everything again. AcSeleccionarProd is left out on purpose of the list, since it is the
// way to move on from a sealed product.
void TFrmAsignacionMateriales::MostrarSellado(bool sellado)
{
    for (QAction* a : {AcSellarProducto, AcAgregar, AcBorrar})
        a->setEnabled(!sellado);
    GridMateriales->setEnabled(!sellado);
}

// Enter on a row that is not being edited ends here without opening a transaction. Otherwise the
// post is made with the transaction of the document that GuardarRegistro supplies.
void TFrmAsignacionMateriales::GuardarRenglon()
{
    if (!QMateriales.isEditing())
        return;
    core::GuardarRegistro(QMateriales.database(), [this](core::TDocumentoAbierto& documento) {
        QMateriales.postAndCommit(documento.Transaccion());
    });
}

void TFrmAsignacionMateriales::AcAgregarExecute()
{
    // Nothing to add to until a product is shown.
    if (producto_ <= 0)
        return;
    // The picker is modeless, so this returns at once; the chosen material arrives later through
    // AgregarMaterial.
    AbrirBuscaMateriales(VentanaAsignacionMateriales, nullptr, this);
}

// The row goes to the product shown when the material is chosen, which need not be the one shown
// when the picker was opened.
void TFrmAsignacionMateriales::AgregarMaterial(int material, const QString& nombre)
{
    if (producto_ <= 0)
        return;
    // An edit in progress is stored first, so that the refresh below does not meet a row with
    // unsaved typing.
    if (QMateriales.isEditing())
        GuardarRenglon();
    core::GuardarRegistro(QMateriales.database(), [&](core::TDocumentoAbierto&) {
        // The name is copied into the row because the grid reads NomMaterial from this table, with
        // no join to the materials. The quantity starts at 0 for the user to type over.
        db::InsertRow(QMateriales.database(), QStringLiteral("Tbl_App_MaterialesProductos"),
                      {{QStringLiteral("Producto"), producto_},
                       {QStringLiteral("Material"), material},
                       {QStringLiteral("Cantidad"), 0.0},
                       {QStringLiteral("NomMaterial"), nombre}});
    });
    // The insert went around QMateriales, so the rows are read again. They are ordered by Id,
    // which puts the newest at the end, where last() selects it.
    QMateriales.refresh();
    QMateriales.last();
}

void TFrmAsignacionMateriales::AcBorrarExecute()
{
    if (!QMateriales.isActive() || QMateriales.currentRow() < 0 || QMateriales.recordCount() == 0)
        return;
    if (ui::MessageDlg(QString::fromUtf8(PreguntaBorrarMaterialDelProducto), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // The edit is cancelled only after a Yes; answering No leaves the typing in place.
    if (QMateriales.isEditing())
        QMateriales.cancel();
    core::GuardarRegistro(QMateriales.database(), [this](core::TDocumentoAbierto& documento) {
        QMateriales.deleteAndCommit(documento.Transaccion());
    });
}

void TFrmAsignacionMateriales::AcSellarProductoExecute()
{
    if (producto_ <= 0)
        return;
    // Any pending quantity has to be stored now, because the grid is disabled once the product is
    // sealed.
    if (QMateriales.isEditing())
        GuardarRenglon();
    core::GuardarRegistro(QMateriales.database(), [this](core::TDocumentoAbierto&) {
        db::UpdateRow(QMateriales.database(), QStringLiteral("tbl_app_productos"), {{QStringLiteral("Sellado"), 1}},
                      QStringLiteral("Id = :producto"), {{QStringLiteral("producto"), producto_}});
    });
    // Reached only if the update did not throw, so the screen is not locked for a product whose
    // sealing failed.
    MostrarSellado(true);
}
