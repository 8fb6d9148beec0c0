/*
 * Sets the network role of this computer: standalone, workstation or server. ElegirPapel records
 * the role and starts the matching timer: as server, Timer1 announces the name in Edit1 to the
 * other copies of the program; as workstation, Timer2 checks that ttprofileResourceReceived has
 * heard an announcement. Button2Click turns the role and the server address into the location
 * file. FormCreate must succeed before the window is shown, and FormShow then starts the
 * connection to the other copies.
 */
#include "deploy/ConfigRed.h"

#include "core/Conexiones.h"
#include "deploy/UbicacionDeBase.h"
#include "platform/db/Connection.h"
#include "platform/files/NumberedLines.h"
#include "platform/files/WindowsPath.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/IconTable.h"
#include "platform/ui/Styles.h"

#include <QApplication>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace zant::deploy {

namespace {

constexpr int AnchoDeVentana = 516;
// At 265 the log, which starts at y 273, lies outside the window. At 570 it fits whole, as it ends
// at 273 + 261 = 534.
constexpr int AltoInicial = 265;
constexpr int AltoConRegistro = 570;
constexpr int MaximoNombreDeRed = 15;

// FormCreate opens the connection under this name and the destructor closes it by the same one.
const char ConexionDeRevision[] = "ADOConnection1";

const QString MensajeNoInstalado = QStringLiteral(
    "El sistema ZANT Caja 8 no se encuentra instalado correctamente, favor de contactar a soporte. GRACIAS!");

QFont FuenteGrande()
{
    QFont fuente;
    fuente.setPixelSize(21);
    return fuente;
}

} // namespace

// A message "x" logged at 14:07:09 and 45 milliseconds reads "14:07:09:045 -- x"; NN stands for
// the minutes.
QString LineaDeRegistro(const QDateTime& momento, const QString& mensaje)
{
    return text::FormatDateTime(QStringLiteral("HH:NN:ss:ZZZ"), momento) + QStringLiteral(" -- ") + mensaje;
}

// Keeps the part before the first dot, in capitals, cut to 15 characters:
// "caja-principal-01.local" becomes "CAJA-PRINCIPAL-". Two hosts that differ only after the
// fifteenth character therefore get the same name.
QString NombreDeRed(const QString& nombreDelHost)
{
    return nombreDelHost.section(u'.', 0, 0).toUpper().left(MaximoNombreDeRed);
}

