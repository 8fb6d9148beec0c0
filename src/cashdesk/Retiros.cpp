/*
 * Modal form that takes cash out of the till: amount, currency, responsible person and a reason
 * chosen from the finance categories. Each showing reloads the reasons, and Enter leads from field
 * to field up to Aceptar. Accepting checks the form, stores the withdrawal, prints it by the id
 * just obtained, has the open sales screen check its cash and closes. The storing comes first
 * because the later steps may fail without undoing it.
 */
#include "cashdesk/Retiros.h"

#include "cashdesk/DocumentosCaja.h"
#include "cashdesk/GuardadoRetiro.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/Query.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "products/ConvencionesCatalogo.h"
#include "sales/VentaAbierta.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace zant;

// Starts null and the constructor does not set it, so test it before use.
TFrmRetiros* FrmRetiros = nullptr;

namespace {

// The reasons are the finance categories, which a new installation has none of.
const char MensajeSinMotivos[] =
    "Aún no hay motivos de retiro. Los motivos son las categorías de Finanzas: se dan de alta en el "
    "menú Finanzas, \"Categorías\".";

} // namespace

TFrmRetiros::TFrmRetiros(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRetiros"));
    setWindowTitle(QStringLiteral("Retiro de Efectivo"));
    txtcantidad = new QLineEdit(this);
    txtcantidad->setObjectName(QStringLiteral("txtcantidad"));
    products::FiltroNumerico(txtcantidad);
    RbPesos = new QRadioButton(QStringLiteral("Pesos"), this);
    RbPesos->setObjectName(QStringLiteral("RbPesos"));
    RbDolares = new QRadioButton(QStringLiteral("Dólares"), this);
    RbDolares->setObjectName(QStringLiteral("RbDolares"));
    auto* moneda = new QButtonGroup(this);
    moneda->addButton(RbPesos);
    moneda->addButton(RbDolares);
    RbPesos->setChecked(true);
    txtresponsable = new QLineEdit(this);
    txtresponsable->setObjectName(QStringLiteral("txtresponsable"));
    LstMotivos = new QListWidget(this);
    LstMotivos->setObjectName(QStringLiteral("LstMotivos"));
    LblSinMotivos = new QLabel(QString::fromUtf8(MensajeSinMotivos), this);
    LblSinMotivos->setObjectName(QStringLiteral("LblSinMotivos"));
    LblSinMotivos->setWordWrap(true);
    LblSinMotivos->hide();
    BitBtn2 = new QPushButton(QStringLiteral("Ca&ncelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BtnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    // Push buttons in a QDialog are auto-default, so Enter on a radio button, which has no event
    // filter, would otherwise press one of them.
    for (QPushButton* b : {BitBtn2, BtnAceptar})
        b->setAutoDefault(false);

    auto* monto = new QHBoxLayout;
    monto->addWidget(new QLabel(QStringLiteral("$"), this));
    monto->addWidget(txtcantidad, 1);
    monto->addWidget(RbPesos);
    monto->addWidget(RbDolares);
    auto* formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Cantidad:"), monto);
    formulario->addRow(QStringLiteral("Responsable:"), txtresponsable);
    auto* motivos = new QVBoxLayout;
    motivos->addWidget(LstMotivos, 1);
    motivos->addWidget(LblSinMotivos);
    formulario->addRow(QStringLiteral("Motivo:"), motivos);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BitBtn2);
    botones->addWidget(BtnAceptar);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(formulario, 1);
    columna->addLayout(botones);
    resize(440, 380);

    ResaltarAlEnfocar(txtcantidad);
    ResaltarAlEnfocar(txtresponsable);
    // Only these three widgets pass their keys through eventFilter; a new field needs adding here
    // and in the Enter chain there. The casts give the braced list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(txtcantidad), static_cast<QWidget*>(txtresponsable),
                       static_cast<QWidget*>(LstMotivos)})
        w->installEventFilter(this);
    connect(BtnAceptar, &QPushButton::clicked, this, ui::guarded(this, &TFrmRetiros::BtnAceptarClick));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded(this, &TFrmRetiros::BitBtn2Click));
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QDialog::reject);
}

