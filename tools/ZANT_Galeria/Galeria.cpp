// The screen gallery: starts ZANT Caja 8 the way the program starts, answers its login as the
// administrator and saves a picture of every screen as the X server shows it (the root window,
// not a rendering of the widget), so that painting faults show. scripts/gallery runs it on a
// virtual display with a window manager.
//
//     ZANT_Galeria <installation folder> <picture folder> [--estilo <style name>]
//     ZANT_Galeria --checador <installation folder> <picture folder>
//
// With --checador it pictures the price checker instead, started from the installation's
// VerificadorDePrecios/ as its program starts: waiting for a scan, showing a scanned product, and
// with its exit login open; then it logs in as the administrator, which ends the kiosk.
// The installation is a fresh demo one; its administrator password is read from its settings.
// With --estilo the administrator's stored style is set before the login, as the style chooser
// would, so that the login applies it. Exit code: 0 when every window was shown and pictured.
//
//     ZANT_Galeria --despliegue <installation folder> <SetupFiles folder> <picture folder>
//
// pictures the deployment tools instead: the installer idle, its boxes and finished (installing
// from the SetupFiles folder into a temporary home), and the network configurator on the
// installation in each role with its log open, a workstation with and without a server.

#include "backoffice/finance/CuentasxPagar.h"
#include "backoffice/inventory/AsignacionMateriales.h"
#include "backoffice/inventory/OrdenProduccion.h"
#include "backoffice/purchaseorders/OrdenDeCompra.h"
#include "backoffice/purchases/CompraGuardada.h"
#include "backoffice/purchases/CargarXMLCompras.h"
#include "backoffice/purchases/Compras.h"
#include "backoffice/purchases/ComprasGuardadas.h"
#include "backoffice/purchases/ReimpresionCompras.h"
#include "backoffice/purchases/RejillaCompra.h"
#include "backoffice/purchases/VistaCompra.h"
#include "cashdesk/CorteDeCaja.h"
#include "checker/Checador.h"
#include "checker/Principal.h"
#include "cashdesk/GuardadoCorte.h"
#include "core/ConfApariencia.h"
#include "core/Ayuda.h"
#include "core/Conexiones.h"
#include "core/Inicio.h"
#include "core/Login.h"
#include "core/Menu.h"
#include "core/Escritorio.h"
#include "core/Principal.h"
#include "core/RegistroDeVentanas.h"
#include "customers/BuscarOrdenDeTrabajo.h"
#include "customers/EntregaDeOrdenes.h"
#include "customers/OrdenesDeTrabajo.h"
#include "core/busqueda/Buscar.h"
#include "core/diagnostico/Diagnostico.h"
#include "credit/AgregarSaldos.h"
#include "credit/CancelacionesCredito.h"
#include "credit/Credito.h"
#include "credit/HistorialPagos.h"
#include "credit/SeguimientoNota.h"
#include "customers/EntregaMercancia.h"
#include "customers/HistorialEntregas.h"
#include "platform/ui/SlidingPanel.h"
#include "deploy/ConfigRed.h"
#include "deploy/Setup.h"
#include "invoicing/stamping/Timbrado.h"
#include "legacyimport/ImportarBaseZANT.h"
#include "legacyimport/PasosDeImportacion.h"
#include "platform/crypto/Passwords.h"
#include "platform/files/InstallRoot.h"
#include "platform/report/ReportDesignerWindow.h"
#include "reports/OpcionesExportacion.h"
#include "reports/Reporte.h"
#include "reports/ReporteConf.h"
#include "reports/ventas/GraficaVentas.h"
#include "reports/RepEtiquetasCB.h"
#include "reports/RepEtiquetasCBConf.h"
#include "programa/CatalogoDeDemostracion.h"
#include "programa/RegistroDeCarpetas.h"
#include "sales/Cotizaciones.h"
#include "sales/PanelTactil.h"
#include "sales/Ventas.h"
#include "platform/files/InstallSettings.h"
#include "platform/ui/Application.h"
#include "platform/db/Query.h"
#include "platform/net/Tethering.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Styles.h"
#include "products/BuscaProductos.h"
#include "products/CodigosDeBarraExtras.h"
#include "products/EtiquetasRapidas.h"
#include "products/ExistenciasAlmacenes.h"
#include "products/GuardadoOferta.h"
#include "products/HistCostos.h"
#include "products/ProductoEnEdicion.h"
#include "products/SeleccionClaveSAT.h"
#include "products/SeleccionUnidad.h"
#include "topups/PublicidadRecargas.h"
#include "topups/RecargasyServicios.h"
#include "topups/SplashRecargas.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMessageBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QProgressBar>
#include <QTreeWidget>
#include <QUdpSocket>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <utility>
#include <memory>

using namespace zant;

namespace {

// Painting has settled when two pictures this far apart are the same.
constexpr int IntervaloDeFotos = 60;
// Milliseconds, like the two below: how long a picture may wait for the screen to settle, how
// often a condition is looked at, and how long a window may take to show before it counts as an
// error.
constexpr int LimiteDeReposo = 5000;
constexpr int IntervaloDeRevision = 20;
constexpr int LimiteParaMostrarse = 15000;

// Typed at the login to bring up the refusal's message before the real password is used.
const QString PasswordEquivocado = QStringLiteral("no-es-el-password");

// The help pages by the names that MostrarAyuda takes; each is pictured twice, over the desktop
// and over the open menu.
const QStringList PaginasDeAyuda{QStringLiteral("Ayuda"), QStringLiteral("Shortcuts1"),
                                 QStringLiteral("Shortcuts2"), QStringLiteral("Shortcuts3")};

void Informar(const QString& texto)
{
    // Progress and errors go to standard error, one line each.
    std::fprintf(stderr, "galeria: %s\n", qPrintable(texto));
}

// Beacon ports of 127.0.0.1 for the configurator and the copy that plays its server.
QList<quint16> PuertosDeLoopback(int cuantos)
{
    // Binding to port 0 lets the system choose. The sockets stay open until the last port is
    // known, so the same port cannot be given twice, and they close on return so that the
    // configurator and its companion can bind them.
    std::vector<std::unique_ptr<QUdpSocket>> tomados;
    QList<quint16> puertos;
    for (int i = 0; i < cuantos; ++i) {
        tomados.push_back(std::make_unique<QUdpSocket>());
        tomados.back()->bind(QHostAddress::LocalHost, 0);
        puertos << tomados.back()->localPort();
    }
    return puertos;
}

net::TetheringSettings RedDeLoopback(const QList<quint16>& puertos, int indice)
{
    // `indice` picks this copy's own port, while the targets list the ports of both copies. On one
    // computer the two cannot share a beacon port, so each has to be told where the other listens.
    net::TetheringSettings red;
    red.bindAddress = QHostAddress(QHostAddress::LocalHost);
    red.beaconPort = puertos.value(indice);
    for (quint16 puerto : puertos)
        red.beaconTargets.append({QHostAddress(QHostAddress::LocalHost), puerto});
    return red;
}

bool Expuesta(const QWidget* w)
{
    // Accepts null and windows already closed, so callers may pass activeModalWidget() as it
    // comes.
    if (!w || !w->isVisible())
        return false;
    // Visible only means that show() was called. The native window is exposed once the display has
    // put it on the screen, and before that a picture would miss it. The handle is null until the
    // native window exists.
    const QWindow* ventana = w->window()->windowHandle();
    return ventana && ventana->isExposed();
}

void Esperar(int ms)
{
    // A nested event loop instead of a sleep: painting, timers and network go on meanwhile.
    // Windows may therefore open, close or be destroyed during the wait, which is why callers keep
    // QPointers.
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

bool EsperarA(const std::function<bool()>& listo, int limiteMs)
{
    QElapsedTimer reloj;
    reloj.start();
    // The condition is looked at before the first wait, so one that already holds costs nothing.
    // The limit is checked between waits, so the whole may take one interval longer than asked.
    while (!listo()) {
        if (reloj.elapsed() > limiteMs)
            return false;
        Esperar(IntervaloDeRevision);
    }
    return true;
}

void Cerrar(QWidget* ventana)
{
    // A dialog is rejected, so that what was typed for the picture is not accepted. Other widgets
    // are closed, and null does nothing.
    if (auto* dialogo = qobject_cast<QDialog*>(ventana)) {
        dialogo->reject();
        // A window that may not be left without its step done (the change of user) is closed
        // all the same once pictured.
        if (dialogo->isVisible())
            dialogo->done(QDialog::Rejected);
    }
    else if (ventana)
        ventana->close();
}

// Closes every modal window still open (a step that failed leaves no box behind it).
void CerrarModales()
{
    // Ten rounds at most, so that a window which refuses to close or opens another does not hold
    // the run for ever. The short wait lets the closed window's own loop end and the one below it
    // become active.
    for (int vuelta = 0; vuelta < 10 && QApplication::activeModalWidget(); ++vuelta) {
        Cerrar(QApplication::activeModalWidget());
        Esperar(IntervaloDeRevision);
    }
}

// The product being edited in the catalogue, for the windows that read it.
class TProductoDeDemostracion : public products::TProductoEnEdicion
{
public:
    // Product 1 is the first of the demo catalogue. The two setters do nothing, so a key or unit
    // chosen in those windows changes no product.
    int ProductoActual() const override { return 1; }
    void PonerClaveSAT(const QString&, const QString&) override {}
    void PonerUnidadSAT(const QString&, const QString&) override {}
};

// Drives the program from inside its own event loop and saves the pictures. A modal window blocks
// whoever opens it, so the pattern throughout is to set a watch first (CuandoSeCumpla, Modal or
// one of the FotografiarModal helpers) and then open the window; the watch fires within the
// window's loop, takes the picture and closes it. A step that fails adds to the error count and
// the tour goes on, so one run reports as many faults as it can.
class TGaleria
{
public:
    TGaleria(const QString& salida, const QString& estilo)
        : salida_(salida)
        , estilo_(estilo)
    {
    }

    // Decides the exit code: zero errors is the condition for 0.
    int Errores() const { return errores_; }

    void Error(const QString& texto)
    {
        ++errores_;
        Informar(QStringLiteral("ERROR: ") + texto);
    }

    // Runs paso once listo() holds, looking every few milliseconds from whichever event loop
    // runs (a modal dialog's too); after the limit it counts an error and closes what is modal.
    void CuandoSeCumpla(const QString& que, std::function<bool()> listo, std::function<void()> paso)
    {
        // Timer and clock are on the heap because this call returns at once, while the watch goes
        // on until it succeeds or runs out of time; both ways out free the two of them.
        auto* revision = new QTimer;
        auto* reloj = new QElapsedTimer;
        reloj->start();
        revision->setInterval(IntervaloDeRevision);
        QObject::connect(revision, &QTimer::timeout, revision, [=, this] {
            if (listo()) {
                // Stopped before paso runs: paso waits in nested loops, and a timer still running
                // would start it again from there.
                revision->stop();
                // Deferred, because the lambda being run belongs to this timer. The nested loops
                // of paso do not carry out that deletion, so the lambda and what it captured last
                // until paso is done.
                revision->deleteLater();
                delete reloj;
                paso();
            } else if (reloj->elapsed() > LimiteParaMostrarse) {
                revision->stop();
                revision->deleteLater();
                delete reloj;
                Error(que + QStringLiteral(": no se mostró"));
                // The window that did appear, if there is one, may be blocking the code that
                // opened it. Closing it lets that code return and the tour continue.
                CerrarModales();
            }
        });
        revision->start();
    }

    // The screen as the X server shows it, once painting has settled.
    void Fotografiar(const QString& nombre)
    {
        QScreen* pantalla = QGuiApplication::primaryScreen();
        // Starts as a null image, which equals no real picture, so at least two are taken, 60 ms
        // apart, before the screen counts as still.
        QImage anterior;
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            Esperar(IntervaloDeFotos);
            // Window 0 is the root window, so the picture holds whatever lies on the screen, with
            // the window frames and the boxes above them.
            QImage actual = pantalla->grabWindow(0).toImage();
            if (actual == anterior)
                break;
            // A screen that keeps moving, such as one with an animation, is saved as it stands
            // after five seconds. That is reported but not counted as an error.
            if (reloj.elapsed() > LimiteDeReposo) {
                Informar(nombre + QStringLiteral(": la pantalla no se quedó quieta; se guarda la última"));
                anterior = std::move(actual);
                break;
            }
            anterior = std::move(actual);
        }
        // Names come from classes, objects and page names, so each run of other characters becomes
        // one underscore: "Categoría 1" gives "Categor_a_1". A name used twice overwrites the
        // earlier picture.
        static const QRegularExpression prohibidos(QStringLiteral("[^A-Za-z0-9_-]+"));
        const QString archivo = QDir(salida_).filePath(QString(nombre).replace(prohibidos, QStringLiteral("_"))
                                                       + QStringLiteral(".png"));
        if (!anterior.save(archivo))
            Error(QStringLiteral("no se pudo guardar ") + archivo);
        else
            Informar(archivo);
    }

    // The login: its window, a wrong password's message, then the administrator's password.
    void Acceso()
    {
        // Stored for user 1, the administrator who logs in below. It has to be there before the
        // login, which is when the style is applied.
        if (!estilo_.isEmpty())
            core::GuardarTema(1, estilo_);
        Fotografiar(QStringLiteral("TFrmLogin"));
        FrmLogin->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("admin"));
        FrmLogin->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(PasswordEquivocado);
        // The watch is set before the click, since the click does not return while the message is
        // open. The login window is named as the one below, because it is modal too.
        FotografiarModal(QStringLiteral("TFrmLogin-PasswordIncorrecto"), FrmLogin);
        FrmLogin->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();

        // The installation's own initial password replaces the wrong one once the message is
        // closed.
        FrmLogin->findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(files::InstallSettings::instance().value(
            QString::fromLatin1(ClavePasswordInicialAdministrador)));
        // Set before the last click, because the desktop appears after this function has returned
        // to the login's loop. It waits for the menu as well as the main window, and for no modal
        // window to remain, so that the tour does not start under the login or a start-up box.
        CuandoSeCumpla(
            QStringLiteral("TFrmPrincipal"),
            [] {
                return Expuesta(FrmPrincipal) && FrmMenu && FrmMenu->isVisible()
                       && !QApplication::activeModalWidget();
            },
            [this] { Escritorio(); });
        FrmLogin->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    }

