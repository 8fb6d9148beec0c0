/*
 * Searches salespeople by name as the user types and hands the chosen row to the window that
 * asked. BuscarVendedor uses one shared instance, and Abrir stores the caller kind and the opener
 * before the modal show. Elegir uses that kind to decide what to pass on: the catalogue receives
 * the Id, the sales screen the name. The typed text and its results remain from one opening to the
 * next.
 */
#include "sales/BuscaVendedores.h"

#include "core/Conexiones.h"
#include "core/ZANT_Configuracion.h"
#include "sales/CatVendedores.h"
#include "sales/VentaAbierta.h"

#include "platform/db/DbValues.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using namespace zant;

TFrmBuscaVendedores* FrmBuscaVendedores = nullptr;

// Built without a parent on the first call. The constructor asks for the main connection, so that
// must be available by then.
TFrmBuscaVendedores* frmBuscaVendedores()
{
    if (!FrmBuscaVendedores)
        FrmBuscaVendedores = new TFrmBuscaVendedores;
    return FrmBuscaVendedores;
}

void BuscarVendedor(int ventana, QWidget* abridor)
{
    frmBuscaVendedores()->Abrir(ventana, abridor);
}

void TFrmBuscaVendedores::Abrir(int ventana, QWidget* abridor)
{
    Ventana = ventana;
    // Held in a QPointer, which becomes null if the opener is destroyed; the casts in Elegir then
    // give null and nothing is handed over.
    PadreVentas = abridor;
    ui::showModal(this);
}

// The class declares QVendedores before binder_, so the dataset exists when the binder is built on
// it. Keep that order.
TFrmBuscaVendedores::TFrmBuscaVendedores(QWidget* parent)
    : QDialog(parent)
    , QVendedores(core::Conexion(core::CnnPrincipal))
    , binder_(QVendedores)
{
    setObjectName(QStringLiteral("FrmBuscaVendedores"));
    setWindowTitle(QStringLiteral("Buscar Vendedores"));
    resize(640, 420);
    TxtNombre = new QLineEdit(this);
    TxtNombre->setObjectName(QStringLiteral("TxtNombre"));
    ResaltarAlEnfocar(TxtNombre);
    TxtNombre->installEventFilter(this);
    GridVendedores = new QTableView(this);
    GridVendedores->setObjectName(QStringLiteral("GridVendedores"));
    GridVendedores->verticalHeader()->hide();
    GridVendedores->horizontalHeader()->setStretchLastSection(true);
    GridVendedores->installEventFilter(this);
    auto* forma = new QFormLayout;
    forma->addRow(QStringLiteral("Nombre"), TxtNombre);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(forma);
    columna->addWidget(GridVendedores, 1);

    // The query is only prepared here, so the grid stays empty until the name box first changes.
    // Id breaks ties between equal names, which keeps their order fixed.
    QVendedores.setSql(QStringLiteral("SELECT * FROM tbl_app_vendedores WHERE UPPER(Nombre) LIKE UPPER(:nombre)")
                       + QLatin1String(db::likeEscape) + QStringLiteral(" ORDER BY Nombre, Id"));
    binder_.bindGrid(GridVendedores, {QStringLiteral("Nombre"), QStringLiteral("Direccion")},
                     {QStringLiteral("Nombre"), QStringLiteral("Dirección")});
    GridVendedores->setColumnWidth(0, 280);
    connect(TxtNombre, &QLineEdit::textChanged, this, ui::guarded(this, &TFrmBuscaVendedores::Buscar));
    connect(GridVendedores, &QTableView::clicked, this, ui::guarded(this, &TFrmBuscaVendedores::Elegir));
}

void TFrmBuscaVendedores::Buscar()
{
    QVendedores.close();
    QVendedores.setParam(QStringLiteral("nombre"), db::likeContains(TxtNombre->text()));
    QVendedores.open();
}

void TFrmBuscaVendedores::Elegir()
{
    // Before the first search, or without a current row, nothing is chosen and the window stays
    // open.
    if (!QVendedores.isActive() || QVendedores.currentRow() < 0)
        return;
    const int id = static_cast<int>(QVendedores.fieldByName(QStringLiteral("Id")).asInteger());
    const QString nombre = QVendedores.fieldByName(QStringLiteral("Nombre")).asString();
    if (Ventana == VentanaCatVendedores) {
        if (auto* catalogo = qobject_cast<TFrmCatVendedores*>(PadreVentas.data()))
            catalogo->PosicionarEn(id);
    } else if (Ventana == VentanaVentas) {
        // A dynamic_cast can cross from QWidget to the interface. An opener that does not
        // implement it gives null: the choice is dropped and the window still closes.
        if (auto* venta = dynamic_cast<zant::sales::IVentaAbierta*>(PadreVentas.data()))
            venta->ElegirVendedor(nombre);
    }
    accept();
}

bool TFrmBuscaVendedores::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (objeto == TxtNombre && tecla == Qt::Key_Down) {
            GridVendedores->setFocus();
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (objeto == GridVendedores)
                ui::guard(this, [this] { Elegir(); });
            // Enter is consumed in the name box as well, where it chooses nothing; the user first
            // goes down to the grid.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmBuscaVendedores::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    // Runs on each activation, so returning from another window also puts the cursor back in the
    // name box.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        TxtNombre->setFocus();
}
