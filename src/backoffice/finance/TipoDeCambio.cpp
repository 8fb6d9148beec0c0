/*
 * Shows one stored rate in a small dialog and saves what is typed over it. Each time it is shown,
 * the box is refilled from the settings table. Guardar then passes the text to GuardarTipoDeCambio
 * and keeps the result in the session.
 */
#include "backoffice/finance/TipoDeCambio.h"

#include "backoffice/finance/GuardadoFinanzas.h"
#include "core/Conexiones.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "platform/db/Query.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zant;

TFrmTipoDeCambio* FrmTipoDeCambio = nullptr;

TFrmTipoDeCambio::TFrmTipoDeCambio(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTipoDeCambio"));
    setWindowTitle(text::u8("Configuración Tipo de Cambio"));
    TxtTipoCambio = ui::lineEdit(this, QStringLiteral("TxtTipoCambio"));
    ResaltarAlEnfocar(TxtTipoCambio);
    // Enter in the box already runs Guardar through returnPressed; a default button would be
    // clicked by the same key and save twice.
    BtnGuardar = ui::nonDefaultButton(this, QStringLiteral("BtnGuardar"), QStringLiteral("Guardar"));
    auto* fila = new QHBoxLayout;
    fila->addWidget(ui::label(this, QStringLiteral("Tipo de Cambio:")));
    fila->addWidget(TxtTipoCambio, 1);
    fila->addWidget(BtnGuardar);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(fila);
    resize(380, 80);
    connect(BtnGuardar, &QPushButton::clicked, this, ui::guarded(this, [this] { Guardar(); }));
    connect(TxtTipoCambio, &QLineEdit::returnPressed, this, ui::guarded(this, [this] { Guardar(); }));
}

void TFrmTipoDeCambio::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Typing that was never saved is replaced here by the stored value.
    ui::guard(this, [this] {
        TxtTipoCambio->setText(db::scalar(core::Conexion(QString::fromLatin1(core::CnnPrincipal)),
                                          text::u8("select Valor from tbl_app_configuracion where id = 111"))
                                   .toString());
    });
    TxtTipoCambio->setFocus();
}

void TFrmTipoDeCambio::Guardar()
{
    // The session takes what GuardarTipoDeCambio returns, not the raw text; if that call throws,
    // the old session rate stays and no message appears.
    core::Sesion().ConfTipoCambio = backoffice::GuardarTipoDeCambio(TxtTipoCambio->text());
    ui::MessageDlg(text::u8(backoffice::MensajeTipoDeCambioActualizado), ui::MessageKind::Information, ui::Buttons::Ok);
}
