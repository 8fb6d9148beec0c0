/*
 * Lists the stored physical counts in one grid, shows the lines of the current one in another and
 * opens its voucher again on request. The constructor only builds and connects widgets; the
 * queries wait for showEvent, which calls Listar and through it MostrarLineas. ConteoElegido reads
 * the Id from the current row, and both the line query and the reprint rely on it, so no separate
 * selection has to be kept in step.
 */
#include "backoffice/inventory/HistorialInvFisicos.h"

#include "backoffice/inventory/ComprobanteInvFisico.h"
#include "backoffice/inventory/RejillaDeHistorial.h"
#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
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

// Null until the dialog is created; the count screen tests it before opening the history.
TFrmHistorialInvFisicos* FrmHistorialInvFisicos = nullptr;

TFrmHistorialInvFisicos::TFrmHistorialInvFisicos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmHistorialInvFisicos"));
    setWindowTitle(text::u8("Historial Inventarios Físicos"));
    resize(960, 600);
    GridInventarios = ui::listGrid(this, QStringLiteral("GridInventarios"),
                                   {QStringLiteral("Id"), QStringLiteral("Fecha"), QStringLiteral("Total")});
    GridInventarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridInventarios->setColumnWidth(1, 170);
    GridInventarios->setColumnWidth(2, 120);
    GridLineas = ui::listGrid(this, QStringLiteral("GridLineas"),
                              {QStringLiteral("Codigo"), QStringLiteral("CBarras"), QStringLiteral("CProveedor"),
                               QStringLiteral("Nombre"), QStringLiteral("Cantidad"), QStringLiteral("Existencia"),
                               QStringLiteral("Diferencia"), QStringLiteral("Costo"), QStringLiteral("Total")});
    GridLineas->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    BtnReimprimir = ui::pushButton(this, QStringLiteral("BtnReimprimir"), QStringLiteral("&Reimprimir"));
    // Push buttons in a QDialog are auto-default, so without this Enter pressed in a grid could
    // trigger the reprint.
    BtnReimprimir->setAutoDefault(false);

    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(BtnReimprimir);
    auto* division = new QSplitter(Qt::Vertical, this);
    division->addWidget(GridInventarios);
    division->addWidget(GridLineas);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(barra);
    columna->addWidget(division, 1);

    connect(GridInventarios, &QTableWidget::currentCellChanged, this,
            [this] { ui::guard(this, [this] { MostrarLineas(); }); });
    connect(BtnReimprimir, &QPushButton::clicked, this, ui::guarded(this, [this] {
                // An Id of 0 means no count is chosen, and then nothing is opened.
                if (const int conteo = ConteoElegido())
                    backoffice::TComprobanteInvFisico::Mostrar(conteo);
            }));
}

void TFrmHistorialInvFisicos::showEvent(QShowEvent* evento)
{
    // Also reached when the window system shows the dialog again, for example after minimising;
    // the choice then goes back to the newest count.
    QDialog::showEvent(evento);
    ui::guard(this, [this] { Listar(); });
}

void TFrmHistorialInvFisicos::Listar()
{
    QSqlQuery conteos = db::exec(core::Conexion(core::CnnPrincipal),
                                 QStringLiteral("SELECT Id, Fecha, Total FROM Tbl_App_SaldosInventarioFisico ORDER BY Id DESC"));
    ui::fillReadOnlyGrid(GridInventarios, conteos, {2});
    if (GridInventarios->rowCount() > 0)
        GridInventarios->setCurrentCell(0, 0);
    // Needed besides the signal: with no counts, or with the first cell already current,
    // currentCellChanged does not fire and the old lines would stay.
    MostrarLineas();
}

int TFrmHistorialInvFisicos::ConteoElegido() const
{
    return backoffice::IdDeLaFilaActual(GridInventarios);
}

void TFrmHistorialInvFisicos::MostrarLineas()
{
    // No column is taken from P; the inner join only limits the result to lines whose product
    // still exists in the catalogue.
    QSqlQuery lineas = db::exec(
        core::Conexion(core::CnnPrincipal),
        QStringLiteral("SELECT K.Codigo, K.CBarras, K.CProveedor, K.Nombre, K.Cantidad, K.Existencia, K.Diferencia, "
                       "K.Costo, K.Total FROM tbl_app_kardexinventariofisico AS K "
                       "JOIN tbl_app_productos AS P ON P.Id = K.Codigo WHERE K.Saldo = :s ORDER BY K.Id"),
        {{QStringLiteral("s"), ConteoElegido()}});
    ui::fillReadOnlyGrid(GridLineas, lineas, {7, 8});
}
