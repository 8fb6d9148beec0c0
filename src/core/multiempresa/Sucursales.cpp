/*
 * Edits the branch names of tbl_App_Sucursales in a grid over one dataset on the main connection.
 * Adding starts a row in the dataset, and the post that saves it is the callback handed to
 * EnterGuardaRenglon. Deleting asks first and then runs inside a transaction. The constructor and
 * destructor report the window to the desktop code as a pair.
 */
#include "core/multiempresa/Sucursales.h"

#include "core/Conexiones.h"
#include "core/EnterEnRejilla.h"
#include "core/Escritorio.h"
#include "core/GuardadoDeDocumento.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;

namespace {

constexpr int AnchoDeSucursal = 930;

} // namespace

// The binder is built on QSucursales, so the dataset must stay declared before it in the class.
TFrmSucursales::TFrmSucursales(QWidget* parent)
    : QWidget(parent)
    , QSucursales(core::Conexion(core::CnnPrincipal))
    , binder_(QSucursales)
{
    setObjectName(QStringLiteral("FrmSucursales"));
    setWindowTitle(QStringLiteral("Configuración Sucursales"));
    // Closing the window destroys it, which is what runs the destructor and its MdiChildDestruido
    // call.
    setAttribute(Qt::WA_DeleteOnClose);

    QAction* agregar = ui::action(this, QStringLiteral("AcAgregar"), QStringLiteral("Agregar"));
    agregar->setIcon(ui::themeIcon(QStringLiteral("list-add")));
    QAction* borrar = ui::action(this, QStringLiteral("AcBorrar"), QStringLiteral("Borrar"));
    borrar->setIcon(ui::themeIcon(QStringLiteral("list-remove")));
    QPushButton* botonAgregar = ui::pushButton(this, QStringLiteral("BtnAgregar"), agregar);
    QPushButton* botonBorrar = ui::pushButton(this, QStringLiteral("BtnBorrar"), borrar);
    grid = ui::tableView(this, QStringLiteral("grid"));
    grid->verticalHeader()->hide();

    auto* botones = new QHBoxLayout;
    botones->addWidget(botonAgregar);
    botones->addWidget(botonBorrar);
    botones->addStretch();
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(botones);
    columna->addWidget(grid, 1);

    // NomCarpeta is read but not given to the grid below, so the user cannot change it here. Id is
    // the key by which a row is updated or deleted.
    QSucursales.setSql(QStringLiteral("SELECT Id, Sucursal, NomCarpeta FROM tbl_App_Sucursales ORDER BY Id"));
    QSucursales.setUpdateTable(QStringLiteral("tbl_App_Sucursales"), {QStringLiteral("Id")});
    binder_.bindEditableGrid(grid, {QStringLiteral("Sucursal")}, {QStringLiteral("Sucursal")});
    // A row that cannot be saved stays in the grid as edited, without a message.
    core::EnterGuardaRenglon(grid, [this] { QSucursales.post(); });
    connect(agregar, &QAction::triggered, this, ui::guarded(this, &TFrmSucursales::AcAgregarExecute));
    connect(borrar, &QAction::triggered, this, ui::guarded(this, &TFrmSucursales::AcBorrarExecute));

    ui::guard(this, [this] { QSucursales.open(); });
    grid->setColumnWidth(0, AnchoDeSucursal);
    core::PantallaMaximizada(this);
    core::MdiChildCreado(this);
}

TFrmSucursales::~TFrmSucursales()
{
    core::MdiChildDestruido(this);
}

// Nothing is posted here. The focus moves to the grid so that the name can be typed at once.
void TFrmSucursales::AcAgregarExecute()
{
    QSucursales.append();
    grid->setFocus();
}

void TFrmSucursales::AcBorrarExecute()
{
    // A row being added may not have a position yet, so a negative current row stops the delete
    // only when no edit is in progress.
    if (!QSucursales.isActive() || (QSucursales.currentRow() < 0 && !QSucursales.isEditing()))
        return;
    if (ui::MessageDlg(QStringLiteral("Estas seguro de querer eliminar la sucursal?"), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo) != ui::DialogResult::Yes)
        return;
    // The delete is given the transaction that GuardarRegistro opened, so it must be committed
    // through that one and not through a post of its own.
    core::GuardarRegistro(QSucursales.database(), [&](core::TDocumentoAbierto& documento) {
        QSucursales.deleteAndCommit(documento.Transaccion());
    });
}
