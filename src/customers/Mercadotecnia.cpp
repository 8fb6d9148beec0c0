/*
 * Edits the rows of Tbl_App_Mercadotecnia through one dataset bound to a grid, and keeps a yes/no
 * setting in step between its check box, the database and the session. Adding, deleting and
 * posting rows go through QMedios, while the switch is saved on its own at each click. The
 * constructor registers the window with the desktop as its last step, and the destructor undoes
 * it.
 */
#include "customers/Mercadotecnia.h"

#include "core/ConfiguracionNumerada.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "core/Sesion.h"
#include "products/ConvencionesCatalogo.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;

namespace {

// The setting's number in the database; the session field of the same name holds its value as 0 or
// 1.
constexpr int ConfForzarMerca = 132;

} // namespace

// The binder takes QMedios by name, so the dataset must stay declared before it in the class:
// members are built in that order and destroyed in reverse.
TFrmMercadotecnia::TFrmMercadotecnia(QWidget* parent)
    : QWidget(parent)
    , QMedios(core::Conexion(core::CnnPrincipal))
    , binder_(QMedios)
{
    setObjectName(QStringLiteral("FrmMercadotecnia"));
    setWindowTitle(QStringLiteral("Configuración Mercadotecnia"));
    BtnAgregar = new QPushButton(ui::themeIcon(QStringLiteral("list-add")), QStringLiteral("Agregar"), this);
    BtnAgregar->setObjectName(QStringLiteral("BtnAgregar"));
    BtnBorrar = new QPushButton(ui::themeIcon(QStringLiteral("list-remove")), QStringLiteral("Borrar"), this);
    BtnBorrar->setObjectName(QStringLiteral("BtnBorrar"));
    TSForzarVentas = new QCheckBox(this);
    TSForzarVentas->setObjectName(QStringLiteral("TSForzarVentas"));
    GridMedios = new QTableView(this);
    GridMedios->setObjectName(QStringLiteral("GridMedios"));
    GridMedios->verticalHeader()->hide();
    auto* barra = new QHBoxLayout;
    barra->addWidget(BtnAgregar);
    barra->addWidget(BtnBorrar);
    barra->addStretch();
    barra->addWidget(new QLabel(QStringLiteral("Forzar Selección en Ventas:"), this));
    barra->addWidget(TSForzarVentas);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barra);
    columna->addWidget(GridMedios, 1);

    QMedios.setSql(QStringLiteral("SELECT * FROM Tbl_App_Mercadotecnia ORDER BY Id"));
    QMedios.setUpdateTable(QStringLiteral("Tbl_App_Mercadotecnia"), {QStringLiteral("Id")});
    QMedios.open();
    binder_.bindEditableGrid(GridMedios, {QStringLiteral("Nombre")}, {QStringLiteral("Nombre")});
    GridMedios->setColumnWidth(0, 930);
    products::EnterGuardaRenglon(GridMedios, [this] { QMedios.post(); });
    TSForzarVentas->setChecked(core::Sesion().ConfForzarMerca == 1);
    connect(BtnAgregar, &QPushButton::clicked, this, ui::guarded(this, &TFrmMercadotecnia::AcAgregarExecute));
    connect(BtnBorrar, &QPushButton::clicked, this, ui::guarded(this, &TFrmMercadotecnia::AcBorrarExecute));
    // Uses clicked and not toggled, so the setChecked calls here and in the handler's rollback do
    // not write the setting.
    connect(TSForzarVentas, &QCheckBox::clicked, this, ui::guarded(this, &TFrmMercadotecnia::TSForzarVentasClick));
    core::MdiChildCreado(this);
}

TFrmMercadotecnia::~TFrmMercadotecnia()
{
    core::MdiChildDestruido(this);
}

void TFrmMercadotecnia::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The window opens maximised within the desktop.
    if (auto* subVentana = qobject_cast<QMdiSubWindow*>(parentWidget()); subVentana && !maximizada_) {
        // Show events can repeat, so the flag limits this to the first one and a size the user
        // chooses later is kept. It is set before showMaximized, which may itself cause another
        // show event.
        maximizada_ = true;
        subVentana->showMaximized();
    }
}

void TFrmMercadotecnia::AcAgregarExecute()
{
    QMedios.append();
    // Takes the focus from the button back to the grid, where the new name is typed.
    GridMedios->setFocus();
}

void TFrmMercadotecnia::AcBorrarExecute()
{
    // A record being added may not have a current row yet, so an edit under way also counts as
    // something to delete.
    if (QMedios.currentRow() < 0 && !QMedios.isEditing())
        return;
    if (ui::MessageDlg(QString::fromUtf8(PreguntaBorrarMedio), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        == ui::DialogResult::Yes)
        QMedios.deleteRecord();
}

// When clicked arrives the box already has its new state. If saving fails the box goes back and
// the exception travels on; the session changes after the save, so it never holds a value that was
// not stored.
void TFrmMercadotecnia::TSForzarVentasClick()
{
    const bool forzar = TSForzarVentas->isChecked();
    try {
        core::GuardarConfiguracionNumerada(core::Conexion(core::CnnPrincipal), ConfForzarMerca,
                                           forzar ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (...) {
        TSForzarVentas->setChecked(!forzar);
        throw;
    }
    core::Sesion().ConfForzarMerca = forzar ? 1 : 0;
}