    // The deployment tools, each as its program shows it: the installer (its own look) idle, each
    // of its boxes and finished; then the configurator in its dark style, in each role with the
    // log open, a workstation before and after a server announced itself, and its question.
    void Despliegue(const QString& setupFiles)
    {
        // The installation goes into a temporary folder that is removed when this function ends,
        // so the user's own home is not touched.
        QTemporaryDir casa;
        deploy::TInstalacion instalacion;
        // The source is given as an absolute folder with its closing slash.
        instalacion.Origen = QDir(setupFiles).absolutePath() + u'/';
        instalacion.Raiz = casa.filePath(QStringLiteral("ZANT_Caja_8"));
        instalacion.Escritorio = casa.filePath(QStringLiteral("Escritorio"));
        instalacion.Programas = casa.filePath(QStringLiteral(".local/share/applications"));
        {
            deploy::TForm1 setup(instalacion);
            setup.show();
            if (!EsperarA([&setup] { return Expuesta(&setup); }, LimiteParaMostrarse))
                Error(QStringLiteral("Setup: no se mostró"));
            Fotografiar(QStringLiteral("Setup"));
            // The installer's two boxes block the click below, so the watch holds their names in
            // the order in which they come. It must stay alive until the click returns; a
            // discarded result would end it at once.
            const auto vigia = FotografiarModales({QStringLiteral("Setup-PrimerAcceso"), QStringLiteral("Setup-Terminado")});
            setup.findChild<QPushButton*>(QStringLiteral("BtnInstalar"))->click();
        }
        {
            // A second installer on the same folders, where the first has just finished: the same
            // click now brings the box for an existing installation. The first window is gone by
            // then, so the picture shows this one alone.
            deploy::TForm1 setup(instalacion);
            setup.show();
            EsperarA([&setup] { return Expuesta(&setup); }, LimiteParaMostrarse);
            const auto vigia = FotografiarModales({QStringLiteral("Setup-YaInstalado")});
            setup.findChild<QPushButton*>(QStringLiteral("BtnInstalar"))->click();
        }

        // Applied after the installer's windows, which keep their own look.
        ui::applyStyle(QStringLiteral("Windows10 Dark"));
        // One port for the configurator (index 0) and one for the copy that plays the server
        // (index 1).
        const QList<quint16> puertos = PuertosDeLoopback(2);
        deploy::TFrmPrincipal configurador(RedDeLoopback(puertos, 0));
        // Without an installation there is nothing to configure. The box it may have left is
        // closed and the remaining pictures are skipped.
        if (!configurador.FormCreate()) {
            Error(QStringLiteral("ZANT_ConfigRed: la instalación no se encontró"));
            CerrarModales();
            return;
        }
        configurador.show();
        if (!EsperarA([&configurador] { return Expuesta(&configurador); }, LimiteParaMostrarse))
            Error(QStringLiteral("ZANT_ConfigRed: no se mostró"));
        Fotografiar(QStringLiteral("ZANT_ConfigRed"));
        configurador.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
        Fotografiar(QStringLiteral("ZANT_ConfigRed-Independiente"));
        configurador.findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->click();
        Fotografiar(QStringLiteral("ZANT_ConfigRed-Servidor"));
        // Choosing the workstation role starts the search for a server. Nobody is announcing one
        // yet, so the server box turns red, and that state is pictured first.
        configurador.findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->click();
        auto* servidor = configurador.findChild<QLineEdit*>(QStringLiteral("Edit2"));
        // The red background is how the window shows that it has no server; it serves as the
        // condition both for the state without one and, negated, for the state with one.
        const auto enRojo = [servidor] { return servidor->palette().color(QPalette::Base) == QColor(Qt::red); };
        if (!EsperarA(enRojo, LimiteParaMostrarse))
            Error(QStringLiteral("ZANT_ConfigRed: la estación sin servidor no se puso en rojo"));
        Fotografiar(QStringLiteral("ZANT_ConfigRed-Esclavo-SinServidor"));

        // A server of the shop announcing itself, as another copy would.
        net::TetheringManager otraCopia(nullptr, RedDeLoopback(puertos, 1));
        net::TetheringProfile perfil(&otraCopia, QString::fromLatin1(deploy::GrupoDeRed));
        QTimer anuncio;
        // Repeated twice a second, because the configurator may not have been found yet when the
        // first announcement goes out.
        anuncio.setInterval(500);
        QObject::connect(&anuncio, &QTimer::timeout, &anuncio, [&] {
            // Goes to the copies found so far; with none found, nothing is sent. A send that fails
            // is left for the next round instead of ending the loop.
            for (const net::RemoteProfile& remoto : otraCopia.remoteProfiles())
                try {
                    perfil.sendString(remoto, QString::fromLatin1(deploy::NombreDelAnuncio), QStringLiteral("\\\\CAJA1"));
                } catch (const std::exception&) {
                }
        });
        otraCopia.autoConnect();
        anuncio.start();
        // Both signs are required, the server's name in the box and the red gone, so that the
        // picture does not catch the change half way. In the code the name is written \\\\CAJA1,
        // that is \\CAJA1.
        if (!EsperarA([&] { return servidor->text() == QStringLiteral("\\\\CAJA1") && !enRojo(); }, LimiteParaMostrarse))
            Error(QStringLiteral("ZANT_ConfigRed: la estación no recibió al servidor"));
        Fotografiar(QStringLiteral("ZANT_ConfigRed-Esclavo"));
        // The question blocks the click on Button2, so its watch comes first; it closes the box by
        // rejecting it.
        const auto vigia = FotografiarModales({QStringLiteral("ZANT_ConfigRed-Confirmacion")});
        configurador.findChild<QToolButton*>(QStringLiteral("Button2"))->click();
        // The announcements stop before the window closes and the two network objects go out of
        // scope.
        anuncio.stop();
        configurador.close();
    }

private:
    // The next modal window over `sobre` to appear is pictured and closed.
    void FotografiarModal(const QString& nombre, QWidget* sobre)
    {
        // `sobre` is left out because it may itself be the active modal window, as the login is;
        // without that test the watch would fire at once on the window underneath.
        CuandoSeCumpla(
            nombre,
            [sobre] {
                QWidget* modal = QApplication::activeModalWidget();
                return modal != sobre && Expuesta(modal);
            },
            [this, nombre] {
                Fotografiar(nombre);
                Cerrar(QApplication::activeModalWidget());
            });
    }

    void Escritorio()
    {
        // The whole tour runs inside the watch that saw the desktop. It starts with the menu,
        // which the login leaves open, and the demo rows go in before the dialogs and screens that
        // show them.
        Menu();
        // The key goes straight to the menu, so it arrives whichever widget has the focus.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(FrmMenu, &escape);
        if (!EsperarA([] { return !FrmMenu->isVisible(); }, LimiteParaMostrarse))
            Error(QStringLiteral("el menú no se cerró con Escape"));
        Fotografiar(QStringLiteral("TFrmPrincipal"));

        Ayuda(QString());
        // The help again, this time above the open menu; the suffix keeps these pictures from
        // overwriting the ones before.
        FrmMenu->AbrirMenu();
        Ayuda(QStringLiteral("-SobreMenu"));
        FrmMenu->CerrarMenu();
        EsperarA([] { return !FrmMenu->isVisible(); }, LimiteParaMostrarse);

        DatosDeDemostracion();
        BusquedaGlobal();
        for (const QString& clase : core::DialogosRegistrados())
            Dialogo(clase);
        VentanasDeProductos();
        // Before the screens, since it switches top-ups on in the session and the settings screen
        // shows its tabs accordingly.
        Recargas();
        ImportacionDeBase();
        Modal(QStringLiteral("TFrmBuscarOrdenDeTrabajo"), FrmBuscarOrdenDeTrabajo,
              [] { customers::BuscarOrdenDeTrabajo(customers::VentanaOrdenesTrabajo, nullptr); });
        for (const QString& clase : core::PantallasRegistradas())
            Pantalla(clase);
        EsperaDeTimbrado();
        PatronDeReportes();
        ConfiguracionDeGraficas();

        // Closing the main window may raise a question, which would block close(). The watch
        // pictures and closes it, and it is no error if none comes.
        const auto vigia = FotografiarModalSiAparece(QStringLiteral("TFrmPrincipal-AlCerrar"));
        FrmPrincipal->close();
        // A main window still open would keep the program running with nobody to close it, so the
        // loop is ended with a failure code.
        if (FrmPrincipal && FrmPrincipal->isVisible()) {
            Error(QStringLiteral("la ventana principal no se cerró"));
            QCoreApplication::exit(1);
        }
    }

    // Every category opened in turn and scrolled into view, as a user would.
    void Menu()
    {
        for (TCategoriaMenu* categoria : FrmMenu->Categorias()) {
            // The header is clicked only on a closed category, so that one already open is not
            // changed by the click.
            if (!categoria->Expandido())
                categoria->findChild<QToolButton*>(QStringLiteral("Encabezado"))->click();
            // Laid out anew, then scrolled so that the category starts at the top.
            Esperar(IntervaloDeRevision);
            FrmMenu->findChild<QScrollArea*>(QStringLiteral("MenuPrincipal"))->verticalScrollBar()->setValue(categoria->y());
            Fotografiar(QStringLiteral("TFrmMenu-") + categoria->objectName());
        }
        // A last click on the first header, after the pictures, so that the tour does not leave it
        // as the loop did.
        FrmMenu->Categorias().first()->findChild<QToolButton*>(QStringLiteral("Encabezado"))->click();
    }

    void Ayuda(const QString& sufijo)
    {
        for (const QString& pagina : PaginasDeAyuda) {
            // The same window is reused for the pages and closed once after the last.
            FrmAyuda->MostrarAyuda(pagina);
            if (!EsperarA([] { return Expuesta(FrmAyuda); }, LimiteParaMostrarse))
                Error(QStringLiteral("TFrmAyuda ") + pagina + QStringLiteral(": no se mostró"));
            Fotografiar(QStringLiteral("TFrmAyuda-") + pagina + sufijo);
        }
        FrmAyuda->close();
    }

    // A registered dialog shown modally as its action shows it; each page of a paged one too.
    void Dialogo(const QString& clase)
    {
        // The registry gives a function that supplies the window. It is empty for a class that is
        // not registered, and that is reported in the same way as a function that supplies none.
        const auto registrado = core::DialogoRegistrado(clase);
        QPointer<QDialog> dialogo = registrado ? registrado() : nullptr;
        if (!dialogo) {
            Error(clase + QStringLiteral(": el registro no dio su ventana"));
            return;
        }
        Modal(clase, dialogo, [dialogo] { ui::showModal(dialogo); });
    }

    // A modal window shown by `mostrar`, pictured once shown (after `preparar`) and closed.
    void Modal(const QString& nombre, QPointer<QDialog> dialogo, const std::function<void()>& mostrar,
               const std::function<void()>& preparar = {})
    {
        // Written by the watch through a reference, so this function may not return while the
        // watch is still alive; the wait at its end sees to that.
        bool mostrado = false;
        CuandoSeCumpla(
            nombre,
            [this, nombre, dialogo] {
                // A box the window raises as it shows (the data reset's warning) is pictured
                // and answered first.
                if (auto* aviso = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    aviso && dialogo && Expuesta(dialogo) && Expuesta(aviso)) {
                    Fotografiar(nombre + QStringLiteral("-Aviso"));
                    Cerrar(aviso);
                    return false;
                }
                return Expuesta(dialogo) && QApplication::activeModalWidget() == dialogo;
            },
            [this, nombre, dialogo, preparar, &mostrado] {
                // Set before the pictures are taken, to say that the watch has fired and will not
                // write here again.
                mostrado = true;
                if (preparar)
                    preparar();
                // The picture comes after `preparar` has filled the window. Its further pages
                // follow, and only then is it closed, which lets `mostrar` return.
                Fotografiar(nombre);
                Paginas(nombre, dialogo);
                Cerrar(dialogo);
            });
        // Blocks as a rule until the watch has closed the window. What a failed step left open is
        // closed after it.
        mostrar();
        CerrarModales();
        // `mostrar` returned without the window being seen, so the watch is still running. It
        // gives up after 15 s; waiting for 16 s lets it report the error and end before the
        // variable it refers to disappears.
        if (!mostrado)
            EsperarA([&mostrado] { return mostrado; }, LimiteParaMostrarse + 1000);
    }

