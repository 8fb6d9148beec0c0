// The screen gallery: starts ZANT Caja 8 the way the program starts, answers its login as the
// administrator and saves a picture of every screen as the X server shows it (the root window,
// not a rendering of the widget), so that painting faults show. scripts/gallery runs it on a
// virtual display with a window manager.
//
//     ZANT_Galeria <installation folder> <picture folder> [--estilo <style name>]
//
// The installation is a fresh demo one; its administrator password is read from its settings.
// With --estilo the administrator's stored style is set before the login, as the style chooser
// would, so that the login applies it. Exit code: 0 when every window was shown and pictured.

#include "core/ConfApariencia.h"
#include "core/Ayuda.h"
#include "core/Inicio.h"
#include "core/Login.h"
#include "core/Menu.h"
#include "core/Principal.h"
#include "core/RegistroDeVentanas.h"
#include "platform/files/InstallRoot.h"
#include "programa/RegistroDeCarpetas.h"
#include "platform/files/InstallSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>

using namespace zant;

namespace {

// Painting has settled when two pictures this far apart are the same.
constexpr int IntervaloDeFotos = 60;
constexpr int LimiteDeReposo = 5000;
constexpr int IntervaloDeRevision = 20;
constexpr int LimiteParaMostrarse = 15000;

const QString PasswordEquivocado = QStringLiteral("no-es-el-password");

const QStringList PaginasDeAyuda{QStringLiteral("Ayuda"), QStringLiteral("Shortcuts1"),
                                 QStringLiteral("Shortcuts2"), QStringLiteral("Shortcuts3")};

void Informar(const QString& texto)
{
    std::fprintf(stderr, "galeria: %s\n", qPrintable(texto));
}

bool Expuesta(const QWidget* w)
{
    if (!w || !w->isVisible())
        return false;
    const QWindow* ventana = w->window()->windowHandle();
    return ventana && ventana->isExposed();
}

void Esperar(int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

bool EsperarA(const std::function<bool()>& listo, int limiteMs)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!listo()) {
        if (reloj.elapsed() > limiteMs)
            return false;
        Esperar(IntervaloDeRevision);
    }
    return true;
}

void Cerrar(QWidget* ventana)
{
    if (auto* dialogo = qobject_cast<QDialog*>(ventana))
        dialogo->reject();
    else if (ventana)
        ventana->close();
}

// Closes every modal window still open (a step that failed leaves no box behind it).
void CerrarModales()
{
    for (int vuelta = 0; vuelta < 10 && QApplication::activeModalWidget(); ++vuelta) {
        Cerrar(QApplication::activeModalWidget());
        Esperar(IntervaloDeRevision);
    }
}

class TGaleria
{
public:
    TGaleria(const QString& salida, const QString& estilo)
        : salida_(salida)
        , estilo_(estilo)
    {
    }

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
        auto* revision = new QTimer;
        auto* reloj = new QElapsedTimer;
        reloj->start();
        revision->setInterval(IntervaloDeRevision);
        QObject::connect(revision, &QTimer::timeout, revision, [=, this] {
            if (listo()) {
                revision->stop();
                revision->deleteLater();
                delete reloj;
                paso();
            } else if (reloj->elapsed() > LimiteParaMostrarse) {
                revision->stop();
                revision->deleteLater();
                delete reloj;
                Error(que + QStringLiteral(": no se mostró"));
                CerrarModales();
            }
        });
        revision->start();
    }

    // The screen as the X server shows it, once painting has settled.
    void Fotografiar(const QString& nombre)
    {
        QScreen* pantalla = QGuiApplication::primaryScreen();
        QImage anterior;
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            Esperar(IntervaloDeFotos);
            QImage actual = pantalla->grabWindow(0).toImage();
            if (actual == anterior)
                break;
            if (reloj.elapsed() > LimiteDeReposo) {
                Informar(nombre + QStringLiteral(": la pantalla no se quedó quieta; se guarda la última"));
                anterior = std::move(actual);
                break;
            }
            anterior = std::move(actual);
        }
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
        if (!estilo_.isEmpty())
            core::GuardarTema(1, estilo_);
        Fotografiar(QStringLiteral("TFrmLogin"));
        FrmLogin->Edit1->setText(QStringLiteral("admin"));
        FrmLogin->Edit2->setText(PasswordEquivocado);
        FotografiarModal(QStringLiteral("TFrmLogin-PasswordIncorrecto"), FrmLogin);
        FrmLogin->BitBtn1->click();

        FrmLogin->Edit2->setText(files::InstallSettings::instance().value(
            QString::fromLatin1(ClavePasswordInicialAdministrador)));
        CuandoSeCumpla(
            QStringLiteral("TFrmPrincipal"),
            [] {
                return Expuesta(FrmPrincipal) && FrmMenu && FrmMenu->isVisible()
                       && !QApplication::activeModalWidget();
            },
            [this] { Escritorio(); });
        FrmLogin->BitBtn1->click();
    }

