/*
 * Lists the rows of Tbl_App_SaldosCredito and acts on the selected one by its Id, called the folio
 * here. Reabrir fills the grid, PagoActual reads the folio back from its first column, and the two
 * buttons pass it to GuardadoCredito to refill a receipt or delete the payment. The grid is a
 * plain copy of the query, so it shows the state of the last Reabrir. AdeudoMostrado must be set
 * from outside before a reprint, since it is not worked out here.
 */
#include "credit/CancelacionesCredito.h"

#include "core/Conexiones.h"
#include "core/EstacionDeTrabajo.h"
#include "core/Sesion.h"
#include "credit/DocumentosCredito.h"
#include "credit/GuardadoCredito.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;

TFrmCancelacionesCredito* FrmCancelacionesCredito = nullptr;

TFrmCancelacionesCredito::TFrmCancelacionesCredito(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCancelacionesCredito"));
    setWindowTitle(QStringLiteral("Cancelaciones"));
    grid = new QTableWidget(0, 6, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Fecha"), QStringLiteral("Total"),
                                     QStringLiteral("Cliente"), QStringLiteral("Información Extra"), QStringLiteral("NoCliente")});
    // The customer's number is kept in the row but not shown; the name is in column 3.
    grid->setColumnHidden(5, true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(1, 150);
    grid->setColumnWidth(3, 220);
    BtnReimprimir = new QPushButton(QStringLiteral("Reimprimir"), this);
    BtnReimprimir->setObjectName(QStringLiteral("BtnReimprimir"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnReimprimir);
    botones->addWidget(BtnCancelar);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(grid, 1);
    columna->addLayout(botones);
    resize(820, 480);
    connect(BtnReimprimir, &QPushButton::clicked, this, ui::guarded(this, &TFrmCancelacionesCredito::BtnReimprimirClick));
    connect(BtnCancelar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCancelacionesCredito::BtnCancelarClick));
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QDialog::reject);
}

void TFrmCancelacionesCredito::Reabrir()
{
    // The left join keeps a payment whose customer is no longer in the catalogue; its name is then
    // empty. An inner join would drop the payment from the list, and it could not be reprinted or
    // deleted here.
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           QStringLiteral("SELECT p.Id, p.Fecha, p.Cantidad, c.Nombre, p.InfoExtra, p.Cliente FROM "
                                          "Tbl_App_SaldosCredito AS p LEFT JOIN tbl_app_clientes AS c ON c.Id = p.Cliente "
                                          "ORDER BY p.Id DESC"));
    // The old rows go only after the query has run, so a query that throws leaves the previous
    // list in place.
    grid->setRowCount(0);
    while (q.next()) {
        const int fila = grid->rowCount();
        grid->insertRow(fila);
        const QDateTime fecha = db::readDateTime(q.value(1));
        // The order must match the six headers set in the constructor. The Id has to stay first
        // and unformatted, because PagoActual turns that text back into a number.
        const QString textos[] = {q.value(0).toString(), text::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), fecha),
                                  text::FormatMoney(q.value(2).toDouble()), q.value(3).toString(), q.value(4).toString(),
                                  q.value(5).toString()};
        for (int c = 0; c < 6; ++c)
            grid->setItem(fila, c, new QTableWidgetItem(textos[c]));
    }
    // Selects the newest payment, so the buttons have a row to work on at once. With no payments
    // there is no selection and PagoActual gives 0.
    if (grid->rowCount() > 0)
        grid->setCurrentCell(0, 0);
}

// With no current row, currentRow() is -1 and the result is 0. A text that is not a number also
// gives 0, which both buttons take as nothing selected.
int TFrmCancelacionesCredito::PagoActual() const
{
    const int fila = grid->currentRow();
    return fila >= 0 && grid->item(fila, 0) ? grid->item(fila, 0)->text().toInt() : 0;
}

// The receipt's data must be filled for this folio before ImprimirRecibo prints it. Nothing in the
// payment itself is changed by this method's own statements.
void TFrmCancelacionesCredito::BtnReimprimirClick()
{
    const int folio = PagoActual();
    if (folio == 0)
        return;
    credit::GuardadoCredito(core::Sesion().ConfUsuario, core::EstacionDeTrabajo()).LlenarRecibo(folio);
    // A payment can have several ledger rows, one for each credit it touched, and the receipt
    // takes a single document number. The row with the lowest Id decides: with rows 20 and 21 for
    // the folio, the document comes from the credit of row 20. When no row matches, the number
    // becomes 0.
    const int documento = db::scalar(core::Conexion(core::CnnPrincipal),
                                     QStringLiteral("SELECT c.Documento FROM tbl_app_kardexcredito AS k JOIN tbl_app_credito "
                                                    "AS c ON c.Id = k.Credito WHERE k.Saldo = :f ORDER BY k.Id LIMIT 1"),
                                     {{QStringLiteral("f"), folio}})
                              .toInt();
    credit::ImprimirRecibo(folio, core::EstacionDeTrabajo(), AdeudoMostrado, documento);
}

// Deletes the selected payment after a confirmation. Any answer but Yes keeps the window open with
// the list untouched.
void TFrmCancelacionesCredito::BtnCancelarClick()
{
    const int folio = PagoActual();
    if (folio == 0)
        return;
    if (ui::MessageDlg(QString::fromUtf8(credit::PreguntaBorrarPago), ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    credit::GuardadoCredito(core::Sesion().ConfUsuario, core::EstacionDeTrabajo()).BorrarPago(folio);
    // Closes the window instead of refreshing the grid, which still holds the deleted payment. The
    // accepted result tells the opener that a payment was deleted. If BorrarPago throws, this is
    // not reached and the window stays open.
    accept();
}
