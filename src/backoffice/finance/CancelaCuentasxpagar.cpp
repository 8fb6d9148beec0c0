/*
 * Lists the payments of payables and cancels the selected one. The list is read on every showing,
 * and pagos_ keeps the payment id of each grid row, so the row's position leads to the payment.
 * After a confirmed cancellation the open payables screens read their data again and the dialog
 * closes.
 */
#include "backoffice/finance/CancelaCuentasxpagar.h"

#include "backoffice/finance/CuentasxPagar.h"
#include "backoffice/finance/GuardadoCuentasxPagar.h"
#include "backoffice/finance/RejillaFinanzas.h"
#include "core/Conexiones.h"
#include "platform/db/Query.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::backoffice;

TFrmCancelaCuentasxpagar* FrmCancelaCuentasxpagar = nullptr;

namespace {

struct TColumnaPago
{
    const char* Campo;
    TFormato Formato;
};

// The order must be that of the SELECT in Releer, which reads the values by position; the names
// also serve as column titles.
const TColumnaPago ColumnasPago[] = {
    {"Id", TFormato::Texto},           {"Cuenta", TFormato::Texto},   {"Proveedor", TFormato::Texto},
    {"ProveedorNom", TFormato::Texto}, {"Cantidad", TFormato::Dinero}, {"Fecha", TFormato::Fecha},
};

} // namespace

TFrmCancelaCuentasxpagar::TFrmCancelaCuentasxpagar(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCancelaCuentasxpagar"));
    setWindowTitle(QStringLiteral("Cancelación Pagos"));
    QStringList titulos;
    for (const TColumnaPago& c : ColumnasPago)
        titulos << text::u8(c.Campo);
    Grid = ui::listGrid(this, QStringLiteral("Grid"), titulos);
    // Column 3 is ProveedorNom, the supplier's name, which takes the spare width.
    Grid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    auto* cancelar = ui::pushButton(this, QStringLiteral("BtnCancelarPago"), QStringLiteral("Cancelar Pago"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cancelar);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(Grid, 1);
    columna->addLayout(botones);
    connect(cancelar, &QPushButton::clicked, this, [this] { ui::guard(this, [this] { CancelarPago(); }); });
    resize(760, 420);
}

void TFrmCancelaCuentasxpagar::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Payments may have been added or cancelled since the last showing, so the rows are read
    // afresh.
    ui::guard(this, [this] { Releer(); });
}

void TFrmCancelaCuentasxpagar::Releer()
{
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           QStringLiteral("SELECT Id, Cuenta, Proveedor, ProveedorNom, Cantidad, Fecha FROM "
                                          "TblCtrl_KardexCuentasxPagar ORDER BY Id DESC"));
    // Emptied together with the grid and filled in the same loop: row 2 of the grid is pagos_[2].
    // Sorting the grid by itself would break that match.
    pagos_.clear();
    Grid->setRowCount(0);
    while (q.next()) {
        const int fila = Grid->rowCount();
        Grid->insertRow(fila);
        pagos_.append(q.value(0).toLongLong());
        for (int c = 0; c < int(std::size(ColumnasPago)); ++c) {
            auto* celda = new QTableWidgetItem(TextoDeFinanzas(q.value(c), ColumnasPago[c].Formato));
            if (ColumnasPago[c].Formato == TFormato::Dinero)
                celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(fila, c, celda);
        }
    }
    // The newest payment starts selected. An empty list has no current row, so CancelarPago then
    // returns at once.
    if (!pagos_.isEmpty())
        Grid->setCurrentCell(0, 0);
}

void TFrmCancelaCuentasxpagar::CancelarPago()
{
    const int fila = Grid->currentRow();
    if (fila < 0 || fila >= pagos_.size())
        return;
    if (ui::MessageDlg(QStringLiteral("Cancelar el Pago?"), ui::MessageKind::Confirmation, ui::Buttons::YesNo) != ui::DialogResult::Yes)
        return;
    // The id comes from pagos_, not from the text of the cell.
    GuardadoCuentasxPagar::CancelarPago(pagos_.at(fila));
    // The dialog keeps no pointer to its opener, so it goes through all the application's widgets
    // and refreshes those that are payables screens.
    for (QWidget* ventana : QApplication::allWidgets())
        if (auto* cuentas = qobject_cast<TFrmCuentasxPagar*>(ventana))
            cuentas->Releer();
    accept();
}