// CustomizeWindowHint turns off the default title bar buttons, so only those listed appear. There
// is no maximise button, in keeping with the fixed size. TipoEquipo starts with the role of the
// radio button checked below.
TFrmPrincipal::TFrmPrincipal(const net::TetheringSettings& red, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , TipoEquipo(QString::fromLatin1(EquipoLocal))
{
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(QStringLiteral("ZANT Configurador de RED"));
    setFixedSize(AnchoDeVentana, AltoInicial);

    RadioButton3 = ui::radioButton(this, QStringLiteral("RadioButton3"),
                                   QStringLiteral("Dejar equipo funcionando como único equipo."));
    RadioButton1 = ui::radioButton(this, QStringLiteral("RadioButton1"),
                                   QStringLiteral("Establecer este equipo como esclavo, formando parte de una red."));
    RadioButton2 = ui::radioButton(this, QStringLiteral("RadioButton2"), QStringLiteral("Establecer este equipo como servidor"));
    RadioButton3->setGeometry(16, 14, 484, 22);
    RadioButton1->setGeometry(16, 40, 484, 22);
    RadioButton2->setGeometry(16, 66, 484, 22);
    // Checked before the handlers are connected, so opening the window neither logs a choice nor
    // touches the timers.
    RadioButton3->setChecked(true);

    Label1 = ui::label(this, QStringLiteral("Dirección Local"), QStringLiteral("Label1"));
    Edit1 = ui::lineEdit(this, QStringLiteral("Edit1"));
    Label2 = ui::label(this, QStringLiteral("Dirección Servidor"), QStringLiteral("Label2"));
    Edit2 = ui::lineEdit(this, QStringLiteral("Edit2"));
    Label1->setGeometry(16, 102, 300, 18);
    Edit1->setGeometry(16, 122, 300, 36);
    Label2->setGeometry(16, 168, 300, 18);
    Edit2->setGeometry(16, 188, 300, 36);
    for (QLineEdit* caja : {Edit1, Edit2})
        caja->setFont(FuenteGrande());
    for (QWidget* oculto : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Edit1),
                            static_cast<QWidget*>(Label2), static_cast<QWidget*>(Edit2)})
        oculto->hide();

    Button2 = ui::toolButton(this, QStringLiteral("Button2"), QStringLiteral("Establecer Configuración"));
    Button2->setIcon(ui::themeIcon(QStringLiteral("network-workgroup")));
    Button2->setIconSize(QSize(48, 48));
    Button2->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Button2->setGeometry(330, 102, 170, 92);
    Button3 = ui::pushButton(this, QStringLiteral("Button3"), QStringLiteral("Ver Registro"));
    Button3->setIcon(ui::themeIcon(QStringLiteral("document-open-recent")));
    Button3->setIconSize(QSize(24, 24));
    Button3->setGeometry(330, 202, 170, 40);

    // The log lies below the first 265 pixels: "Ver Registro" makes the window tall enough to show it.
    Memo1 = ui::named<QPlainTextEdit>(this, QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 273, 500, 261);
    // The lines of the location file before they are saved; never shown.
    Memo2 = ui::named<QPlainTextEdit>(this, QStringLiteral("Memo2"));
    Memo2->hide();

    // The manager has to exist first, since the profile is built on it.
    ttmanager = new net::TetheringManager(this, red);
    ttmanager->setObjectName(QStringLiteral("ttmanager"));
    ttprofile = new net::TetheringProfile(ttmanager, QString::fromLatin1(GrupoDeRed), this);
    ttprofile->setObjectName(QStringLiteral("ttprofile"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Announcements go out about every 500 ms and the workstation checks every 1500 ms, so one
    // late or lost announcement does not yet count as a missing server. Keep the second interval
    // well above the first.
    Timer1->setInterval(500);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1500);

    // toggled fires twice for one choice, once for the button that is left and once for the new
    // one. Only the one that becomes checked runs its handler.
    const auto alElegir = [this](QRadioButton* boton, void (TFrmPrincipal::*manejador)()) {
        connect(boton, &QRadioButton::toggled, this, [this, manejador](bool elegido) {
            if (elegido)
                ui::guard(this, [this, manejador] { (this->*manejador)(); });
        });
    };
    alElegir(RadioButton3, &TFrmPrincipal::RadioButton3Click);
    alElegir(RadioButton1, &TFrmPrincipal::RadioButton1Click);
    alElegir(RadioButton2, &TFrmPrincipal::RadioButton2Click);
    connect(Button2, &QToolButton::clicked, this, ui::guarded(this, &TFrmPrincipal::Button2Click));
    connect(Button3, &QPushButton::clicked, this, ui::guarded(this, &TFrmPrincipal::Button3Click));
    connect(Timer1, &QTimer::timeout, this, ui::guarded(this, &TFrmPrincipal::Timer1Timer));
    connect(Timer2, &QTimer::timeout, this, ui::guarded(this, &TFrmPrincipal::Timer2Timer));
    connect(ttmanager, &net::TetheringManager::pairedFromLocal, this,
            [this](const QString& id) { Log(QStringLiteral("PairedFromLocal:") + id); });
    connect(ttmanager, &net::TetheringManager::pairedToRemote, this,
            [this](const QString& id) { Log(QStringLiteral("PairedToRemote: ") + id); });
    // Every announcement is taken, whoever sends it and whatever its name.
    connect(ttprofile, &net::TetheringProfile::acceptResource, this,
            [](const QString&, const QString&, bool* aceptar) { *aceptar = true; });
    connect(ttprofile, &net::TetheringProfile::resourceReceived, this,
            ui::guarded(this, &TFrmPrincipal::ttprofileResourceReceived));
}

// Runs as well when FormCreate has returned false, because the window object already exists by
// then.
TFrmPrincipal::~TFrmPrincipal()
{
    db::closeConnection(QString::fromLatin1(ConexionDeRevision));
}

