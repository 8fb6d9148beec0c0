/*
 * Shows the instalment plans table in an editable grid, with one button to add a plan and one to
 * delete it. The constructor opens the QPlazos dataset and binds it to the grid through binder_,
 * so the buttons act on that dataset and not on grid cells. The constructor and destructor also
 * report the window to the core desktop, and those two calls must stay paired.
 */
#include "customers/Plazos.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "products/ConvencionesCatalogo.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;

// QPlazos must stay declared ahead of binder_ in the class: members are built in declaration
// order, and binder_ takes the dataset as its argument.
TFrmPlazos::TFrmPlazos(QWidget* parent)
    : QWidget(parent)
    , QPlazos(core::Conexion(core::CnnPrincipal))
    , binder_(QPlazos)
{
    setObjectName(QStringLiteral("FrmPlazos"));
    setWindowTitle(QStringLiteral("Catálogo de Plazos"));
    BtnAgregarPlazo = new QPushButton(ui::themeIcon(QStringLiteral("list-add")), QStringLiteral("Agregar Plazo"), this);
    BtnAgregarPlazo->setObjectName(QStringLiteral("BtnAgregarPlazo"));
    BtnBorrarPlazo = new QPushButton(ui::themeIcon(QStringLiteral("list-remove")), QStringLiteral("Borrar Plazo"), this);
    BtnBorrarPlazo->setObjectName(QStringLiteral("BtnBorrarPlazo"));
    GridPlazos = new QTableView(this);
    GridPlazos->setObjectName(QStringLiteral("GridPlazos"));
    GridPlazos->verticalHeader()->hide();
    auto* botones = new QHBoxLayout;
    botones->addWidget(BtnAgregarPlazo);
    botones->addWidget(BtnBorrarPlazo);
    botones->addStretch();
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(botones);
    columna->addWidget(GridPlazos, 1);

    QPlazos.setSql(QStringLiteral("SELECT * FROM Tbl_App_Plazos ORDER BY Id"));
    QPlazos.setUpdateTable(QStringLiteral("Tbl_App_Plazos"), {QStringLiteral("Id")});
    QPlazos.open();
    const QStringList campos{QStringLiteral("Nombre"), QStringLiteral("Meses"), QStringLiteral("Intereses"),
                             QStringLiteral("Enganche")};
    binder_.bindEditableGrid(GridPlazos, campos,
                             {QStringLiteral("Nombre Plazo"), QStringLiteral("Cantidad de Meses"),
                              QStringLiteral("Intereses (%)"), QStringLiteral("Enganche (%)")});
    // The column numbers are positions in campos: 1 is Meses, 2 is Intereses, 3 is Enganche.
    // Moving or adding a field there means changing the headings, these delegates and the widths
    // below together.
    GridPlazos->setItemDelegateForColumn(1, new products::TDelegadoNumerico(true, GridPlazos));
    GridPlazos->setItemDelegateForColumn(2, new products::TDelegadoNumerico(false, GridPlazos));
    GridPlazos->setItemDelegateForColumn(3, new products::TDelegadoNumerico(false, GridPlazos));
    GridPlazos->setColumnWidth(0, 320);
    for (int c = 1; c <= 3; ++c)
        GridPlazos->setColumnWidth(c, 150);
    products::EnterGuardaRenglon(GridPlazos, [this] { QPlazos.post(); });
    connect(BtnAgregarPlazo, &QPushButton::clicked, this, ui::guarded(this, &TFrmPlazos::AcAgregarPlazoExecute));
    connect(BtnBorrarPlazo, &QPushButton::clicked, this, ui::guarded(this, &TFrmPlazos::AcBorrarPlazoExecute));
    core::MdiChildCreado(this);
}

TFrmPlazos::~TFrmPlazos()
{
    core::MdiChildDestruido(this);
}

void TFrmPlazos::AcAgregarPlazoExecute()
{
    QPlazos.append();
    GridPlazos->setFocus();
}

void TFrmPlazos::AcBorrarPlazoExecute()
{
    // Only the lack of both a current row and an edit in progress stops here. With currentRow() at
    // -1 while a row is being edited, the question is still asked.
    if (QPlazos.currentRow() < 0 && !QPlazos.isEditing())
        return;
    if (ui::MessageDlg(QString::fromUtf8(PreguntaBorrarPlazo), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        == ui::DialogResult::Yes)
        QPlazos.deleteRecord();
}
