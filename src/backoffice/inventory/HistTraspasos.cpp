/*
 * Shows the stored transfers in an upper grid with the lines of the current one below, and cancels
 * the chosen transfer. The constructor builds and connects the widgets and then runs the first
 * listing. Listar refills the upper grid and ends in MostrarLineas; once a cancellation has been
 * tried, Cancelar lists again, so the screen follows the database. The current row of
 * GridTraspasos is the sole record of the choice: both the line query and the cancellation take
 * the Id from it.
 */
#include "backoffice/inventory/HistTraspasos.h"

#include "backoffice/inventory/BarraDeAcciones.h"
#include "backoffice/inventory/CancelacionDeTraspasos.h"
#include "backoffice/inventory/RejillaDeHistorial.h"
#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "platform/db/Query.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ListControls.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;

TFrmHistTraspasos::TFrmHistTraspasos(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmHistTraspasos"));
    setWindowTitle(QStringLiteral("Historial Traspasos"));
    AcActualizar = backoffice::AccionConIcono(this, "AcActualizar", "Actualizar", "view-refresh");
    AcCancelar = backoffice::AccionConIcono(this, "AcCancelar", "Cancelar Traspaso", "edit-delete");
    QHBoxLayout* botones = backoffice::FilaDeAcciones(this, {AcActualizar, AcCancelar});

    GridTraspasos = ui::listGrid(this, QStringLiteral("GridTraspasos"),
                                 {QStringLiteral("Id"), QStringLiteral("Fecha"), QStringLiteral("Total")});
    GridTraspasos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridTraspasos->setSelectionMode(QAbstractItemView::SingleSelection);
    GridTraspasos->setColumnWidth(0, 70);
    GridTraspasos->setColumnWidth(1, 170);
    GridTraspasos->horizontalHeader()->setStretchLastSection(true);
    GridLineas = ui::listGrid(this, QStringLiteral("GridLineas"),
                              {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Cantidad"),
                               QStringLiteral("Precio"), QStringLiteral("Subtotal"), QStringLiteral("Codigo De Barras"),
                               QStringLiteral("Codigo Proveedor")});
    GridLineas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int c : {5, 6})
        GridLineas->setColumnWidth(c, 130);
    // Room for every column of the lines when the window opens.
    GridTraspasos->setMinimumSize(820, 200);
    GridLineas->setMinimumHeight(220);

    auto* division = new QSplitter(Qt::Vertical, this);
    division->addWidget(GridTraspasos);
    division->addWidget(GridLineas);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(botones);
    columna->addWidget(division, 1);

    // Connected before the first Listar, so that choosing row 0 there already goes through this
    // slot. The signal also fires when only the column changes, which reads the same lines again.
    connect(GridTraspasos, &QTableWidget::currentCellChanged, this,
            [this] { ui::guard(this, [this] { MostrarLineas(); }); });
    connect(AcActualizar, &QAction::triggered, this, ui::guarded(this, &TFrmHistTraspasos::Listar));
    connect(AcCancelar, &QAction::triggered, this, ui::guarded(this, &TFrmHistTraspasos::Cancelar));
    ui::guard(this, [this] { Listar(); });
    core::MdiChildCreado(this);
}

TFrmHistTraspasos::~TFrmHistTraspasos()
{
    core::MdiChildDestruido(this);
}

void TFrmHistTraspasos::Listar()
{
    QSqlQuery traspasos = db::exec(core::Conexion(core::CnnPrincipal),
                                   QStringLiteral("SELECT Id, Fecha, total FROM tbl_app_saldosTraspasos ORDER BY Id DESC"));
    ui::fillReadOnlyGrid(GridTraspasos, traspasos, {2});
    if (GridTraspasos->rowCount() > 0)
        GridTraspasos->setCurrentCell(0, 0);
    // Called directly as well, because currentCellChanged stays silent when the grid is empty or
    // the current cell does not change; without it the lower grid could keep the lines of an
    // earlier transfer.
    MostrarLineas();
}

void TFrmHistTraspasos::MostrarLineas()
{
    // The left join keeps a line whose product is no longer in the catalogue; its two product
    // codes then come back as NULL.
    QSqlQuery lineas = db::exec(
        core::Conexion(core::CnnPrincipal),
        QStringLiteral("SELECT K.Codigo, SUBSTR(K.Nombre, 1, 255), K.Cantidad, K.Precio, K.Subtotal, P.CodigoDeBarras, "
                       "P.CodigoProveedor FROM tbl_app_kardexTraspasos AS K "
                       "LEFT JOIN tbl_app_productos AS P ON K.Codigo = P.Id WHERE K.Saldo = :s ORDER BY K.Id"),
        {{QStringLiteral("s"), backoffice::IdDeLaFilaActual(GridTraspasos)}});
    ui::fillReadOnlyGrid(GridLineas, lineas, {3, 4});
}

void TFrmHistTraspasos::Cancelar()
{
    const int fila = GridTraspasos->currentRow();
    const int traspaso = backoffice::IdDeLaFilaActual(GridTraspasos);
    if (fila < 0 || traspaso == 0)
        return;
    // The total is read again from the table, not from the grid, whose text may be out of date.
    // COALESCE makes a NULL total count as 0.
    const double total = db::scalar(core::Conexion(core::CnnPrincipal),
                                    QStringLiteral("SELECT COALESCE(total, 0) FROM tbl_app_saldosTraspasos WHERE Id = :id"),
                                    {{QStringLiteral("id"), traspaso}})
                             .toDouble();
    // A total of 0 marks a transfer that is not cancelled here: a stored 0 or NULL ends with the
    // message, while 150.5 goes on to the question.
    if (total == 0) {
        ui::ShowMessage(text::u8(backoffice::MensajeTraspasoDeLaNube));
        return;
    }
    if (ui::MessageDlg(backoffice::PreguntaCancelarTraspasoSucursal(traspaso), ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    const bool cancelado = backoffice::CancelarTraspasoSucursal(traspaso);
    // The list is refreshed whether or not the cancellation went through, and before the message,
    // so the user reads it over the current state.
    Listar();
    if (cancelado)
        ui::ShowMessage(text::u8(backoffice::MensajeTraspasoCancelado));
}
