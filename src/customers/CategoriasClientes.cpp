#include "customers/CategoriasClientes.h"

#include "core/Conexiones.h"
#include "products/ConvencionesCatalogo.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::customers;

TFrmCategoriasClientes* FrmCategoriasClientes = nullptr;

TFrmCategoriasClientes* frmCategoriasClientes()
{
    if (!FrmCategoriasClientes)
        FrmCategoriasClientes = new TFrmCategoriasClientes;
    return FrmCategoriasClientes;
}

void zant::customers::BorrarCategoriaDeClientes(const QSqlDatabase& cnn, db::Dataset& categorias)
{
    db::TransactionGuard transaccion(cnn);
    categorias.deleteAndCommit(transaccion);
}

TFrmCategoriasClientes::TFrmCategoriasClientes(QWidget* parent)
    : QDialog(parent)
    , QCategorias(core::Conexion(core::CnnPrincipal))
    , binder_(QCategorias)
{
    setObjectName(QStringLiteral("FrmCategoriasClientes"));
    setWindowTitle(QStringLiteral("Categorías Clientes"));
    resize(480, 420);
    GridCategorias = new QTableView(this);
    GridCategorias->setObjectName(QStringLiteral("GridCategorias"));
    GridCategorias->verticalHeader()->hide();
    GridCategorias->horizontalHeader()->setStretchLastSection(true);
    BtnAgregar = new QPushButton(ui::themeIcon(QStringLiteral("list-add")), QStringLiteral("Agregar"), this);
    BtnAgregar->setObjectName(QStringLiteral("BtnAgregar"));
    BtnBorrar = new QPushButton(ui::themeIcon(QStringLiteral("list-remove")), QStringLiteral("Borrar"), this);
    BtnBorrar->setObjectName(QStringLiteral("BtnBorrar"));
    for (QPushButton* boton : {BtnAgregar, BtnBorrar})
        boton->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnAgregar);
    botones->addWidget(BtnBorrar);
    botones->addStretch();
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(botones);
    columna->addWidget(GridCategorias, 1);

    QCategorias.setSql(QStringLiteral("SELECT Id, Nombre FROM Tbl_App_CategoriasClientes ORDER BY Id"));
    QCategorias.setUpdateTable(QStringLiteral("Tbl_App_CategoriasClientes"), {QStringLiteral("Id")});
    products::NumerarAlGuardar(QCategorias, products::TConsecutivo::ConsecutivoCategoriasClientes);
    binder_.bindEditableGrid(GridCategorias, {QStringLiteral("Nombre")}, {QStringLiteral("Nombre")});
    products::EnterGuardaRenglon(GridCategorias, [this] { GuardarRenglon(); });
    connect(BtnAgregar, &QPushButton::clicked, this, ui::guarded(this, [this] {
                QCategorias.append();
                GridCategorias->setFocus();
            }));
    connect(BtnBorrar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCategoriasClientes::BorrarCategoria));
}

void TFrmCategoriasClientes::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (QCategorias.isActive())
        return;
    ui::guard(this, [this] { QCategorias.open(); });
}

void TFrmCategoriasClientes::GuardarRenglon()
{
    QCategorias.post();
}

void TFrmCategoriasClientes::BorrarCategoria()
{
    if (!QCategorias.isActive() || (QCategorias.currentRow() < 0 && !QCategorias.isEditing()))
        return;
    if (ui::MessageDlg(QString::fromUtf8(PreguntaBorrarCategoria), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    BorrarCategoriaDeClientes(core::Conexion(core::CnnPrincipal), QCategorias);
}

