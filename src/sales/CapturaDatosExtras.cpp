/*
 * Asks for the extra values of a sale in up to two columns of boxes that are built once and shown
 * or hidden at each opening. Capturar() prepares the boxes from the settings, runs the window
 * modally and reports whether it was accepted; Valores() is read after that. Typing in a box looks
 * up a suggestion, and the event filter decides whether Enter takes it or saves. sugeridoEn_ holds
 * the index of the box the suggestion belongs to, or -1 for none.
 */
#include "sales/CapturaDatosExtras.h"

#include "core/Conexiones.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "sales/DatosExtrasVenta.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmCapturaDatosExtras* FrmCapturaDatosExtras = nullptr;

using namespace zant;

namespace {

// Boxes per column; from the 14th on a second column.
constexpr int FilasPorColumna = 13;

} // namespace

TFrmCapturaDatosExtras::TFrmCapturaDatosExtras(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCapturaDatosExtras"));
    setWindowTitle(QStringLiteral("Captura de datos extras"));

    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(10);
    for (int k = 0; k < sales::MaximoDatosExtras; ++k) {
        // Created without a parent; adding the grid to the window's main layout further down makes
        // the window their parent.
        LblCampo[k] = new QLabel;
        LblCampo[k]->setObjectName(QStringLiteral("LblCampo%1").arg(k + 1));
        TxtCampo[k] = new QLineEdit;
        TxtCampo[k]->setObjectName(QStringLiteral("TxtCampo%1").arg(k + 1));
        TxtCampo[k]->setMaxLength(255);
        TxtCampo[k]->setMinimumWidth(220);
        TxtCampo[k]->installEventFilter(this);
        // Label and box take two grid columns per block: k = 12 lands in row 12, columns 0 and 1,
        // while k = 13 starts again at row 0 in columns 2 and 3.
        rejilla->addWidget(LblCampo[k], k % FilasPorColumna, (k / FilasPorColumna) * 2);
        rejilla->addWidget(TxtCampo[k], k % FilasPorColumna, (k / FilasPorColumna) * 2 + 1);
        // textEdited fires for typing but not for setText() or clear(), so preparing the boxes or
        // taking a suggestion starts no new lookup.
        connect(TxtCampo[k], &QLineEdit::textEdited, this, [this, k] { ui::guard(this, [this, k] { Sugerir(k); }); });
    }

    BtnGuardar = new QPushButton(QStringLiteral("Guardar"));
    BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
    BtnGuardar->setAutoDefault(false);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(BtnGuardar);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(rejilla);
    principal->addStretch();
    principal->addLayout(abajo);

    // The yellow panel floats just under the box being typed in.
    PnlSugerencia = new QLabel(this);
    PnlSugerencia->setObjectName(QStringLiteral("PnlSugerencia"));
    PnlSugerencia->setAutoFillBackground(true);
    PnlSugerencia->setStyleSheet(QStringLiteral("QLabel { background: #ffff99; color: black; border: 1px solid #b0a000; padding: 2px; }"));
    PnlSugerencia->hide();

    connect(BtnGuardar, &QPushButton::clicked, this, ui::guarded(this, &TFrmCapturaDatosExtras::BtnGuardarClick));
}

void TFrmCapturaDatosExtras::Preparar()
{
    const sales::TConfDatosExtras conf = sales::LeerConfDatosExtras(core::Conexion(core::CnnPrincipal));
    for (int k = 0; k < sales::MaximoDatosExtras; ++k) {
        // With CantidadAMostrar 3 the boxes 0, 1 and 2 are shown. The others are cleared and
        // hidden too, since the window is reused and may have shown more before.
        const bool visible = conf.CantidadAMostrar >= k + 1;
        LblCampo[k]->setText(conf.Campos.value(k));
        TxtCampo[k]->clear();
        LblCampo[k]->setVisible(visible);
        TxtCampo[k]->setVisible(visible);
    }
    OcultarSugerencia();
    adjustSize(); // the window grows with the boxes asked for
    TxtCampo[0]->setFocus();
}

bool TFrmCapturaDatosExtras::Capturar()
{
    Preparar();
    return ui::showModal(this) == QDialog::Accepted;
}

QStringList TFrmCapturaDatosExtras::Valores() const
{
    QStringList valores;
    // isHidden() asks for the box's own flag. isVisible() would be false for every box once the
    // window has closed, which is when the values are read. Hidden boxes still add an empty entry,
    // so position k always belongs to box k.
    for (int k = 0; k < sales::MaximoDatosExtras; ++k)
        valores << (TxtCampo[k]->isHidden() ? QString() : TxtCampo[k]->text());
    return valores;
}

void TFrmCapturaDatosExtras::Sugerir(int campo)
{
    const QString tecleado = TxtCampo[campo]->text();
    // The boxes count from 0, the lookup's fields from 1.
    const QString sugerencia = sales::SugerenciaDatosExtras(core::Conexion(core::CnnPrincipal), campo + 1, tecleado);
    if (sugerencia.isEmpty()) {
        OcultarSugerencia();
        return;
    }
    const QRect caja = TxtCampo[campo]->geometry();
    PnlSugerencia->setText(sugerencia);
    // Box and panel share the window as parent, so the box's geometry can be used as it is. A box
    // at top 40 with height 24 has bottom() 63, and the panel starts at 64.
    PnlSugerencia->setGeometry(caja.left(), caja.bottom() + 1, caja.width(), PnlSugerencia->sizeHint().height());
    PnlSugerencia->show();
    // Brought to the front because it covers whatever box lies below.
    PnlSugerencia->raise();
    sugeridoEn_ = campo;
}

void TFrmCapturaDatosExtras::OcultarSugerencia()
{
    PnlSugerencia->hide();
    sugeridoEn_ = -1;
}

bool TFrmCapturaDatosExtras::eventFilter(QObject* objeto, QEvent* evento)
{
    for (int k = 0; k < sales::MaximoDatosExtras; ++k) {
        if (objeto != TxtCampo[k]) continue;
        if (evento->type() == QEvent::FocusOut) {
            OcultarSugerencia();
        } else if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            // Any other key leaves the loop and goes on to the box as usual.
            if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) break;
            if (sugeridoEn_ == k && PnlSugerencia->isVisible()) {
                TxtCampo[k]->setText(PnlSugerencia->text());
                OcultarSugerencia();
                // The bound is tested first, so the last box does not reach past the array. If
                // there is no next box in use the focus stays, and another Enter then saves.
                if (k + 1 < sales::MaximoDatosExtras && !TxtCampo[k + 1]->isHidden()) TxtCampo[k + 1]->setFocus();
            } else {
                ui::guard(this, [this] { BtnGuardarClick(); });
            }
            return true;
        }
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmCapturaDatosExtras::BtnGuardarClick()
{
    for (int k = 0; k < sales::MaximoDatosExtras; ++k) {
        // The first shown box without text stops the save, whatever the message's answer. Spaces
        // count as text.
        if (!TxtCampo[k]->isHidden() && TxtCampo[k]->text().isEmpty()) {
            ui::MessageDlg(QStringLiteral("Te faltan datos por capturar, gracias!"), ui::MessageKind::Warning,
                           ui::Buttons::OkCancel);
            return;
        }
    }
    accept();
}
