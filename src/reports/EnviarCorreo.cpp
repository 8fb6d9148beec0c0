/*
 * Shows the mail dialog and sends one PDF through SMTP. Preparar fills in a mailing, and each
 * showing or activation runs Activar, which copies the mail account into the dialog's fields. The
 * event filter remembers which address box lost the focus last, and AgregarCliente uses that to
 * place the addresses of a picked customer. Button3Click then builds the message from the boxes
 * and those fields, and closes the dialog only when the sending succeeds. A single instance is
 * shared through frmEnviarCorreo, so its contents last from one mailing to the next until Preparar
 * replaces them.
 */
#include "reports/EnviarCorreo.h"

#include "customers/EntregaDeClientes.h"
#include "platform/crypto/Secrets.h"
#include "platform/net/MailMessage.h"
#include "platform/net/SmtpClient.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "reports/ConfReportes.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* SitioWeb = "www.zant.com.mx";

// A QPointer turns null when the dialog is destroyed, so frmEnviarCorreo then creates a new one
// instead of returning a dangling pointer.
QPointer<TFrmEnviarCorreo> instance;

// Appends with a semicolon only when the box already has text: "A" plus "B" gives "A;B". An empty
// address changes nothing, and a repeated one is added again.
void agregarDireccion(QLineEdit* caja, const QString& direccion)
{
    if (direccion.isEmpty()) return;
    caja->setText(caja->text().isEmpty() ? direccion : caja->text() + u';' + direccion);
}

// The addresses of a box; a wrong one stops the sending with a message.
std::vector<zant::net::MailAddress> direcciones(const QString& texto)
{
    std::vector<zant::net::MailAddress> lista;
    for (const QString& parte : texto.split(u';', Qt::SkipEmptyParts)) {
        // SkipEmptyParts drops only parts of length zero; a part made of blanks, as in "A; ;B", is
        // dropped here, leaving two addresses.
        if (parte.trimmed().isEmpty()) continue;
        const QString direccion = zant::net::validMailAddress(parte);
        if (direccion.isEmpty()) {
            zant::ui::MessageDlg(QStringLiteral("La dirección de correo \"%1\" no es válida, por "
                                                "favor corrígela, gracias.")
                                     .arg(parte.trimmed()),
                                 zant::ui::MessageKind::Warning, zant::ui::Buttons::Ok);
            // Control must not come back from here, or the line below would add an empty address
            // to the list.
            zant::ui::Abort();
        }
        lista.push_back({QString(), direccion});
    }
    return lista;
}

} // namespace

TFrmEnviarCorreo* frmEnviarCorreo()
{
    // Created without a parent, so no other widget deletes it.
    if (!instance) instance = new TFrmEnviarCorreo();
    return instance;
}

// Replaces only the pointer; a dialog set earlier is not deleted.
void setFrmEnviarCorreo(TFrmEnviarCorreo* dialog) { instance = dialog; }

// Expects lines separated by a bare LF, as toPlainText returns them. "Hola\nAdiós" becomes two
// lines ending in CR LF, followed by two lines holding one space each and the two closing lines.
// An empty message still gives one empty line before them.
QString cuerpoCorreo(const QString& mensaje)
{
    const QStringList lineas = mensaje.split(u'\n');
    return lineas.join(QLatin1String("\r\n")) + QLatin1String("\r\n") + QLatin1String(" \r\n \r\n") +
           QLatin1String("Reporte generado en ZANT Caja 6\r\n") + QLatin1String(SitioWeb) +
           QLatin1String("\r\n");
}

