/*
 * Shows the stored warehouse transfers in an upper grid and the lines of the current row in a
 * lower one, with buttons to reprint or cancel that transfer. Each showing reloads the list
 * through Listar, and each change of current cell reloads the lines through MostrarLineas.
 * Everything acts on the Id that TraspasoElegido reads from the grid, where 0 means no row.
 * Cancelling checks the rights, asks the user, hands the work to CancelarTraspasoAlmacenes and
 * lists again.
 */
#include "backoffice/inventory/CancelacionTraspasos.h"

#include "backoffice/inventory/CancelacionDeTraspasos.h"
#include "backoffice/inventory/ComprobanteTraspasoAlmacenes.h"
#include "backoffice/inventory/RejillaDeHistorial.h"
#include "core/Conexiones.h"
#include "core/Modulos.h"
#include "platform/db/Query.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListControls.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;

TFrmCancelacionTraspasos* FrmCancelacionTraspasos = nullptr;

// Only builds and connects the controls; no data is read until showEvent.
TFrmCancelacionTraspasos::TFrmCancelacionTraspasos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCancelacionTraspasos"));
    setWindowTitle(QStringLiteral("Historial de Traspasos"));
    resize(900, 600);
    GridTraspasos = ui::listGrid(this, QStringLiteral("GridTraspasos"),
                                 {QStringLiteral("Id"), QStringLiteral("Origen"), QStringLiteral("Destino"),
                                  QStringLiteral("Fecha")});
    GridTraspasos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridTraspasos->setSelectionMode(QAbstractItemView::SingleSelection);
    GridTraspasos->setColumnWidth(0, 70);
    GridTraspasos->setColumnWidth(1, 220);
    GridTraspasos->setColumnWidth(2, 220);
    GridTraspasos->horizontalHeader()->setStretchLastSection(true);
    GridLineas = ui::listGrid(this, QStringLiteral("GridLineas"),
                              {QStringLiteral("Cantidad"), QStringLiteral("Producto"), QStringLiteral("Codigo")});
    GridLineas->setColumnWidth(0, 90);
    GridLineas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    BtnReimprimir = ui::pushButton(this, QStringLiteral("BtnReimprimir"), QStringLiteral("Reimprimir Traspaso"));
    // Buttons in a QDialog are auto-default, so without this Enter pressed in a grid could trigger
    // reprinting, or cancelling in the case of the other button.
    BtnReimprimir->setAutoDefault(false);
    BtnCancelar = ui::pushButton(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar Traspaso"));
    BtnCancelar->setAutoDefault(false);

    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(BtnReimprimir);
    barra->addWidget(BtnCancelar);
    auto* division = new QSplitter(Qt::Vertical, this);
    division->addWidget(GridTraspasos);
    division->addWidget(GridLineas);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barra);
    columna->addWidget(division, 1);

    // The signal also fires while Listar refills the grid or moves the selection, so MostrarLineas
    // must cope with having no current row.
    connect(GridTraspasos, &QTableWidget::currentCellChanged, this,
            [this] { ui::guard(this, [this] { MostrarLineas(); }); });
    connect(BtnReimprimir, &QPushButton::clicked, this, ui::guarded(this, [this] {
                if (const int traspaso = TraspasoElegido())
                    backoffice::TComprobanteTraspasoAlmacenes::Mostrar(traspaso);
            }));
    connect(BtnCancelar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCancelacionTraspasos::CancelarTraspaso));
}

// The body runs under ui::guard because an exception must not escape from a Qt event handler. The
// module is checked at each showing, so a change in it takes effect the next time the window
// opens.
void TFrmCancelacionTraspasos::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] {
        BtnCancelar->setEnabled(core::Activado(core::ModCancelarTraspasosAlmacenes));
        Listar();
    });
}

void TFrmCancelacionTraspasos::Listar()
{
    // Id breaks the tie between transfers with the same Fecha, so the later one stays on top.
    QSqlQuery traspasos = db::exec(core::Conexion(core::CnnPrincipal),
                                   QStringLiteral("SELECT Id, AlmacenOrigenNom, AlmacenDestinoNom, Fecha "
                                                  "FROM Tbl_App_SaldosTraspasosAlmacenes ORDER BY Fecha DESC, Id DESC"));
    ui::fillReadOnlyGrid(GridTraspasos, traspasos);
    if (GridTraspasos->rowCount() > 0)
        GridTraspasos->setCurrentCell(0, 0);
    // Called even when the list is empty: no row is selected then, and this is what clears the
    // lines of a transfer that is no longer listed.
    MostrarLineas();
}

int TFrmCancelacionTraspasos::TraspasoElegido() const
{
    return backoffice::IdDeLaFilaActual(GridTraspasos);
}

// The columns are selected in the order of the grid's headings. With no transfer chosen the query
// looks for Saldo 0, and the grid is filled with whatever that returns, normally nothing.
void TFrmCancelacionTraspasos::MostrarLineas()
{
    QSqlQuery lineas = db::exec(core::Conexion(core::CnnPrincipal),
                                QStringLiteral("SELECT Cantidad, SUBSTR(Producto, 1, 255), Codigo "
                                               "FROM tbl_app_kardextraspasosalmacenes WHERE Saldo = :s ORDER BY id"),
                                {{QStringLiteral("s"), TraspasoElegido()}});
    ui::fillReadOnlyGrid(GridLineas, lineas);
}

void TFrmCancelacionTraspasos::CancelarTraspaso()
{
    const int traspaso = TraspasoElegido();
    if (traspaso == 0)
        return;
    // The grid holds only the names of the warehouses, so their numbers are read again from the
    // header for the permission check.
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    QSqlQuery lados = db::exec(
        cnn, QStringLiteral("SELECT AlmacenOrigen, AlmacenDestino FROM Tbl_App_SaldosTraspasosAlmacenes WHERE Id = :id"),
        {{QStringLiteral("id"), traspaso}});
    // The transfer may have been cancelled from another workstation since it was listed; the
    // method then ends without a message.
    if (!lados.next())
        return;
    const int origen = lados.value(0).toInt();
    const int destino = lados.value(1).toInt();
    // Releases the query before the dialogs below, which can stay open for a long time.
    lados.finish();
    // Rights come before the question, so a user without them is never asked to confirm.
    if (!backoffice::PuedeCancelarTraspaso(cnn, origen, destino)) {
        ui::ShowMessage(text::u8(backoffice::MensajeSinPermisoDeCancelar));
        return;
    }
    if (ui::MessageDlg(text::u8(backoffice::PreguntaCancelarTraspasoAlmacenes), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    // The result is not needed: whether this call cancelled the transfer or found it already gone,
    // Listar shows what is stored now.
    backoffice::CancelarTraspasoAlmacenes(traspaso);
    Listar();
}
