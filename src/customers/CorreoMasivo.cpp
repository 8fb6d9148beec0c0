/*
 * Composes one message and mails it to a category of customers, to all of them, or to the test
 * accounts. Sending reads the accounts afresh, splits them into senders and test addresses, asks
 * for two confirmations unless it is a test, and hands the work to the mailing object. That object
 * reports back through callbacks that feed the log, the progress bar and the closing message. The
 * progress callback processes pending events in the middle of a mailing, so one flag shared by the
 * send action and the close event stops a second mailing and keeps the window open.
 */
#include "customers/CorreoMasivo.h"

#include "core/Conexiones.h"
#include "core/Escritorio.h"
#include "customers/CorreosCorreoMasivo.h"
#include "customers/CuentasCorreoMasivo.h"
#include "customers/EnvioMasivo.h"
#include "platform/text/Utf8.h"
#include "platform/ui/SlidingPanel.h"

#include "platform/db/Query.h"
#include "platform/text/Refusal.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <optional>

using namespace zant;
using namespace zant::customers;

namespace {

const char MsgSinCategoria[] = "Por favor selecciona una categoría de clientes o marca \"Todos\", gracias!";
const char MsgEnviando[] = "Espera a que termine el envío de los correos, gracias!";

// Without a category the filter is dropped, which also reaches customers that have no category at
// all. IS NOT NULL still lets an empty address through, and customers sharing an address give one
// entry each.
QList<TDestinatario> Destinatarios(std::optional<int> categoria)
{
    QSqlQuery q = categoria
                      ? db::exec(core::Conexion(core::CnnPrincipal),
                                 text::u8("SELECT Nombre, Correo FROM tbl_app_clientes WHERE Categoria = :categoria "
                                   "AND Correo IS NOT NULL ORDER BY Id"),
                                 {{text::u8("categoria"), *categoria}})
                      : db::exec(core::Conexion(core::CnnPrincipal),
                                 text::u8("SELECT Nombre, Correo FROM tbl_app_clientes WHERE Correo IS NOT NULL ORDER BY Id"));
    QList<TDestinatario> lista;
    while (q.next())
        lista.append({q.value(0).toString(), q.value(1).toString()});
    return lista;
}

} // namespace

