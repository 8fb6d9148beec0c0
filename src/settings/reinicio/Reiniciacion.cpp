/*
 * Lets the user choose which data survive a reset and then runs it. The boxes, their frames and
 * the leader rules come from CajasDeReinicio and CajasLideres, and Cajas maps each key to its
 * check box. After two confirmations BtnReinicializarClick collects the keys of the ticked boxes
 * and passes them to ReiniciarDatos, so an unticked box means deletion. While that runs,
 * reiniciando_ makes closeEvent and reject refuse to close the dialog.
 */
#include "settings/reinicio/Reiniciacion.h"

#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "settings/reinicio/ReinicioDeDatos.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace zant;
using namespace zant::settings;

TFrmReiniciacion* FrmReiniciacion = nullptr;

namespace {

constexpr char MensajeRespaldeAntes[] =
    "ATENCION!! ES ALTAMENTE RECOMENDABLE QUE ANTES DE REALIZAR ESTA ACCION RESPALDE SU BASE DE DATOS!!";

} // namespace

TFrmReiniciacion::TFrmReiniciacion(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmReiniciacion"));
    setWindowTitle(QStringLiteral("Reiniciación de Datos"));
    auto* raiz = new QVBoxLayout(this);
    QLabel* titulo = ui::label(this, QStringLiteral("Selecciona los datos que deseas CONSERVAR"));
    QFont grande = titulo->font();
    grande.setBold(true);
    titulo->setFont(grande);
    raiz->addWidget(titulo);

    auto* grupos = new QGridLayout;
    QHash<QString, QVBoxLayout*> capas;
    int n = 0;
    for (const TCajaDeReinicio& caja : CajasDeReinicio()) {
        const QString grupo = QString::fromUtf8(caja.Grupo);
        // A frame is made when its first box appears, so the table's order sets the places:
        // "Productos" to "Producción" fill the first row and "Ventas" starts the second.
        if (!capas.contains(grupo)) {
            auto* marco = ui::groupBox(this, QStringLiteral("Grp") + QString::number(capas.size() + 1), grupo);
            auto* capa = new QVBoxLayout(marco);
            capas.insert(grupo, capa);
            // Seven groups in two rows; "Ventas" with its eleven boxes takes a column of its own.
            grupos->addWidget(marco, n < 4 ? 0 : 1, n < 4 ? n : n - 4, grupo == QLatin1String("Ventas") ? 1 : 1, 1, Qt::AlignTop);
            ++n;
        }
        QCheckBox* chk = ui::checkBox(this, QStringLiteral("Chk") + QString::fromLatin1(caja.Clave), QString::fromUtf8(caja.Titulo));
        capas[grupo]->addWidget(chk);
        // The key is what ReiniciarDatos looks up, not the caption: two boxes share the caption
        // "Pasivos".
        Cajas.insert(QString::fromLatin1(caja.Clave), chk);
    }
    for (QVBoxLayout* capa : capas) capa->addStretch(1);
    raiz->addLayout(grupos);

    for (const TCajaLider& lider : CajasLideres()) {
        // Leaders start unticked, so their followers start disabled. The keys must exist in
        // CajasDeReinicio: operator[] on a missing one would insert a null pointer.
        for (const char* seguidora : lider.Seguidoras) Cajas[QString::fromLatin1(seguidora)]->setEnabled(false);
        const QString clave = QString::fromLatin1(lider.Lider);
        connect(Cajas[clave], &QCheckBox::toggled, this, [this, clave](bool marcado) { LiderCambiado(clave, marcado); });
    }

    auto* abajo = new QHBoxLayout;
    ChkTodos = ui::checkBox(this, QStringLiteral("ChkTodos"), QStringLiteral("Seleccionar Todos"));
    BtnReinicializar = ui::pushButton(this, QStringLiteral("BtnReinicializar"), QStringLiteral("Reinicializar"));
    abajo->addWidget(ChkTodos);
    abajo->addStretch(1);
    abajo->addWidget(BtnReinicializar);
    raiz->addLayout(abajo);
    Pb = new QProgressBar(this);
    Pb->setObjectName(QStringLiteral("Pb"));
    Pb->setRange(0, GruposDeReinicio);
    Pb->setValue(0);
    raiz->addWidget(Pb);

    connect(ChkTodos, &QCheckBox::toggled, this, [this](bool marcado) {
        // The leaders first, so that their followers are enabled before they are ticked.
        for (const TCajaLider& lider : CajasLideres()) Cajas[QString::fromLatin1(lider.Lider)]->setChecked(marcado);
        // Reaches the boxes without a leader, and also followers changed by hand: a leader already
        // in the wanted state emits no toggled.
        for (QCheckBox* chk : Cajas) chk->setChecked(marcado);
    });
    connect(BtnReinicializar, &QPushButton::clicked, this, ui::guarded(this, &TFrmReiniciacion::BtnReinicializarClick));
}

