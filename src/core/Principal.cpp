/*
 * Builds the main window and takes the program through its start. The constructor creates the
 * widgets, actions and keys and installs the window for the core's services. FormCreate then
 * points the connections, fills the session from the company-wide and workstation settings, stores
 * a first administrator password where one is due and runs the registered start steps. The
 * destructor detaches the children's signals, withdraws the window from the core and closes the
 * connections. The session member sesion_ is the state these steps share.
 */
#include "core/Principal.h"

#include "core/Acciones.h"
#include "core/Ayuda.h"
#include "core/ConfAvisos.h"
#include "core/Conexiones.h"
#include "core/DataModule.h"
#include "core/ImagenesPrincipal.h"
#include "core/Menu.h"
#include "core/TecladoNumerico.h"
#include "core/PantallaInicio.h"
#include "core/RegistroDeVentanas.h"
#include "core/RegistroNucleo.h"
#include "core/ShortCuts.h"
#include "core/PerfilRegional.h"
#include "core/SplashScreen.h"
#include "platform/crypto/Passwords.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DbValues.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/files/FileError.h"
#include "platform/files/InstallSettings.h"
#include "platform/files/NumberedLines.h"
#include "platform/files/WindowsPath.h"
#include "platform/text/Delphi.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Shell.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zant;

// The constructor does not set this pointer; the destructor clears it if it still refers to the
// window being destroyed.
TFrmPrincipal* FrmPrincipal = nullptr;

const QString MensajeSinBaseDeDatos = QStringLiteral(
    "No ha sido posible accesar la base de datos, por favor checa la configuración de red, gracias");
const QString MensajeSinBaseDeConfiguracion = QStringLiteral(
    "No ha sido posible accesar la base de datos de configuración, por favor checa la configuración "
    "de red, gracias");
const QString MensajeCierraLasVentanas =
    QStringLiteral("Por favor cierra primero las ventanas que tienes abiertas, gracias");


// Image10 takes the viewport of MdiArea as its parent, so MdiArea must stay declared before
// Image10 in the class: members are initialised in declaration order, not in the order of this
// list.
TFrmPrincipal::TFrmPrincipal(QWidget* parent)
    : QMainWindow(parent)
    , MdiArea(new QMdiArea(this))
    , Image10(new QLabel(MdiArea->viewport()))
    , Image23(new QLabel(this))
    , Herramientas(new QDockWidget(this))
    , Panel4(new QWidget(this))
    , mdiChildrenTabs(new QTabBar(this))
    , BtnRenombrar(new QToolButton(this))
    , BtnRestaurar(new QToolButton(this))
    , BtnCerrar(new QToolButton(this))
    , imgLst24_(core::ImgLst24())
{
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(QString(13, u' ') + QStringLiteral("ZANT Caja 8"));
    setCentralWidget(MdiArea);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    Image10->setObjectName(QStringLiteral("Image10"));
    Image10->setScaledContents(true);
    // It fills the client area (eventFilter keeps it so); until the user chooses a wallpaper it
    // shows the program's start page, not a bare grey area.
    Image10->setAlignment(Qt::AlignCenter);
    Image10->setText(QStringLiteral("<div style='font-size:44pt; font-weight:bold;'>ZANT Caja 8</div>"));
    Image10->setStyleSheet(QStringLiteral("QLabel#Image10 { color: palette(mid); }"));
    Image10->setAutoFillBackground(true);
    // The label shares the viewport with the sub-windows, so it goes to the bottom of the stack to
    // stay behind them.
    Image10->lower();
    MdiArea->viewport()->installEventFilter(this);
    Image23->setObjectName(QStringLiteral("Image23"));
    Image23->setVisible(false);
    Herramientas->setObjectName(QStringLiteral("Herramientas"));
    // A fixed panel: no title, not moved, floated or closed by the user.
    Herramientas->setTitleBarWidget(new QWidget(Herramientas));
    Herramientas->setFeatures(QDockWidget::NoDockWidgetFeatures);
    Herramientas->setWidget(new zant::core::TTecladoNumerico(Herramientas));
    addDockWidget(Qt::RightDockWidgetArea, Herramientas);
    Herramientas->hide();
    resize(1024, 700);
    files::InstallSettings::registerDefaults({
        {QString::fromLatin1(ClaveProgramaSoporteRemoto), QString::fromLatin1(ProgramaSoporteRemotoPorOmision)},
    });
    // Must come before crearAcciones, which enables an action only if its screen, dialogue or
    // special action is found in the registry at that moment.
    core::RegistrarNucleo();
    crearBarraSuperior();
    crearAcciones();
    // Needs the actions of crearAcciones: it finds them by object name and uses them straight
    // away, with no path for a missing one.
    crearAtajos();
    AcMultiempresa = Accion(QStringLiteral("AcMultiempresa"));

    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    // The timer is only set up here; the constructor does not start it.
    Timer3->setInterval(100);
    connect(Timer3, &QTimer::timeout, this, ui::guarded(this, &TFrmPrincipal::Timer3Timer));
    connect(MdiArea, &QMdiArea::subWindowActivated, this, &TFrmPrincipal::subVentanaActivada);
    core::InstalarEscritorio(this);
    core::InstalarVentanaPrincipal(this);
}