TFrmEnviarCorreo::TFrmEnviarCorreo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEnviarCorreo"));
    setWindowTitle(QStringLiteral("Enviar por Correo Electrónico"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setMinimumSize(700, 500);

    auto* panel = new QGridLayout;
    const auto fila = [&](int row, const QString& etiqueta, QWidget* control, const char* nombre) {
        control->setObjectName(QLatin1String(nombre));
        panel->addWidget(new QLabel(etiqueta, this), row, 0);
        panel->addWidget(control, row, 1);
    };
    TxtPara = new QLineEdit(this);
    TxtCopia = new QLineEdit(this);
    TxtTitulo = new QLineEdit(this);
    LblAdjuntos = new QLabel(this);
    fila(0, QStringLiteral("Para:"), TxtPara, "TxtPara");
    fila(1, QStringLiteral("Copia:"), TxtCopia, "TxtCopia");
    fila(2, QStringLiteral("Título:"), TxtTitulo, "TxtTitulo");
    fila(3, QStringLiteral("Adjuntos:"), LblAdjuntos, "LblAdjuntos");
    Button1 = new QPushButton(QStringLiteral("Clientes"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(QStringLiteral("Enviar"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    panel->addWidget(Button1, 0, 2);
    panel->addWidget(Button3, 1, 2);
    TxtMensaje = new QPlainTextEdit(this);
    TxtMensaje->setObjectName(QStringLiteral("TxtMensaje"));
    TxtMensaje->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtMensaje->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panel);
    layout->addWidget(TxtMensaje, 1);

    // Focus events go to the boxes and not to the dialog, so the dialog must watch both to learn
    // which one was left.
    TxtPara->installEventFilter(this);
    TxtCopia->installEventFilter(this);
    connect(Button3, &QPushButton::clicked, this, zant::ui::guarded(this, &TFrmEnviarCorreo::Button3Click));
    connect(Button1, &QPushButton::clicked, this, zant::ui::guarded(this, [this] {
                zant::customers::BuscarCliente(zant::customers::VentanaEnviarCorreo, this);
            }));
}

// The file is not read here. Its path is only stored until "Enviar", so the file must still exist
// at that moment.
void TFrmEnviarCorreo::Preparar(const QString& titulo, const QString& adjuntoNombre,
                                const QString& adjuntoRuta, const QString& mensaje)
{
    TxtPara->clear();
    TxtCopia->clear();
    TxtTitulo->setText(titulo);
    AdjuntoNombre = adjuntoNombre;
    AdjuntoRuta = adjuntoRuta;
    LblAdjuntos->setText(adjuntoNombre);
    TxtMensaje->setPlainText(mensaje);
}

// Runs again on each activation, so an account changed while the dialog was in the background is
// picked up before the next sending.
void TFrmEnviarCorreo::Activar()
{
    TCuentaCorreo cuenta = confReportes().Correo;
    // Replaces the whole struct, so the server, user and password copied below come from the same
    // account.
    if (cuenta.ConfCuenta.isEmpty()) cuenta = cuentaCorreoRespaldo();
    ConfCuenta = cuenta.ConfCuenta;
    ConfSMTPServer = cuenta.ConfSMTPServer;
    ConfSMPTUser = cuenta.ConfSMPTUser;
    ConfSMTPPass = cuenta.ConfSMTPPass;
    ConfSMTPPuerto = cuenta.ConfSMTPPuerto;
    TxtPara->setFocus();
}

// Adds to what the boxes already hold: with "Copia" remembered and "C" in that box, a customer
// with "A" and "B" leaves "C;A;B".
void TFrmEnviarCorreo::AgregarCliente(const QString& correo, const QString& correo2)
{
    if (CajaDeTexto == QLatin1String("Copia")) {
        agregarDireccion(TxtCopia, correo);
        agregarDireccion(TxtCopia, correo2);
    } else if (CajaDeTexto.isEmpty() || CajaDeTexto == QLatin1String("Para")) {
        agregarDireccion(TxtPara, correo);
        agregarDireccion(TxtCopia, correo2);
    }
}

void TFrmEnviarCorreo::Button3Click()
{
    Button3->setEnabled(false);
    // The destructor enables the button again on every way out: success, a failed sending, or an
    // exception from a wrong address. Without it the reused dialog could stay with "Enviar"
    // disabled.
    const struct Rehabilitar
    {
        QPushButton* boton;
        ~Rehabilitar() { boton->setEnabled(true); }
    } rehabilitar{Button3};

    zant::net::SmtpAccount account;
    account.server = ConfSMTPServer;
    account.port = zant::text::StrToInt(ConfSMTPPuerto);
    account.user = ConfSMPTUser;
    // The password stays protected in the dialog's field and is opened only here, for the sending.
    account.password = zant::crypto::unprotectSecret(ConfSMTPPass, zant::crypto::installationKey());
    account.startTls = confReportes().Correo.ConfUsarTLS == QLatin1String("1");
    account.connection = ConexionSmtp;

    zant::net::MailMessage message;
    message.from = {QString(), ConfCuenta};
    // Both boxes are checked before the client is created, so a wrong address stops the work
    // before any connection is made.
    message.to = direcciones(TxtPara->text());
    message.cc = direcciones(TxtCopia->text());
    message.subject = TxtTitulo->text();
    message.addText(cuerpoCorreo(TxtMensaje->toPlainText()));
    zant::net::MimeFile adjunto;
    adjunto.fileName = AdjuntoNombre;
    // The type is fixed, so AdjuntoRuta has to point to a PDF.
    adjunto.mimeType = QStringLiteral("application/pdf");
    adjunto.path = AdjuntoRuta;
    message.attach(adjunto);

    zant::net::SmtpClient client;
    const zant::net::SmtpResult result = client.send(message, account);
    if (!result.ok()) {
        zant::ui::MessageDlg(result.error, zant::ui::MessageKind::Error, zant::ui::Buttons::Ok, {}, this);
        // Returning without accept keeps the dialog open with its text and addresses, so the user
        // can try again.
        return;
    }
    zant::ui::ShowMessage(QStringLiteral("El correo se ha enviado correctamente!"));
    accept();
}

void TFrmEnviarCorreo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Activar();
}

void TFrmEnviarCorreo::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Qt sends ActivationChange both when the window gains and when it loses activation;
    // isActiveWindow keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activar();
}

// Only notes the box and passes the event on, so the boxes still handle their focus change.
// Leaving another control, such as the title, does not alter the remembered box.
bool TFrmEnviarCorreo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == TxtPara) CajaDeTexto = QStringLiteral("Para");
        else if (watched == TxtCopia) CajaDeTexto = QStringLiteral("Copia");
    }
    return QDialog::eventFilter(watched, event);
}
