/*
 * Lets another cashier take over the running session: a user is picked, the password checked and
 * the new identity written into the session object. Showing the window runs FormActivate(), which
 * clears LogCor and reloads the list; BitBtn1Click() sets LogCor once its checks have passed.
 * reject() and closeEvent() both ask that flag, so Esc or a close request does nothing before a
 * change has succeeded.
 */
#include "sales/CambiaUsuario.h"

#include "core/Conexiones.h"
#include "core/Login.h"
#include "core/Pestanas.h"
#include "core/Sesion.h"
#include "core/ZANT_Configuracion.h"
#include "core/ZANT_Usuario.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace zant;

TFrmCambiaUsuario* FrmCambiaUsuario = nullptr;

// The extern declarations in the header give these constants external linkage; a namespace-level
// const without one would be local to this file.
const QString MensajeCapturaPassword = QStringLiteral("Por favor captura el password");
const QString MensajePasswordIncorrectoCambio = QStringLiteral("El password es incorrecto, por favor intenta de nuevo");

TFrmCambiaUsuario::TFrmCambiaUsuario(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmCambiaUsuario"));
    setWindowTitle(QStringLiteral("Cambiar Usuario"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(16, 16, 16, 16);
    raiz->setSpacing(6);
    LstUsuario = new QComboBox(this);
    LstUsuario->setObjectName(QStringLiteral("LstUsuario"));
    LstUsuario->setMinimumWidth(260);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    raiz->addWidget(new QLabel(QStringLiteral("Usuario"), this));
    raiz->addWidget(LstUsuario);
    raiz->addWidget(new QLabel(QStringLiteral("Password"), this));
    raiz->addWidget(Edit1);
    raiz->addSpacing(8);
    BitBtn1 = new QPushButton(QStringLiteral("Cambiar Usuario"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    raiz->addWidget(BitBtn1, 0, Qt::AlignRight);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TFrmCambiaUsuario::BitBtn1Click));
    // activated comes only from a choice by the user, not from clear() or addItem(), so reloading
    // the list does not pull the focus to the password.
    connect(LstUsuario, qOverload<int>(&QComboBox::activated), this, [this] { Edit1->setFocus(); });
    Edit1->installEventFilter(this);
    ui::guard(this, [this] { abrirUsuarios(); });
}

void TFrmCambiaUsuario::abrirUsuarios()
{
    LstUsuario->clear();
    auto q = db::exec(core::Conexion(core::CnnPrincipal),
                      QStringLiteral("SELECT Id, Usuario FROM tbl_app_usuarios ORDER BY Usuario"));
    // The user name is the text shown and the Id travels as item data, which BitBtn1Click() reads
    // back with currentData().
    while (q.next())
        LstUsuario->addItem(q.value(1).toString(), q.value(0));
}

void TFrmCambiaUsuario::FormActivate()
{
    LogCor = false;
    abrirUsuarios();
    Edit1->clear();
    LstUsuario->setFocus();
    // Dropped down once the window is on screen.
    QTimer::singleShot(0, LstUsuario, [lista = LstUsuario] {
        // The timer fires on a later turn of the event loop, when the window may already be hidden
        // again. LstUsuario is also the timer's context, so nothing runs once the box is
        // destroyed.
        if (lista->isVisible())
            lista->showPopup();
    });
}

void TFrmCambiaUsuario::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Centres on the parent's window: with that window 1000 x 700 at (100, 50) and this one 300 x
    // 200, the centres are (599, 399) and (149, 99), so it moves to (450, 300).
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    ui::guard(this, [this] { FormActivate(); });
}

void TFrmCambiaUsuario::BitBtn1Click()
{
    if (Edit1->text().isEmpty()) {
        ui::ShowMessage(MensajeCapturaPassword);
        return;
    }
    const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
    // With an empty list currentData() is invalid and gives 0.
    const int usuarioId = LstUsuario->currentData().toInt();
    auto usuario = db::exec(cnn,
                            QStringLiteral("SELECT Id, Nombre, Password, Activo FROM tbl_app_usuarios WHERE Id = :usuario"),
                            {{QStringLiteral("usuario"), usuarioId}});
    // The row must be fetched first: its Password column feeds the check. A user deleted since the
    // list was read gets the same message as a wrong password.
    if (!usuario.next() || !VerificarPasswordUsuario(cnn, usuarioId, Edit1->text(), usuario.value(2).toString())) {
        ui::ShowMessage(MensajePasswordIncorrectoCambio);
        Edit1->setFocus();
        return;
    }
    // As at the login, an inactive user cannot take over the program.
    if (!usuario.value(3).isNull() && !db::readBool(usuario.value(3))) {
        // A NULL in Activo counts as active; only a stored value that reads as false ends here.
        ui::ShowMessage(MensajeUsuarioInactivo);
        LstUsuario->setFocus();
        return;
    }
    const QString nombre = usuario.value(1).toString();
    try {
        // Set before the session is touched, so that the window may close even if one of the next
        // steps throws.
        LogCor = true;
        TSesion& sesion = core::Sesion();
        sesion.ConfUsuario = usuarioId;
        sesion.NombreUsuario = nombre;
        sesion.UsuarioActual = std::make_unique<TUsuario>();
        sesion.UsuarioActual->SelUsuarioPorId(usuarioId);
        // Called last, when the Id, the name and the user object in the session all belong to the
        // new user.
        core::UsuarioCambiado();
    } catch (...) {
        // The change has happened: the window closes and the error is shown after it.
        accept();
        throw;
    }
    accept();
}

void TFrmCambiaUsuario::reject()
{
    if (LogCor)
        QDialog::reject();
}

void TFrmCambiaUsuario::closeEvent(QCloseEvent* evento)
{
    if (LogCor)
        QDialog::closeEvent(evento);
    else
        evento->ignore();
}

bool TFrmCambiaUsuario::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Edit1) {
        if (evento->type() == QEvent::FocusIn)
            ResaltaCampo(Edit1);
        else if (evento->type() == QEvent::FocusOut)
            RestauraCampo(Edit1);
        else if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                // Returning true afterwards keeps Enter from travelling on to the line edit and
                // the dialog.
                BitBtn1->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