bool TFrmPrincipal::FormCreate()
{
    // Nothing is read from it: the database that opens is what tells that the system is installed.
    try {
        db::openConnection(QString::fromLatin1(ConexionDeRevision),
                           db::buildConnectionRule(files::mapWindowsPath(BaseDeLaInstalacion()),
                                                   core::PasswordDeBase(core::TipoBase::Principal)),
                           db::Placement::Workstation);
    } catch (const std::exception&) {
        // An exception while opening the database ends the program: the user reads this message,
        // and false makes EjecutarConfigRed return 1 without showing the window.
        ui::ShowMessage(MensajeNoInstalado);
        return false;
    }
    // The literal is two backslashes, so a computer named CAJA1 is offered as \\CAJA1. This text
    // is what the server announces, and the user can change it.
    Edit1->setText(QStringLiteral("\\\\") + GetPCName());
    return true;
}

QString TFrmPrincipal::GetPCName()
{
    return NombreDeRed(QHostInfo::localHostName());
}

void TFrmPrincipal::Log(const QString& Mensaje)
{
    Memo1->appendPlainText(LineaDeRegistro(QDateTime::currentDateTime(), Mensaje));
}

void TFrmPrincipal::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the window appears again, such as after being minimised. The
    // flag is set before the call, so FormShow runs once even if it throws.
    if (!mostrada_) {
        mostrada_ = true;
        ui::guard(this, [this] { FormShow(); });
    }
}

void TFrmPrincipal::FormShow()
{
    setWindowTitle(QStringLiteral("ZANT Configurador de RED Id:") + ttmanager->identifier());
    Log(QStringLiteral("Identificador Local:") + ttmanager->identifier());
    ttmanager->autoConnect();
}

void TFrmPrincipal::RadioButton3Click()
{
    ElegirPapel(EquipoLocal, QStringLiteral("Equipo seleccionado como independiente"));
}

void TFrmPrincipal::RadioButton1Click()
{
    ElegirPapel(EquipoEsclavo, QStringLiteral("Equipo seleccionado como Esclavo"));
}

void TFrmPrincipal::RadioButton2Click()
{
    ElegirPapel(EquipoServidor, QStringLiteral("Equipo seleccionado como Servidor"));
}

void TFrmPrincipal::ElegirPapel(const char* tipo, const QString& aviso)
{
    // Set ahead of the timers, because Timer1Timer reads it to decide whether to go on announcing.
    TipoEquipo = QString::fromLatin1(tipo);
    Log(aviso);
    const bool servidor = TipoEquipo == QLatin1String(EquipoServidor);
    const bool esclavo = TipoEquipo == QLatin1String(EquipoEsclavo);
    // The server announces its name, the workstation listens for one; a workstation keeps the
    // address it has heard or typed.
    if (!esclavo)
        Edit2->clear();
    Label1->setVisible(servidor);
    Edit1->setVisible(servidor);
    Label2->setVisible(esclavo);
    Edit2->setVisible(esclavo);
    // At most one timer runs: Timer1 for the server, Timer2 for the workstation, neither for a
    // standalone computer. Leaving a role stops its timer here.
    if (servidor)
        Timer1->start();
    else
        Timer1->stop();
    if (esclavo)
        Timer2->start();
    else
        Timer2->stop();
}

void TFrmPrincipal::Button2Click()
{
    // No, Cancel and closing the question all count as a refusal; only Yes goes on.
    if (ui::MessageDlg(QStringLiteral("Confirmas el querer modificar la configuración de red del equipo?"),
                       ui::MessageKind::Confirmation, ui::Buttons::YesNoCancel) != ui::DialogResult::Yes)
        return;
    // A workstation without a server address writes nothing: its red box already says why.
    const QStringList lineas = LineasDeUbicacion(TipoEquipo, Edit2->text());
    if (lineas.isEmpty())
        return;
    // The lines pass through Memo2 joined by line breaks and are split again for writing, so three
    // lines go in and three come out. That holds as long as no line contains a break of its own.
    Memo2->setPlainText(lineas.join(u'\n'));
    files::writeNumberedLines(ArchivoDeUbicacion(), Memo2->toPlainText().split(u'\n'));
    ui::ShowMessage(QStringLiteral("Se ha guardado la configuración correctamente. GRACIAS!"));
}

