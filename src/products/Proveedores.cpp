/*
 * Builds the supplier screen: a bar with a name box and buttons above an editable grid whose
 * dataset, popup menu and add and delete steps come from the base class. One SQL statement serves
 * both the full list and the search, and its two parameters decide which rows come back. The
 * constructor opens that statement before it binds the grid, and AcBuscarExecute later reopens it
 * with new values. Buttons and menu entries end in the same guarded methods.
 */
#include "products/Proveedores.h"

#include "core/Escritorio.h"
#include "core/Sesion.h"
#include "platform/db/DbValues.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

namespace {

// Left without a WHERE because the constructor appends it. The columns stand in the same order as
// the fields given to Enlazar.
const QString Seleccion = QStringLiteral(
    "SELECT Id, Nombre, Dias_Credito, Telefono, Correo, Direccion, Estado, Ciudad, Contacto_Nombre, "
    "Contacto_Telefono, Contacto_Celular FROM tbl_app_proveedores");

} // namespace

TFrmProveedores::TFrmProveedores(QWidget* parent)
    : TCatalogoEnRejilla({TCatalogoDeProductos::Proveedores, TConsecutivo::ConsecutivoProveedores,
                          QStringLiteral("Quieres borrar el proveedor?"), &MarcarProveedorCambiado},
                         parent)
{
    setObjectName(QStringLiteral("FrmProveedores"));
    setWindowTitle(QStringLiteral("Catálogo de Proveedores"));
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    TxtNombre = new QLineEdit(this);
    TxtNombre->setObjectName(QStringLiteral("TxtNombre"));
    BtnBuscar = new QPushButton(QStringLiteral("Buscar"), this);
    BtnBuscar->setObjectName(QStringLiteral("BtnBuscar"));
    BtnAgregar = new QPushButton(QStringLiteral("Agregar"), this);
    BtnAgregar->setObjectName(QStringLiteral("BtnAgregar"));
    BtnBorrar = new QPushButton(QStringLiteral("Borrar"), this);
    BtnBorrar->setObjectName(QStringLiteral("BtnBorrar"));
    barra->addWidget(new QLabel(QStringLiteral("Nombre"), this));
    barra->addWidget(TxtNombre);
    barra->addWidget(BtnBuscar);
    barra->addSpacing(20);
    barra->addWidget(BtnAgregar);
    barra->addWidget(BtnBorrar);
    barra->addStretch(1);
    raiz->addLayout(barra);
    raiz->addWidget(DBGrid1, 1);

    Datos.setSql(Seleccion + QStringLiteral(" WHERE (:todos = 1 OR UPPER(Nombre) LIKE UPPER(:nombre)")
                 + QLatin1String(db::likeEscape) + QStringLiteral(")"));
    Datos.setParam(QStringLiteral("todos"), 1);
    Datos.setParam(QStringLiteral("nombre"), QString());
    Datos.setUpdateTable(QStringLiteral("tbl_app_proveedores"), {QStringLiteral("Id")});
    Datos.open();
    Enlazar({QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Dias_Credito"), QStringLiteral("Telefono"),
             QStringLiteral("Correo"), QStringLiteral("Direccion"), QStringLiteral("Estado"), QStringLiteral("Ciudad"),
             QStringLiteral("Contacto_Nombre"), QStringLiteral("Contacto_Telefono"), QStringLiteral("Contacto_Celular")},
            {QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Dias De Crédito")}, {QStringLiteral("Id")});
    // Widths go by column position: column 1, Nombre, gets 200 and column 2, Dias_Credito, gets
    // 100. A field added to Enlazar needs a width here and a higher loop bound, and a bound above
    // the array's length would read past its end.
    const int anchos[] = {50, 200, 100, 70, 150, 200, 100, 100, 200, 100, 100};
    QMap<int, int> porColumna;
    for (int i = 0; i < 11; ++i)
        porColumna.insert(i, anchos[i]);
    ui::keepColumnWidths(DBGrid1, porColumna);

    connect(BtnBuscar, &QPushButton::clicked, this, ui::guarded(this, &TFrmProveedores::AcBuscarExecute));
    connect(TxtNombre, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmProveedores::AcBuscarExecute));
    QAction* agregar = PopupMenu1->addAction(QStringLiteral("Agregar Proveedor"));
    QAction* borrar = PopupMenu1->addAction(QStringLiteral("Borrar Proveedor"));
    connect(agregar, &QAction::triggered, this, ui::guarded(this, &TFrmProveedores::Agregar));
    connect(borrar, &QAction::triggered, this, ui::guarded(this, &TFrmProveedores::Borrar));
    // The buttons trigger the menu actions instead of calling the methods, so disabling an action
    // also stops its button from working.
    connect(BtnAgregar, &QPushButton::clicked, agregar, &QAction::trigger);
    connect(BtnBorrar, &QPushButton::clicked, borrar, &QAction::trigger);

    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmProveedores::~TFrmProveedores()
{
    core::PantallaUnicaCerrada(QString::fromLatin1(BanderaProveedoresOpen));
    core::MdiChildDestruido(this);
}

void TFrmProveedores::AcBuscarExecute()
{
    Datos.close();
    Datos.setParam(QStringLiteral("todos"), TxtNombre->text().isEmpty() ? 1 : 0);
    Datos.setParam(QStringLiteral("nombre"), db::likeContains(TxtNombre->text()));
    Datos.open();
}
