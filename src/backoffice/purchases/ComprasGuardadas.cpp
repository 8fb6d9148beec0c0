/*
 * Parks the purchase being captured under a name, or brings a parked one back, in a modal dialog
 * whose list serves both jobs. Mostrar keeps the purchase screen in Padre and shows the panel for
 * one job; the show event then fills the list and places the focus. Saving takes the capture from
 * Padre and writes it, while opening reads the chosen purchase from the database and hands it to
 * Padre. Grid rows and IdsDeCompras run in parallel, so a row number is also the index of its Id.
 */
#include "backoffice/purchases/ComprasGuardadas.h"

#include "backoffice/purchases/CompraGuardada.h"
#include "backoffice/purchases/Compras.h"
#include "platform/text/Delphi.h"
#include "platform/text/Refusal.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/EntornoProductos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace zant;
using namespace zant::backoffice;

TFrmComprasGuardadas* FrmComprasGuardadas = nullptr;

namespace {

constexpr char MensajeSinNombreDeCompra[] = "Por favor escribe el nombre con el que quieres guardar la compra, gracias!";

// Only an explicit Yes counts; any other result of the dialog is taken as a refusal.
bool Confirmado(const char* pregunta)
{
    return ui::MessageDlg(text::u8(pregunta), ui::MessageKind::Confirmation, ui::Buttons::YesNo) == ui::DialogResult::Yes;
}

} // namespace

TFrmComprasGuardadas::TFrmComprasGuardadas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmComprasGuardadas"));
    setWindowTitle(QStringLiteral("Compras Guardadas"));
    resize(620, 440);

    DBGrid1 = ui::listGrid(this, QStringLiteral("DBGrid1"),
                           {QStringLiteral("Nombre"), QStringLiteral("Proveedor"), QStringLiteral("Fecha")});
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->setColumnWidth(0, 220);
    DBGrid1->setColumnWidth(1, 200);
    DBGrid1->setColumnWidth(2, 150);
    // Lets eventFilter see the grid's keys before the grid handles them.
    DBGrid1->installEventFilter(this);

    PnGuardar = new QWidget(this);
    PnGuardar->setObjectName(QStringLiteral("PnGuardar"));
    auto* guardar = new QHBoxLayout(PnGuardar);
    guardar->setContentsMargins(0, 0, 0, 0);
    TxtNombre = ui::lineEdit(PnGuardar, QStringLiteral("TxtNombre"));
    BtnGuardar = ui::nonDefaultButton(PnGuardar, QStringLiteral("BtnGuardar"), QStringLiteral("Guardar"));
    guardar->addWidget(ui::label(PnGuardar, QStringLiteral("Nombre:")));
    guardar->addWidget(TxtNombre, 1);
    guardar->addWidget(BtnGuardar);

    PnAbrir = new QWidget(this);
    PnAbrir->setObjectName(QStringLiteral("PnAbrir"));
    auto* abrir = new QHBoxLayout(PnAbrir);
    abrir->setContentsMargins(0, 0, 0, 0);
    BtnAbrir = ui::nonDefaultButton(PnAbrir, QStringLiteral("BtnAbrir"), QStringLiteral("Abr&ir"));
    abrir->addStretch(1);
    abrir->addWidget(BtnAbrir);

    ProgressBar1 = ui::named<QProgressBar>(this, QStringLiteral("ProgressBar1"));
    // The range is 0 to 1 because a QProgressBar with both ends at 0 shows a busy animation
    // instead of an empty bar.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(DBGrid1, 1);
    capa->addWidget(PnGuardar);
    capa->addWidget(PnAbrir);
    capa->addWidget(ProgressBar1);
    PnAbrir->hide();

    // BtnGuardarClick throws when the name is empty, and Qt does not support exceptions leaving a
    // slot, so the handlers are connected through ui::guarded.
    connect(TxtNombre, &QLineEdit::returnPressed, this, ui::guarded(this, &TFrmComprasGuardadas::BtnGuardarClick));
    connect(BtnGuardar, &QPushButton::clicked, this, ui::guarded(this, &TFrmComprasGuardadas::BtnGuardarClick));
    connect(BtnAbrir, &QPushButton::clicked, this, ui::guarded(this, &TFrmComprasGuardadas::BtnAbrirClick));
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, ui::guarded(this, &TFrmComprasGuardadas::BtnAbrirClick));
}

