/*
 * Passes screen and menu requests from free functions to the installed desktop, so that callers
 * need not hold it. With no desktop, screens still open as windows built by their registered
 * factory, while the other forwarded requests do nothing or return false. Two event filters, each
 * a child of its screen, maximize it when first shown and run an action whenever it becomes
 * active.
 */
#include "core/Escritorio.h"

#include "core/RegistroDeVentanas.h"
#include "core/Sesion.h"

#include <QEvent>
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace zant::core {

namespace {

// Not owned: installing and removing a desktop only sets and clears this pointer.
TEscritorio* escritorio = nullptr;

// Without a desktop: the newest instance of each single screen.
QHash<QString, QPointer<QWidget>>& unicasSinEscritorio()
{
    // QPointer turns null when its screen is deleted, so a closed screen never leaves a dangling
    // entry.
    static QHash<QString, QPointer<QWidget>> porClase;
    return porClase;
}

QWidget* abrirSinEscritorio(const QString& clase)
{
    const auto fabrica = PantallaRegistrada(clase);
    if (!fabrica)
        return nullptr;
    QWidget* pantalla = fabrica();
    pantalla->setAttribute(Qt::WA_DeleteOnClose);
    pantalla->show();
    return pantalla;
}

// Child of its screen, so that ActivarPantalla finds it.
class TMaximizarAlMostrar : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show) {
            // The sub-window is looked up at Show because the screen may be placed in one only
            // after the filter was installed.
            if (auto* subVentana = qobject_cast<QMdiSubWindow*>(static_cast<QWidget*>(objeto)->parentWidget()))
                subVentana->showMaximized();
            objeto->removeEventFilter(this);
            // Works once, for the first Show; deletion is deferred because this object's own
            // method is still running.
            deleteLater();
        }
        return false;
    }
};

// Inside an MDI area the action follows the sub-window's state; a screen that is its own window
// uses WindowActivate. The isWindow test matters because Qt also sends WindowActivate to widgets
// embedded in the activated window.
class TActivacion : public QObject
{
public:
    TActivacion(QWidget* pantalla, std::function<void()> activacion)
        : QObject(pantalla)
        , pantalla_(pantalla)
        , activacion_(std::move(activacion))
    {
        pantalla->installEventFilter(this);
    }

    void Activar() { activacion_(); }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto != pantalla_)
            return false;
        if (evento->type() == QEvent::Show || evento->type() == QEvent::ParentChange)
            seguirSubVentana();
        else if (evento->type() == QEvent::WindowActivate && pantalla_->isWindow())
            activacion_();
        return false;
    }

private:
    void seguirSubVentana()
    {
        auto* subVentana = qobject_cast<QMdiSubWindow*>(pantalla_->parentWidget());
        // Show can come many times; connecting again to the same sub-window would run the action
        // twice per activation.
        if (!subVentana || subVentana == seguida_)
            return;
        if (seguida_)
            disconnect(seguida_, nullptr, this, nullptr);
        seguida_ = subVentana;
        connect(subVentana, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
                    // Only the change from inactive to active counts: maximizing an already active
                    // sub-window does not run the action again.
                    if ((ahora & Qt::WindowActive) && !(antes & Qt::WindowActive))
                        activacion_();
                });
    }

    QWidget* pantalla_;
    QPointer<QMdiSubWindow> seguida_;
    std::function<void()> activacion_;
};

} // namespace

void InstalarEscritorio(TEscritorio* nuevo)
{
    escritorio = nuevo;
}

void QuitarEscritorio(TEscritorio* quitado)
{
    // A desktop removed after another was installed leaves the newer one in place.
    if (escritorio == quitado)
        escritorio = nullptr;
}

void MdiChildCreado(QWidget* pantalla)
{
    if (escritorio)
        escritorio->MdiChildCreado(pantalla);
}

void MdiChildDestruido(QWidget* pantalla)
{
    if (escritorio)
        escritorio->MdiChildDestruido(pantalla);
}

void MostrarTeclado(bool visible)
{
    if (escritorio)
        escritorio->MostrarTeclado(visible);
}

void EjecutarAccionDelMenu(const QString& accion)
{
    if (escritorio)
        escritorio->EjecutarAccionDelMenu(accion);
}

bool AccionDelMenuDisponible(const QString& accion)
{
    return escritorio && escritorio->AccionDelMenuDisponible(accion);
}

void PantallaMaximizada(QWidget* pantalla)
{
    pantalla->installEventFilter(new TMaximizarAlMostrar(pantalla));
}

QWidget* AbrirPantallaDeClase(const QString& clase)
{
    return escritorio ? escritorio->AbrirPantallaDeClase(clase) : abrirSinEscritorio(clase);
}

QWidget* AbrirPantallaUnica(const QString& clase, const QString& bandera)
{
    if (escritorio)
        return escritorio->AbrirPantallaUnica(clase, bandera);
    QPointer<QWidget>& abierta = unicasSinEscritorio()[clase];
    // A live instance is reused only while the session also has its flag raised; otherwise a new
    // one is built and takes its place in the table.
    if (abierta && HaySesion() && Sesion().PantallaUnicaAbierta(bandera)) {
        abierta->raise();
        return abierta;
    }
    abierta = abrirSinEscritorio(clase);
    // An unregistered class gives null, and its flag is then left untouched.
    if (abierta && HaySesion())
        Sesion().PonerPantallaUnicaAbierta(bandera, true);
    return abierta;
}

void AlActivarPantalla(QWidget* pantalla, std::function<void()> activacion)
{
    new TActivacion(pantalla, std::move(activacion));
}

bool ActivarPantalla(QWidget* pantalla)
{
    if (!pantalla)
        return false;
    // TActivacion has no meta-object of its own, so findChild would take any child for it.
    for (QObject* hijo : pantalla->children())
        if (auto* activacion = dynamic_cast<TActivacion*>(hijo)) {
            // Runs just the first action found, even if AlActivarPantalla was called several times
            // for this screen.
            activacion->Activar();
            return true;
        }
    return false;
}

void UsuarioCambiado()
{
    if (escritorio)
        escritorio->UsuarioCambiado();
}

void AplicarPermisos()
{
    if (escritorio)
        escritorio->AplicarPermisos();
}

} // namespace zant::core