TFrmReiniciacion::~TFrmReiniciacion()
{
    // Cleared only when it points to this dialog, so destroying another instance leaves the global
    // alone.
    if (FrmReiniciacion == this) FrmReiniciacion = nullptr;
}

// Gives the followers the leader's state, both enabled and ticked. Ticking "Productos" ticks
// "Componentes", "SubProductos" and "Existencias", which may then be unticked one by one;
// unticking it clears and locks them, so no follower is kept without its leader.
void TFrmReiniciacion::LiderCambiado(const QString& lider, bool marcado)
{
    for (const TCajaLider& l : CajasLideres()) {
        if (lider != QLatin1String(l.Lider)) continue;
        for (const char* seguidora : l.Seguidoras) {
            QCheckBox* chk = Cajas[QString::fromLatin1(seguidora)];
            chk->setEnabled(marcado);
            chk->setChecked(marcado);
        }
    }
}

void TFrmReiniciacion::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Over the dialog once it is up; either answer leaves it open.
    QTimer::singleShot(0, this, [this] {
        ui::guard(this, [] { ui::MessageDlg(QString::fromLatin1(MensajeRespaldeAntes), ui::MessageKind::Warning, ui::Buttons::OkCancel); });
    });
}

// The progress callback processes events during the reset, so a close request can arrive while
// ReiniciarDatos is still running.
void TFrmReiniciacion::closeEvent(QCloseEvent* evento)
{
    if (reiniciando_) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

// Escape comes here without a close event, so the flag is tested here as well.
void TFrmReiniciacion::reject()
{
    if (!reiniciando_) QDialog::reject();
}

void TFrmReiniciacion::BtnReinicializarClick()
{
    // The second question is asked only after a Yes to the first; any other answer to either
    // leaves the data untouched.
    if (ui::MessageDlg(QStringLiteral("Estas seguro de querer reiniciar los datos????"), ui::MessageKind::Confirmation, ui::Buttons::YesNo) !=
            ui::DialogResult::Yes ||
        ui::MessageDlg(QStringLiteral("SEGUNDA CONFIRMACION!!! ESTAS SEGURO????"), ui::MessageKind::Confirmation, ui::Buttons::YesNo) !=
            ui::DialogResult::Yes)
        return;
    QSet<QString> conservar;
    for (auto it = Cajas.constBegin(); it != Cajas.constEnd(); ++it)
        if (it.value()->isChecked()) conservar.insert(it.key());
    reiniciando_ = true;
    BtnReinicializar->setEnabled(false);
    // Runs also when ReiniciarDatos throws, so the dialog can be closed or the reset tried again;
    // the bar then stays where it stopped.
    struct TAlTerminar
    {
        TFrmReiniciacion* dialogo;
        ~TAlTerminar()
        {
            dialogo->reiniciando_ = false;
            dialogo->BtnReinicializar->setEnabled(true);
        }
    } alTerminar{this};
    Pb->setValue(0);
    ReiniciarDatos(core::Conexion(core::CnnPrincipal), core::Sesion().RutaServer, QDateTime::currentDateTime(), conservar, [this](int hechos) {
        Pb->setValue(hechos);
        // Only the bar repaints: nothing the user does reaches the open transaction.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Fills the bar when "Existencias" was kept, as the count then ends one short.
    Pb->setValue(GruposDeReinicio);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ui::ShowMessage(QString::fromUtf8(MensajeReinicioTerminado));
}