void TFrmPrincipal::Button3Click()
{
    setFixedSize(AnchoDeVentana, AltoConRegistro);
    // The taller window stays whole on its screen.
    if (QScreen* pantalla = screen()) {
        // Positive when the frame goes past the usable area of the screen. With the frame's bottom
        // at 1100 and the area's at 1040, the window moves up 60. The max keeps the top edge on
        // screen, so on a very low screen the bottom is cut and not the title bar.
        const int sobra = frameGeometry().bottom() - pantalla->availableGeometry().bottom();
        if (sobra > 0)
            move(x(), std::max(pantalla->availableGeometry().top(), y() - sobra));
    }
}

void TFrmPrincipal::Timer1Timer()
{
    // Stopped during the pass, so the next 500 ms count from its end and a slow pass does not
    // overlap with another.
    Timer1->stop();
    // One guard for the whole pass: a copy that went away ends it, and the next pass starts again
    // from the first copy.
    try {
        for (const net::RemoteProfile& perfil : ttmanager->remoteProfiles()) {
            // Sends the text as it stands in Edit1 now, so a name the user corrects goes out with
            // the next pass.
            ttprofile->sendString(perfil, QString::fromLatin1(NombreDelAnuncio), Edit1->text());
            Log(QStringLiteral("Enviando información de servidor a:") + perfil.managerIdentifier);
        }
    } catch (const std::exception&) {
    }
    // The role is looked at again here, so the timer stays stopped if this computer is no longer
    // the server.
    if (TipoEquipo == QLatin1String(EquipoServidor))
        Timer1->start();
}

void TFrmPrincipal::Timer2Timer()
{
    // ServidorInfo means "heard since the last check". An announcement at 0.4 s satisfies the
    // check at 1.5 s, which clears the flag; with nothing more by 3.0 s, that check turns the box
    // red and logs the absence.
    if (!ServidorInfo) {
        Edit2->setText(QString::fromLatin1(SinServidorSeleccionado));
        Edit2->setCursorPosition(0);
        PonerEdit2EnRojo(true);
        Log(QStringLiteral("NO HAY INFORMACION DE SERVIDOR!"));
    }
    ServidorInfo = false;
}

void TFrmPrincipal::ttprofileResourceReceived(const QString&, const QString& valor)
{
    ServidorInfo = true;
    // Announcements can also arrive while this computer is standalone or server. Those leave Edit2
    // alone, as does a value that DireccionAceptable refuses.
    if (TipoEquipo != QLatin1String(EquipoEsclavo) || !DireccionAceptable(valor))
        return;
    Log(QStringLiteral("Recibiendo información de servidor:") + valor);
    PonerEdit2EnRojo(false);
    Edit2->setText(valor);
    // Back to the start, so a long address shows its beginning and not its end.
    Edit2->setCursorPosition(0);
}

void TFrmPrincipal::PonerEdit2EnRojo(bool rojo)
{
    // Starts from the window's palette and not from that of Edit2, so a call with false brings
    // back the normal colours.
    QPalette colores = palette();
    if (rojo) {
        colores.setColor(QPalette::Base, Qt::red);
        colores.setColor(QPalette::Text, Qt::white);
    }
    Edit2->setPalette(colores);
}

// Needs a QApplication already created by the caller, since it builds widgets and runs the event
// loop. Returns 1 when the database does not open, otherwise the exit code of that loop.
int EjecutarConfigRed(const net::TetheringSettings& red)
{
    ui::setApplicationTitle(QStringLiteral("ZANT_ConfigRed"));
    // Carried inside the program; without it the window keeps the default look.
    ui::applyStyle(QStringLiteral("Windows10 Dark"));
    TFrmPrincipal ventana(red);
    if (!ventana.FormCreate())
        return 1;
    ventana.show();
    return QApplication::exec();
}

} // namespace zant::deploy
