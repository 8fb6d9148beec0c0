/*
 * Lets the user pick a branch from a modal grid and leaves the answer in public fields. Elegir
 * clears the previous choice and shows the dialog, showEvent reads the branches again, and a
 * double click or Enter leads to Seleccionar, which records the name and accepts. Every close
 * through done then stores the current row's Id, so the flag, not the Id, tells whether a branch
 * was chosen.
 */
#include "sales/SelSucursal.h"

#include "core/Conexiones.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;

TFrmSelSucursal* FrmSelSucursal = nullptr;

// The binder is built on the dataset, so QSucursales has to stay declared before binder_ in the
// class.
TFrmSelSucursal::TFrmSelSucursal(QWidget* parent)
    : QDialog(parent)
    , QSucursales(core::Conexion(core::CnnPrincipal))
    , binder_(QSucursales)
{
    setObjectName(QStringLiteral("FrmSelSucursal"));
    setWindowTitle(QStringLiteral("Seleccionar Sucursal"));
    resize(520, 380);
    auto* aviso = new QLabel(QString::fromUtf8("Da doble click sobre la sucursal a donde se irá el traspaso."), this);
    aviso->setObjectName(QStringLiteral("Panel1"));
    aviso->setWordWrap(true);
    aviso->setMargin(8);
    QFont letra = aviso->font();
    letra.setBold(true);
    aviso->setFont(letra);
    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid takes the focus on showing, so Enter reaches it before the dialog; the filter
    // catches it there.
    grid->installEventFilter(this);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(aviso);
    columna->addWidget(grid, 1);

    QSucursales.setSql(QStringLiteral("SELECT * FROM tbl_App_Sucursales ORDER BY Id"));
    binder_.bindGrid(grid, {QStringLiteral("Sucursal")}, {QStringLiteral("Sucursal")});
    connect(grid, &QTableView::doubleClicked, this, ui::guarded(this, &TFrmSelSucursal::Seleccionar));
}

bool TFrmSelSucursal::Elegir()
{
    // Only the flag and the name are reset here; Sucursal keeps its old value until done replaces
    // it.
    SucursalSeleccionada = false;
    SucursalSelNombre.clear();
    ui::showModal(this);
    return SucursalSeleccionada;
}

void TFrmSelSucursal::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The list as it stands now: branches are kept in another window.
    ui::guard(this, [this] {
        // Closing first makes open run the query again instead of keeping the rows of the last
        // showing.
        QSucursales.close();
        QSucursales.open();
    });
    grid->setFocus();
}

void TFrmSelSucursal::Seleccionar()
{
    // With no open list or no current row the dialog simply stays open.
    if (!QSucursales.isActive() || QSucursales.currentRow() < 0)
        return;
    SucursalSelNombre = QSucursales.fieldByName(QStringLiteral("Sucursal")).asString();
    SucursalSeleccionada = true;
    // accept ends in done, which fills Sucursal from the same row.
    accept();
}

void TFrmSelSucursal::done(int resultado)
{
    // Whatever closed it, the current row's Id is left; only a choice marks it chosen.
    Sucursal = QSucursales.isActive() && QSucursales.currentRow() >= 0
                   ? static_cast<int>(QSucursales.fieldByName(QStringLiteral("Id")).asInteger())
                   : 0;
    QDialog::done(resultado);
}

bool TFrmSelSucursal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == grid && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            ui::guard(this, [this] { Seleccionar(); });
            // The key counts as handled, so neither the grid nor the dialog acts on it again.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