    // A few rows in the demo company, so that the catalogue windows, the pickers and the sale show
    // filled grids.
    void DatosDeDemostracion()
    {
        const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
        // The demo installation's catalogue (laid out already by scripts/demo-installation).
        programa::LlenarCatalogoDeDemostracion(cnn);
        // Like most rows here, these have fixed ids and INSERT OR IGNORE, so a second run over the
        // same installation keeps the existing rows instead of failing or doubling them.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_App_Sucursales (Id, Sucursal) VALUES "
                                     "(1, 'Sucursal Centro'), (2, 'Sucursal Norte'), (3, 'Bodega Zapopan')"));
        const QDate hoy = QDate::currentDate();
        // A credit customer with one overdue note, one due later and one paid off.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_clientes (Id, Nombre, Direccion, Credito, LimiteCredito, "
                                     "DiasCredito) VALUES (901, 'Ferretería López', 'Av. Juárez 120', 1, 20000, 30)"));
        // Production: materials in two categories, product 1's bill of materials and an order.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO Tbl_App_CategoriasMateriales (Id, Categoria) VALUES "
                                     "(1, 'Empaque'), (2, 'Materia prima')"));
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO Tbl_App_Materiales (Id, Nombre, Categoria, Costo, "
                                     "CodigoDeBarras, CodigoInterno) VALUES (1, 'Bolsa de polietileno 1 kg', 1, 0.35, "
                                     "'750100000101', 'EMP-01'), (2, 'Arroz palay', 2, 12.8, '', 'MP-01'), "
                                     "(3, 'Etiqueta impresa', 1, 0.12, '', 'EMP-02')"));
        // The bill refers to the materials by the ids just given: for one unit of product 1, one
        // bag, 1.25 of rice and one label.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO Tbl_App_MaterialesProductos (Id, Producto, Material, "
                                     "NomMaterial, Cantidad) VALUES (1, 1, 1, 'Bolsa de polietileno 1 kg', 1), "
                                     "(2, 1, 2, 'Arroz palay', 1.25), (3, 1, 3, 'Etiqueta impresa', 1)"));
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO Tbl_App_SaldosOrdenesDeProduccion (Id, FechaInicio, FechaFinal, "
                                     "FechaRecibido, Lote, QuienFabrico, Liberado) VALUES (1, :f, :f, :f, 'L-0001', "
                                     "'Rosa Méndez', 0)"),
                 {{QStringLiteral("f"), QDateTime::currentDateTime()}});
        // The order's single line: 50 units of product 1, hung on order 1 through Saldo.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_kardexordenesdeproduccion (Id, Saldo, Producto, "
                                     "NomProducto, Cantidad) VALUES (1, 1, 1, 'Arroz blanco súper extra 1 kg', 50)"));
        // The counter goes past the order inserted by hand, so that the next order does not take
        // its number. The condition means that a counter already further on is not moved back.
        db::exec(cnn, QStringLiteral("UPDATE tbl_app_consecutivos SET OrdenesProduccion = 2 WHERE OrdenesProduccion < 2"));
        db::exec(cnn, QStringLiteral("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 4 WHERE Id = 13 AND Consecutivo < 4"));
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_cuentasbancos (Id, Banco, Cuenta, RFC, Saldo) VALUES "
                                     "(1, 'Banorte', '0123456789', 'BAN011011AAA', 15000)"));
        // `dias` is the due date counted from today, so a negative value has passed. `saldo` is
        // what is still owed: 3200 less the 2000 paid below leaves 1200 for the second note.
        const struct
        {
            int id, documento;
            double cantidad, saldo;
            int dias;
            const char* status;
        } notas[] = {{1, 9001, 1850.5, 1850.5, -12, "Sin Pago"},
                     {2, 9002, 3200, 1200, 18, "Nota Parcialmente Pagada, Adeudo: $1,200.00"},
                     {3, 9003, 640, 0, -40, "Nota Pagada"}};
        // A note is dated 30 days before it falls due, the customer's credit term: the first one,
        // due 12 days ago, was made 42 days ago. It is marked paid when its balance is 0.
        for (const auto& n : notas)
            db::exec(cnn,
                     QStringLiteral("INSERT OR IGNORE INTO tbl_app_credito (Id, Cliente, Documento, Cantidad, saldo, Fecha, "
                                    "FechaVencimiento, Pagado, Status, Usuario, Corte) VALUES (:id, 901, :doc, :cant, :saldo, "
                                    ":fecha, :vence, :pagado, :status, 1, 0)"),
                     {{QStringLiteral("id"), n.id},
                      {QStringLiteral("doc"), n.documento},
                      {QStringLiteral("cant"), n.cantidad},
                      {QStringLiteral("saldo"), n.saldo},
                      {QStringLiteral("fecha"), QDateTime(hoy.addDays(n.dias - 30), QTime(11, 0))},
                      {QStringLiteral("vence"), QDateTime(hoy.addDays(n.dias), QTime(11, 0))},
                      {QStringLiteral("pagado"), n.saldo == 0 ? 1 : 0},
                      {QStringLiteral("status"), QString::fromUtf8(n.status)}});
        // One payment of 2640 that the next insert splits between two notes: 640 settles the third
        // and 2000 goes to the second.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO Tbl_App_SaldosCredito (Id, Cliente, Cantidad, Fecha, InfoExtra, "
                                     "FormaDePago) VALUES (1, 901, 2640, :fecha, 'Abono en mostrador', '01-Efectivo')"),
                 {{QStringLiteral("fecha"), QDateTime(hoy.addDays(-5), QTime(12, 30))}});
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_kardexcredito (Id, Saldo, Credito, Documento, Cliente, "
                                     "Cantidad, Fecha, Status, TipoPago, Efectivo, Usuario) VALUES "
                                     "(1, 1, 3, 9003, 901, 640, :fecha, 'Nota Pagada', '01-Efectivo', 640, 1), "
                                     "(2, 1, 2, 9002, 901, 2000, :fecha2, 'Nota Parcialmente Pagada, Adeudo: $1,200.00', "
                                     "'01-Efectivo', 2000, 1)"),
                 {{QStringLiteral("fecha"), QDateTime(hoy.addDays(-5), QTime(12, 30))},
                  {QStringLiteral("fecha2"), QDateTime(hoy.addDays(-5), QTime(12, 30))}});
        // Today's notes (one a layaway), a delivery note and withdrawals (for the reasons the
        // demo catalogue carries), for the cancellation window.
        const QDateTime ahora = QDateTime::currentDateTime();
        // Paid and change agree with the totals: 100 handed over for 78 gives 22. The third note
        // is the layaway, with nothing paid.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_saldos (Id, Total, Efectivo, EfectivoPagado, Cambio, Tipo, "
                                     "Fecha, Usuario, Vendedor, Apartado, Factura) VALUES "
                                     "(101, 78, 100, 78, 22, 'venta', :f1, 1, 1, 0, '0'), "
                                     "(102, 42.5, 42.5, 42.5, 0, 'venta', :f2, 1, 2, 0, '0'), "
                                     "(103, 38.9, 0, 0, 0, 'venta', :f3, 1, 0, 1, '0')"),
                 {{QStringLiteral("f1"), ahora.addSecs(-7200)}, {QStringLiteral("f2"), ahora.addSecs(-3600)},
                  {QStringLiteral("f3"), ahora.addSecs(-600)}});
        // Subtotal belongs to the line and Total repeats the note's: 52 + 12 + 14 = 78 on each of
        // the three lines of note 101.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_kardex (Id, Saldo, Codigo, Nombre, Cantidad, Precio, "
                                     "Subtotal, Total, Tipo, Usuario) VALUES "
                                     "(1001, 101, 1, 'Arroz blanco súper extra 1 kg', 2, 26, 52, 78, 'venta', 1), "
                                     "(1002, 101, 2, 'Agua natural 1.5 L', 1, 12, 12, 78, 'venta', 1), "
                                     "(1003, 101, 3, 'Refresco de cola 600 ml', 1, 14, 14, 78, 'venta', 1), "
                                     "(1004, 102, 5, 'Aceite vegetal 900 ml', 1, 42.5, 42.5, 42.5, 'venta', 1), "
                                     "(1005, 103, 4, 'Detergente en polvo 1 kg', 1, 38.9, 38.9, 38.9, 'venta', 1)"));
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_saldosremisiones (Id, Total, Tipo, Activa, Fecha, Usuario, "
                                     "Vendedor) VALUES (12, 120, 'Activa', 1, :f, 1, 3)"),
                 {{QStringLiteral("f"), ahora.addSecs(-1800)}});
        // Ten units at 12 make the delivery note's total of 120.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_kardexremisiones (Id, Saldo, Codigo, Nombre, Cantidad, "
                                     "Precio, Subtotal, Total) VALUES (1, 12, 2, 'Agua natural 1.5 L', 10, 12, 120, 120)"));
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_KardexRetiros (Id, Fecha, Cantidad, Responsable, Motivo, "
                                     "Usuario, Corte) VALUES (1, :f1, 500, 'Ricardo Flores Aguilar', 1, 1, 0), "
                                     "(2, :f2, 1750, 'Claudia Jiménez Soto', 3, 1, 0)"),
                 {{QStringLiteral("f1"), ahora.addSecs(-5400)}, {QStringLiteral("f2"), ahora.addSecs(-900)}});
        // Two stored purchases, one on credit, for the purchase cancellation and the returns.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_saldosCompras (Id, total, Fecha, Tipo, Proveedor, Documento, "
                                     "Almacen, Usuario, TipoPago, Serie, UUID) VALUES (1, 260, :f1, 'Compra', 1, '4512', 0, 1, "
                                     "'Crédito', 'A', '6F2C1D9A-3B7E-4C51-9A0D-2E8F5B7C1A34'), (2, 522, :f2, 'Compra', 1, '4530', "
                                     "0, 1, 'Contado', '', '')"),
                 {{QStringLiteral("f1"), ahora.addDays(-4)}, {QStringLiteral("f2"), ahora.addDays(-1)}});
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_kardexCompras (Id, Saldo, Codigo, Nombre, Cantidad, Precio, "
                                     "Subtotal, Total, Tipo, Usuario) VALUES "
                                     "(1, 1, 1, 'Arroz blanco súper extra 1 kg', 10, 12.5, 125, 260, 'Compra', 1), "
                                     "(2, 1, 5, 'Aceite vegetal 900 ml', 4, 30, 120, 260, 'Compra', 1), "
                                     "(3, 2, 2, 'Agua natural 1.5 L', 36, 7.25, 261, 522, 'Compra', 1), "
                                     "(4, 2, 4, 'Detergente en polvo 1 kg', 10, 26.1, 261, 522, 'Compra', 1)"));
        db::exec(cnn, QStringLiteral("UPDATE Tbl_app_Consecutivos2 SET Consecutivo = 3 WHERE Id = 19 AND Consecutivo < 3"));
        // Quotations with their follow-up, and a note whose goods wait to be handed over, with one
        // delivery made already.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_saldoscotizaciones (Id, Fecha, Cliente, Total, Nombre, "
                                     "Vendedor, Tipo) VALUES (1, :f1, 901, 1250, 'Ferretería López_02_12_2026_10_15', 1, "
                                     "'Activa'), (2, :f2, 0, 380.5, 'Remodelación cocina', 0, 'Postergada'), "
                                     "(3, :f3, 901, 96, 'Pedido mensual', 2, 'Aceptada')"),
                 {{QStringLiteral("f1"), ahora.addDays(-15)}, {QStringLiteral("f2"), ahora.addDays(-6)},
                  {QStringLiteral("f3"), ahora.addDays(-1)}});
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_kardexcotizaciones (Id, Saldo, Codigo, Nombre, Cantidad, "
                                     "Precio, Subtotal) VALUES (1, 1, 1, 'Arroz blanco súper extra 1 kg', 20, 26, 520), "
                                     "(2, 2, 5, 'Aceite vegetal 900 ml', 8, 42.5, 340), (3, 3, 2, 'Agua natural 1.5 L', 8, "
                                     "12, 96)"));
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_ComentariosCot (Id, Cotizacion, Comentario, Fecha, "
                                     "Usuario) VALUES (1, 2, 'Llamó el cliente, lo confirma la próxima semana', :f1, 1), "
                                     "(2, 2, 'Se envió la cotización por correo', :f2, 1)"),
                 {{QStringLiteral("f1"), ahora.addDays(-2)}, {QStringLiteral("f2"), ahora.addDays(-5)}});
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_saldos (Id, Total, Efectivo, EfectivoPagado, Tipo, Fecha, "
                                     "Usuario, Cliente, Factura) VALUES (104, 1560, 1560, 1560, 'venta', :f, 1, 901, '0')"),
                 {{QStringLiteral("f"), ahora.addDays(-3)}});
        // What is pending fits the delivery inserted below: 4 of the 12 detergents were handed
        // over, so 8 remain, and none of the 24 bottles of oil.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_kardex (Id, Saldo, Codigo, Nombre, Cantidad, "
                                     "PendientesEntrega, Precio, Subtotal, Total, Tipo, Usuario, Fecha) VALUES "
                                     "(1006, 104, 4, 'Detergente en polvo 1 kg', 12, 8, 38.9, 466.8, 1560, 'venta', 1, :f), "
                                     "(1007, 104, 5, 'Aceite vegetal 900 ml', 24, 24, 42.5, 1020, 1560, 'venta', 1, :f)"),
                 {{QStringLiteral("f"), ahora.addDays(-3)}});
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO Tbl_App_SaldosEntregaMercancia (Id, Nota, Fecha) VALUES (1, 104, :f)"),
                 {{QStringLiteral("f"), ahora.addDays(-2)}});
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO Tbl_App_KardexEntregaMercancia (Id, Saldo, KardexId, Cantidad, "
                                     "Producto, Fecha, Usuario, IdProd, Cliente) VALUES (1, 1, 1006, 4, 'Detergente en polvo "
                                     "1 kg', :f, 1, 4, 901)"),
                 {{QStringLiteral("f"), ahora.addDays(-2)}});
        // Half a year of sales and collections, for the sales report and the charts.
        for (int mes = 0; mes < 6; ++mes)
            for (int n = 0; n < 4; ++n) {
                // Four notes a month for six months take ids 201 to 224, clear of the notes
                // inserted above.
                const int id = 201 + mes * 4 + n;
                // Within a month the notes go back three days at a time, at 9:15, 12:15, 15:15 and
                // 18:15, so the charts by day and by hour have different values.
                const QDateTime cuando(hoy.addMonths(-mes).addDays(-3 * n), QTime(9 + 3 * n, 15));
                if (cuando.date() > hoy) continue;
                // The total varies with the id and includes 16 % tax. Id 201: 201 × 7 = 1407,
                // whose remainder by 5 is 2, so 850 + 620 = 1470, divided into 1267.24 and 202.76
                // of tax. Without random numbers, the amounts repeat from run to run.
                db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_saldos (Id, Total, SubTotal, TotalIVA, EfectivoPagado, "
                                             "Tipo, Fecha, Usuario, Mercadotecnia, Cliente) VALUES (:id, :t, :s, :i, :t, 'Venta', :f, 1, :m, :c)"),
                         {{QStringLiteral("id"), id}, {QStringLiteral("t"), 850.0 + 310 * ((id * 7) % 5) + 45 * n},
                          {QStringLiteral("s"), (850.0 + 310 * ((id * 7) % 5) + 45 * n) / 1.16},
                          {QStringLiteral("i"), (850.0 + 310 * ((id * 7) % 5) + 45 * n) * 0.16 / 1.16}, {QStringLiteral("f"), cuando},
                          {QStringLiteral("m"), n % 2 ? QStringLiteral("Radio") : QStringLiteral("Redes sociales")},
                          {QStringLiteral("c"), n == 1 ? 901 : 0}});
                // One line per note, under ids from 2202 on. Id 201 gives product 2 and 2 units at
                // 25, that is 50; the line fills the reports by product and is not meant to add up
                // to the note's total.
                db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_kardex (Id, Saldo, Codigo, Nombre, Cantidad, Precio, "
                                             "Subtotal, Total, Tipo, Usuario, Fecha) VALUES (:k, :id, :c, 'Producto de demostración', "
                                             ":q, 25, :st, :st, 'Venta', 1, :f)"),
                         {{QStringLiteral("k"), 2001 + id}, {QStringLiteral("id"), id}, {QStringLiteral("c"), 1 + id % 5},
                          {QStringLiteral("q"), 1 + id % 4}, {QStringLiteral("st"), 25.0 * (1 + id % 4)}, {QStringLiteral("f"), cuando}});
                // One collection a month, on the first note's date: 400 this month and 150 more
                // for each month back.
                if (n == 0)
                    db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO Tbl_App_SaldosCredito (Id, Cliente, Cantidad, Fecha) "
                                                 "VALUES (:id, 901, :c, :f)"),
                             {{QStringLiteral("id"), 100 + mes}, {QStringLiteral("c"), 400.0 + 150 * mes}, {QStringLiteral("f"), cuando}});
            }
        // An invoiced note, and the credit payment's receipt with a cancelled one before it, for the
        // invoicing screen's lists and their tools.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_saldos (Id, Total, Tipo, Fecha, Usuario, Cliente, Credito, "
                                     "Factura, FechaFactura) VALUES (105, 1160, 'venta', :f, 1, 901, 1, '15', :f)"),
                 {{QStringLiteral("f"), ahora.addSecs(-3000)}});
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO Tbl_App_SaldosCredito (Id, Cliente, Cantidad, Fecha, InfoExtra, "
                                     "FormaDePago, Factura, FechaFactura) VALUES (2, 901, 580, :f, 'Transferencia', "
                                     "'03-Transferencia electrónica de fondos', '2P', :f)"),
                 {{QStringLiteral("f"), ahora.addSecs(-1200)}});
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_saldosCreditofacturascanceladas (Id, Cliente, Cantidad, "
                                     "Fecha, Factura, FechaFactura, fechacancelacion, UsuarioCancelacion) VALUES (3, 901, 300, "
                                     ":f, '1P', :f, :c, 1)"),
                 {{QStringLiteral("f"), ahora.addSecs(-2400)}, {QStringLiteral("c"), ahora.addSecs(-2000)}});
        // Two more warehouses with stock of the first products, and a work list of labels.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_almacenes (Id, Almacen) VALUES (1, 'Bodega'), "
                                     "(2, 'Sucursal Norte')"));
        // Product 1 has stock in both warehouses and product 2 in one, so the stock window shows a
        // full and a partial case.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_existencias (Producto, Almacen, Existencia) VALUES "
                                     "(1, 1, 24), (1, 2, 6), (2, 1, 12)"));
        // Taken from the first products with two labels each, with the family and supplier looked
        // up by name. It runs only while the table is empty: these are working rows that a second
        // run would otherwise add again.
        db::exec(cnn, QStringLiteral("INSERT INTO tbl_Tmp_etiquetas (Id, Nombre, Cantidad, Familia, Proveedor, "
                                     "CodigoBarras, CodigoProveedor) SELECT Id, Nombre, 2, "
                                     "(SELECT F.Nombre FROM tbl_app_familias AS F WHERE F.Id = P.Familia), "
                                     "(SELECT V.Nombre FROM tbl_app_proveedores AS V WHERE V.Id = P.Proveedor), "
                                     "CodigoDeBarras, CodigoProveedor FROM tbl_app_productos AS P WHERE Id <= 8 "
                                     "AND NOT EXISTS (SELECT 1 FROM tbl_Tmp_etiquetas)"));
        // Three payables of the suppliers, one overdue, and a payment of one, for the accounts payable.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO TblCtrl_CuentasxPagar (Id, Proveedor, Compra, Documento, Cantidad, "
                                     "Saldo, Fecha, FechaVencimiento, Pagado, Status) VALUES "
                                     "(1, 1, 0, 30781, 4520.5, 4120.5, :a, :va, 0, 'Nota sin pago'), "
                                     "(2, 1, 0, 30795, 1280, 1280, :b, :vb, 0, 'Nota sin pago'), "
                                     "(3, 2, 0, 5512, 860.75, 860.75, :b, :vb, 0, 'Nota sin pago')"),
                 {{QStringLiteral("a"), ahora.addDays(-40)}, {QStringLiteral("va"), ahora.addDays(-10)},
                  {QStringLiteral("b"), ahora.addDays(-5)}, {QStringLiteral("vb"), ahora.addDays(25)}});
        // The payment explains the first payable's balance: 4520.50 less 400 is 4120.50. It has no
        // fixed id, so the NOT EXISTS keeps a second run from adding it again.
        db::exec(cnn, QStringLiteral("INSERT INTO TblCtrl_KardexCuentasxPagar (Cuenta, Proveedor, ProveedorNom, Cantidad, Fecha) "
                                     "SELECT 1, 1, 'Distribuidora del Centro', 400, :f WHERE NOT EXISTS "
                                     "(SELECT 1 FROM TblCtrl_KardexCuentasxPagar)"),
                 {{QStringLiteral("f"), ahora.addDays(-3)}});
        products::GuardadoOferta ofertas(cnn);
        // Two units of product 1 with one of product 5, valid for a week from today: the
        // combination that VentaConLineas scans to bring up the discount line.
        ofertas.Guardar({hoy, hoy.addDays(7), 15, 0, 1, {{1, 2}, {5, 1}}});
        ofertas.Guardar({hoy, hoy, 5, 3, 2, {{2, 1}, {3, 1}}});
        // Two work orders for the order window and its finder, one of them with concepts and comments.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_OrdenesDeTrabajo (Id, Fecha, FechaVencimiento, Cliente, "
                                     "Status, Dato1, Dato2, Dato3, Dato4, Dato5, Nota, Usuario) VALUES "
                                     "(1, :f1, :v1, 901, 'En Proceso', 'Podadora', 'Truper', 'PT-450', 'TR88213', "
                                     "'No arranca, hace ruido al encender', 0, 1), "
                                     "(2, :f2, :v2, 0, 'Terminada', 'Taladro', 'Bosch', 'GSB 13', 'B7731', "
                                     "'Cambio de carbones', 0, 1)"),
                 {{QStringLiteral("f1"), ahora.addSecs(-5000)}, {QStringLiteral("v1"), ahora.addDays(2)},
                  {QStringLiteral("f2"), ahora.addSecs(-2500)}, {QStringLiteral("v2"), ahora.addDays(1)}});
        // The two concepts add up to the order's total, repeated on both: 24 + 350 = 374. The
        // price without tax is the price divided by 1.16: 12 gives 10.34 and 350 gives 301.72.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_OrdenesDeTrabajo_Conceptos (Id, Saldo, Codigo, Nombre, "
                                     "Cantidad, Precio, Subtotal, PrecioSIVA, Descuento, Total, Almacen) VALUES "
                                     "(1, 1, '2', 'Agua natural 1.5 L', 2, 12, 24, 10.34, 0, 374, 0), "
                                     "(2, 1, '00', 'Mano de obra: afinación', 1, 350, 350, 301.72, 0, 374, 0)"));
        // A sender account and a test address of the mass e-mail (the grid shows only a mask).
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO Tbl_App_CorreosCorreoMasivo (Id, Correo, Relays, Prueba, Host, "
                                     "Usuario, Pass, Puerto) VALUES (1, 'ventas@tienda.mx', 200, 0, 'smtp.tienda.mx', "
                                     "'ventas@tienda.mx', 'demostracion', '587'), (2, 'gerente@tienda.mx', 0, 1, '', '', "
                                     "'', '')"));
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO Tbl_App_OrdenesDeTrabajo_Comentarios (Id, Saldo, Comentario, "
                                     "Fecha, Usuario) VALUES (1, 1, 'Se revisó la bujía; se pidió el carburador.', :f, 1)"),
                 {{QStringLiteral("f"), ahora.addSecs(-3000)}});
    }

    // The top-up window with a product chosen and its number typed, the progress window and the
    // advertising shown while top-ups are off.
    // The import window idle, then as a run shows it: the selection disabled, a table being
    // copied in the list, the gauge and "Cancelar".
    void ImportacionDeBase()
    {
        // No import is run. The states of a run are put on the window's own controls by hand and
        // pictured, and the controls are set back at the end because the same window is used
        // again.
        QPointer<QDialog> ventana = legacyimport::FrmImportarBaseZANT;
        if (!ventana)
            return;
        Modal(QStringLiteral("TFrmImportarBaseZANT"), ventana, [] { legacyimport::FrmImportarBaseZANT->ImpDBExecute(); });
        Modal(QStringLiteral("TFrmImportarBaseZANT-Importando"), ventana,
              [] { legacyimport::FrmImportarBaseZANT->ImpDBExecute(); }, [ventana] {
                  // The order is that of a run: the selection locked, a finished and an unfinished
                  // table in the list, the gauge at 9 of 15 and the panel with "Cancelar" in view.
                  ventana->findChild<QWidget*>(QStringLiteral("Panel1"))->setEnabled(false);
                  auto* lista = ventana->findChild<QTreeWidget*>(QStringLiteral("LstActividad"));
                  lista->clear();
                  new QTreeWidgetItem(lista, {QStringLiteral("Importación de configuraciones"),
                                              QStringLiteral("14-dic-25 15:30:12:045"), QStringLiteral("30 de 30"),
                                              QStringLiteral("Terminado con 0 errores.")});
                  new QTreeWidgetItem(lista, {QStringLiteral("Importación de catálogo de clientes"),
                                              QStringLiteral("14-dic-25 15:30:14:310"), QStringLiteral("300 de 1000"),
                                              QStringLiteral("Proceso Iniciado...")});
                  auto* barra = ventana->findChild<QProgressBar*>(QStringLiteral("PB1"));
                  barra->setMaximum(15);
                  barra->setValue(9);
                  ventana->findChild<QWidget*>(QStringLiteral("Panel3"))->show();
                  Esperar(IntervaloDeRevision);
              });
        // After a run of each kind with every switch on: a row per table of every step.
        for (const auto& [nombre, tipo] : {std::pair{"TFrmImportarBaseZANT-Terminada", legacyimport::TTipoDeFuente::Version6},
                                           std::pair{"TFrmImportarBaseZANT-TerminadaMotora", legacyimport::TTipoDeFuente::Motora}}) {
            // A plain copy for the lambda below, as capturing a structured binding is not accepted
            // by every compiler.
            const legacyimport::TTipoDeFuente fuente = tipo;
            Modal(QString::fromLatin1(nombre), ventana, [] { legacyimport::FrmImportarBaseZANT->ImpDBExecute(); },
                  [ventana, fuente] {
                      auto* lista = ventana->findChild<QTreeWidget*>(QStringLiteral("LstActividad"));
                      lista->clear();
                      int tablas = 0;
                      for (const legacyimport::TPasoDeImportacion& paso : legacyimport::PasosDe(fuente)) {
                          // A step without a switch has nothing to turn on; its tables are listed
                          // all the same.
                          if (!paso.Interruptor.isEmpty())
                              ventana->findChild<QCheckBox*>(paso.Interruptor)->setChecked(true);
                          for (const legacyimport::TDescripcionDeTabla& tabla : paso.Descripciones()) {
                              // Made-up row counts that change from table to table: the first
                              // shows 12, the sixth 72 and the seventh 0. The same number on both
                              // sides of "de" reads as complete.
                              const QString filas = QString::number(++tablas % 7 * 12);
                              new QTreeWidgetItem(lista, {tabla.Caption, QStringLiteral("14-dic-25 15:30:12:045"),
                                                          filas + QStringLiteral(" de ") + filas,
                                                          QStringLiteral("Terminado con 0 errores.")});
                          }
                      }
                      lista->scrollToBottom();
                      auto* barra = ventana->findChild<QProgressBar*>(QStringLiteral("PB1"));
                      // Maximum and value are both the number of tables listed, so the gauge is
                      // full whatever the source has.
                      barra->setMaximum(tablas);
                      barra->setValue(tablas);
                      ventana->findChild<QWidget*>(QStringLiteral("Panel1"))->setEnabled(true);
                      ventana->findChild<QWidget*>(QStringLiteral("Panel3"))->hide();
                      Esperar(IntervaloDeRevision);
                  });
        }
        // Idle again for whoever opens it next.
        ventana->findChild<QWidget*>(QStringLiteral("Panel1"))->setEnabled(true);
        ventana->findChild<QWidget*>(QStringLiteral("Panel3"))->hide();
        ventana->findChild<QTreeWidget*>(QStringLiteral("LstActividad"))->clear();
    }

    void Recargas()
    {
        const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
        // Switched on, so that the settings screen shows every tab at work.
        core::Sesion().ConfRecargas = QStringLiteral("1");
        // Inserted before LlenarCarriers, which reads the list that the window shows.
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO Tbl_Rec_Carriers (Id, Nombre, Actualizado, Service) VALUES "
                                     "(1, 'Telcel', 1, 2), (2, 'Movistar', 1, 2), (3, 'CFE', 1, 2), (4, 'Telmex', 1, 2)"));
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO Tbl_Rec_Productos (Id, Nombre, Referencia1, TamRef1, Monto, "
                                     "CargosExtrasClientes, CarrierId, Service, Actualizado, OrderDePrioridad, Info1) VALUES "
                                     "(101, 'TELCEL $100', 'Número Telefónico', 10, 100, 5, 1, 2, 1, 1, "
                                     "'Recarga de tiempo aire Telcel, vigencia de 30 días. Aplica en todo el país.'), "
                                     "(102, 'TELCEL $200', 'Número Telefónico', 10, 200, 5, 1, 2, 1, 2, ''), "
                                     "(103, 'TELCEL Paquete Amigo', 'Número Telefónico', 10, 0, 0, 1, 2, 1, 3, '')"));
        // Without the window, this part is passed over and the advertising below is still
        // pictured.
        if (FrmRecargasyServicios) {
            FrmRecargasyServicios->LlenarCarriers();
            QPointer<QDialog> ventana = FrmRecargasyServicios;
            Modal(QStringLiteral("TFrmRecargasyServicios"), ventana, [ventana] { ui::showModal(ventana); });
            Modal(QStringLiteral("TFrmRecargasyServicios-Producto"), ventana, [ventana] { ui::showModal(ventana); }, [ventana] {
                // Enter on the first carrier fills the same list with its products. Row 0 is then
                // the way back, so row 1 is the first product.
                auto* lista = ventana->findChild<QListWidget*>(QStringLiteral("LstProductos"));
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                lista->setCurrentRow(0);
                QApplication::sendEvent(lista, &enter);
                lista->setCurrentRow(1);
                QApplication::sendEvent(lista, &enter);
                if (auto* numero = ventana->findChild<QLineEdit*>(QStringLiteral("TxtRef1")))
                    numero->setText(QStringLiteral("5512345678"));
            });
        }
        TFrmPublicidadRecargas publicidad;
        // The window is on the stack, so Modal must close it and not delete it; the QPointer
        // merely refers to it.
        QPointer<QDialog> anuncio = &publicidad;
        Modal(QStringLiteral("TFrmPublicidadRecargas"), anuncio, [anuncio] { ui::showModal(anuncio); });
        if (FrmSplashRecargas) {
            // This window does not block, so it is pictured directly, without a watch.
            FrmSplashRecargas->Mostrar(QStringLiteral("Consultando proveedores disponibles con RPM..."));
            FrmSplashRecargas->PonerPuntos(QStringLiteral("......"));
            Fotografiar(QStringLiteral("TFrmSplashRecargas"));
            FrmSplashRecargas->Cerrar();
        }
    }

    // The global search over the main window, a word typed and its results found.
    void BusquedaGlobal()
    {
        // The word is set as soon as the window is asked for, and the search starts on its own
        // from the change of text.
        FrmBuscar->Mostrar();
        FrmBuscar->findChild<QLineEdit*>(QStringLiteral("SearchBox1"))->setText(QStringLiteral("aceite"));
        if (!EsperarA([] { return Expuesta(FrmBuscar); }, LimiteParaMostrarse))
            Error(QStringLiteral("TFrmBuscar: no se mostró"));
        // A search has to have started as well as ended: before the first one begins nothing is in
        // progress either, and the picture would show an empty list.
        EsperarA([] { return FrmBuscar->BusquedasIniciadas() > 0 && !FrmBuscar->EnCurso(); }, LimiteParaMostrarse);
        Fotografiar(QStringLiteral("TFrmBuscar"));
        FrmBuscar->CerrarVentanaBusqueda();
        EsperarA([] { return !FrmBuscar->isVisible(); }, LimiteParaMostrarse);
    }

    // Three indicators over two periods of the demo sales.
    void DiagnosticoConIntervalos(TFrmDiagnostico& diagnostico)
    {
        // The intervals are the last thirty days up to yesterday and today alone, so they do not
        // overlap. The button adds the dates that the calendars show at that moment, so it is
        // pressed after each pair.
        const QDate hoy = QDate::currentDate();
        auto* inicio = diagnostico.findChild<QCalendarWidget*>(QStringLiteral("fecha1"));
        auto* fin = diagnostico.findChild<QCalendarWidget*>(QStringLiteral("fecha2"));
        // The indicators are chosen before the first interval is added.
        for (const char* casilla : {"CheckBox4", "CheckBox5", "CheckBox8"})
            diagnostico.findChild<QCheckBox*>(QLatin1String(casilla))->setChecked(true);
        auto* agregar = diagnostico.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        inicio->setSelectedDate(hoy.addDays(-30));
        fin->setSelectedDate(hoy.addDays(-1));
        agregar->click();
        inicio->setSelectedDate(hoy);
        fin->setSelectedDate(hoy);
        agregar->click();
        Fotografiar(QStringLiteral("TFrmDiagnostico-Intervalos"));
    }

    // The finder and the catalogue's small windows, shown as their openers show them.
    void VentanasDeProductos()
    {
        // Static, because the windows are given its address and outlast this function.
        static TProductoDeDemostracion producto;
        QPointer<QDialog> buscador = FrmBuscaProductos;
        // The other tab is pictured while the finder is open and then changed back, so that the
        // picture Modal takes next shows the search by name.
        Modal(QStringLiteral("TFrmBuscaProductos"), buscador, [] { FrmBuscaProductos->Buscar(1); }, [this] {
            FrmBuscaProductos->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("a"));
            FrmBuscaProductos->BusquedaPorNombre();
            Esperar(IntervaloDeFotos);
            FrmBuscaProductos->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
            Fotografiar(QStringLiteral("TFrmBuscaProductos-Autopartes"));
            FrmBuscaProductos->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(0);
        });
        Modal(QStringLiteral("TFrmSeleccionClaveSAT"), FrmSeleccionClaveSAT,
              [] { FrmSeleccionClaveSAT->Mostrar(&producto, QStringLiteral("Productos")); });
        Modal(QStringLiteral("TFrmSeleccionClaveSAT-Masivo"), FrmSeleccionClaveSAT,
              [] { FrmSeleccionClaveSAT->Mostrar(&producto, QStringLiteral("Masivo")); });
        Modal(QStringLiteral("TFrmSeleccionUnidad"), FrmSeleccionUnidad, [] { FrmSeleccionUnidad->Mostrar(&producto); });
        Modal(QStringLiteral("TFrmCodigosDeBarraExtras"), FrmCodigosDeBarraExtras,
              [] { FrmCodigosDeBarraExtras->Mostrar(1); });
        Modal(QStringLiteral("TFrmHistCostos"), FrmHistCostos, [] { FrmHistCostos->Mostrar(&producto); });
        Modal(QStringLiteral("TFrmExistenciasAlmacenes"), FrmExistenciasAlmacenes,
              [] { FrmExistenciasAlmacenes->Abrir(1, true); });
        Modal(QStringLiteral("TFrmEtiquetasRapidas"), FrmEtiquetasRapidas, [] {
            // Product and quantity are set before the window is shown, as whoever opens it does.
            FrmEtiquetasRapidas->Producto = 1;
            FrmEtiquetasRapidas->Cantidad = 12;
            ui::showModal(FrmEtiquetasRapidas);
        });
        // Created here and so deleted here, once Modal has returned and nothing refers to it. If
        // it was already destroyed, the QPointer is null and the delete does nothing.
        QPointer<QDialog> configuracion = new TFrmRepEtiquetasCBConf(nullptr, FrmPrincipal);
        Modal(QStringLiteral("TFrmRepEtiquetasCBConf"), configuracion, [configuracion] { ui::showModal(configuracion); });
        delete configuracion;
    }

    void Paginas(const QString& clase, QWidget* ventana)
    {
        for (QStackedWidget* paginas : ventana->findChildren<QStackedWidget*>()) {
            // Stacks with one page, without a name, or hidden have nothing more to show. Names
            // that start with "qt_" belong to Qt's own widgets, such as the stack inside a tab
            // control, whose pages are taken in the second loop.
            if (paginas->count() < 2 || paginas->objectName().isEmpty()
                || paginas->objectName().startsWith(QLatin1String("qt_")) || !paginas->isVisible())
                continue;
            const int actual = paginas->currentIndex();
            for (int i = 0; i < paginas->count(); ++i) {
                // The current page is already in the window's main picture.
                if (i == actual)
                    continue;
                paginas->setCurrentIndex(i);
                // A page without a name is pictured under its number, so that two of them do not
                // share a file.
                const QString nombre = paginas->widget(i)->objectName();
                Fotografiar(clase + u'-' + (nombre.isEmpty() ? QString::number(i) : nombre));
            }
            // The page that was open returns, so whoever uses the window next finds it as it was.
            paginas->setCurrentIndex(actual);
        }
        // A tab control's pages, as a user opens them.
        for (QTabWidget* pestanas : ventana->findChildren<QTabWidget*>()) {
            if (pestanas->count() < 2 || pestanas->objectName().isEmpty() || !pestanas->isVisible())
                continue;
            const int actual = pestanas->currentIndex();
            for (int i = 0; i < pestanas->count(); ++i) {
                if (i == actual)
                    continue;
                pestanas->setCurrentIndex(i);
                Esperar(IntervaloDeRevision);
                const QString nombre = pestanas->widget(i)->objectName();
                Fotografiar(clase + u'-' + (nombre.isEmpty() ? QString::number(i) : nombre));
            }
            pestanas->setCurrentIndex(actual);
        }
    }

    // A screen whose sections are opened from its navigation panel (PnNavegacion): each section as
    // its button opens it, and the tabs of that section.
    void Secciones(const QString& clase, QWidget* ventana)
    {
        // Screens without this panel have no sections, which is no error.
        auto* navegacion = ventana->findChild<QWidget*>(QStringLiteral("PnNavegacion"));
        if (!navegacion)
            return;
        for (QToolButton* boton : navegacion->findChildren<QToolButton*>()) {
            // The action is triggered instead of clicking the button, and its name tells the
            // section's pictures apart. A button without an action opens nothing that could be
            // pictured.
            QAction* accion = boton->defaultAction();
            if (!accion)
                continue;
            accion->trigger();
            Esperar(IntervaloDeRevision);
            const QString seccion = clase + u'-' + accion->objectName();
            Fotografiar(seccion);
            // The tabs are looked for again for each section, because only those in view are
            // pictured and each section shows its own.
            Pestanas(seccion, ventana);
        }
    }

    // Each further visible tab of a screen's named tab pages, as a user would click through them.
    void Pestanas(const QString& clase, QWidget* ventana)
    {
        for (QTabWidget* pestanas : ventana->findChildren<QTabWidget*>()) {
            if (pestanas->count() < 2 || pestanas->objectName().isEmpty() || !pestanas->isVisible())
                continue;
            const int actual = pestanas->currentIndex();
            for (int i = 0; i < pestanas->count(); ++i) {
                // Besides the current tab it skips the hidden ones, which a user could not open.
                if (i == actual || !pestanas->isTabVisible(i))
                    continue;
                pestanas->setCurrentIndex(i);
                Esperar(IntervaloDeRevision);
                const QString nombre = pestanas->widget(i)->objectName();
                Fotografiar(clase + u'-' + (nombre.isEmpty() ? QString::number(i) : nombre));
            }
            pestanas->setCurrentIndex(actual);
        }
    }

    // While the returned watch lives, a box that a step raises is pictured and closed; none is
    // no error.
    std::unique_ptr<QTimer> FotografiarModalSiAparece(const QString& nombre)
    {
        // The caller owns the watch: it ends when the pointer is reset, replaced or goes out of
        // scope. It has no time limit and reports nothing if no box comes.
        auto revision = std::make_unique<QTimer>();
        revision->setInterval(IntervaloDeRevision);
        QTimer* vigia = revision.get();
        QObject::connect(vigia, &QTimer::timeout, vigia, [this, vigia, nombre] {
            if (!Expuesta(QApplication::activeModalWidget()))
                return;
            // Stopped before the picture, so it serves one box; a further one would be left to the
            // caller or to another watch.
            vigia->stop();
            Fotografiar(nombre);
            Cerrar(QApplication::activeModalWidget());
        });
        revision->start();
        return revision;
    }

    // Each modal window that shows next is pictured under the next name and closed.
    std::unique_ptr<QTimer> FotografiarModales(QStringList nombres)
    {
        auto revision = std::make_unique<QTimer>();
        revision->setInterval(IntervaloDeRevision);
        QTimer* vigia = revision.get();
        // Remembers the last window handled, so that one still closing is not taken for the next.
        // The QPointer turns null when that window is destroyed, so a new one at the same address
        // is still seen as new.
        auto anterior = std::make_shared<QPointer<QWidget>>();
        // The names are the lambda's own copy, and `mutable` lets it take them off one by one.
        QObject::connect(vigia, &QTimer::timeout, vigia, [this, vigia, nombres, anterior]() mutable {
            QWidget* modal = QApplication::activeModalWidget();
            if (!Expuesta(modal) || modal == *anterior || nombres.isEmpty())
                return;
            *anterior = modal;
            // The name is taken off the list before the picture, during which other events run.
            Fotografiar(nombres.takeFirst());
            Cerrar(modal);
            // After the last name the watch stops, so a box that was not announced here stays
            // open.
            if (nombres.isEmpty())
                vigia->stop();
        });
        revision->start();
        return revision;
    }

    // A registered screen opened as its action opens it, then closed by its sub-window.
    // The shared wait window, as stamping shows it.
    void EsperaDeTimbrado()
    {
        // The wait window does not block, so it is shown, pictured and hidden in a straight line.
        // Nothing is sent for stamping.
        if (!FrmTimbrado)
            return;
        FrmTimbrado->Mostrar(QStringLiteral("Timbrando CFDi"), QStringLiteral("Enviando XML para timbrado..."));
        if (!EsperarA([] { return Expuesta(FrmTimbrado); }, LimiteParaMostrarse))
            Error(QStringLiteral("TFrmTimbrado: no se mostró"));
        Fotografiar(QStringLiteral("TFrmTimbrado"));
        FrmTimbrado->Ocultar();
    }

    void Pantalla(const QString& clase)
    {
        // Set before the screen opens, because a box raised while it opens would keep
        // AbrirPantallaDeClase from returning.
        auto vigia = FotografiarModalSiAparece(clase + QStringLiteral("-AlAbrir"));
        QPointer<QWidget> pantalla = FrmPrincipal->AbrirPantallaDeClase(clase);
        if (!pantalla) {
            Error(clase + QStringLiteral(": no se abrió"));
            return;
        }
        if (!EsperarA([pantalla] { return Expuesta(pantalla); }, LimiteParaMostrarse)) {
            Error(clase + QStringLiteral(": no se mostró"));
            return;
        }
        // The screen as it opens, before the steps below type in it or open its panels.
        Fotografiar(clase);
        // The dialogs a screen is shown with below are pictured by their own names: a watch left
        // running would take the first of them for an opening box and close it while its picture
        // settles, leaving the screen behind it in that picture.
        vigia.reset();
        // The casts from here on give null for other classes, so each screen goes through its own
        // extra step only.
        if (auto* ventas = qobject_cast<TFrmVentas*>(pantalla.data()))
            VentaConLineas(*ventas);
        if (auto* compras = qobject_cast<TFrmCompras*>(pantalla.data()))
            CompraConLineas(*compras);
        if (auto* orden = qobject_cast<TFrmOrdenDeCompra*>(pantalla.data()))
            OrdenConLineas(*orden);
        if (auto* cuentas = qobject_cast<TFrmCuentasxPagar*>(pantalla.data())) {
            // The box widens the list to the payables already settled or not yet shown; the short
            // wait lets the grid fill before the picture.
            cuentas->findChild<QCheckBox*>(QStringLiteral("ChkTodos"))->setChecked(true);
            Esperar(IntervaloDeFotos);
            Fotografiar(QStringLiteral("TFrmCuentasxPagar-Todos"));
        }
        if (auto* credito = qobject_cast<TFrmCredito*>(pantalla.data()))
            CreditoConNotas(*credito);
        if (auto* corte = qobject_cast<TFrmCorteDeCaja*>(pantalla.data()))
            CorteBloqueado(*corte);
        if (auto* entrega = qobject_cast<TFrmEntregaMercancia*>(pantalla.data()))
            EntregaConNota(*entrega);
        // Order 1, the one with concepts and comments, is left on view for the picture.
        if (auto* ordenes = qobject_cast<TFrmOrdenesDeTrabajo*>(pantalla.data())) {
            ordenes->SeleccionarOrden(2);
            ordenes->SeleccionarOrden(1);
            Esperar(IntervaloDeFotos);
            Fotografiar(QStringLiteral("TFrmOrdenesDeTrabajo-ConOrden"));
        }
        // Opens the demo order for editing. The edit is cancelled after its picture, so the screen
        // is not left half changed for the tabs and the closing that follow.
        if (auto* orden = qobject_cast<TFrmOrdenProduccion*>(pantalla.data())) {
            orden->AbrirOrden(1);
            Esperar(IntervaloDeFotos);
            Fotografiar(QStringLiteral("TFrmOrdenProduccion-Editando"));
            if (auto* cancelar = orden->findChild<QAction*>(QStringLiteral("AcCancelar")))
                cancelar->trigger();
        }
        // Product 1 has its bill of materials among the demo rows. It is pictured open and again
        // once sealed.
        if (auto* asignacion = qobject_cast<TFrmAsignacionMateriales*>(pantalla.data())) {
            asignacion->CargarProducto(1);
            Esperar(IntervaloDeFotos);
            Fotografiar(QStringLiteral("TFrmAsignacionMateriales-ConProducto"));
            if (auto* sellar = asignacion->findChild<QAction*>(QStringLiteral("AcSellarProducto")))
                sellar->trigger();
            Esperar(IntervaloDeFotos);
            Fotografiar(QStringLiteral("TFrmAsignacionMateriales-Sellado"));
        }
        if (auto* diagnostico = qobject_cast<TFrmDiagnostico*>(pantalla.data()))
            DiagnosticoConIntervalos(*diagnostico);
        // Told apart by name, as the step needs nothing more than a plain widget and finds its
        // lists by name.
        if (clase == QLatin1String("TFrmFacturacion"))
            FacturacionConHerramientas(*pantalla);
        // A new watch for the tabs and sections, whose opening may raise a box too. It has the
        // same name as the first, so a box here overwrites that picture.
        vigia = FotografiarModalSiAparece(clase + QStringLiteral("-AlAbrir"));
        Pestanas(clase, pantalla);
        Secciones(clase, pantalla);
        if (auto* etiquetas = qobject_cast<TFrmRepEtiquetasCB*>(pantalla.data())) {
            // The work list's labels in the preview, the panel closed as "Aceptar" leaves it.
            if (auto* aceptar = etiquetas->findChild<QAction*>(QStringLiteral("AcAceptar")))
                aceptar->trigger();
            Esperar(IntervaloDeFotos);
            Fotografiar(clase + QStringLiteral("-Etiquetas"));
        }
        // Replaces the watch before it, so a question asked on closing gets its own name.
        vigia = FotografiarModalSiAparece(clase + QStringLiteral("-AlCerrar"));
        // The frame is closed and not the screen inside it, as a user closes it with the frame's
        // button.
        if (auto* subVentana = qobject_cast<QMdiSubWindow*>(pantalla->parentWidget()))
            subVentana->close();
        // The screen and then its frame are freed by deferred deletes posted at this loop level,
        // which the nested waits do not run; run them here, so that the next screen opens alone.
        if (!EsperarA(
                [pantalla] {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    return !pantalla;
                },
                LimiteParaMostrarse))
            Error(clase + QStringLiteral(": no se cerró"));
    }

    // The day's cut processed for the current user: the boxes show it, locked; the row goes again.
    void CorteBloqueado(TFrmCorteDeCaja& corte)
    {
        // The count is stored through the same class that the cut uses, for the current user and
        // day, which is what makes the screen lock its boxes.
        const cashdesk::GuardadoCorte guardado(core::Sesion().ConfUsuario, QDateTime::currentDateTime());
        // Returns the new row's id, by which exactly that row is deleted below.
        const int renglon = guardado.GuardarConteo({500, 1245.5, 370, 215, 10}, 18.5);
        corte.ActivarTxt();
        Esperar(IntervaloDeRevision);
        Fotografiar(QStringLiteral("TFrmCorteDeCaja-Bloqueado"));
        db::exec(core::Conexion(core::CnnPrincipal), QStringLiteral("DELETE FROM tbl_app_cortedecaja WHERE Id = :id"),
                 {{QStringLiteral("id"), renglon}});
        // Read again after the row is gone, so that the boxes are open for the tabs and the
        // closing that follow.
        corte.ActivarTxt();
    }

    // The invoicing screen with the tools of its invoices list and of its receipts list open, as
    // choosing an entry opens them.
    void FacturacionConHerramientas(QWidget& facturacion)
    {
        auto* pestanas = facturacion.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        auto* facturas = facturacion.findChild<QListWidget*>(QStringLiteral("LstFacturas"));
        auto* recibos = facturacion.findChild<QTreeWidget*>(QStringLiteral("LstFacturasPagos"));
        // Checked together, since the steps below use the three without looking again.
        if (!pestanas || !facturas || !recibos) {
            Error(QStringLiteral("TFrmFacturacion: sin sus listas"));
            return;
        }
        if (facturas->count() > 0) {
            facturas->setCurrentRow(0);
            // The tools panel is shown directly, as choosing an entry opens it, so the picture
            // does not depend on a click on the list.
            facturacion.findChild<QWidget*>(QStringLiteral("SvProdTools"))->show();
            Esperar(IntervaloDeRevision);
            Fotografiar(QStringLiteral("TFrmFacturacion-HerramientasFacturas"));
        }
        pestanas->setCurrentIndex(1);
        Esperar(IntervaloDeRevision);
        // The receipts list may be empty; its tools are pictured in either case.
        if (recibos->topLevelItemCount() > 0)
            recibos->setCurrentItem(recibos->topLevelItem(0));
        facturacion.findChild<QWidget*>(QStringLiteral("SvProdTools2"))->show();
        Esperar(IntervaloDeRevision);
        Fotografiar(QStringLiteral("TFrmFacturacion-HerramientasPagos"));
        // Back on the first tab for the steps that Pantalla runs next.
        pestanas->setCurrentIndex(0);
    }

    // Three lines typed as a buyer types them, costed above their prices (drawn red), then shown
    // with four decimals, which is switched off again for the screens after it.
    void CompraConLineas(TFrmCompras& compras)
    {
        // The boxes are found by their object names, since the screen keeps them private.
        auto* codigo = compras.findChild<QLineEdit*>(QStringLiteral("Edit3"));
        auto* cantidad = compras.findChild<QLineEdit*>(QStringLiteral("Edit6"));
        auto* costo = compras.findChild<QLineEdit*>(QStringLiteral("Edit5"));
        compras.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("150"));
        const struct
        {
            const char* codigo;
            const char* cantidad;
            const char* costo;
        } lineas[] = {{"1", "12", "950"}, {"2", "6", "4.5"}, {"3", "24", "18.75"}};
        for (const auto& l : lineas) {
            codigo->setText(QLatin1String(l.codigo));
            // The code is processed before quantity and cost go in, in the buyer's order, so that
            // these belong to the product just found. AcAgregarExecute then turns the three into a
            // line.
            ui::guard(&compras, [&] { compras.ProcesarCodigo(); });
            cantidad->setText(QLatin1String(l.cantidad));
            costo->setText(QLatin1String(l.costo));
            ui::guard(&compras, [&] { compras.AcAgregarExecute(); });
        }
        Esperar(IntervaloDeFotos);
        Fotografiar(QStringLiteral("TFrmCompras-ConLineas"));
        // The first line's invoiced cost in its cell editor, as a click opens it.
        auto* grid = compras.findChild<backoffice::TVistaCompra*>(QStringLiteral("grid"));
        // Row 0 is the first line typed. The editor is closed after its picture, before the change
        // of decimals redraws the grid.
        grid->Editar(grid->model()->index(0, backoffice::TRejillaCompra::ColCostoFactura));
        Esperar(IntervaloDeFotos);
        Fotografiar(QStringLiteral("TFrmCompras-EditandoCelda"));
        grid->CerrarEditor();
        auto* cuatro = compras.findChild<QCheckBox*>(QStringLiteral("TS4Decimales"));
        cuatro->click();
        Esperar(IntervaloDeFotos);
        Fotografiar(QStringLiteral("TFrmCompras-4Decimales"));
        // The second click undoes the first, so the setting ends as it was.
        cuatro->click();
        // The supplier's CFDI dialog over this purchase as an import shows it: its gauge part way
        // and "Cancelar"; both hidden again for the dialog's next use.
        if (QPointer<QDialog> xml = FrmCargarXMLCompras) {
            // Fetched before Modal because they are used twice: shown while the dialog is open and
            // hidden after it has closed.
            auto* gauge = xml->findChild<QProgressBar*>(QStringLiteral("Gauge"));
            auto* cancelar = xml->findChild<QPushButton*>(QStringLiteral("BtnCancelar"));
            Modal(
                QStringLiteral("TFrmCargarXMLCompras-Importando"), xml, [&compras] { FrmCargarXMLCompras->Mostrar(&compras); },
                [gauge, cancelar] {
                    // The gauge stands at 2 of 3 by hand; no file is imported.
                    gauge->setRange(0, 3);
                    gauge->setValue(2);
                    gauge->show();
                    cancelar->show();
                });
            gauge->hide();
            cancelar->hide();
        }
        CapturaGuardada(compras);
        ReimpresionConCompra();
    }

    // The capture parked: the save panel with its name typed, then the open panel that lists it.
    void CapturaGuardada(TFrmCompras& compras)
    {
        if (!FrmComprasGuardadas)
            return;
        // The panel is closed by rejecting it, so the name typed for the picture stores nothing.
        Modal(QStringLiteral("TFrmComprasGuardadas-Guardar"), FrmComprasGuardadas,
              [&compras] { FrmComprasGuardadas->MostrarParaGuardar(&compras); }, [] {
                  FrmComprasGuardadas->findChild<QLineEdit*>(QStringLiteral("TxtNombre"))->setText(QStringLiteral("Semana 12"));
              });
        // Stored directly under the same name, so that the open panel has at least this capture to
        // list.
        ui::guard(&compras, [&] { backoffice::GuardarCompraGuardada(compras.CompraParaGuardar(QStringLiteral("Semana 12"))); });
        Modal(QStringLiteral("TFrmComprasGuardadas-Abrir"), FrmComprasGuardadas,
              [&compras] { FrmComprasGuardadas->MostrarParaAbrir(&compras); });
    }

    // A purchase received this morning, listed with its lines in the reprint.
    void ReimpresionConCompra()
    {
        if (!FrmReimpresionCompras)
            return;
        const QSqlDatabase cnn = core::Conexion(core::CnnPrincipal);
        // Dated today at a fixed hour and written as text, so that the purchase falls within the
        // day the reprint lists.
        const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:30:00");
        db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_proveedores (Id, Nombre) SELECT 901, 'Distribuidora del Bajío' "
                                     "WHERE NOT EXISTS (SELECT 1 FROM tbl_app_proveedores WHERE Id = 901)"));
        db::exec(cnn, QStringLiteral("INSERT OR IGNORE INTO tbl_app_saldosCompras (Id, Total, Fecha, Tipo, Proveedor, Documento, "
                                     "Serie, UUID, TipoPago) VALUES (9001, 426, :f, 'Compra', 901, '48213', 'A', "
                                     "'6F1C2A9B-33D4-4E8A-9C1B-0D2E7F5A8B31', 'Contado')"),
                 {{QStringLiteral("f"), hoy}});
        // The lines come from the first three products, 12 units each at their own cost: a cost of
        // 10 would give a subtotal of 120. They have no fixed ids, so the NOT EXISTS keeps a
        // second run from adding them again.
        db::exec(cnn, QStringLiteral("INSERT INTO tbl_app_kardexCompras (Codigo, Nombre, Cantidad, Precio, Subtotal, Saldo) "
                                     "SELECT Id, Nombre, 12, Costo, 12 * Costo, 9001 FROM tbl_app_productos WHERE Id <= 3 "
                                     "AND NOT EXISTS (SELECT 1 FROM tbl_app_kardexCompras WHERE Saldo = 9001)"));
        Modal(QStringLiteral("TFrmReimpresionCompras-ConCompra"), FrmReimpresionCompras,
              [] { FrmReimpresionCompras->Reimprimir(); });
    }

    // Three lines typed into this workstation's order capture, which then stays for the
    // history's "Cargar".
    void OrdenConLineas(TFrmOrdenDeCompra& orden)
    {
        auto* codigo = orden.findChild<QLineEdit*>(QStringLiteral("Edit3"));
        auto* cantidad = orden.findChild<QLineEdit*>(QStringLiteral("Edit6"));
        auto* costo = orden.findChild<QLineEdit*>(QStringLiteral("Edit5"));
        for (const auto& [clave, unidades] : {std::pair{"1", "12"}, {"2", "6"}, {"3", "24"}}) {
            codigo->setText(QLatin1String(clave));
            // returnPressed is emitted by hand, because setText does not raise it. On the code box
            // it looks the product up; on the cost box it adds the line with the quantity just set
            // and the cost already in the box.
            emit codigo->returnPressed();
            cantidad->setText(QLatin1String(unidades));
            emit costo->returnPressed();
        }
        Esperar(IntervaloDeFotos);
        Fotografiar(QStringLiteral("TFrmOrdenDeCompra-ConLineas"));
    }

    // A sale being built over the demo rows: two units of rice and the oil complete an offer,
    // which adds its discount line; then the slide-outs open, and the payment panel with a cash
    // and a cheque payment. The sale is dropped before the screen closes.
    void VentaConLineas(TFrmVentas& ventas)
    {
        // The screen keeps its controls; the cashier's way to them is their names.
        auto* codigo = ventas.findChild<QLineEdit*>(QStringLiteral("TxtCodigo"));
        // A number before the asterisk is the quantity: "2*7501000000017" is two units by barcode
        // and "3*3" three units of code 3. The first two entries complete the demo offer.
        for (const char* escaneado : {"2*7501000000017", "7501000000055", "3*3", "7501000000024"}) {
            codigo->setText(QLatin1String(escaneado));
            emit codigo->returnPressed();
        }
        Fotografiar(QStringLiteral("TFrmVentas-ConLineas"));
        Cotizaciones(ventas);
        auto abrirOCerrar = [&ventas](const char* asa) {
            // The handles are labels that react to the button's release, so one is sent to them
            // directly. The same call opens a closed panel and closes an open one, and so each is
            // used in pairs.
            QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                               Qt::NoModifier);
            QCoreApplication::sendEvent(ventas.findChild<QLabel*>(QLatin1String(asa)), &suelta);
        };
        abrirOCerrar("imgMenu");
        abrirOCerrar("RzLabel1");
        Fotografiar(QStringLiteral("TFrmVentas-Menus"));
        abrirOCerrar("imgMenu");
        abrirOCerrar("RzLabel1");
        ventas.findChild<QAction*>(QStringLiteral("AcCobrar"))->trigger();
        Fotografiar(QStringLiteral("TFrmVentas-Cobro"));
        auto* monto = ventas.findChild<QLineEdit*>(QStringLiteral("TxtCantidadCobro"));
        // The amount is typed before the payment button, which takes it from the box: 100 in cash
        // and then 20 by cheque.
        monto->setText(QStringLiteral("100"));
        ventas.findChild<QPushButton*>(QStringLiteral("Button27"))->click(); // Efectivo
        monto->setText(QStringLiteral("20"));
        ventas.findChild<QPushButton*>(QStringLiteral("Button33"))->click(); // Cheque
        Fotografiar(QStringLiteral("TFrmVentas-CobroConPagos"));
        // A touch counter's keypad beside the screen.
        core::MostrarTeclado(true);
        Fotografiar(QStringLiteral("TFrmVentas-CobroConTeclado"));
        // The payment panel is left first and the sale dropped after it, so that closing the
        // screen finds no sale under way.
        ventas.findChild<QAction*>(QStringLiteral("AcCancelar2"))->trigger();
        ventas.ReiniciarVentas();
        VentaConPanelTactil();
    }

    // "Cotización" (F5) over the sale: the quotation list, then the save panel with a name typed.
    void Cotizaciones(TFrmVentas& ventas)
    {
        QAction* cotizacion = ventas.findChild<QAction*>(QStringLiteral("AcVentas_Cotizacion"));
        // The action may be missing as well as the window; both are needed, and the sale's other
        // pictures go on without them.
        if (!cotizacion || !FrmCotizaciones) {
            Error(QStringLiteral("TFrmCotizaciones: no está registrada"));
            return;
        }
        Modal(QStringLiteral("TFrmCotizaciones"), FrmCotizaciones, [cotizacion] { cotizacion->trigger(); }, [] {
            // Choosing the first quotation fills the details beside the list; an empty list is
            // pictured as it is.
            auto* lista = FrmCotizaciones->findChild<QListWidget*>(QStringLiteral("Lstcot"));
            if (lista && lista->count() > 0)
                lista->setCurrentRow(0);
        });
        // The window is opened afresh for its save panel. The name is typed but not confirmed, so
        // no quotation is stored.
        Modal(QStringLiteral("TFrmCotizaciones-Guardar"), FrmCotizaciones, [cotizacion] { cotizacion->trigger(); }, [] {
            FrmCotizaciones->findChild<QPushButton*>(QStringLiteral("BtnGuardarCotizacion"))->click();
            FrmCotizaciones->findChild<QLineEdit*>(QStringLiteral("txtnombre"))->setText(QStringLiteral("Obra Hidalgo"));
            Esperar(IntervaloDeRevision);
        });
    }

    // The pending note opened, part of its goods chosen, the side panel open, and the history.
    void EntregaConNota(TFrmEntregaMercancia& entrega)
    {
        auto* notas = entrega.findChild<QListWidget*>(QStringLiteral("LstNotas"));
        if (!notas || notas->count() == 0) {
            Error(QStringLiteral("TFrmEntregaMercancia: sin notas pendientes"));
            return;
        }
        notas->setCurrentRow(0);
        // setCurrentRow does not raise itemClicked, the signal that a real click on the note would
        // send, so it is emitted by hand.
        emit notas->itemClicked(notas->item(0));
        auto* pendientes = entrega.findChild<QTableWidget*>(QStringLiteral("GridPendientes"));
        pendientes->setCurrentCell(0, 1);
        auto* cantidad = entrega.findChild<QLineEdit*>(QStringLiteral("TxtCantidad"));
        // Five fits either line of the demo note, which has 8 and 24 units pending, so it is a
        // partial delivery whichever line comes first.
        cantidad->setText(QStringLiteral("5"));
        // Moves the chosen quantity to the grid of goods to hand over. The delivery itself is not
        // recorded, so the note stays pending.
        entrega.findChild<QAction*>(QStringLiteral("AcAgregar"))->trigger();
        entrega.findChild<QTableWidget*>(QStringLiteral("GridEntregar"))->setCurrentCell(0, 1);
        if (auto* panel = entrega.findChild<ui::SlidingPanel*>(QStringLiteral("SVHerramientas")))
            panel->expand();
        Esperar(IntervaloDeRevision);
        Fotografiar(QStringLiteral("TFrmEntregaMercancia-ConNota"));
        if (!FrmHistorialEntregas)
            return;
        Modal(QStringLiteral("TFrmHistorialEntregas"), FrmHistorialEntregas, [] { FrmHistorialEntregas->Mostrar(); }, [] {
            // The filter runs with the dates that the window opens with, to fill its list before
            // the picture.
            FrmHistorialEntregas->findChild<QPushButton*>(QStringLiteral("BtnFiltrar"))->click();
            Esperar(IntervaloDeRevision);
        });
    }

    // A counter without a scanner: a second sale screen with the touch panel, a family open.
    void VentaConPanelTactil()
    {
        // The families are marked as shown in the touch panel before the screen is built, so that
        // it has buttons to draw.
        db::exec(core::Conexion(core::CnnPrincipal), QStringLiteral("UPDATE tbl_app_familias SET MostrarVenGra = 1"));
        TSesion& sesion = core::Sesion();
        // The two settings are changed only while the screen is constructed, which is when it
        // decides on the panel. They are put back at once, so no other screen sees them.
        const int activo = sesion.ConfVenGraAct;
        const int conNombre = sesion.ConfVenGraNombreProd;
        sesion.ConfVenGraAct = 1;
        sesion.ConfVenGraNombreProd = 1;
        QPointer<TFrmVentas> tactil = new TFrmVentas;
        sesion.ConfVenGraAct = activo;
        sesion.ConfVenGraNombreProd = conNombre;
        QPointer<QMdiSubWindow> marco = FrmPrincipal->AbrirPantalla(tactil);
        if (!EsperarA([tactil] { return Expuesta(tactil); }, LimiteParaMostrarse)) {
            Error(QStringLiteral("TFrmVentas con panel táctil: no se mostró"));
            return;
        }
        // The first family is opened to show its products; without a panel or families the screen
        // is pictured as it is.
        auto* panel = tactil->findChild<TPanelVentasGraficas*>(QStringLiteral("PnVentasGraficas"));
        if (panel && !panel->BotonesDeFamilia().isEmpty())
            panel->BotonesDeFamilia().first()->click();
        Fotografiar(QStringLiteral("TFrmVentas-PanelTactil"));
        if (marco)
            marco->close();
        // Closing posts a deferred deletion that nested loops do not carry out, so it is run here
        // and waited for, as Pantalla does.
        EsperarA(
            [tactil] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return !tactil;
            },
            LimiteParaMostrarse);
    }

    // The demo customer's notes, the side panels, and the satellites as the window opens them.
    void CreditoConNotas(TFrmCredito& credito)
    {
        credito.CargarCliente(901);
        Fotografiar(QStringLiteral("TFrmCredito-Cliente"));
        auto* derecho = credito.findChild<QWidget*>(QStringLiteral("PanelDerecho"));
        auto* izquierdo = credito.findChild<QWidget*>(QStringLiteral("PanelIzquierdo"));
        // Both side panels are opened together for one picture and hidden again, so that they do
        // not cover the lists pictured next.
        derecho->show();
        izquierdo->show();
        Fotografiar(QStringLiteral("TFrmCredito-Paneles"));
        derecho->hide();
        izquierdo->hide();
        credito.AbrirCredito(zant::credit::Pagados);
        Fotografiar(QStringLiteral("TFrmCredito-Pagados"));
        // Back to the unpaid notes before the debt is read, because AdeudoMostrado gives what the
        // screen is showing.
        credito.AbrirCredito(zant::credit::PorPagar);
        const double adeudo = credito.AdeudoMostrado();
        Modal(QStringLiteral("TFrmCancelacionesCredito"), FrmCancelacionesCredito, [adeudo] {
            // The debt and the customer are handed over through public fields, which must be set
            // before the window is shown.
            FrmCancelacionesCredito->AdeudoMostrado = adeudo;
            FrmCancelacionesCredito->Reabrir();
            ui::showModal(FrmCancelacionesCredito);
        });
        Modal(QStringLiteral("TFrmSeguimientoNota"), FrmSeguimientoNota,
              [] { FrmSeguimientoNota->Mostrar(9002, QStringLiteral("Ferretería López"), 3200, 1200); });
        Modal(QStringLiteral("TFrmHistorialPagos"), FrmHistorialPagos, [] {
            FrmHistorialPagos->Cliente = 901;
            ui::showModal(FrmHistorialPagos);
        });
        Modal(QStringLiteral("TFrmAgregarSaldos"), FrmAgregarSaldos, [] {
            FrmAgregarSaldos->Cliente = 901;
            ui::showModal(FrmAgregarSaldos);
        });
        // The designer over the detailed statement, a text of its summary chosen.
        CuandoSeCumpla(
            QStringLiteral("ReportDesignerWindow"),
            [] { return Expuesta(QApplication::activeModalWidget()); },
            [this] {
                if (auto* disenador = qobject_cast<report::ReportDesignerWindow*>(QApplication::activeModalWidget())) {
                    // Goes from the last band back to the first that holds an object and selects
                    // its object 0, so that the property panel has something to show. The index is
                    // signed so that the loop can end below zero.
                    const auto bandas = disenador->bands();
                    for (int b = int(bandas.size()) - 1; b >= 0; --b)
                        if (!bandas[std::size_t(b)].band->objects.empty()) {
                            disenador->select({{b, 0}}, b);
                            break;
                        }
                    Esperar(IntervaloDeRevision);
                }
                Fotografiar(QStringLiteral("ReportDesignerWindow"));
                // Closed by rejecting it, so the report's layout is not saved.
                Cerrar(QApplication::activeModalWidget());
            });
        credito.findChild<QPushButton*>(QStringLiteral("BtnModReporteDetallado"))->click();
    }

    // The report screen pattern: a screen of the family with its panel open and its settings
    // dialog, both pages, as a member shows them.
    class TFrmRepGaleria : public TFrmReporte
    {
    public:
        // Borrows the registration of the purchases report. Abrir is called here, in the derived
        // constructor, where virtual calls already reach the overrides below.
        TFrmRepGaleria() : TFrmReporte(*MiembroDeReporte(QStringLiteral("TFrmRepCompras"))) { Abrir(); }

    protected:
        // No query is prepared, so the pattern can be shown without report data.
        void PrepararConsultas(const QVariantMap&) override {}
        // The pattern is pictured with its panel open: a stored preference that runs the member's
        // report at once runs nothing here.
        void CorrerReporte() override {}
    };

    // A screen opened in its sub-window, `mostrar` run over it once it shows, then closed and gone.
    template <typename Pantalla>
    void SobrePantalla(Pantalla* nueva, const QString& nombre, const std::function<void(Pantalla*)>& mostrar)
    {
        // A QPointer, because the screen belongs to its frame from the next line on and is
        // destroyed along with it.
        QPointer<Pantalla> pantalla = nueva;
        QPointer<QMdiSubWindow> marco = FrmPrincipal->AbrirPantalla(pantalla);
        if (!EsperarA([pantalla] { return Expuesta(pantalla); }, LimiteParaMostrarse)) {
            Error(nombre + QStringLiteral(": no se mostró"));
            return;
        }
        // Runs while the screen is on display. Dialogs that it creates with the screen as parent
        // must be gone before it returns, as the screen is closed next.
        mostrar(pantalla);
        if (marco)
            marco->close();
        // Waits until the screen is really gone, running its deferred deletion, so that the next
        // picture does not still show it.
        EsperarA(
            [pantalla] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return !pantalla;
            },
            LimiteParaMostrarse);
    }

    void PatronDeReportes()
    {
        SobrePantalla<TFrmRepGaleria>(new TFrmRepGaleria, QStringLiteral("TFrmReporte"), [this](TFrmRepGaleria* pantalla) {
            pantalla->AbrirParametros(true);
            Fotografiar(QStringLiteral("TFrmReporte"));
            // Modal takes the dialog's first picture and, through Paginas, that of its other page.
            QPointer<QDialog> conf = new TFrmReporteConf(pantalla, {QStringLiteral("General"), QStringLiteral("Detallado")});
            Modal(QStringLiteral("TFrmReporteConf"), conf, [conf] { ui::showModal(conf); });
            // Deleted at once instead of with its parent, so the next dialog opens over the bare
            // screen.
            delete conf;
            QPointer<QDialog> opciones = new TFrmOpcionesExportacion(QStringLiteral("Fichero Excel 97/2000/XP"), report::ExportFormat::Xls,
                                                                      {}, 1, 3, pantalla);
            Modal(QStringLiteral("TFrmOpcionesExportacion"), opciones, [opciones] { ui::showModal(opciones); });
            delete opciones;
        });
    }

    // The settings window of the sales charts, over a chart screen.
    void ConfiguracionDeGraficas()
    {
        // The chart screen serves as background and parent; only its settings window is pictured.
        SobrePantalla<TFrmGrafica>(new TFrmGrafica, QStringLiteral("TFrmGrafica"), [this](TFrmGrafica* pantalla) {
            QPointer<QDialog> conf = new TFrmGraficaConf(pantalla, nullptr, QStringLiteral("FrmGraficaVentasConf"),
                                                         QStringLiteral("Configuración Gráfica de Ventas"));
            Modal(QStringLiteral("TFrmGraficaConf"), conf, [conf] { ui::showModal(conf); });
            delete conf;
        });
    }

    // Where the pictures go; an existing file of the same name is replaced.
    QString salida_;
    // The style to store before the login; empty leaves the stored one.
    QString estilo_;
    int errores_ = 0;
};

} // namespace