TFrmCorreoMasivo::TFrmCorreoMasivo(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(text::u8("FrmCorreoMasivo"));
    setWindowTitle(text::u8("Correo Masivo a Clientes"));
    resize(1000, 650);

    TxtTitulo = ui::lineEdit(this, text::u8("TxtTitulo"));
    CmbCategoria = ui::comboBox(this, text::u8("CmbCategoria"));
    CmbCategoria->setMinimumWidth(260);
    ChkTodos = ui::checkBox(this, text::u8("ChkTodos"), text::u8("Todos"));
    RbText = ui::radioButton(this, text::u8("RbText"), text::u8("Mandar como Texto"));
    RbHtml = ui::radioButton(this, text::u8("RbHtml"), text::u8("Mandar como HTML"));
    RbText->setChecked(true);
    // The group makes the two formats exclude each other, so reading RbHtml alone is enough to
    // know which one was chosen.
    auto* formato = new QButtonGroup(this);
    formato->addButton(RbText);
    formato->addButton(RbHtml);
    ChkPrueba = ui::checkBox(this, text::u8("ChkPrueba"), text::u8("Correo de Prueba"));
    Memo1 = ui::named<QPlainTextEdit>(this, text::u8("Memo1"));
    Memo2 = ui::named<QPlainTextEdit>(this, text::u8("Memo2"));
    Memo2->setReadOnly(true);
    // The log takes no room until bitacora writes its first line.
    Memo2->hide();
    Pb = ui::named<QProgressBar>(this, text::u8("Pb"));
    Pb->hide();
    AcEnviarCorreos = ui::action(this, text::u8("AcEnviarCorreos"), text::u8("Enviar Correos"));
    AcEnviarCorreos->setIcon(ui::themeIcon(text::u8("mail-send")));
    AcCorreos = ui::action(this, text::u8("AcCorreos"), text::u8("Configuración Correos"));
    AcCorreos->setIcon(ui::themeIcon(text::u8("preferences-system")));

    auto* datos = new QGridLayout;
    datos->addWidget(ui::label(this, text::u8("Título")), 0, 0);
    datos->addWidget(TxtTitulo, 0, 1, 1, 4);
    datos->addWidget(ui::label(this, text::u8("Enviar a:")), 1, 0);
    datos->addWidget(CmbCategoria, 1, 1);
    datos->addWidget(ChkTodos, 1, 2);
    datos->addWidget(RbText, 2, 1);
    datos->addWidget(RbHtml, 2, 2);
    datos->addWidget(ChkPrueba, 2, 3);
    datos->setColumnStretch(4, 1);
    QPushButton* enviar = ui::pushButton(this, text::u8("BtnEnviarCorreos"), AcEnviarCorreos);
    enviar->setMinimumHeight(36);

    auto* textos = new QSplitter(Qt::Vertical, this);
    textos->addWidget(Memo1);
    textos->addWidget(Memo2);
    textos->setStretchFactor(0, 3);
    textos->setStretchFactor(1, 2);

    auto* centro = new QVBoxLayout;
    centro->addLayout(datos);
    centro->addWidget(textos, 1);
    centro->addWidget(Pb);
    centro->addWidget(enviar, 0, Qt::AlignRight);

    PanelHerramientas = new ui::SlidingPanel(text::u8("PanelHerramientas"), ui::SlidingPanel::Handle::Left, this);
    PanelHerramientas->addActionButton(AcCorreos);
    PanelHerramientas->collapse();
    auto* cuerpo = new QHBoxLayout(this);
    cuerpo->addLayout(centro, 1);
    cuerpo->addWidget(PanelHerramientas);

    connect(ChkTodos, &QCheckBox::toggled, CmbCategoria, &QWidget::setDisabled);
    connect(AcEnviarCorreos, &QAction::triggered, this, ui::guarded(this, &TFrmCorreoMasivo::AcEnviarCorreosExecute));
    connect(AcCorreos, &QAction::triggered, this, ui::guarded(this, &TFrmCorreoMasivo::AcCorreosExecute));
    ui::guard(this, [this] { cargarCategorias(); });
    core::PantallaMaximizada(this);
    // Paired with the MdiChildDestruido call in the destructor.
    core::MdiChildCreado(this);
}

TFrmCorreoMasivo::~TFrmCorreoMasivo()
{
    core::MdiChildDestruido(this);
}

// Fills the box and idsDeCategorias_ in step: the id of the entry at index 2 is
// idsDeCategorias_[2]. Sorting or inserting entries in the box alone would send the mail to
// another category.
void TFrmCorreoMasivo::cargarCategorias()
{
    QSqlQuery q = db::exec(core::Conexion(core::CnnPrincipal),
                           text::u8("SELECT Id, Nombre FROM Tbl_App_CategoriasClientes ORDER BY Nombre"));
    CmbCategoria->clear();
    idsDeCategorias_.clear();
    while (q.next()) {
        idsDeCategorias_.append(q.value(0).toInt());
        CmbCategoria->addItem(q.value(1).toString());
    }
    // Adding the first entry to an empty box selects it, so the selection is cleared here and the
    // user has to choose a category on purpose.
    CmbCategoria->setCurrentIndex(-1);
}

void TFrmCorreoMasivo::closeEvent(QCloseEvent* evento)
{
    // A mailing runs on this window's events: it ends before the window does.
    if (enviando_) {
        // The progress callback handles events during the mailing, so a click on the close button
        // can arrive here while AcEnviarCorreosExecute is still on the stack, using this window's
        // members.
        evento->ignore();
        ui::ShowMessage(text::u8(MsgEnviando));
        return;
    }
    QWidget::closeEvent(evento);
}

void TFrmCorreoMasivo::bitacora(const QString& linea)
{
    Memo2->show();
    Memo2->appendPlainText(linea);
}

