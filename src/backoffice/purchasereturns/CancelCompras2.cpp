/*
 * Modal list of stored purchases from which one can be cancelled. Showing or activating the window
 * runs FormActivate, which lists the purchases again and keeps the chosen one selected. The button
 * asks for confirmation, hands the purchase number to GuardadoCancelacionCompra and lists again,
 * whether it succeeded or was refused. The grid holds the only record of the choice, so each
 * action reads the number from its current row.
 */
#include "backoffice/purchasereturns/CancelCompras2.h"

#include "backoffice/purchasereturns/GuardadoCancelacionCompra.h"
#include "backoffice/purchasereturns/ListaDeCompras.h"
#include "core/Conexiones.h"
#include "core/Mercancias.h"
#include "core/Sesion.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zant;

// The constructor does not set this pointer; whoever creates the form assigns it, and it is null
// until then.
TFrmCancelCompras2* FrmCancelCompras2 = nullptr;

TFrmCancelCompras2::TFrmCancelCompras2(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCancelCompras2"));
    setWindowTitle(QStringLiteral("Cancelar Compras"));
    resize(900, 560);
    GridCompras = ui::listGrid(this, QStringLiteral("GridCompras"),
                               {QStringLiteral("Id"), QStringLiteral("Fecha"), QStringLiteral("Total"), QStringLiteral("Serie"),
                                QStringLiteral("Documento"), QStringLiteral("UUID")});
    // Five widths for six columns: UUID, the last one, is given none here.
    const int anchos[] = {70, 130, 110, 70, 120};
    for (int c = 0; c < 5; ++c)
        GridCompras->setColumnWidth(c, anchos[c]);
    BtnCancelarCompra = ui::nonDefaultButton(this, QStringLiteral("BtnCancelarCompra"), QStringLiteral("Cancelar Compra"));

    auto* barra = new QHBoxLayout;
    barra->addStretch(1);
    barra->addWidget(BtnCancelarCompra);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(GridCompras, 1);
    columna->addLayout(barra);

    connect(BtnCancelarCompra, &QPushButton::clicked, this, ui::guarded(this, &TFrmCancelCompras2::BtnCancelarCompraClick));
}

void TFrmCancelCompras2::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    FormActivate();
}

void TFrmCancelCompras2::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    // Qt sends ActivationChange both when the window gains and when it loses activation; the
    // second test keeps the reload to the gain.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFrmCancelCompras2::FormActivate()
{
    ui::guard(this, [this] {
        Listar();
        GridCompras->setFocus();
    });
}

void TFrmCancelCompras2::Listar()
{
    // Read before the refill, because the choice exists only as the grid's current row.
    const int elegida = CompraElegida();
    backoffice::ListarCompras(GridCompras, core::Conexion(core::CnnPrincipal));
    // Row 0 is the fallback when the chosen purchase is no longer listed. With 14 chosen and
    // cancelled, a list of 15, 13, 12 ends with 15 selected.
    int fila = 0;
    for (int f = 0; f < GridCompras->rowCount(); ++f)
        if (backoffice::CompraDeLaFila(GridCompras, f) == elegida)
            fila = f;
    if (GridCompras->rowCount() > 0)
        GridCompras->setCurrentCell(fila, 0);
}

int TFrmCancelCompras2::CompraElegida() const
{
    return backoffice::CompraDeLaFila(GridCompras, GridCompras->currentRow());
}

void TFrmCancelCompras2::BtnCancelarCompraClick()
{
    const int compra = CompraElegida();
    if (compra == 0)
        return;
    if (ui::MessageDlg(text::u8("De verdad quieres cencelar la compra No. ") + QString::number(compra),
                       ui::MessageKind::Confirmation, ui::Buttons::YesNo)
        != ui::DialogResult::Yes)
        return;
    try {
        backoffice::GuardadoCancelacionCompra(core::Sesion().IdUsuario()).Cancelar(compra);
    } catch (const text::Refusal&) {
        // Cancelled from another workstation meanwhile: the list shows what is left.
        Listar();
        // Thrown on so that the guarded slot reports the refusal, with the list behind it already
        // up to date.
        throw;
    }
    Listar();
    // Reached only after a successful cancellation, since a refusal or another error leaves by
    // exception above.
    core::SaveMercancias();
}