QAction* TFrmPrincipal::Accion(const QString& nombre) const
{
    // findChild takes a null string as "any name", so an empty name is turned away before it can
    // return an arbitrary action.
    if (nombre.isEmpty())
        return nullptr;
    return findChild<QAction*>(nombre, Qt::FindDirectChildrenOnly);
}

namespace {
// A new date's activation adds a start page and a bar: the newest child of the class is the one.
template <typename T> T* MasReciente(const QObject& ventana)
{
    const QList<T*> hijos = ventana.findChildren<T*>(Qt::FindDirectChildrenOnly);
    return hijos.isEmpty() ? nullptr : hijos.last();
}
} // namespace

TfrmInicio* TFrmPrincipal::PaginaDeInicio() const
{
    return MasReciente<TfrmInicio>(*this);
}

// Null until a bar has been created, so callers test the result, as UsuarioCambiado does.
TFrmShortCuts* TFrmPrincipal::BarraDeAtajos() const
{
    return MasReciente<TFrmShortCuts>(*this);
}

void TFrmPrincipal::MostrarLogotipo()
{
    Image23->setVisible(true);
}

TFrmPrincipal::~TFrmPrincipal()
{
    // The children go after this part of the window is gone (the MDI area still activates its
    // screens as they close): none of their signals may reach it then.
    for (QObject* hijo : findChildren<QObject*>())
        hijo->disconnect(this);
    // The comparison keeps the pointer intact when it refers to another window.
    if (FrmPrincipal == this)
        FrmPrincipal = nullptr;
    core::QuitarEscritorio(this);
    core::QuitarVentanaPrincipal(this);
    // Both objects are released ahead of the loop below, so their destructors run while the
    // connections have not yet been closed.
    sesion_.UsuarioActual.reset();
    sesion_.Configuracion.reset();
    // The list is wider than what FormCreate points itself: CnnEmpresa, CnnTemporal and
    // CnnComTemporal are closed here as well.
    for (const char* nombre : {core::CnnPrincipal, core::CnnEstacion, core::CnnComplementaria,
                               core::CnnAnexa, core::CnnEmpresa, core::CnnTemporal, core::CnnComTemporal})
        db::closeConnection(QString::fromLatin1(nombre));
}

// Each group of steps has its own try block so that the message fits what failed, and a false
// return ends the method at once. Later steps can therefore rely on the connections and settings
// of the earlier ones.
bool TFrmPrincipal::FormCreate()
{
    sesion_.VersionSoft = QStringLiteral("8.0");
    // Together these two lines say that today's once-a-day activation block has not run yet.
    PrimeraVez = false;
    FechaGuardada = QDate::currentDate();
    AvanceInicio(QStringLiteral("Realizando Conexión con la base de datos..."));
    Herramientas->hide();

    try {
        sesion_.Memo2 = files::readNumberedLines(QDir::current().filePath(QStringLiteral("BaseDeDatos.ini")));
        // Entry 0 is the database folder and entry 1 the connection type. A file with fewer
        // entries is made to fail like an unreadable one, before either is used.
        if (sesion_.Memo2.size() < 2)
            throw files::FileError(QStringLiteral("BaseDeDatos.ini"));
        // A folder text without its closing separator glues the file names to the folder's last
        // name, and those files do not open.
        const QString carpeta = files::mapWindowsPath(sesion_.Memo2.at(0));
        if (DataModule1)
            DataModule1->RutaBaseDeDatos = carpeta;
        sesion_.RutaServer = carpeta;
        sesion_.TipoConn = sesion_.Memo2.at(1);
        sesion_.RutaServerArchivos = carpeta;
        core::UsarMotorDeLaInstalacion();
        // The name is plainly appended: a carpeta of "/datos/caja/" gives
        // "/datos/caja/ZANT_Caja.mdb", while "/datos/caja" would give "/datos/cajaZANT_Caja.mdb".
        core::ApuntarConexion(core::CnnPrincipal, carpeta + QStringLiteral("ZANT_Caja.mdb"), core::TipoBase::Principal);
        core::ApuntarConexion(core::CnnComplementaria, sesion_.RutaServer + QStringLiteral("ZANT_Com_Caja.mdb"),
                              core::TipoBase::Complementaria);
        core::ApuntarConexion(core::CnnAnexa, sesion_.RutaServer + QStringLiteral("ZANT_Ane_Caja.mdb"), core::TipoBase::Anexa);
    } catch (const std::exception&) {
        ui::ShowMessage(MensajeSinBaseDeDatos);
        return false;
    }

    try {
        // The workstation database has a fixed place and does not follow the folder read from
        // BaseDeDatos.ini, hence its own try block and its own message.
        core::ApuntarConexion(core::CnnEstacion, files::mapWindowsPath(QString::fromLatin1(BaseDeConfiguracionWindows)),
                              core::TipoBase::Principal);
    } catch (const std::exception&) {
        ui::ShowMessage(MensajeSinBaseDeConfiguracion);
        return false;
    }

    try {
        sesion_.Configuracion = std::make_unique<TSistema>();
    } catch (const std::exception&) {
        ui::ShowMessage(MensajeSinBaseDeDatos);
        return false;
    }

    // Going on with half of the settings loaded would let every screen work on wrong values.
    try {
        core::AplicarPerfilRegional();
        AvanceInicio(QStringLiteral("Cargando configuraciones globales del sistema..."));
        CargarConf();
        AvanceInicio(QStringLiteral("Cargando configuraciones locales del sistema..."));
        CargarConfLocal();
    } catch (const core::EConfiguracionInvalida& e) {
        // Settings, regional profile and database errors bring their own text, which is shown as
        // it is. An exception of another kind is not turned into a false return here; it leaves
        // FormCreate.
        ui::ShowMessage(e.Mensaje());
        return false;
    } catch (const core::EPerfilRegionalInvalido& e) {
        ui::ShowMessage(e.Mensaje());
        return false;
    } catch (const db::DbError& e) {
        ui::ShowMessage(e.message());
        return false;
    }

    // The first write of the start, once nothing before it can fail: a start that ends with a
    // message leaves the databases as they were.
    try {
        establecerPasswordInicial();
    } catch (const std::exception&) {
        ui::ShowMessage(MensajeSinBaseDeDatos);
        return false;
    }

    try {
        AvanceInicio(QStringLiteral("Consultando avisos ZANT México..."));
        AvisosZANT();
        // This adds the maximised flag to the present state without showing the window, unlike
        // showMaximized.
        setWindowState(windowState() | Qt::WindowMaximized);
    } catch (const std::exception&) {
        // The notices are a background step: start-up goes on without them.
    }

    core::EjecutarPasosDelArranque();

    // Set after both settings passes, so a successful start ends with exactly these formats in the
    // session. The inner double quotes of the second one are part of the stored text.
    sesion_.FormatoMoneda = QStringLiteral("0.00");
    sesion_.FormatoMonedaSQL = QStringLiteral("\"#,##0.00\"");
    return true;
}