// The price checker's three states, then its exit login.
int GaleriaDelChecador(const QString& instalacion, const QString& salida)
{
    // Comes before the window, whose FormCreate relies on the prepared installation, as does the
    // password read below.
    checker::PrepararChecador(instalacion);
    // The checker starts from its own folder, as its program does, so that files it names without
    // a path are found there.
    QDir::setCurrent(QDir(instalacion).filePath(QStringLiteral("VerificadorDePrecios")));
    checker::TFrmPrincipal ventana;
    if (!ventana.FormCreate()) {
        Informar(QStringLiteral("ERROR: el checador no arrancó"));
        return 1;
    }
    // The administrator's password as the main program's first start stores it.
    const QString password =
        files::InstallSettings::instance().value(QString::fromLatin1(ClavePasswordInicialAdministrador));
    // Stored as a hash, since that is what the login compares with. The main program need not have
    // been started on this installation first.
    db::exec(core::Conexion(core::CnnPrincipal), QStringLiteral("UPDATE tbl_app_usuarios SET Password = :p WHERE Id = 1"),
             {{QStringLiteral("p"), crypto::hashPassword(password)}});
    TGaleria galeria(salida, QString());
    // Types a text and presses Enter by sending the key straight to the box, as a scanner ends a
    // code.
    const auto enter = [](QLineEdit* caja, const QString& texto) {
        caja->setText(texto);
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(caja, &tecla);
    };
    // Besides being shown, the window must be the active one, or the keys and the focus in the
    // pictures would be missing.
    galeria.CuandoSeCumpla(
        QStringLiteral("ZANT_Checador"), [&ventana] { return Expuesta(&ventana) && ventana.isActiveWindow(); },
        [&] {
            galeria.Fotografiar(QStringLiteral("ZANT_Checador-Espera"));
            // The demo's first product, by its barcode.
            enter(ventana.findChild<QLineEdit*>(QStringLiteral("TxtCodigo")), QStringLiteral("7501000000017"));
            galeria.Fotografiar(QStringLiteral("ZANT_Checador-Producto"));
            // Opens the exit login within the same window, so no watch is needed for it.
            ventana.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
            // The user name is typed for the picture alone; the next step types it again and
            // confirms it with Enter.
            ventana.findChild<QLineEdit*>(QStringLiteral("TxtUsuario"))->setText(QStringLiteral("admin"));
            galeria.Fotografiar(QStringLiteral("ZANT_Checador-Acceso"));
            enter(ventana.findChild<QLineEdit*>(QStringLiteral("TxtUsuario")), QStringLiteral("admin"));
            enter(ventana.findChild<QLineEdit*>(QStringLiteral("TxtPass")), password);
            // A successful login closes the window and thereby ends the program. If it is still
            // there nothing would end it, so the loop is left with a failure.
            if (ventana.isVisible()) {
                galeria.Error(QStringLiteral("el acceso del administrador no cerró el checador"));
                QCoreApplication::exit(1);
            }
        });
    ventana.Mostrar();
    const int codigo = QApplication::exec();
    // Both must be right: the loop's own code and no error counted on the way.
    return codigo == 0 && galeria.Errores() == 0 ? 0 : 1;
}

