/*
 * Lets the user add, rename and delete warehouses straight in a grid over one dataset. The
 * constructor sets the query, its key and the numbering before opening it; Agregar starts a row
 * and Enter posts it. Borrar goes by the state of the dataset: it drops a new row, and for a
 * stored one checks the stock and asks before deleting.
 */
#include "backoffice/inventory/Almacenes.h"

#include "backoffice/inventory/GuardadoAlmacenes.h"
#include "core/Conexiones.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"
#include "products/ConvencionesCatalogo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zant;

TFrmAlmacenes::TFrmAlmacenes(QWidget* parent)
    : QWidget(parent)
    , QAlmacenes(core::Conexion(core::CnnPrincipal))
    , binder_(QAlmacenes)
{
    setObjectName(QStringLiteral("FrmAlmacenes"));
    setWindowTitle(QStringLiteral("Configuración Almacenes"));
    resize(520, 440);

    AcAgregar = ui::action(this, QStringLiteral("AcAgregar"), QStringLiteral("Agregar"));
    AcAgregar->setIcon(ui::themeIcon(QStringLiteral("list-add")));
    AcBorrar = ui::action(this, QStringLiteral("AcBorrar"), QStringLiteral("Borrar"));
    AcBorrar->setIcon(ui::themeIcon(QStringLiteral("list-remove")));
    auto* botones = new QHBoxLayout;
    for (QAction* a : {AcAgregar, AcBorrar}) {
        QToolButton* boton = ui::actionButton(this, a);
        boton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        botones->addWidget(boton);
    }
    botones->addStretch();

    GridAlmacenes = ui::tableView(this, QStringLiteral("GridAlmacenes"));
    GridAlmacenes->verticalHeader()->hide();
    GridAlmacenes->horizontalHeader()->setStretchLastSection(true);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(botones);
    columna->addWidget(GridAlmacenes, 1);

    // Id is selected although the grid shows only the name: it is the key for updates and what
    // Borrar reads.
    QAlmacenes.setSql(QStringLiteral("SELECT Id, Almacen FROM tbl_app_almacenes ORDER BY Id"));
    QAlmacenes.setUpdateTable(QStringLiteral("tbl_app_almacenes"), {QStringLiteral("Id")});
    products::NumerarAlGuardar(QAlmacenes, products::TConsecutivo::ConsecutivoAlmacenes);
    binder_.bindEditableGrid(GridAlmacenes, {QStringLiteral("Almacen")}, {QStringLiteral("Almacén")});
    products::EnterGuardaRenglon(GridAlmacenes, [this] { QAlmacenes.post(); });
    connect(AcAgregar, &QAction::triggered, this, ui::guarded(this, &TFrmAlmacenes::Agregar));
    connect(AcBorrar, &QAction::triggered, this, ui::guarded(this, &TFrmAlmacenes::Borrar));
    ui::guard(this, [this] { QAlmacenes.open(); });
}

// Nothing is stored yet: the row stays in the Insert state until it is posted, which is the case
// Borrar tests first.
void TFrmAlmacenes::Agregar()
{
    QAlmacenes.append();
    GridAlmacenes->setFocus();
}

void TFrmAlmacenes::Borrar()
{
    if (QAlmacenes.state() == db::DatasetState::Insert) {
        // A row never stored: there is nothing to delete, only the typing to drop.
        QAlmacenes.cancel();
        return;
    }
    // A half-typed rename is dropped first, so the question below shows the stored name.
    if (QAlmacenes.isEditing())
        QAlmacenes.cancel();
    if (QAlmacenes.currentRow() < 0)
        return;
    const QString nombre = QAlmacenes.fieldByName(QStringLiteral("Almacen")).asString();
    if (nombre.isEmpty())
        return;
    const int almacen = static_cast<int>(QAlmacenes.fieldByName(QStringLiteral("Id")).asInteger());
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // The stock is checked before asking: with 3 pieces left the user gets the message and no
    // question, while 0 or less goes on to the confirmation.
    if (backoffice::ExistenciaPositivaDelAlmacen(cnn, almacen) > 0) {
        ui::ShowMessage(QString::fromUtf8(backoffice::MensajeAlmacenConProductos));
        return;
    }
    if (ui::MessageDlg(backoffice::PreguntaBorrarAlmacen(nombre), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    backoffice::BorrarAlmacen(cnn, almacen);
    // The delete did not go through QAlmacenes, so its rows are read again to make the warehouse
    // leave the grid.
    QAlmacenes.refresh();
}