void TFrmComprasGuardadas::MostrarParaGuardar(TFrmCompras* padre)
{
    Mostrar(padre, true);
}

void TFrmComprasGuardadas::MostrarParaAbrir(TFrmCompras* padre)
{
    Mostrar(padre, false);
}

// Padre is set only while the modal call runs; outside it both click handlers return at once. The
// panels are switched before showing because showEvent picks the focus by which one is visible.
void TFrmComprasGuardadas::Mostrar(TFrmCompras* padre, bool guardar)
{
    Padre = padre;
    PnGuardar->setVisible(guardar);
    PnAbrir->setVisible(!guardar);
    ProgressBar1->setValue(0);
    ui::showModal(this);
    Padre = nullptr;
}

void TFrmComprasGuardadas::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ui::guard(this, [this] { LeerLista(); });
    if (PnGuardar->isVisible())
        TxtNombre->setFocus();
    else
        DBGrid1->setFocus();
}

// The query runs before the grid is emptied, so a failed read leaves the old rows and Ids
// matching.
void TFrmComprasGuardadas::LeerLista()
{
    const QList<TCompraEnLista> compras = ComprasGuardadas(products::ConexionPrincipal());
    DBGrid1->setRowCount(0);
    IdsDeCompras.clear();
    for (const TCompraEnLista& c : compras) {
        const int fila = DBGrid1->rowCount();
        DBGrid1->insertRow(fila);
        // In Delphi formats "nn" is minutes and "mm" months: 5 March at 14:07:09 ends in
        // "14:07:09" and starts with "05/03".
        const QString textos[] = {c.Nombre, c.Proveedor,
                                  text::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), c.Fecha)};
        for (int col = 0; col < 3; ++col)
            DBGrid1->setItem(fila, col, new QTableWidgetItem(textos[col]));
        IdsDeCompras << c.Id;
    }
    // With a current row from the start, Enter can open the first purchase without a click.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(0, 0);
}

void TFrmComprasGuardadas::BtnGuardarClick()
{
    if (!Padre)
        return;
    const QString nombre = TxtNombre->text().trimmed();
    if (nombre.isEmpty()) {
        TxtNombre->setFocus();
        throw text::Refusal(text::u8(MensajeSinNombreDeCompra));
    }
    // The question appears only for a name already in use. Without a Yes nothing is written, and
    // the name stays selected for retyping.
    if (ExisteCompraGuardada(products::ConexionPrincipal(), nombre) && !Confirmado(MensajeCompraGuardadaExiste)) {
        TxtNombre->setFocus();
        TxtNombre->selectAll();
        return;
    }
    const TCompraGuardada compra = Padre->CompraParaGuardar(nombre);
    // A capture of 12 lines gives a maximum of 12; one without lines gives 1, never 0.
    ProgressBar1->setRange(0, std::max<int>(1, int(compra.Lineas.size())));
    GuardarCompraGuardada(compra);
    ProgressBar1->setValue(ProgressBar1->maximum());
    ui::ShowMessage(text::u8(MensajeCompraGuardada));
    // Reached only when the save did not throw, so a failure leaves the dialog open with the name
    // still typed.
    accept();
}

void TFrmComprasGuardadas::BtnAbrirClick()
{
    if (!Padre)
        return;
    const int fila = DBGrid1->currentRow();
    // currentRow is -1 when no row is current, as with an empty list.
    if (fila < 0 || fila >= IdsDeCompras.size())
        return;
    if (!Confirmado(PreguntaAbrirCompraGuardada))
        return;
    const std::optional<TCompraGuardada> compra = LeerCompraGuardada(products::ConexionPrincipal(), IdsDeCompras[fila]);
    if (!compra) {
        // Overwritten by another workstation meanwhile: the list as it stands now.
        LeerLista();
        return;
    }
    ProgressBar1->setRange(0, std::max<int>(1, int(compra->Lineas.size())));
    // A parked line that cannot be read throws here before the capture changes, and accept is then
    // skipped, so another purchase can be chosen.
    Padre->AbrirCompraGuardada(*compra);
    ProgressBar1->setValue(ProgressBar1->maximum());
    accept();
}

bool TFrmComprasGuardadas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // This call does not come through a guarded connection, so it needs its own guard.
            ui::guard(this, [this] { BtnAbrirClick(); });
            // Consumes the key, so neither the grid nor the dialog acts on the same Enter.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
