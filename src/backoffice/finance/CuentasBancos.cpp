/*
 * Shows the bank accounts from one dataset in an editable grid, with a sliding panel for the
 * delete action and a label for the sum of the balances. Edits stay in QCuentas until the row is
 * posted, and the label comes from a separate sum query, so it reflects what the table holds and
 * not a row still being typed. Releer closes and reopens the dataset at construction, when the
 * screen is activated, on the update button and after a delete. A delete goes through
 * BorrarCuentaBancaria and not through the dataset, so the reload has to follow it.
 */
#include "backoffice/finance/CuentasBancos.h"

#include "backoffice/finance/GuardadoFinanzas.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SlidingPanel.h"
#include "products/ConvencionesCatalogo.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;

TFrmCuentasBancos::TFrmCuentasBancos(QWidget* parent)
    : QWidget(parent)
    , QCuentas(core::Conexion(QString::fromLatin1(core::CnnPrincipal)))
    , binder_(QCuentas)
{
    setObjectName(QStringLiteral("FrmCuentasBancos"));
    setWindowTitle(text::u8("Catálogo de Cuentas"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(680, 420);
    BtnAgregar = ui::pushButton(this, QStringLiteral("BtnAgregar"), QStringLiteral("Agregar"));
    BtnActualizar = ui::pushButton(this, QStringLiteral("BtnActualizar"), QStringLiteral("Actualizar"));
    Grid = ui::tableView(this, QStringLiteral("Grid"));
    Grid->horizontalHeader()->setStretchLastSection(true);
    Panel = new ui::SlidingPanel(QStringLiteral("PanelEdicion"), ui::SlidingPanel::Handle::Right, this);
    AcBorrar = ui::action(this, QStringLiteral("AcBorrar"), QStringLiteral("Borrar"));
    Panel->addActionButton(AcBorrar);
    Panel->collapse();
    LblTotal = ui::label(this, QString(), QStringLiteral("LblTotal"));
    QFont negritas = LblTotal->font();
    negritas.setBold(true);
    LblTotal->setFont(negritas);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(BtnAgregar);
    arriba->addWidget(BtnActualizar);
    arriba->addStretch();
    auto* centro = new QHBoxLayout;
    centro->addWidget(Panel);
    centro->addWidget(Grid, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(ui::label(this, QStringLiteral("Total:")));
    abajo->addWidget(LblTotal);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(arriba);
    columna->addLayout(centro, 1);
    columna->addLayout(abajo);

    QCuentas.setSql(text::u8("select * from tbl_app_cuentasbancos"));
    // Id is the key that ties a grid row to its table row when an edit is written.
    QCuentas.setUpdateTable(text::u8("tbl_app_cuentasbancos"), {QStringLiteral("Id")});
    // A new row has no balance, since the grid does not let the user enter one. The null is turned
    // into 0 as part of the save, and a balance already present is left alone.
    products::NumerarAlGuardar(QCuentas, products::TConsecutivo::ConsecutivoCuentasBancos, [](db::Dataset& cuentas) {
        if (cuentas.fieldByName(QStringLiteral("Saldo")).value().isNull())
            cuentas.setFieldValue(QStringLiteral("Saldo"), 0.0);
    });
    binder_.bindEditableGrid(Grid, {QStringLiteral("Cuenta"), QStringLiteral("Banco"), QStringLiteral("RFC"), QStringLiteral("Saldo")},
                             {QStringLiteral("Cuenta"), QStringLiteral("Banco"), QStringLiteral("RFC"), QStringLiteral("Saldo")},
                             {QStringLiteral("Saldo")});
    ui::DataBinder::setMoneyFields(Grid, {QStringLiteral("Saldo")});
    products::EnterGuardaRenglon(Grid, [this] { QCuentas.post(); });
    // The label follows the dataset's signals, so the code that posts or cancels a row need not
    // refresh it.
    for (auto senal : {&db::Dataset::rowsReset, &db::Dataset::scrolled, &db::Dataset::stateChanged})
        connect(&QCuentas, senal, this, ui::guarded(this, [this] { LeerTotal(); }));
    connect(BtnAgregar, &QPushButton::clicked, this, ui::guarded(this, [this] {
                QCuentas.append();
                Grid->setFocus();
            }));
    connect(BtnActualizar, &QPushButton::clicked, this, ui::guarded(this, [this] { Releer(); }));
    connect(AcBorrar, &QAction::triggered, this, ui::guarded(this, [this] { Borrar(); }));
    // Both objects are needed: Qt sends key events to the table itself but mouse events to its
    // viewport.
    Grid->installEventFilter(this);
    Grid->viewport()->installEventFilter(this);

    ui::guard(this, [this] { Releer(); });
    core::AlActivarPantalla(this, [this] { ui::guard(this, [this] { Releer(); }); });
    core::MdiChildCreado(this);
}

TFrmCuentasBancos::~TFrmCuentasBancos()
{
    core::MdiChildDestruido(this);
}

// Gives 0 for "no saved account": a closed dataset, no current row, or an appended row whose Id is
// still null, because toInt of a null value is 0.
int TFrmCuentasBancos::IdActual() const
{
    if (!QCuentas.isActive() || QCuentas.currentRow() < 0)
        return 0;
    return QCuentas.fieldByName(QStringLiteral("Id")).value().toInt();
}

void TFrmCuentasBancos::Releer()
{
    // A row still being edited is discarded, not saved, before the dataset is closed.
    if (QCuentas.isEditing())
        QCuentas.cancel();
    QCuentas.close();
    QCuentas.open();
    LeerTotal();
}

void TFrmCuentasBancos::LeerTotal()
{
    const double total = db::scalar(core::Conexion(QString::fromLatin1(core::CnnPrincipal)),
                                    text::u8("select sum(saldo) as total from tbl_app_cuentasbancos"))
                             .toDouble();
    LblTotal->setText(text::FormatMoney(total));
}

// The panel closes first, even when the user then answers no. The id is taken before the question,
// so the account deleted is the one that was current when the action was chosen.
void TFrmCuentasBancos::Borrar()
{
    Panel->collapse();
    const int id = IdActual();
    if (id <= 0)
        return;
    if (ui::MessageDlg(text::u8("¿En verdad quieres eliminar la cuenta?"), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    backoffice::BorrarCuentaBancaria(id);
    Releer();
}

// Works on release because the press has already moved the current row by then: clicking a saved
// account opens the panel, and landing on a row without an Id closes it. The event is always
// passed on, so the grid keeps its own behaviour.
bool TFrmCuentasBancos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyRelease || evento->type() == QEvent::MouseButtonRelease) {
        if (IdActual() > 0)
            Panel->expand();
        else
            Panel->collapse();
    }
    return QWidget::eventFilter(objeto, evento);
}