// Runs the whole mailing before returning. Everything that can refuse or cancel it comes before
// enviando_ is set, so those exits leave the window as it was.
void TFrmCorreoMasivo::AcEnviarCorreosExecute()
{
    // The action is disabled during a mailing too; this covers a call that arrives by another way
    // while events are being processed.
    if (enviando_)
        return;
    const QList<TCuentaCorreoMasivo> todas = LeerCuentasCorreoMasivo(core::Conexion(core::CnnPrincipal));
    QList<TCuentaDeEnvio> cuentas;
    QStringList pruebas;
    for (const TCuentaCorreoMasivo& c : todas) {
        // An account marked Prueba only receives test mail and is never used as a sender; the
        // others only send.
        if (c.Prueba)
            pruebas << c.Correo;
        else
            cuentas << c.DeEnvio();
    }
    const bool prueba = ChkPrueba->isChecked();
    QList<TDestinatario> destinatarios;
    // A test needs neither category nor confirmation, since it goes to the shop's own addresses.
    if (prueba) {
        Pb->setMaximum(static_cast<int>(pruebas.size()));
    } else {
        const int indice = CmbCategoria->currentIndex();
        // The index is -1 while nothing is selected. The upper bound protects the lookup in
        // idsDeCategorias_ below.
        if (!ChkTodos->isChecked() && (indice < 0 || indice >= idsDeCategorias_.size()))
            throw text::Refusal(text::u8(MsgSinCategoria));
        destinatarios = Destinatarios(ChkTodos->isChecked() ? std::nullopt : std::optional<int>(idsDeCategorias_[indice]));
        const QString cuantos = QString::number(destinatarios.size());
        // The customers are read before asking, so the number the user confirms is the size of the
        // very list that is mailed.
        if (ui::MessageDlg(text::u8("Estas apunto de mandar un correo a todos los clientes de la categoría seleccionada(") + cuantos
                               + text::u8(" en total), estas seguro?"),
                           ui::MessageKind::Confirmation, ui::Buttons::YesNo)
            != ui::DialogResult::Yes)
            return;
        if (ui::MessageDlg(text::u8("Esta es una segunda confirmación, estas seguro de mandar un correo a ") + cuantos
                               + text::u8(" clientes?"),
                           ui::MessageKind::Confirmation, ui::Buttons::YesNo)
            != ui::DialogResult::Yes)
            return;
        Pb->setMaximum(static_cast<int>(destinatarios.size()));
    }

    enviando_ = true;
    AcEnviarCorreos->setEnabled(false);
    // The guard restores the flag and the action on every way out, an exception included; without
    // it a failed mailing would leave a window that refuses to close.
    const auto terminar = qScopeGuard([this] {
        enviando_ = false;
        AcEnviarCorreos->setEnabled(true);
    });
    Memo2->clear();
    Pb->setValue(0);
    Pb->show();
    // The title, text and format are copied here, so typing in the boxes during the mailing does
    // not change what later recipients get.
    const TMensajeMasivo mensaje{TxtTitulo->text(), Memo1->toPlainText(), RbHtml->isChecked()};
    TEnviadorSmtp enviador(ConexionSmtp);
    enviador.Bitacora = [this](const QString& linea) { bitacora(linea); };
    TEnvioMasivo envio(enviador);
    envio.Bitacora = [this](const QString& linea) { bitacora(linea); };
    // Each call moves the bar one step towards the maximum set above, then lets the window repaint
    // and take input.
    envio.Avance = [this] {
        Pb->setValue(Pb->value() + 1);
        QCoreApplication::processEvents();
    };
    QString final;
    // The closing text is only kept here and shown once the mailing call has returned, so no
    // message box interrupts the sending.
    envio.Aviso = [&final](const QString& texto) { final = texto; };
    if (prueba)
        envio.EnviarPrueba(mensaje, cuentas, pruebas);
    else
        envio.Enviar(mensaje, cuentas, destinatarios);
    if (!final.isEmpty())
        ui::ShowMessage(final);
}

void TFrmCorreoMasivo::AcCorreosExecute()
{
    PanelHerramientas->collapse();
    // The dialog is created once and reused. It reloads its accounts whenever it is shown, and the
    // next mailing reads them from the database again, so nothing has to be passed back.
    if (!FrmCorreosCorreoMasivo)
        FrmCorreosCorreoMasivo = new TFrmCorreosCorreoMasivo;
    ui::showModal(FrmCorreosCorreoMasivo);
}