// Enter, from the main keys or the number pad, goes from amount to responsible person to reasons,
// and on the reasons presses Aceptar. click() does nothing on a disabled button, so Enter cannot
// start a second save while one is running.
bool TFrmRetiros::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (objeto == txtcantidad)
                txtresponsable->setFocus();
            else if (objeto == txtresponsable)
                LstMotivos->setFocus();
            else if (objeto == LstMotivos)
                BtnAceptar->click();
            // Consumed even after moving the focus, so neither the field nor the dialog handles
            // the same Enter again.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Loading here and not in the constructor lets a dialog that is shown again pick up categories
// added meanwhile. Pesos is restored each time, so a choice of dollars does not carry over to the
// next withdrawal.
void TFrmRetiros::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    RbPesos->setChecked(true);
    ui::guard(this, [this] { CargarMotivos(); });
    txtcantidad->setFocus();
}

// Row n of LstMotivos and entry n of IndiceMotivos belong to the same category: if the query gives
// (7, "Gasolina") and (3, "Renta"), row 1 stands for Id 3. Both are emptied and filled together,
// and sorting the widget by itself would store wrong reasons.
void TFrmRetiros::CargarMotivos()
{
    LstMotivos->clear();
    IndiceMotivos.clear();
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           QStringLiteral("SELECT Id, Categoria FROM tbl_app_categoriasfinanzas ORDER BY Categoria"));
    while (q.next()) {
        LstMotivos->addItem(q.value(1).toString());
        IndiceMotivos.append(q.value(0).toInt());
    }
    LblSinMotivos->setVisible(IndiceMotivos.isEmpty());
}

void TFrmRetiros::Limpiar()
{
    txtcantidad->clear();
    txtresponsable->clear();
    // Qt keeps the current row and the selection apart, so both are reset.
    LstMotivos->setCurrentRow(-1);
    LstMotivos->clearSelection();
}

void TFrmRetiros::BtnAceptarClick()
{
    // Message boxes run their own event loop, so the button stays disabled until the method ends.
    // The scope guard enables it again on every way out, including the incomplete form and an
    // exception from saving.
    BtnAceptar->setEnabled(false);
    const auto habilitar = qScopeGuard([this] { BtnAceptar->setEnabled(true); });
    const int fila = LstMotivos->currentRow();
    // A current row is not enough, because a list can have a current item that is not selected;
    // the reason must be visibly chosen. The window stays open with its entries kept.
    if (txtcantidad->text().isEmpty() || txtresponsable->text().isEmpty() || fila < 0 || !LstMotivos->currentItem()
        || !LstMotivos->currentItem()->isSelected()) {
        ui::ShowMessage(QString::fromUtf8(cashdesk::MensajeRetiroIncompleto));
        return;
    }
    const TSesion& s = core::Sesion();
    cashdesk::TRetiro retiro;
    retiro.Cantidad = text::StrToFloat(txtcantidad->text()); // a lone separator: the conversion error
    retiro.Dolares = RbDolares->isChecked();
    retiro.Responsable = txtresponsable->text();
    // The row number is turned into the category's Id, which is what gets stored.
    retiro.Motivo = IndiceMotivos.value(fila);
    // An exception here or in the conversion above skips everything below, so the entries remain
    // for another try.
    const int id = cashdesk::GuardadoRetiro(s.ConfUsuario, s.ConfTipoCambio, s.ConfRetirosAEgresos).Guardar(retiro);
    // Emptied as soon as the withdrawal is stored and before printing, so that a printer fault
    // does not leave a filled form that could be stored twice.
    Limpiar();
    try {
        cashdesk::ImprimirRetiro(id);
    } catch (const std::exception& e) {
        // The withdrawal is stored: a printer fault is told and the window goes on.
        ui::ShowMessage(QString::fromUtf8(e.what()));
    }
    // The open sales screen checks its cash limit again; without one nothing happens.
    if (sales::IVentaAbierta* venta = sales::VentaAbiertaActual())
        ui::guard(this, [venta] { venta->ChecaEfectivo(); });
    // Also reached after a failed print, so an accepted dialog means a stored withdrawal, not a
    // printed one.
    accept();
}

// Empties the form before closing, since showEvent resets only the currency and the reasons; the
// amount and responsible person would otherwise still be there when the same object is shown
// again.
void TFrmRetiros::BitBtn2Click()
{
    Limpiar();
    reject();
}
