/*
 * Builds the family grid window on top of TCatalogoEnRejilla, which supplies the dataset, the
 * grid, the pop-up menu and the add and delete actions. The constructor hands the base its table,
 * counter, question and change marker, then sets the query, opens it and binds the columns.
 * Buttons and menu run the same two slots, and the destructor undoes the registration with the
 * desktop.
 */
#include "products/Familias.h"

#include "core/Escritorio.h"
#include "core/Sesion.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Guard.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::products;

TFrmFamilias::TFrmFamilias(QWidget* parent)
    : TCatalogoEnRejilla({TCatalogoDeProductos::Familias, TConsecutivo::ConsecutivoFamilias,
                          QStringLiteral("En verdad quieres borrar la familia??"), &MarcarFamiliaCambiada},
                         parent)
{
    setObjectName(QStringLiteral("FrmFamilias"));
    setWindowTitle(QStringLiteral("Catálogo de Familias"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(ui::addDeleteBar(this, BtnAgregar, BtnBorrar));
    raiz->addWidget(DBGrid1, 1);

    Datos.setSql(QStringLiteral("SELECT Id, Nombre, Porcentaje FROM tbl_app_familias ORDER BY Nombre"));
    // Id is selected though no column shows it, because it is the key that finds the row to write.
    Datos.setUpdateTable(QStringLiteral("tbl_app_familias"), {QStringLiteral("Id")});
    Datos.open();
    Enlazar({QStringLiteral("Nombre"), QStringLiteral("Porcentaje")},
            {QStringLiteral("Nombre"), QStringLiteral("Porcentaje Ganancia Precio 1")});
    // Widths go by position, so 0 and 1 follow the order of the fields given to Enlazar: Nombre,
    // then Porcentaje.
    ui::keepColumnWidths(DBGrid1, {{0, 300}, {1, 180}});

    connect(BtnAgregar, &QPushButton::clicked, this, ui::guarded(this, &TFrmFamilias::Agregar));
    connect(BtnBorrar, &QPushButton::clicked, this, ui::guarded(this, &TFrmFamilias::Borrar));
    // The pop-up's deletion is the guarded one too: a family still named by products would
    // leave them pointing nowhere, and every deletion is queued for the cloud.
    connect(PopupMenu1->addAction(QStringLiteral("Agregar Familia")), &QAction::triggered, this,
            ui::guarded(this, &TFrmFamilias::Agregar));
    connect(PopupMenu1->addAction(QStringLiteral("Borrar Familia")), &QAction::triggered, this,
            ui::guarded(this, &TFrmFamilias::Borrar));

    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmFamilias::~TFrmFamilias()
{
    // Done in the destructor so that the single-copy flag lasts as long as the window object,
    // however it comes to be closed.
    core::PantallaUnicaCerrada(QString::fromLatin1(BanderaFamiliasOpen));
    core::MdiChildDestruido(this);
}