private:
    // The next modal window over `sobre` to appear is pictured and closed.
    void FotografiarModal(const QString& nombre, QWidget* sobre)
    {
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
        Menu();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(FrmMenu, &escape);
        if (!EsperarA([] { return !FrmMenu->isVisible(); }, LimiteParaMostrarse))
            Error(QStringLiteral("el menú no se cerró con Escape"));
        Fotografiar(QStringLiteral("TFrmPrincipal"));

        Ayuda(QString());
        FrmMenu->AbrirMenu();
        Ayuda(QStringLiteral("-SobreMenu"));
        FrmMenu->CerrarMenu();
        EsperarA([] { return !FrmMenu->isVisible(); }, LimiteParaMostrarse);

        for (const QString& clase : core::DialogosRegistrados())
            Dialogo(clase);
        for (const QString& clase : core::PantallasRegistradas())
            Pantalla(clase);

        const auto vigia = FotografiarModalSiAparece(QStringLiteral("TFrmPrincipal-AlCerrar"));
        FrmPrincipal->close();
        if (FrmPrincipal && FrmPrincipal->isVisible()) {
            Error(QStringLiteral("la ventana principal no se cerró"));
            QCoreApplication::exit(1);
        }
    }

    // Every category opened in turn and scrolled into view, as a user would.
    void Menu()
    {
        for (TCategoriaMenu* categoria : FrmMenu->Categorias()) {
            if (!categoria->Expandido())
                categoria->Encabezado->click();
            // Laid out anew, then scrolled so that the category starts at the top.
            Esperar(IntervaloDeRevision);
            FrmMenu->MenuPrincipal->verticalScrollBar()->setValue(categoria->y());
            Fotografiar(QStringLiteral("TFrmMenu-") + categoria->objectName());
        }
        FrmMenu->Categorias().first()->Encabezado->click();
    }

    void Ayuda(const QString& sufijo)
    {
        for (const QString& pagina : PaginasDeAyuda) {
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
        const auto registrado = core::DialogoRegistrado(clase);
        QPointer<QDialog> dialogo = registrado ? registrado() : nullptr;
        if (!dialogo) {
            Error(clase + QStringLiteral(": el registro no dio su ventana"));
            return;
        }
        bool mostrado = false;
        CuandoSeCumpla(
            clase, [dialogo] { return Expuesta(dialogo) && QApplication::activeModalWidget() == dialogo; },
            [this, clase, dialogo, &mostrado] {
                mostrado = true;
                Fotografiar(clase);
                Paginas(clase, dialogo);
                Cerrar(dialogo);
            });
        ui::showModal(dialogo);
        CerrarModales();
        if (!mostrado)
            EsperarA([&mostrado] { return mostrado; }, LimiteParaMostrarse + 1000);
    }

    void Paginas(const QString& clase, QWidget* ventana)
    {
        for (QStackedWidget* paginas : ventana->findChildren<QStackedWidget*>()) {
            if (paginas->count() < 2 || paginas->objectName().isEmpty()
                || paginas->objectName().startsWith(QLatin1String("qt_")) || !paginas->isVisible())
                continue;
            const int actual = paginas->currentIndex();
            for (int i = 0; i < paginas->count(); ++i) {
                if (i == actual)
                    continue;
                paginas->setCurrentIndex(i);
                const QString nombre = paginas->widget(i)->objectName();
                Fotografiar(clase + u'-' + (nombre.isEmpty() ? QString::number(i) : nombre));
            }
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

    // While the returned watch lives, a box that a step raises is pictured and closed; none is
    // no error.
    std::unique_ptr<QTimer> FotografiarModalSiAparece(const QString& nombre)
    {
        auto revision = std::make_unique<QTimer>();
        revision->setInterval(IntervaloDeRevision);
        QTimer* vigia = revision.get();
        QObject::connect(vigia, &QTimer::timeout, vigia, [this, vigia, nombre] {
            if (!Expuesta(QApplication::activeModalWidget()))
                return;
            vigia->stop();
            Fotografiar(nombre);
            Cerrar(QApplication::activeModalWidget());
        });
        revision->start();
        return revision;
    }

    // A registered screen opened as its action opens it, then closed by its sub-window.
    void Pantalla(const QString& clase)
    {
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
        Fotografiar(clase);
        vigia = FotografiarModalSiAparece(clase + QStringLiteral("-AlCerrar"));
        if (auto* subVentana = qobject_cast<QMdiSubWindow*>(pantalla->parentWidget()))
            subVentana->close();
        if (!EsperarA([pantalla] { return !pantalla; }, LimiteParaMostrarse))
            Error(clase + QStringLiteral(": no se cerró"));
    }

    QString salida_;
    QString estilo_;
    int errores_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    ui::Application aplicacion(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() < 3) {
        Informar(QStringLiteral("uso: ZANT_Galeria <carpeta de instalación> <carpeta de imágenes> "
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
    const QString estilo = opcion > 0 && opcion + 1 < argumentos.size() ? argumentos.at(opcion + 1) : QString();
    QDir().mkpath(salida);
    // The program reads BaseDeDatos.ini from its current folder and the rest from its root.
    files::setInstallRoot(instalacion);
    QDir::setCurrent(instalacion);

    // A blinking caret would keep the pictures from settling; the pointer rests in a corner.
    QApplication::setCursorFlashTime(0);
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());

    programa::RegistrarCarpetas();
    TGaleria galeria(salida, estilo);
    galeria.CuandoSeCumpla(
        QStringLiteral("TFrmLogin"), [] { return FrmLogin && Expuesta(FrmLogin) && QApplication::activeModalWidget() == FrmLogin; },
        [&galeria] { galeria.Acceso(); });
    const int codigo = EjecutarZantCaja(aplicacion);
    if (codigo != 0)
        galeria.Error(QStringLiteral("el programa terminó con ") + QString::number(codigo));
    return galeria.Errores() == 0 ? 0 : 1;
}