int main(int argc, char** argv)
{
    ui::Application aplicacion(argc, argv);
    QStringList argumentos = QCoreApplication::arguments();
    // Five arguments: the program, the option and its three folders. With another number the
    // option is not recognised, and the checks below take over.
    if (argumentos.size() == 5 && argumentos.at(1) == QLatin1String("--despliegue")) {
        // The pictures are taken of the X server's root window, which other platforms do not
        // offer.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            Informar(QStringLiteral("necesita una pantalla X (QT_QPA_PLATFORM=xcb)"));
            return 2;
        }
        const QString salida = QDir(argumentos.at(4)).absolutePath();
        QDir().mkpath(salida);
        // The configurator checks the installation of its own root.
        files::setInstallRoot(QDir(argumentos.at(2)).absolutePath());
        // Without a blinking caret and with the pointer in a corner, two successive pictures can
        // be equal.
        QApplication::setCursorFlashTime(0);
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        TGaleria galeria(salida, QString());
        // Runs its windows in its own nested loops, so no main event loop is started here.
        galeria.Despliegue(argumentos.at(3));
        return galeria.Errores() == 0 ? 0 : 1;
    }
    const bool checador = argumentos.size() > 1 && argumentos.at(1) == QLatin1String("--checador");
    // Taken out so that the two folders are at positions 1 and 2 in either mode.
    if (checador)
        argumentos.removeAt(1);
    if (argumentos.size() < 3) {
        Informar(QStringLiteral("uso: ZANT_Galeria [--checador] <carpeta de instalación> <carpeta de imágenes> "
                                "[--estilo <nombre>]"));
        return 2;
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        Informar(QStringLiteral("necesita una pantalla X (QT_QPA_PLATFORM=xcb), no ") + QGuiApplication::platformName());
        return 2;
    }
    const QString instalacion = QDir(argumentos.at(1)).absolutePath();
    const QString salida = QDir(argumentos.at(2)).absolutePath();
    const qsizetype opcion = argumentos.indexOf(QStringLiteral("--estilo"));
    // The option counts only if a value follows it; otherwise the style stays empty and the stored
    // one is kept.
    const QString estilo = opcion > 0 && opcion + 1 < argumentos.size() ? argumentos.at(opcion + 1) : QString();
    // An existing folder is fine, and its pictures are replaced one by one.
    QDir().mkpath(salida);
    // The program reads BaseDeDatos.ini from its current folder and the rest from its root.
    files::setInstallRoot(instalacion);
    QDir::setCurrent(instalacion);

    // A blinking caret would keep the pictures from settling; the pointer rests in a corner.
    QApplication::setCursorFlashTime(0);
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
    if (checador)
        return GaleriaDelChecador(instalacion, salida);

    // The folders register their screens and dialogs here, before the program starts; the tour
    // goes by those registers.
    programa::RegistrarCarpetas();
    TGaleria galeria(salida, estilo);
    // Set before the program starts, because the login is a modal window that holds
    // EjecutarZantCaja until it is answered. The watch begins to run with the login's own loop.
    galeria.CuandoSeCumpla(
        QStringLiteral("TFrmLogin"), [] { return FrmLogin && Expuesta(FrmLogin) && QApplication::activeModalWidget() == FrmLogin; },
        [&galeria] { galeria.Acceso(); });
    const int codigo = EjecutarZantCaja(aplicacion);
    // An exit code other than 0 counts as one more error, even if the pictures were all taken.
    if (codigo != 0)
        galeria.Error(QStringLiteral("el programa terminó con ") + QString::number(codigo));
    return galeria.Errores() == 0 ? 0 : 1;
}
