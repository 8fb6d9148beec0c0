/*
 * Runs the program from splash to exit code. The main window must exist before the other start-up
 * windows, which receive it when they are created, and the login comes after them. Global pointers
 * give access to objects that local owners hold, so they are cleared as those objects go.
 */
#include "core/Inicio.h"

#include "core/DataModule.h"
#include "core/Login.h"
#include "core/Principal.h"
#include "core/RegistroDeVentanas.h"
#include "core/SplashScreen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Styles.h"

#include <QApplication>

#include <memory>

namespace {

// The system's start-up table shows this splash text after its twelfth window.
constexpr int PrimeraVentanaTrasElAviso = 13;

} // namespace

FormulariosDelSistema::FormulariosDelSistema() = default;

void FormulariosDelSistema::Crear()
{
    bool avisado = false;
    for (const auto& registrada : zant::core::VentanasPrecreadas()) {
        // Relies on the windows coming in ascending Orden. With 1, 12 and 15, the text appears
        // before 15; if none reaches 13, it appears after the loop, so it is shown once either
        // way.
        if (!avisado && registrada.Orden >= PrimeraVentanaTrasElAviso) {
            AvanceInicio(QStringLiteral("Creando formularios del sistema..."));
            avisado = true;
        }
        QWidget* ventana = registrada.Crear(FrmPrincipal);
        creadas_.push_back({registrada.Clase, ventana, registrada.Olvidar, !registrada.HijaDelPrincipal});
    }
    if (!avisado)
        AvanceInicio(QStringLiteral("Creando formularios del sistema..."));
}

QWidget* FormulariosDelSistema::Ventana(const QString& clase) const
{
    for (const auto& creada : creadas_) {
        if (creada.clase == clase)
            return creada.ventana;
    }
    return nullptr;
}

FormulariosDelSistema::~FormulariosDelSistema()
{
    for (auto it = creadas_.rbegin(); it != creadas_.rend(); ++it) {
        // The main window deletes its own children; deleting them here as well would free them
        // twice.
        if (!it->propia)
            continue;
        if (it->olvidar)
            it->olvidar();
        // The QPointer turns null if the window has already been destroyed, and deleting null does
        // nothing.
        delete it->ventana.data();
    }
}

namespace {

int ejecutar(QApplication& aplicacion)
{
    auto splash = std::make_unique<TFrmSplashScreen>();
    FrmSplashScreen = splash.get();
    splash->show();
    splash->repaint();
    // The message loop has not started yet, so the splash needs this to appear during the loading.
    QApplication::processEvents();

    zant::ui::applyStyle(QStringLiteral("Light"));
    zant::ui::setApplicationTitle(QStringLiteral("ZANT Caja 7"));

    auto dataModule = std::make_unique<TDataModule1>();
    DataModule1 = dataModule.get();
    auto principal = std::make_unique<TFrmPrincipal>();
    FrmPrincipal = principal.get();
    const auto terminar = [&](int codigo) {
        FrmSplashScreen = nullptr;
        splash.reset();
        principal.reset();
        DataModule1 = nullptr;
        return codigo;
    };
    if (!principal->FormCreate())
        return terminar(1);

    FormulariosDelSistema formularios;
    formularios.Crear();

    FrmSplashScreen = nullptr;
    splash.reset();

    TFrmLogin* login = FrmLogin;
    // The exit code is worked out before `terminar` begins to take the windows down.
    if (zant::ui::showModal(login) != QDialog::Accepted)
        return terminar(login->TerminarPrograma ? 1 : 0);
    principal->show();
    return terminar(aplicacion.exec());
}

} // namespace

int EjecutarZantCaja(QApplication& aplicacion)
{
    // The program's outer frame: what no step caught (an installation settings file that cannot
    // be read, say) is shown with its own message, and the program ends instead of aborting.
    try {
        return ejecutar(aplicacion);
    } catch (...) {
        // Unwinding has already destroyed the owners in `ejecutar` without passing through
        // `terminar`, so these pointers are cleared before the message is shown.
        FrmSplashScreen = nullptr;
        DataModule1 = nullptr;
        zant::ui::showCurrentException(nullptr);
        return 1;
    }
}