void TFrmPrincipal::CargarConf()
{
    // Put back to 1 before every pass, so that a repeated load does not start from the printer
    // value of the previous one.
    sesion_.ConfImpresora = 1;
    core::CargarConfiguracion(sesion_, core::Conexion(core::CnnPrincipal), core::ConfiguracionesGlobales(),
                              [this](int id, const QString& valor) { aplicarImagenFondo(id, valor); });
}

void TFrmPrincipal::CargarConfLocal()
{
    // The empty callback leaves the client area's picture alone; only CargarConf passes the one
    // that leads to aplicarImagenFondo.
    core::CargarConfiguracion(sesion_, core::Conexion(core::CnnEstacion), core::ConfiguracionesLocales(), {});
}

// Called back during the company-wide pass with a setting's id and text. Only the ids that concern
// the background picture have a case; the rest are ignored.
void TFrmPrincipal::aplicarImagenFondo(int id, const QString& valor)
{
    switch (id) {
    case 11:
        cargarFondoPantalla(valor);
        break;
    case 13:
        // Only the horizontal position comes from the setting: with "40" and a present y of 10,
        // the label moves to (40, 10).
        Image10->move(text::StrToInt(valor), Image10->y());
        break;
    case 14:
        // Only the exact text "Si" turns the fill off and makes the label transparent; "No", "si"
        // or an empty text turns it on.
        Image10->setAutoFillBackground(valor != QLatin1String("Si"));
        break;
    default:
        break;
    }
}

// Writes only if the setting has a value, user 1 exists and that user has no password yet, so a
// password already chosen is never overwritten and repeating the call is harmless.
void TFrmPrincipal::establecerPasswordInicial()
{
    const QString inicial =
        files::InstallSettings::instance().value(QString::fromLatin1(ClavePasswordInicialAdministrador));
    if (inicial.isEmpty())
        return;
    const auto cnn = core::Conexion(core::CnnPrincipal);
    // COALESCE makes a NULL password read as empty text, which leaves an invalid result to mean
    // that there is no user 1. The test below needs to tell the two apart.
    const QVariant almacenado =
        db::scalar(cnn, QStringLiteral("SELECT COALESCE(Password, '') FROM tbl_app_usuarios WHERE Id = 1"));
    if (!almacenado.isValid() || !almacenado.toString().isEmpty())
        return;
    db::exec(cnn, QStringLiteral("UPDATE tbl_app_usuarios SET Password = :password WHERE Id = 1"),
             {{QStringLiteral("password"), crypto::hashPassword(inicial)}});
}
